/*
 * Checks the conversion between the rtf:: format structs and Qt's text formats. Three data-driven
 * slots go there and back: a value from a row passes through twipsToPixels or toQt, then through
 * pixelsToTwips or toRtf, and must come out equal. The other two read single fields of what toRtf
 * makes from Qt formats that were left empty or changed through Qt's own setters. The slots share
 * no state, so a row can be added or run alone.
 */
#include <QFont>
#include <QtTest>

#include "richedit/RichTextFormat.h"

// QTest keeps row values in QVariants, so both structs must be known to the metatype system before
// addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(rtf::CharFormat)
Q_DECLARE_METATYPE(rtf::ParagraphFormat)

class RichTextFormatTest : public QObject {
  Q_OBJECT

 private slots:
  void twipsSurviveQtUnits_data();
  void twipsSurviveQtUnits();
  void characterFormatSurvivesQt_data();
  void characterFormatSurvivesQt();
  void paragraphFormatSurvivesQt_data();
  void paragraphFormatSurvivesQt();
  void unsetPropertiesComeFromTheDocumentFont();
  void qtPropertiesMapToRtf();
};

void RichTextFormatTest::twipsSurviveQtUnits_data() {
  QTest::addColumn<int>("twips");
  // A pixel is 15 twips here, so 14, 15 and 16 sit around one whole pixel and 1 and 7 are
  // fractions of one. The negative values catch rounding that only works upwards from zero.
  for (int twips : {0, 1, 7, 14, 15, 16, 283, 360, 709, 720, 1440, 2127, -1, -283, -360, 31680, 100000})
    QTest::addRow("%d", twips) << twips;
}

void RichTextFormatTest::twipsSurviveQtUnits() {
  QFETCH(int, twips);
  // The match is exact, so the pixel value must keep its fraction and the way back must round to
  // the nearest twip: 1 twip is about 0.067 pixel, which whole pixels would turn into 0.
  QCOMPARE(RichTextFormat::pixelsToTwips(RichTextFormat::twipsToPixels(twips)), twips);
}

void RichTextFormatTest::characterFormatSurvivesQt_data() {
  QTest::addColumn<rtf::CharFormat>("format");
  // Each row starts from a default CharFormat and changes only what its setter touches, so the
  // name of a failing row points at the property that was lost.
  auto row = [](const char* name, auto set) {
    rtf::CharFormat f;
    set(f);
    QTest::newRow(name) << f;
  };
  row("plain", [](rtf::CharFormat&) {});
  row("family", [](rtf::CharFormat& f) { f.fontFamily = "Liberation Serif"; });
  row("cyrillic family", [](rtf::CharFormat& f) { f.fontFamily = "Шрифт"; });
  row("size 1", [](rtf::CharFormat& f) { f.sizeHalfPoints = 1; });
  // Sizes are in half points: 21 is 10.5 points, so the conversion must not go through whole
  // points.
  row("size 21", [](rtf::CharFormat& f) { f.sizeHalfPoints = 21; });
  row("size 144", [](rtf::CharFormat& f) { f.sizeHalfPoints = 144; });
  row("bold", [](rtf::CharFormat& f) { f.bold = true; });
  row("italic", [](rtf::CharFormat& f) { f.italic = true; });
  row("underline", [](rtf::CharFormat& f) { f.underline = rtf::Underline::Single; });
  // Qt has no underline style for double, word-only or thick dash-dot lines. For these rows toQt
  // has to keep the RTF kind beside whatever style Qt draws.
  row("double underline", [](rtf::CharFormat& f) { f.underline = rtf::Underline::Double; });
  row("word underline", [](rtf::CharFormat& f) { f.underline = rtf::Underline::Words; });
  row("dotted underline", [](rtf::CharFormat& f) { f.underline = rtf::Underline::Dotted; });
  row("thick dash-dot underline", [](rtf::CharFormat& f) { f.underline = rtf::Underline::ThickDashDot; });
  row("wave underline", [](rtf::CharFormat& f) { f.underline = rtf::Underline::Wave; });
  row("coloured underline", [](rtf::CharFormat& f) {
    f.underline = rtf::Underline::Single;
    f.underlineColor = rtf::Color{255, 0, 0};
  });
  row("double strike", [](rtf::CharFormat& f) { f.doubleStrike = true; });
  row("caps", [](rtf::CharFormat& f) { f.caps = true; });
  row("small caps", [](rtf::CharFormat& f) { f.smallCaps = true; });
  // A QFont has one capitalization value, so it cannot hold both flags at once; both must still
  // come back.
  row("caps and small caps", [](rtf::CharFormat& f) { f.caps = f.smallCaps = true; });
  row("shading", [](rtf::CharFormat& f) { f.shading = rtf::Color{200, 200, 200}; });
  // A Qt character format has a single background brush, while RTF keeps highlight and shading
  // apart. With both set, neither colour may replace the other on the way back.
  row("highlight over shading", [](rtf::CharFormat& f) {
    f.background = rtf::Color{255, 255, 0};
    f.shading = rtf::Color{200, 200, 200};
  });
  // Shown as the colour the percentage mixes: that brush is no highlight of its own.
  row("shading percent of a pattern colour", [](rtf::CharFormat& f) {
    f.shading = rtf::Color{255, 255, 0};
    f.box.patternColor = rtf::Color{0, 0, 255};
    // RTF counts shading in hundredths of a percent, so 2500 is 25 percent. The background stays
    // unset in this row and must come back unset.
    f.box.shadingPercent = 2500;
  });
  row("highlight over a shading percent", [](rtf::CharFormat& f) {
    f.background = rtf::Color{0, 255, 0};
    f.box.shadingPercent = 1000;
  });
  row("a pattern and a border", [](rtf::CharFormat& f) {
    f.box.pattern = rtf::ShadingPattern::DarkCross;
    f.box.border = {rtf::BorderStyle::Double, 15, rtf::Color{255, 0, 0}, 20, true};
  });
  row("highlight of the shading's colour", [](rtf::CharFormat& f) {
    // With equal colours the brush alone cannot tell a highlight from plain shading. Leaving out
    // the highlight because it matches the shading would fail here.
    f.background = f.shading = rtf::Color{255, 242, 204};
  });
  // The unit is a quarter point: 6 widens the spacing by 1.5 points, and -3 in the next row
  // narrows it by 0.75.
  row("expanded", [](rtf::CharFormat& f) { f.expandQuarterPoints = 6; });
  row("condensed", [](rtf::CharFormat& f) { f.expandQuarterPoints = -3; });
  row("scaled", [](rtf::CharFormat& f) { f.scaleXPercent = 66; });
  row("font traits", [](rtf::CharFormat& f) {
    f.fontFamily = "Symbol";
    f.fontTraits = {rtf::FontFamily::Roman, 2, 2, "Standard Symbols PS", "05050102010706020507"};
  });
  row("strike", [](rtf::CharFormat& f) { f.strike = true; });
  row("colour", [](rtf::CharFormat& f) { f.color = rtf::Color{1, 128, 255}; });
  // Explicit black is a set colour, unlike an empty one, which stands for the automatic colour;
  // the two must not be merged.
  row("black colour", [](rtf::CharFormat& f) { f.color = rtf::Color{0, 0, 0}; });
  row("background", [](rtf::CharFormat& f) { f.background = rtf::Color{255, 255, 0}; });
  row("superscript", [](rtf::CharFormat& f) { f.verticalAlign = rtf::VerticalAlign::Superscript; });
  row("subscript", [](rtf::CharFormat& f) { f.verticalAlign = rtf::VerticalAlign::Subscript; });
  row("character style", [](rtf::CharFormat& f) { f.characterStyle = 15; });
  row("outlined and embossed", [](rtf::CharFormat& f) { f.effects = 1 | 4; });
  row("outlined in a colour", [](rtf::CharFormat& f) {
    f.effects = 1;
    f.color = rtf::Color{200, 0, 0};
  });
  // The offset's sign agrees with the alignment: 6 half points raise the text by 3 points, and -4
  // in the next row lowers it by 2.
  row("raised by an offset", [](rtf::CharFormat& f) {
    f.verticalAlign = rtf::VerticalAlign::Superscript;
    f.offsetHalfPoints = 6;
  });
  row("lowered by an offset", [](rtf::CharFormat& f) {
    f.verticalAlign = rtf::VerticalAlign::Subscript;
    f.offsetHalfPoints = -4;
  });
  row("shading by \\cb alone", [](rtf::CharFormat& f) {
    f.shading = rtf::Color{255, 255, 0};
    f.shadingWords = 2;
  });
  // Sets many properties together to catch one overwriting another. The text and background
  // colours differ in every channel, so swapping them would show.
  row("everything", [](rtf::CharFormat& f) {
    f.fontFamily = "Courier New";
    f.fontTraits.family = rtf::FontFamily::Modern;
    f.sizeHalfPoints = 17;
    f.bold = f.italic = f.strike = true;
    f.underline = rtf::Underline::Single;
    f.color = rtf::Color{9, 8, 7};
    f.background = rtf::Color{6, 5, 4};
    f.verticalAlign = rtf::VerticalAlign::Subscript;
  });
}

void RichTextFormatTest::characterFormatSurvivesQt() {
  QFETCH(rtf::CharFormat, format);
  // This font only fills in what the Qt format leaves unset. A size that toQt failed to write
  // would come back as 18 half points, a value none of the size rows use.
  const QFont documentFont("DejaVu Sans", 9);
  QVERIFY(RichTextFormat::toRtf(RichTextFormat::toQt(format), documentFont) == format);
}

void RichTextFormatTest::paragraphFormatSurvivesQt_data() {
  QTest::addColumn<rtf::ParagraphFormat>("format");
  auto row = [](const char* name, auto set) {
    rtf::ParagraphFormat f;
    set(f);
    QTest::newRow(name) << f;
  };
  row("default", [](rtf::ParagraphFormat&) {});
  row("centre", [](rtf::ParagraphFormat& f) { f.alignment = rtf::Alignment::Center; });
  row("right", [](rtf::ParagraphFormat& f) { f.alignment = rtf::Alignment::Right; });
  row("justify", [](rtf::ParagraphFormat& f) { f.alignment = rtf::Alignment::Justify; });
  row("left indent", [](rtf::ParagraphFormat& f) { f.leftIndent = 709; });
  row("right indent", [](rtf::ParagraphFormat& f) { f.rightIndent = 1; });
  row("hanging first line", [](rtf::ParagraphFormat& f) { f.firstLineIndent = -283; });
  row("space before", [](rtf::ParagraphFormat& f) { f.spaceBefore = 113; });
  row("space after", [](rtf::ParagraphFormat& f) { f.spaceAfter = 180; });
  row("in table", [](rtf::ParagraphFormat& f) { f.tableDepth = 1; });
  // The sign and the multiple flag choose the meaning of lineSpacing: positive is a minimum in
  // twips (240 is 12 points), negative an exact height (-280 is 14 points), and with the flag it
  // counts 240ths of a line (276 / 240 = 1.15).
  row("at least 12 pt", [](rtf::ParagraphFormat& f) { f.lineSpacing = 240; });
  row("exactly 14 pt", [](rtf::ParagraphFormat& f) { f.lineSpacing = -280; });
  row("1.15 lines", [](rtf::ParagraphFormat& f) {
    f.lineSpacing = 276;
    f.lineSpacingMultiple = true;
  });
  // 241 / 240 is about 100.417 percent, so a height rounded to whole percents would come back as
  // 240.
  row("odd multiple", [](rtf::ParagraphFormat& f) {
    f.lineSpacing = 241;
    f.lineSpacingMultiple = true;
  });
  // Qt's tab types have no bar tab and its tabs carry no leader, so both need storage of their own
  // next to the Qt tab list.
  row("tab stops", [](rtf::ParagraphFormat& f) {
    f.tabs = {{720, rtf::TabAlignment::Left, rtf::TabLeader::None},
              {2880, rtf::TabAlignment::Center, rtf::TabLeader::Hyphens},
              {4320, rtf::TabAlignment::Bar, rtf::TabLeader::None},
              {5760, rtf::TabAlignment::Decimal, rtf::TabLeader::Underline},
              {9000, rtf::TabAlignment::Right, rtf::TabLeader::Dots}};
  });
  row("a frame", [](rtf::ParagraphFormat& f) { f.keptWords = "\\pvpg\\phpg\\posx567\\posy1300\\absw5670\\absh-300"; });
  row("borders and shading", [](rtf::ParagraphFormat& f) {
    rtf::ParagraphBox box;
    box.box = true;
    box.top = box.left = box.bottom = box.right = {rtf::BorderStyle::Single, 10, std::nullopt, 80, false};
    // Differs from the four outer borders in style, width, colour and spacing, so mixing it up
    // with one of them breaks equality.
    box.between = {rtf::BorderStyle::Dotted, 5, rtf::Color{1, 2, 3}, 0, false};
    box.background = rtf::Color{242, 242, 242};
    box.patternColor = rtf::Color{0, 0, 0};
    box.shadingPercent = 1500;
    box.pattern = rtf::ShadingPattern::Vertical;
    // The finished box is copied into a shared const object, so all its fields must be set before
    // this line.
    f.box.box = std::make_shared<const rtf::ParagraphBox>(box);
  });
  // Indents and spaces take the different values 1 to 5, so swapped fields show. Each is less than
  // one pixel, which also tests that fractions survive.
  row("everything", [](rtf::ParagraphFormat& f) {
    f.alignment = rtf::Alignment::Right;
    f.leftIndent = 1;
    f.rightIndent = 2;
    f.firstLineIndent = -3;
    f.spaceBefore = 4;
    f.spaceAfter = 5;
    f.lineSpacing = 360;
    f.lineSpacingMultiple = true;
    f.tabs = {{1440, rtf::TabAlignment::Right, rtf::TabLeader::Dots}};
    f.style = 3;
    f.outlineLevel = 0;
    f.tableDepth = 2;
  });
}

void RichTextFormatTest::paragraphFormatSurvivesQt() {
  QFETCH(rtf::ParagraphFormat, format);
  // The table depth is handed to toRtf as an argument, so a caller has to know how deeply the
  // block is nested.
  QVERIFY(RichTextFormat::toRtf(RichTextFormat::toQt(format), format.tableDepth) == format);
}

void RichTextFormatTest::unsetPropertiesComeFromTheDocumentFont() {
  QFont documentFont("DejaVu Sans", 11);
  documentFont.setBold(true);
  // An empty format has no properties at all, so size and weight must be taken from the font: 11
  // points become 22 half points.
  const rtf::CharFormat f = RichTextFormat::toRtf(QTextCharFormat(), documentFont);
  QCOMPARE(f.sizeHalfPoints, 22);
  QVERIFY(f.bold);
  QVERIFY(f.fontFamily.empty());  // the document's default font, not a family of its own
  QVERIFY(!f.color);
  QVERIFY(!f.background);
}

void RichTextFormatTest::qtPropertiesMapToRtf() {
  QTextCharFormat q;
  q.setFontUnderline(true);
  // Must follow setFontUnderline, which writes the single style into the same property and would
  // replace the wave.
  q.setUnderlineStyle(QTextCharFormat::WaveUnderline);
  q.setForeground(QBrush(Qt::NoBrush));
  // RTF bold is only on or off, so a weight between normal and bold has to fall on one side;
  // demi-bold counts as bold.
  q.setFontWeight(QFont::DemiBold);
  const rtf::CharFormat f = RichTextFormat::toRtf(q, QFont());
  QVERIFY(f.underline == rtf::Underline::Wave);
  QVERIFY(f.bold);
  QVERIFY(!f.color);  // no brush means the automatic colour

  // Text made baseline again in the editor loses the offset it was raised by.
  rtf::CharFormat up;
  up.verticalAlign = rtf::VerticalAlign::Superscript;
  up.offsetHalfPoints = 6;
  QTextCharFormat lowered = RichTextFormat::toQt(up);
  // Qt's setter changes the alignment alone and knows nothing of the stored offset. toRtf
  // therefore has to check the offset against the current alignment: neither baseline nor
  // subscript may keep the raise of 6.
  lowered.setVerticalAlignment(QTextCharFormat::AlignNormal);
  QCOMPARE(RichTextFormat::toRtf(lowered, QFont()).offsetHalfPoints, 0);
  lowered.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  QCOMPARE(RichTextFormat::toRtf(lowered, QFont()).offsetHalfPoints, 0);

  QTextBlockFormat b;
  // The vertical flag shares the value with the horizontal one, so toRtf must pick out the
  // horizontal part instead of comparing the whole value with AlignHCenter.
  b.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  b.setLeftMargin(10.5);
  const rtf::ParagraphFormat p = RichTextFormat::toRtf(b, false);
  QVERIFY(p.alignment == rtf::Alignment::Center);
  QCOMPARE(p.leftIndent, 158);  // 157.5 twips, rounded
}

QTEST_MAIN(RichTextFormatTest)
#include "tst_richtextformat.moc"
