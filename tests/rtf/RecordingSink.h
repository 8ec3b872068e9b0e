#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/Sink.h"

// Records what a reader reports, merging adjacent text of the same format, so that recordings compare equal
// whatever way the text was split.
class RecordingSink final : public rtf::Sink {
 public:
  enum class Kind {
    Text, LineBreak, ParagraphEnd, CellEnd, RowEnd, Picture, DefaultFont, Kept, FieldStart, FieldEnd, StyleSheet, RowDefinition, Note,
    FontTable, DefaultCodePage
  };
  struct Event {
    Kind kind;
    std::string data;  // the text, or the picture's bytes
    rtf::CharFormat chars;
    rtf::ParagraphFormat paragraph;
    rtf::PictureFormat pictureFormat = rtf::PictureFormat::Png;
    int width = 0, height = 0;
    rtf::Font font = {};
    rtf::KeptPlace place = rtf::KeptPlace::Inline;
    std::string rtf = {};  // a field's instruction as RTF
    std::vector<rtf::Style> styles = {};
    rtf::RowFormat row = {};
    int depth = 1;  // of a row end
    std::string mark = {};  // a note's own mark; its text is in data, its group in rtf, its mark's format in chars
    bool endnote = false;
    rtf::NoteNumbering numbering = {};
    std::map<int, rtf::Font> fonts = {};  // a font table's
    int codePage = 0;                     // the default font's, where the input names no default font
    bool operator==(const Event&) const = default;
  };

  void text(std::string_view utf8, const rtf::CharFormat& format) override;
  void lineBreak(const rtf::CharFormat& format) override;
  void paragraphEnd(const rtf::ParagraphFormat& paragraph, const rtf::CharFormat& mark) override;
  void cellEnd(const rtf::ParagraphFormat& paragraph) override;
  void rowEnd(int depth) override;
  void picture(rtf::PictureFormat format, std::string_view data, int widthTwips, int heightTwips) override;
  void defaultFont(const rtf::Font& font) override;
  void kept(rtf::KeptPlace place, std::string_view rtf) override;
  void fieldStart(std::string_view rtf, std::string_view instruction) override;
  void fieldEnd() override;
  void styleSheet(const std::vector<rtf::Style>& styles) override;
  void rowDefinition(const rtf::RowFormat& row) override;
  void note(const Note& note, const rtf::CharFormat& markFormat) override;
  // Recorded only when fontTables is set: what the font words of the kept RTF after it name, and the page of
  // the bytes of kept RTF in a default font that the input does not name.
  void fontTable(const std::map<int, rtf::Font>& fonts) override;
  void defaultCodePage(int codePage) override;
  bool fontTables = false;

  // Feeds the recording to another sink, as the reader fed it here.
  void replay(rtf::Sink& sink) const;
  // All text, with "\n" for each paragraph end, "|" for each cell end, "#" for a row end ("{2|}" and "{2#}"
  // for those of a table at depth 2, and so on), "^" for a line break, "[picture]" for a picture and "[note]" for a
  // note's mark; kept RTF is no text.
  std::string plainText() const;
  // One line per event, with the formatting spelled out, for failure messages.
  std::string describe() const;

  std::vector<Event> events;
};

std::string describe(const rtf::FontTraits& traits);
std::string describe(const rtf::CharFormat& format);
std::string describe(const rtf::ParagraphFormat& format);
std::string describePadding(const rtf::Padding& padding);
