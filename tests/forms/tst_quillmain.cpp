/*
 * Drives the program's main form with synthetic keys, clicks and menu triggers and checks what its
 * widgets then show or hold. The form is built before each test function and each data row and
 * freed after it, so QuillAppForm and every pointer taken from it are good for one run only.
 * Components are looked up by name through Find, and sizes and places are compared with design
 * values put through Scaled. The clipboard is not reset with the form, so the tests that read it
 * put their own content there first.
 */
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolButton>
#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>
#include <algorithm>

#include "MainWindowFixture.h"
#include "components/Exception.h"
#include "components/FormWindow.h"
#include "components/Hint.h"
#include "components/StatusBarWidget.h"
#include "components/TAction.h"
#include "components/TLabel.h"
#include "components/TMainMenu.h"
#include "components/TMenuItem.h"
#include "components/TPopupMenu.h"
#include "components/TResources.h"
#include "components/TStatusBar.h"
#include "components/TToolBar.h"
#include "components/TTimer.h"
#include "components/TToolButton.h"

namespace {
template <class T>
T* Find(const char* name) {
  // The cast gives null both for an unknown name and for a component of another type, so the
  // message below covers either case. qFatal ends the whole run, which lets callers use the result
  // without a check.
  auto* c = dynamic_cast<T*>(QuillAppForm->FindComponent(name));
  if (!c) qFatal("no component %s", name);
  return c;
}

QWidget* Editor() { return QuillAppForm->RichEdit1->Widget(); }

// Records every run of a command, with its sender.
struct Recorder {
  // Kept in the order of the runs, so the size tells how often the command ran. The handler holds
  // a pointer to this recorder, which therefore must stay alive and in place while the command can
  // still be run.
  std::vector<TObject*> senders;
  void Attach(TAction* action) {
    action->SetOnExecute([this](TObject* sender) { senders.push_back(sender); });
  }
};

// The scale the window font asked for, so positions can be checked whatever font fontconfig substitutes.
int Scaled(int designValue) {
  const int height = QFontMetrics(QuillAppForm->Font()).height();
  // Rounds to the nearest pixel: 13 / 2 is 6 in whole numbers, added before the division. With a
  // font height of 16, 30 gives (480 + 6) / 13 = 37, where plain truncation would give 36; with a
  // height of 13 each value stays as it is. The product is taken in long long so that it cannot
  // overflow an int.
  return static_cast<int>((static_cast<long long>(designValue) * height + 13 / 2) / 13);
}
}  // namespace

// Qt Test calls the private slots by name: init and cleanup surround each test, and a slot ending
// in _data fills the table of rows for the test of the same name.
class QuillMainTest : public QObject {
  Q_OBJECT

 private slots:
  // When this check fails, Qt Test skips the test function itself, so the tests can rely on a
  // shown, active window.
  void init() { QVERIFY(StartMainWindow()); }
  void cleanup() { StopMainWindow(); }

  void startsEmptyUntitledWithTheFocusInTheEditor() {
    // The name is empty until the window is first shown and gets the focus, so this also tells
    // that the first activation has run.
    QCOMPARE(QString::fromStdString(QuillAppForm->FFileName), QString("Untitled"));
    QVERIFY(QuillAppForm->RichEdit1->Text().empty());
    QTRY_VERIFY(QuillAppForm->RichEdit1->Focused());
    QCOMPARE(QuillAppForm->Window().windowTitle(), QString("Скрипта"));
    // The position is compared unscaled, unlike the client size below: only the size follows the
    // font.
    QCOMPARE(QuillAppForm->Window().pos(), QPoint(184, 118));
    QCOMPARE(QuillAppForm->Window().Client()->size(), QSize(Scaled(395), Scaled(231)));
  }

  void clientAreaIsSharedByToolBarEditorAndStatusBar() {
    const QRect bar = QuillAppForm->ToolBar1->Widget()->geometry();
    const QRect edit = Editor()->geometry();
    const QRect status = QuillAppForm->StatusBar->Widget()->geometry();
    QCOMPARE(bar, QRect(0, 0, Scaled(395), Scaled(30)));
    // The top is the difference of two rounded values, not Scaled(212). At a font height of 14
    // these differ: 249 - 20 = 229 against 228.
    QCOMPARE(status, QRect(0, Scaled(231) - Scaled(19), Scaled(395), Scaled(19)));
    // QRect::bottom() is the last row inside the rectangle, hence the ones. At a font height of 13
    // the bar ends at row 29, the editor starts at 30 and is 212 - 29 - 1 = 182 rows tall, meeting
    // the status bar at 212 with no gap or overlap.
    QCOMPARE(edit, QRect(0, bar.bottom() + 1, Scaled(395), status.top() - bar.bottom() - 1));
  }

  // At the window's design size and the normal font, every status text of the window fits one line: the status
  // bar keeps its height and the editor its room whatever the pointer is on.
  void everyHintFitsTheStatusBarOnOneLine() {
    auto* status = static_cast<StatusBarWidget*>(QuillAppForm->StatusBar->Widget());
    const QRect bar = status->geometry();
    const QRect edit = Editor()->geometry();
    std::vector<std::string> hints;
    // Controls and menu items are the two kinds asked for their hints; other components add
    // nothing to the list.
    for (TComponent* c : QuillAppForm->Components()) {
      if (auto* control = dynamic_cast<TControl*>(c)) hints.push_back(Hint::LongPart(control->Hint()));
      if (auto* item = dynamic_cast<TMenuItem*>(c)) hints.push_back(Hint::LongPart(item->Hint()));
    }
    // Makes sure the collection found the hints at all; with an empty list the loop below would
    // pass without checking anything.
    QVERIFY(std::count(hints.begin(), hints.end(), "Вырезать фрагмент и поместить его в буфер") > 0);
    for (const std::string& hint : hints) {
      QuillAppForm->StatusBar->SetSimpleText(hint);
      // A component without a hint gives an empty text, which takes no line at all, yet the bar
      // must keep its height then too.
      QVERIFY2(status->Lines().size() == (hint.empty() ? 0 : 1), hint.c_str());
      QCOMPARE(status->geometry(), bar);
      QCOMPARE(Editor()->geometry(), edit);
    }
  }

  void toolBarEntriesStandAtTheirPlaces() {
    // Left edges in design units. Neighbours lie 23 apart after a button and 8 apart after
    // ToolButton3, ToolButton8 and ToolButton31, as in 51, 74, 82, 90.
    const std::pair<const char*, int> places[] = {{"ToolButton9", 5},  {"ToolButton1", 28},  {"ToolButton2", 51},
                                                  {"ToolButton3", 74}, {"ToolButton8", 82},  {"ToolButton4", 90},
                                                  {"ToolButton5", 113}, {"ToolButton6", 136}, {"ToolButton7", 159},
                                                  {"ToolButton31", 335}, {"TimeDisplay", 343}};
    for (const auto& [name, x] : places) {
      const QRect r = Find<TControl>(name)->Widget()->geometry();
      // Each edge is scaled from its own design value, not summed from scaled widths, so rounding
      // does not pile up. At a font height of 14, 82 gives 88, while 80 for the edge at 74 plus 9
      // for the width of 8 would give 89.
      QVERIFY2(r.x() == Scaled(x), name);
      QVERIFY2(r.y() == Scaled(2), name);
    }
    QCOMPARE(Find<TControl>("ToolButton9")->Widget()->size(), QSize(Scaled(23), Scaled(22)));
    QCOMPARE(Find<TControl>("TimeDisplay")->Widget()->height(), Scaled(22));
  }

  void separatorsShowNothingAndButtonsShowTheirCommandsPictures() {
    for (const char* name : {"ToolButton3", "ToolButton8", "ToolButton7", "ToolButton10", "ToolButton31"}) {
      auto* button = static_cast<QToolButton*>(Find<TToolButton>(name)->Widget());
      QVERIFY2(button->icon().isNull(), name);
      QVERIFY2(button->toolTip().isEmpty(), name);
    }
    for (const char* name : {"ToolButton9", "ToolButton1", "ToolButton2", "ToolButton4", "ToolButton5", "ToolButton6"}) {
      QVERIFY2(!static_cast<QToolButton*>(Find<TToolButton>(name)->Widget())->icon().isNull(), name);
    }
  }

  void narrowWindowCutsTheToolBarOffInsteadOfWrapping() {
    QuillAppForm->Window().resize(200, QuillAppForm->Window().height());
    // The new width may arrive only with later events, so this polls before the height and the
    // clock's row are read.
    QTRY_COMPARE(QuillAppForm->ToolBar1->Widget()->width(), 200);
    QCOMPARE(QuillAppForm->ToolBar1->Widget()->height(), Scaled(30));
    // Had the bar wrapped, its last entry would have moved down to a second row.
    QCOMPARE(Find<TControl>("TimeDisplay")->Widget()->y(), Scaled(2));
  }

  void menusCarryTheirCaptionsShortcutsChecksAndPictures() {
    QMenuBar* bar = QuillAppForm->MainMenu1->MenuBar();
    QStringList titles;
    for (QAction* a : bar->actions()) titles << a->text();
    QCOMPARE(titles, (QStringList{"&Файл", "&Правка", "Вид", "&?"}));
    // In a Qt menu text the ampersand marks the mnemonic letter, and what follows the tab is drawn
    // in the shortcut column.
    QCOMPARE(Find<TMenuItem>("FileNewItem")->QtAction()->text(), QString("Созд&ать\tCtrl+N"));
    QCOMPARE(Find<TMenuItem>("PasteItem")->QtAction()->text(), QString("Вст&авить\tCtrl+V"));
    QCOMPARE(Find<TMenuItem>("FileSaveAsItem")->QtAction()->text(), QString("Сохранить &как..."));
    QVERIFY(Find<TMenuItem>("N1")->QtAction()->isSeparator());
    QVERIFY(Find<TMenuItem>("ToolsBar")->QtAction()->isChecked());
    QVERIFY(!Find<TMenuItem>("OnTOP")->QtAction()->isChecked());
    QVERIFY(Find<TMenuItem>("ShowTime")->QtAction()->isChecked());
    QVERIFY(!Find<TMenuItem>("FileNewItem")->QtAction()->icon().isNull());
    QVERIFY(Find<TMenuItem>("FileSaveAsItem")->QtAction()->icon().isNull());
    // The pop-up menu shows its shortcuts but no pictures.
    QCOMPARE(Find<TMenuItem>("N2")->QtAction()->text(), QString("&Вырезать\tCtrl+X"));
    QVERIFY(Find<TMenuItem>("N2")->QtAction()->icon().isNull());
  }

  void everyWayToACommandRunsItWithTheCommandAsSender_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::newRow("New") << "FileNew1" << "FileNewItem" << "ToolButton9" << int(Qt::Key_N);
    QTest::newRow("Open") << "FileOpen1" << "FileOpenItem" << "ToolButton1" << int(Qt::Key_O);
    QTest::newRow("Save") << "FileSave1" << "FileSaveItem" << "ToolButton2" << int(Qt::Key_S);
    // An empty button name or a key of 0 means the command has no such route, and the test skips
    // that step.
    QTest::newRow("Save As") << "FileSaveAs1" << "FileSaveAsItem" << "" << 0;
    QTest::newRow("Exit") << "FileExit1" << "FileExitItem" << "" << 0;
    QTest::newRow("About") << "HelpAbout1" << "HelpAboutItem" << "" << 0;
  }
  void everyWayToACommandRunsItWithTheCommandAsSender() {
    QFETCH(QString, command);
    QFETCH(QString, item);
    QFETCH(QString, button);
    QFETCH(int, key);
    auto* action = Find<TAction>(qPrintable(command));
    Recorder recorder;
    recorder.Attach(action);
    std::size_t expected = 0;
    Find<TMenuItem>(qPrintable(item))->QtAction()->trigger();
    // The count is raised within each comparison, so a route must run the command exactly once: a
    // key handled twice fails as surely as one not handled. New ends at 3 runs, Save As at 1.
    QCOMPARE(recorder.senders.size(), ++expected);
    if (!button.isEmpty()) {
      QTest::mouseClick(Find<TToolButton>(qPrintable(button))->Widget(), Qt::LeftButton);
      QCOMPARE(recorder.senders.size(), ++expected);
    }
    if (key) {
      QTest::keyClick(Editor(), Qt::Key(key), Qt::ControlModifier);
      QCOMPARE(recorder.senders.size(), ++expected);
    }
    // The sender must be the command, not the menu item or button that set it off.
    for (TObject* sender : recorder.senders) QCOMPARE(sender, static_cast<TObject*>(action));
    QVERIFY(QuillAppForm->RichEdit1->Text().empty());  // no key reached the editor as text
  }

  void clipboardCommandsActOnTheEditorByKeyMenuAndButton() {
    Type(Editor(), "Привет мир");
    QTest::keyClick(Editor(), Qt::Key_Home);
    QTest::keyClick(Editor(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(Editor(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("Привет мир"));
    // Home and Shift+End have selected the whole line, and the copy left it in place. This button
    // cuts it, so the editor is empty and the two pastes below, one from each menu, account for
    // all the text found at the end.
    QTest::mouseClick(Find<TToolButton>("ToolButton4")->Widget(), Qt::LeftButton);
    QVERIFY(QuillAppForm->RichEdit1->Text().empty());
    // Opening a menu brings its items' states up to date, as a user's click would.
    QuillAppForm->PopupMenu1->Popup(Editor()->mapToGlobal(QPoint(10, 10)));
    Find<TMenuItem>("Paste1")->QtAction()->trigger();
    QuillAppForm->PopupMenu1->QtMenu()->hide();
    QMenu* editMenu = Find<TMenuItem>("Edit1")->QtAction()->menu();
    editMenu->popup(QPoint(0, 0));
    Find<TMenuItem>("PasteItem")->QtAction()->trigger();
    editMenu->hide();
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("Привет мирПривет мир"));
  }

  void disabledCutSwallowsItsKey() {
    Type(Editor(), "abc");
    // A known content, so that a cut of any kind would show as a change of the clipboard.
    QApplication::clipboard()->setText("keep");
    QTest::keyClick(Editor(), Qt::Key_X, Qt::ControlModifier);  // nothing selected: Cut is disabled
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("abc"));
    QCOMPARE(QApplication::clipboard()->text(), QString("keep"));
    QVERIFY(!Find<TAction>("EditCut1")->Enabled());
  }

  void editorTakesCyrillicAndTabMovesNoFocusAndTypesNothing() {
    Type(Editor(), "Ёжик");
    QTest::keyClick(Editor(), Qt::Key_Tab);
    QTest::keyClick(Editor(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("Ёжик"));
    QVERIFY(QuillAppForm->RichEdit1->Focused());
  }

  void rightClickOpensThePopupMenuAtThePointer() {
    auto* popup = QuillAppForm->PopupMenu1->QtMenu();
    QVERIFY(!popup->isVisible());
    // A scroll area receives its mouse events on the viewport, so both the click and the expected
    // position are in the viewport's coordinates.
    auto* viewport = static_cast<QAbstractScrollArea*>(Editor())->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(20, 20));
    QTRY_VERIFY(popup->isVisible());
    QCOMPARE(popup->pos(), viewport->mapToGlobal(QPoint(20, 20)));
    popup->hide();
  }

  // The document is reset once, at the first focus: a second reset would go unseen in the state it leaves, so
  // the resets are counted as the editor's changes of text from the window's creation on.
  void theFirstFocusResetsTheDocumentOnce() {
    // The window made by init has already had its first focus. A new one is created by hand,
    // without StartMainWindow, because the spy must be attached between the creation and Show.
    StopMainWindow();
    Application->Initialize();
    RegisterRichEditComponents();
    Application->CreateForm(QuillAppForm);
    auto* edit = qobject_cast<QTextEdit*>(Editor());
    QVERIFY(edit);
    QSignalSpy resets(edit, &QTextEdit::textChanged);
    QVERIFY(QuillAppForm->FFileName.empty());
    QuillAppForm->Show();
    QVERIFY(QTest::qWaitForWindowActive(&QuillAppForm->Window(), 20000));
    QCOMPARE(QString::fromStdString(QuillAppForm->FFileName), QString("Untitled"));
    QCOMPARE(resets.count(), 1);
  }

  void activationRunsOnlyAtTheFirstFocus() {
    // A second activation would put "Untitled" here and empty the text, so both are set to
    // something else before the focus is moved about in three ways.
    QuillAppForm->FFileName = "/tmp/named.rtf";
    Type(Editor(), "текст");
    // A window of another kind taking the focus and giving it back.
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QuillAppForm->Window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&QuillAppForm->Window()));
    QTRY_VERIFY(QuillAppForm->RichEdit1->Focused());
    // A modal message box in between.
    QTimer::singleShot(0, [] {
      // Queued before the box opens, because the call that shows it does not return until it is
      // closed; the box's own event loop runs this.
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    Application->ShowException("проверка");
    // The native window made again.
    QuillAppForm->Window().setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // Changing a window flag hides a Qt window, so it has to be shown again before it can become
    // active.
    QuillAppForm->Window().show();
    QVERIFY(QTest::qWaitForWindowActive(&QuillAppForm->Window()));
    QuillAppForm->RichEdit1->SetFocus();
    QCOMPARE(QString::fromStdString(QuillAppForm->FFileName), QString("/tmp/named.rtf"));
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("текст"));
  }

  void errorsLeavingHandlersAreShownAndTheProgramGoesOn_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("menu") << "menu";
    QTest::newRow("button") << "button";
    QTest::newRow("key") << "key";
  }
  void errorsLeavingHandlersAreShownAndTheProgramGoesOn() {
    QFETCH(QString, route);
    Find<TAction>("FileOpen1")->SetOnExecute([](TObject*) { throw EFOpenError("Cannot open file /нет"); });
    QString title, text;
    // The watch must exist before the command is run, since the box opens and closes within that
    // call. It is declared after the two strings it writes to, so it is destroyed before them.
    const auto box = CatchBox(title, text);
    if (route == "menu") Find<TMenuItem>("FileOpenItem")->QtAction()->trigger();
    if (route == "button") QTest::mouseClick(Find<TToolButton>("ToolButton1")->Widget(), Qt::LeftButton);
    if (route == "key") QTest::keyClick(Editor(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(title, QString("Скрипта"));
    // The shown text is the exception's message with a full stop added.
    QCOMPARE(text, QString("Cannot open file /нет."));
    Type(Editor(), "дальше");
    QCOMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("дальше"));
  }

  void anErrorInATimerTickIsShownAndTheTimerGoesOn() {
    int ticks = 0;
    QString title, text;
    QuillAppForm->Timer1->SetOnTimer([&](TObject*) {
      // Only the first tick throws; the later ones just count, which shows whether the timer
      // outlived the error.
      if (++ticks == 1) throw EOutOfResources("tick failed");
    });
    const auto box = CatchBox(title, text);
    // Waiting runs the event loop, in which the timer ticks and the box is caught.
    QTRY_COMPARE(text, QString("tick failed."));
    const int seen = ticks;
    // At least three more ticks are needed: with 1 seen, the count has to reach 4.
    QTRY_VERIFY(ticks > seen + 2);
  }

  void hidingTheToolBarGivesItsRowsToTheEditor() {
    // Taken before the bar is hidden, to check that showing it again puts the editor back on the
    // same row.
    const int editorTop = Editor()->y();
    Find<TMenuItem>("ToolsBar")->QtAction()->trigger();
    QVERIFY(!Find<TMenuItem>("ToolsBar")->Checked());
    QCOMPARE(Editor()->y(), 0);
    // The status bar stays at the bottom edge, so the freed rows go to the editor and the bar does
    // not move up.
    QCOMPARE(QuillAppForm->StatusBar->Widget()->geometry().bottom(), QuillAppForm->Window().Client()->height() - 1);
    Find<TMenuItem>("ToolsBar")->QtAction()->trigger();
    QCOMPARE(Editor()->y(), editorTop);
  }
};

// Supplies main with a QApplication and runs the slots. The moc file is included below because the
// class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(QuillMainTest)
#include "tst_quillmain.moc"
