#pragma once

#include <QObject>

// Watches the application for the platform's announcement of a locale change (QEvent::LocaleChange, sent to
// the application or to a widget) and makes the locale-built formats rebuild on their next use.
class LocaleWatcher : public QObject {
  Q_OBJECT

 public:
  // Installs one watcher on the running application, if there is one and it has none yet; it lives as long
  // as the application.
  static void Watch();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit LocaleWatcher(QObject* application);
};
