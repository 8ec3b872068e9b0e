#include "components/TApplicationEvents.h"

#include <QAbstractEventDispatcher>
#include <QKeyEvent>
#include <QWidget>

#include "components/TApplication.h"

TApplicationEvents::TApplicationEvents() {
  connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
          [] { Application->Guard([] { Application->Idle(); }); });
}

bool TApplicationEvents::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
      if (watched->isWidgetType()) Application->FocusIn(static_cast<QWidget*>(watched));
      return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
      return Application->RouteKey(watched, *static_cast<QKeyEvent*>(event));
    default:
      return false;
  }
}
