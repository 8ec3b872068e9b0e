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
// Runs `step` once the main window is up, from inside the program's own event loop.
void WhenRunning(std::function<void()> step) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [step, poll] {
    if (QuillAppForm && QuillAppForm->Window().isVisible()) {
      step();
    } else {
      QTimer::singleShot(10, *poll);
    }
  };
  QTimer::singleShot(0, *poll);
}
}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    TResources::OverrideLayout("QuillMain", "");
    QuillAppForm = nullptr;
  }

  void exitEndsTheProgramWithCodeZero() {
    WhenRunning([] { dynamic_cast<TMenuItem*>(QuillAppForm->FindComponent("FileExitItem"))->QtAction()->trigger(); });
    QCOMPARE(QuillApp(), 0);
    QVERIFY(Application->Forms().empty());
  }

  void closeBoxEndsTheProgramWithCodeZero() {
    WhenRunning([] { QuillAppForm->Window().close(); });
    QCOMPARE(QuillApp(), 0);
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
    QVERIFY(layout.contains(change));
    layout.replace(change, replacement);
    TResources::OverrideLayout("QuillMain", layout.toStdString());
    QString title, text;
    const auto box = CatchBox(title, text);
    QCOMPARE(QuillApp(), 1);
    QCOMPARE(title, QString("Application Error"));
    QVERIFY2(QRegularExpression("(?s)^Exception " + detail).match(text).hasMatch(), qPrintable(text));
    QVERIFY(Application->Forms().empty());
  }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
