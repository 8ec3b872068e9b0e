#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rtf {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  auto operator<=>(const Color&) const = default;
};

// The font family of a font table entry (\fnil, \froman, \fswiss, ...).
enum class FontFamily : std::uint8_t { Nil, Roman, Swiss, Modern, Script, Decor, Tech, Bidi };

// What a font table says of a font besides its name; kept so that a saved file names its fonts as it read them.
struct FontTraits {
  FontFamily family = FontFamily::Nil;
  int charset = -1;         // \fcharsetN; -1 when the entry gives none
  int pitch = -1;           // \fprqN; -1 when the entry gives none
  std::string alternative;  // \*\falt, UTF-8
  std::string panose;       // \*\panose, its hex digits as read
  // The code page its \'xx bytes are in (the \cpgN it names, or for a charset without a page of its own the
  // file's \ansicpg) where that is not the page its charset gives it in the files this program writes
  // (\ansicpg1251); 0 when it is.
  int codePage = 0;
  bool operator==(const FontTraits&) const = default;
};

struct Font {
  std::string name;  // UTF-8
  FontTraits traits;
  bool operator==(const Font&) const = default;
};

enum class VerticalAlign : std::uint8_t { Baseline, Superscript, Subscript };

// \ul and its kinds (\ulw, \uldb, \uld, \uldash, ...).
enum class Underline : std::uint8_t {
  None,
  Single,
  Words,
  Double,
  Dotted,
  Dash,
  DashDot,
  DashDotDot,
  LongDash,
  Thick,
  ThickDotted,
  ThickDash,
  ThickDashDot,
  ThickDashDotDot,
  ThickLongDash,
  Wave,
  HeavyWave,
  DoubleWave,
};

// A run's tracked changes: inserted (\revised, by \revauthN at \revdttmN), deleted (\deleted, \revauthdelN,
// \revdttmdelN), its formatting changed (\crauthN, \crdateN). Authors index \revtbl, whose group is kept as it
// came; dates are as the file packs them.
struct Revision {
  std::int32_t date = 0, deletionDate = 0, formatDate = 0;
  std::int16_t author = 0, deletionAuthor = 0, formatAuthor = 0;
  bool inserted = false, deleted = false;
  bool operator==(const Revision&) const = default;
};

// \brdrs and the other kinds of border line, in the order of their words' table.
enum class BorderStyle : std::uint8_t {
  None,
  Single,
  Thick,
  Double,
  Dotted,
  Dashed,
  Hairline,
  DotDash,         // \brdrdashd
  DotDotDash,      // \brdrdashdd
  SmallDash,       // \brdrdashsm
  Triple,          // \brdrtriple
  ThinThickSmall,  // \brdrtnthsg and the other thin-thick pairs, small, medium and large
  ThickThinSmall,
  ThinThickThinSmall,
  ThinThickMedium,
  ThickThinMedium,
  ThinThickThinMedium,
  ThinThickLarge,
  ThickThinLarge,
  ThinThickThinLarge,
  Wavy,            // \brdrwavy
  DoubleWavy,      // \brdrwavydb
  DashDotStroked,  // \brdrdashdotstr
  Emboss,          // \brdremboss
  Engrave,         // \brdrengrave
  Outset,          // \brdroutset
  Inset,           // \brdrinset
  Frame,           // \brdrframe
};

struct Border {
  BorderStyle style = BorderStyle::None;
  int width = 0;               // \brdrwN, twips
  std::optional<Color> color;  // \brdrcfN; empty means automatic
  int space = 0;               // \brspN: twips between the border and the text
  bool shadow = false;         // \brdrsh
  auto operator<=>(const Border&) const = default;
};

// \bghoriz, \bgvert... (\chbghoriz... for a run): the pattern of a shading, 0 for none.
enum class ShadingPattern : std::uint8_t {
  None,
  Horizontal,
  Vertical,
  ForwardDiagonal,
  BackwardDiagonal,
  Cross,
  DiagonalCross,
  DarkHorizontal,
  DarkVertical,
  DarkForwardDiagonal,
  DarkBackwardDiagonal,
  DarkCross,
  DarkDiagonalCross,
};

// A run's shading beyond its one colour, and its border; few runs have them.
struct CharBox {
  std::optional<Color> patternColor;  // \chcfpatN
  int shadingPercent = 0;             // \chshdngN: hundredths of a percent of the pattern colour over \chcbpat
  ShadingPattern pattern = ShadingPattern::None;
  Border border;                      // \chbrdr
  auto operator<=>(const CharBox&) const = default;
};

// The character formatting that names no table entry; the defaults are those of \plain. Cheap to copy and to
// compare, as the reader does for every group.
struct CharAttributes {
  int sizeHalfPoints = 24;  // \fsN
  bool bold = false, italic = false, strike = false;
  bool doubleStrike = false;             // \striked1
  bool caps = false, smallCaps = false;  // \caps, \scaps
  Underline underline = Underline::None;
  VerticalAlign verticalAlign = VerticalAlign::Baseline;
  // \upN (N > 0) or \dnN (N < 0): raised or lowered by N half-points at the full size; 0 with \super, \sub.
  int offsetHalfPoints = 0;
  // The one word that gave the shading: \chcbpat (1) or \cb (2); 0 for both, as a shading of our own is
  // written. Only some readers show \cb, so a save writes the words that were read.
  std::uint8_t shadingWords = 0;
  int expandQuarterPoints = 0;  // \expndN: space added between letters
  int scaleXPercent = 100;      // \charscalexN
  bool hidden = false;          // \v: kept in the document and the file, never shown
  // Letters outlined (\outl, 1), shadowed (\shad, 2), embossed (\embo, 4), engraved (\impr, 8): kept; the
  // editor shows outlined letters hollow, not the others.
  std::uint8_t effects = 0;
  int characterStyle = 0;       // \csN, a character style of the style sheet; 0 for none
  bool operator==(const CharAttributes&) const = default;
};

// One run's character formatting; the defaults are those of \plain.
struct CharFormat : CharAttributes {
  std::string fontFamily;           // UTF-8; empty means the document's default font (\deff)
  FontTraits fontTraits;            // of fontFamily; unused while it is empty
  std::optional<Color> color;       // \cfN; empty means automatic
  std::optional<Color> underlineColor;  // \ulcN; empty: the text's own colour
  std::optional<Color> background;  // \highlightN; empty means none
  std::optional<Color> shading;     // \cbN, \chcbpatN; empty means none
  CharBox box;
  Revision revision;
  bool operator==(const CharFormat&) const = default;
};

enum class Alignment : std::uint8_t { Left, Center, Right, Justify };

enum class TabAlignment : std::uint8_t { Left, Center, Right, Decimal, Bar };
enum class TabLeader : std::uint8_t { None, Dots, Hyphens, Underline, Thick, Equals, MiddleDots };

// \txN (or \tbN for a bar) with the \tq.. and \tl.. words before it.
struct TabStop {
  int position = 0;  // twips
  TabAlignment alignment = TabAlignment::Left;
  TabLeader leader = TabLeader::None;
  bool operator==(const TabStop&) const = default;
};

// One paragraph's formatting; the defaults are those of \pard. All lengths are in twips.
// A paragraph's place in a list: \lsN (0: none) and \ilvlN, with what its level shows (\levelnfcN, and
// \levelstartatN for numbers).
// An item of the older paragraph numbering: its {\*\pn ...} group as it came, written back with each item,
// less its font (\pnfN), whose number the writer gives anew; and the texts before and after the number
// (\pntxtb, \pntxta).
struct NumberingGroup {
  std::string rtf;
  std::string before, after;
  Font font;
  // The outline level (1 to 9) whose section definition (\pnseclvlN) gave what the group leaves out, and
  // which of that: ParagraphNumbering's kFormat, kStart, kBefore, kAfter; 0 for none.
  std::uint8_t sectionLevel = 0, fromSection = 0;
  bool operator==(const NumberingGroup&) const = default;
};

class ListLevels;

struct ListItem {
  int number = 0;
  int level = 0;
  int numbering = 0;  // \levelnfc: 0 decimal, 1 and 2 upper and lower roman, 3 and 4 letters, 23 bullet, 255 none
  int start = 1;
  // The older numbering's group; none for the lists of a list table. Shared: paragraph formats are copied often.
  std::shared_ptr<const NumberingGroup> group;
  // The levels of a list table's list, which give its labels; none for the older numbering. Not compared: the
  // list's number stands for them.
  std::shared_ptr<const ListLevels> levels;
  bool operator==(const ListItem& o) const {
    return number == o.number && level == o.level && numbering == o.numbering && start == o.start &&
           (group == o.group || (group && o.group && *group == *o.group));
  }
};

// A paragraph's borders and shading. Paragraphs in a row with the same borders are one box for readers, the
// between border (\brdrbtw) drawn between them.
struct ParagraphBox {
  Border top, left, bottom, right, between, bar;  // \brdrt, \brdrl, \brdrb, \brdrr, \brdrbtw, \brdrbar
  bool box = false;                               // \box: the four sides given in one
  // The sides without a border whose word came all the same, by their order above (1 top... 32 bar): some
  // readers join paragraphs into one box at a bare \brdrbtw.
  std::uint8_t stated = 0;
  std::optional<Color> background, patternColor;  // \cbpatN, \cfpatN
  int shadingPercent = 0;                         // \shadingN: hundredths of a percent of the pattern colour
  ShadingPattern pattern = ShadingPattern::None;
  bool operator==(const ParagraphBox&) const = default;
};

// Few paragraphs have borders or shading, and paragraph formats are copied often: shared, compared by value,
// never holding an empty box.
struct SharedParagraphBox {
  std::shared_ptr<const ParagraphBox> box;
  explicit operator bool() const { return box != nullptr; }
  const ParagraphBox& operator*() const { return *box; }
  const ParagraphBox* operator->() const { return box.get(); }
  bool operator==(const SharedParagraphBox& o) const { return box == o.box || (box && o.box && *box == *o.box); }
};

struct ParagraphFormat {
  Alignment alignment = Alignment::Left;
  int leftIndent = 0, rightIndent = 0, firstLineIndent = 0, spaceBefore = 0, spaceAfter = 0;
  // The indents that the paragraph's own words set to zero (kZeroLeft...): other readers give a list item the
  // indents of its list's level where it states none, and keep its own where it states them, zero ones too.
  enum : std::uint8_t { kZeroLeft = 1, kZeroRight = 2, kZeroFirst = 4 };
  std::uint8_t zeroIndents = 0;
  // \slN: 0 is single spacing; N > 0 at least N, N < 0 exactly -N; with \slmult1 N / 240 lines.
  int lineSpacing = 0;
  bool lineSpacingMultiple = false;
  std::vector<TabStop> tabs;  // in the order they came
  int style = 0;              // \sN, a paragraph style of the style sheet
  int outlineLevel = -1;      // \outlinelevelN, 0 for a first-level heading; -1 for body text
  // \itapN (\intbl: at least 1): 0 outside tables, 1 in a cell of a table, 2 in a cell of a table inside
  // that cell, and so on.
  int tableDepth = 0;
  ListItem list;
  // The paragraph's words that the editor does not show, as they came: where a frame stands (\pvpg\phpg\posxN
  // \abswN...), keeping with the next paragraph or on one page (\keepn, \keep), a page break before (\pagebb).
  std::string keptWords;
  SharedParagraphBox box;
  bool operator==(const ParagraphFormat&) const = default;
};

enum class StyleKind : std::uint8_t { Paragraph, Character, Table };

// The words of a style sheet entry that state a property's default (\cf0, \fs24, \b0, \sb0...): the style has
// that value where the style it is based on (for some readers, the Normal style) has another.
struct StatedDefaults {
  enum : std::uint16_t {
    kColor = 1, kSize = 2, kBold = 4, kItalic = 8, kUnderline = 16, kStrike = 32, kCaps = 64, kSmallCaps = 128,
    kBaseline = 256, kHidden = 512, kSpaceBefore = 1024, kSpaceAfter = 2048
  };
};

// One entry of \stylesheet: its formatting as the entry states it.
struct Style {
  StyleKind kind = StyleKind::Paragraph;
  int number = 0;  // \sN, \csN, \tsN
  std::string name;
  int basedOn = -1, next = -1;  // \sbasedonN, \snextN; -1 when not given
  CharFormat chars;
  ParagraphFormat paragraph;  // its `style` is the style's own number for a paragraph style, else 0
  std::uint16_t statedDefaults = 0;  // StatedDefaults: of the properties that have their default value here
  bool operator==(const Style&) const = default;
};

enum class CellAlign : std::uint8_t { Top, Center, Bottom };  // \clvertalt, \clvertalc, \clvertalb

// \trpaddl, \trpaddt, \trpaddb, \trpaddr (or \clpadl.. of a cell) in that order, each with its unit
// (\trpaddfl.., \clpadfl..: 0 none, 3 twips), as the words name them.
struct Padding {
  int value[4] = {0, 0, 0, 0};
  int unit[4] = {0, 0, 0, 0};
  bool operator==(const Padding&) const = default;
};

// One cell of a row's definition (the \cl.. words before its \cellx).
struct CellFormat {
  int right = 0;  // \cellxN: the cell's right edge, twips from the row's left
  bool mergeFirst = false, merged = false;            // \clmgf, \clmrg: merged with the cells to the left
  bool mergeDownFirst = false, mergedDown = false;    // \clvmgf, \clvmrg: merged with the cells above
  Border top, left, bottom, right_;                    // \clbrdrt, \clbrdrl, \clbrdrb, \clbrdrr
  Border diagonalDown, diagonalUp;                     // \cldglu from the top left, \cldgll from the bottom left
  std::optional<Color> shading;                       // \clcbpatN
  // \clshdngN, hundredths of a percent of \clcfpatN over \clcbpatN; -1 when not given
  std::optional<Color> patternColor;
  int shadingPercent = -1;
  // \clcbpatrawN, \clcfpatrawN, \clshdngrawN: the same as the file's own colours beside theme colours
  std::optional<Color> rawShading, rawPatternColor;
  int rawShadingPercent = -1;
  CellAlign verticalAlign = CellAlign::Top;
  Padding padding;
  // \clwWidthN and its unit \clftsWidthN: 0 none, 1 automatic, 2 fiftieths of a percent, 3 twips.
  int preferredWidth = 0, preferredWidthUnit = 0;
  std::string words;  // the cell's words kept as they came (text direction, fitting, patterns...), each with its "\\"
  bool operator==(const CellFormat&) const = default;
};

// A table row's definition, from \trowd to its \row: each row has its own cells and widths.
struct RowFormat {
  int gap = 0, left = 0;  // \trgaphN, \trleftN
  int align = 0;          // \trql 0, \trqc 1, \trqr 2: where the row stands between the margins
  int height = 0;         // \trrhN: at least N twips, exactly -N when negative, 0 as its text needs
  bool header = false;    // \trhdr: repeated at the top of each page
  bool keep = false;      // \trkeep: not split across pages
  int autofit = 0;        // \trautofitN
  // \trwWidthN and its unit \trftsWidthN: 0 none, 1 automatic, 2 fiftieths of a percent, 3 twips.
  int preferredWidth = 0, preferredWidthUnit = 0;
  std::vector<CellFormat> cells;
  Border top, left_, bottom, right, horizontal, vertical;  // \trbrdrt, l, b, r, h, v
  Padding padding;
  std::optional<Color> shading, patternColor;  // \trcbpatN, \trcfpatN
  int shadingPercent = -1;                     // \trshdngN; -1 when not given
  std::string words;  // the row's words kept as they came (spacing, indent, look, position...), each with its "\\"
  bool operator==(const RowFormat&) const = default;
};

enum class PictureFormat { Png, Jpeg };

enum class KeptPlace { Document, Inline };

}  // namespace rtf
