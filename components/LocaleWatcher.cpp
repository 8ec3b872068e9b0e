/*
 * Sits as an event filter on the application, where Qt also shows it events meant for other
 * objects, and invalidates the time formats on a locale change without consuming the event.
 */
#include "components/LocaleWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include "components/TTimeFormat.h"

LocaleWatcher::LocaleWatcher(QObject* application) : QObject(application) { application->installEventFilter(this); }

void LocaleWatcher::Watch() {
  // Becomes null when the application deletes its child, so a later application gets a watcher of
  // its own.
  static QPointer<LocaleWatcher> watcher;
  if (watcher || !QCoreApplication::instance()) return;
  watcher = new LocaleWatcher(QCoreApplication::instance());
}

bool LocaleWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::LocaleChange) TTimeFormat::Invalidate();
  return QObject::eventFilter(watched, event);
}
