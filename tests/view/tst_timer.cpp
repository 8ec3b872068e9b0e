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
  QElapsedTimer armed;
  int ticks = 0;
  qint64 twentieth = -1;  // ms from arming to the 20th tick, taken in the tick itself
  // A loop of its own: QTest's waiting sleeps between rounds and would space the ticks itself.
  QEventLoop loop;
  timer.SetOnTimer([&](TObject*) {
    if (++ticks == 20) {
      twentieth = armed.elapsed();
      loop.quit();
    }
  });
  timer.SetInterval(1);
  armed.start();
  timer.Loaded();
  QCOMPARE(timer.Interval(), 1);
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  loop.exec();
  QVERIFY2(ticks >= 20, qPrintable(QString("%1 ticks in 20 s").arg(ticks)));
  // At 1 ms the 20th tick would come after about 20 ms; at the 10 ms floor never before 200 ms (a loaded machine
  // only makes it later). The floor is written out: a test that read it from the code would follow a change.
  constexpr qint64 kFloorMs = 10;
  QVERIFY2(twentieth >= 20 * kFloorMs - 1, qPrintable(QString("the 20th tick came %1 ms after arming").arg(twentieth)));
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
