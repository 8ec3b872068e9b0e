#pragma once

#include <QObject>

// Sees every event before its receiver: keys go to the shortcut routing, focus arrivals to the focused-form
// record. Also brings the loop's idle moment to the application.
class TApplicationEvents : public QObject {
  Q_OBJECT

 public:
  TApplicationEvents();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
