/*
 * Checks that the About box first opens centred on the monitor that holds the main form. Screens
 * come from the offscreen platform's configuration, and the test confirms that there are two
 * before it goes on. Each data row builds the forms, places the main form and waits until it is
 * active. The box's frame is recorded inside the RunAbout callback, while the box is up, and
 * compared after the call returns.
 */
#include <QApplication>
#include <QScreen>
#include <QtTest>

#include "AboutFixture.h"

// The first showing on a system with two monitors side by side (data/two-monitors.json), window frames on.
class AboutMonitorsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { StopWindows(); }

  void firstShowingGoesToTheMonitorOfTheMainWindow_data() {
    QTest::addColumn<QPoint>("mainAt");
    QTest::addColumn<int>("monitor");
    QTest::newRow("main window on the primary monitor") << QPoint(100, 100) << 0;
    QTest::newRow("main window on the second monitor") << QPoint(1500, 300) << 1;
  }
  void firstShowingGoesToTheMonitorOfTheMainWindow() {
    QFETCH(QPoint, mainAt);
    QFETCH(int, monitor);
    QCOMPARE(QGuiApplication::screens().size(), 2);
    Application->Initialize();
    RegisterRichEditComponents();
    Application->CreateForm(QuillAppForm);
    Application->CreateForm(AboutBox);
    QuillAppForm->SetBounds(mainAt.x(), mainAt.y(), QuillAppForm->Width(), QuillAppForm->Height());
    QuillAppForm->Show();
    QVERIFY(QTest::qWaitForWindowActive(&QuillAppForm->Window()));
    QPoint shownAt;
    QSize frame;
    const int result = RunAbout([&] {
      shownAt = Box()->frameGeometry().topLeft();
      frame = Box()->frameGeometry().size();
      AboutBox->Close();
    });
    QCOMPARE(result, mrCancel);
    const QRect area = QGuiApplication::screens().at(monitor)->geometry();
    // Adding the monitor's own corner matters for the second row, where a centre measured from
    // zero would miss that monitor.
    QCOMPARE(shownAt, area.topLeft() + QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2));
  }
};

int main(int argc, char** argv) {
  // Qt picks the platform while QApplication is constructed, so this must come first.
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" QUILL_TEST_DATA "/two-monitors.json");
  QApplication app(argc, argv);
  AboutMonitorsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_aboutmonitors.moc"
