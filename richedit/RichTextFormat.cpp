/*
 * Translates between the formats of the rtf reader and writer and Qt's text formats, in both
 * directions, for characters, paragraphs, tabs and table cells. What Qt can show goes into
 * ordinary Qt properties; what it would lose or round goes beside them in properties of this
 * class's own. On the way back a kept value is often checked against what Qt now shows, so that an
 * edit made in the editor wins over the value once read. Whole-document data (default font, code
 * page, style sheet, font and colour tables) travels as dynamic properties of the QTextDocument.
 */
#include "richedit/RichTextFormat.h"

#include <QFont>
#include <QPen>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "rtf/ListLevels.h"

// QVariant::fromValue needs the type declared to Qt's meta-type system at global scope, before its
// first use here.
Q_DECLARE_METATYPE(std::vector<rtf::Style>)
using FontsByNumber = std::map<int, rtf::Font>;
// The alias is needed because the comma in std::map<int, rtf::Font> would split the macro's
// argument in two.
Q_DECLARE_METATYPE(FontsByNumber)

namespace {

// A cell's definition with what its row says of every cell (gap, left edge, borders, padding).
struct KeptCell {
  rtf::RowFormat row;  // without its cells
  rtf::CellFormat cell;
  // Qt compares two QVariants of this type with this operator, so cell formats that hold equal
  // definitions compare equal.
  bool operator==(const KeptCell&) const = default;
};

}  // namespace

// Stands between two unnamed namespaces because the macro specialises a Qt template, which must be
// done at global scope, while KeptCell must already be complete.
Q_DECLARE_METATYPE(KeptCell)
Q_DECLARE_METATYPE(rtf::ParagraphBox)
Q_DECLARE_METATYPE(rtf::CharBox)

namespace {

QColor toQColor(const rtf::Color& c) { return QColor(c.r, c.g, c.b); }

// Alpha is dropped, so a fully transparent brush comes out as black. That is why toRtf treats the
// clear fill of hollow letters separately.
rtf::Color toRtfColor(const QColor& c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}

// The colour a shading shows: `percent` hundredths of a percent of the pattern colour over the background
// (black over white where they are automatic). A pattern (\clbg.., \bg.., \chbg..) shows as its background, as
// other word processors show it.
std::optional<QColor> shadingColour(const std::optional<rtf::Color>& back, const std::optional<rtf::Color>& front,
                                    int percent) {
  // Without a share of the pattern colour only the background counts, and with no background
  // either there is nothing to paint.
  if (percent <= 0) return back ? std::optional<QColor>(toQColor(*back)) : std::nullopt;
  const rtf::Color over = front.value_or(rtf::Color{0, 0, 0});
  const rtf::Color under = back.value_or(rtf::Color{255, 255, 255});
  // Half the divisor is added away from zero because integer division cuts towards zero, so this
  // rounds to nearest. For 2500 (25%) of black over white: (-255 * 2500 - 5000) / 10000 = -64, and
  // 255 - 64 gives 191.
  auto mix = [percent](int f, int b) { return b + ((f - b) * percent + (f >= b ? 5000 : -5000)) / 10000; };
  return QColor(mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b));
}

// What a run's shading shows: \chshdng's share of \chcfpat over \chcbpat (or \cb).
std::optional<QColor> runShading(const rtf::CharFormat& f) {
  // toQt paints with this result and toRtf compares the brush with it again, so both must use the
  // same arithmetic, or a plain shading would be saved as a background as well.
  return shadingColour(f.shading, f.box.patternColor, f.box.shadingPercent);
}

// An unset property and an explicit NoBrush both mean that the run states no colour.
std::optional<rtf::Color> brushColor(const QTextCharFormat& format, QTextFormat::Property property) {
  if (!format.hasProperty(property)) return std::nullopt;
  const QBrush brush = format.brushProperty(property);
  if (brush.style() == Qt::NoBrush) return std::nullopt;
  return toRtfColor(brush.color());
}

// The first name of the family list wins, then the older single-name property. An empty result
// means that the run names no font, and toRtf then leaves the font traits at their defaults.
std::string familyOf(const QTextCharFormat& format) {
  if (format.hasProperty(QTextFormat::FontFamilies)) {
    const QStringList families = format.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty()) return families.front().toStdString();
  }
  if (format.hasProperty(QTextFormat::FontFamily)) return format.stringProperty(QTextFormat::FontFamily).toStdString();
  return {};
}

int halfPointsOf(const QTextCharFormat& format, const QFont& documentFont) {
  if (format.hasProperty(QTextFormat::FontPointSize)) return static_cast<int>(std::lround(format.fontPointSize() * 2));
  return RichTextFormat::halfPoints(documentFont);
}

// Names of the dynamic properties on QTextDocument. Each is shared by a setter and its reader
// below, and clearDefaultFont must reset every one of them, so a property added here needs a line
// there.
constexpr char kDefaultFontProperty[] = "quillDefaultFont";
constexpr char kDefaultCodePageProperty[] = "quillDefaultCodePage";
constexpr char kStyleSheetProperty[] = "quillStyleSheet";
constexpr char kFontTableProperty[] = "quillFontTable";
constexpr char kColorTableProperty[] = "quillColorTable";

// The order and number of these six entries are what traitsFromVariant reads back by index; change
// both together.
QVariantList traitsToVariant(const rtf::FontTraits& t) {
  return {static_cast<int>(t.family), t.charset, t.pitch, QString::fromStdString(t.alternative),
          QString::fromStdString(t.panose), t.codePage};
}

rtf::FontTraits traitsFromVariant(const QVariant& v) {
  const QVariantList list = v.toList();
  rtf::FontTraits t;
  // A list of another length was not written by traitsToVariant, or nothing was kept at all:
  // default traits are the answer.
  if (list.size() != 6) return t;
  // Clamped before the cast, so that a stray number cannot become a family outside the range up to
  // Bidi.
  t.family = static_cast<rtf::FontFamily>(std::clamp(list[0].toInt(), 0, static_cast<int>(rtf::FontFamily::Bidi)));
  t.charset = list[1].toInt();
  t.pitch = list[2].toInt();
  t.alternative = list[3].toString().toStdString();
  t.panose = list[4].toString().toStdString();
  t.codePage = list[5].toInt();
  return t;
}

// Only five families have a hint in Qt. The others, Bidi among them, become AnyStyle, which
// fontFamilyOf turns into Nil; toQt therefore keeps the traits themselves as well.
QFont::StyleHint styleHint(rtf::FontFamily family) {
  switch (family) {
    case rtf::FontFamily::Roman: return QFont::Serif;
    case rtf::FontFamily::Swiss: return QFont::SansSerif;
    case rtf::FontFamily::Modern: return QFont::TypeWriter;
    case rtf::FontFamily::Script: return QFont::Cursive;
    case rtf::FontFamily::Decor: return QFont::Decorative;
    default: return QFont::AnyStyle;
  }
}

rtf::FontFamily fontFamilyOf(QFont::StyleHint hint) {
  switch (hint) {
    case QFont::Serif: return rtf::FontFamily::Roman;
    case QFont::SansSerif: return rtf::FontFamily::Swiss;
    case QFont::TypeWriter: return rtf::FontFamily::Modern;
    case QFont::Cursive: return rtf::FontFamily::Script;
    case QFont::Decorative: return rtf::FontFamily::Decor;
    default: return rtf::FontFamily::Nil;
  }
}

// The line Qt draws for each kind of underline; the kind itself is kept beside it.
QTextCharFormat::UnderlineStyle qtUnderline(rtf::Underline kind) {
  using U = rtf::Underline;
  // Several kinds share one Qt line, so the mapping cannot be reversed on its own. underlineOf
  // also runs it again to test whether a kept kind still fits.
  switch (kind) {
    case U::None: return QTextCharFormat::NoUnderline;
    case U::Dotted:
    case U::ThickDotted: return QTextCharFormat::DotLine;
    case U::Dash:
    case U::LongDash:
    case U::ThickDash:
    case U::ThickLongDash: return QTextCharFormat::DashUnderline;
    case U::DashDot:
    case U::ThickDashDot: return QTextCharFormat::DashDotLine;
    case U::DashDotDot:
    case U::ThickDashDotDot: return QTextCharFormat::DashDotDotLine;
    case U::Wave:
    case U::HeavyWave:
    case U::DoubleWave: return QTextCharFormat::WaveUnderline;
    default: return QTextCharFormat::SingleUnderline;
  }
}

// The kept kind counts only while it still maps to the line Qt shows. A run read as ThickDash
// shows DashUnderline and is saved as ThickDash; if the editor has since made it a wave, the kinds
// disagree and the plain Wave is returned.
rtf::Underline underlineOf(const QTextCharFormat& format) {
  const QTextCharFormat::UnderlineStyle style = format.underlineStyle();
  if (style == QTextCharFormat::NoUnderline) return rtf::Underline::None;
  if (format.hasProperty(RichTextFormat::kUnderlineKind)) {
    const auto kind = static_cast<rtf::Underline>(
        std::clamp(format.intProperty(RichTextFormat::kUnderlineKind), 1, static_cast<int>(rtf::Underline::DoubleWave)));
    if (qtUnderline(kind) == style) return kind;
  }
  switch (style) {
    case QTextCharFormat::DotLine: return rtf::Underline::Dotted;
    case QTextCharFormat::DashUnderline: return rtf::Underline::Dash;
    case QTextCharFormat::DashDotLine: return rtf::Underline::DashDot;
    case QTextCharFormat::DashDotDotLine: return rtf::Underline::DashDotDot;
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline: return rtf::Underline::Wave;
    default: return rtf::Underline::Single;
  }
}

// Letter spacing in Qt is in pixels; a quarter point is a third of one.
constexpr double kPixelsPerQuarterPoint = 96.0 / 72.0 / 4.0;

// Each stop is kept as three numbers (position, alignment, leader), because Qt's own tab list has
// no leaders and takes no bars. tabStops reads them back in the same order.
void setTabs(QTextBlockFormat& out, const std::vector<rtf::TabStop>& tabs) {
  QList<QTextOption::Tab> positions;
  QVariantList kept;
  for (const rtf::TabStop& tab : tabs) {
    kept << tab.position << static_cast<int>(tab.alignment) << static_cast<int>(tab.leader);
    QTextOption::Tab qt;
    qt.position = RichTextFormat::twipsToPixels(tab.position);
    switch (tab.alignment) {
      case rtf::TabAlignment::Center: qt.type = QTextOption::CenterTab; break;
      case rtf::TabAlignment::Right: qt.type = QTextOption::RightTab; break;
      case rtf::TabAlignment::Decimal:
        qt.type = QTextOption::DelimiterTab;
        qt.delimiter = QLatin1Char('.');
        break;
      // By now the bar is already in the kept list, so it is saved, while leaving the loop step
      // here keeps it out of Qt's stops, where text would halt at it.
      case rtf::TabAlignment::Bar: continue;  // a vertical line, no stop for the text
      case rtf::TabAlignment::Left: qt.type = QTextOption::LeftTab; break;
    }
    positions << qt;
  }
  out.setTabPositions(positions);
  out.setProperty(RichTextFormat::kTabs, kept);
}


// The sign and the flag choose the Qt mode: 360 with `multiple` is 150 percent of a line, a
// negative value is an exact height even with the flag set, and a positive value without it is a
// minimum. Zero leaves the format untouched.
void setLineSpacing(QTextBlockFormat& out, int spacing, bool multiple) {
  if (spacing == 0) return;
  out.setProperty(RichTextFormat::kLineSpacing, spacing);
  out.setProperty(RichTextFormat::kLineSpacingMultiple, multiple);
  if (multiple && spacing > 0)
    out.setLineHeight(spacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
  else if (spacing < 0)
    out.setLineHeight(RichTextFormat::twipsToPixels(-spacing), QTextBlockFormat::FixedHeight);
  else
    out.setLineHeight(RichTextFormat::twipsToPixels(spacing), QTextBlockFormat::MinimumHeight);
}

// The kept pair comes first and is not compared with Qt's line height, so code that changes the
// height of such a paragraph must also update or clear kLineSpacing. Without it the value is
// worked out from Qt's mode: 150 percent gives 150 * 240 / 100 = 360, with the multiple flag.
void lineSpacingOf(const QTextBlockFormat& format, rtf::ParagraphFormat& out) {
  if (format.hasProperty(RichTextFormat::kLineSpacing)) {
    out.lineSpacing = format.intProperty(RichTextFormat::kLineSpacing);
    out.lineSpacingMultiple = format.boolProperty(RichTextFormat::kLineSpacingMultiple);
    return;
  }
  const double height = format.lineHeight();
  switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      // Single spacing is the default and stays unstated.
      if (std::lround(height) == 100) return;
      out.lineSpacing = static_cast<int>(std::lround(height * 240.0 / 100.0));
      out.lineSpacingMultiple = true;
      return;
    case QTextBlockFormat::FixedHeight: out.lineSpacing = -RichTextFormat::pixelsToTwips(height); return;
    case QTextBlockFormat::MinimumHeight: out.lineSpacing = RichTextFormat::pixelsToTwips(height); return;
    default: return;
  }
}

rtf::VerticalAlign verticalAlignOf(const QTextCharFormat& format) {
  switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: return rtf::VerticalAlign::Superscript;
    case QTextCharFormat::AlignSubScript: return rtf::VerticalAlign::Subscript;
    default: return rtf::VerticalAlign::Baseline;
  }
}

QTextCharFormat::VerticalAlignment toQt(rtf::VerticalAlign align) {
  switch (align) {
    case rtf::VerticalAlign::Superscript: return QTextCharFormat::AlignSuperScript;
    case rtf::VerticalAlign::Subscript: return QTextCharFormat::AlignSubScript;
    case rtf::VerticalAlign::Baseline: break;
  }
  return QTextCharFormat::AlignNormal;
}

Qt::Alignment toQt(rtf::Alignment align) {
  switch (align) {
    case rtf::Alignment::Center: return Qt::AlignHCenter;
    case rtf::Alignment::Right: return Qt::AlignRight;
    case rtf::Alignment::Justify: return Qt::AlignJustify;
    case rtf::Alignment::Left: break;
  }
  return Qt::AlignLeft;
}

// Only the horizontal flags matter here; a format with none of the three tested ones counts as
// left aligned.
rtf::Alignment alignmentOf(const QTextBlockFormat& format) {
  const Qt::Alignment h = format.alignment() & Qt::AlignHorizontal_Mask;
  if (h & Qt::AlignHCenter) return rtf::Alignment::Center;
  if (h & Qt::AlignJustify) return rtf::Alignment::Justify;
  if (h & Qt::AlignRight) return rtf::Alignment::Right;
  return rtf::Alignment::Left;
}

}  // namespace

double RichTextFormat::twipsToPixels(int twips) { return static_cast<double>(twips) / kTwipsPerPixel; }

// Rounds to nearest where twipsToPixels keeps the fraction, so whole twips come back unchanged
// from a trip through pixels. toRtf relies on that when it compares a margin with a kept number of
// twips.
int RichTextFormat::pixelsToTwips(double pixels) { return static_cast<int>(std::lround(pixels * kTwipsPerPixel)); }

namespace {

// The colour an author's insertions show in; a few that stay readable on white, taken in turn.
QColor authorColour(int author) {
  static constexpr QRgb kColours[] = {0x1F5FBF, 0xB0301A, 0x2E7D32, 0x7B3FAF, 0xB85C00, 0x00798A};
  constexpr int kCount = static_cast<int>(std::size(kColours));
  // The second modulo makes negative authors valid too: -1 % 6 is -1, and (-1 + 6) % 6 picks index
  // 5. Author 7 picks index 1.
  return QColor(kColours[((author % kCount) + kCount) % kCount]);
}

// Tracked changes show as word processors show them, and the text stays: deleted text struck through, inserted
// text underlined in its author's colour. These marks are only shown: a save writes the run's own format.
void setRevision(QTextCharFormat& out, const rtf::Revision& r) {
  // The eight values are read back by position in revisionOf, so their order and number must match
  // there.
  out.setProperty(RichTextFormat::kRevision, QVariantList{r.inserted, r.deleted, r.author, r.date, r.deletionAuthor,
                                                          r.deletionDate, r.formatAuthor, r.formatDate});
  // The marks are added only where the run does not already look that way, and each one added is
  // flagged. toRtf removes flagged marks only, so a run that was struck out by its own format
  // stays so. This needs the run's own look to be set before this call.
  if (r.deleted && !out.fontStrikeOut()) {
    out.setFontStrikeOut(true);
    out.setProperty(RichTextFormat::kDeletionStrike, true);
  }
  if (!r.inserted) return;
  if (out.underlineStyle() == QTextCharFormat::NoUnderline) {
    out.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    out.setProperty(RichTextFormat::kInsertionUnderline, true);
  }
  // The colour itself is kept, not just a flag, so that toRtf can tell whether the text still has
  // it or was recoloured since. Outlined text already has a clear foreground here and takes no
  // author's colour.
  if (!out.hasProperty(QTextFormat::ForegroundBrush)) {
    const QColor colour = authorColour(r.author);
    out.setForeground(colour);
    out.setProperty(RichTextFormat::kInsertionColour, colour);
  }
}

rtf::Revision revisionOf(const QVariant& kept) {
  const QVariantList v = kept.toList();
  rtf::Revision r;
  // Anything but the full set of eight means no usable revision, and the default one is returned.
  if (v.size() != 8) return r;
  r.inserted = v[0].toBool();
  r.deleted = v[1].toBool();
  r.author = static_cast<std::int16_t>(v[2].toInt());
  r.date = v[3].toInt();
  r.deletionAuthor = static_cast<std::int16_t>(v[4].toInt());
  r.deletionDate = v[5].toInt();
  r.formatAuthor = static_cast<std::int16_t>(v[6].toInt());
  r.formatDate = v[7].toInt();
  return r;
}

}  // namespace

// Builds the shown look and, beside it, whatever toRtf could not recover from that look. The order
// matters towards the end: the outline replaces the foreground set before it, and the revision
// marks look at the finished format to decide what they may add.
QTextCharFormat RichTextFormat::toQt(const rtf::CharFormat& f) {
  QTextCharFormat out;
  if (!f.fontFamily.empty()) {
    out.setFontFamilies({QString::fromStdString(f.fontFamily)});
    out.setFontStyleHint(styleHint(f.fontTraits.family));
    if (f.fontTraits != rtf::FontTraits{}) out.setProperty(kFontTraits, traitsToVariant(f.fontTraits));
  }
  out.setFontPointSize(f.sizeHalfPoints / 2.0);
  out.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
  if (f.characterStyle != 0) out.setProperty(kCharacterStyle, f.characterStyle);
  out.setFontItalic(f.italic);
  out.setUnderlineStyle(qtUnderline(f.underline));
  if (f.underline != rtf::Underline::None) out.setProperty(kUnderlineKind, static_cast<int>(f.underline));
  out.setFontStrikeOut(f.strike || f.doubleStrike);
  if (f.doubleStrike) out.setProperty(kDoubleStrike, true);
  if (f.smallCaps) out.setFontCapitalization(QFont::SmallCaps);
  if (f.caps) out.setFontCapitalization(QFont::AllUppercase);
  // Qt holds one capitalisation, and all caps, set last, wins. The flag remembers that small caps
  // were asked for as well.
  if (f.caps && f.smallCaps) out.setProperty(kSmallCapsWithCaps, true);
  if (f.color) out.setForeground(toQColor(*f.color));
  if (f.underlineColor) out.setUnderlineColor(toQColor(*f.underlineColor));
  const std::optional<QColor> shading = runShading(f);
  // The run's own background covers its shading, since Qt has a single brush for both.
  if (f.background) out.setBackground(toQColor(*f.background));
  else if (shading) out.setBackground(*shading);
  // When both have the same colour, toRtf would take the brush for the shading alone and lose the
  // background; this flag tells it that there was one.
  if (f.background && shading && toQColor(*f.background) == *shading) out.setProperty(kHighlight, true);
  if (f.box != rtf::CharBox{}) out.setProperty(kCharBox, QVariant::fromValue(f.box));
  // The unmixed colour is kept, because the brush may hold a mixture with the pattern colour that
  // cannot be taken apart again.
  if (f.shading) out.setProperty(kShading, toQColor(*f.shading));
  if (f.shading && f.shadingWords != 0) out.setProperty(kShadingWords, f.shadingWords);
  // The leading :: is needed: inside a member function the plain name finds the class's own toQt
  // and hides the helper functions above.
  out.setVerticalAlignment(::toQt(f.verticalAlign));
  if (f.offsetHalfPoints != 0) out.setProperty(kOffset, f.offsetHalfPoints);
  if (f.effects != 0) out.setProperty(kEffects, f.effects);
  if (f.effects & kOutlined) showOutlined(out, f.color);
  if (f.expandQuarterPoints) {
    out.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    // Four quarter points are one point, that is 4 * 0.333 = 1.333 pixels. The whole number is
    // kept below, so that saving does not depend on the fraction.
    out.setFontLetterSpacing(f.expandQuarterPoints * kPixelsPerQuarterPoint);
    out.setProperty(kExpand, f.expandQuarterPoints);
  }
  if (f.scaleXPercent != 100) {
    // Qt takes stretch factors from 1 to 4000 only, so the shown value is clamped while the stated
    // one is kept as it was.
    out.setFontStretch(std::clamp(f.scaleXPercent, 1, 4000));
    out.setProperty(kScaleX, f.scaleXPercent);
  }
  if (f.revision != rtf::Revision{}) setRevision(out, f.revision);
  return out;
}

// Reads what Qt shows and corrects it with the kept properties. Several steps use fields of `out`
// filled earlier: the revision before the marks are taken off, the shading and box before the
// background is judged, and the vertical alignment before the offset.
rtf::CharFormat RichTextFormat::toRtf(const QTextCharFormat& format, const QFont& documentFont) {
  rtf::CharFormat out;
  out.fontFamily = familyOf(format);
  if (!out.fontFamily.empty()) {
    if (format.hasProperty(kFontTraits)) out.fontTraits = traitsFromVariant(format.property(kFontTraits));
    else if (format.hasProperty(QTextFormat::FontStyleHint))
      out.fontTraits.family = fontFamilyOf(static_cast<QFont::StyleHint>(format.intProperty(QTextFormat::FontStyleHint)));
  }
  out.sizeHalfPoints = halfPointsOf(format, documentFont);
  out.characterStyle = format.intProperty(kCharacterStyle);
  // An unset weight is not the same as normal weight: the run then shows in the document font's,
  // which may be bold.
  out.bold = format.hasProperty(QTextFormat::FontWeight) ? format.fontWeight() >= QFont::DemiBold
                                                          : documentFont.weight() >= QFont::DemiBold;
  out.italic = format.fontItalic();
  out.underline = underlineOf(format);
  // The flag counts only while the text is still struck out, so removing the strike in the editor
  // removes the double one too.
  const bool doubleStrike = format.boolProperty(kDoubleStrike);
  out.strike = format.fontStrikeOut() && !doubleStrike;
  out.doubleStrike = format.fontStrikeOut() && doubleStrike;
  if (format.hasProperty(kRevision)) out.revision = revisionOf(format.property(kRevision));
  if (out.revision.deleted && format.boolProperty(kDeletionStrike)) out.strike = false;
  // Only a single underline can be the one that setRevision added. If the user has since chosen
  // another kind, it is the run's own and stays.
  if (out.revision.inserted && format.boolProperty(kInsertionUnderline) && out.underline == rtf::Underline::Single)
    out.underline = rtf::Underline::None;
  const QFont::Capitalization caps = format.fontCapitalization();
  out.caps = caps == QFont::AllUppercase;
  out.smallCaps = caps == QFont::SmallCaps || (out.caps && format.boolProperty(kSmallCapsWithCaps));
  out.color = brushColor(format, QTextFormat::ForegroundBrush);
  // Hollow letters' clear fill is no colour of theirs: the outline's is, or none where it was automatic.
  if (format.hasProperty(kHollow) && format.foreground().color().alpha() == 0)
    out.color = format.boolProperty(kHollow) ? std::nullopt : std::optional(toRtfColor(format.textOutline().color()));
  if (format.hasProperty(QTextFormat::TextUnderlineColor)) out.underlineColor = toRtfColor(format.underlineColor());
  // The author's colour was only put on for show; text that still has it is saved without a
  // colour. Text recoloured since no longer matches and keeps its new colour.
  if (out.revision.inserted && format.hasProperty(kInsertionColour) &&
      out.color == toRtfColor(format.colorProperty(kInsertionColour)))
    out.color.reset();
  if (format.hasProperty(kShading)) {
    out.shading = toRtfColor(format.colorProperty(kShading));
    out.shadingWords = static_cast<std::uint8_t>(format.intProperty(kShadingWords) & 3);
  }
  if (format.hasProperty(kCharBox)) out.box = format.property(kCharBox).value<rtf::CharBox>();
  // The shading and the box must be in `out` before this point, because runShading works on them.
  const std::optional<rtf::Color> background = brushColor(format, QTextFormat::BackgroundBrush);
  // A brush of the colour the shading shows is the shading.
  const std::optional<QColor> shading = runShading(out);
  // The brush is saved as a background if it differs from what the shading alone would show, or if
  // toQt flagged that both had the same colour.
  if (background != (shading ? std::optional<rtf::Color>(toRtfColor(*shading)) : std::nullopt) ||
      format.boolProperty(kHighlight))
    out.background = background;
  out.verticalAlign = verticalAlignOf(format);
  out.effects = static_cast<std::uint8_t>(format.intProperty(kEffects) & 15);
  // The offset only holds while the text stays raised or lowered the way it says.
  const int offset = format.intProperty(kOffset);
  if ((offset > 0 && out.verticalAlign == rtf::VerticalAlign::Superscript) ||
      (offset < 0 && out.verticalAlign == rtf::VerticalAlign::Subscript))
    out.offsetHalfPoints = offset;
  // Without a kept value the spacing is worked out from Qt's, but only if it is in pixels;
  // percentage spacing, which is also what an unset type reads as, has no counterpart here.
  if (format.hasProperty(kExpand)) out.expandQuarterPoints = format.intProperty(kExpand);
  else if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
    out.expandQuarterPoints = static_cast<int>(std::lround(format.fontLetterSpacing() / kPixelsPerQuarterPoint));
  if (format.hasProperty(kScaleX)) out.scaleXPercent = format.intProperty(kScaleX);
  else if (format.hasProperty(QTextFormat::FontStretch)) out.scaleXPercent = format.fontStretch();
  return out;
}

// The list and the table depth are not stored in the block format; toRtf is given the depth by its
// caller and leaves the list at its default.
QTextBlockFormat RichTextFormat::toQt(const rtf::ParagraphFormat& f) {
  QTextBlockFormat out;
  out.setAlignment(::toQt(f.alignment));
  out.setLeftMargin(twipsToPixels(f.leftIndent));
  out.setRightMargin(twipsToPixels(f.rightIndent));
  out.setTextIndent(twipsToPixels(f.firstLineIndent));
  // Must come before the next test: hasOwnListIndent reads this property, together with the left
  // margin set above, to tell an indent stated as zero from one not stated.
  if (f.list.number > 0 && f.zeroIndents != 0) out.setProperty(kZeroIndents, f.zeroIndents);
  if (f.list.number > 0 && hasOwnListIndent(out)) showListItemIndent(out, f.leftIndent, f.firstLineIndent);
  else if (f.list.number > 0) showLevelIndent(out, f);
  out.setTopMargin(twipsToPixels(f.spaceBefore));
  out.setBottomMargin(twipsToPixels(f.spaceAfter));
  setLineSpacing(out, f.lineSpacing, f.lineSpacingMultiple);
  if (!f.tabs.empty()) setTabs(out, f.tabs);
  if (f.style != 0) out.setProperty(kStyle, f.style);
  // Outline levels count from 0 and Qt's headings from 1, where 0 means no heading. Body text,
  // with -1, therefore sets nothing.
  if (f.outlineLevel >= 0) out.setHeadingLevel(f.outlineLevel + 1);
  if (!f.keptWords.empty()) out.setProperty(kParagraphWords, QByteArray::fromStdString(f.keptWords));
  if (f.box) {
    // The whole box is kept, because the block only shows its shading, already mixed into one
    // colour.
    out.setProperty(kParagraphBox, QVariant::fromValue(*f.box));
    if (const std::optional<QColor> shading = shadingColour(f.box->background, f.box->patternColor, f.box->shadingPercent))
      out.setBackground(*shading);
  }
  return out;
}

// True in three cases: the margin is not zero, zero was stated explicitly, or the margin was
// already taken from the list's level by showLevelIndent.
bool RichTextFormat::hasOwnListIndent(const QTextBlockFormat& format) {
  return format.leftMargin() != 0 || (format.intProperty(kZeroIndents) & rtf::ParagraphFormat::kZeroLeft) != 0 ||
         format.hasProperty(kLevelLeftIndent);
}

// A word processor puts the label where the first line begins and the text after it at the indent when the
// first line hangs, else at the next default tab stop. Qt draws the label before the first line's text, so the
// first line is shown starting where that text goes.
void RichTextFormat::showListItemIndent(QTextBlockFormat& out, int left, int first) {
  constexpr int kDefaultTab = 720;
  const int label = left + first;
  // With left 720 and first -360 the label stands at 360 and the text at 720, so the text indent
  // is 0. With left 720 and first 0 the label stands at 720 and the text goes to the next stop,
  // 1440, an indent of 720. A label left of the margin counts as standing at 0.
  const int text = first < 0 ? left : (std::max(label, 0) / kDefaultTab + 1) * kDefaultTab;
  out.setTextIndent(twipsToPixels(text - left));
  // The shown text indent no longer tells the stated first-line indent, so it is kept here for
  // listItemFirstIndent.
  out.setProperty(kListFirstIndent, first);
}

// An item that states no left indent stands where its list's level puts it, as word processors show it, with
// its own first-line indent if it states one; what it did not state is not written (toRtf).
void RichTextFormat::showLevelIndent(QTextBlockFormat& out, const rtf::ParagraphFormat& f) {
  const rtf::ListLevels* levels = f.list.levels.get();
  if (!levels || levels->levels.empty()) return;
  // A level outside the list's definition uses the nearest one that it has; the list is known not
  // to be empty here.
  const auto at = static_cast<std::size_t>(std::clamp(f.list.level, 0, static_cast<int>(levels->levels.size()) - 1));
  const rtf::ListLevels::Level& level = levels->levels[at];
  if (level.leftIndent == 0 && level.firstLineIndent == 0) return;
  // A first-line indent of zero counts as the item's own only if it was stated.
  const bool ownFirst = f.firstLineIndent != 0 || (f.zeroIndents & rtf::ParagraphFormat::kZeroFirst) != 0;
  out.setLeftMargin(twipsToPixels(level.leftIndent));
  showListItemIndent(out, level.leftIndent, ownFirst ? f.firstLineIndent : level.firstLineIndent);
  // Has to follow showListItemIndent, which has just stored the indent used for display, possibly
  // the level's. What is kept must be the item's own, zero if it stated none.
  out.setProperty(kListFirstIndent, f.firstLineIndent);
  // Marks the left margin as borrowed. toRtf writes no left indent as long as the margin still
  // equals this number.
  out.setProperty(kLevelLeftIndent, level.leftIndent);
}

// Outlined letters show as word processors draw them, hollow: their outline in the text's colour (the window
// text's where automatic) around a clear fill.
void RichTextFormat::showOutlined(QTextCharFormat& out, const std::optional<rtf::Color>& color) {
  out.setTextOutline(QPen(color ? toQColor(*color) : QColor(Qt::black), 0));
  out.setForeground(QColor(Qt::transparent));
  // That the property exists says the letters are hollow; its value says whether their colour was
  // automatic. The pen always has a colour, so automatic could not be told from black without it.
  out.setProperty(kHollow, !color.has_value());
}

// For a list item the text indent is where its text is shown to start, not what the item stated,
// so the kept number goes first. Other paragraphs have only the text indent.
int RichTextFormat::listItemFirstIndent(const QTextBlockFormat& format) {
  if (format.hasProperty(kListFirstIndent)) return format.intProperty(kListFirstIndent);
  return pixelsToTwips(format.textIndent());
}

rtf::ParagraphFormat RichTextFormat::toRtf(const QTextBlockFormat& format, int tableDepth) {
  rtf::ParagraphFormat out;
  out.alignment = alignmentOf(format);
  out.leftIndent = pixelsToTwips(format.leftMargin());
  // With a level indent of 720 and a margin still at 720 the item states nothing and 0 is
  // returned; once the margin was moved to 1440, 1440 is the item's own.
  if (format.hasProperty(kLevelLeftIndent) && out.leftIndent == format.intProperty(kLevelLeftIndent)) out.leftIndent = 0;
  out.rightIndent = pixelsToTwips(format.rightMargin());
  out.firstLineIndent = pixelsToTwips(format.textIndent());
  out.zeroIndents = static_cast<std::uint8_t>(format.intProperty(kZeroIndents));
  out.spaceBefore = pixelsToTwips(format.topMargin());
  out.spaceAfter = pixelsToTwips(format.bottomMargin());
  lineSpacingOf(format, out);
  out.tabs = tabStops(format);
  out.style = format.intProperty(kStyle);
  // Heading 1 becomes level 0, deeper headings than 9 become level 8, and no heading becomes -1.
  out.outlineLevel = format.headingLevel() > 0 ? std::min(format.headingLevel(), 9) - 1 : -1;
  out.tableDepth = tableDepth;
  if (format.hasProperty(kParagraphWords)) out.keptWords = format.property(kParagraphWords).toByteArray().toStdString();
  if (format.hasProperty(kParagraphBox)) {
    const rtf::ParagraphBox box = format.property(kParagraphBox).value<rtf::ParagraphBox>();
    // A box equal to the default says nothing, so the pointer stays empty, as for a paragraph that
    // never had one.
    if (box != rtf::ParagraphBox{}) out.box.box = std::make_shared<const rtf::ParagraphBox>(box);
  }
  return out;
}

std::vector<rtf::TabStop> RichTextFormat::tabStops(const QTextBlockFormat& format) {
  std::vector<rtf::TabStop> tabs;
  if (format.hasProperty(RichTextFormat::kTabs)) {
    const QVariantList kept = format.property(RichTextFormat::kTabs).toList();
    // Steps over the triples written by setTabs; an incomplete one at the end is ignored, and the
    // clamps keep the casts within the ranges given.
    for (qsizetype i = 0; i + 2 < kept.size(); i += 3)
      tabs.push_back({kept[i].toInt(),
                      static_cast<rtf::TabAlignment>(std::clamp(kept[i + 1].toInt(), 0, 4)),
                      static_cast<rtf::TabLeader>(std::clamp(kept[i + 2].toInt(), 0, 6))});
    return tabs;
  }
  // Stops that were set through Qt alone have no leader, and a type not tested below keeps the
  // default alignment of a new TabStop.
  for (const QTextOption::Tab& qt : format.tabPositions()) {
    rtf::TabStop tab;
    tab.position = RichTextFormat::pixelsToTwips(qt.position);
    if (qt.type == QTextOption::CenterTab) tab.alignment = rtf::TabAlignment::Center;
    if (qt.type == QTextOption::RightTab) tab.alignment = rtf::TabAlignment::Right;
    if (qt.type == QTextOption::DelimiterTab) tab.alignment = rtf::TabAlignment::Decimal;
    tabs.push_back(tab);
  }
  return tabs;
}

namespace {

QTextFrameFormat::BorderStyle qtBorder(rtf::BorderStyle style) {
  switch (style) {
    case rtf::BorderStyle::None: return QTextFrameFormat::BorderStyle_None;
    case rtf::BorderStyle::Double: return QTextFrameFormat::BorderStyle_Double;
    case rtf::BorderStyle::Dotted: return QTextFrameFormat::BorderStyle_Dotted;
    case rtf::BorderStyle::Dashed: return QTextFrameFormat::BorderStyle_Dashed;
    default: return QTextFrameFormat::BorderStyle_Solid;
  }
}

// Each side shows what the file sets in twips (unit 3), zero too, the cell's before the row's; a cell's left
// and right sides without either show the row's \trgaph (half the room between cells), the top and bottom
// none, as word processors read them. Word writes a cell's top padding as \clpadl and its left as \clpadt,
// and other readers take them so.
enum PaddingSide { kLeft, kTop, kBottom, kRight };

// The values of PaddingSide serve as indexes into the padding arrays, so their order must not
// change. A left side reads the cell's entry 1 but the row's entry 0. With neither in twips and a
// gap of 108, left and right get 108 twips, top and bottom 0; a negative gap counts as 0.
double paddingOf(const rtf::RowFormat& row, const rtf::Padding& cell, PaddingSide side) {
  constexpr int kTwips = 3;
  static constexpr int kRowSide[] = {kLeft, kTop, kBottom, kRight};
  static constexpr int kCellSide[] = {kTop, kLeft, kBottom, kRight};
  const int rowSide = kRowSide[side], cellSide = kCellSide[side];
  if (cell.unit[cellSide] == kTwips) return RichTextFormat::twipsToPixels(cell.value[cellSide]);
  if (row.padding.unit[rowSide] == kTwips) return RichTextFormat::twipsToPixels(row.padding.value[rowSide]);
  const int otherwise = side == kLeft || side == kRight ? row.gap : 0;
  return RichTextFormat::twipsToPixels(std::max(otherwise, 0));
}

void showPadding(QTextTableCellFormat& out, const rtf::RowFormat& row, const rtf::Padding& cell) {
  out.setLeftPadding(paddingOf(row, cell, kLeft));
  out.setTopPadding(paddingOf(row, cell, kTop));
  out.setBottomPadding(paddingOf(row, cell, kBottom));
  out.setRightPadding(paddingOf(row, cell, kRight));
}

// A cell without a shading of its own shows its row's (\trcbpat..), as word processors fill a shaded row.
std::optional<QColor> cellBackground(const rtf::RowFormat& row, const rtf::CellFormat& cell) {
  const std::optional<rtf::Color> back = cell.shading ? cell.shading : cell.rawShading;
  // A negative share means that the cell states none, and the raw one is used; an explicit 0 is
  // kept.
  const int percent = cell.shadingPercent >= 0 ? cell.shadingPercent : cell.rawShadingPercent;
  if (back || percent > 0)
    return shadingColour(back, cell.patternColor ? cell.patternColor : cell.rawPatternColor, percent);
  return shadingColour(row.shading, row.patternColor, row.shadingPercent);
}

}  // namespace

// `index` must be a valid position in row.cells. The definition is kept whole for saving, and the
// rest of the work only makes it visible.
void RichTextFormat::setCell(QTextTableCellFormat& out, const rtf::RowFormat& row, std::size_t index) {
  const rtf::CellFormat& cell = row.cells[index];
  KeptCell kept{row, cell};
  // Without this each cell's format would carry a copy of every cell in its row.
  kept.row.cells.clear();
  out.setProperty(kCell, QVariant::fromValue(kept));
  if (const std::optional<QColor> background = cellBackground(row, cell)) out.setBackground(*background);
  if (cell.verticalAlign != rtf::CellAlign::Top)
    out.setVerticalAlignment(cell.verticalAlign == rtf::CellAlign::Center ? QTextCharFormat::AlignMiddle
                                                                          : QTextCharFormat::AlignBottom);
  // A side without a border of the cell's own shows the row's: its outer edges, and inside it the vertical one.
  const bool first = index == 0, last = index + 1 == row.cells.size();
  // Qt has separate setters for each side, so they are passed in as member pointers. A side with
  // no border in either place is left unset, and a very thin one is drawn at least one pixel wide.
  auto show = [&](const rtf::Border& own, const rtf::Border& ofRow, auto setWidth, auto setStyle, auto setBrush) {
    const rtf::Border& b = own.style != rtf::BorderStyle::None ? own : ofRow;
    if (b.style == rtf::BorderStyle::None) return;
    (out.*setWidth)(std::max(1.0, twipsToPixels(b.width)));
    (out.*setStyle)(qtBorder(b.style));
    (out.*setBrush)(b.color ? QBrush(toQColor(*b.color)) : QBrush(Qt::black));
  };
  using F = QTextTableCellFormat;
  show(cell.top, row.top, &F::setTopBorder, &F::setTopBorderStyle, &F::setTopBorderBrush);
  show(cell.left, first ? row.left_ : row.vertical, &F::setLeftBorder, &F::setLeftBorderStyle, &F::setLeftBorderBrush);
  show(cell.bottom, row.bottom, &F::setBottomBorder, &F::setBottomBorderStyle, &F::setBottomBorderBrush);
  show(cell.right_, last ? row.right : row.vertical, &F::setRightBorder, &F::setRightBorderStyle,
       &F::setRightBorderBrush);
  showPadding(out, row, cell.padding);
}


// A spanning cell keeps the definitions of the cells it hides, each as {row offset, column offset,
// definition}, measured from its own corner.
void RichTextFormat::addCovered(QTextTableCellFormat& span, int rowOffset, int columnOffset,
                                const QTextTableCellFormat& covered) {
  QVariantList list = span.property(kCoveredCells).toList();
  if (covered.hasProperty(kCell)) list << QVariant(QVariantList{rowOffset, columnOffset, covered.property(kCell)});
  // The covered cell may be a span itself, so its hidden cells move along: one kept at (0, 1)
  // inside a cell covered at (1, 0) is stored as (1, 1).
  for (const QVariant& entry : covered.property(kCoveredCells).toList()) {
    QVariantList shifted = entry.toList();
    if (shifted.size() != 3) continue;
    shifted[0] = shifted[0].toInt() + rowOffset;
    shifted[1] = shifted[1].toInt() + columnOffset;
    list << QVariant(shifted);
  }
  span.setProperty(kCoveredCells, list);
}

namespace {

// The cell's definition, with what its row says of all its cells in `row` (its cells stay).
std::optional<rtf::CellFormat> keptCellOf(const QVariant& value, rtf::RowFormat& row) {
  if (!value.canConvert<KeptCell>()) return std::nullopt;
  const KeptCell kept = value.value<KeptCell>();
  // The kept row has no cells, so assigning it would wipe those the caller has gathered so far;
  // they are moved aside and put back.
  std::vector<rtf::CellFormat> cells = std::move(row.cells);
  row = kept.row;
  row.cells = std::move(cells);
  return kept.cell;
}

}  // namespace

// Returns nothing if no definition was kept for that place, and `row` is then left as it was.
std::optional<rtf::CellFormat> RichTextFormat::coveredOf(const QTextTableCellFormat& span, int rowOffset,
                                                         int columnOffset, rtf::RowFormat& row) {
  for (const QVariant& entry : span.property(kCoveredCells).toList()) {
    const QVariantList list = entry.toList();
    if (list.size() == 3 && list[0].toInt() == rowOffset && list[1].toInt() == columnOffset)
      return keptCellOf(list[2], row);
  }
  return std::nullopt;
}

// Forgets the kept definitions but not the look: borders, background and padding stay. The result
// tells whether there was anything to forget.
bool RichTextFormat::clearCell(QTextTableCellFormat& format) {
  if (!format.hasProperty(kCell) && !format.hasProperty(kCoveredCells)) return false;
  format.clearProperty(kCell);
  format.clearProperty(kCoveredCells);
  return true;
}

// Makes room for one more column: hidden cells at or right of `columnOffset` move one to the
// right. With offset 2, a cell kept at column 1 stays and one at column 2 goes to 3. The property
// is written back only if something moved.
bool RichTextFormat::shiftCovered(QTextTableCellFormat& span, int columnOffset) {
  QVariantList list = span.property(kCoveredCells).toList();
  bool shifted = false;
  for (QVariant& entry : list) {
    QVariantList cell = entry.toList();
    if (cell.size() != 3 || cell[1].toInt() < columnOffset) continue;
    cell[1] = cell[1].toInt() + 1;
    entry = cell;
    shifted = true;
  }
  if (shifted) span.setProperty(kCoveredCells, list);
  return shifted;
}

// The same left padding that setCell shows, for callers that have no cell format at hand; `cell`
// must be a valid index into row.cells.
double RichTextFormat::leftPadding(const rtf::RowFormat& row, std::size_t cell) {
  return paddingOf(row, row.cells[cell].padding, kLeft);
}

// On success `row` takes over everything the definition says of the row except the cells; without
// a definition it is not touched.
std::optional<rtf::CellFormat> RichTextFormat::cellOf(const QTextTableCellFormat& format, rtf::RowFormat& row) {
  if (!format.hasProperty(kCell)) return std::nullopt;
  return keptCellOf(format.property(kCell), row);
}

void RichTextFormat::setDefaultFont(QTextDocument& document, const rtf::Font& font) {
  document.setProperty(kDefaultFontProperty,
                       QVariantList{QString::fromStdString(font.name), traitsToVariant(font.traits)});
}

void RichTextFormat::setDefaultCodePage(QTextDocument& document, int codePage) {
  document.setProperty(kDefaultCodePageProperty, codePage);
}

// Gives 0 if no code page was set, since an invalid QVariant converts to that.
int RichTextFormat::defaultCodePage(const QTextDocument& document) {
  return document.property(kDefaultCodePageProperty).toInt();
}

// Setting an invalid QVariant removes a dynamic property, so afterwards the readers below answer
// as for a document that never had these values.
void RichTextFormat::clearDefaultFont(QTextDocument& document) {
  document.setProperty(kDefaultFontProperty, {});
  document.setProperty(kDefaultCodePageProperty, {});
  document.setProperty(kStyleSheetProperty, {});
  document.setProperty(kFontTableProperty, {});
  document.setProperty(kColorTableProperty, {});
}

void RichTextFormat::setColorTable(QTextDocument& document, const std::vector<std::optional<rtf::Color>>& colors) {
  QVariantList kept;
  kept.reserve(static_cast<qsizetype>(colors.size()));
  // An entry without a colour is kept as an invalid QVariant and not skipped, because colours are
  // referred to by their position in the table.
  for (const std::optional<rtf::Color>& color : colors) kept.append(color ? QVariant(toQColor(*color)) : QVariant());
  document.setProperty(kColorTableProperty, kept);
}

// No result means that no table was kept, which differs from a table kept with no entries.
std::optional<std::vector<std::optional<rtf::Color>>> RichTextFormat::colorTable(const QTextDocument& document) {
  const QVariant kept = document.property(kColorTableProperty);
  if (!kept.isValid()) return std::nullopt;
  std::vector<std::optional<rtf::Color>> colors;
  for (const QVariant& entry : kept.toList())
    colors.push_back(entry.isValid() ? std::optional<rtf::Color>(toRtfColor(entry.value<QColor>())) : std::nullopt);
  return colors;
}

void RichTextFormat::setFontTable(QTextDocument& document, const std::map<int, rtf::Font>& fonts) {
  document.setProperty(kFontTableProperty, QVariant::fromValue(fonts));
}

// As with the colours, a missing table gives no result while an empty one gives an empty map.
std::optional<std::map<int, rtf::Font>> RichTextFormat::fontTable(const QTextDocument& document) {
  const QVariant kept = document.property(kFontTableProperty);
  if (!kept.canConvert<FontsByNumber>()) return std::nullopt;
  return kept.value<FontsByNumber>();
}

void RichTextFormat::setStyleSheet(QTextDocument& document, const std::vector<rtf::Style>& styles) {
  document.setProperty(kStyleSheetProperty, QVariant::fromValue(styles));
}

// A document without a kept style sheet gives an empty list.
std::vector<rtf::Style> RichTextFormat::styleSheet(const QTextDocument& document) {
  return document.property(kStyleSheetProperty).value<std::vector<rtf::Style>>();
}

std::optional<rtf::Font> RichTextFormat::defaultFont(const QTextDocument& document) {
  const QVariantList kept = document.property(kDefaultFontProperty).toList();
  // The list holds the name and the traits; with nothing kept it is empty and there is no default
  // font.
  if (kept.size() != 2) return std::nullopt;
  return rtf::Font{kept[0].toString().toStdString(), traitsFromVariant(kept[1])};
}

rtf::Font RichTextFormat::rtfFont(const QFont& font) {
  rtf::Font out;
  out.name = font.family().toStdString();
  out.traits.family = fontFamilyOf(font.styleHint());
  out.traits.charset = 204;
  return out;
}

int RichTextFormat::halfPoints(const QFont& font) {
  if (font.pointSizeF() > 0) return static_cast<int>(std::lround(font.pointSizeF() * 2));
  if (font.pixelSize() > 0) return 2 * static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
  return 24;
}
