/*
 * Runs the program through QuillApp() and checks the code it returns, in two of the tests also
 * that no forms are left in Application. QuillApp() blocks while its event loop runs, so the two
 * tests that need the main window set up a WhenRunning first, whose timer performs the closing
 * step from inside that loop. The broken-layout test puts a spoiled QuillMain layout in place
 * instead and expects a message box and code 1. QuillAppForm is shared by all of them and is
 * cleared after each.
 */
#include <QMessageBox>
#include <QtTest>

#include "MainWindowFixture.h"
#include "app/QuillApp.h"
#include "components/TAction.h"
#include "components/FormWindow.h"
#include "components/TApplication.h"
#include "components/TMenuItem.h"
#include "components/TResources.h"
#include "forms/main/QuillMain.h"

namespace {
// Runs `step` once the main window is up, from inside the program's own event loop. Should the window not come
// up, or the program not end after the step, within the deadline, it ends the loop itself and Missed() says
// which, so that the test fails instead of hanging. Its timers end with it.
class WhenRunning : public QObject {
 public:
  static constexpr int kDeadlineMs = 10000;

  explicit WhenRunning(std::function<void()> step) : step_(std::move(step)) {
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { AtTheDeadline(); });
    deadline_.start(kDeadlineMs);
    poll_.start(10);
  }
  const QString& Missed() const { return missed_; }

 private:
  // The pointer is tested first because a tick can come before the form exists. Stopping the poll
  // before the step keeps the step from running twice, even if it opens an event loop of its own.
  void Poll() {
    if (!QuillAppForm || !QuillAppForm->Window().isVisible()) return;
    poll_.stop();
    deadline_.start(kDeadlineMs);  // from now on, for the program to end
    step_();
  }
  void AtTheDeadline() {
    // Has to be read before the stop() below: a poll still active means the window was never seen,
    // a stopped one that the step was started.
    missed_ = poll_.isActive() ? QString("the main window did not come up within %1 ms").arg(kDeadlineMs)
                               : QString("the program did not end within %1 ms of the step").arg(kDeadlineMs);
    poll_.stop();
    QCoreApplication::quit();
  }

  std::function<void()> step_;
  QTimer poll_, deadline_;
  QString missed_;
};
}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after every test function and data row, passed or failed. A QuillAppForm
  // left over from one test would make Poll() in the next take it for the new main window.
  void cleanup() {
    TResources::OverrideLayout("QuillMain", "");
    QuillAppForm = nullptr;
  }

  void exitEndsTheProgramWithCodeZero() {
    const WhenRunning running([] {
      dynamic_cast<TMenuItem*>(QuillAppForm->FindComponent("FileExitItem"))->QtAction()->trigger();
    });
    const int code = QuillApp();
    // Checked before the code, because quit() at the deadline ends the loop with 0, which the
    // comparison below would take for a proper exit.
    QVERIFY2(running.Missed().isEmpty(), qPrintable(running.Missed()));
    QCOMPARE(code, 0);
    QVERIFY(Application->Forms().empty());
  }

  void closeBoxEndsTheProgramWithCodeZero() {
    const WhenRunning running([] { QuillAppForm->Window().close(); });
    const int code = QuillApp();
    QVERIFY2(running.Missed().isEmpty(), qPrintable(running.Missed()));
    QCOMPARE(code, 0);
  }

  void brokenLayoutShowsTheStartupFailureBoxAndGivesCodeOne_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("detail");
    QTest::newRow("unknown class") << "object RichEdit1: TRichEdit" << "object RichEdit1: TRichEditor"
                                   << "EClassNotFound in module .* at [0-9A-F]{8}\\.\nClass TRichEditor not found\\.";
    QTest::newRow("unknown property") << "    WordWrap = True" << "    WordWrapping = True"
                                      << "EReadError in module .* at [0-9A-F]{8}\\.\nError reading "
                                         "QuillAppForm\\.RichEdit1\\.WordWrapping: Property WordWrapping does not "
                                         "exist\\.";
    QTest::newRow("unknown handler") << "OnTimer = Timer1Timer" << "OnTimer = Timer2Timer"
                                     << "EReadError .*Handler Timer2Timer not found\\.";
    QTest::newRow("unknown reference") << "PopupMenu = PopupMenu1" << "PopupMenu = PopupMenu9"
                                       << "EReadError .*Component PopupMenu9 not found\\.";
    QTest::newRow("syntax") << "  Left = 184" << "  Left = = 184"
                            << "EReadError .*Error reading layout QuillMain at line \\d+: expected a value";
  }
  void brokenLayoutShowsTheStartupFailureBoxAndGivesCodeOne() {
    QFETCH(QString, change);
    QFETCH(QString, replacement);
    QFETCH(QString, detail);
    QString layout = QString::fromStdString(TResources::Layout("QuillMain"));
    // Should the layout's wording change, the row fails here instead of starting the program with
    // nothing broken in it.
    QVERIFY(layout.contains(change));
    layout.replace(change, replacement);
    TResources::OverrideLayout("QuillMain", layout.toStdString());
    QString title, text;
    // Set up before QuillApp(), since the box comes up during that call; title and text are
    // compared after it.
    const auto box = CatchBox(title, text);
    QCOMPARE(QuillApp(), 1);
    QCOMPARE(title, QString("Application Error"));
    // (?s) lets a dot match line ends, so the .* in a detail can run from the first line of the
    // message into the next. The end is not anchored, so text after the detail does not matter.
    QVERIFY2(QRegularExpression("(?s)^Exception " + detail).match(text).hasMatch(), qPrintable(text));
    QVERIFY(Application->Forms().empty());
  }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
