#include "rtf/Writer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "rtf/BoxText.h"
#include "rtf/CodePage.h"
#include "rtf/ColorWords.h"
#include "rtf/Escape.h"
#include "rtf/FontWords.h"
#include "rtf/ListLevels.h"
#include "rtf/ListTable.h"
#include "rtf/TokenRecorder.h"
#include "rtf/Utf8.h"

namespace rtf {
namespace {

// Lines break at a space past kSoftLineLength, and anywhere between tokens past kHardLineLength.
constexpr std::size_t kSoftLineLength = 80;
constexpr std::size_t kHardLineLength = 160;
// The default font of a document whose sink was told of none.
const Font kDefaultFont{"Times New Roman", {FontFamily::Roman, 204, -1, {}, {}}};
constexpr int kTableWidth = 9360;  // twips: 6.5 inches, a Letter page inside one-inch margins

struct PixelSize {
  int width = 0, height = 0;
};

unsigned bigEndian(std::string_view data, std::size_t at, int bytes) {
  unsigned value = 0;
  for (int i = 0; i < bytes; ++i)
    value = value << 8 | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
  return value;
}

// The image's size in pixels from its header (PNG's IHDR, JPEG's start of frame); zero when it has none.
PixelSize pixelSize(PictureFormat format, std::string_view data) {
  if (format == PictureFormat::Png) {
    if (data.size() < 24 || data.substr(12, 4) != "IHDR") return {};
    return {static_cast<int>(bigEndian(data, 16, 4) & 0x7FFFFFFF),
            static_cast<int>(bigEndian(data, 20, 4) & 0x7FFFFFFF)};
  }
  for (std::size_t at = 2; at + 9 <= data.size();) {
    if (static_cast<unsigned char>(data[at]) != 0xFF) return {};
    const unsigned marker = static_cast<unsigned char>(data[at + 1]);
    const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame)
      return {static_cast<int>(bigEndian(data, at + 7, 2)), static_cast<int>(bigEndian(data, at + 5, 2))};
    at += 2 + bigEndian(data, at + 2, 2);
  }
  return {};
}

bool isPlainAscii(unsigned char b) { return b >= 0x20 && b < 0x7F && b != '\\' && b != '{' && b != '}'; }

void appendNumber(std::string& out, std::string_view word, int value) {
  char digits[12];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  out += word;
  out.append(digits, static_cast<std::size_t>(end.ptr - digits));
}

constexpr std::string_view kFamilyWords[] = {"\\fnil", "\\froman", "\\fswiss", "\\fmodern",
                                             "\\fscript", "\\fdecor", "\\ftech", "\\fbidi"};
constexpr std::string_view kUnderlineWords[] = {
    "\\ulnone", "\\ul", "\\ulw", "\\uldb", "\\uld", "\\uldash", "\\uldashd", "\\uldashdd",
    "\\ulldash", "\\ulth", "\\ulthd", "\\ulthdash", "\\ulthdashd", "\\ulthdashdd", "\\ulthldash",
    "\\ulwave", "\\ulhwave", "\\ululdbwave"};
constexpr std::string_view kTabAlignmentWords[] = {"", "\\tqc", "\\tqr", "\\tqdec", ""};
constexpr std::string_view kTabLeaderWords[] = {"", "\\tldot", "\\tlhyph", "\\tlul", "\\tlth", "\\tleq", "\\tlmdot"};

void appendToggle(std::string& out, std::string_view word, bool on) {
  out += word;
  if (!on) out += '0';
}

void appendTab(std::string& out, const TabStop& tab) {
  out += kTabLeaderWords[static_cast<int>(tab.leader)];
  if (tab.alignment == TabAlignment::Bar) {
    appendNumber(out, "\\tb", tab.position);
  } else {
    out += kTabAlignmentWords[static_cast<int>(tab.alignment)];
    appendNumber(out, "\\tx", tab.position);
  }
}

// A font whose bytes every reader of this file decodes as Windows-1251: its text may be written as \'xx.
bool isCyrillic(const FontTraits& t) {
  return t.codePage == CodePage::kWritten || (t.codePage == 0 && (t.charset == 204 || t.charset == -1));
}

// The words that make `base` (what \pard and \sN leave) into `p`. Every property that is not the default is
// written even where `base` has it already, since other readers do not all give a paragraph its style's
// formatting. Tab stops only add up: those of `base` that `p` does not begin with stay.
void appendParagraphWords(std::string& out, const ParagraphFormat& p, const ParagraphFormat& base,
                          const BoxText::ColorNumber& colorNumber) {
  static const ParagraphFormat kDefault;
  auto needed = [&](auto member) { return p.*member != base.*member || p.*member != kDefault.*member; };
  if (needed(&ParagraphFormat::alignment)) {
    constexpr std::string_view kWords[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    out += kWords[static_cast<int>(p.alignment)];
  }
  // A list item's indents that it sets to zero stay set: without them its level's would count.
  auto indent = [&](auto member, std::uint8_t zero) {
    return needed(member) || (p.list.number > 0 && (p.zeroIndents & zero) != 0);
  };
  if (indent(&ParagraphFormat::leftIndent, ParagraphFormat::kZeroLeft)) appendNumber(out, "\\li", p.leftIndent);
  if (indent(&ParagraphFormat::rightIndent, ParagraphFormat::kZeroRight)) appendNumber(out, "\\ri", p.rightIndent);
  if (indent(&ParagraphFormat::firstLineIndent, ParagraphFormat::kZeroFirst))
    appendNumber(out, "\\fi", p.firstLineIndent);
  if (needed(&ParagraphFormat::spaceBefore)) appendNumber(out, "\\sb", p.spaceBefore);
  if (needed(&ParagraphFormat::spaceAfter)) appendNumber(out, "\\sa", p.spaceAfter);
  if (needed(&ParagraphFormat::lineSpacing) || needed(&ParagraphFormat::lineSpacingMultiple)) {
    appendNumber(out, "\\sl", p.lineSpacing);
    appendNumber(out, "\\slmult", p.lineSpacingMultiple ? 1 : 0);
  }
  if (needed(&ParagraphFormat::outlineLevel)) appendNumber(out, "\\outlinelevel", p.outlineLevel);
  if (needed(&ParagraphFormat::keptWords)) out += p.keptWords;
  if (p.box || base.box) {
    static const ParagraphBox kNone;
    BoxText::appendParagraph(out, p.box ? *p.box : kNone, base.box ? *base.box : kNone, colorNumber);
  }
  const bool extends = p.tabs.size() >= base.tabs.size() && std::equal(base.tabs.begin(), base.tabs.end(), p.tabs.begin());
  for (std::size_t i = extends ? base.tabs.size() : 0; i < p.tabs.size(); ++i) appendTab(out, p.tabs[i]);
}

// `words` with a line break before each control word that would begin past kSoftLineLength; readers ignore line
// breaks between words.
std::string wrapped(const std::string& words) {
  std::string out;
  std::size_t column = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] == '\\' && column >= kSoftLineLength && (i == 0 || words[i - 1] != '\\')) {
      out += "\r\n";
      column = 0;
    }
    out += words[i];
    ++column;
  }
  return out;
}

// A name is read in its own entry's code page.
void appendFontName(std::string& out, std::string_view utf8, bool cyrillic) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = Utf8::next(utf8, pos);
    if (c < 0x20) continue;  // control characters name nothing, and the reader drops them
    if (c == ';')
      out += "\\'3b";  // a plain ';', or \\u59 as other readers take it, would end the name
    else if (cyrillic)
      appendEscaped(out, c);
    else
      appendEscapedAsUnicode(out, c);
  }
}

}  // namespace

class Writer::Impl {
 public:
  // Text is encoded a piece at a time into a buffer. `Units`: UTF-8 or UTF-16; `Format`: a CharFormat, or the
  // number formatNumber gave one.
  template <typename Units, typename Format>
  void text(Units units, const Format& format) {
    if (done_) return;
    applyFormat(format);
    if (encoded_.empty()) encoded_.resize(kPieceUnits * kMostPerUnit + 2);
    bool endsPlain = false;
    while (!units.empty()) {
      const std::size_t n = pieceLength(units);
      endsPlain = encodePiece(units.substr(0, n));
      units.remove_prefix(n);
    }
    // Plain text that ends exactly at the hard length ends its line.
    if (endsPlain && paragraph_.size() - lineStart_ == kHardLineLength) newLine();
  }

  // At most kPieceUnits, ending where a character ends: a surrogate pair stays whole, and so does a valid UTF-8
  // sequence (three continuation bytes before the cut leave none that spans it).
  static std::size_t pieceLength(std::u16string_view text) {
    std::size_t n = std::min(text.size(), kPieceUnits);
    if (n < text.size() && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    return n;
  }
  static std::size_t pieceLength(std::string_view text) {
    std::size_t n = std::min(text.size(), kPieceUnits);
    for (int back = 0; back < 3 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80; ++back) --n;
    return n;
  }

  static char32_t nextCharacter(std::string_view text, std::size_t& i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      ++i;
      return byte;
    }
    return Utf8::next(text, i);
  }
  static char32_t nextCharacter(std::u16string_view text, std::size_t& i) {
    char32_t c = text[i++];
    if (c < 0xD800 || c > 0xDFFF) return c;
    if (c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
      return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00u);
    return '?';  // what UTF-8 makes of a lone surrogate
  }

  // Appends `text` to the open paragraph character by character, with a line break before plain text (printable
  // ASCII but for \\, { and }) at or past kHardLineLength, or at a space at or past kSoftLineLength, and before
  // any other character at or past kHardLineLength. True when the last character was plain text.
  template <typename Units>
  bool encodePiece(Units text) {
    char* const buffer = encoded_.data();
    char* p = buffer;
    const std::size_t base = paragraph_.size();
    std::size_t lineStart = lineStart_;
    const auto breakLine = [&] {
      if (firstLineLength_ == std::string::npos) firstLineLength_ = base + static_cast<std::size_t>(p - buffer);
      *p++ = '\r';
      *p++ = '\n';
      lineStart = base + static_cast<std::size_t>(p - buffer);
    };
    bool plain = false;
    for (std::size_t i = 0; i < text.size();) {
      const std::size_t column = base + static_cast<std::size_t>(p - buffer) - lineStart;
      const char32_t c = nextCharacter(text, i);
      plain = c < 0x80 && isPlainAscii(static_cast<unsigned char>(c));
      if (column >= kHardLineLength || (plain && c == ' ' && column >= kSoftLineLength)) breakLine();
      if (plain) {
        *p++ = static_cast<char>(c);
      } else if (cyrillicFont_ && c >= 0x0410 && c <= 0x044F) {
        // What appendEscaped writes for А..я, the bulk of Russian text, without its general search.
        static constexpr char kHex[] = "0123456789abcdef";
        const unsigned byte = static_cast<unsigned>(c - 0x0410 + 0xC0);
        p[0] = '\\';
        p[1] = '\'';
        p[2] = kHex[byte >> 4];
        p[3] = kHex[byte & 15];
        p += 4;
      } else {
        escaped_.clear();
        if (cyrillicFont_) appendEscaped(escaped_, c);
        else appendEscapedAsUnicode(escaped_, c);
        std::memcpy(p, escaped_.data(), escaped_.size());
        p += escaped_.size();
      }
    }
    paragraph_.append(buffer, static_cast<std::size_t>(p - buffer));
    lineStart_ = lineStart;
    return plain;
  }

  // The default font is font 0; text written before it came was written for the one it replaced.
  void defaultFont(const Font& font) {
    if (done_ || fonts_.size() > 1 || !paragraph_.empty() || !body_.empty() || !parts_.empty()) return;
    fonts_[0] = font;
    fontNumbers_.clear();
    fontNumbers_.emplace(fontKey(font), 0);
    cyrillicFont_ = isCyrillic(font.traits);
    // What is the default font has changed.
    for (std::size_t i = 0; i < given_.size(); ++i) numbered_[i] = normalized(given_[i]);
    changes_.clear();
    currentNumber_ = -1;
  }

  // Text and kept RTF in the default font of a file that names none came in `codePage`: font 0 says so, as a
  // font without a charset of its own (and so without the charset's page, which would outweigh it elsewhere).
  void defaultCodePage(int codePage) {
    if (codePage == CodePage::kWritten) return;
    Font font = fonts_[0];
    font.traits.charset = -1;
    font.traits.codePage = codePage;
    defaultFont(font);
  }

  // Kept for the header; each paragraph style's formatting is what \sN gives its paragraphs.
  void styleSheet(const std::vector<Style>& styles) {
    if (done_ || !styles_.empty()) return;
    styles_ = styles;
    for (std::size_t i = 0; i < styles_.size(); ++i) {
      Style& style = styles_[i];
      style.paragraph.tableDepth = 0;
      style.paragraph.style = style.kind == StyleKind::Paragraph ? style.number : 0;
      if (style.kind == StyleKind::Paragraph) paragraphStyles_.try_emplace(style.number, i);
      if (style.kind == StyleKind::Character && (style.statedDefaults & StatedDefaults::kColor))
        automaticCharacterStyles_.push_back(style.number);
    }
  }

  void lineBreak(int format) {
    if (known(format)) lineBreak(numbered_[static_cast<std::size_t>(format)]);
  }

  void lineBreak(const CharFormat& format) {
    if (done_) return;
    applyFormat(format);
    putToken("\\line ");
  }

  void paragraphEnd(const ParagraphFormat& paragraph, int mark) {
    if (known(mark)) paragraphEnd(paragraph, numbered_[static_cast<std::size_t>(mark)]);
  }

  void paragraphEnd(const ParagraphFormat& paragraph, const CharFormat& mark) {
    if (done_) return;
    // A mark's own tracked change closes its group after the mark, as word processors write it; the group
    // began after the paragraph's \pard, so its end takes back nothing of the paragraph.
    applyFormat(mark);
    if (repeatPrefix_) putToken(paragraphPrefix(paragraph));
    // A paragraph mark in superscript or subscript, bare, makes LibreOffice join the next paragraph to this one
    // and drop the raised text; in a group of its own it does not.
    putToken(current_.verticalAlign == VerticalAlign::Baseline ? "\\par" : "{\\par}");
    closeRevision();
    if (paragraph.tableDepth > 0) openRow();
    finishParagraph(paragraph);
  }

  void cellEnd(const ParagraphFormat& paragraph) {
    if (done_) return;
    closeRevision();
    if (repeatPrefix_) putToken(paragraphPrefix(paragraph));
    const int depth = std::max(paragraph.tableDepth, 1);
    putToken(depth > 1 ? "\\nestcell" : "\\cell");
    openRow();
    ++cellsAt(depth);
    finishParagraph(paragraph);
  }

  // Written as the row's \\trowd..\\cellx in place of cells of equal width.
  void rowDefinition(const RowFormat& row) {
    if (done_) return;
    rowDefinition_ = row;
  }

  void rowEnd(int depth) {
    if (done_) return;
    closeRevision();
    openRow();
    putPendingBeforeRow();
    if (depth > 1) {
      putNestedRow(depth);
      return;
    }
    closeRow();
    body_ += "\\row";
  }

  // Content after the row's last cell stays before the row's end, in a paragraph the next paragraph end closes.
  // What waits for the next paragraph goes first: a section's words there would end the paragraph.
  void putPendingBeforeRow() {
    if (!beforeParagraph_.empty()) {
      row_ += "\r\n";
      row_ += beforeParagraph_;
      row_.resize(row_.size() - 2);
      beforeParagraph_.clear();
    }
    if (!paragraph_.empty()) {
      row_ += "\r\n\\pard ";
      row_ += paragraph_;
      rowDepth_ = 0;
      ++paragraphs_;  // a field open in it ends after other paragraph words
      paragraph_.clear();
      lineStart_ = 0;
      firstLineLength_ = std::string::npos;
      // The next paragraph's words start from the formatting this text leaves, as after a paragraph's end.
      paragraphStart_ = current_;
    }
  }

  // A nested table's row ends with its definition, as Word writes it; readers without nested tables skip the
  // definition and take the paragraph mark after it.
  void putNestedRow(int depth) {
    std::string words = "\\pard\\intbl";
    appendNumber(words, "\\itap", depth);
    words += "{\\*\\nesttableprops";
    words += rowDefinitionWords(definitionOrEqual(cellsAt(depth)));
    words += "\\nestrow}{\\nonesttables\\par}";
    row_ += "\r\n";
    row_ += wrapped(words);
    rowDepth_ = depth;
    ++paragraphs_;
    cellsAt(depth) = 0;
  }

  void picture(PictureFormat format, std::string_view data, int widthTwips, int heightTwips) {
    if (done_ || data.empty()) return;
    // Written as the reader keeps a picture it reads, so that a save of that reading gives the same bytes.
    TokenRecorder group;
    group.start(false);
    group.controlWord("pict", false, 0);
    group.controlWord(format == PictureFormat::Png ? "pngblip" : "jpegblip", false, 0);
    // Readers that size pictures from \picw and \pich find the image's own size there.
    if (const PixelSize size = pixelSize(format, data); size.width > 0 && size.height > 0) {
      group.controlWord("picw", true, size.width);
      group.controlWord("pich", true, size.height);
    }
    if (widthTwips > 0) group.controlWord("picwgoal", true, widthTwips);
    if (heightTwips > 0) group.controlWord("pichgoal", true, heightTwips);
    group.binary(data);
    group.groupClose();
    keptPicture(group.take());
  }

  void fontTable(const std::map<int, Font>& fonts) {
    if (!done_) keptFonts_ = std::make_shared<const std::map<int, Font>>(fonts);
  }

  void colorTable(const std::vector<std::optional<Color>>& colors) {
    if (!done_) keptColors_ = std::make_shared<const std::vector<std::optional<Color>>>(colors);
  }

  // Kept RTF names the fonts and colours of the file it came from by that file's numbers; this file has its own.
  std::string_view withOwnNumbers(std::string_view rtf) {
    const bool fonts = keptFonts_ && FontWords::mayHold(rtf);
    const bool colors = keptColors_ && ColorWords::mayHold(rtf);
    if (!fonts && !colors) return rtf;
    std::string out(rtf);
    if (fonts) out = FontWords::renumbered(out, [this](int number) { return ownFontNumber(number); });
    if (colors) out = ColorWords::renumbered(out, [this](std::string_view word, int number) {
      return ownColorNumber(word, number);
    });
    // A number of another length moves where the text's lines break when it is read again.
    renumbered_ = out != rtf ? TokenRecorder::recorded(out) : std::move(out);
    return renumbered_;
  }

  int ownFontNumber(int number) {
    const auto it = keptFonts_->find(number);
    if (it == keptFonts_->end()) return 0;  // a font the table lacks reads as the default one
    CharFormat font;
    font.fontFamily = it->second.name;
    font.fontTraits = it->second.traits;
    return findOrAddFont(font);
  }

  // An entry the table lacks is black for the text's own colour, as readers show it, and none for the others.
  int ownColorNumber(std::string_view word, int number) {
    const std::vector<std::optional<Color>>& table = *keptColors_;
    if (number >= 0 && static_cast<std::size_t>(number) < table.size()) return colorNumber(table[static_cast<std::size_t>(number)]);
    return word == "cf" && number >= 0 ? colorNumber(Color{}) : 0;
  }

  void kept(KeptPlace place, std::string_view rtf) {
    if (done_ || rtf.empty()) return;
    // The document's items are renumbered at the end: the default font, which is font 0, may come after them.
    if (place == KeptPlace::Document) {
      documentKept_.push_back({std::string(rtf), keptFonts_, keptColors_});
      return;
    }
    rtf = withOwnNumbers(rtf);
    // A numbering group is a property of its paragraph: after the \pard that would take it back.
    if (paragraph_.empty() && !isNumberingGroup(rtf)) {
      beforeParagraph_ += rtf;
      beforeParagraph_ += "\r\n";
      return;
    }
    putGroup(rtf);
  }

  static bool isNumberingGroup(std::string_view rtf) {
    return rtf.starts_with("{\\*\\pn") && rtf.size() > 6 && (rtf[6] == '\\' || rtf[6] == ' ');
  }

  // A note's mark in a group of its own, with the note: an automatic mark holds the note's group, as word
  // processors write it; a mark of the note's own comes closed before it, since a raised text that runs on
  // into the note is what LibreOffice takes for such a mark.
  void note(const Sink::Note& note, const CharFormat& markFormat) {
    if (done_ || note.rtf.empty()) return;
    // A tracked change's group never crosses the note's; the mark's own change is in the mark's group.
    closeRevision();
    CharFormat mark = markFormat;
    const Revision own = mark.revision;
    mark.revision = current_.revision;
    const CharFormat outside = current_;
    const bool cyrillic = cyrillicFont_;
    breakIfLong(false);
    paragraph_ += '{';
    applyFormat(mark);
    if (own != current_.revision) putRevisionWords(own);
    mark.revision = own;
    if (note.mark.empty()) {
      putToken("\\chftn");
      putGroup(withOwnNumbers(note.rtf));
      paragraph_ += '}';
    } else {
      text(note.mark, mark);
      paragraph_ += '}';
      putGroup(withOwnNumbers(note.rtf));
    }
    current_ = outside;
    currentNumber_ = -1;
    cyrillicFont_ = cyrillic;
  }

  // RTF text on a line of its own start; its own lines count as the paragraph's.
  void putGroup(std::string_view rtf) {
    newLine();
    paragraph_ += rtf;
    if (const std::size_t end = rtf.rfind('\n'); end != std::string_view::npos)
      lineStart_ = paragraph_.size() - (rtf.size() - end - 1);
  }

  void fieldStart(std::string_view rtf) {
    if (done_) return;
    rtf = withOwnNumbers(rtf);
    closeRevision();
    breakIfLong(false);
    paragraph_ += "{\\field";
    paragraph_ += rtf.empty() ? std::string_view("{\\*\\fldinst}") : rtf;
    if (const std::size_t end = rtf.rfind('\n'); end != std::string_view::npos)
      lineStart_ = paragraph_.size() - (rtf.size() - end - 1);
    paragraph_ += "{\\fldrslt ";
    fields_.push_back({current_, cyrillicFont_, paragraphs_});
  }

  void keptPicture(std::string_view rtf) {
    if (done_ || rtf.empty()) return;
    rtf = withOwnNumbers(rtf);
    if (paragraph_.size() > lineStart_) newLine();
    // A shape straight in a framed paragraph makes some readers drop the frame; in a group of its own, as
    // word processors write it, it keeps it. The group reads back as the same shape.
    const bool shape = isShape(rtf);
    if (shape) paragraph_ += '{';
    paragraph_ += rtf;
    if (const std::size_t end = rtf.rfind('\n'); end != std::string_view::npos)
      lineStart_ = paragraph_.size() - (rtf.size() - end - 1);
    if (shape) paragraph_ += '}';
  }

  static bool isShape(std::string_view rtf) {
    constexpr std::string_view kShape = "{\\shp";
    return rtf.substr(0, kShape.size()) == kShape &&
           (rtf.size() == kShape.size() || !std::isalpha(static_cast<unsigned char>(rtf[kShape.size()])));
  }

  void fieldEnd() {
    if (done_ || fields_.empty()) return;
    closeRevision();
    paragraph_ += "}}";
    // The groups' end takes back the formatting inside them, a paragraph's too.
    current_ = fields_.back().format;
    cyrillicFont_ = fields_.back().cyrillicFont;
    currentNumber_ = -1;
    if (fields_.back().paragraph != paragraphs_) repeatPrefix_ = true;
    fields_.pop_back();
  }

  std::size_t read(char* out, std::size_t max) {
    if (!done_) finishDocument();
    std::size_t copied = 0;
    while (copied < max && part_ < parts_.size()) {
      const std::string& part = parts_[part_];
      const std::size_t n = std::min(max - copied, part.size() - partOffset_);
      std::memcpy(out + copied, part.data() + partOffset_, n);
      copied += n;
      partOffset_ += n;
      if (partOffset_ == part.size()) {
        ++part_;
        partOffset_ = 0;
      }
    }
    return copied;
  }

 private:
  // What the reader makes of `format`: the sizes it takes, and the default font as no font of its own.
  CharFormat normalized(const CharFormat& format) const {
    CharFormat f = format;
    f.sizeHalfPoints = std::clamp(f.sizeHalfPoints, 1, 32767);
    if (f.fontFamily.empty() || (f.fontFamily == fonts_[0].name && f.fontTraits == fonts_[0].traits)) {
      f.fontFamily.clear();
      f.fontTraits = {};
    }
    return f;
  }

  bool isNormal(const CharFormat& f) const {
    if (f.sizeHalfPoints < 1 || f.sizeHalfPoints > 32767) return false;
    if (f.fontFamily.empty()) return f.fontTraits == FontTraits{};
    return f.fontFamily != fonts_[0].name || f.fontTraits != fonts_[0].traits;
  }

  void applyFormat(const CharFormat& format) {
    if (format == current_) return;
    if (format.revision != current_.revision) {
      switchRevision(format.revision);
      if (format == current_) return;
    }
    if (!isNormal(format)) {
      const CharFormat f = normalized(format);
      if (f != current_) applyNormalFormat(f);
      return;
    }
    applyNormalFormat(format);
  }

  // A tracked change is written as a group of its own, as word processors write it: some readers end one only
  // at its group's end. The group closes before a paragraph's or a cell's end and before a field, so that it
  // never takes back a paragraph's properties or crosses a field's groups.
  [[gnu::cold]] void switchRevision(const Revision& revision) {
    closeRevision();
    if (revision == Revision{}) return;
    putToken("{");
    revisionOpen_ = true;
    outsideRevision_ = current_;
    cyrillicOutsideRevision_ = cyrillicFont_;
    revisionFields_ = fields_.size();
    putRevisionWords(revision);
  }

  [[gnu::cold]] void putRevisionWords(const Revision& revision) {
    std::string words;
    appendRevisionWords(words, current_.revision, revision);
    words += ' ';
    putToken(words);
    current_.revision = revision;
    currentNumber_ = -1;
  }

  void closeRevision() {
    if (!revisionOpen_ || revisionFields_ != fields_.size()) return;
    paragraph_ += '}';
    current_ = outsideRevision_;
    cyrillicFont_ = cyrillicOutsideRevision_;
    currentNumber_ = -1;
    revisionOpen_ = false;
  }

  void applyNormalFormat(const CharFormat& f) {
    std::string words = formatWords(current_, f);
    words += ' ';
    putToken(words);
    current_ = f;
    currentNumber_ = -1;
  }


  // Between numbered formats without tracked changes, the words from one to another are made once.
  void applyFormat(int number) {
    if (number == currentNumber_ || !known(number)) return;
    const CharFormat& next = numbered_[static_cast<std::size_t>(number)];
    if (currentNumber_ < 0 || revisionOpen_ || next.revision != Revision{} || current_.revision != Revision{}) {
      applyFormat(next);
      currentNumber_ = next.revision == Revision{} && !revisionOpen_ ? number : -1;
      return;
    }
    const std::uint64_t key = static_cast<std::uint64_t>(currentNumber_) << 32 | static_cast<std::uint32_t>(number);
    auto it = changes_.find(key);
    if (it == changes_.end()) it = changes_.emplace(key, change(next)).first;
    if (!it->second.words.empty()) putToken(it->second.words);
    if (it->second.cyrillicFont >= 0) cyrillicFont_ = it->second.cyrillicFont == 1;
    current_ = next;
    currentNumber_ = number;
  }

  // What applyNormalFormat(next) writes and makes cyrillicFont_, from the current format.
  struct FormatChange {
    std::string words;      // empty: the formats are the same
    int cyrillicFont = -1;  // -1: the font stays
  };
  FormatChange change(const CharFormat& next) {
    FormatChange out;
    if (next == current_) return out;
    const bool cyrillic = cyrillicFont_;
    out.words = formatWords(current_, next);
    out.words += ' ';
    if (next.fontFamily != current_.fontFamily || next.fontTraits != current_.fontTraits) out.cyrillicFont = cyrillicFont_;
    cyrillicFont_ = cyrillic;
    return out;
  }

 public:
  bool known(int number) const { return number >= 0 && static_cast<std::size_t>(number) < numbered_.size(); }

  int formatNumber(const CharFormat& format) {
    given_.push_back(format);
    numbered_.push_back(normalized(format));
    return static_cast<int>(numbered_.size() - 1);
  }

 private:


  // The words that change the reader's character formatting from `from` to `f` (both normalized).
  std::string formatWords(const CharFormat& from, const CharFormat& f) {
    std::string words;
    if (f.characterStyle != from.characterStyle) {
      appendNumber(words, "\\cs", f.characterStyle);
      if (!f.color && std::ranges::find(automaticCharacterStyles_, f.characterStyle) != automaticCharacterStyles_.end())
        words += "\\cf0";
    }
    if (f.fontFamily != from.fontFamily || f.fontTraits != from.fontTraits) {
      const int number = fontNumber(f);
      appendNumber(words, "\\f", number);
      cyrillicFont_ = isCyrillic(fonts_[static_cast<std::size_t>(number)].traits);
    }
    if (f.sizeHalfPoints != from.sizeHalfPoints) appendNumber(words, "\\fs", f.sizeHalfPoints);
    if (f.bold != from.bold) appendToggle(words, "\\b", f.bold);
    if (f.italic != from.italic) appendToggle(words, "\\i", f.italic);
    if (f.underline != from.underline) words += kUnderlineWords[static_cast<int>(f.underline)];
    if (f.strike != from.strike) appendToggle(words, "\\strike", f.strike);
    if (f.doubleStrike != from.doubleStrike) words += f.doubleStrike ? "\\striked1" : "\\striked0";
    if (f.caps != from.caps) appendToggle(words, "\\caps", f.caps);
    if (f.smallCaps != from.smallCaps) appendToggle(words, "\\scaps", f.smallCaps);
    if (f.color != from.color) appendNumber(words, "\\cf", colorNumber(f.color));
    if (f.underlineColor != from.underlineColor) appendNumber(words, "\\ulc", colorNumber(f.underlineColor));
    if (f.background != from.background) appendNumber(words, "\\highlight", colorNumber(f.background));
    if (f.box != from.box) BoxText::appendCharacter(words, from.box, f.box, colorNumbers());
    if (f.shading != from.shading || f.shadingWords != from.shadingWords) appendShadingWords(words, from, f);
    if (f.verticalAlign != from.verticalAlign || f.offsetHalfPoints != from.offsetHalfPoints) {
      if (f.offsetHalfPoints > 0) {
        appendNumber(words, "\\up", f.offsetHalfPoints);
      } else if (f.offsetHalfPoints < 0) {
        appendNumber(words, "\\dn", -f.offsetHalfPoints);
      } else {
        if (from.offsetHalfPoints != 0) words += "\\up0";  // \nosupersub leaves an offset on for some readers
        if (f.verticalAlign == VerticalAlign::Superscript) words += "\\super";
        else if (f.verticalAlign == VerticalAlign::Subscript) words += "\\sub";
        else if (from.offsetHalfPoints == 0) words += "\\nosupersub";
      }
    }
    if (f.expandQuarterPoints != from.expandQuarterPoints) {
      appendNumber(words, "\\expnd", f.expandQuarterPoints);
      appendNumber(words, "\\expndtw", f.expandQuarterPoints * 5);
    }
    if (f.scaleXPercent != from.scaleXPercent) appendNumber(words, "\\charscalex", f.scaleXPercent);
    if (f.hidden != from.hidden) appendToggle(words, "\\v", f.hidden);
    if (f.effects != from.effects) appendEffectWords(words, from.effects, f.effects);
    if (f.revision != from.revision) appendRevisionWords(words, from.revision, f.revision);
    return words;
  }

  // The shading goes out in the words it came in (a shading of our own in both); a word that no longer gives
  // it is reset first, since both words set the one shading.
  static std::optional<Color> shadingBy(const CharFormat& f, std::uint8_t word) {
    return f.shadingWords == 0 || (f.shadingWords & word) ? f.shading : std::nullopt;
  }

  void appendShadingWords(std::string& words, const CharFormat& from, const CharFormat& f) {
    constexpr std::pair<std::uint8_t, const char*> kWords[] = {{1, "\\chcbpat"}, {2, "\\cb"}};
    for (const bool resets : {true, false}) {
      for (const auto& [word, name] : kWords) {
        const std::optional<Color> now = shadingBy(f, word);
        if (now != shadingBy(from, word) && now.has_value() != resets) appendNumber(words, name, colorNumber(now));
      }
    }
  }

  [[gnu::cold]] static void appendEffectWords(std::string& words, std::uint8_t from, std::uint8_t effects) {
    constexpr std::pair<std::uint8_t, const char*> kWords[] = {{1, "\\outl"}, {2, "\\shad"}, {4, "\\embo"}, {8, "\\impr"}};
    for (const auto& [bit, name] : kWords)
      if ((from & bit) != (effects & bit)) appendToggle(words, name, (effects & bit) != 0);
  }

  // Tracked changes are rare: kept out of the text's path.
  [[gnu::cold]] static void appendRevisionWords(std::string& words, const Revision& from, const Revision& r) {
    if (r.inserted != from.inserted) appendToggle(words, "\\revised", r.inserted);
    if (r.author != from.author) appendNumber(words, "\\revauth", r.author);
    if (r.date != from.date) appendNumber(words, "\\revdttm", r.date);
    if (r.deleted != from.deleted) appendToggle(words, "\\deleted", r.deleted);
    if (r.deletionAuthor != from.deletionAuthor) appendNumber(words, "\\revauthdel", r.deletionAuthor);
    if (r.deletionDate != from.deletionDate) appendNumber(words, "\\revdttmdel", r.deletionDate);
    if (r.formatAuthor != from.formatAuthor) appendNumber(words, "\\crauth", r.formatAuthor);
    if (r.formatDate != from.formatDate) appendNumber(words, "\\crdate", r.formatDate);
  }

  static std::string fontKey(const Font& font) {
    const FontTraits& t = font.traits;
    std::string key = font.name;
    key += '\0';
    key += std::to_string(static_cast<int>(t.family)) + ',' + std::to_string(t.charset) + ',' + std::to_string(t.pitch) + ',' +
           std::to_string(t.codePage);
    key += '\0' + t.alternative + '\0' + t.panose;
    return key;
  }

  int fontNumber(const CharFormat& format) {
    if (format.fontFamily.empty()) return 0;
    // Formatted text switches among a few fonts: those are found without building a key.
    for (const int number : recentFonts_) {
      const Font& known = fonts_[static_cast<std::size_t>(number)];
      if (known.name == format.fontFamily && known.traits == format.fontTraits) return number;
    }
    const int number = findOrAddFont(format);
    recentFonts_[nextRecentFont_++ % recentFonts_.size()] = number;
    return number;
  }

  int findOrAddFont(const CharFormat& format) {
    const Font font{format.fontFamily, format.fontTraits};
    auto [it, added] = fontNumbers_.try_emplace(fontKey(font), static_cast<int>(fonts_.size()));
    if (added) fonts_.push_back(font);
    return it->second;
  }

  BoxText::ColorNumber colorNumbers() {
    return [this](const std::optional<Color>& color) { return colorNumber(color); };
  }

  int colorNumber(const std::optional<Color>& color) {
    if (!color) return 0;
    auto [it, added] = colorNumbers_.try_emplace(*color, static_cast<int>(colors_.size()) + 1);
    if (added) colors_.push_back(*color);
    return it->second;
  }

  void putToken(std::string_view token) {
    breakIfLong(false);
    // A long run of format words goes on a line of its own rather than past the hard length.
    if (paragraph_.size() - lineStart_ + token.size() > kHardLineLength && paragraph_.size() > lineStart_) newLine();
    paragraph_ += token;
  }

  void breakIfLong(bool atSpace) {
    const std::size_t column = paragraph_.size() - lineStart_;
    if (column >= (atSpace ? kSoftLineLength : kHardLineLength)) newLine();
  }

  void newLine() {
    if (firstLineLength_ == std::string::npos) firstLineLength_ = paragraph_.size();
    paragraph_ += "\r\n";
    lineStart_ = paragraph_.size();
  }

  std::string& target() { return rowOpen_ ? row_ : body_; }

  // \pard, and \sN for a paragraph style, return the reader to that style's formatting; the words after them
  // make it the paragraph's, and the characters' as they were where the paragraph's content began.
  std::string paragraphPrefix(const ParagraphFormat& p) {
    std::string out = "\\pard";
    const Style* style = p.style != 0 ? paragraphStyle(p.style) : nullptr;
    const Style* normal = paragraphStyle(0);
    ParagraphFormat base = normal ? normal->paragraph : ParagraphFormat{};
    // Tab stops set before \\sN are the paragraph's own, in place of the style's, here and for other readers.
    const bool tabsFirst = style && base.tabs.empty() && !p.tabs.empty();
    if (tabsFirst)
      for (const TabStop& tab : p.tabs) appendTab(out, tab);
    if (p.style != 0) {
      appendNumber(out, "\\s", p.style);
      if (style) base = style->paragraph;
      if (tabsFirst) base.tabs = p.tabs;
    }
    base.style = p.style;
    if (p.tableDepth > 0) out += "\\intbl";
    if (p.tableDepth > 1) appendNumber(out, "\\itap", p.tableDepth);
    if (p.list.group) {
      appendNumberingGroup(out, p.list);
    } else if (p.list.number > 0) {
      appendNumber(out, "\\ls", p.list.number);
      appendNumber(out, "\\ilvl", p.list.level);
    }
    appendParagraphWords(out, p, base, colorNumbers());
    if (style) {
      const CharFormat start = paragraphStart_;
      const bool cyrillic = cyrillicFont_;
      out += formatWords(normalized(style->chars), start);
      cyrillicFont_ = cyrillic;  // the text was escaped for the font it is in
    }
    // A style that states an automatic colour (\cf0) is black for other readers, whose text is automatic only
    // where it states \cf0 itself.
    if (const Style* own = style ? style : normal; own && (own->statedDefaults & StatedDefaults::kColor)) out += "\\cf0";
    if (out.back() != '}') out += ' ';  // after a group's end a space would be text
    return out;
  }

  // The older numbering's group as it came, with its font under the number this file gives it.
  void appendNumberingGroup(std::string& out, const ListItem& item) {
    static constexpr std::string_view kOpening = "{\\*\\pn";
    const std::string& group = item.group->rtf;
    if (item.group->font.name.empty() || group.compare(0, kOpening.size(), kOpening) != 0) {
      out += group;
      return;
    }
    CharFormat font;
    font.fontFamily = item.group->font.name;
    font.fontTraits = item.group->font.traits;
    out.append(group, 0, kOpening.size());
    appendNumber(out, "\\pnf", findOrAddFont(font));
    out.append(group, kOpening.size());
  }

  const Style* paragraphStyle(int number) const {
    auto it = paragraphStyles_.find(number);
    return it == paragraphStyles_.end() ? nullptr : &styles_[it->second];
  }

  // {\listtext label\tab} for readers that do not know lists, numbered as the list table numbers them.
  void putListLabel(const ListItem& item) {
    auto& counters = listCounters_[item.number];
    const int level = std::clamp(item.level, 0, 8);
    counters[static_cast<std::size_t>(level)] =
        counters[static_cast<std::size_t>(level)] > 0 ? counters[static_cast<std::size_t>(level)] + 1 : std::max(item.start, 0) + 1;
    for (std::size_t deeper = static_cast<std::size_t>(level) + 1; deeper < counters.size(); ++deeper) counters[deeper] = 0;
    const bool numbering = item.group != nullptr;
    std::string label;
    if (item.levels) {
      int numbers[ListLevels::kMaxLevels];
      for (int i = 0; i < ListLevels::kMaxLevels; ++i) {
        const int next = counters[static_cast<std::size_t>(i)];
        numbers[i] = next > 0 ? next - 1 : item.levels->start(i);
      }
      appendLabelText(label, item.levels->label(level, numbers));
    } else if (item.numbering == 23) {
      label = "\\u8226?";
    } else if (item.numbering != 255) {
      if (numbering) appendLabelText(label, item.group->before);
      ListLevels::appendNumber(label, counters[static_cast<std::size_t>(level)] - 1, item.numbering);
      if (!numbering) label += '.';
      if (numbering) appendLabelText(label, item.group->after);
    }
    // The older numbering's own label group, which readers of that numbering take for the label.
    beforeParagraph_ += (numbering ? "{\\pntext\\pard\\plain " : "{\\listtext\\pard\\plain ") + label + "\\tab}";
  }

  static void appendLabelText(std::string& label, std::string_view utf8) {
    for (std::size_t pos = 0; pos < utf8.size();) appendEscaped(label, Utf8::next(utf8, pos));
  }

  void finishParagraph(const ParagraphFormat& paragraph) {
    if (paragraph.list.number > 0 || paragraph.list.group) putListLabel(paragraph.list);
    std::string& out = target();
    const std::string prefix = wrapped(paragraphPrefix(paragraph));
    const std::size_t firstLine = std::min(firstLineLength_, paragraph_.size());
    out += "\r\n";
    out += beforeParagraph_;
    beforeParagraph_.clear();
    ++paragraphs_;
    repeatPrefix_ = false;
    out += prefix;
    const std::size_t lastLine = prefix.size() - (prefix.rfind('\n') == std::string::npos ? 0 : prefix.rfind('\n') + 1);
    if (lastLine + firstLine > kHardLineLength) out += "\r\n";
    out += paragraph_;
    (&out == &row_ ? rowDepth_ : bodyDepth_) = paragraph.tableDepth;
    paragraph_.clear();
    lineStart_ = 0;
    firstLineLength_ = std::string::npos;
    paragraphStart_ = current_;
    // A long body is kept in parts, which are never copied into larger room as the body grows.
    if (&out == &body_ && body_.size() >= kBodyPart) {
      parts_.push_back(std::move(body_));
      body_ = std::string();
      body_.reserve(kBodyPart + kBodyPart / 8);
    }
  }

  void openRow() {
    if (rowOpen_) return;
    rowOpen_ = true;
    rowDepth_ = bodyDepth_ > 1 ? 0 : bodyDepth_;  // after the row's definition, which closeRow puts before it
    cells_.assign(1, 0);
  }

  // The cells written so far in the open row of the table at `depth`.
  int& cellsAt(int depth) {
    const std::size_t index = static_cast<std::size_t>(depth - 1);
    if (index >= cells_.size()) cells_.resize(index + 1, 0);
    return cells_[index];
  }

  // The definition the row end was given, taken; a row without one gets `cells` cells of equal width.
  RowFormat definitionOrEqual(int cells) {
    RowFormat row = std::move(rowDefinition_);
    rowDefinition_ = RowFormat{};
    if (!row.cells.empty()) return row;
    row.gap = 108;
    for (int i = 1; i <= cells; ++i) {
      CellFormat cell;
      cell.right = kTableWidth * i / std::max(cells, 1);
      row.cells.push_back(cell);
    }
    return row;
  }

  // Puts the open row's definition and then its cells into the body.
  // A row's words count for the depth of the paragraph before them: after a nested table's paragraph, a \pard
  // makes them the outer row's.
  void closeRow() {
    body_ += bodyDepth_ > 1 ? "\r\n\\pard" : "\r\n";
    body_ += wrapped(rowDefinitionWords(definitionOrEqual(cellsAt(1))));
    body_ += row_;
    bodyDepth_ = rowDepth_;
    row_.clear();
    rowOpen_ = false;
    cells_.assign(1, 0);
  }

  void appendBorder(std::string& out, std::string_view side, const Border& b) {
    if (b == Border{}) return;
    out += side;
    BoxText::appendBorder(out, b, colorNumbers());
  }

  static void appendPadding(std::string& out, const Padding& padding, const std::string_view (&words)[8]) {
    for (int side = 0; side < 4; ++side) {
      // A unit goes with its value, zero too: without it LibreOffice pads by a default of its own.
      if (padding.value[side] || padding.unit[side]) appendNumber(out, words[side], padding.value[side]);
      if (padding.unit[side]) appendNumber(out, words[4 + side], padding.unit[side]);
    }
  }

  std::string rowDefinitionWords(const RowFormat& row) {
    static constexpr std::string_view kRowPadding[8] = {"\\trpaddl",  "\\trpaddt",  "\\trpaddb",  "\\trpaddr",
                                                        "\\trpaddfl", "\\trpaddft", "\\trpaddfb", "\\trpaddfr"};
    static constexpr std::string_view kCellPadding[8] = {"\\clpadl",  "\\clpadt",  "\\clpadb",  "\\clpadr",
                                                         "\\clpadfl", "\\clpadft", "\\clpadfb", "\\clpadfr"};
    std::string out = "\\trowd";
    appendNumber(out, "\\trgaph", row.gap);
    if (row.left) appendNumber(out, "\\trleft", row.left);
    if (row.align == 1) out += "\\trqc";
    if (row.align == 2) out += "\\trqr";
    if (row.height) appendNumber(out, "\\trrh", row.height);
    if (row.header) out += "\\trhdr";
    if (row.keep) out += "\\trkeep";
    if (row.autofit) appendNumber(out, "\\trautofit", row.autofit);
    if (row.preferredWidthUnit) appendNumber(out, "\\trftsWidth", row.preferredWidthUnit);
    if (row.preferredWidth) appendNumber(out, "\\trwWidth", row.preferredWidth);
    if (row.shading) appendNumber(out, "\\trcbpat", colorNumber(row.shading));
    if (row.patternColor) appendNumber(out, "\\trcfpat", colorNumber(row.patternColor));
    if (row.shadingPercent >= 0) appendNumber(out, "\\trshdng", row.shadingPercent);
    out += row.words;
    appendBorder(out, "\\trbrdrt", row.top);
    appendBorder(out, "\\trbrdrl", row.left_);
    appendBorder(out, "\\trbrdrb", row.bottom);
    appendBorder(out, "\\trbrdrr", row.right);
    appendBorder(out, "\\trbrdrh", row.horizontal);
    appendBorder(out, "\\trbrdrv", row.vertical);
    appendPadding(out, row.padding, kRowPadding);
    for (const CellFormat& cell : row.cells) {
      if (cell.mergeFirst) out += "\\clmgf";
      if (cell.merged) out += "\\clmrg";
      if (cell.mergeDownFirst) out += "\\clvmgf";
      if (cell.mergedDown) out += "\\clvmrg";
      if (cell.verticalAlign == CellAlign::Center) out += "\\clvertalc";
      if (cell.verticalAlign == CellAlign::Bottom) out += "\\clvertalb";
      appendBorder(out, "\\clbrdrt", cell.top);
      appendBorder(out, "\\clbrdrl", cell.left);
      appendBorder(out, "\\clbrdrb", cell.bottom);
      appendBorder(out, "\\clbrdrr", cell.right_);
      appendBorder(out, "\\cldglu", cell.diagonalDown);
      appendBorder(out, "\\cldgll", cell.diagonalUp);
      if (cell.shading) appendNumber(out, "\\clcbpat", colorNumber(cell.shading));
      if (cell.patternColor) appendNumber(out, "\\clcfpat", colorNumber(cell.patternColor));
      if (cell.shadingPercent >= 0) appendNumber(out, "\\clshdng", cell.shadingPercent);
      if (cell.rawShading) appendNumber(out, "\\clcbpatraw", colorNumber(cell.rawShading));
      if (cell.rawPatternColor) appendNumber(out, "\\clcfpatraw", colorNumber(cell.rawPatternColor));
      if (cell.rawShadingPercent >= 0) appendNumber(out, "\\clshdngraw", cell.rawShadingPercent);
      appendPadding(out, cell.padding, kCellPadding);
      if (cell.preferredWidthUnit) appendNumber(out, "\\clftsWidth", cell.preferredWidthUnit);
      if (cell.preferredWidth) appendNumber(out, "\\clwWidth", cell.preferredWidth);
      out += cell.words;
      appendNumber(out, "\\cellx", cell.right);
    }
    return out;
  }

  void finishDocument() {
    for (; !fields_.empty(); fields_.pop_back()) {
      closeRevision();
      paragraph_ += "}}";
    }
    closeRevision();
    done_ = true;
    if (rowOpen_) closeRow();
    if (!paragraph_.empty()) {
      body_ += "\r\n";
      body_ += beforeParagraph_;
      body_ += "\\pard ";
      body_ += paragraph_;
      body_ += "\r\n}";
    } else if (!beforeParagraph_.empty()) {
      body_ += "\r\n";
      body_ += beforeParagraph_;
      body_ += '}';
    } else {
      body_ += "\r\n}";
    }
    parts_.insert(parts_.begin(), header());
    parts_.push_back(std::move(body_));
  }

  // The entries name fonts and colours, which must be in the tables: the sheet is made first, written after them.
  static void appendStatedDefaults(std::string& out, std::uint16_t stated) {
    using D = StatedDefaults;
    constexpr std::pair<std::uint16_t, std::string_view> kWords[] = {
        {D::kSpaceBefore, "\\sb0"}, {D::kSpaceAfter, "\\sa0"}, {D::kColor, "\\cf0"},      {D::kSize, "\\fs24"},
        {D::kBold, "\\b0"},         {D::kItalic, "\\i0"},      {D::kUnderline, "\\ulnone"}, {D::kStrike, "\\strike0"},
        {D::kCaps, "\\caps0"},      {D::kSmallCaps, "\\scaps0"}, {D::kBaseline, "\\nosupersub"}, {D::kHidden, "\\v0"}};
    for (const auto& [bit, word] : kWords)
      if (stated & bit) out += word;
  }

  std::string styleSheetText() {
    if (styles_.empty()) return {};
    std::string out = "\r\n{\\stylesheet";
    for (const Style& style : styles_) {
      out += "\r\n{";
      switch (style.kind) {
        case StyleKind::Paragraph: appendNumber(out, "\\s", style.number); break;
        case StyleKind::Character: appendNumber(out, "\\*\\cs", style.number); break;
        case StyleKind::Table: appendNumber(out, "\\*\\ts", style.number); break;
      }
      appendParagraphWords(out, style.paragraph, ParagraphFormat{}, colorNumbers());
      out += formatWords(CharFormat{}, normalized(style.chars));
      appendStatedDefaults(out, style.statedDefaults);
      if (style.basedOn >= 0) appendNumber(out, "\\sbasedon", style.basedOn);
      if (style.next >= 0) appendNumber(out, "\\snext", style.next);
      out += ' ';
      appendFontName(out, style.name, true);
      out += ";}";
    }
    out += '}';
    return out;
  }

  std::string header() {
    const std::string styles = styleSheetText();
    std::string documentKept;
    for (KeptItem& item : documentKept_) {
      keptFonts_ = item.fonts;
      keptColors_ = item.colors;
      documentKept += "\r\n";
      documentKept += withOwnNumbers(item.rtf);
    }
    // A default font without a name is that of a file that named none: other readers show such text in their
    // own default font only where no \deff names one for it.
    std::string out = fonts_[0].name.empty() ? "{\\rtf1\\ansi\\ansicpg1251\\uc1\r\n{\\fonttbl"
                                              : "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\r\n{\\fonttbl";
    for (std::size_t i = 0; i < fonts_.size(); ++i) appendFontEntry(out, static_cast<int>(i), fonts_[i]);
    out += "}\r\n{\\colortbl;";
    for (std::size_t i = 0; i < colors_.size(); ++i) {
      if (i % 4 == 0) out += "\r\n";
      appendNumber(out, "\\red", colors_[i].r);
      appendNumber(out, "\\green", colors_[i].g);
      appendNumber(out, "\\blue", colors_[i].b);
      out += ';';
    }
    out += '}';
    out += styles;
    out += documentKept;
    return out;
  }

  static void appendFontEntry(std::string& out, int number, const Font& font) {
    const FontTraits& t = font.traits;
    appendNumber(out, "\r\n{\\f", number);
    out += kFamilyWords[static_cast<int>(t.family)];
    if (t.charset >= 0) appendNumber(out, "\\fcharset", t.charset);
    if (t.pitch >= 0) appendNumber(out, "\\fprq", t.pitch);
    if (t.codePage != 0) appendNumber(out, "\\cpg", t.codePage);
    // The group's brace ends the words before the name; a space there would begin the name.
    if (!t.panose.empty()) out += "{\\*\\panose " + t.panose + "}";
    else out += ' ';
    const bool cyrillic = isCyrillic(t);
    appendFontName(out, font.name, cyrillic);
    if (!t.alternative.empty()) {
      out += "{\\*\\falt ";
      appendFontName(out, t.alternative, cyrillic);
      out += '}';
    }
    out += ";}";
  }

  bool done_ = false;
  RowFormat rowDefinition_;  // of the open row
  CharFormat current_;
  int currentNumber_ = -1;            // current_ is numbered_[currentNumber_]
  std::vector<CharFormat> given_;     // by the number formatNumber gave
  std::vector<CharFormat> numbered_;  // the same, normalized
  std::unordered_map<std::uint64_t, FormatChange> changes_;  // by the numbers from and to
  // UTF-16 and UTF-8 text is encoded kPieceUnits at a time; a unit takes at most a line break and "\\u-32768?".
  static constexpr std::size_t kPieceUnits = 4096;
  static constexpr std::size_t kMostPerUnit = 11;
  std::vector<char> encoded_;
  std::string escaped_;
  CharFormat paragraphStart_;  // current_ where the open paragraph's content began
  std::vector<Style> styles_;
  std::unordered_map<int, std::size_t> paragraphStyles_;
  // Character styles that state an automatic colour (\cf0): other readers give their text the colour of the
  // table's first entry, black, unless the text states \cf0 itself.
  std::vector<int> automaticCharacterStyles_;
  bool cyrillicFont_ = true;  // the current font's \'xx are Windows-1251
  std::vector<Font> fonts_{kDefaultFont};
  std::unordered_map<std::string, int> fontNumbers_{{fontKey(kDefaultFont), 0}};
  std::array<int, 8> recentFonts_{};  // font 0 until others are used
  std::size_t nextRecentFont_ = 0;
  std::vector<Color> colors_;
  std::map<Color, int> colorNumbers_;

  std::string paragraph_;  // the open paragraph's content
  std::size_t lineStart_ = 0;
  std::size_t firstLineLength_ = std::string::npos;
  std::string row_;  // the open row's cells, which follow its definition
  bool rowOpen_ = false;
  int bodyDepth_ = 0, rowDepth_ = 0;  // the table depth of the last paragraph words in body_ and in row_
  std::vector<int> cells_ = std::vector<int>(1, 0);  // per depth, from the outermost table
  std::string body_;
  struct KeptItem {
    std::string rtf;
    std::shared_ptr<const std::map<int, Font>> fonts;  // the table its font words name
    std::shared_ptr<const std::vector<std::optional<Color>>> colors;  // and its colour words
  };
  std::vector<KeptItem> documentKept_;
  std::shared_ptr<const std::map<int, Font>> keptFonts_;
  std::shared_ptr<const std::vector<std::optional<Color>>> keptColors_;
  std::string renumbered_;
  std::string beforeParagraph_;
  struct OpenField {
    CharFormat format;  // the format outside the field's groups
    bool cyrillicFont = true;  // and whether its font's \'xx are Windows-1251
    std::size_t paragraph = 0;
  };
  std::vector<OpenField> fields_;
  bool revisionOpen_ = false;
  CharFormat outsideRevision_;     // the format outside the open tracked change's group
  bool cyrillicOutsideRevision_ = true;
  std::size_t revisionFields_ = 0;  // the fields open where it opened
  std::size_t paragraphs_ = 0;
  std::map<int, std::array<int, 9>> listCounters_;  // per list, each level's next number plus one
  bool repeatPrefix_ = false;  // a field that began in an earlier paragraph ended in this one  // kept text that came between paragraphs, for the front of the next one

  static constexpr std::size_t kBodyPart = 1 << 20;
  std::vector<std::string> parts_;  // the body's, then with the header in front
  std::size_t part_ = 0;
  std::size_t partOffset_ = 0;
};

Writer::Writer() : impl_(std::make_unique<Impl>()) {}
Writer::~Writer() = default;
void Writer::text(std::string_view utf8, const CharFormat& format) { impl_->text(utf8, format); }
void Writer::text(std::u16string_view utf16, const CharFormat& format) { impl_->text(utf16, format); }
Writer::FormatNumber Writer::formatNumber(const CharFormat& format) { return FormatNumber(impl_->formatNumber(format)); }
void Writer::text(std::u16string_view utf16, FormatNumber format) {
  if (impl_->known(format.value)) impl_->text(utf16, format.value);
}
void Writer::lineBreak(FormatNumber format) { impl_->lineBreak(format.value); }
void Writer::paragraphEnd(const ParagraphFormat& paragraph, FormatNumber mark) {
  impl_->paragraphEnd(paragraph, mark.value);
}
void Writer::lineBreak(const CharFormat& format) { impl_->lineBreak(format); }
void Writer::defaultFont(const Font& font) { impl_->defaultFont(font); }
void Writer::defaultCodePage(int codePage) { impl_->defaultCodePage(codePage); }
void Writer::fontTable(const std::map<int, Font>& fonts) { impl_->fontTable(fonts); }
void Writer::colorTable(const std::vector<std::optional<Color>>& colors) { impl_->colorTable(colors); }
void Writer::styleSheet(const std::vector<Style>& styles) { impl_->styleSheet(styles); }
void Writer::paragraphEnd(const ParagraphFormat& paragraph, const CharFormat& mark) {
  impl_->paragraphEnd(paragraph, mark);
}
void Writer::cellEnd(const ParagraphFormat& paragraph) { impl_->cellEnd(paragraph); }
void Writer::rowEnd(int depth) { impl_->rowEnd(depth); }
void Writer::rowDefinition(const RowFormat& row) { impl_->rowDefinition(row); }
void Writer::kept(KeptPlace place, std::string_view rtf) { impl_->kept(place, rtf); }
void Writer::note(const Note& note, const CharFormat& markFormat) { impl_->note(note, markFormat); }
void Writer::fieldStart(std::string_view rtf, std::string_view) { impl_->fieldStart(rtf); }
void Writer::fieldEnd() { impl_->fieldEnd(); }
void Writer::keptPicture(const KeptPicture& kept) { impl_->keptPicture(kept.rtf); }
void Writer::picture(PictureFormat format, std::string_view data, int widthTwips, int heightTwips) {
  impl_->picture(format, data, widthTwips, heightTwips);
}
std::size_t Writer::read(char* out, std::size_t max) { return impl_->read(out, max); }

std::string writeAll(Writer& writer) {
  std::string all;
  char block[65536];
  while (std::size_t n = writer.read(block, sizeof block)) all.append(block, n);
  return all;
}

}  // namespace rtf
