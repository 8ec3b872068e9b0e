#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "rtf/Sink.h"

namespace rtf {

// Writes one complete RTF text (Windows-1251 code page, Cyrillic font table, colour table) of a document fed to
// it in order through the Sink calls, with the same meaning the Reader gives them.
//
// Feed the whole document first, then take the text with read(). Reading it back gives the same calls (text
// possibly split differently); writing those again gives the same bytes. Content after the last paragraph end
// is written as an open paragraph, which the Reader ends when it reads it back. What RTF cannot carry changes:
// font sizes are clamped to 1..32767 half-points, control characters are dropped from font names (and the
// Reader drops a name's edge spaces), and table cells get equal widths (\cellx over 6.5 inches).
class Writer final : public Sink {
 public:
  Writer();
  ~Writer() override;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void text(std::string_view utf8, const CharFormat& format) override;
  // The same for text held as UTF-16, with the same result as for its UTF-8 (a lone surrogate is a '?').
  void text(std::u16string_view utf16, const CharFormat& format);
  // A number that stands for `format` in the calls below, which write the same as those taking the format.
  // Text in many runs of a few formats is written faster so: the words from one format to another are made
  // once. A call with a number that formatNumber did not give does nothing.
  struct FormatNumber {
    explicit FormatNumber(int number) : value(number) {}
    int value;
  };
  FormatNumber formatNumber(const CharFormat& format);
  void text(std::u16string_view utf16, FormatNumber format);
  void lineBreak(FormatNumber format);
  void paragraphEnd(const ParagraphFormat& paragraph, FormatNumber mark);
  void lineBreak(const CharFormat& format) override;
  void paragraphEnd(const ParagraphFormat& paragraph, const CharFormat& mark) override;
  void cellEnd(const ParagraphFormat& paragraph) override;
  void rowEnd(int depth) override;
  void rowDefinition(const RowFormat& row) override;
  void picture(PictureFormat format, std::string_view data, int widthTwips, int heightTwips) override;
  // Becomes font 0, \deff0; before it, Times New Roman is.
  void defaultFont(const Font& font) override;
  // Font 0 stays the font it is, with its bytes in `codePage` where that is not the page this file is in.
  void defaultCodePage(int codePage) override;
  // What the font words of the kept RTF that follows name: written under the numbers this file gives those
  // fonts. Without it they are written as they came.
  void fontTable(const std::map<int, Font>& fonts) override;
  void colorTable(const std::vector<std::optional<Color>>& colors) override;
  // Document items follow the colour table; inline ones go where they come, or in front of the next
  // paragraph when they come between paragraphs.
  void kept(KeptPlace place, std::string_view rtf) override;
  // The mark, \chftn or the note's own, in the mark's format, and the note's group as it came.
  void note(const Note& note, const CharFormat& markFormat) override;
  // {\field`rtf`{\fldrslt ...}}; a field may span paragraphs.
  void fieldStart(std::string_view rtf, std::string_view instruction) override;
  void fieldEnd() override;
  // Written as \stylesheet; a paragraph naming a style of it is written as that style plus its differences.
  void styleSheet(const std::vector<Style>& styles) override;
  // Its RTF, as it came.
  void keptPicture(const KeptPicture& kept) override;

  // Copies the next at most `max` bytes of the RTF text to `out`; 0 means the end. The first call ends the
  // document: later Sink calls are ignored.
  std::size_t read(char* out, std::size_t max);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The whole RTF text of what `writer` was fed, at once.
std::string writeAll(Writer& writer);

}  // namespace rtf
