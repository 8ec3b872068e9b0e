/*
 * Maps the name of an RTF control word to the row that tells the reader how to treat it: its kind,
 * its action and, in some rows, a number. The rows are a constant table, and Index hashes their
 * names into a fixed array of pointers on the first call of ControlWord::find(). After that
 * nothing is written, so a lookup is a hash, a walk over neighbouring slots and a comparison of
 * names. A name without a row gives nullptr, which callers must expect.
 */
#include "rtf/ControlWord.h"

#include "rtf/Format.h"

#include <array>
#include <cstdint>

namespace rtf {
namespace {

using K = Kind;
using A = Action;

// Every word the reader acts on. Anything else is ignored; an unknown word after \* skips its group.
constexpr ControlWord kWords[] = {
    {"rtf", K::Flag, A::Rtf},
    {"ansi", K::Flag, A::Ansi},
    {"mac", K::Flag, A::Mac},
    {"pc", K::Flag, A::Pc},
    {"pca", K::Flag, A::Pca},
    {"ansicpg", K::Value, A::AnsiCodePage, 1252},
    {"deff", K::Value, A::DefaultFont, 0},
    {"uc", K::Value, A::UnicodeSkip, 1},
    {"u", K::Value, A::Unicode, 0},

    {"fcharset", K::Value, A::FontCharset, 0},
    {"cpg", K::Value, A::FontCodePage, 1252},
    {"fnil", K::Flag, A::FontFamilyKind, int(FontFamily::Nil)},
    {"froman", K::Flag, A::FontFamilyKind, int(FontFamily::Roman)},
    {"fswiss", K::Flag, A::FontFamilyKind, int(FontFamily::Swiss)},
    {"fmodern", K::Flag, A::FontFamilyKind, int(FontFamily::Modern)},
    {"fscript", K::Flag, A::FontFamilyKind, int(FontFamily::Script)},
    {"fdecor", K::Flag, A::FontFamilyKind, int(FontFamily::Decor)},
    {"ftech", K::Flag, A::FontFamilyKind, int(FontFamily::Tech)},
    {"fbidi", K::Flag, A::FontFamilyKind, int(FontFamily::Bidi)},
    {"fprq", K::Value, A::FontPitch, 0},
    {"red", K::Value, A::Red, 0},
    {"green", K::Value, A::Green, 0},
    {"blue", K::Value, A::Blue, 0},

    {"plain", K::Flag, A::Plain},
    {"f", K::Value, A::Font, 0},
    {"fs", K::Value, A::FontSize, 24},
    {"b", K::Toggle, A::Bold},
    {"i", K::Toggle, A::Italic},
    {"ul", K::Toggle, A::Underline, int(Underline::Single)},
    {"ulw", K::Toggle, A::Underline, int(Underline::Words)},
    {"uldb", K::Toggle, A::Underline, int(Underline::Double)},
    {"uld", K::Toggle, A::Underline, int(Underline::Dotted)},
    {"uldash", K::Toggle, A::Underline, int(Underline::Dash)},
    {"uldashd", K::Toggle, A::Underline, int(Underline::DashDot)},
    {"uldashdd", K::Toggle, A::Underline, int(Underline::DashDotDot)},
    {"ulldash", K::Toggle, A::Underline, int(Underline::LongDash)},
    {"ulth", K::Toggle, A::Underline, int(Underline::Thick)},
    {"ulthd", K::Toggle, A::Underline, int(Underline::ThickDotted)},
    {"ulthdash", K::Toggle, A::Underline, int(Underline::ThickDash)},
    {"ulthdashd", K::Toggle, A::Underline, int(Underline::ThickDashDot)},
    {"ulthdashdd", K::Toggle, A::Underline, int(Underline::ThickDashDotDot)},
    {"ulthldash", K::Toggle, A::Underline, int(Underline::ThickLongDash)},
    {"ulwave", K::Toggle, A::Underline, int(Underline::Wave)},
    {"ulhwave", K::Toggle, A::Underline, int(Underline::HeavyWave)},
    {"ululdbwave", K::Toggle, A::Underline, int(Underline::DoubleWave)},
    {"ulnone", K::Flag, A::UnderlineNone},
    {"strike", K::Toggle, A::Strike},
    {"striked", K::Toggle, A::DoubleStrike},
    {"caps", K::Toggle, A::Caps},
    {"scaps", K::Toggle, A::SmallCaps},
    {"expnd", K::Value, A::Expand, 0},
    {"expndtw", K::Value, A::ExpandTwips, 0},
    {"charscalex", K::Value, A::ScaleX, 100},
    {"cf", K::Value, A::Color, 0},
    {"highlight", K::Value, A::Background, 0},
    {"cb", K::Value, A::Shading, 0},
    {"chcbpat", K::Value, A::Shading, 0},
    {"v", K::Toggle, A::Hidden},
    {"super", K::Flag, A::Superscript},
    {"sub", K::Flag, A::Subscript},
    {"nosupersub", K::Flag, A::NoSuperSub},
    {"up", K::Value, A::Up, 6},
    {"dn", K::Value, A::Down, 6},

    {"pard", K::Flag, A::Pard},
    {"ql", K::Flag, A::AlignLeft},
    {"qc", K::Flag, A::AlignCenter},
    {"qr", K::Flag, A::AlignRight},
    {"qj", K::Flag, A::AlignJustify},
    {"qd", K::Flag, A::AlignJustify},
    {"li", K::Value, A::LeftIndent, 0},
    {"lin", K::Value, A::LeftIndent, 0},
    {"ri", K::Value, A::RightIndent, 0},
    {"rin", K::Value, A::RightIndent, 0},
    {"fi", K::Value, A::FirstLineIndent, 0},
    {"sb", K::Value, A::SpaceBefore, 0},
    {"sa", K::Value, A::SpaceAfter, 0},
    {"sl", K::Value, A::LineSpacing, 0},
    {"slmult", K::Value, A::LineSpacingMultiple, 0},
    {"tqr", K::Flag, A::TabAlign, int(TabAlignment::Right)},
    {"tqc", K::Flag, A::TabAlign, int(TabAlignment::Center)},
    {"tqdec", K::Flag, A::TabAlign, int(TabAlignment::Decimal)},
    {"tldot", K::Flag, A::TabLeader, int(TabLeader::Dots)},
    {"tlhyph", K::Flag, A::TabLeader, int(TabLeader::Hyphens)},
    {"tlul", K::Flag, A::TabLeader, int(TabLeader::Underline)},
    {"tlth", K::Flag, A::TabLeader, int(TabLeader::Thick)},
    {"tleq", K::Flag, A::TabLeader, int(TabLeader::Equals)},
    {"tlmdot", K::Flag, A::TabLeader, int(TabLeader::MiddleDots)},
    {"tx", K::Value, A::TabPosition, 0},
    {"tb", K::Value, A::BarTab, 0},
    {"s", K::Value, A::Style, 0},
    {"cs", K::Value, A::CharacterStyle, 0},
    {"ts", K::Value, A::TableStyle, 0},
    {"sbasedon", K::Value, A::StyleBasedOn, 0},
    {"snext", K::Value, A::StyleNext, 0},
    {"intbl", K::Flag, A::InTable},
    {"itap", K::Value, A::TableDepth, 1},

    {"par", K::Flag, A::Par},
    {"line", K::Flag, A::Line},
    {"page", K::Flag, A::Page},
    {"sect", K::Flag, A::Page},
    {"cell", K::Flag, A::Cell},
    {"row", K::Flag, A::Row},
    {"nestcell", K::Flag, A::NestedCell},
    {"nestrow", K::Flag, A::NestedCell},
    {"tab", K::Symbol, A::Character, '\t'},
    {"emdash", K::Symbol, A::Character, 0x2014},
    {"endash", K::Symbol, A::Character, 0x2013},
    {"emspace", K::Symbol, A::Character, 0x2003},
    {"enspace", K::Symbol, A::Character, 0x2002},
    {"qmspace", K::Symbol, A::Character, 0x2005},
    {"lquote", K::Symbol, A::Character, 0x2018},
    {"rquote", K::Symbol, A::Character, 0x2019},
    {"ldblquote", K::Symbol, A::Character, 0x201C},
    {"rdblquote", K::Symbol, A::Character, 0x201D},
    {"bullet", K::Symbol, A::Character, 0x2022},
    {"zwj", K::Symbol, A::Character, 0x200D},
    {"zwnj", K::Symbol, A::Character, 0x200C},
    {"ltrmark", K::Symbol, A::Character, 0x200E},
    {"rtlmark", K::Symbol, A::Character, 0x200F},

    {"pngblip", K::Flag, A::PngBlip},
    {"jpegblip", K::Flag, A::JpegBlip},
    {"emfblip", K::Flag, A::OtherBlip},
    {"wmetafile", K::Flag, A::OtherBlip},
    {"macpict", K::Flag, A::OtherBlip},
    {"pmmetafile", K::Flag, A::OtherBlip},
    {"dibitmap", K::Flag, A::OtherBlip},
    {"wbitmap", K::Flag, A::OtherBlip},
    {"picwgoal", K::Value, A::PictureWidthGoal, 0},
    {"pichgoal", K::Value, A::PictureHeightGoal, 0},
    {"picscalex", K::Value, A::PictureScaleX, 100},
    {"picscaley", K::Value, A::PictureScaleY, 100},

    {"fonttbl", K::Destination, A::FontTable},
    {"falt", K::Destination, A::FontAlternative},
    {"panose", K::Destination, A::FontPanose},
    {"stylesheet", K::Destination, A::StyleSheet},
    {"colortbl", K::Destination, A::ColorTable},
    {"pict", K::Destination, A::Picture},
    {"fldrslt", K::Destination, A::Text},
    {"result", K::Destination, A::Text},
    {"shppict", K::Destination, A::Text},
    {"shprslt", K::Destination, A::Text},
    // Row properties of a nested table; some writers put the nested cells' text here too.
    {"nesttableprops", K::Destination, A::Text},
    {"listtext", K::Destination, A::ListText},
    {"pntext", K::Destination, A::ListText},
    {"listtable", K::Destination, A::ListTable},
    {"list", K::Destination, A::List},
    {"listlevel", K::Destination, A::ListLevel},
    {"leveltext", K::Destination, A::LevelText},
    {"listoverridetable", K::Destination, A::ListOverrideTable},
    {"listoverride", K::Destination, A::ListOverride},
    {"listid", K::Value, A::ListId, 0},
    {"levelnfc", K::Value, A::LevelFormat, 0},
    {"levelnfcn", K::Value, A::LevelFormat, 0},
    {"levelstartat", K::Value, A::LevelStart, 1},
    {"ls", K::Value, A::ListNumber, 0},
    {"ilvl", K::Value, A::ListLevelNumber, 0},
    {"levelnumbers", K::Destination, A::Skip},
    {"listname", K::Destination, A::Skip},
    {"listpicture", K::Destination, A::Skip},
    {"upr", K::Destination, A::UnicodeAlternatives},
    {"ud", K::Destination, A::UnicodeText},
    // Groups that never reach the text.
    {"aftncn", K::Destination, A::Skip},
    {"aftnsep", K::Destination, A::Skip},
    {"aftnsepc", K::Destination, A::Skip},
    {"annotation", K::Destination, A::Skip},
    {"atnauthor", K::Destination, A::Skip},
    {"atnid", K::Destination, A::Skip},
    {"author", K::Destination, A::Skip},
    {"buptim", K::Destination, A::Skip},
    {"colorschememapping", K::Destination, A::Skip},
    {"comment", K::Destination, A::Skip},
    {"creatim", K::Destination, A::Skip},
    {"datastore", K::Destination, A::Skip},
    {"doccomm", K::Destination, A::Skip},
    {"docvar", K::Destination, A::Skip},
    {"filetbl", K::Destination, A::Skip},
    {"fldinst", K::Destination, A::Skip},
    {"footer", K::Destination, A::Skip},
    {"footerf", K::Destination, A::Skip},
    {"footerl", K::Destination, A::Skip},
    {"footerr", K::Destination, A::Skip},
    {"footnote", K::Destination, A::Skip},
    {"ftncn", K::Destination, A::Skip},
    {"ftnsep", K::Destination, A::Skip},
    {"ftnsepc", K::Destination, A::Skip},
    {"generator", K::Destination, A::Skip},
    {"header", K::Destination, A::Skip},
    {"headerf", K::Destination, A::Skip},
    {"headerl", K::Destination, A::Skip},
    {"headerr", K::Destination, A::Skip},
    {"info", K::Destination, A::Skip},
    {"keywords", K::Destination, A::Skip},
    {"latentstyles", K::Destination, A::Skip},
    {"nonesttables", K::Destination, A::Skip},
    {"nonshppict", K::Destination, A::Skip},
    {"objclass", K::Destination, A::Skip},
    {"objdata", K::Destination, A::Skip},
    {"objname", K::Destination, A::Skip},
    {"operator", K::Destination, A::Skip},
    {"pgdsctbl", K::Destination, A::Skip},
    {"pn", K::Destination, A::Skip},
    {"pntxta", K::Destination, A::Skip},
    {"pntxtb", K::Destination, A::Skip},
    {"printim", K::Destination, A::Skip},
    {"private", K::Destination, A::Skip},
    {"revtbl", K::Destination, A::Skip},
    {"revtim", K::Destination, A::Skip},
    {"rsidtbl", K::Destination, A::Skip},
    {"subject", K::Destination, A::Skip},
    {"tc", K::Destination, A::Skip},
    {"template", K::Destination, A::Skip},
    {"themedata", K::Destination, A::Skip},
    {"title", K::Destination, A::Skip},
    {"txe", K::Destination, A::Skip},
    {"userprops", K::Destination, A::Skip},
    {"xe", K::Destination, A::Skip},
    {"xmlnstbl", K::Destination, A::Skip},
};

// An open-addressing hash of the rows: the reader looks up every control word, so this is on the hot path.
class Index {
 public:
  // Puts each row in the slot its name hashes to, or in the next empty one after it. Rows go in by
  // table order, so if two had the same name, the earlier would be found and the later never
  // reached. Nothing is removed afterwards, which lets find() take an empty slot as proof that a
  // name is absent.
  Index() {
    // The array has no initialiser of its own, and the loop below reads slots before it writes
    // them; in an Index outside static storage they would otherwise hold garbage.
    slots_.fill(nullptr);
    // By reference, as the slots keep the address of the row itself; a copy would be gone after
    // each turn.
    for (const ControlWord& word : kWords) {
      // While the slot is taken the row moves on by one, and the mask brings it round from 1023 to
      // 0. The name "b" hashes to 1021, so another name with that hash would try 1022, 1023 and
      // then 0.
      std::size_t i = hash(word.name);
      while (slots_[i]) i = (i + 1) & kMask;
      slots_[i] = &word;
    }
  }
  // Follows the path the constructor took for the same name, so a row that exists is met before an
  // empty slot. Names are matched whole and by case: "ul" does not find the row of "uldb", nor "B"
  // that of "b".
  const ControlWord* find(std::string_view name) const {
    // No end condition is needed: fewer than half the slots are filled, so an unknown name comes
    // to an empty one.
    for (std::size_t i = hash(name);; i = (i + 1) & kMask) {
      const ControlWord* word = slots_[i];
      // One return serves both ends, as the null of an empty slot is the answer for an unknown
      // word. The names have to be compared because different ones can share a hash or lie on each
      // other's path.
      if (!word || word->name == name) return word;
    }
  }

 private:
  static constexpr std::size_t kSize = 1024;
  // Works as a remainder only while kSize is a power of two: 1023 has the ten low bits set, so
  // 1024 & 1023 is 0.
  static constexpr std::size_t kMask = kSize - 1;
  // Guarantees empty slots, without which find() would never end for an unknown name, and keeps
  // the walks short. Up to 511 rows pass; a larger table needs kSize doubled.
  static_assert(std::size(kWords) < kSize / 2);
  // The 32-bit FNV-1a hash cut down to a slot number. The constructor and find() must both use it,
  // or rows would be sought where they were not put.
  static std::size_t hash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // The cast makes a byte from 0x80 up change only the low eight bits, even where char is
    // signed. The product wraps at 32 bits, which is well defined for unsigned numbers.
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    // The mask keeps ten bits, so higher ones are folded in first to have a say in the slot. For
    // "b", h is 0xE70C2DE5 and h >> 15 is 0x1CE18; together they give 0xE70DE3FD, whose low ten
    // bits are 0x3FD, slot 1021.
    return (h ^ (h >> 15)) & kMask;
  }
  // Null marks an empty slot. The others point into kWords, which lives as long as the program, so
  // neither they nor the pointers handed out can dangle.
  std::array<const ControlWord*, kSize> slots_;
};

}  // namespace

// Takes the bare name, since the rows hold neither the backslash nor the number that may follow:
// \fs24 is looked up as "fs". The row returned is shared and constant, and the caller does not own
// it.
const ControlWord* ControlWord::find(std::string_view name) {
  // Built on the first call; the language makes other threads that arrive meanwhile wait until it
  // is complete. From then on it is only read, so lookups need no lock.
  static const Index index;
  return index.find(name);
}

}  // namespace rtf
