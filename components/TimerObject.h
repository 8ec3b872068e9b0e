#pragma once

#include <QObject>
#include <functional>

// The Qt side of a timer: a system timer and the function each of its ticks calls.
class TimerObject : public QObject {
  Q_OBJECT

 public:
  explicit TimerObject(std::function<void()> tick) : tick_(std::move(tick)) {}
  // Arms the system timer; false when the system refuses one.
  bool Start(int intervalMs);
  void Stop();

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  std::function<void()> tick_;
  int id_ = 0;
};
