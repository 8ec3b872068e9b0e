// What a screen reader is told about a menu item: its caption as the name, its shortcut as the key binding.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "components/AccessibleRoles.h"
#include "components/MenuItemAccessible.h"

class MenuItemAccessibleTest : public QObject {
  Q_OBJECT

 private slots:
  // Has to come before the queries below, which ask for the interfaces of QAction objects.
  void initTestCase() { AccessibleRoles::Install(); }

  // The text of a menu item is its caption, a tab and the shortcut; without a tab the shortcut is
  // empty. In the caption a single ampersand only marks the next character and is dropped, and a
  // doubled one stands for one real ampersand. One at the very end has nothing to mark and stays.
  void readsTheMenuText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortCut");
    QTest::newRow("accelerator and shortcut") << "&Создать\tCtrl+N" << "Создать" << "Ctrl+N";
    QTest::newRow("accelerator inside") << "Сохранить &как..." << "Сохранить как..." << "";
    QTest::newRow("doubled ampersand") << "A&&B" << "A&B" << "";
    QTest::newRow("punctuation accelerator") << "&?" << "?" << "";
    QTest::newRow("ampersand at the end") << "x&" << "x&" << "";
    QTest::newRow("shortcut with shift") << "Вставить\tShift+Ins" << "Вставить" << "Shift+Ins";
  }
  void readsTheMenuText() {
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(QString, shortCut);
    QCOMPARE(MenuItemAccessible::Caption(text), caption);
    QCOMPARE(MenuItemAccessible::ShortCutText(text), shortCut);
  }

  // A grayed item keeps its action, so that its key binding is still read out.
  void anItemNamesItsCaptionAndBindsItsShortcut_data() {
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled") << true;
    QTest::newRow("grayed") << false;
  }
  void anItemNamesItsCaptionAndBindsItsShortcut() {
    QFETCH(bool, enabled);
    QMenu menu;
    QAction* item = menu.addAction("&Вырезать\tCtrl+X");
    item->setEnabled(enabled);
    // QAccessible keeps ownership of the interface it returns, so the test must not delete it.
    QAccessibleInterface* account = QAccessible::queryAccessibleInterface(item);
    QVERIFY(account);
    QCOMPARE(account->role(), QAccessible::MenuItem);
    QCOMPARE(account->text(QAccessible::Name), QString("Вырезать"));
    QCOMPARE(account->state().disabled, !enabled);
    QAccessibleActionInterface* actions = account->actionInterface();
    QVERIFY(actions);
    // Whole lists are compared, so an extra action or a second binding would fail the test as
    // well.
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()), QStringList{"Ctrl+X"});
  }

  // An entry of the bar is represented by the menu's own action. It offers showMenu in place of
  // press, and the links must hold both ways: down to the QMenu as the single child and up to the
  // bar as the parent. The bar owns the menu it creates here.
  void aMenuBarEntryHasItsMenuAsItsChild() {
    QMenuBar bar;
    QMenu* file = bar.addMenu("&Файл");
    file->addAction("&Создать\tCtrl+N");
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(file->menuAction());
    QVERIFY(entry);
    QCOMPARE(entry->text(QAccessible::Name), QString("Файл"));
    QCOMPARE(entry->childCount(), 1);
    QCOMPARE(entry->child(0)->object(), file);
    QVERIFY(entry->state().hasPopup);
    QCOMPARE(entry->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::showMenuAction()});
    QCOMPARE(entry->parent()->object(), &bar);
  }
};

QTEST_MAIN(MenuItemAccessibleTest)
#include "tst_menuitemaccessible.moc"
