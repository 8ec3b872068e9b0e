// The menus on screen: accelerator letters, Alt+letter on a Russian layout, the main menu's drawing.
#include <QClipboard>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextEdit>

#include "CommandsFixture.h"
#include "components/MainMenuStyle.h"
#include "components/MenuAccelerator.h"
#include "components/MenuWidget.h"
#include "components/TMainMenu.h"
#include "components/TPopupMenu.h"

using namespace commands;
using MenuAccelerator::Outcome;
using MenuAccelerator::Pick;

// Lets a Pick be stored in a QVariant, as addColumn and QFETCH do with the expected result. The
// macro must stand outside any namespace and before that use.
Q_DECLARE_METATYPE(MenuAccelerator::Pick)

namespace {
// "a&Bc,-x,!d" : items separated by commas, "!" marks a disabled item, "-" a separator.
std::vector<MenuAccelerator::Entry> Entries(const QString& captions) {
  std::vector<MenuAccelerator::Entry> entries;
  for (QString caption : captions.split(u',')) {
    MenuAccelerator::Entry e;
    if (caption.startsWith(u'!')) {
      // The mark is cut off before the caption is looked at, so "!&Apple" becomes a disabled entry
      // with the caption "&Apple".
      e.enabled = false;
      caption.remove(0, 1);
    }
    // Separators stay in the list and count in the indexes: in "&Alpha,-,&Apple" the second
    // caption has index 2.
    e.selectable = caption != "-";
    e.caption = caption;
    entries.push_back(e);
  }
  return entries;
}

// A Cyrillic key of a Russian layout, with Alt held, sent to the editor.
void AltCyrillic(QChar letter) {
  // Qt names such a key by the code of its capital letter while the text keeps the case typed: "ф"
  // is sent as key 0x0424 with the text "ф".
  QTest::sendKeyEvent(QTest::Click, Editor(), Qt::Key(letter.toUpper().unicode()), QString(letter), Qt::AltModifier);
}

// The same key without Alt, sent to a widget of the caller's choice, for menus and bars that
// already have the keyboard.
void TypeCyrillic(QWidget* w, QChar letter) {
  QTest::sendKeyEvent(QTest::Click, w, Qt::Key(letter.toUpper().unicode()), QString(letter), {});
}

QMenu* SubmenuOf(const char* item) { return Find<TMenuItem>(item)->QtAction()->menu(); }

// Gives null when none of the four is open. If several were, the last in the list would win, so
// comparing with the expected menu also catches a later one left open.
QMenu* OpenSubmenu() {
  QMenu* open = nullptr;
  for (const char* top : {"File1", "Edit1", "View1", "Help1"}) {
    if (SubmenuOf(top)->isVisible()) open = SubmenuOf(top);
  }
  return open;
}

// White gives 0 and black 255.
int Darkness(QRgb c) { return 255 - qGray(c); }

// How the pixels of a part of a menu's picture are coloured.
struct Ink {
  int darkest = 0;     // darkness of the darkest pixel
  int matching = 0;    // pixels of exactly `colour`
};

Ink InkIn(const QImage& image, const QRect& area, QColor colour) {
  Ink ink;
  // QRect's bottom and right are the last pixels inside, hence <= in both loops: top 10 and height
  // 20 end at 29. The area must lie within the image.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb c = image.pixel(x, y);
      ink.darkest = std::max(ink.darkest, Darkness(c));
      // Only exact matches count, so the blended edge pixels of smooth text are left out. Callers
      // interested in darkness alone pass an empty colour, which reads as black, and ignore this
      // count.
      if (QColor(c).rgb() == colour.rgb()) ++ink.matching;
    }
  }
  return ink;
}

// RGB32 has no transparency, so pixels can be compared with palette colours directly.
QImage Picture(QMenu* menu) { return menu->grab().toImage().convertToFormat(QImage::Format_RGB32); }
}  // namespace

// Tests on three levels: the rule that picks an item for a letter, as a plain function over
// tables; the same rule through key events sent to real menus; and the drawing, judged by counting
// pixels in a grabbed picture of an open menu.
class MenusTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(StartQuietMainWindow()); }
  // A failed check leaves its test method at once and skips the hide at its end. Open menus are
  // therefore closed here, before the window goes.
  void cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* menu = qobject_cast<QMenu*>(w)) menu->hide();
    }
    StopMainWindow();
  }

  // "current" is the index of the highlighted item, -1 for none. Activate runs the item, Select
  // only highlights it, Close shuts the menu, and a default Pick means that the letter does
  // nothing.
  void aTypedCharacterPicks_data() {
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("current");
    QTest::addColumn<Pick>("pick");
    QTest::newRow("one accelerator runs") << "&Открыть,&Сохранить" << "с" << -1 << Pick{Outcome::Activate, 1};
    QTest::newRow("case ignored") << "&Открыть,&Сохранить" << "С" << -1 << Pick{Outcome::Activate, 1};
    QTest::newRow("accelerator inside the caption") << "Созд&ать,В&ыход" << "ы" << -1 << Pick{Outcome::Activate, 1};
    QTest::newRow("first letter when no accelerator") << "&Файл,&Правка,Вид" << "в" << -1 << Pick{Outcome::Activate, 2};
    QTest::newRow("accelerator wins over a first letter") << "Вид,&Вырезать" << "в" << -1 << Pick{Outcome::Activate, 1};
    // The search starts after the current item: from 0 it passes the separator at 1 and stops at
    // 2. From 2 it wraps round to 0.
    QTest::newRow("several step from the current") << "&Alpha,-,&Apple,&Beta" << "a" << 0 << Pick{Outcome::Select, 2};
    QTest::newRow("several wrap around") << "&Alpha,-,&Apple,&Beta" << "a" << 2 << Pick{Outcome::Select, 0};
    QTest::newRow("several with none current") << "&Alpha,&Apple" << "a" << -1 << Pick{Outcome::Select, 0};
    QTest::newRow("disabled ones are skipped") << "&Alpha,!&Apple,&Avocado" << "a" << 0 << Pick{Outcome::Select, 2};
    QTest::newRow("one enabled among disabled runs") << "!&Alpha,&Apple" << "a" << -1 << Pick{Outcome::Activate, 1};
    // Вст&авить has an accelerator of its own, so its first letter doesn't count. That leaves one
    // match, which is disabled.
    QTest::newRow("only disabled close") << "!&Вырезать,!&Копировать,Вст&авить" << "в" << -1 << Pick{Outcome::Close, -1};
    QTest::newRow("no match leaves the menu") << "&Alpha,&Beta" << "z" << -1 << Pick{};
    QTest::newRow("a literal ampersand is no accelerator") << "R&&D,&Run" << "d" << -1 << Pick{};
    QTest::newRow("separators never match") << "-,&Beta" << "-" << -1 << Pick{};
  }
  void aTypedCharacterPicks() {
    QFETCH(QString, items);
    QFETCH(QString, typed);
    QFETCH(int, current);
    QFETCH(Pick, pick);
    const Pick actual = MenuAccelerator::PickFor(Entries(items), typed[0], current);
    QCOMPARE(int(actual.outcome), int(pick.outcome));
    QCOMPARE(actual.index, pick.index);
  }

  void altWithALetterOpensItsMenuOnARussianLayout_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+Ф opens File") << "ф" << "File1";
    QTest::newRow("Alt+П opens Edit") << "п" << "Edit1";
    QTest::newRow("Alt+В opens View, which has no accelerator") << "в" << "View1";
  }
  void altWithALetterOpensItsMenuOnARussianLayout() {
    QFETCH(QString, letter);
    QFETCH(QString, menu);
    AltCyrillic(letter[0]);
    QTRY_VERIFY(SubmenuOf(qPrintable(menu))->isVisible());
    QCOMPARE(OpenSubmenu(), SubmenuOf(qPrintable(menu)));
    // The key went to the editor, so a letter that slipped through as typing would show here.
    QVERIFY(QuillAppForm->RichEdit1->Text().empty());
  }

  void aLetterOnTheMenuBarWorkedFromTheKeyboardOpensItsMenu() {
    QMenuBar* bar = QuillAppForm->MainMenu1->MenuBar();
    // This focus reason puts a QMenuBar in its keyboard mode, where a plain letter without Alt
    // chooses an entry.
    bar->setFocus(Qt::ShortcutFocusReason);
    QTRY_VERIFY(bar->hasFocus());
    TypeCyrillic(bar, u'в');
    QTRY_VERIFY(SubmenuOf("View1")->isVisible());
  }

  void lettersInAnOpenMenuRunItsItems() {
    // On the heap, so the handler's pointer stays valid if a failed check leaves the method early.
    auto* recorded = new std::vector<std::string>;
    Find<TAction>("FileSave1")->SetOnExecute([recorded](TObject*) { recorded->push_back("save"); });
    AltCyrillic(u'ф');
    QTRY_VERIFY(SubmenuOf("File1")->isVisible());
    // A capital letter sent without Shift: the case of the typed letter must not matter.
    TypeCyrillic(SubmenuOf("File1"), u'С');
    QTRY_VERIFY(!SubmenuOf("File1")->isVisible());
    QCOMPARE(*recorded, std::vector<std::string>{"save"});
    delete recorded;
  }

  void aLetterOfOnlyDisabledItemsClosesTheMenu() {
    QApplication::clipboard()->clear();
    AltCyrillic(u'п');
    QTRY_VERIFY(SubmenuOf("Edit1")->isVisible());
    // Cut (&В) is grayed with nothing selected, and no other item has that accelerator.
    TypeCyrillic(SubmenuOf("Edit1"), u'в');
    QTRY_VERIFY(!SubmenuOf("Edit1")->isVisible());
    QVERIFY(QuillAppForm->RichEdit1->Text().empty());
  }

  // Uses a menu of its own with two items sharing the letter A. Each press moves the highlight,
  // from the first to the second and back to the first, and runs neither.
  void severalMatchesAreSteppedThrough() {
    MenuWidget menu;
    QAction* alpha = menu.addAction("&Alpha");
    menu.addSeparator();
    QAction* apple = menu.addAction("&Apple");
    // Counts every item run from this menu, so one that ran and left the highlight right would
    // still be noticed.
    QSignalSpy triggered(&menu, &QMenu::triggered);
    menu.popup(QPoint(0, 0));
    QTRY_VERIFY(menu.isVisible());
    QTest::keyClick(&menu, Qt::Key_A, Qt::NoModifier);
    QCOMPARE(menu.activeAction(), alpha);
    QTest::keyClick(&menu, Qt::Key_A, Qt::NoModifier);
    QCOMPARE(menu.activeAction(), apple);
    QTest::keyClick(&menu, Qt::Key_A, Qt::NoModifier);
    QCOMPARE(menu.activeAction(), alpha);
    QCOMPARE(triggered.count(), 0);
    QVERIFY(menu.isVisible());
  }

  void theMainMenuIsDrawnByUsAndThePopupMenuByTheSystem() {
    // Styles are compared by address, so this relies on For returning the same object whenever it
    // is asked for the same size.
    QCOMPARE(SubmenuOf("File1")->style(), static_cast<QStyle*>(MainMenuStyle::For(QSize(16, 16))));
    QVERIFY(QuillAppForm->PopupMenu1->QtMenu()->style() != static_cast<QStyle*>(MainMenuStyle::For(QSize(16, 16))));
    for (QAction* a : QuillAppForm->PopupMenu1->QtMenu()->actions()) {
      QVERIFY(a->icon().isNull());
      // In a Qt menu text the part after the tab is the shortcut, which leaves the drawing of both
      // parts to the system's style.
      QVERIFY(a->text().contains(u'\t'));
    }
  }

  // Each feature is checked on an item that has it and on one that lacks it. Darkness above 100
  // counts as drawn and below 40 as empty, and the gap between leaves room for differing palettes.
  void itemsShowPictureOrCheckInTheColumnAndShortcutsAtTheRight() {
    const auto* style = MainMenuStyle::For(QSize(16, 16));
    QMenu* file = SubmenuOf("File1");
    OpenMenu(file);
    const QImage picture = Picture(file);
    const QPalette palette = file->palette();
    auto column = [&](const char* item) {
      const QRect r = file->actionGeometry(Find<TMenuItem>(item)->QtAction());
      return QRect(r.left(), r.top(), style->ColumnWidth(), r.height());
    };
    auto rightPart = [&](const char* item) {
      const QRect r = file->actionGeometry(Find<TMenuItem>(item)->QtAction());
      // The last quarter of the item without the strip for the submenu arrow. Were the item 200
      // wide and the strip 10, this would be 40 pixels, starting 50 left of the right edge.
      return QRect(r.right() - r.width() / 4, r.top(), r.width() / 4 - MainMenuStyle::kArrowWidth, r.height());
    };
    QVERIFY2(InkIn(picture, column("FileNewItem"), palette.color(QPalette::Button)).darkest > 100, "no picture");
    QVERIFY2(InkIn(picture, column("FileSaveAsItem"), palette.color(QPalette::Button)).darkest < 40,
             "a picture where the item has none");
    QVERIFY2(InkIn(picture, rightPart("FileNewItem"), {}).darkest > 100, "no shortcut text at the right");
    QVERIFY2(InkIn(picture, rightPart("FileSaveAsItem"), {}).darkest < 40, "shortcut text where there is none");
    file->hide();

    QMenu* view = SubmenuOf("View1");
    OpenMenu(view);
    const QImage viewPicture = Picture(view);
    const QRect ticked = view->actionGeometry(Find<TMenuItem>("ShowTime")->QtAction());
    const QRect unticked = view->actionGeometry(Find<TMenuItem>("OnTOP")->QtAction());
    const QRect tickedColumn(ticked.left(), ticked.top(), style->ColumnWidth(), ticked.height());
    const QRect untickedColumn(unticked.left(), unticked.top(), style->ColumnWidth(), unticked.height());
    // The edge of the box is recognised by the exact Mid colour, the check mark inside it by its
    // darkness.
    const Ink box = InkIn(viewPicture, tickedColumn, palette.color(QPalette::Mid));
    QVERIFY2(box.matching > 0, "no sunken box edge");
    QVERIFY2(box.darkest > 100, "no check mark");
    QVERIFY2(InkIn(viewPicture, untickedColumn, {}).darkest < 40, "a check mark on an unticked item");
    view->hide();
  }

  // Embossed text has two layers, one in the Light colour and one in Mid. Both must occur on Cut,
  // while the enabled Paste must show really dark text.
  void disabledItemsAreEmbossed() {
    QApplication::clipboard()->setText("есть");
    QMenu* edit = SubmenuOf("Edit1");
    OpenMenu(edit);  // nothing selected: Cut and Copy grayed, Paste not
    const QImage picture = Picture(edit);
    const QPalette palette = edit->palette();
    auto face = [&](const char* item) { return edit->actionGeometry(Find<TMenuItem>(item)->QtAction()); };
    const Ink cut = InkIn(picture, face("CutItem"), palette.color(QPalette::Light));
    const Ink cutShadow = InkIn(picture, face("CutItem"), palette.color(QPalette::Mid));
    const Ink paste = InkIn(picture, face("PasteItem"), palette.color(QPalette::Light));
    QVERIFY2(cut.matching > 0, "no highlight layer");
    QVERIFY2(cutShadow.matching > 0, "no shadow layer");
    // Nothing on the disabled item may be much darker than Mid. With a Mid of gray 160 the limit
    // is 95 + 10 = 105, which a black caption at 255 would break.
    QVERIFY2(cut.darkest < Darkness(palette.color(QPalette::Mid).rgb()) + 10, "disabled text drawn dark");
    QVERIFY2(paste.darkest > 150, "enabled text not drawn in the text colour");
    edit->hide();
  }

  // The item under the pointer or reached with the arrow keys shows the highlight, grayed or not: the status bar
  // shows its hint, and an arrow key that lands on a grayed item is seen to do something.
  void aGrayedItemUnderTheHighlightShowsIt_data() {
    QTest::addColumn<bool>("mainMenu");
    QTest::newRow("main menu") << true;
    QTest::newRow("pop-up menu") << false;
  }
  void aGrayedItemUnderTheHighlightShowsIt() {
    QFETCH(bool, mainMenu);
    QMenu* menu = mainMenu ? SubmenuOf("Edit1") : QuillAppForm->PopupMenu1->QtMenu();
    OpenMenu(menu);  // nothing selected: Cut grayed
    // The pop-up menu is expected to have Cut first. value(0) gives null for an empty menu, which
    // the next check catches.
    QAction* cut = mainMenu ? Find<TMenuItem>("CutItem")->QtAction() : menu->actions().value(0);
    QVERIFY(cut && !cut->isEnabled());
    menu->setActiveAction(cut);
    QCOMPARE(menu->activeAction(), cut);
    const QImage picture = Picture(menu);
    const QRect item = menu->actionGeometry(cut);
    const QColor highlight = menu->palette().color(QPalette::Highlight);
    const Ink ink = InkIn(picture, item, highlight);
    // The highlight must fill more than half of the item: over 2000 pixels of one 200 by 20.
    QVERIFY2(ink.matching > item.width() * item.height() / 2, "no highlight under the grayed item");
    // The caption still shows on it, not in the colour of enabled highlighted text.
    const Ink text = InkIn(picture, item, menu->palette().color(QPalette::HighlightedText));
    // Pixels that are not plain highlight must be the caption's, so more than 20 of them show that
    // it was not swallowed.
    QVERIFY2(item.width() * item.height() - ink.matching > 20, "no caption on the highlight");
    // A few pixels may have the colour of enabled text by chance; a caption drawn in it would give
    // far more than 4.
    QVERIFY2(text.matching < 5, "the grayed caption drawn as an enabled one");
    menu->hide();
  }
};

QTEST_MAIN(MenusTest)
#include "tst_menus.moc"
