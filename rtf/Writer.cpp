#include "rtf/Writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "rtf/Escape.h"
#include "rtf/Utf8.h"

namespace rtf {
namespace {

// Lines break at a space past kSoftLineLength, and anywhere between tokens past kHardLineLength.
constexpr std::size_t kSoftLineLength = 80;
constexpr std::size_t kHardLineLength = 160;
constexpr std::size_t kHexPerLine = 128;
// The default font of a document whose sink was told of none.
const Font kDefaultFont{"Times New Roman", {FontFamily::Roman, 204, -1, {}, {}}};
constexpr int kTableWidth = 9360;  // twips: 6.5 inches, a Letter page inside one-inch margins
constexpr std::size_t kCellsPerLine = 8;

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
  out += word;
  out += std::to_string(value);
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

// The words of one paragraph's line spacing and tab stops, which the reader reads back as they are.
void appendSpacingAndTabs(std::string& out, const ParagraphFormat& p) {
  if (p.lineSpacing) {
    appendNumber(out, "\\sl", p.lineSpacing);
    appendNumber(out, "\\slmult", p.lineSpacingMultiple ? 1 : 0);
  }
  for (const TabStop& tab : p.tabs) {
    out += kTabLeaderWords[static_cast<int>(tab.leader)];
    if (tab.alignment == TabAlignment::Bar) {
      appendNumber(out, "\\tb", tab.position);
    } else {
      out += kTabAlignmentWords[static_cast<int>(tab.alignment)];
      appendNumber(out, "\\tx", tab.position);
    }
  }
}

// A code page whose bytes every reader decodes as Windows-1251: the text of such a font may be written as \'xx.
bool isCyrillicCharset(int charset) { return charset == 204 || charset == -1; }

std::string paragraphPrefix(const ParagraphFormat& p) {
  std::string out = "\\pard";
  if (p.inTable) out += "\\intbl";
  switch (p.alignment) {
    case Alignment::Left: break;
    case Alignment::Center: out += "\\qc"; break;
    case Alignment::Right: out += "\\qr"; break;
    case Alignment::Justify: out += "\\qj"; break;
  }
  if (p.leftIndent) appendNumber(out, "\\li", p.leftIndent);
  if (p.rightIndent) appendNumber(out, "\\ri", p.rightIndent);
  if (p.firstLineIndent) appendNumber(out, "\\fi", p.firstLineIndent);
  if (p.spaceBefore) appendNumber(out, "\\sb", p.spaceBefore);
  if (p.spaceAfter) appendNumber(out, "\\sa", p.spaceAfter);
  appendSpacingAndTabs(out, p);
  out += ' ';
  return out;
}

// A name is read in its own entry's code page.
void appendFontName(std::string& out, std::string_view utf8, bool cyrillic) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = Utf8::next(utf8, pos);
    if (c < 0x20) continue;  // control characters name nothing, and the reader drops them
    if (c == ';')
      out += "\\u59?";  // a plain ';' would end the name
    else if (cyrillic)
      appendEscaped(out, c);
    else
      appendEscapedAsUnicode(out, c);
  }
}

}  // namespace

class Writer::Impl {
 public:
  void text(std::string_view utf8, const CharFormat& format) {
    if (done_) return;
    applyFormat(format);
    for (std::size_t pos = 0; pos < utf8.size();) {
      if (isPlainAscii(static_cast<unsigned char>(utf8[pos]))) {
        std::size_t end = pos + 1;
        while (end < utf8.size() && isPlainAscii(static_cast<unsigned char>(utf8[end]))) ++end;
        putPlain(utf8.substr(pos, end - pos));
        pos = end;
      } else {
        const char32_t c = Utf8::next(utf8, pos);
        breakIfLong(false);
        if (!cyrillicFont_)
          appendEscapedAsUnicode(paragraph_, c);
        else if (c >= 0x0410 && c <= 0x044F)
          appendBasicCyrillic(c);
        else
          appendEscaped(paragraph_, c);
      }
    }
  }

  // What appendEscaped writes for А..я, the bulk of Russian text, without its general search.
  void appendBasicCyrillic(char32_t c) {
    static constexpr char kHex[] = "0123456789abcdef";
    const unsigned byte = static_cast<unsigned>(c - 0x0410 + 0xC0);
    const char escape[4] = {'\\', '\'', kHex[byte >> 4], kHex[byte & 15]};
    paragraph_.append(escape, 4);
  }

  // The default font is font 0; text written before it came was written for the one it replaced.
  void defaultFont(const Font& font) {
    if (done_ || fonts_.size() > 1 || !paragraph_.empty() || !body_.empty()) return;
    fonts_[0] = font;
    fontNumbers_.clear();
    fontNumbers_.emplace(fontKey(font), 0);
    cyrillicFont_ = isCyrillicCharset(font.traits.charset);
  }

  void lineBreak(const CharFormat& format) {
    if (done_) return;
    applyFormat(format);
    putToken("\\line ");
  }

  void paragraphEnd(const ParagraphFormat& paragraph, const CharFormat& mark) {
    if (done_) return;
    applyFormat(mark);
    if (repeatPrefix_) putToken(paragraphPrefix(paragraph));
    // A paragraph mark in superscript or subscript, bare, makes LibreOffice join the next paragraph to this one
    // and drop the raised text; in a group of its own it does not.
    putToken(current_.verticalAlign == VerticalAlign::Baseline ? "\\par" : "{\\par}");
    if (paragraph.inTable) openRow();
    finishParagraph(paragraph);
  }

  void cellEnd(const ParagraphFormat& paragraph) {
    if (done_) return;
    if (repeatPrefix_) putToken(paragraphPrefix(paragraph));
    putToken("\\cell");
    openRow();
    ++rowCells_;
    finishParagraph(paragraph);
  }

  void rowEnd() {
    if (done_) return;
    openRow();
    if (!paragraph_.empty()) {
      // Content after the row's last cell stays before \row, in a paragraph the next paragraph end closes.
      row_ += "\r\n\\pard ";
      row_ += paragraph_;
      paragraph_.clear();
      lineStart_ = 0;
      firstLineLength_ = std::string::npos;
    }
    if (!beforeParagraph_.empty()) {
      row_ += "\r\n";
      row_ += beforeParagraph_;
      row_.resize(row_.size() - 2);
      beforeParagraph_.clear();
    }
    closeRow();
    body_ += "\\row";
  }

  void picture(PictureFormat format, std::string_view data, int widthTwips, int heightTwips) {
    if (done_ || data.empty()) return;
    breakIfLong(false);
    paragraph_ += format == PictureFormat::Png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip";
    // Readers that size pictures from \picw and \pich find the image's own size there.
    if (const PixelSize size = pixelSize(format, data); size.width > 0 && size.height > 0) {
      appendNumber(paragraph_, "\\picw", size.width);
      appendNumber(paragraph_, "\\pich", size.height);
    }
    if (widthTwips > 0) appendNumber(paragraph_, "\\picwgoal", widthTwips);
    if (heightTwips > 0) appendNumber(paragraph_, "\\pichgoal", heightTwips);
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < data.size(); ++i) {
      if (i % (kHexPerLine / 2) == 0) newLine();
      const auto b = static_cast<unsigned char>(data[i]);
      paragraph_ += kHex[b >> 4];
      paragraph_ += kHex[b & 15];
    }
    paragraph_ += '}';
  }

  void kept(KeptPlace place, std::string_view rtf) {
    if (done_ || rtf.empty()) return;
    if (place == KeptPlace::Document) {
      documentKept_ += "\r\n";
      documentKept_ += rtf;
      return;
    }
    if (paragraph_.empty()) {
      beforeParagraph_ += rtf;
      beforeParagraph_ += "\r\n";
      return;
    }
    newLine();
    paragraph_ += rtf;
    // The kept text's own lines count as the paragraph's.
    if (const std::size_t end = rtf.rfind('\n'); end != std::string_view::npos)
      lineStart_ = paragraph_.size() - (rtf.size() - end - 1);
  }

  void fieldStart(std::string_view rtf) {
    if (done_) return;
    breakIfLong(false);
    paragraph_ += "{\\field";
    paragraph_ += rtf.empty() ? std::string_view("{\\*\\fldinst }") : rtf;
    if (const std::size_t end = rtf.rfind('\n'); end != std::string_view::npos)
      lineStart_ = paragraph_.size() - (rtf.size() - end - 1);
    paragraph_ += "{\\fldrslt ";
    fields_.push_back({current_, paragraphs_});
  }

  void fieldEnd() {
    if (done_ || fields_.empty()) return;
    paragraph_ += "}}";
    // The groups' end takes back the formatting inside them, a paragraph's too.
    current_ = fields_.back().format;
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
  void applyFormat(const CharFormat& format) {
    if (format == current_) return;
    CharFormat f = format;
    // The sizes the reader takes; other values would not read back as written.
    f.sizeHalfPoints = std::clamp(f.sizeHalfPoints, 1, 32767);
    // The default font reads back as no font of its own, however it was named.
    if (f.fontFamily.empty() || (f.fontFamily == fonts_[0].name && f.fontTraits == fonts_[0].traits)) {
      f.fontFamily.clear();
      f.fontTraits = {};
    }
    if (f == current_) return;
    std::string words;
    if (f.fontFamily != current_.fontFamily || f.fontTraits != current_.fontTraits) {
      const int number = fontNumber(f);
      appendNumber(words, "\\f", number);
      cyrillicFont_ = isCyrillicCharset(fonts_[static_cast<std::size_t>(number)].traits.charset);
    }
    if (f.sizeHalfPoints != current_.sizeHalfPoints) appendNumber(words, "\\fs", f.sizeHalfPoints);
    if (f.bold != current_.bold) appendToggle(words, "\\b", f.bold);
    if (f.italic != current_.italic) appendToggle(words, "\\i", f.italic);
    if (f.underline != current_.underline) words += kUnderlineWords[static_cast<int>(f.underline)];
    if (f.strike != current_.strike) appendToggle(words, "\\strike", f.strike);
    if (f.doubleStrike != current_.doubleStrike) words += f.doubleStrike ? "\\striked1" : "\\striked0";
    if (f.caps != current_.caps) appendToggle(words, "\\caps", f.caps);
    if (f.smallCaps != current_.smallCaps) appendToggle(words, "\\scaps", f.smallCaps);
    if (f.color != current_.color) appendNumber(words, "\\cf", colorNumber(f.color));
    if (f.background != current_.background) appendNumber(words, "\\highlight", colorNumber(f.background));
    if (f.shading != current_.shading) {
      const int number = colorNumber(f.shading);
      appendNumber(words, "\\chcbpat", number);
      appendNumber(words, "\\cb", number);
    }
    if (f.verticalAlign != current_.verticalAlign) {
      switch (f.verticalAlign) {
        case VerticalAlign::Baseline: words += "\\nosupersub"; break;
        case VerticalAlign::Superscript: words += "\\super"; break;
        case VerticalAlign::Subscript: words += "\\sub"; break;
      }
    }
    if (f.expandQuarterPoints != current_.expandQuarterPoints) {
      appendNumber(words, "\\expnd", f.expandQuarterPoints);
      appendNumber(words, "\\expndtw", f.expandQuarterPoints * 5);
    }
    if (f.scaleXPercent != current_.scaleXPercent) appendNumber(words, "\\charscalex", f.scaleXPercent);
    words += ' ';
    putToken(words);
    current_ = f;
  }

  static std::string fontKey(const Font& font) {
    const FontTraits& t = font.traits;
    std::string key = font.name;
    key += '\0';
    key += std::to_string(static_cast<int>(t.family)) + ',' + std::to_string(t.charset) + ',' + std::to_string(t.pitch);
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

  int colorNumber(const std::optional<Color>& color) {
    if (!color) return 0;
    auto [it, added] = colorNumbers_.try_emplace(*color, static_cast<int>(colors_.size()) + 1);
    if (added) colors_.push_back(*color);
    return it->second;
  }

  void putToken(std::string_view token) {
    breakIfLong(false);
    paragraph_ += token;
  }

  // Text that is itself in RTF, put with the line breaks breakIfLong would make before each byte.
  void putPlain(std::string_view text) {
    std::size_t column = paragraph_.size() - lineStart_;
    while (!text.empty()) {
      std::size_t take;
      if (column < kSoftLineLength) {
        take = std::min(text.size(), kSoftLineLength - column);
      } else {
        const std::size_t room = column < kHardLineLength ? kHardLineLength - column : 0;
        const std::size_t space = text.substr(0, room).find(' ');
        take = space != std::string_view::npos ? space : std::min(room, text.size());
        if (take < text.size() || take == room) {
          paragraph_ += text.substr(0, take);
          text.remove_prefix(take);
          newLine();
          column = 0;
          continue;
        }
      }
      paragraph_ += text.substr(0, take);
      text.remove_prefix(take);
      column += take;
    }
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

  void finishParagraph(const ParagraphFormat& paragraph) {
    std::string& out = target();
    const std::string prefix = paragraphPrefix(paragraph);
    const std::size_t firstLine = std::min(firstLineLength_, paragraph_.size());
    out += "\r\n";
    out += beforeParagraph_;
    beforeParagraph_.clear();
    ++paragraphs_;
    repeatPrefix_ = false;
    out += prefix;
    if (prefix.size() + firstLine > kHardLineLength) out += "\r\n";
    out += paragraph_;
    paragraph_.clear();
    lineStart_ = 0;
    firstLineLength_ = std::string::npos;
  }

  void openRow() {
    if (rowOpen_) return;
    rowOpen_ = true;
    rowCells_ = 0;
  }

  // Puts the open row's definition and then its cells into the body.
  void closeRow() {
    body_ += "\r\n\\trowd\\trgaph108";
    const int cells = std::max(rowCells_, 1);
    for (int i = 1; i <= rowCells_; ++i) {
      if (i % kCellsPerLine == 0) body_ += "\r\n";
      appendNumber(body_, "\\cellx", kTableWidth * i / cells);
    }
    body_ += row_;
    row_.clear();
    rowOpen_ = false;
    rowCells_ = 0;
  }

  void finishDocument() {
    for (; !fields_.empty(); fields_.pop_back()) paragraph_ += "}}";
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
    parts_.push_back(header());
    parts_.push_back(std::move(body_));
  }

  std::string header() const {
    std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\r\n{\\fonttbl";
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
    out += documentKept_;
    return out;
  }

  static void appendFontEntry(std::string& out, int number, const Font& font) {
    const FontTraits& t = font.traits;
    appendNumber(out, "\r\n{\\f", number);
    out += kFamilyWords[static_cast<int>(t.family)];
    if (t.charset >= 0) appendNumber(out, "\\fcharset", t.charset);
    if (t.pitch >= 0) appendNumber(out, "\\fprq", t.pitch);
    // The group's brace ends the words before the name; a space there would begin the name.
    if (!t.panose.empty()) out += "{\\*\\panose " + t.panose + "}";
    else out += ' ';
    const bool cyrillic = isCyrillicCharset(t.charset);
    appendFontName(out, font.name, cyrillic);
    if (!t.alternative.empty()) {
      out += "{\\*\\falt ";
      appendFontName(out, t.alternative, cyrillic);
      out += '}';
    }
    out += ";}";
  }

  bool done_ = false;
  CharFormat current_;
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
  int rowCells_ = 0;
  std::string body_;
  std::string documentKept_;
  std::string beforeParagraph_;
  struct OpenField {
    CharFormat format;  // the format outside the field's groups
    std::size_t paragraph = 0;
  };
  std::vector<OpenField> fields_;
  std::size_t paragraphs_ = 0;
  bool repeatPrefix_ = false;  // a field that began in an earlier paragraph ended in this one  // kept text that came between paragraphs, for the front of the next one

  std::vector<std::string> parts_;
  std::size_t part_ = 0;
  std::size_t partOffset_ = 0;
};

Writer::Writer() : impl_(std::make_unique<Impl>()) {}
Writer::~Writer() = default;
void Writer::text(std::string_view utf8, const CharFormat& format) { impl_->text(utf8, format); }
void Writer::lineBreak(const CharFormat& format) { impl_->lineBreak(format); }
void Writer::defaultFont(const Font& font) { impl_->defaultFont(font); }
void Writer::paragraphEnd(const ParagraphFormat& paragraph, const CharFormat& mark) {
  impl_->paragraphEnd(paragraph, mark);
}
void Writer::cellEnd(const ParagraphFormat& paragraph) { impl_->cellEnd(paragraph); }
void Writer::rowEnd() { impl_->rowEnd(); }
void Writer::kept(KeptPlace place, std::string_view rtf) { impl_->kept(place, rtf); }
void Writer::fieldStart(std::string_view rtf, std::string_view) { impl_->fieldStart(rtf); }
void Writer::fieldEnd() { impl_->fieldEnd(); }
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
