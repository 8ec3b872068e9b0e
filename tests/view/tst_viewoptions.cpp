/*
 * Drives the main form's View options through their menu actions and checks that the menu marks,
 * the form's components and the Qt widgets beneath them agree. Each test gets a window of its own,
 * started before it and stopped after it. The clock tests hand the program a clock of their own,
 * set a time and then wait for a timer tick to carry it into the caption, so they must let events
 * run before they compare.
 */
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>
#include <ctime>
#include <tuple>

#include "../forms/MainWindowFixture.h"
#include "components/TLabel.h"
#include "components/TMenuItem.h"
#include "components/TTimer.h"
#include "components/TTimeFormat.h"
#include "components/TToolBar.h"
#include "tests/support/ModalWatch.h"

namespace {
// The cast is unchecked: it holds only while the rich edit's widget is a QTextEdit.
QTextEdit& EditorWidget() { return *static_cast<QTextEdit*>(QuillAppForm->RichEdit1->Widget()); }

QString Caption() { return QString::fromStdString(QuillAppForm->TimeDisplay->Caption()); }

// The clock's text for now or the second before (a tick may fall between the two readings).
bool ShowsCurrentTime() {
  const QTime now = QTime::currentTime();
  // If the caption was written at 11:59:59 and now reads 12:00:00, the second candidate matches.
  // At midnight addSecs wraps from 00:00:00 to 23:59:59.
  for (const QTime t : {now, now.addSecs(-1)}) {
    if (Caption() == QString::fromStdString(TTimeFormat::LongTime().Render(t.hour(), t.minute(), t.second()))) {
      return true;
    }
  }
  return false;
}

// A clock the test sets; the program's clock reads the time of day from it once a test hands it over.
std::time_t testNow = 0;
// The time stands still between two SetTime calls, so a caption that has reached it stays equal
// however many ticks follow.
std::time_t TestClock() { return testNow; }

// Sets the test's clock to a time of day (on a winter day, so that no change of summer time is near).
void SetTime(int hour, int minute, int second) {
  TTimeFormat::UseClock(TestClock);
  std::tm local{};
  // tm_year counts from 1900, so 126 is 2026; tm_mon stays 0, which is January.
  local.tm_year = 126;
  local.tm_mday = 15;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // A negative value lets mktime work out from the zone whether summer time applies, so the hour
  // asked for is the hour read back.
  local.tm_isdst = -1;
  testNow = std::mktime(&local);
}

// The expected text comes from the program's own formatter, so comparing with it proves which time
// arrived, not how it is written. The locale test pins the written form with literals.
QString Shown(int hour, int minute, int second) {
  return QString::fromStdString(TTimeFormat::LongTime().Render(hour, minute, second));
}

// Every key other than T and O means the clock, so the data rows must keep to T, O and S.
TMenuItem* ItemFor(QChar key) {
  if (key == 'T') return QuillAppForm->ToolsBar;
  if (key == 'O') return QuillAppForm->OnTOP;
  return QuillAppForm->ShowTime;
}
}  // namespace

// The View menu's three options (tool bar, on top, clock), the clock itself, and what the on-top switch
// keeps of the window and the document.
class ViewOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void optionsStartFromTheirDesignValues();
  void clicksKeepEveryMarkEqualToItsState_data();
  void clicksKeepEveryMarkEqualToItsState();
  void hiddenToolBarGivesItsRowsToTheEditor();
  void clockIsBlankAndOneSpaceWideUntilTheFirstTick();
  void clockShowsTheTimeAndItsWidthFollowsTheText();
  void hiddenClockKeepsTicking();
  void clockTicksInsideAModalLoop();
  void localeChangeReachesTheClockFromTheNextTick();
  void onTopSwitchKeepsDocumentAndWindow();
  void maximisedWindowStaysMaximised();
};

void ViewOptionsTest::init() {
  // LC_ALL overrides LC_TIME, so it has to go before LC_TIME can count. Both are set again for
  // each test because the locale test leaves another value behind.
  qunsetenv("LC_ALL");
  qputenv("LC_TIME", "C.UTF-8");
  TTimeFormat::Invalidate();
  QVERIFY(StartMainWindow());
}

// Qt Test calls this after a failed test too, so a test's clock does not carry over into the next
// one.
void ViewOptionsTest::cleanup() {
  StopMainWindow();
  TTimeFormat::UseClock(nullptr);
}

void ViewOptionsTest::optionsStartFromTheirDesignValues() {
  QVERIFY(QuillAppForm->ToolsBar->Checked());
  QVERIFY(!QuillAppForm->OnTOP->Checked());
  QVERIFY(QuillAppForm->ShowTime->Checked());
  QVERIFY(QuillAppForm->ToolBar1->Widget()->isVisible());
  QVERIFY(QuillAppForm->TimeDisplay->Widget()->isVisible());
  QCOMPARE(QuillAppForm->FormStyle(), TFormStyle::fsNormal);
  QVERIFY(!(QuillAppForm->Window().windowFlags() & Qt::WindowStaysOnTopHint));
}

void ViewOptionsTest::clicksKeepEveryMarkEqualToItsState_data() {
  // Clicks in order: T the tool bar, O on top, S the clock; then the marks and what is on screen.
  QTest::addColumn<QString>("clicks");
  QTest::addColumn<bool>("toolBar");
  QTest::addColumn<bool>("onTop");
  QTest::addColumn<bool>("clock");
  // Kept apart from "clock" because the label sits out of sight with a hidden bar while its own
  // option stays on: each row expects it true only where toolBar and clock both are.
  QTest::addColumn<bool>("clockOnScreen");
  QTest::newRow("tool bar off takes the clock with it") << "T" << false << false << true << false;
  QTest::newRow("tool bar back brings the clock back") << "TT" << true << false << true << true;
  QTest::newRow("clock off") << "S" << true << false << false << false;
  QTest::newRow("clock back") << "SS" << true << false << true << true;
  QTest::newRow("clock off while the bar is hidden") << "TS" << false << false << false << false;
  QTest::newRow("bar back after the clock went off") << "TST" << true << false << false << false;
  QTest::newRow("clock off, bar off, both back") << "STTS" << true << false << true << true;
  QTest::newRow("on top") << "O" << true << true << true << true;
  QTest::newRow("on top and off") << "OO" << true << false << true << true;
  QTest::newRow("on top with the bar hidden") << "TO" << false << true << true << false;
  QTest::newRow("all off") << "TOS" << false << true << false << false;
  // Traced: T bar off, O on top, S clock off, S clock on, O normal, T bar on, which is the
  // starting state again.
  QTest::newRow("all off and back") << "TOSSOT" << true << false << true << true;
}

void ViewOptionsTest::clicksKeepEveryMarkEqualToItsState() {
  QFETCH(QString, clicks);
  QFETCH(bool, toolBar);
  QFETCH(bool, onTop);
  QFETCH(bool, clock);
  QFETCH(bool, clockOnScreen);
  TQuillAppForm& form = *QuillAppForm;
  for (const QChar key : clicks) {
    ItemFor(key)->QtAction()->trigger();
    // Compared after each click, so a mark that drifts and later comes right is still caught.
    // Visible() is the component's own setting: after "T" the clock's is still true although
    // isVisible() is false.
    QCOMPARE(form.ToolsBar->Checked(), form.ToolBar1->Visible());
    QCOMPARE(form.OnTOP->Checked(), form.FormStyle() == TFormStyle::fsStayOnTop);
    QCOMPARE(form.ShowTime->Checked(), form.TimeDisplay->Visible());
  }
  QCOMPARE(form.ToolsBar->Checked(), toolBar);
  QCOMPARE(form.OnTOP->Checked(), onTop);
  QCOMPARE(form.ShowTime->Checked(), clock);
  QCOMPARE(form.ToolsBar->QtAction()->isChecked(), toolBar);
  QCOMPARE(form.OnTOP->QtAction()->isChecked(), onTop);
  QCOMPARE(form.ShowTime->QtAction()->isChecked(), clock);
  QCOMPARE(form.ToolBar1->Widget()->isVisible(), toolBar);
  QCOMPARE(form.TimeDisplay->Widget()->isVisible(), clockOnScreen);
  QCOMPARE(bool(form.Window().windowFlags() & Qt::WindowStaysOnTopHint), onTop);
  // Qt hides a window when setWindowFlags changes its flags, so a switch done that way has to show
  // it again.
  QVERIFY(form.Window().isVisible());
}

void ViewOptionsTest::hiddenToolBarGivesItsRowsToTheEditor() {
  QWidget* editor = QuillAppForm->RichEdit1->Widget();
  const QRect withBar = editor->geometry();
  const int bar = QuillAppForm->ToolBar1->Widget()->height();
  QuillAppForm->ToolsBar->QtAction()->trigger();
  // Nothing runs the event loop after the click, so the layout must have moved by now. With a bar
  // 30 high, an editor at top 30 and height 400 goes to top 0 and height 430.
  QCOMPARE(editor->geometry().top(), withBar.top() - bar);
  QCOMPARE(editor->geometry().height(), withBar.height() + bar);
  QuillAppForm->ToolsBar->QtAction()->trigger();
  QCOMPARE(editor->geometry(), withBar);
}

void ViewOptionsTest::clockIsBlankAndOneSpaceWideUntilTheFirstTick() {
  // The window from init may have ticked already, so a new form is made and examined before events
  // are run; the wait at the end lets the first tick in.
  StopMainWindow();
  Application->CreateForm(QuillAppForm);
  QCOMPARE(QuillAppForm->Timer1->Interval(), 1);
  QVERIFY(QuillAppForm->Timer1->Enabled());
  auto* label = static_cast<QLabel*>(QuillAppForm->TimeDisplay->Widget());
  QVERIFY(Caption().isEmpty());
  QCOMPARE(label->width(), QFontMetrics(label->font()).horizontalAdvance(' '));
  QTRY_VERIFY(!Caption().isEmpty());
}

void ViewOptionsTest::clockShowsTheTimeAndItsWidthFollowsTheText() {
  QTRY_VERIFY(!Caption().isEmpty());
  QTRY_VERIFY(ShowsCurrentTime());
  auto* label = static_cast<QLabel*>(QuillAppForm->TimeDisplay->Widget());
  QCOMPARE(label->text(), Caption());
  QCOMPARE(label->width(), QFontMetrics(label->font()).horizontalAdvance(Caption()));
  // The next tick after the time moves on shows the new time, at the new text's width.
  for (const auto& [hour, minute, second] : {std::tuple{1, 11, 11}, std::tuple{20, 48, 59}, std::tuple{20, 49, 0}}) {
    SetTime(hour, minute, second);
    QTRY_COMPARE(Caption(), Shown(hour, minute, second));
    // Compared without waiting, so the tick that changes the text must also set the width.
    QCOMPARE(label->width(), QFontMetrics(label->font()).horizontalAdvance(Caption()));
  }
}

void ViewOptionsTest::hiddenClockKeepsTicking() {
  QuillAppForm->ShowTime->QtAction()->trigger();
  QuillAppForm->ToolsBar->QtAction()->trigger();
  // A text no tick would write, so the time can only appear if a tick came while both the clock
  // and its bar were off.
  QuillAppForm->TimeDisplay->SetCaption("stale");
  SetTime(9, 30, 0);
  QTRY_COMPARE(Caption(), Shown(9, 30, 0));
  QuillAppForm->ToolsBar->QtAction()->trigger();
  QuillAppForm->ShowTime->QtAction()->trigger();
  // No wait here: the clock must be right at the moment it comes back.
  QCOMPARE(Caption(), Shown(9, 30, 0));
}

void ViewOptionsTest::clockTicksInsideAModalLoop() {
  // Waiting for 9:30:00 first shows that the test's clock is in use, so 9:30:01 can only come from
  // a later tick.
  SetTime(9, 30, 0);
  QTRY_COMPARE(Caption(), Shown(9, 30, 0));
  QMessageBox box(QMessageBox::Information, "box", "text", QMessageBox::Ok, &QuillAppForm->Window());
  // Set up before exec(), which blocks until the box closes. The box is declared first and so
  // outlives the watch that refers to it.
  ModalWatch watch("the clock to show the new time while a box is open", [&box](QWidget&) {
    if (Caption() != Shown(9, 30, 1)) return false;
    box.accept();
    return true;
  });
  SetTime(9, 30, 1);  // no tick before the box's own loop runs
  box.exec();
  QVERIFY2(watch.Missed().isEmpty(), qPrintable(watch.Missed() + ", the clock shows " + Caption()));
}

void ViewOptionsTest::localeChangeReachesTheClockFromTheNextTick() {
  SetTime(13, 5, 7);
  QTRY_COMPARE(Caption(), QString("13:05:07"));
  qputenv("LC_TIME", "xx_XX.UTF-8");  // a locale with no data: the 12-hour fallback with "am" and "pm"
  QEvent change(QEvent::LocaleChange);
  // sendEvent delivers at once. The time stays at 13:05:07, so only the format can change the
  // caption: 13 becomes 1 with "pm".
  QCoreApplication::sendEvent(qApp, &change);
  QTRY_COMPARE(Caption(), QString("1:05:07 pm"));
}

void ViewOptionsTest::onTopSwitchKeepsDocumentAndWindow() {
  TQuillAppForm& form = *QuillAppForm;
  QTextEdit& editor = EditorWidget();
  editor.setFocus();
  editor.insertPlainText("plain ");
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  editor.textCursor().insertText("bold", bold);
  QTextCursor select = editor.textCursor();
  // Selects "ai" in "plain bold", away from the end, so that a cursor reset to either end would
  // show.
  select.setPosition(2);
  select.setPosition(4, QTextCursor::KeepAnchor);
  editor.setTextCursor(select);
  form.FFileName = "/tmp/letter.rtf";
  const QRect geometry = form.Window().geometry();
  const QWidget* editorBefore = &editor;
  QWidget* focusBefore = QApplication::focusWidget();

  form.OnTOP->QtAction()->trigger();
  QVERIFY(form.Window().windowFlags() & Qt::WindowStaysOnTopHint);
  QVERIFY(form.Window().isVisible());
  form.OnTOP->QtAction()->trigger();
  QVERIFY(!(form.Window().windowFlags() & Qt::WindowStaysOnTopHint));

  QCOMPARE(form.RichEdit1->Widget(), editorBefore);
  QCOMPARE(QString::fromStdString(form.RichEdit1->Text()), QString("plain bold"));
  QTextCursor at(editor.document());
  at.setPosition(8);
  // charFormat() describes the character before the position: 8 looks at the "o" of "bold", 3 at
  // the "a" of "plain".
  QCOMPARE(at.charFormat().fontWeight(), int(QFont::Bold));
  at.setPosition(3);
  QCOMPARE(at.charFormat().fontWeight(), int(QFont::Normal));
  QCOMPARE(QString::fromStdString(form.FFileName), QString("/tmp/letter.rtf"));
  QCOMPARE(editor.textCursor().selectionStart(), 2);
  QCOMPARE(editor.textCursor().selectionEnd(), 4);
  // Replacing the document's content wholesale would clear the undo history, even if the text and
  // formats came out equal.
  QVERIFY(editor.document()->isUndoAvailable());
  QCOMPARE(form.Window().geometry(), geometry);
  QVERIFY(form.Window().isVisible());
  // Focus may return only with the window's activation, which arrives as an event, hence the wait.
  QTRY_COMPARE(QApplication::focusWidget(), focusBefore);
}

void ViewOptionsTest::maximisedWindowStaysMaximised() {
  QuillAppForm->Window().showMaximized();
  // The window system may apply the state later, so the test waits before it switches. After each
  // switch the state must hold without a wait.
  QTRY_VERIFY(QuillAppForm->Window().isMaximized());
  QuillAppForm->OnTOP->QtAction()->trigger();
  QVERIFY(QuillAppForm->Window().isMaximized());
  QVERIFY(QuillAppForm->Window().isVisible());
  QuillAppForm->OnTOP->QtAction()->trigger();
  QVERIFY(QuillAppForm->Window().isMaximized());
}

// These tests need widgets, so this main creates a QApplication.
QTEST_MAIN(ViewOptionsTest)
#include "tst_viewoptions.moc"
