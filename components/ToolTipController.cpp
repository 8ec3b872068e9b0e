/*
 * Runs a tool tip through the phases Off, Waiting, Showing and Expired. PointerAt starts a wait or
 * shows a tip at once, Poll moves on when deadline_ has passed, and Cancel goes back to Off. The
 * timer merely wakes Poll, which judges by clock_, so a replaced clock decides what is due.
 */
#include "components/ToolTipController.h"

#include <chrono>

#include "components/Hint.h"
#include "components/ShortCut.h"
#include "components/TControl.h"
#include "components/TToolButton.h"
#include "components/ToolTipWindow.h"

namespace {
qint64 SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

ToolTipController::ToolTipController() : clock_(SteadyMilliseconds) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &ToolTipController::Poll);
}

ToolTipController::~ToolTipController() = default;

void ToolTipController::SetClock(Clock clock) {
  PointerLeft();  // deadlines of the old clock mean nothing on the new one
  clock_ = clock ? std::move(clock) : Clock(SteadyMilliseconds);
}

QString ToolTipController::TextFor(const TControl& control) {
  const TControl* holder = &control;
  while (holder && holder->Hint().empty()) holder = holder->Parent();
  if (!holder) return {};
  QString text = QString::fromStdString(Hint::ShortPart(holder->Hint()));
  const auto* button = dynamic_cast<const TToolButton*>(&control);
  // The shortcut belongs to the control itself, even when the hint comes from a container. "Save"
  // with Ctrl+S gives "Save (Ctrl+S)".
  const std::string shortCut = button && button->Action() ? ShortCut::ToText(button->ShortCut()) : std::string();
  if (!text.isEmpty() && !shortCut.empty()) text = QString("%1 (%2)").arg(text, QString::fromStdString(shortCut));
  return text;
}

void ToolTipController::PointerAt(TControl* control, const QPoint& globalPos) {
  pointer_ = globalPos;
  QWidget* widget = control ? control->Widget() : nullptr;
  // Moving within one control updates the position but leaves the phase and deadline alone, so an
  // expired tip stays away.
  if (widget == control_.data() && widget) return;
  // Must be read before phase_ changes below. Expired counts too: leaving a control whose tip has
  // timed out still shows the next one at once.
  const bool previousShown = phase_ == Phase::Showing || phase_ == Phase::Expired;
  control_ = widget;
  text_ = control && control->ShowHint() ? TextFor(*control) : QString();
  if (text_.isEmpty()) {
    Hide();
    // The timer may still fire after this; Poll does nothing in phase Off.
    phase_ = Phase::Off;
    return;
  }
  if (previousShown) {
    Show();
    return;
  }
  Hide();
  phase_ = Phase::Waiting;
  // Entered at clock time 1000, the tip is due at 1500; shown then, it goes at 4000.
  Schedule(clock_() + kPause);
}

void ToolTipController::Cancel() {
  Hide();
  // control_ is kept, so PointerAt returns early on the same control and no new wait begins.
  phase_ = Phase::Off;
  timer_.stop();
}

void ToolTipController::PointerLeft() {
  Cancel();
  control_ = nullptr;
}

void ToolTipController::Poll() {
  const qint64 now = clock_();
  if (phase_ == Phase::Waiting && now >= deadline_) {
    // The QPointer turns null if the widget was destroyed during the wait.
    if (control_) {
      Show();
    } else {
      phase_ = Phase::Off;
    }
  } else if (phase_ == Phase::Showing && now >= deadline_) {
    Hide();
    phase_ = Phase::Expired;
  } else if (phase_ == Phase::Waiting || phase_ == Phase::Showing) {
    // Woken before the clock reached the deadline: wait for the remainder.
    Schedule(deadline_);
  }
}

void ToolTipController::Show() {
  if (!window_) window_ = std::make_unique<ToolTipWindow>();
  window_->ShowAt(text_, pointer_ + QPoint(0, kPointerHeight));
  phase_ = Phase::Showing;
  Schedule(clock_() + kHidePause);
}

void ToolTipController::Hide() {
  if (window_) window_->hide();
}

void ToolTipController::Schedule(qint64 deadline) {
  deadline_ = deadline;
  timer_.start(static_cast<int>(std::max<qint64>(0, deadline - clock_())));
}

bool ToolTipController::TipShown() const { return window_ && window_->isVisible(); }

QString ToolTipController::TipText() const { return TipShown() ? window_->text() : QString(); }

QPoint ToolTipController::TipPosition() const { return window_ ? window_->pos() : QPoint(); }
