#pragma once

#include <QPointer>
#include <QPushButton>

// A push button that, while it is the default button, also takes Enter pressed anywhere in its window
// unless another push button holds the focus there.
class ButtonWidget : public QPushButton {
  Q_OBJECT

 public:
  ButtonWidget() = default;
  // Starts watching the window the button now lies in; call again after the button moves to another.
  void WatchWindow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool TakesEnter() const;

  QPointer<QWidget> watched_;
};
