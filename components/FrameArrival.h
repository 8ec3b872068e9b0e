#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Runs a function once, when the window manager has framed a window that had no frame yet (its outer size
// then differs from its own size), and ends itself; hiding the window first ends it without running anything.
// Lives as a child of the window it watches.
class FrameArrival : public QObject {
  Q_OBJECT

 public:
  FrameArrival(QWidget& window, std::function<void()> framed);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void End();

  QWidget& window_;
  std::function<void()> framed_;
};
