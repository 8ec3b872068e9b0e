// The desktop's font, here 14 pt, reaches what the desktop's style draws: the menu bar, the menus, the status
// bar and the tool tips. The window's own font stays on the window and the editor. Nothing is cut off: a status
// text wider than the window takes more lines.
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

#include "MainWindowFixture.h"
#include "components/StatusBarWidget.h"
#include "components/TStatusBar.h"
#include "components/ToolTipWindow.h"

namespace {
const QFont kDesktopFont("DejaVu Sans", 14);

bool IsDesktopFont(const QFont& font) {
  return font.family() == kDesktopFont.family() && font.pointSizeF() == kDesktopFont.pointSizeF();
}
QString Describe(const QFont& font) { return QString("%1 %2pt").arg(font.family()).arg(font.pointSizeF()); }

// How many pixel rows of the widget's picture hold text: a pixel much darker than the panel's colour.
int InkRows(QWidget& widget) {
  const QImage picture = widget.grab().toImage();
  const int panel = qGray(widget.palette().window().color().rgb());
  int rows = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width() * 3 / 4; ++x) {
      if (panel - qGray(picture.pixel(x, y)) > 96) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}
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

  // The Cut hint is wider than the window at 14 pt: it goes on to a second line, the bar grows upwards to show
  // both and the editor makes room, the window keeping its size; a short hint gives the room back.
  void aHintWiderThanTheBarTakesASecondLine() {
    auto* status = QuillAppForm->Window().findChild<StatusBarWidget*>();
    QWidget* editor = QuillAppForm->RichEdit1->Widget();
    const QWidget* client = QuillAppForm->Window().Client();
    const QSize window = client->size();
    const QRect bar = status->geometry();
    const QRect edit = editor->geometry();
    const QString hint = "Вырезать фрагмент и поместить его в буфер";
    QVERIFY(status->fontMetrics().horizontalAdvance(hint) > status->LineWidth());

    QuillAppForm->StatusBar->SetSimpleText(hint.toStdString());
    QCOMPARE(status->currentMessage(), hint);
    QCOMPARE(status->Lines().size(), 2);
    QCOMPARE(status->Lines().join(' '), hint);
    for (const QString& line : status->Lines()) {
      QVERIFY2(status->fontMetrics().horizontalAdvance(line) <= status->LineWidth(), qPrintable(line));
    }
    const QFontMetrics metrics(status->font());
    QVERIFY(status->height() >= metrics.height() + metrics.lineSpacing() + 4);
    QCOMPARE(status->geometry().bottom(), client->height() - 1);
    QCOMPARE(editor->geometry().top(), edit.top());
    QCOMPARE(editor->geometry().bottom(), status->geometry().top() - 1);
    QCOMPARE(client->size(), window);
    QVERIFY2(InkRows(*status) > metrics.height() + 2, "both lines are drawn");

    QuillAppForm->StatusBar->SetSimpleText("Часы");
    QCOMPARE(status->Lines(), QStringList{"Часы"});
    QCOMPARE(status->geometry(), bar);
    QCOMPARE(editor->geometry(), edit);
  }

  // Three lines at most: the rest of a very long text ends in "…" on the third.
  void aHintLongerThanThreeLinesEndsInAnEllipsis() {
    auto* status = QuillAppForm->Window().findChild<StatusBarWidget*>();
    const QString hint = QString("Вырезать фрагмент и поместить его в буфер ").repeated(4).trimmed();
    QuillAppForm->StatusBar->SetSimpleText(hint.toStdString());
    QCOMPARE(status->Lines().size(), StatusBarWidget::kMaxLines);
    QVERIFY2(status->Lines().last().endsWith(QChar(0x2026)), qPrintable(status->Lines().last()));
    QVERIFY(hint.startsWith(status->Lines().join(' ').chopped(1)));
    QCOMPARE(status->currentMessage(), hint);
    QuillAppForm->StatusBar->SetSimpleText("");
    QVERIFY(status->Lines().isEmpty());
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
