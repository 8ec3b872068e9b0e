// The status bar's hint text and the tool tips of the main window.
#include <QClipboard>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWindow>

#include "CommandsFixture.h"
#include "components/TLabel.h"
#include "components/TMainMenu.h"
#include "components/TPopupMenu.h"
#include "components/TToolBar.h"

using namespace commands;

namespace {
// Turns a row's place name into the widget the pointer goes to. The three names with a space in
// them are parts without a component name of their own here; every other name must be that of a
// TControl.
QWidget* Place(const QString& name) {
  if (name == "status bar") return QuillAppForm->StatusBar->Widget();
  if (name == "menu bar") return QuillAppForm->MainMenu1->MenuBar();
  if (name == "tool bar between entries") return QuillAppForm->ToolBar1->Widget();
  return Find<TControl>(qPrintable(name))->Widget();
}

// The point is in the coordinates of the widget that Place returns for the same name, so the two
// belong together. On a tool bar 600 wide and 30 high the gap is tried at (597, 15).
QPoint PlacePoint(const QString& name) {
  if (name == "tool bar between entries") {
    // Right of the clock, where the bar has no entry.
    return QPoint(QuillAppForm->ToolBar1->Widget()->width() - 3, QuillAppForm->ToolBar1->Widget()->height() / 2);
  }
  return Place(name)->rect().center();
}

ToolTipController& Tips() { return Application->ToolTips(); }
}  // namespace

// MoveTo puts the pointer on a control and runs an idle pass, which brings the status bar up to
// date; Elapse then moves a hand-driven clock and polls the tip controller. No test sleeps through
// a pause, so limits are checked to the millisecond. QtTest runs init and cleanup around each data
// row, so every row starts the main window again.
class HintsTest : public QObject {
  Q_OBJECT

  ManualClock clock_;

  // Lets time pass on the tool tips' clock and lets them act on it.
  void Elapse(qint64 ms) {
    // The clock moves first, so that Poll already sees the new time; the other way round a tip
    // would come due only one call later.
    clock_.now += ms;
    Tips().Poll();
  }

  // The idle pass belongs to the move, because the status text is written in idle time. Tests that
  // want the bare pointer movement call PointTo instead.
  void MoveTo(const QString& name) {
    PointTo(Place(name), PlacePoint(name));
    Application->Idle();
  }

 private slots:
  void init() {
    PointOutside();  // the window must not come up under the pointer
    QVERIFY(StartQuietMainWindow());
    // Set before the pointer first goes to a control, so every pause is measured on clock_ and
    // none on real time.
    Tips().SetClock(clock_.Function());
    Application->Idle();  // the commands take their states before the pointer goes anywhere
  }
  void cleanup() { StopMainWindow(); }

  // An empty tip means that none may come up, however long the pointer rests; an empty status
  // means a blank status bar. The clock is the one row with a status text and no tip.
  void theToolBarsTipsAndStatusTexts_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("status");
    QTest::newRow("ToolButton9") << "ToolButton9" << "Создать (Ctrl+N)" << "Создать новый файл";
    QTest::newRow("ToolButton1") << "ToolButton1" << "Открыть (Ctrl+O)" << "Открыть файл";
    QTest::newRow("ToolButton2") << "ToolButton2" << "Сохранить (Ctrl+S)" << "Сохранить текущий файл";
    // The new editor has no selection, so Cut and Copy are disabled, but they must explain
    // themselves like enabled buttons.
    QTest::newRow("ToolButton4 grayed") << "ToolButton4" << "Вырезать (Ctrl+X)"
                                        << "Вырезать фрагмент и поместить его в буфер";
    QTest::newRow("ToolButton5 grayed") << "ToolButton5" << "Копировать (Ctrl+C)"
                                        << "Копировать фрагмент и поместить его в буфер";
    QTest::newRow("ToolButton6") << "ToolButton6" << "Вставить (Ctrl+V)" << "Вставить из буфера";
    QTest::newRow("TimeDisplay") << "TimeDisplay" << "" << "Часы";
    QTest::newRow("separator") << "ToolButton3" << "" << "";
    QTest::newRow("tool bar between entries") << "tool bar between entries" << "" << "";
    QTest::newRow("editor") << "RichEdit1" << "" << "";
    QTest::newRow("status bar") << "status bar" << "" << "";
    QTest::newRow("menu bar") << "menu bar" << "" << "";
  }
  // The status text is due at once and the tip only after the pause. Both sides of the limit are
  // tried: were kPause 500, there would be no tip at 499 and one at 500.
  void theToolBarsTipsAndStatusTexts() {
    QFETCH(QString, place);
    QFETCH(QString, tip);
    QFETCH(QString, status);
    MoveTo(place);
    QCOMPARE(StatusText(), status);
    Elapse(ToolTipController::kPause - 1);
    QVERIFY(!Tips().TipShown());
    Elapse(1);
    // One comparison serves both kinds of row: with an empty tip it demands that nothing is shown.
    QCOMPARE(Tips().TipShown(), !tip.isEmpty());
    QCOMPARE(Tips().TipText(), tip);
    QCOMPARE(StatusText(), status);
  }

  // A control gets one tip per visit. Once kHidePause has run out, only leaving the control could
  // earn another.
  void aTipLastsItsTimeAndStaysAwayOnTheSameControl() {
    MoveTo("ToolButton9");
    Elapse(ToolTipController::kPause);
    QVERIFY(Tips().TipShown());
    Elapse(ToolTipController::kHidePause - 1);
    QVERIFY(Tips().TipShown());
    Elapse(1);
    QVERIFY(!Tips().TipShown());
    // Another point of the same button: the pointer has moved, but the control under it has not
    // changed.
    PointTo(Place("ToolButton9"), QPoint(3, 3));
    Elapse(10 * ToolTipController::kHidePause);
    QVERIFY(!Tips().TipShown());
  }

  void theTipStandsJustBelowThePointerInTheToolTipColour() {
    MoveTo("ToolButton1");
    Elapse(ToolTipController::kPause);
    // Read from the real cursor, so the tip keeps the pointer's x and lies lower by
    // kPointerHeight: with a height of 20, a pointer at (200, 40) gives (200, 60).
    const QPoint below = QCursor::pos() + QPoint(0, ToolTipController::kPointerHeight);
    QCOMPARE(Tips().TipPosition(), below);
    // Asks for the window at that very point, which proves that a tip is on screen and not merely
    // noted by the controller.
    const auto* window = QApplication::topLevelAt(below);
    QVERIFY(window);
    QCOMPARE(window->palette().color(QPalette::Window), QApplication::palette().color(QPalette::ToolTipBase));
    QVERIFY(window->windowFlags() & Qt::ToolTip);
  }

  void aNeighbourShowsItsTipAtOnce() {
    MoveTo("ToolButton9");
    Elapse(ToolTipController::kPause);
    // No Elapse between these moves: the clock stands still, so the new text can't come from a
    // second pause.
    MoveTo("ToolButton1");
    QCOMPARE(Tips().TipText(), QString("Открыть (Ctrl+O)"));
    MoveTo("ToolButton2");
    QCOMPARE(Tips().TipText(), QString("Сохранить (Ctrl+S)"));
  }

  void aPlaceWithoutATipStartsTheWaitAgain_data() {
    QTest::addColumn<QString>("between");
    QTest::newRow("separator") << "ToolButton8";
    QTest::newRow("clock") << "TimeDisplay";
    QTest::newRow("editor") << "RichEdit1";
  }
  // Only a direct step from one tip to the next skips the pause. A stop on a place without a tip
  // ends that, so ToolButton4 has to wait the full kPause.
  void aPlaceWithoutATipStartsTheWaitAgain() {
    QFETCH(QString, between);
    MoveTo("ToolButton2");
    Elapse(ToolTipController::kPause);
    MoveTo(between);
    QVERIFY(!Tips().TipShown());
    MoveTo("ToolButton4");
    QVERIFY(!Tips().TipShown());
    Elapse(ToolTipController::kPause);
    QCOMPARE(Tips().TipText(), QString("Вырезать (Ctrl+X)"));
  }

  void keysButtonsWheelAndMenuCommandsRemoveTheTip_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("key") << "key";
    QTest::newRow("mouse button") << "button";
    QTest::newRow("wheel") << "wheel";
    QTest::newRow("menu command") << "menu";
  }
  // Each input must remove the tip, and the tip must stay away when another full pause passes with
  // the pointer still on the button.
  void keysButtonsWheelAndMenuCommandsRemoveTheTip() {
    QFETCH(QString, what);
    MoveTo("ToolButton6");
    Elapse(ToolTipController::kPause);
    QVERIFY(Tips().TipShown());
    QWidget* button = Place("ToolButton6");
    // The key goes to the editor, not to the button under the pointer, so the tip must go
    // whichever widget has the keys. Shift alone types nothing.
    if (what == "key") QTest::keyClick(Editor(), Qt::Key_Shift);
    if (what == "button") QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    if (what == "wheel") {
      QWheelEvent wheel(button->rect().center(), button->mapToGlobal(button->rect().center()), {}, {0, 120},
                        Qt::NoButton, {}, Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(button, &wheel);
    }
    // The item is clicked from code without opening a menu, so the command itself has to remove
    // the tip.
    if (what == "menu") Find<TMenuItem>("ShowTime")->Click();
    QVERIFY(!Tips().TipShown());
    // Released only after the check, so the press alone must have removed the tip.
    if (what == "button") QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    Elapse(ToolTipController::kPause);
    QVERIFY(!Tips().TipShown());
  }

  void noTipComesWhileAMenuIsOpen() {
    QMenu* edit = Find<TMenuItem>("Edit1")->QtAction()->menu();
    // Unlike exec, popup returns at once, so the test can go on while the menu is open.
    edit->popup(Place("RichEdit1")->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(edit->isVisible());
    PointTo(Place("ToolButton9"));
    Elapse(ToolTipController::kPause);
    QVERIFY(!Tips().TipShown());
    edit->hide();
  }

  void leavingTheProgramRemovesTheTipAndEmptiesTheStatusBar() {
    MoveTo("ToolButton5");
    Elapse(ToolTipController::kPause);
    QVERIFY(Tips().TipShown());
    // No time passes on the clock after this. The tip must go because the pointer left, not
    // because its time ran out.
    PointOutside();
    Application->Idle();
    QVERIFY(!Tips().TipShown());
    QCOMPARE(StatusText(), QString());
  }

  void theStatusBarIsRewrittenOnlyWhenTheTextChanges() {
    MoveTo("ToolButton9");
    auto* bar = static_cast<QStatusBar*>(QuillAppForm->StatusBar->Widget());
    int rewrites = 0;
    // Connected after the first move, so that the text written then is not counted.
    connect(bar, &QStatusBar::messageChanged, this, [&] { ++rewrites; });
    for (int i = 0; i < 5; ++i) Application->Idle();
    QCOMPARE(rewrites, 0);
    MoveTo("ToolButton1");
    // Exactly one change: clearing the old text and then writing the new one would count as two.
    QCOMPARE(rewrites, 1);
  }

  void highlightedMenuEntriesShowTheirHints_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("status");
    QTest::newRow("File1") << "File1" << "Файловые команды";
    QTest::newRow("FileNewItem") << "FileNewItem" << "Создать новый файл";
    QTest::newRow("FileOpenItem") << "FileOpenItem" << "Открыть файл";
    QTest::newRow("FileSaveItem") << "FileSaveItem" << "Сохранить текущий файл";
    QTest::newRow("FileSaveAsItem") << "FileSaveAsItem" << "Сохранить файл под другим именем";
    QTest::newRow("FileExitItem") << "FileExitItem" << "Выход";
    QTest::newRow("Edit1") << "Edit1" << "Операции с блоками текста";
    QTest::newRow("CutItem") << "CutItem" << "Вырезать фрагмент и поместить его в буфер";
    QTest::newRow("CopyItem") << "CopyItem" << "Копировать фрагмент и поместить его в буфер";
    QTest::newRow("PasteItem") << "PasteItem" << "Вставить из буфера";
    QTest::newRow("View1") << "View1" << "Параметры отображения и интерфейса";
    QTest::newRow("ToolsBar") << "ToolsBar" << "Отображение панели инструментов";
    QTest::newRow("OnTOP") << "OnTOP" << "Отображение окна программы поверх остальных окон";
    QTest::newRow("ShowTime without a hint") << "ShowTime" << "";
    QTest::newRow("Help1") << "Help1" << "Помощь";
    QTest::newRow("HelpAboutItem") << "HelpAboutItem" << "Информация о программе";
    QTest::newRow("pop-up N2") << "N2" << "Вырезать фрагмент и поместить его в буфер";
    QTest::newRow("pop-up Copy1") << "Copy1" << "Копировать фрагмент и поместить его в буфер";
    QTest::newRow("pop-up Paste1") << "Paste1" << "Вставить из буфера";
  }
  // Follows the status text through a menu's life: the item's hint while highlighted, nothing
  // right after closing, and the hint of the control under the pointer after the next idle pass.
  void highlightedMenuEntriesShowTheirHints() {
    QFETCH(QString, item);
    QFETCH(QString, status);
    // Leaves the pointer on a button with a known hint, which the last check expects to come back.
    MoveTo("ToolButton9");
    auto* entry = Find<TMenuItem>(qPrintable(item));
    const bool popupItem = entry->Menu() == QuillAppForm->PopupMenu1;
    // A main menu item lies in the submenu of its parent, so CutItem needs the menu of Edit1. A
    // top entry such as File1 has no parent and opens its own submenu.
    QMenu* menu = popupItem ? QuillAppForm->PopupMenu1->QtMenu()
                            : (entry->ParentItem() ? entry->ParentItem() : entry)->QtAction()->menu();
    OpenMenu(menu);
    // Emits the action's hovered signal directly. This works for top entries too, which are not
    // items of the menu just opened.
    entry->QtAction()->hover();
    QCOMPARE(StatusText(), status);
    // While the menu is open the idle moments leave the menu's text alone.
    Application->Idle();
    QCOMPARE(StatusText(), status);
    menu->hide();
    QCOMPARE(StatusText(), QString());
    Application->Idle();
    QCOMPARE(StatusText(), QString("Создать новый файл"));
  }

  // With nothing selected Cut and Copy are grayed; the pointer still highlights them, as it does any item, and
  // the status bar follows the highlight instead of keeping the text of the item the pointer came from.
  void theHighlightFollowsThePointerOntoGrayedItems_data() {
    QTest::addColumn<QString>("grayed");
    QTest::addColumn<QString>("status");
    QTest::newRow("main menu CutItem") << "CutItem" << "Вырезать фрагмент и поместить его в буфер";
    QTest::newRow("main menu CopyItem") << "CopyItem" << "Копировать фрагмент и поместить его в буфер";
    QTest::newRow("pop-up N2") << "N2" << "Вырезать фрагмент и поместить его в буфер";
    QTest::newRow("pop-up Copy1") << "Copy1" << "Копировать фрагмент и поместить его в буфер";
  }
  void theHighlightFollowsThePointerOntoGrayedItems() {
    QFETCH(QString, grayed);
    QFETCH(QString, status);
    // Paste needs text on the clipboard to be enabled; without it there would be no enabled item
    // to start from.
    QApplication::clipboard()->setText("вставка");
    auto* entry = Find<TMenuItem>(qPrintable(grayed));
    const bool popupItem = entry->Menu() == QuillAppForm->PopupMenu1;
    QMenu* menu = popupItem ? QuillAppForm->PopupMenu1->QtMenu() : entry->ParentItem()->QtAction()->menu();
    QAction* paste = Find<TMenuItem>(popupItem ? "Paste1" : "PasteItem")->QtAction();
    OpenMenu(menu);
    QVERIFY(!entry->QtAction()->isEnabled());
    QVERIFY(paste->isEnabled());
    // Starting on Paste puts a different text in the status bar, so a highlight that failed to
    // move on would leave the wrong hint behind.
    QTest::mouseMove(menu, menu->actionGeometry(paste).center());
    QTRY_COMPARE(menu->activeAction(), paste);
    QCOMPARE(StatusText(), QString("Вставить из буфера"));
    QTest::mouseMove(menu, menu->actionGeometry(entry->QtAction()).center());
    QTRY_COMPARE(menu->activeAction(), entry->QtAction());
    QCOMPARE(StatusText(), status);
    // Clicking a grayed item runs nothing and leaves the menu open.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry->QtAction()).center());
    QVERIFY(menu->isVisible());
    menu->hide();
  }

  void theMenuBarEntryOpenedByTheUserShowsItsHint() {
    // The editor has no hint, so the text checked below can only come from the menu.
    MoveTo("RichEdit1");
    QMenuBar* bar = QuillAppForm->MainMenu1->MenuBar();
    bar->setActiveAction(Find<TMenuItem>("Edit1")->QtAction());
    QTRY_VERIFY(Find<TMenuItem>("Edit1")->QtAction()->menu()->isVisible());
    QCOMPARE(StatusText(), QString("Операции с блоками текста"));
    Find<TMenuItem>("Edit1")->QtAction()->menu()->hide();
  }
};

// HintsTest has Q_OBJECT and is declared in a .cpp, so its moc output must be included after the
// class.
QTEST_MAIN(HintsTest)
#include "tst_hints.moc"
