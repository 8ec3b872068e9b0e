// The enabled states of the commands, and when they are brought up to date.
#include <QAbstractEventDispatcher>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include "CommandsFixture.h"
#include "components/TActionList.h"
#include "components/TMainMenu.h"
#include "components/TPopupMenu.h"
#include "components/TToolBar.h"

using namespace commands;

namespace {
struct Command {
  const char* action;
  const char* button;  // may be empty
  const char* menuItem;
  const char* popupItem;  // may be empty
};

// Each row ties an action to the tool button, menu item and pop-up item that must agree with it.
// The names are looked up at run time, and Find ends the program through qFatal when one does not
// exist or has another type.
const Command kCut{"EditCut1", "ToolButton4", "CutItem", "N2"};
const Command kCopy{"EditCopy1", "ToolButton5", "CopyItem", "Copy1"};
const Command kPaste{"EditPaste1", "ToolButton6", "PasteItem", "Paste1"};

// Reads the button as it stands and refreshes nothing, so a test calls Application->Idle() first
// when it wants the current state.
bool ButtonEnabled(const Command& c) { return Find<TToolButton>(c.button)->Widget()->isEnabled(); }

// What the Edit menu and the pop-up menu show for the command when they open.
bool MenuItemEnabled(const Command& c) {
  // The item is read while the menu is open, because opening is what refreshes it. Hiding the menu
  // afterwards keeps it from holding the keyboard and pointer in the steps that follow.
  QMenu* edit = Find<TMenuItem>("Edit1")->QtAction()->menu();
  OpenMenu(edit);
  const bool enabled = Find<TMenuItem>(c.menuItem)->QtAction()->isEnabled();
  edit->hide();
  return enabled;
}

bool PopupItemEnabled(const Command& c) {
  QMenu* popup = QuillAppForm->PopupMenu1->QtMenu();
  OpenMenu(popup);
  const bool enabled = Find<TMenuItem>(c.popupItem)->QtAction()->isEnabled();
  popup->hide();
  return enabled;
}

void SelectAll() {
  auto* edit = static_cast<QTextEdit*>(Editor());
  QTextCursor cursor = edit->textCursor();
  // textCursor() returns a copy, so the selection takes effect only when the cursor is set back on
  // the editor.
  cursor.select(QTextCursor::Document);
  edit->setTextCursor(cursor);
}

void SelectNone() {
  auto* edit = static_cast<QTextEdit*>(Editor());
  QTextCursor cursor = edit->textCursor();
  // The caret keeps its position and only the anchor moves to it, so after SelectAll the caret
  // stays at the end of the text.
  cursor.clearSelection();
  edit->setTextCursor(cursor);
}

void ClipboardWithPictureOnly() {
  // The clipboard takes ownership of the data object, so it is not deleted here. It holds an image
  // and no text, which makes the clipboard non-empty yet useless for a plain text paste.
  auto* data = new QMimeData();
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::red);
  data->setImageData(picture);
  QApplication::clipboard()->setMimeData(data);
}

// A message for the text control inside the editor, as its caret-blink timer sends.
void CaretBlink() {
  QObject* control = nullptr;
  // The control's class is private to Qt, so it is found by its class name among the editor's
  // descendants instead of by a cast.
  for (QObject* child : Editor()->findChildren<QObject*>()) {
    if (child->inherits("QWidgetTextControl")) control = child;
  }
  QVERIFY(control);
  QTimerEvent blink(0x7fff);
  QCoreApplication::sendEvent(control, &blink);
}

// A pointer move message at the pointer's place, for the window under it.
void StillPointerMove(quint64 timestamp) {
  QWindow* window = QuillAppForm->Window().windowHandle();
  // The position is read from the pointer and never changed here, so two calls in a row differ
  // only in their timestamps.
  const QPoint global = QCursor::pos();
  QMouseEvent move(QEvent::MouseMove, window->mapFromGlobal(global), global, Qt::NoButton, {}, {});
  move.setTimestamp(timestamp);
  QCoreApplication::sendEvent(window, &move);
}
// Which route takes a shortcut first, as the form offers keys: the editor's pop-up, the main menu, the list.
QString FirstTaker(TShortCut shortCut) {
  // The order of the tests decides the answer: a shortcut that both the pop-up menu and the main
  // menu would take is reported as the pop-up menu's.
  if (QuillAppForm->PopupMenu1->IsShortCut(shortCut, false)) return "pop-up menu";
  if (QuillAppForm->MainMenu1->IsShortCut(shortCut, false)) return "main menu";
  if (QuillAppForm->ActionList1->IsShortCut(shortCut, false)) return "command list";
  return "none";
}
}  // namespace

class CommandStateTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(StartQuietMainWindow());
    // The pointer rests on the editor from the start, so a test that sends a still move has a
    // known place inside the window for it.
    PointTo(Editor());
  }
  void cleanup() { StopMainWindow(); }

  void cutAndCopyFollowTheSelectionEverywhere_data() {
    QTest::addColumn<int>("which");
    QTest::newRow("Cut") << 0;
    QTest::newRow("Copy") << 1;
  }
  void cutAndCopyFollowTheSelectionEverywhere() {
    QFETCH(int, which);
    const Command& c = which == 0 ? kCut : kCopy;
    // Typing leaves a caret without a selection, the state in which both commands must be off. The
    // button then follows the idle moment, while the two menus refresh as they open.
    Type(Editor(), "слово");
    Application->Idle();
    QVERIFY(!ButtonEnabled(c));
    QVERIFY(!MenuItemEnabled(c));
    QVERIFY(!PopupItemEnabled(c));
    SelectAll();
    Application->Idle();
    QVERIFY(ButtonEnabled(c));
    QVERIFY(MenuItemEnabled(c));
    QVERIFY(PopupItemEnabled(c));
    SelectNone();
    Application->Idle();
    QVERIFY(!ButtonEnabled(c));
  }

  // A cut that takes away many lines above the view's end leaves the caret where the selection began; the
  // view comes to it, as it does after typing, instead of showing text far below it.
  void theCaretStaysInViewAfterALongCut() {
    auto* edit = static_cast<QTextEdit*>(Editor());
    QString text;
    for (int line = 1; line <= 3000; ++line) text += QString("строка %1\n").arg(line);
    edit->setPlainText(text);
    QTextCursor cursor(edit->document());
    cursor.setPosition(edit->document()->findBlockByNumber(7).position());
    cursor.setPosition(edit->document()->findBlockByNumber(2000).position(), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    Application->Idle();
    // Before the cut the view must be down at the far end of the selection, or the later check
    // would pass without any scrolling.
    QVERIFY(edit->viewport()->rect().contains(edit->cursorRect()));
    QTest::keyClick(Editor(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit->textCursor().block().text(), QString("строка 2001"));
    QVERIFY2(edit->viewport()->rect().contains(edit->cursorRect()),
             qPrintable(QString("caret at y %1, view %2 high").arg(edit->cursorRect().y()).arg(edit->viewport()->height())));
  }

  void pasteFollowsTheClipboardsPlainText_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("text") << "text" << true;
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("picture only") << "picture" << false;
  }
  void pasteFollowsTheClipboardsPlainText() {
    QFETCH(QString, content);
    QFETCH(bool, enabled);
    if (content == "text") QApplication::clipboard()->setText("вставка");
    if (content == "empty") QApplication::clipboard()->clear();
    if (content == "picture") ClipboardWithPictureOnly();
    Application->Idle();
    QCOMPARE(ButtonEnabled(kPaste), enabled);
    QCOMPARE(MenuItemEnabled(kPaste), enabled);
    QCOMPARE(PopupItemEnabled(kPaste), enabled);
    // The typed letter gives both outcomes a visible text: an enabled paste appends to it, and a
    // disabled one leaves it alone.
    Type(Editor(), "а");
    QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), enabled ? QString("авставка") : QString("а"));
  }

  void losingTheFocusGraysTheEditCommandsUntilItComesBack() {
    // With text on the clipboard and a selection in the editor, focus is the one condition that
    // the steps below take away and give back.
    QApplication::clipboard()->setText("есть");
    Type(Editor(), "текст");
    SelectAll();
    Application->Idle();
    for (const Command& c : {kCut, kCopy, kPaste}) QVERIFY(ButtonEnabled(c));
    Editor()->clearFocus();
    Application->Idle();
    for (const Command& c : {kCut, kCopy, kPaste}) QVERIFY2(!ButtonEnabled(c), c.action);
    QuillAppForm->RichEdit1->SetFocus();
    Application->Idle();
    for (const Command& c : {kCut, kCopy, kPaste}) QVERIFY2(ButtonEnabled(c), c.action);
  }

  void theOtherCommandsAreNeverGrayed() {
    // No focus and an empty clipboard are the conditions that gray the edit commands, so they are
    // set up here to show that these others ignore them.
    Editor()->clearFocus();
    QApplication::clipboard()->clear();
    Application->Idle();
    for (const char* name : {"FileNew1", "FileOpen1", "FileSave1", "FileSaveAs1", "FileExit1", "HelpAbout1"}) {
      QVERIFY2(Find<TAction>(name)->Enabled(), name);
    }
    QMenu* file = Find<TMenuItem>("File1")->QtAction()->menu();
    OpenMenu(file);
    for (QAction* a : file->actions()) QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    file->hide();
  }

  void aHiddenToolBarLeavesTheRefreshToTheMenus() {
    Type(Editor(), "текст");
    Application->Idle();
    QVERIFY(!Find<TAction>("EditCut1")->Enabled());
    QuillAppForm->ToolBar1->SetVisible(false);
    // The selection is made after the bar is hidden, so Cut is out of date: it should be on but
    // still reads off. That stale value shows that the idle moment did nothing, and opening the
    // Edit menu then brings the action itself up to date.
    SelectAll();
    Application->Idle();
    QVERIFY2(!Find<TAction>("EditCut1")->Enabled(), "the idle moment refreshed with the tool bar hidden");
    QVERIFY(MenuItemEnabled(kCut));
    QVERIFY(Find<TAction>("EditCut1")->Enabled());
  }

  // Disabling the window and a modal dialog both take the focus from the editor: a refresh would gray Cut.
  void aDisabledOrModallyHeldWindowIsNotRefreshedAtIdle_data() {
    QTest::addColumn<bool>("modal");
    QTest::newRow("disabled window") << false;
    QTest::newRow("modal dialog") << true;
  }
  void aDisabledOrModallyHeldWindowIsNotRefreshedAtIdle() {
    QFETCH(bool, modal);
    Type(Editor(), "текст");
    SelectAll();
    Application->Idle();
    QVERIFY(Find<TAction>("EditCut1")->Enabled());
    QDialog dialog;
    if (modal) {
      dialog.setModal(true);
      dialog.show();
      dialog.activateWindow();
      // Activation arrives through the event loop, so both waits are needed before the focus can
      // be relied on to have left the editor.
      QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
      QTRY_VERIFY(QApplication::activeWindow() == &dialog);
    } else {
      QuillAppForm->Window().setEnabled(false);
    }
    // This guards the next check: if the editor still had the focus, a refresh would leave Cut
    // enabled too, and the test could not tell whether one had happened.
    QVERIFY(!QuillAppForm->RichEdit1->Focused());
    Application->Idle();
    QVERIFY(Find<TAction>("EditCut1")->Enabled());
    // These steps serve both rows, since hiding a dialog that was not shown and enabling an
    // enabled window change nothing. Dropping the selection then makes Cut turn off, which shows
    // that refreshing has resumed.
    dialog.hide();
    QuillAppForm->Window().setEnabled(true);
    QuillAppForm->Window().activateWindow();
    QuillAppForm->RichEdit1->SetFocus();
    SelectNone();
    Application->Idle();
    QVERIFY(!Find<TAction>("EditCut1")->Enabled());
  }

  void aStillPointerMoveOrACaretBlinkChangesNothingAtIdle_data() {
    QTest::addColumn<QString>("message");
    QTest::newRow("pointer move without moving") << "still";
    QTest::newRow("caret blink") << "blink";
  }
  void aStillPointerMoveOrACaretBlinkChangesNothingAtIdle() {
    QFETCH(QString, message);
    Type(Editor(), "текст");
    Application->Idle();
    // Selecting after the idle moment leaves Cut stale. The message under test is then the last
    // one before the next idle moment, so Cut staying off means that the refresh was skipped.
    SelectAll();
    if (message == "still") {
      StillPointerMove(100);
      // The second move is certain to repeat the position of the first, wherever the program last
      // saw the pointer.
      StillPointerMove(101);
    } else {
      CaretBlink();
    }
    Application->Idle();
    QVERIFY(!Find<TAction>("EditCut1")->Enabled());
    // Any other message lets the next idle moment refresh.
    QTest::keyClick(Editor(), Qt::Key_Shift);
    Application->Idle();
    QVERIFY(Find<TAction>("EditCut1")->Enabled());
  }

  void theLoopsIdleMomentRefreshes() {
    Type(Editor(), "текст");
    SelectAll();
    // A loop of its own ends at its first idle moment, after the program's own handler of that moment.
    QEventLoop loop;
    bool idle = false;
    const auto connection = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                                    &loop, [&] {
                                      idle = true;
                                      loop.quit();
                                    });
    // The time limit ends the loop with idle still false, so a program that never comes to rest
    // fails the test instead of hanging it.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // The handler refers to local variables, while the dispatcher lives on after this test, so the
    // connection is cut before they go.
    disconnect(connection);
    QVERIFY2(idle, "the event loop came to no idle moment within 10 s");
    QVERIFY(Find<TAction>("EditCut1")->Enabled());
  }

  void aShortcutRefreshesItsCommandBeforeTestingIt() {
    Type(Editor(), "текст");
    Application->Idle();
    QVERIFY(!Find<TAction>("EditCut1")->Enabled());
    SelectAll();  // no idle moment in between
    // Cut still reads disabled here from the last refresh, so the key works only if the shortcut
    // route updates the command first. The emptied text and the filled clipboard together show
    // that the whole cut ran.
    QTest::keyClick(Editor(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(QuillAppForm->RichEdit1->Text().empty());
    QCOMPARE(QApplication::clipboard()->text(), QString("текст"));
  }

  void theSixShortcutsGoToThePopupMenuOrTheMainMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("taker");
    QTest::newRow("Ctrl+N") << int('N') << "main menu";
    QTest::newRow("Ctrl+O") << int('O') << "main menu";
    QTest::newRow("Ctrl+S") << int('S') << "main menu";
    QTest::newRow("Ctrl+X") << int('X') << "pop-up menu";
    QTest::newRow("Ctrl+C") << int('C') << "pop-up menu";
    QTest::newRow("Ctrl+V") << int('V') << "pop-up menu";
  }
  void theSixShortcutsGoToThePopupMenuOrTheMainMenu() {
    QFETCH(int, key);
    QFETCH(QString, taker);
    // The pop-up menu is asked first, so the three main menu rows also show that the pop-up menu
    // declines those keys. The clipboard rows do not tell whether the main menu would have taken
    // them as well.
    QCOMPARE(FirstTaker(static_cast<TShortCut>(ShortCut::Ctrl | key)), taker);
  }

  void aDisabledClipboardShortcutNeverReachesTheEditor_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+X") << int(Qt::Key_X);
    QTest::newRow("Ctrl+C") << int(Qt::Key_C);
    QTest::newRow("Ctrl+V") << int(Qt::Key_V);
  }
  void aDisabledClipboardShortcutNeverReachesTheEditor() {
    QFETCH(int, key);
    Type(Editor(), "abc");
    // With nothing selected and an empty clipboard, all three commands are disabled.
    QApplication::clipboard()->clear();
    KeyCounter counter(key);
    Editor()->installEventFilter(&counter);
    QTest::keyClick(Editor(), Qt::Key(key), Qt::ControlModifier);
    Editor()->removeEventFilter(&counter);
    // The count is the real evidence: the editor's own copy or cut without a selection would
    // change neither the text nor the clipboard, so a key that slipped through would otherwise go
    // unnoticed.
    QCOMPARE(counter.presses, 0);
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("abc"));
    QVERIFY(QApplication::clipboard()->text().isEmpty());
  }

  void noKeyOpensThePopupMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu") << int(Qt::Key_Menu) << 0;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
  }
  void noKeyOpensThePopupMenu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QTest::keyClick(Editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The context menu request that a platform may derive from such a key is sent directly as
    // well, so the result does not depend on whether the simulated key press produces one.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(5, 5), Editor()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(Editor(), &byKey);
    QCoreApplication::processEvents();
    QVERIFY(!QuillAppForm->PopupMenu1->QtMenu()->isVisible());
  }

  void anEditCommandWithoutAFocusedEditDoesNothingAndTurnsDisabled() {
    Type(Editor(), "текст");
    SelectAll();
    Application->Idle();
    auto* cut = Find<TAction>("EditCut1");
    QVERIFY(cut->Enabled());
    Editor()->clearFocus();
    // No idle moment lies between losing the focus and this call, so the command itself must find
    // that there is no edit, refuse, and turn disabled. The text is still selected, so a cut that
    // went ahead would empty it.
    QVERIFY(!cut->Execute());
    QVERIFY(!cut->Enabled());
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("текст"));
  }
};

QTEST_MAIN(CommandStateTest)
#include "tst_commandstate.moc"
