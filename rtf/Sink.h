#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "rtf/Format.h"
#include "rtf/NoteNumbering.h"

namespace rtf {

// The reader's output, in document order.
//
// Every paragraph ends with exactly one paragraphEnd or, for the last paragraph of a table cell, one cellEnd.
// The reader supplies the end of a last paragraph that the input leaves open. A document without content
// produces no calls at all.
//
// Text arrives as UTF-8, already decoded from \'xx, \uN and raw bytes. It never holds CR or LF; a tab is '\t'.
// Consecutive text with the same formatting may arrive in one call or in several.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void text(std::string_view utf8, const CharFormat& format) = 0;
  // \line: a line break inside the paragraph.
  virtual void lineBreak(const CharFormat& format) = 0;
  // \par, and a \page or \sect that ends a paragraph with content. `mark` is the format of the paragraph mark.
  virtual void paragraphEnd(const ParagraphFormat& paragraph, const CharFormat& mark) = 0;
  // \cell (or \nestcell): ends the last paragraph of a table cell (and so the cell), of the table at depth
  // paragraph.tableDepth. Paragraphs of a deeper depth before it were a table inside this cell.
  virtual void cellEnd(const ParagraphFormat& paragraph) = 0;
  // \row (or \nestrow): ends a row of the table at `depth` (1: the outermost); the cells of that depth since
  // the previous row end of that depth belong to it.
  virtual void rowEnd(int depth) = 0;
  // The definition of the row that the next rowEnd ends, when the input gave one: its cells' edges, merges,
  // borders and shading.
  virtual void rowDefinition(const RowFormat& row) { (void)row; }
  // The definition in force where a row of the table at `depth` begins (before the end of its first paragraph),
  // when the input has given one by then: where its cells will stand, before their content comes. The row's end
  // still gives its definition, which may differ.
  virtual void rowStart(const RowFormat& row, int depth) {
    (void)row;
    (void)depth;
  }
  // A picture inside the current paragraph. `data` is the PNG or JPEG file's bytes. The sizes are the
  // intended display size in twips (\picwgoal, \pichgoal scaled by \picscalex, \picscaley), 0 when unknown.
  virtual void picture(PictureFormat format, std::string_view data, int widthTwips, int heightTwips) = 0;

  // The font of text whose format names no family (\deff), once the font table has been read and before the
  // content that follows it. Without this call the default font is the sink's own.
  virtual void defaultFont(const Font& font) { (void)font; }
  // In place of defaultFont where the input names no such font (no font table, or a \deffN that no entry has):
  // the code page that the bytes of text in the default font are in, kept RTF's included.
  virtual void defaultCodePage(int codePage) { (void)codePage; }
  // The font table by the numbers the input gives its fonts (entries without a name left out), each time one
  // has been read, and an empty one where the input begins: the fonts that the \fN words of kept RTF name.
  virtual void fontTable(const std::map<int, Font>& fonts) { (void)fonts; }
  // The colour table by the file's numbers, for the colours kept RTF names (empty entries are automatic); an
  // empty table until the file's comes.
  virtual void colorTable(const std::vector<std::optional<Color>>& colors) { (void)colors; }
  // RTF that the document model does not carry (a group, or control words between groups), to be written back
  // where it was: before the document's first paragraph (Document) or at this place in the text (Inline). List
  // tables belong to the document wherever they come.
  virtual void kept(KeptPlace place, std::string_view rtf) {
    (void)place;
    (void)rtf;
  }
  // A field's result begins: what follows up to the matching fieldEnd is the result that shows. `rtf` is the
  // instruction as RTF, "{\*\fldinst ...}", to be written back; `instruction` its text. Fields nest.
  virtual void fieldStart(std::string_view rtf, std::string_view instruction) {
    (void)rtf;
    (void)instruction;
  }
  virtual void fieldEnd() {}
  // The style sheet, with the same timing; paragraphs name their style by number (ParagraphFormat::style). The
  // reader has applied each paragraph style's formatting to its paragraphs already.
  virtual void styleSheet(const std::vector<Style>& styles) { (void)styles; }
  // A picture or an embedded object (\pict, \*\shppict, \object, \shp) to be written back as `rtf`, byte for
  // byte. `format` and `data` are a PNG or JPEG to show, when it holds one; the sizes are its display size in
  // twips (0 when unknown); `metafile` says a Windows or enhanced metafile, which only the RTF holds. A sink that
  // does not keep pictures takes the shown one, if any, as a picture.
  struct KeptPicture {
    std::string_view rtf;
    std::optional<PictureFormat> format;
    std::string_view data;
    int widthTwips = 0, heightTwips = 0;
    bool object = false;
    bool metafile = false;
  };
  virtual void keptPicture(const KeptPicture& kept) {
    if (kept.format && !kept.data.empty()) picture(*kept.format, kept.data, kept.widthTwips, kept.heightTwips);
  }
  // A foot- or endnote whose mark stands here in the text, in the format `markFormat`.
  struct Note {
    std::string_view rtf;   // the note's group ({\footnote ...}), to be written back as it came
    std::string_view text;  // what the note says, UTF-8, its paragraphs joined by '\n'
    std::string_view mark;  // a mark of its own, UTF-8; empty when the note takes the next number
    bool endnote = false;
    NoteNumbering numbering;  // of the document's automatic marks of the note's kind
  };
  // A sink that does not show notes keeps the note in its place, after its own mark.
  virtual void note(const Note& note, const CharFormat& markFormat) {
    if (!note.mark.empty()) text(note.mark, markFormat);
    kept(KeptPlace::Inline, note.rtf);
  }
};

}  // namespace rtf
