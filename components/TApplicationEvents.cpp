#include "components/TApplicationEvents.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "components/TApplication.h"
#include "components/TControl.h"
#include "components/ToolTipController.h"

namespace {
// Qt's text controls blink their caret from a timer of the text control object inside the edit widget.
bool IsCaretBlink(const QObject* watched) { return watched->inherits("QWidgetTextControl"); }
}  // namespace

TApplicationEvents::TApplicationEvents() {
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [] { Application->Guard([] { Application->Idle(); }); });
}

TApplicationEvents::~TApplicationEvents() {
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) disconnect(dispatcher, nullptr, this, nullptr);
}

void TApplicationEvents::PointerMoved(const QPoint& globalPos, quint64 timestamp) {
  // Qt hands one move on to several receivers; only a new message decides.
  if (hasPointer_ && timestamp == lastMoveTime_ && globalPos == lastPointer_) return;
  lastQuiet_ = hasPointer_ && globalPos == lastPointer_;
  hasPointer_ = true;
  lastPointer_ = globalPos;
  lastMoveTime_ = timestamp;
  // An open menu has the pointer to itself: nothing under it shows a tip meanwhile.
  if (QApplication::activePopupWidget()) return;
  Application->Guard([&] {
    Application->ToolTips().PointerAt(TControl::FromWidget(QApplication::widgetAt(globalPos)), globalPos);
  });
}

void TApplicationEvents::PointerEntered() {
  if (QApplication::activePopupWidget()) return;
  const QPoint at = QCursor::pos();
  Application->Guard([&] { Application->ToolTips().PointerAt(TControl::FromWidget(QApplication::widgetAt(at)), at); });
}

bool TApplicationEvents::TakeAnythingButTicks() {
  const bool taken = anythingButTicks_;
  anythingButTicks_ = false;
  return taken;
}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Timer) anythingButTicks_ = true;
  switch (event->type()) {
    case QEvent::FocusIn:
      if (watched->isWidgetType()) Application->FocusIn(static_cast<QWidget*>(watched));
      return false;
    case QEvent::ShortcutOverride:
      return Application->RouteKey(watched, *static_cast<QKeyEvent*>(event));
    case QEvent::KeyPress:
      lastQuiet_ = false;
      Application->ToolTips().Cancel();
      return Application->RouteKey(watched, *static_cast<QKeyEvent*>(event));
    case QEvent::MouseMove:
      if (watched->isWindowType()) {
        const auto* move = static_cast<QMouseEvent*>(event);
        PointerMoved(move->globalPosition().toPoint(), move->timestamp());
      }
      return false;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      lastQuiet_ = false;
      Application->ToolTips().Cancel();
      return false;
    case QEvent::Enter:
      // A window coming up under a resting pointer gets no move, only this.
      if (watched->isWindowType()) PointerEntered();
      return false;
    case QEvent::Leave:
      // Leaving a window, onto its frame or out of the program.
      if (watched->isWindowType()) Application->ToolTips().PointerLeft();
      return false;
    case QEvent::Timer:
      lastQuiet_ = IsCaretBlink(watched);
      return false;
    default:
      return false;
  }
}
