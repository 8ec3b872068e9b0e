/*
 * Checks how errors become text for the user, both in a message box while the program runs and in
 * the report of a failed start. Application->Guard() runs a callable, and what the callable throws
 * ends up in a box, except for EAbort. A BoxWatcher has to exist before that call, because it
 * closes the box and keeps its caption and text for the checks afterwards. The wording rules are
 * tested without a box, through the static functions ErrorText() and StartupFailureText().
 */
#include <QMessageBox>
#include <QtTest>

#include "components/Exception.h"
#include "components/TApplication.h"
#include "tests/support/ModalWatch.h"
#include "tests/support/PostedEvents.h"

// Closes the first message box that opens while it lives, and keeps its caption and text.
struct BoxWatcher {
  QString title, text;
  // Tells "no box came up" from a box with an empty text.
  bool seen = false;
  // Declared last, so the fields the lambda writes are set up before the watch starts and outlive
  // it. The lambda holds this, so a watcher must stay where it was created. Windows other than
  // message boxes are turned down with false, and the texts are read before accept() closes the
  // box.
  ModalWatch watch{"the error box", [this](QWidget& window) {
                     auto* box = qobject_cast<QMessageBox*>(&window);
                     if (!box) return false;
                     seen = true;
                     title = box->windowTitle();
                     text = box->text();
                     box->accept();
                     return true;
                   }};
};

class ErrorDisplayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    Application->Initialize();
    // The caption that the error box must carry in the tests below.
    Application->SetTitle("Скрипта");
  }

  // In these rows the endings left alone have character codes up to that of the period (0x2E),
  // such as the comma, 0x2C. Endings above it get a period, so "/" (0x2F) and even "?" do. An
  // empty message stays empty.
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
    // The last UTF-8 byte here is 0xB0, which is negative as a signed char. Compared that way it
    // would fall below the period and the message would get none.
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

  // The statement after Guard() is reached only if the exception did not pass through it, which is
  // what after proves.
  void errorLeavingHandlerIsShownAndProgramGoesOn() {
    BoxWatcher watcher;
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
    Application->Guard([] { throw std::runtime_error("disk on fire"); });
    QCOMPARE(watcher.text, QString("disk on fire."));
  }

  void abortShowsNothing() {
    BoxWatcher watcher;
    Application->Guard([] { throw EAbort("quiet"); });
    // Nor later: a box the program would put up afterwards comes up while what it posted is handled.
    QVERIFY(PostedEventsHandled());
    QVERIFY(!watcher.seen);
    // The watcher was watching all along: it takes the next box.
    Application->ShowException("done");
    QVERIFY(watcher.seen);
  }

  // The error is thrown and caught because current_exception() yields one only while it is being
  // handled. The pattern takes any eight uppercase hex digits as the address, but it fixes the
  // module name, so renaming this test program breaks it.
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
