/*
 * Filters the events of the widgets a control has registered and turns them into calls on that
 * control; returning true keeps an event from the widget.
 */
#include "components/TControlEvents.h"

#include <QMouseEvent>

#include "components/TApplication.h"
#include "components/TControl.h"

bool TControlEvents::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
      Application->Guard([&] { control_.AlignControls(); });
      return false;
    case QEvent::ContextMenu:
      // Swallowed when there is a menu, which opens on the button's release instead.
      return control_.PopupMenu() != nullptr;
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::RightButton || !control_.PopupMenu()) return false;
      const QPoint at = mouse->globalPosition().toPoint();
      Application->Guard([&] { control_.ShowPopupMenu(at); });
      return true;
    }
    default:
      return false;
  }
}
