#pragma once

#include <QObject>
#include <QRect>
#include <functional>

class QWidget;

// Runs a function once, when the window manager has framed a window that had no frame yet (its outer size
// then differs from its own size), and ends itself; hiding the window first ends it without running anything.
// Lives as a child of the window it watches.
class FrameArrival : public QObject {
  Q_OBJECT

 public:
  FrameArrival(QWidget& window, std::function<void()> framed);

  // The window's outer rectangle as the window system has it now. QWidget::frameGeometry() keeps the frame it
  // saw at the last move, which can be from before the window manager announced its frame.
  static QRect OuterGeometry(const QWidget& window);
  static bool Framed(const QWidget& window);  // a real frame is known

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void End();

  QWidget& window_;
  std::function<void()> framed_;
};
