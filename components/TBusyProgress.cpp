#include "components/TBusyProgress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressDialog>
#include <future>

TBusyProgress* TBusyProgress::current_ = nullptr;

TBusyProgress::TBusyProgress(std::string caption)
    : caption_(std::move(caption)), owner_(QApplication::activeWindow()), outer_(current_) {
  current_ = this;
  qApp->installEventFilter(this);
}

TBusyProgress::~TBusyProgress() {
  qApp->removeEventFilter(this);
  current_ = outer_;
  delete window_.data();
}

bool TBusyProgress::Tick() { return !current_ || current_->Step(current_->done_, current_->total_); }

bool TBusyProgress::WhileBlocked(const std::function<bool()>& work) {
  if (!current_) return work();
  std::future<bool> result = std::async(std::launch::async, work);
  while (result.wait_for(kPumpInterval) != std::future_status::ready) Tick();
  return result.get();
}

bool TBusyProgress::Breathe() {
  lastPump_ = Clock::now();
  pump();
  return !cancelled_;
}

bool TBusyProgress::Shown() const { return window_ && window_->isVisible(); }

bool TBusyProgress::Step(std::uint64_t done, std::uint64_t total) {
  done_ = done;
  total_ = total;
  const Clock::time_point now = Clock::now();
  if (now - lastPump_ >= kPumpInterval) {
    lastPump_ = now;
    pump();
  }
  return !cancelled_;
}

void TBusyProgress::pump() {
  if (!window_ && Clock::now() - start_ >= kShowAfter) {
    window_ = new QProgressDialog(owner_);
    window_->setWindowTitle(owner_ ? owner_->windowTitle() : QString());
    window_->setLabelText(QString::fromStdString(caption_));
    window_->setCancelButton(nullptr);  // Esc cancels; a button would need a caption of its own
    window_->setMinimumDuration(0);
    window_->setAutoReset(false);
    window_->setAutoClose(false);
    window_->show();
  }
  if (window_) {
    // Qt's bar counts in int: per mille of the work, or a busy bar while the total is not known.
    window_->setRange(0, total_ > 0 ? 1000 : 0);
    if (total_ > 0) window_->setValue(static_cast<int>(std::min<std::uint64_t>(done_, total_) * 1000 / total_));
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool TBusyProgress::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
      if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;  // the hold keeps it
      if (event->type() == QEvent::KeyPress) cancelled_ = true;
      return true;
    case QEvent::Close:
      // The close box of the window that gave the command: the same as Esc, and nothing closes now. Other
      // windows (a pop-up of the dialog just closed) close as they would.
      if (watched == owner_.data()) {
        cancelled_ = true;
        event->ignore();
        return true;
      }
      return false;
    default:
      return QObject::eventFilter(watched, event);
  }
}
