#include <QtTest>
#include <string>
#include <thread>

#include "components/Exception.h"
#include "components/TTimer.h"

// TTimer: the interval it reads back, its 10 ms floor, and a system timer refused at arming.
class TimerTest : public QObject {
  Q_OBJECT

 private slots:
  void shortIntervalReadsBackButTicksAtTheFloor();
  void refusedTimerRaisesNotEnoughTimers();
};

void TimerTest::shortIntervalReadsBackButTicksAtTheFloor() {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetOnTimer([&ticks](TObject*) { ++ticks; });
  timer.SetInterval(1);
  timer.Loaded();
  QCOMPARE(timer.Interval(), 1);
  QElapsedTimer clock;
  clock.start();
  QTRY_VERIFY(ticks >= 20);
  // At 1 ms, 20 ticks would come in about 20 ms; at the floor they take 200 ms (coarse timers may run 5% early).
  QVERIFY2(clock.elapsed() >= 20 * TTimer::kShortestPeriodMs * 95 / 100, qPrintable(QString::number(clock.elapsed())));
}

void TimerTest::refusedTimerRaisesNotEnoughTimers() {
  // A thread without a Qt event loop cannot have timers: the system refuses them there.
  std::string message;
  std::thread([&message] {
    TTimer timer(nullptr);
    timer.SetOnTimer([](TObject*) {});
    try {
      timer.Loaded();
    } catch (const EOutOfResources& e) {
      message = e.what();
    }
  }).join();
  QCOMPARE(QString::fromStdString(message), QString("Not enough timers available"));
}

QTEST_GUILESS_MAIN(TimerTest)
#include "tst_timer.moc"
