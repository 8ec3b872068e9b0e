#include "rtf/Writer.h"

#include <algorithm>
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
constexpr std::string_view kDefaultFont = "Times New Roman";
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
  out += ' ';
  return out;
}

void appendFontName(std::string& out, std::string_view utf8) {
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = Utf8::next(utf8, pos);
    if (c < 0x20) continue;  // control characters name nothing, and the reader drops them
    if (c == ';')
      out += "\\u59?";  // a plain ';' would end the name
    else
      appendEscaped(out, c);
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
        if (c >= 0x0410 && c <= 0x044F)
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

  void lineBreak(const CharFormat& format) {
    if (done_) return;
    applyFormat(format);
    putToken("\\line ");
  }

  void paragraphEnd(const ParagraphFormat& paragraph, const CharFormat& mark) {
    if (done_) return;
    applyFormat(mark);
    putToken("\\par");
    if (paragraph.inTable) openRow();
    finishParagraph(paragraph);
  }

  void cellEnd(const ParagraphFormat& paragraph) {
    if (done_) return;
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
    if (f == current_) return;
    std::string words;
    if (f.fontFamily != current_.fontFamily) appendNumber(words, "\\f", fontNumber(f.fontFamily));
    if (f.sizeHalfPoints != current_.sizeHalfPoints) appendNumber(words, "\\fs", f.sizeHalfPoints);
    if (f.bold != current_.bold) words += f.bold ? "\\b" : "\\b0";
    if (f.italic != current_.italic) words += f.italic ? "\\i" : "\\i0";
    if (f.underline != current_.underline) words += f.underline ? "\\ul" : "\\ulnone";
    if (f.strike != current_.strike) words += f.strike ? "\\strike" : "\\strike0";
    if (f.color != current_.color) appendNumber(words, "\\cf", colorNumber(f.color));
    if (f.background != current_.background) appendNumber(words, "\\highlight", colorNumber(f.background));
    if (f.verticalAlign != current_.verticalAlign) {
      switch (f.verticalAlign) {
        case VerticalAlign::Baseline: words += "\\nosupersub"; break;
        case VerticalAlign::Superscript: words += "\\super"; break;
        case VerticalAlign::Subscript: words += "\\sub"; break;
      }
    }
    words += ' ';
    putToken(words);
    current_ = f;
  }

  int fontNumber(const std::string& family) {
    if (family.empty()) return 0;
    auto [it, added] = fontNumbers_.try_emplace(family, static_cast<int>(fonts_.size()) + 1);
    if (added) fonts_.push_back(family);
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
    done_ = true;
    if (rowOpen_) closeRow();
    if (!paragraph_.empty()) {
      body_ += "\r\n\\pard ";
      body_ += paragraph_;
    }
    body_ += "\r\n}";
    parts_.push_back(header());
    parts_.push_back(std::move(body_));
  }

  std::string header() const {
    std::string out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\r\n{\\fonttbl\r\n{\\f0\\froman\\fcharset204 ";
    out += kDefaultFont;
    out += ";}";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      appendNumber(out, "\r\n{\\f", static_cast<int>(i) + 1);
      out += "\\fnil\\fcharset204 ";
      appendFontName(out, fonts_[i]);
      out += ";}";
    }
    out += "}\r\n{\\colortbl;";
    for (std::size_t i = 0; i < colors_.size(); ++i) {
      if (i % 4 == 0) out += "\r\n";
      appendNumber(out, "\\red", colors_[i].r);
      appendNumber(out, "\\green", colors_[i].g);
      appendNumber(out, "\\blue", colors_[i].b);
      out += ';';
    }
    out += '}';
    return out;
  }

  bool done_ = false;
  CharFormat current_;
  std::vector<std::string> fonts_;
  std::unordered_map<std::string, int> fontNumbers_;
  std::vector<Color> colors_;
  std::map<Color, int> colorNumbers_;

  std::string paragraph_;  // the open paragraph's content
  std::size_t lineStart_ = 0;
  std::size_t firstLineLength_ = std::string::npos;
  std::string row_;  // the open row's cells, which follow its definition
  bool rowOpen_ = false;
  int rowCells_ = 0;
  std::string body_;

  std::vector<std::string> parts_;
  std::size_t part_ = 0;
  std::size_t partOffset_ = 0;
};

Writer::Writer() : impl_(std::make_unique<Impl>()) {}
Writer::~Writer() = default;
void Writer::text(std::string_view utf8, const CharFormat& format) { impl_->text(utf8, format); }
void Writer::lineBreak(const CharFormat& format) { impl_->lineBreak(format); }
void Writer::paragraphEnd(const ParagraphFormat& paragraph, const CharFormat& mark) {
  impl_->paragraphEnd(paragraph, mark);
}
void Writer::cellEnd(const ParagraphFormat& paragraph) { impl_->cellEnd(paragraph); }
void Writer::rowEnd() { impl_->rowEnd(); }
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
