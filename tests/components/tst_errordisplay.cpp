#include <QMessageBox>
#include <QtTest>

#include "components/Exception.h"
#include "components/TApplication.h"

// Closes the first modal box that opens and keeps its caption and text.
struct BoxWatcher {
  QString title, text;
  bool seen = false;
  void Arm() {
    QTimer::singleShot(0, [this] { Poll(); });
  }
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
      QTimer::singleShot(10, [this] { Poll(); });
      return;
    }
    seen = true;
    title = box->windowTitle();
    text = box->text();
    box->accept();
  }
};

class ErrorDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    Application->Initialize();
    Application->SetTitle("Скрипта");
  }

  void periodRule_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("period") << "Готово." << "Готово.";
    QTest::newRow("exclamation") << "Stop!" << "Stop!";
    QTest::newRow("parenthesis") << "(see log)" << "(see log)";
    QTest::newRow("comma") << "a," << "a,";
    QTest::newRow("hyphen") << "a-" << "a-";
    QTest::newRow("space") << "a " << "a ";
    QTest::newRow("latin letter") << "Cannot open file /tmp/x" << "Cannot open file /tmp/x.";
    QTest::newRow("cyrillic letter") << "Нет файла" << "Нет файла.";
    QTest::newRow("digit") << "code 42" << "code 42.";
    QTest::newRow("colon") << "reason:" << "reason:.";
    QTest::newRow("slash") << "/tmp/" << "/tmp/.";
    QTest::newRow("question mark") << "Why?" << "Why?.";
    QTest::newRow("empty") << "" << "";
  }
  void periodRule() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(TApplication::ErrorText(message.toStdString())), shown);
  }

  void errorLeavingHandlerIsShownAndProgramGoesOn() {
    BoxWatcher watcher;
    watcher.Arm();
    bool after = false;
    Application->Guard([] { throw EFOpenError("Cannot open file /нет/файла"); });
    after = true;
    QVERIFY(watcher.seen);
    QCOMPARE(watcher.title, QString("Скрипта"));
    QCOMPARE(watcher.text, QString("Cannot open file /нет/файла."));
    QVERIFY(after);
  }

  void foreignErrorsAreShownToo() {
    BoxWatcher watcher;
    watcher.Arm();
    Application->Guard([] { throw std::runtime_error("disk on fire"); });
    QCOMPARE(watcher.text, QString("disk on fire."));
  }

  void abortShowsNothing() {
    BoxWatcher watcher;
    watcher.Arm();
    Application->Guard([] { throw EAbort("quiet"); });
    QTest::qWait(50);
    QVERIFY(!watcher.seen);
    // The watcher is still polling; give it a box to close so it stops.
    Application->ShowException("done");
    QVERIFY(watcher.seen);
  }

  void startupFailureText() {
    std::exception_ptr error;
    try {
      throw EReadError("Error reading QuillAppForm.Foo: Property Foo does not exist");
    } catch (...) {
      error = std::current_exception();
    }
    const QString text = QString::fromStdString(TApplication::StartupFailureText(error));
    const QRegularExpression shape(
        "^Exception EReadError in module tst_errordisplay at [0-9A-F]{8}\\.\n"
        "Error reading QuillAppForm\\.Foo: Property Foo does not exist\\.$");
    QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
  }

  void startupFailurePeriodRuleDiffers() {
    std::exception_ptr error;
    try {
      throw Exception("Ends with a bang!");
    } catch (...) {
      error = std::current_exception();
    }
    // Here only a final "." is left alone; "!" still gets one.
    QVERIFY(QString::fromStdString(TApplication::StartupFailureText(error)).endsWith("\nEnds with a bang!."));
  }
};

QTEST_MAIN(ErrorDisplayTest)
#include "tst_errordisplay.moc"
