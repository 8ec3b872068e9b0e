/*
 * Runs one Qt timer at a time: Start kills the earlier one first, and id_ is 0 while none runs.
 */
#include "components/TimerObject.h"

#include <QTimerEvent>

bool TimerObject::Start(int intervalMs) {
  Stop();
  id_ = startTimer(intervalMs, Qt::PreciseTimer);
  return id_ != 0;
}

void TimerObject::Stop() {
  if (id_ != 0) killTimer(id_);
  id_ = 0;
}

void TimerObject::timerEvent(QTimerEvent* event) {
  if (event->timerId() == id_) tick_();
}
