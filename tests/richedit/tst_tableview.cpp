#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QtTest>

#include "StreamHelpers.h"
#include "richedit/RichEditWidget.h"

// How tables read from RTF show in the editor's window: drawn, then looked at pixel by pixel.
class TableViewTest : public QObject {
  Q_OBJECT

 private slots:
  void aTableStandsWhereItsFirstRowPlacesIt_data();
  void aTableStandsWhereItsFirstRowPlacesIt();
  void aShadedRowFillsItsCellsWithoutShading_data();
  void aShadedRowFillsItsCellsWithoutShading();
  void aRowIsAsTallAsItsHeightAsks_data();
  void aRowIsAsTallAsItsHeightAsks();
  void aPageBreakInACellBreaksNoLine();
  void aTallRowKeepsItsCellsWhereTheirAlignmentPutsThem();
  void diagonalsAreDrawnAcrossTheirCells();
};

namespace {

constexpr char kColours[] = "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}";
constexpr char kBox[] = "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs";

// A window showing `rtf`, drawn.
struct Shown {
  explicit Shown(const QByteArray& rtf) {
    edit.resize(640, 240);
    edit.show();
    ok = StreamHelpers::streamIn(edit, TStreamFormat::RichText, rtf) == 0;
    image = QImage(edit.viewport()->size(), QImage::Format_RGB32);
    edit.viewport()->render(&image);
  }
  QTextTable* firstTable() const {
    for (QTextFrame* frame : edit.document()->rootFrame()->childFrames())
      if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
    return nullptr;
  }
  // The middle of the line the cell's first text stands on, in the window.
  QPoint cellText(int row, int column) {
    QTextCursor at = firstTable()->cellAt(row, column).firstCursorPosition();
    return edit.cursorRect(at).center();
  }
  RichEditWidget edit;
  QImage image;
  bool ok = false;
};

bool dark(QRgb pixel) { return qGray(pixel) < 128; }

}  // namespace

// A left-aligned table's first row shows its text at \trleft and its left border the cell's left padding before
// it, as word processors place it; a border that would fall outside the window stands at its edge.
void TableViewTest::aTableStandsWhereItsFirstRowPlacesIt_data() {
  QTest::addColumn<QByteArray>("row");
  // The first cell's left border, in pixels right of where a table at the margin shows it; -1 for the window's edge.
  QTest::addColumn<int>("border");
  QTest::newRow("at the margin") << QByteArray("\\trowd") << 0;
  QTest::newRow("half an inch in") << QByteArray("\\trowd\\trleft720") << 48;
  QTest::newRow("the room between cells before the text") << QByteArray("\\trowd\\trgaph600\\trleft1440") << 56;
  QTest::newRow("the row's padding before the text")
      << QByteArray("\\trowd\\trgaph108\\trleft1440\\trpaddl300\\trpaddfl3") << 76;
  QTest::newRow("the cell's padding before the row's")
      << QByteArray("\\trowd\\trgaph108\\trleft1440\\trpaddl300\\trpaddfl3\\clpadt150\\clpadft3") << 86;
  QTest::newRow("Word's, left of the margin: at the window's edge") << QByteArray("\\trowd\\trgaph108\\trleft-108")
                                                                     << -1;
}

void TableViewTest::aTableStandsWhereItsFirstRowPlacesIt() {
  QFETCH(QByteArray, row);
  QFETCH(int, border);
  auto leftBorder = [](const QByteArray& row) {
    Shown shown("{\\rtf1\\ansi \\pard text\\par " + row + kBox + "\\cellx3000\\pard\\intbl a\\cell\\row\\pard z\\par}");
    const int y = shown.ok ? shown.cellText(0, 0).y() : -1;
    for (int x = 0; y >= 0 && x < shown.image.width(); ++x)
      if (dark(shown.image.pixel(x, y))) return x;
    return -1;
  };
  const int atMargin = leftBorder("\\trowd");
  QVERIFY(atMargin > 0);
  const int edge = atMargin - static_cast<int>(QTextDocument().documentMargin());
  QCOMPARE(leftBorder(row), border < 0 ? edge : atMargin + border);
}

// A row's shading (\trcbpat, \trcfpat, \trshdng) fills the cells that have none of their own.
void TableViewTest::aShadedRowFillsItsCellsWithoutShading_data() {
  QTest::addColumn<QByteArray>("row");
  QTest::addColumn<QByteArray>("firstCell");
  QTest::addColumn<QStringList>("colours");  // of each cell, as shown
  QTest::newRow("a yellow row") << QByteArray("\\trcbpat2") << QByteArray() << QStringList{"#ffff00", "#ffff00"};
  QTest::newRow("a cell's own over the row's")
      << QByteArray("\\trcbpat2") << QByteArray("\\clcbpat1") << QStringList{"#0000ff", "#ffff00"};
  QTest::newRow("a quarter of blue over yellow")
      << QByteArray("\\trcbpat2\\trcfpat1\\trshdng2500") << QByteArray() << QStringList{"#bfbf40", "#bfbf40"};
  QTest::newRow("a grey row, a cell's own percent over it")
      << QByteArray("\\trshdng5000") << QByteArray("\\clshdng2500") << QStringList{"#bfbfbf", "#7f7f7f"};
  QTest::newRow("no shading") << QByteArray() << QByteArray() << QStringList{"#ffffff", "#ffffff"};
}

void TableViewTest::aShadedRowFillsItsCellsWithoutShading() {
  QFETCH(QByteArray, row);
  QFETCH(QByteArray, firstCell);
  QFETCH(QStringList, colours);
  const QByteArray rtf = "{\\rtf1\\ansi " + QByteArray(kColours) + "\\trowd\\trgaph108" + row + firstCell +
                         "\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row\\pard z\\par}";
  auto shownColours = [](const QByteArray& rtf, QByteArray* saved) {
    Shown shown(rtf);
    QStringList seen;
    if (!shown.ok) return seen;
    for (int column = 0; column < 2; ++column) {
      const QPoint text = shown.cellText(0, column);
      seen << QColor(shown.image.pixel(text.x() + 60, text.y())).name();  // beside the text, inside the cell
    }
    *saved = StreamHelpers::streamOut(*shown.edit.document());
    return seen;
  };
  QByteArray out, again;
  QCOMPARE(shownColours(rtf, &out), colours);
  // The row keeps its shading as the row's: a save gives no cell a shading of its own.
  QCOMPARE(out.count("\\clcbpat"), firstCell.count("\\clcbpat"));
  QCOMPARE(out.count("\\trcbpat"), row.count("\\trcbpat"));
  QCOMPARE(shownColours(out, &again), colours);
  QCOMPARE(again, out);
}

// A row with a height (\\trrh) is at least that tall; a save keeps the height and adds nothing of its showing.
void TableViewTest::aRowIsAsTallAsItsHeightAsks_data() {
  QTest::addColumn<QByteArray>("height");
  QTest::addColumn<QByteArray>("text");  // of the first cell
  QTest::addColumn<int>("pixels");  // the first row's height as shown, between its borders; 0: as its text needs
  QTest::newRow("at least, taller than its text") << QByteArray("\\trrh900") << QByteArray("a") << 60;
  QTest::newRow("at least, shorter than its text") << QByteArray("\\trrh90") << QByteArray("a") << 0;
  QTest::newRow("exactly") << QByteArray("\\trrh-600") << QByteArray("a") << 40;
  QTest::newRow("at least, the text taller") << QByteArray("\\trrh600") << QByteArray("a\\par b\\par c\\par d") << 0;
  QTest::newRow("a nested row's height in an outer row's")
      << QByteArray("\\trrh300") << QByteArray("\\itap2 n\\nestcell{\\*\\nesttableprops\\trowd\\trrh1200" +
                                            QByteArray(kBox) + "\\cellx1500\\nestrow}\\pard\\intbl after") << -1;
}

void TableViewTest::aRowIsAsTallAsItsHeightAsks() {
  QFETCH(QByteArray, height);
  QFETCH(QByteArray, text);
  QFETCH(int, pixels);
  // Where the first row's top and bottom borders are drawn, below the first line of its second cell.
  auto rowHeight = [&](const QByteArray& rtf, QByteArray* saved) {
    Shown shown(rtf);
    if (!shown.ok) return -1;
    const QPoint inside = shown.cellText(0, 1) + QPoint(40, 0);
    int top = inside.y(), bottom = inside.y();
    while (top > 0 && !dark(shown.image.pixel(inside.x(), top))) --top;
    while (bottom + 1 < shown.image.height() && !dark(shown.image.pixel(inside.x(), bottom))) ++bottom;
    *saved = StreamHelpers::streamOut(*shown.edit.document());
    if (shown.edit.document()->isModified() || shown.edit.document()->isUndoAvailable()) return -2;
    return bottom - top;
  };
  auto file = [&](const QByteArray& rowHeight) {
    return "{\\rtf1\\ansi \\trowd\\trgaph108" + rowHeight + kBox + "\\cellx2000" + kBox + "\\cellx4000\\pard\\intbl " +
           text + "\\cell b\\cell\\row\\trowd\\trgaph108" + kBox + "\\cellx2000" + kBox +
           "\\cellx4000\\pard\\intbl c\\cell d\\cell\\row\\pard z\\par}";
  };
  QByteArray unused, out, again;
  const int natural = rowHeight(file(""), &unused);
  QVERIFY(natural > 0);
  const int shown = rowHeight(file(height), &out);
  if (pixels > 0) QVERIFY2(std::abs(shown - pixels) <= 1, qPrintable(QString::number(shown)));
  if (pixels == 0) QCOMPARE(shown, natural);
  if (pixels < 0) QVERIFY2(shown >= 80, qPrintable(QString::number(shown)));  // the nested row's 1200 twips
  QVERIFY2(out.contains(height) && !out.contains("\\clpadb"), out.constData());
  QCOMPARE(rowHeight(out, &again), shown);
  QCOMPARE(again, out);
}

// Word processors show a \\page in a cell as nothing: the cell's text stays one paragraph (the break is kept
// for the save).
void TableViewTest::aPageBreakInACellBreaksNoLine() {
  Shown shown("{\\rtf1\\ansi \\trowd\\cellx2000\\pard\\intbl y\\page z\\cell\\row\\pard after\\par}");
  QVERIFY(shown.ok);
  const QTextTableCell cell = shown.firstTable()->cellAt(0, 0);
  QCOMPARE(cell.firstCursorPosition().block(), cell.lastCursorPosition().block());
  QCOMPARE(cell.firstCursorPosition().block().text(), QStringLiteral("yz"));
}

// The room a row's height adds goes where each cell's alignment leaves it: a cell at the bottom shows its text at
// the row's bottom, one at the top at its top, whichever is the taller.
void TableViewTest::aTallRowKeepsItsCellsWhereTheirAlignmentPutsThem() {
  for (const QByteArray& taller : {QByteArray("a"), QByteArray("b")}) {
    const QByteArray first = taller == "a" ? "a\\line a" : "a";
    const QByteArray second = taller == "b" ? "b\\line b" : "b";
    Shown shown("{\\rtf1\\ansi \\trowd\\trrh1200\\clvertalb" + QByteArray(kBox) + "\\cellx2000" + kBox +
                "\\cellx4000\\pard\\intbl " + first + "\\cell " + second + "\\cell\\row\\pard z\\par}");
    QVERIFY(shown.ok);
    const QTextTableCell bottom = shown.firstTable()->cellAt(0, 0), top = shown.firstTable()->cellAt(0, 1);
    const QRect last = shown.edit.cursorRect(bottom.lastCursorPosition());
    const QRect firstLine = shown.edit.cursorRect(top.firstCursorPosition());
    const QRect below = shown.edit.cursorRect(QTextCursor(shown.edit.document()->lastBlock()));
    // The row is 80 pixels tall: the bottom cell's last line ends right above the text after the table.
    QVERIFY2(below.top() - last.bottom() < 8, qPrintable(QString("%1 %2").arg(last.bottom()).arg(below.top())));
    QVERIFY2(below.top() - firstLine.top() > 70, qPrintable(QString("%1 %2").arg(firstLine.top()).arg(below.top())));
  }
}

// A cell's diagonals (\\cldglu from the top left, \\cldgll from the bottom left) are drawn corner to corner, in
// their colours.
void TableViewTest::diagonalsAreDrawnAcrossTheirCells() {
  const QByteArray row = "\\trowd\\trrh900" + QByteArray(kBox) + "%1\\cellx2000" + kBox + "%2\\cellx4000";
  auto file = [&](const QByteArray& first, const QByteArray& second) {
    return "{\\rtf1\\ansi " + QByteArray(kColours) + QString::fromLatin1(row).arg(first, second).toLatin1() +
           "\\pard\\intbl a\\cell b\\cell\\row\\pard z\\par}";
  };
  Shown plain(file("", ""));
  Shown drawn(file("\\cldglu\\brdrs", "\\cldgll\\brdrs\\brdrw30\\brdrcf1"));
  QVERIFY(plain.ok && drawn.ok);
  // Each cell's box, from its borders as drawn without diagonals.
  auto box = [&](int column) {
    const QPoint inside = plain.cellText(0, column) + QPoint(30, 20);  // below and beside the text
    auto walk = [&](QPoint at, QPoint step) {
      while (QRect(QPoint(0, 0), plain.image.size()).contains(at + step) && !dark(plain.image.pixel(at))) at += step;
      return at;
    };
    return QRect(QPoint(walk(inside, {-1, 0}).x(), walk(inside, {0, -1}).y()),
                 QPoint(walk(inside, {1, 0}).x(), walk(inside, {0, 1}).y()));
  };
  // Points along each diagonal, a few pixels either side allowed.
  auto onLine = [&](QPoint from, QPoint to, QRgb colour) {
    for (double t : {0.25, 0.5, 0.75}) {
      const QPoint at = from + (to - from) * t;
      bool found = false;
      for (int dx = -2; dx <= 2 && !found; ++dx)
        for (int dy = -2; dy <= 2 && !found; ++dy) found = drawn.image.pixel(at + QPoint(dx, dy)) == colour;
      if (!found || plain.image.pixel(at) == colour) return false;
    }
    return true;
  };
  const QRect down = box(0), up = box(1);
  QVERIFY2(down.height() > 50, qPrintable(QString::number(down.height())));
  QVERIFY(onLine(down.topLeft(), down.bottomRight(), qRgb(0, 0, 0)));
  QVERIFY(onLine(up.bottomLeft(), up.topRight(), qRgb(0, 0, 255)));
  QVERIFY(!onLine(down.bottomLeft(), down.topRight(), qRgb(0, 0, 0)));
}

QTEST_MAIN(TableViewTest)
#include "tst_tableview.moc"
