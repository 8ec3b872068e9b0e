#pragma once

#include <QObject>

class TControl;

// Listens to a control's widgets for what the control acts on itself: resizing (to place the controls it
// holds) and the right button's release (to open its pop-up menu). Qt's own context menus never open.
class TControlEvents : public QObject {
  Q_OBJECT

 public:
  explicit TControlEvents(TControl& control) : control_(control) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TControl& control_;
};
