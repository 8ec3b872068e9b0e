#include "components/TInputHold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

TInputHold::Scope::Scope() { Begin(); }

TInputHold::Scope::~Scope() { End(); }

// The application object may be a plain core one (a timer's tick in a program without windows): reached as such.
TInputHold::TInputHold() : QObject(QCoreApplication::instance()) {}

TInputHold& TInputHold::Instance() {
  // Owned by the application object, so it goes with it; a later application gets one of its own.
  static QPointer<TInputHold> instance;
  if (!instance) instance = new TInputHold();
  return *instance;
}

void TInputHold::Begin() {
  TInputHold& hold = Instance();
  ++hold.holds_;
  hold.Watch();
}

void TInputHold::End() {
  TInputHold& hold = Instance();
  if (--hold.holds_ > 0) return;
  if (hold.handlerDepth_ > 0) {
    hold.untilHandlersReturn_ = true;
    return;
  }
  hold.Deliver();
  hold.Settle();
}

void TInputHold::EnterHandler() { ++Instance().handlerDepth_; }

void TInputHold::LeaveHandler() {
  TInputHold& hold = Instance();
  if (--hold.handlerDepth_ > 0 || !hold.untilHandlersReturn_ || hold.holds_ > 0) return;
  hold.untilHandlersReturn_ = false;
  hold.Deliver();
  hold.Settle();
}

bool TInputHold::Holding() {
  const TInputHold& hold = Instance();
  return hold.holds_ > 0 || hold.untilHandlersReturn_;
}

std::size_t TInputHold::HeldCount() { return Instance().held_.size(); }

// What a person gives the program: keys, the pointer's buttons and wheel, drops. Pointer moves and the rest
// (painting, timers, window changes) go on.
bool TInputHold::IsHeldInput(const QEvent& event) {
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// Keys go where the focus is now, as the display would send them now: the window they were given to may be a
// dialog that has closed since. Pointer input belongs to the place it was given to, or to nothing once that is
// gone.
QObject* TInputHold::Target(const HeldEvent& held) {
  switch (held.event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (QWindow* window = QGuiApplication::focusWindow()) return window;
      if (QWidget* active = QApplication::activeWindow()) return active->focusWidget() ? active->focusWidget() : active;
      return held.receiver;
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
      if (QObject* focus = QGuiApplication::focusObject()) return focus;
      return held.receiver;
    default:
      return held.receiver;
  }
}

void TInputHold::Watch() {
  if (watching_) return;
  // In front of the key routing, which was installed when the application started.
  QCoreApplication::instance()->installEventFilter(this);
  watching_ = true;
}

void TInputHold::Settle() {
  if (!watching_ || Holding() || !held_.empty()) return;
  QCoreApplication::instance()->removeEventFilter(this);
  watching_ = false;
}

// In the order given. A held key may start a command of its own that holds again: what comes meanwhile joins
// the end of the same queue, after what was typed before it.
void TInputHold::Deliver() {
  while (!held_.empty()) {
    HeldEvent next = std::move(held_.front());
    held_.pop_front();
    QObject* target = Target(next);
    if (!target) continue;
    const QEvent* outer = delivering_;
    delivering_ = next.event.get();
    QCoreApplication::sendEvent(target, next.event.get());
    delivering_ = outer;
  }
}

bool TInputHold::eventFilter(QObject* watched, QEvent* event) {
  if (event == delivering_) return false;
  if (event->type() == QEvent::WindowActivate && !held_.empty() && watched == QApplication::activeModalWidget()) {
    // A question the command asks gets what was typed ahead, once it has the focus.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (QApplication::activeModalWidget()) Deliver();
          Settle();
        },
        Qt::QueuedConnection);
    return false;
  }
  if (!IsHeldInput(*event) || !Holding()) return false;
  if (QApplication::activeModalWidget()) {
    // A modal window shown by the command takes its input at once, after what was held before it.
    Deliver();
    return false;
  }
  held_.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
  return true;
}
