// The Edit menu and the pop-up menu on a real X display, opened by every route a person has: the enabled
// state of Cut, Copy and Paste must be right when the menu is first drawn, however it was opened.
#include <QClipboard>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QTextCursor>
#include <QTextEdit>

#include "tests/support/XSession.h"
#include "CommandsFixture.h"
#include "components/TMainMenu.h"
#include "components/TPopupMenu.h"

using namespace commands;

namespace {
// Notes which items of a menu were enabled when it was first painted after opening.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QMenu* menu) : menu_(menu) { menu->installEventFilter(this); }
  ~FirstPaint() override {
    if (menu_) menu_->removeEventFilter(this);
  }
  bool painted = false;
  QStringList enabled;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !painted) {
      painted = true;
      for (const QAction* a : menu_->actions()) {
        if (a->isEnabled() && !a->isSeparator()) enabled << a->text().section(u'\t', 0, 0);
      }
    }
    return false;
  }

 private:
  QPointer<QMenu> menu_;
};

QMenuBar* MenuBar() { return Find<TMainMenu>("MainMenu1")->MenuBar(); }
QMenu* EditMenu() { return Find<TMenuItem>("Edit1")->QtAction()->menu(); }
QMenu* FileMenu() { return Find<TMenuItem>("File1")->QtAction()->menu(); }
QMenu* PopupMenu() { return Find<TPopupMenu>("PopupMenu1")->QtMenu(); }

// Runs xdotool with `arguments` and lets the program take the events while it runs.
bool XDoTool(const QStringList& arguments) {
  QProcess tool;
  tool.start("xdotool", arguments);
  if (!tool.waitForStarted(5000)) return false;
  QDeadlineTimer deadline(10000);
  while (tool.state() != QProcess::NotRunning && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    tool.waitForFinished(5);
  }
  return tool.state() == QProcess::NotRunning && tool.exitCode() == 0;
}

QPoint ScreenCentreOf(const QWidget* widget, const QRect& part) { return widget->mapToGlobal(part.center()); }

bool ClickAt(QPoint at, int button) {
  return XDoTool({"mousemove", QString::number(at.x()), QString::number(at.y())}) &&
         XDoTool({"click", QString::number(button)});
}

bool ClickBarEntry(const char* item) {
  QAction* entry = Find<TMenuItem>(item)->QtAction();
  return ClickAt(ScreenCentreOf(MenuBar(), MenuBar()->actionGeometry(entry)), 1);
}

bool Keys(const QString& keys) {
  for (const QString& key : keys.split(' ', Qt::SkipEmptyParts)) {
    if (!XDoTool({"key", key})) return false;
  }
  return true;
}

void SelectAllText() {
  auto* edit = static_cast<QTextEdit*>(Editor());
  QTextCursor cursor = edit->textCursor();
  cursor.select(QTextCursor::Document);
  edit->setTextCursor(cursor);
}

bool MenusClosed() {
  return !QApplication::activePopupWidget() && QApplication::focusWidget() == Editor();
}
}  // namespace

class MenusX11Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(QProcess::execute("setxkbmap", {"-layout", "us,ru", "-option", ""}) == 0);
    QVERIFY(StartQuietMainWindow());
  }
  void cleanupTestCase() { StopMainWindow(); }

  void init() {
    QuillAppForm->RichEdit1->Widget()->setFocus();
    static_cast<QTextEdit*>(Editor())->setPlainText("выделенный текст");
    SelectAllText();
    QApplication::clipboard()->setText("в буфере");
    QTRY_VERIFY(MenusClosed());
  }
  void cleanup() {
    // Close whatever the route left open, as a person would, and wait until the editor has the keys again.
    for (int i = 0; i < 4 && !MenusClosed(); ++i) Keys("Escape");
    QTRY_VERIFY2_WITH_TIMEOUT(MenusClosed(), "the menus closed and the editor holding the keys again", 5000);
  }

  void editItemsAreEnabledHoweverTheMenuOpens_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("popup");
    QTest::newRow("click on Правка") << "click Edit1" << "" << false;
    QTest::newRow("Alt+П") << "" << "alt+Cyrillic_pe" << false;
    QTest::newRow("click on Файл, then Right") << "click File1" << "Right" << false;
    QTest::newRow("Alt+Ф, then Right") << "" << "alt+Cyrillic_ef Right" << false;
    QTest::newRow("Alt tapped, Right, Down") << "" << "alt Right Down" << false;
    QTest::newRow("Alt tapped, Right, Return") << "" << "alt Right Return" << false;
    QTest::newRow("Alt tapped, then п") << "" << "alt Cyrillic_pe" << false;
    QTest::newRow("Alt+В, then Left") << "" << "alt+Cyrillic_ve Left" << false;
    QTest::newRow("Alt+Ф, Right, Right, Left") << "" << "alt+Cyrillic_ef Right Right Left" << false;
    QTest::newRow("pop-up menu by a right click") << "right click" << "" << true;
  }
  void editItemsAreEnabledHoweverTheMenuOpens() {
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(bool, popup);
    // Every state the items show must come from the refresh when the menu opens, not from an earlier one.
    for (const char* name : {"EditCut1", "EditCopy1", "EditPaste1"}) Find<TAction>(name)->SetEnabled(false);
    QMenu* menu = popup ? PopupMenu() : EditMenu();
    FirstPaint paint(menu);

    if (start == "right click") {
      QVERIFY(ClickAt(ScreenCentreOf(Editor(), Editor()->rect()), 3));
    } else if (start.startsWith("click ")) {
      QVERIFY(ClickBarEntry(qPrintable(start.mid(6))));
      if (!keys.isEmpty()) QTRY_VERIFY(FileMenu()->isVisible());
    }
    QVERIFY(Keys(keys));
    QTRY_VERIFY_WITH_TIMEOUT(paint.painted, 10000);
    QVERIFY(menu->isVisible());
    QCOMPARE(paint.enabled, (QStringList{"&Вырезать", "&Копировать", "Вст&авить"}));
  }
};

int main(int argc, char** argv) { return RunWithXSession<MenusX11Test>(argc, argv); }

#include "tst_menus_x11.moc"
