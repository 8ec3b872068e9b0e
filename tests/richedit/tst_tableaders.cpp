// Tab leaders drawn across the gap their tab leaves, in both layouts, in the tab's colours or the selection's.
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "StreamHelpers.h"
#include "richedit/OnDemandLayout.h"
#include "richedit/RichEditWidget.h"

namespace {

// A paragraph "A<tab>Name<tab>12": the first tab reaches a stop without a leader, the second one with `leader`
// (RTF words before its \tx), in a table's cell when `inTable`; a form's line ("Name:" and its line) when the
// paragraph ends at the second tab.
QByteArray form(const QByteArray& leader, const QByteArray& runWords, bool inTable, bool endsAtTab = false) {
  // The colour table's empty first entry is the automatic colour, so \cf1 selects the red 200,0,0
  // that the test rows expect.
  QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 DejaVu Sans;}}{\\colortbl;\\red200\\green0\\blue0;}";
  if (inTable) out += "\\trowd\\cellx7000";
  // The braces keep runWords on the second tab alone; the text around it stays in the default
  // colour. The \tx positions are twips: 1200 is 60 points and 5000 is 250.
  out += "\\pard" + QByteArray(inTable ? "\\intbl" : "") + "\\tx1200" + leader + "\\tx5000\\fs24 A\\tab Name{" +
         runWords + "\\tab}" + (endsAtTab ? "" : " 12");
  // The \pard before "after" ends the table membership, so that paragraph lies outside the table.
  // It also gives the unselected cursor a place away from the tabs.
  out += inTable ? "\\cell\\row\\pard after\\par}" : "\\par\\pard after\\par}";
  return out;
}

// A null image means that show() gave up early; the test checks for it before it uses the other
// fields.
struct Shown {
  QImage image;
  QRect firstGap, secondGap;  // the gaps the two tabs leave, in the viewport
  QColor highlight;
  bool onDemand = false;
};

// Loads the document into a fresh widget of fixed size and copies out all that the test needs,
// since the widget is gone on return. The fixed size lets the images of two calls be compared
// pixel by pixel.
Shown show(const QByteArray& document, bool selectAll) {
  RichEditWidget edit;
  edit.resize(600, 200);
  edit.show();
  Shown shown;
  if (!QTest::qWaitForWindowExposed(&edit) || StreamHelpers::streamIn(edit, TStreamFormat::RichText, document) != 0)
    return shown;
  shown.onDemand = qobject_cast<OnDemandLayout*>(edit.document()->documentLayout()) != nullptr;
  const QTextBlock block = edit.document()->find(QStringLiteral("Name")).block();
  // Measures a tab by the cursor rectangles just before and just after it. QRect built from two
  // points includes both corners, so the column where the next text starts belongs to the gap.
  const auto gap = [&](int tab) {
    QTextCursor at(edit.document());
    at.setPosition(block.position() + tab);
    const QRect before = edit.cursorRect(at);
    at.setPosition(block.position() + tab + 1);
    const QRect after = edit.cursorRect(at);
    return QRect(QPoint(before.left(), before.top()), QPoint(after.left(), before.bottom()));
  };
  const QString text = block.text();
  // The paragraph holds exactly two tabs, so the first and last matches are the two gaps, also
  // when the second tab ends the paragraph.
  shown.firstGap = gap(static_cast<int>(text.indexOf('\t')));
  shown.secondGap = gap(static_cast<int>(text.lastIndexOf('\t')));
  QTextCursor cursor(edit.document());
  if (selectAll) cursor.select(QTextCursor::Document);
  else cursor.movePosition(QTextCursor::End);
  edit.setTextCursor(cursor);
  // A caret of zero width leaves no mark in the image; a blinking one could differ between the two
  // grabs.
  edit.setCursorWidth(0);
  shown.highlight = edit.palette().color(QPalette::Active, QPalette::HighlightedText);
  // RGB32 pixels are opaque, so comparing two pixel values compares just their colours.
  shown.image = edit.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return shown;
}

// The largest difference in one channel, with alpha left out: red 200,0,0 against black gives 200.
int distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

}  // namespace

class TabLeadersTest : public QObject {
  Q_OBJECT

 private slots:
  void leadersFillTheGapOfTheirStopOnly_data();
  void leadersFillTheGapOfTheirStopOnly();
};

void TabLeadersTest::leadersFillTheGapOfTheirStopOnly_data() {
  QTest::addColumn<QByteArray>("leader");
  QTest::addColumn<QByteArray>("runWords");
  QTest::addColumn<bool>("inTable");
  QTest::addColumn<bool>("selected");
  QTest::addColumn<QColor>("colour");  // invalid: the selection's text colour
  QTest::addColumn<bool>("endsAtTab");
  const QColor black(0, 0, 0), red(200, 0, 0);
  QTest::newRow("dots") << QByteArray("\\tldot") << QByteArray() << false << false << black << false;
  QTest::newRow("dots in a table") << QByteArray("\\tldot") << QByteArray() << true << false << black << false;
  // Like the leader word, \tqr applies to the next \tx, so "12" ends at the second stop instead of
  // starting there.
  QTest::newRow("hyphens to a right stop") << QByteArray("\\tqr\\tlhyph") << QByteArray() << false << false << black << false;
  QTest::newRow("line") << QByteArray("\\tlul") << QByteArray() << false << false << black << false;
  QTest::newRow("thick line in a table") << QByteArray("\\tlth") << QByteArray() << true << false << black << false;
  QTest::newRow("equals") << QByteArray("\\tleq") << QByteArray() << false << false << black << false;
  QTest::newRow("middle dots") << QByteArray("\\tlmdot") << QByteArray() << false << false << black << false;
  QTest::newRow("in the tab's colour") << QByteArray("\\tldot") << QByteArray("\\cf1") << false << false << red << false;
  // The tab is red by \cf1, yet the selection's text colour must win, so the colour stays invalid
  // here.
  QTest::newRow("selected") << QByteArray("\\tldot") << QByteArray("\\cf1") << false << true << QColor() << false;
  QTest::newRow("a form's line") << QByteArray("\\tlul") << QByteArray() << false << false << black << true;
  QTest::newRow("selected in a table") << QByteArray("\\tldot") << QByteArray() << true << true << QColor() << false;
}

// Against the same paragraph with no leader: the only pixels that differ are in the second tab's gap, there are
// some, and the strongest of them is in the expected colour.
void TabLeadersTest::leadersFillTheGapOfTheirStopOnly() {
  QFETCH(QByteArray, leader);
  QFETCH(QByteArray, runWords);
  QFETCH(bool, inTable);
  QFETCH(bool, selected);
  QFETCH(QColor, colour);
  QFETCH(bool, endsAtTab);
  const Shown with = show(form(leader, runWords, inTable, endsAtTab), selected);
  // The baseline drops the leader but keeps \tqr. Without it "12" would start at the stop instead
  // of ending there, and the moved text would count as a difference.
  const Shown without = show(form(leader.startsWith("\\tqr") ? "\\tqr" : "", runWords, inTable, endsAtTab), selected);
  QVERIFY(!with.image.isNull() && with.image.size() == without.image.size());
  // Ties the rows to both layouts: the on-demand one must be in use outside tables, and another
  // one for the table rows.
  QCOMPARE(with.onDemand, !inTable);
  // A leader must not move text, so the gap is the same with and without it.
  QCOMPARE(with.secondGap, without.secondGap);
  QVERIFY2(with.secondGap.width() > 40, "the tab leaves a gap");
  const QRgb expected = colour.isValid() ? colour.rgb() : with.highlight.rgb();

  int differing = 0, strongest = -1;
  QRgb strongestColour = 0;
  for (int y = 0; y < with.image.height(); ++y) {
    for (int x = 0; x < with.image.width(); ++x) {
      const QRgb a = with.image.pixel(x, y), b = without.image.pixel(x, y);
      if (a == b) continue;
      ++differing;
      QVERIFY2(with.secondGap.contains(x, y),
               qPrintable(QStringLiteral("drawn at %1,%2 outside the gap %3,%4 %5x%6").arg(x).arg(y)
                              .arg(with.secondGap.x()).arg(with.secondGap.y()).arg(with.secondGap.width())
                              .arg(with.secondGap.height())));
      // Smoothed edges blend the leader with the background, so the pixel furthest from the
      // baseline comes closest to the pure leader colour. Starting at -1 lets the first differing
      // pixel set the colour.
      if (distance(a, b) > strongest) {
        strongest = distance(a, b);
        strongestColour = a;
      }
    }
  }
  QVERIFY2(differing > 0, "a leader is drawn");
  // The limit of 90 leaves room for blending but still tells the row colours apart: black in place
  // of red 200,0,0 is 200 away.
  QVERIFY2(distance(strongestColour, expected) < 90,
           qPrintable(QStringLiteral("leader in %1, expected %2").arg(QColor(strongestColour).name(), QColor(expected).name())));
}

QTEST_MAIN(TabLeadersTest)
#include "tst_tableaders.moc"
