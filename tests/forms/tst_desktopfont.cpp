// The desktop's font, here 14 pt, reaches what the desktop's style draws: the menu bar, the menus, the status
// bar and the tool tips. The window's own font stays on the window and the editor. Nothing is cut off.
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

#include "MainWindowFixture.h"
#include "components/TStatusBar.h"
#include "components/ToolTipWindow.h"

namespace {
const QFont kDesktopFont("DejaVu Sans", 14);

bool IsDesktopFont(const QFont& font) {
  return font.family() == kDesktopFont.family() && font.pointSizeF() == kDesktopFont.pointSizeF();
}
QString Describe(const QFont& font) { return QString("%1 %2pt").arg(font.family()).arg(font.pointSizeF()); }
}  // namespace

class DesktopFontTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QApplication::setFont(kDesktopFont);
    QVERIFY(StartMainWindow());
  }
  void cleanupTestCase() { StopMainWindow(); }

  void menusTakeTheDesktopFontAndTheirHeight() {
    auto* bar = QuillAppForm->Window().findChild<QMenuBar*>();
    QVERIFY2(IsDesktopFont(bar->font()), qPrintable(Describe(bar->font())));
    QCOMPARE(bar->height(), bar->heightForWidth(bar->width()));
    int menus = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
      if (auto* menu = qobject_cast<QMenu*>(widget)) {
        QVERIFY2(IsDesktopFont(menu->font()), qPrintable(menu->title() + ": " + Describe(menu->font())));
        ++menus;
      }
    }
    QVERIFY(menus >= 5);  // File, Edit, View, ? and the editor's pop-up menu
  }

  void theStatusBarIsTallEnoughForItsFont() {
    auto* status = QuillAppForm->Window().findChild<QStatusBar*>();
    QVERIFY2(IsDesktopFont(status->font()), qPrintable(Describe(status->font())));
    const int line = QFontMetrics(status->font()).height();
    QVERIFY2(status->height() >= line + 4, qPrintable(QString("%1 px tall for a line of %2").arg(status->height()).arg(line)));
    // Still inside the window, below the editor.
    const QWidget* client = QuillAppForm->Window().Client();
    QCOMPARE(status->geometry().bottom(), client->height() - 1);
    QVERIFY(QuillAppForm->RichEdit1->Widget()->geometry().bottom() < status->geometry().top());
  }

  // The Cut hint is wider than the window at 14 pt: it ends in "…" at the bar's end, the hint itself kept whole.
  void aHintWiderThanTheBarEndsInAnEllipsis() {
    auto* status = QuillAppForm->Window().findChild<QStatusBar*>();
    const std::string hint = "Вырезать фрагмент и поместить его в буфер";
    QuillAppForm->StatusBar->SetSimpleText(hint);
    const QString shown = status->currentMessage();
    QVERIFY2(shown.endsWith(QChar(0x2026)), qPrintable(shown));
    QVERIFY(QString::fromStdString(hint).startsWith(shown.chopped(1)));
    QVERIFY(status->fontMetrics().horizontalAdvance(shown) <= status->contentsRect().width());
    QCOMPARE(QuillAppForm->StatusBar->SimpleText(), hint);
    QuillAppForm->StatusBar->SetSimpleText("Часы");
    QCOMPARE(status->currentMessage(), QString("Часы"));
  }

  void aToolTipFitsItsText() {
    ToolTipWindow tip;
    QVERIFY2(IsDesktopFont(tip.font()), qPrintable(Describe(tip.font())));
    const QString text = "Вырезать (Ctrl+X)";
    tip.ShowAt(text, QPoint(10, 10));
    const QFontMetrics metrics(tip.font());
    QVERIFY(tip.contentsRect().width() >= metrics.horizontalAdvance(text));
    QVERIFY(tip.contentsRect().height() >= metrics.height());
  }

  void theWindowAndTheEditorKeepTheFormFont() {
    const QString family = QuillAppForm->Window().font().family();
    QCOMPARE(family, QString("MS Sans Serif"));
    QCOMPARE(QuillAppForm->RichEdit1->Widget()->font().family(), family);
  }
};

QTEST_MAIN(DesktopFontTest)
#include "tst_desktopfont.moc"
