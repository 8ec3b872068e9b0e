#pragma once

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

// Runs the event loop until every event posted before the call has been handled (a queued call, a zero-time
// timer, a box the program puts up later): a call posted now comes after all of them. Instead of waiting a fixed
// time for something that must not happen. False when the loop did not get there within the deadline.
inline bool PostedEventsHandled(int deadlineMs = 10000) {
  QEventLoop loop;
  bool reached = false;
  QMetaObject::invokeMethod(
      &loop,
      [&] {
        reached = true;
        loop.quit();
      },
      Qt::QueuedConnection);
  QTimer::singleShot(deadlineMs, &loop, &QEventLoop::quit);
  loop.exec();
  return reached;
}
