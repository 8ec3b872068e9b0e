/*
 * Tests rtf::Writer, mostly by round trips. A document is a list of events in a RecordingSink; it
 * is replayed into a writer, whose bytes rtf::read turns back into events that must equal the
 * first ones and write the same bytes again. The documents come from hand-made samples, a seeded
 * generator, RTF given in the tests and the files of the test data folder. Font numbers and an
 * unnamed default font are the writer's choice, so helpers even them out before a comparison.
 * Other tests look for exact words in the output or check its line lengths. A writer takes its
 * calls first and is read afterwards.
 */
#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "rtf/CodePage.h"
#include "rtf/FontWords.h"
#include "rtf/TokenRecorder.h"
#include "rtf/Reader.h"
#include "rtf/Writer.h"

namespace {

// A row definition of `cells` cells at the left edge.
rtf::RowFormat rowOf(int gap, int cells) {
  rtf::RowFormat row;
  row.gap = gap;
  // The count must not be negative: the cast would turn it into a huge size.
  row.cells.resize(static_cast<std::size_t>(cells));
  return row;
}

using rtf::CharFormat;
using rtf::ParagraphFormat;

// Uses a writer of its own for each call, so two results can be compared byte by byte.
std::string write(const RecordingSink& document) {
  rtf::Writer writer;
  document.replay(writer);
  return rtf::writeAll(writer);
}

// The font the writer names as the default when it was told of none.
const rtf::Font kTimes{"Times New Roman", {rtf::FontFamily::Roman, 204, -1, {}, {}}};

// Drops the announcement of that default font, which a document that named none reads back with.
void dropWritersDefaultFont(RecordingSink& sink) {
  // It comes before the first content: after the document's kept RTF, which stands before any content too.
  auto first = sink.events.begin();
  while (first != sink.events.end() &&
         (first->kind == RecordingSink::Kind::Kept || first->kind == RecordingSink::Kind::FontTable))
    ++first;
  // Name and traits must both match: a default font of the same name with another charset is the
  // document's own and stays.
  if (first != sink.events.end() && first->kind == RecordingSink::Kind::DefaultFont && first->font == kTimes)
    sink.events.erase(first);
}

// The page of a default font that the input does not name is told to the writer's, which reads back as that
// font in the page (or as itself, in the writer's own page).
void pageAsWritersDefaultFont(RecordingSink& sink) {
  // The writer's own page needs no event, since the entry with \fcharset204 already says it and
  // read drops that entry.
  std::erase_if(sink.events, [](const RecordingSink::Event& e) {
    return e.kind == RecordingSink::Kind::DefaultCodePage && e.codePage == rtf::CodePage::kWritten;
  });
  for (RecordingSink::Event& e : sink.events) {
    if (e.kind != RecordingSink::Kind::DefaultCodePage) continue;
    e.kind = RecordingSink::Kind::DefaultFont;
    e.font = kTimes;
    // The page takes the place of the charset: page 1252 reads back from an entry with \cpg1252
    // and no \fcharset.
    e.font.traits.charset = -1;
    e.font.traits.codePage = e.codePage;
    e.codePage = 0;
  }
}

// Turns the writer's bytes back into events, without the default font that the writer added. With
// fontTables the recording also holds the font tables, which are needed to look up the font
// numbers in kept RTF. A parse failure ends the whole run through qFatal, because the QtTest
// macros return without a value and so cannot be used here.
RecordingSink read(const std::string& input, bool fontTables = false) {
  RecordingSink sink;
  sink.fontTables = fontTables;
  if (rtf::read(input, sink) != rtf::Status::Ok) qFatal("the writer's output is not RTF");
  dropWritersDefaultFont(sink);
  return sink;
}

// Kept RTF with the font each of its font words names in place of its number, which differs from file to file:
// the font's index in `fonts`, which two recordings share. A number that the table lacks, like one of the
// default font, names the default font (-1). The tables themselves go.
void nameKeptFonts(RecordingSink& sink, std::vector<rtf::Font>& fonts) {
  using Kind = RecordingSink::Kind;
  // Stands for a recording that has no default font event, such as one from which
  // dropWritersDefaultFont took it.
  rtf::Font defaultFont = kTimes;
  // A pass of its own, as kept RTF may come before the event that names the default font.
  for (const RecordingSink::Event& e : sink.events) {
    if (e.kind == Kind::DefaultFont) {
      defaultFont = e.font;
      break;
    }
  }
  std::map<int, rtf::Font> table;
  // Gives one font the same index in both recordings: if Symbol is font 3 in one file and 2 in the
  // other, both become its place in `fonts`. This works only if both calls get the same vector,
  // with nothing removed in between.
  const auto index = [&](int number) {
    const auto it = table.find(number);
    if (it == table.end() || it->second == defaultFont) return -1;
    const auto known = std::find(fonts.begin(), fonts.end(), it->second);
    if (known != fonts.end()) return static_cast<int>(known - fonts.begin());
    fonts.push_back(it->second);
    return static_cast<int>(fonts.size()) - 1;
  };
  for (RecordingSink::Event& e : sink.events) {
    // Numbers are looked up in the last table met before the item, so this line has to come before
    // the replacements below.
    if (e.kind == Kind::FontTable) table = e.fonts;
    // Where a number of another length moved the lines of a group does not count: as its reader records it.
    if (e.kind == Kind::Kept) e.data = rtf::TokenRecorder::recorded(rtf::FontWords::renumbered(e.data, index));
    // Notes and fields keep their RTF in a member of its own; `data` holds a note's plain text.
    if (e.kind == Kind::Note || e.kind == Kind::FieldStart)
      e.rtf = rtf::TokenRecorder::recorded(rtf::FontWords::renumbered(e.rtf, index));
  }
  // Done last, since the loop above still reads the tables.
  std::erase_if(sink.events, [](const RecordingSink::Event& e) { return e.kind == Kind::FontTable; });
}

CharFormat bold() {
  CharFormat f;
  f.bold = true;
  return f;
}

// A document given as calls on a sink. The name is more than a label:
// utf16AndNumberedFormatsWriteTheSame finds the sample by it, and outputIsAsciiInModerateLines
// looks for "long paragraph". Names therefore have to be unique, and a renamed sample must be
// renamed there too.
struct Sample {
  const char* name;
  std::function<void(rtf::Sink&)> build;
};

// Built once and then shared; roundTrip names a sample by its index here. A sample has to end with
// a closed paragraph, because text left open reads back with a paragraph end that the recording
// lacks.
const std::vector<Sample>& samples() {
  static const std::vector<Sample> all = {
      {"one paragraph",
       [](rtf::Sink& s) {
         s.text("Hello", {});
         s.paragraphEnd({}, {});
       }},
      {"Cyrillic, Latin, symbols and emoji",
       [](rtf::Sink& s) {
         s.text("Съешь же ещё этих мягких французских булок — café, naïve, €, №, ½, 中文, 😀", {});
         s.paragraphEnd({}, {});
       }},
      {"specials",
       [](rtf::Sink& s) {
         s.text("a\\b{c}d\te;f?", {});
         s.paragraphEnd({}, {});
       }},
      {"every character format",
       [](rtf::Sink& s) {
         CharFormat f;
         f.fontFamily = "Courier New";
         f.sizeHalfPoints = 31;
         f.bold = f.italic = f.strike = f.doubleStrike = f.caps = f.smallCaps = true;
         f.underline = rtf::Underline::Double;
         f.underlineColor = rtf::Color{200, 0, 0};
         f.effects = 1 | 2;
         f.fontTraits = {rtf::FontFamily::Modern, 204, 1, "Courier", "02070309020205020404"};
         f.expandQuarterPoints = -6;
         f.scaleXPercent = 80;
         f.shading = rtf::Color{7, 8, 9};
         f.color = rtf::Color{1, 2, 3};
         f.background = rtf::Color{250, 251, 252};
         f.verticalAlign = rtf::VerticalAlign::Superscript;
         s.text("all", f);
         f.verticalAlign = rtf::VerticalAlign::Subscript;
         s.text("sub", f);
         // Follows a run with nearly everything set, so a property that the writer fails to turn
         // off shows up here.
         s.text("plain", {});
         // The paragraph mark has a format of its own, here a different one from the text before
         // it.
         s.paragraphEnd({}, f);
       }},
      // Offsets and the shading's words go back as they came; a paragraph placed on the page keeps its place.
      {"raised and lowered by offsets, shading by each word, a positioned paragraph",
       [](rtf::Sink& s) {
         CharFormat up, down, cb, chcbpat, both;
         up.verticalAlign = rtf::VerticalAlign::Superscript;
         up.offsetHalfPoints = 6;
         down.verticalAlign = rtf::VerticalAlign::Subscript;
         down.offsetHalfPoints = -4;
         CharFormat super = up;
         // Raised like `up` but without an offset, which must not read back as the offset of the
         // run before it.
         super.offsetHalfPoints = 0;
         cb.shading = chcbpat.shading = both.shading = rtf::Color{255, 255, 0};
         cb.shadingWords = 2;
         chcbpat.shadingWords = 1;
         ParagraphFormat frame;
         frame.keptWords = "\\pvpg\\phpg\\posx567\\posy1300\\absw5670\\absh-300\\dxfrtext0\\nowrap\\keepn";
         // The order makes each format follow a different one and comes back to earlier ones:
         // raised by 6, lowered by 4, raised by 6 again, raised without an offset. The default
         // format at the end has to switch the shading off.
         for (const CharFormat& f : {up, down, up, super, cb, chcbpat, cb, both, CharFormat{}}) s.text("x", f);
         s.paragraphEnd(frame, {});
         s.text("after", {});
         s.paragraphEnd({}, {});
       }},
      {"hidden text between shown text",
       [](rtf::Sink& s) {
         CharFormat hidden;
         hidden.hidden = true;
         s.text("shown ", {});
         s.text("скрыто", hidden);
         s.text(" shown", {});
         // The mark is hidden although the text right before it is shown.
         s.paragraphEnd({}, hidden);
       }},
      // The groups' end takes the font back: text after them is escaped for its own font's code page again.
      {"Cyrillic after a field and a tracked change in a font of another code page",
       [](rtf::Sink& s) {
         CharFormat cyrillicFont;
         // Together with charset 204 this is a Cyrillic font, while roundTrip's default is Arial
         // with charset 0. The same letters are thus escaped one way inside the groups and another
         // way after them.
         cyrillicFont.fontFamily = "Times New Roman";
         cyrillicFont.fontTraits = {rtf::FontFamily::Roman, 204, -1, {}, {}};
         CharFormat inserted = cyrillicFont;
         inserted.revision.inserted = true;
         inserted.revision.author = 1;
         // Takes the instruction as an RTF group and as plain text. The text up to fieldEnd is the
         // field's shown result.
         s.fieldStart("{\\*\\fldinst PAGE}", "PAGE");
         s.text("поле", cyrillicFont);
         s.fieldEnd();
         s.text("после поля", {});
         s.text("вставка", inserted);
         s.text("после правки", {});
         s.paragraphEnd({}, {});
       }},
      {"foot- and endnotes, with the next number and with a mark of their own",
       [](rtf::Sink& s) {
         CharFormat raised;
         raised.verticalAlign = rtf::VerticalAlign::Superscript;
         const rtf::NoteNumbering footnotes;
         s.text("Body", bold());
         // The values are the note's RTF, its plain text, a mark of its own (empty for an
         // automatic number), whether it is an endnote, and the numbering.
         s.note({"{\\footnote\\pard Note text.}", "Note text.", "", false, footnotes}, raised);
         s.text(" and", bold());
         s.note({"{\\*\\footnote\\ftnalt End.}", "End.", "", true, {}}, raised);
         s.text(" own", {});
         s.note({"{\\footnote{\\super\\u8224 ?} Dagger.}", "\u2020 Dagger.", "\u2020", false, footnotes}, raised);
         s.paragraphEnd({}, {});
       }},
      // Each change is a group of its own, closed before a field, a paragraph's or a cell's end.
      {"tracked changes beside fields, paragraph and cell ends",
       [](rtf::Sink& s) {
         CharFormat inserted, deleted, both = bold();
         inserted.revision.inserted = true;
         inserted.revision.author = 1;
         // A negative number, whose sign has to survive writing and reading.
         inserted.revision.date = -1845164856;
         deleted.revision.deleted = true;
         deleted.revision.deletionAuthor = 2;
         // Inserted by one author, then deleted, with a change of format on top: one run carries
         // several revisions at once.
         both.revision = inserted.revision;
         both.revision.deleted = true;
         both.revision.formatAuthor = 3;
         s.text("new ", inserted);
         s.fieldStart("{\\*\\fldinst PAGE}", "PAGE");
         s.text("in", inserted);
         s.text("gone", deleted);
         s.fieldEnd();
         s.text("after", inserted);
         s.paragraphEnd({}, {});
         s.text("bold", both);
         s.text("plain", {});
         s.text("old", deleted);
         CharFormat raised;
         raised.verticalAlign = rtf::VerticalAlign::Superscript;
         s.note({"{\\footnote\\pard Note.}", "Note.", "", false, rtf::NoteNumbering{}}, raised);
         s.text("more", deleted);
         s.paragraphEnd({}, {});
         ParagraphFormat cell;
         cell.tableDepth = 1;
         s.text("cell", deleted);
         s.cellEnd(cell);
         rtf::RowFormat row;
         row.gap = 108;
         row.cells = {rtf::CellFormat{}};
         row.cells[0].right = 9000;
         s.rowDefinition(row);
         s.rowEnd(1);
         s.text("last", inserted);
         s.paragraphEnd({}, {});
       }},
      {"font names that need escaping",
       [](rtf::Sink& s) {
         CharFormat f;
         // A semicolon ends a font table entry and braces open groups. Written as they are, they
         // would break the table for the font that comes next.
         f.fontFamily = "Шрифт; {особый}";
         s.text("x", f);
         f.fontFamily = "Times New Roman";
         s.text("y", f);
         s.paragraphEnd({}, {});
       }},
      {"every paragraph format",
       [](rtf::Sink& s) {
         ParagraphFormat p;
         p.alignment = rtf::Alignment::Justify;
         p.leftIndent = 720;
         p.rightIndent = 360;
         p.firstLineIndent = -360;
         p.spaceBefore = 120;
         p.spaceAfter = 240;
         s.text("first", {});
         s.paragraphEnd(p, {});
         p.alignment = rtf::Alignment::Center;
         s.text("second", {});
         s.paragraphEnd(p, bold());
         // An empty paragraph of default format between two formatted ones: the indents and
         // spacing of the one before must not leak into it.
         s.paragraphEnd({}, {});
         p.alignment = rtf::Alignment::Right;
         s.text("fourth", bold());
         s.paragraphEnd(p, {});
       }},
      {"line breaks",
       [](rtf::Sink& s) {
         s.text("a", {});
         s.lineBreak({});
         // Two breaks in a row that differ in format only; like a character, a break carries its
         // own.
         s.lineBreak(bold());
         s.text("b", bold());
         s.paragraphEnd({}, {});
       }},
      {"table",
       [](rtf::Sink& s) {
         ParagraphFormat cell;
         // A depth of 1 puts a paragraph in a table that is not nested; 0 is text outside tables.
         cell.tableDepth = 1;
         s.text("before", {});
         s.paragraphEnd({}, {});
         s.text("a1", {});
         s.cellEnd(cell);
         s.text("b1 first", {});
         // Ends a paragraph inside the cell; only cellEnd closes the cell itself. The second cell
         // thus holds two paragraphs.
         s.paragraphEnd(cell, {});
         s.text("b1 second", bold());
         s.cellEnd(cell);
         rtf::RowFormat first;
         first.gap = 108;
         first.left = -108;
         rtf::CellFormat wide;
         // `right` is the position of the cell's right edge, not its width: with edges at 3000 and
         // 9000 the second cell is 6000 wide.
         wide.right = 3000;
         wide.shading = rtf::Color{192, 192, 192};
         wide.top = {rtf::BorderStyle::Single, 10, {}};
         wide.bottom = {rtf::BorderStyle::Double, 15, rtf::Color{255, 0, 0}};
         wide.mergeDownFirst = true;
         rtf::CellFormat narrow;
         narrow.right = 9000;
         narrow.left = {rtf::BorderStyle::Dotted, 5, {}};
         first.cells = {wide, narrow};
         first.top = {rtf::BorderStyle::Single, 10, rtf::Color{0, 0, 255}};
         first.vertical = {rtf::BorderStyle::Dotted, 5, {}};
         first.padding.value[0] = 108;
         first.padding.unit[0] = 3;
         // This value is set without its unit, so the two must be kept independently of each
         // other.
         first.padding.value[3] = 108;
         narrow.verticalAlign = rtf::CellAlign::Bottom;
         narrow.padding.value[1] = 30;
         narrow.padding.unit[1] = 3;
         narrow.preferredWidth = 6000;
         narrow.preferredWidthUnit = 3;
         // The vector took a copy of `narrow` further up, so what was set since then reaches the
         // row only by storing it again.
         first.cells[1] = narrow;
         // The definition comes after the cells it describes and right before the end of the row.
         // It has two cells, for the two cellEnd calls above.
         s.rowDefinition(first);
         s.rowEnd(1);
         // An empty cell: it continues the one above, whose definition starts the vertical merge
         // and whose right edge is also at 3000.
         s.cellEnd(cell);
         s.text("b2", {});
         s.cellEnd(cell);
         s.text("c2", {});
         s.cellEnd(cell);
         rtf::RowFormat second;
         rtf::CellFormat merged;
         merged.right = 3000;
         merged.mergedDown = true;
         rtf::CellFormat start;
         start.right = 6000;
         // Starts a horizontal merge which the next cell continues, so this row has both kinds of
         // merge.
         start.mergeFirst = true;
         rtf::CellFormat joined;
         joined.right = 9000;
         joined.merged = true;
         second.cells = {merged, start, joined};
         s.rowDefinition(second);
         s.rowEnd(1);
         s.text("after", {});
         s.paragraphEnd({}, {});
       }},
      {"nested tables",
       [](rtf::Sink& s) {
         ParagraphFormat outer, inner, innermost;
         outer.tableDepth = 1;
         inner.tableDepth = 2;
         innermost.tableDepth = 3;
         // Events come in reading order: a nested table stands before the end of the cell that
         // holds it. The outer row has two cells, and the first of them holds a paragraph, the
         // nested table and the text "after inner".
         s.text("outer a", {});
         s.paragraphEnd(outer, {});
         s.text("inner 1", {});
         s.paragraphEnd(inner, {});
         s.text("inner 1 end", {});
         s.cellEnd(inner);
         s.text("deepest", {});
         s.cellEnd(innermost);
         s.rowDefinition(rowOf(0, 1));
         // Ends the row of the table at depth 3; the cellEnd that follows closes the cell at depth
         // 2 in which that table stood.
         s.rowEnd(3);
         s.cellEnd(inner);
         rtf::RowFormat nested;
         nested.gap = 50;
         // Two cells for the two inner cellEnd calls: one after "inner 1 end", one after the
         // deepest table.
         nested.cells = {rtf::CellFormat{}, rtf::CellFormat{}};
         nested.cells[0].right = 1000;
         nested.cells[1].right = 2000;
         nested.cells[1].shading = rtf::Color{0, 128, 0};
         s.rowDefinition(nested);
         s.rowEnd(2);
         s.text("after inner", {});
         s.cellEnd(outer);
         s.text("outer b", {});
         s.cellEnd(outer);
         s.rowDefinition(rowOf(108, 2));
         s.rowEnd(1);
         s.text("after", {});
         s.paragraphEnd({}, {});
       }},
      {"text after a row's last cell",
       [](rtf::Sink& s) {
         ParagraphFormat cell;
         cell.tableDepth = 1;
         s.text("a", {});
         s.cellEnd(cell);
         // No cell end follows, so the row still has one cell. The text has to come back between
         // that cell and the end of the row.
         s.text("stray", {});
         s.rowDefinition(rowOf(0, 1));
         s.rowEnd(1);
         s.text("after", bold());
         s.paragraphEnd({}, {});
       }},
      {"pictures",
       [](rtf::Sink& s) {
         s.text("a", {});
         // The length of 13 is given because the data holds zero bytes, at which a string made
         // from the literal alone would stop.
         s.picture(rtf::PictureFormat::Png, std::string("\x89PNG\r\n\x1a\n\0\0{}\\", 13), 1440, 720);
         // A size of zero twips: this picture comes without a size and must read back so.
         s.picture(rtf::PictureFormat::Jpeg, std::string(1000, '\xd8'), 0, 0);
         s.text("b", {});
         s.paragraphEnd({}, {});
       }},
      {"styles",
       [](rtf::Sink& s) {
         CharFormat heading;
         heading.fontFamily = "Arial";
         heading.bold = true;
         heading.sizeHalfPoints = 32;
         ParagraphFormat normal;
         normal.spaceAfter = 160;
         normal.lineSpacing = 259;
         normal.lineSpacingMultiple = true;
         ParagraphFormat headingParagraph;
         headingParagraph.spaceBefore = 240;
         headingParagraph.tabs = {{720, rtf::TabAlignment::Left, rtf::TabLeader::None}};
         headingParagraph.style = 1;
         CharFormat strong;
         strong.bold = true;
         // The second style's name holds a semicolon, which ends a style sheet entry, and a letter
         // outside ASCII. Both have to be escaped.
         s.styleSheet({{rtf::StyleKind::Paragraph, 0, "Normal", -1, 0, {}, normal},
                       {rtf::StyleKind::Paragraph, 1, "heading 1; \xd0\x97", 0, 0, heading, headingParagraph},
                       {rtf::StyleKind::Character, 10, "Strong", -1, -1, strong, {}},
                       {rtf::StyleKind::Table, 11, "Table Grid", -1, -1, {}, {}}});
         // Starts as a paragraph formatted just like its style; the changes below then set it
         // apart from the style.
         ParagraphFormat p = headingParagraph;
         s.text("Heading", heading);
         s.paragraphEnd(p, heading);
         s.text("Body", bold());
         s.paragraphEnd(normal, {});
         p.alignment = rtf::Alignment::Center;
         // Zero is the plain default, but the style says 240. The paragraph must read back with
         // its own 0 and not with the style's value.
         p.spaceBefore = 0;
         p.tabs.push_back({1440, rtf::TabAlignment::Right, rtf::TabLeader::Dots});
         s.text("Another", {});
         s.paragraphEnd(p, {});
         ParagraphFormat other = headingParagraph;
         other.spaceBefore = 0;
         other.lineSpacing = -300;
         s.text("Other spacing", heading);
         s.paragraphEnd(other, heading);
         s.text("after", {});
         s.paragraphEnd(normal, {});
       }},
      {"long paragraph",
       [](rtf::Sink& s) {
         std::string text;
         // About 5500 characters with spaces to break at; the run of 1000 letters after them has
         // none, so its lines have to break inside a word.
         for (int i = 0; i < 500; ++i) text += "слово word ";
         s.text(text, {});
         s.text(std::string(1000, 'x'), bold());
         s.paragraphEnd({}, {});
       }},
  };
  return all;
}

// A document of random paragraphs, runs, line breaks, tables and pictures, always closed.
RecordingSink randomDocument(unsigned seed) {
  std::mt19937 random(seed);
  // Uses the raw generator with a remainder instead of a standard distribution, whose results the
  // standard leaves to the library. Another call to pick anywhere shifts all later draws, so a
  // seed then stands for another document.
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const char* const pieces[] = {"a", "Z",  " ", "  ",     "\t",     "\\", "{", "}",   ";",
                                       "?", "0",  "9", "ж",      "Ё",      "—",  "«", "é",   "ß",
                                       "€", "中", "😀", "\u00a0", "\u00ad", "ı",  "ω", "\x7f"};
  // The first two are empty, so pick(5) leaves the font unnamed in two cases of five. The default
  // font below draws from index 2 on and therefore has a name.
  static const char* const fonts[] = {"", "", "Arial", "Courier New", "Шрифт"};
  static const rtf::Color colors[] = {{0, 0, 0}, {255, 0, 0}, {0, 128, 255}, {1, 2, 3}};
  RecordingSink doc;
  auto randomBorder = [&] {
    rtf::Border b;
    // Draws from 0 up to Frame; a style added to the enumeration after Frame would not be tried.
    b.style = static_cast<rtf::BorderStyle>(pick(static_cast<int>(rtf::BorderStyle::Frame) + 1));
    b.width = 5 * pick(8);
    if (pick(2)) b.color = colors[pick(4)];
    if (pick(3) == 0) b.space = 20 * pick(5);
    b.shadow = pick(8) == 0;
    return b;
  };
  auto randomPattern = [&] { return static_cast<rtf::ShadingPattern>(pick(3) ? 0 : 1 + pick(12)); };
  rtf::Font defaultFont;
  // About half of the documents name a default font. It has to be the first event, as it is when
  // read back.
  if (pick(2)) {
    defaultFont = {fonts[2 + pick(3)], {static_cast<rtf::FontFamily>(pick(8)), pick(2) ? 204 : 0, 2, {}, {}}};
    doc.defaultFont(defaultFont);
  }
  auto randomFormat = [&] {
    CharFormat f;
    f.fontFamily = fonts[pick(5)];
    f.sizeHalfPoints = 16 + 2 * pick(10);
    f.bold = pick(2);
    f.italic = pick(3) == 0;
    // Traits go only with a named font, since an unnamed one means the default font.
    if (!f.fontFamily.empty() && pick(2)) {
      f.fontTraits.family = static_cast<rtf::FontFamily>(pick(8));
      f.fontTraits.charset = (const int[]){-1, 0, 2, 204, 238}[pick(5)];
      f.fontTraits.pitch = pick(4) - 1;
      if (pick(3) == 0) f.fontTraits.alternative = fonts[pick(5)];
      if (pick(3) == 0) f.fontTraits.panose = "020b0604020202020204";
    }
    if (pick(4) == 0) f.underline = static_cast<rtf::Underline>(1 + pick(17));
    f.doubleStrike = pick(9) == 0;
    f.caps = pick(7) == 0;
    f.smallCaps = pick(7) == 0;
    if (pick(6) == 0) f.shading = colors[pick(4)];
    if (pick(8) == 0) f.expandQuarterPoints = pick(21) - 10;
    if (pick(8) == 0) f.scaleXPercent = 50 + 10 * pick(15);
    f.strike = pick(6) == 0;
    f.hidden = pick(10) == 0;
    if (pick(10) == 0) f.effects = static_cast<std::uint8_t>(1 + pick(15));
    // No style sheet is written for these numbers: a style number has to survive even where
    // nothing defines it.
    if (pick(8) == 0) f.characterStyle = 10 + pick(3);
    if (pick(3) == 0) f.color = colors[pick(4)];
    if (f.underline != rtf::Underline::None && pick(3) == 0) f.underlineColor = colors[pick(4)];
    if (pick(5) == 0) f.background = colors[pick(4)];
    f.verticalAlign = static_cast<rtf::VerticalAlign>(pick(6) == 0 ? 1 + pick(2) : 0);
    // The sign follows the direction: 1 to 12 for raised text, -1 to -12 for lowered text. Text on
    // the baseline gets no offset.
    if (f.verticalAlign != rtf::VerticalAlign::Baseline && pick(3) == 0)
      f.offsetHalfPoints = (f.verticalAlign == rtf::VerticalAlign::Superscript ? 1 : -1) * (1 + pick(12));
    if (f.shading && pick(2)) f.shadingWords = static_cast<std::uint8_t>(1 + pick(2));
    if (pick(10) == 0) {
      if (pick(2)) f.box.border = randomBorder();
      if (pick(2)) f.box.shadingPercent = 500 * pick(21);
      f.box.pattern = randomPattern();
      if (pick(2)) f.box.patternColor = colors[pick(4)];
    }
    // Name and traits are compared together, as a font of the same name with another charset or
    // pitch is a different one. Without a default font both sides are empty and clearing changes
    // nothing.
    if (f.fontFamily == defaultFont.name && f.fontTraits == defaultFont.traits) {
      f.fontFamily.clear();  // the default font itself reads back as no font of its own
      f.fontTraits = {};
    }
    return f;
  };
  auto randomParagraph = [&](int tableDepth) {
    ParagraphFormat p;
    p.alignment = static_cast<rtf::Alignment>(pick(4));
    if (pick(2)) p.leftIndent = 180 * pick(8);
    if (pick(3) == 0) p.rightIndent = 90 * pick(8);
    // Two steps of 180 either way, -360 to 360, so hanging first lines come up too.
    if (pick(3) == 0) p.firstLineIndent = 180 * (pick(5) - 2);
    if (pick(3) == 0) p.spaceBefore = 60 * pick(5);
    if (pick(3) == 0) p.spaceAfter = 60 * pick(5);
    if (pick(3) == 0) {
      p.lineSpacing = (const int[]){240, 276, 360, -280, 300}[pick(5)];
      // Only a positive spacing can be a multiple; the negative one keeps the flag off.
      p.lineSpacingMultiple = p.lineSpacing > 0 && pick(2);
    }
    // Counts down, so the tabs stand in falling order, for example near 2160, 1440 and 720, and
    // must come back in that order. The added 0 to 99 cannot make two of them meet.
    for (int tabs = pick(3) == 0 ? 1 + pick(4) : 0; tabs > 0; --tabs)
      p.tabs.push_back({720 * tabs + pick(100), static_cast<rtf::TabAlignment>(pick(5)),
                        static_cast<rtf::TabLeader>(pick(7))});
    if (pick(9) == 0) p.outlineLevel = pick(9);
    if (pick(12) == 0) p.keptWords = "\\pvpg\\phpg\\posx" + std::to_string(100 * pick(50)) + "\\absw3000\\nowrap";
    if (pick(8) == 0) {
      rtf::ParagraphBox box;
      box.box = pick(3) == 0;
      // A box has one border on all four sides, so a single draw is shared; the loop below gives
      // the sides separate borders only where there is no box.
      if (box.box) box.top = box.left = box.bottom = box.right = randomBorder();
      for (rtf::Border* b : {&box.top, &box.left, &box.bottom, &box.right, &box.between, &box.bar})
        if (!box.box && pick(3) == 0) *b = randomBorder();
      if (pick(3) == 0) box.between = randomBorder();
      if (pick(4) == 0 && box.between == rtf::Border{}) box.stated = 16;
      if (pick(2)) box.background = colors[pick(4)];
      if (pick(3) == 0) box.patternColor = colors[pick(4)];
      if (pick(3) == 0) box.shadingPercent = 250 * pick(41);
      box.pattern = randomPattern();
      // A box with nothing set stays a null pointer, the form a paragraph without a box has. The
      // shared object is const, so copies of the paragraph can point to the same one.
      if (box != rtf::ParagraphBox{}) p.box.box = std::make_shared<const rtf::ParagraphBox>(box);
    }
    p.tableDepth = tableDepth;
    return p;
  };
  auto content = [&] {
    // May be zero, which makes empty paragraphs and empty cells.
    const int items = pick(8);
    for (int i = 0; i < items; ++i) {
      const int what = pick(20);
      if (what == 0) {
        doc.lineBreak(randomFormat());
      } else if (what == 1) {
        std::string data(static_cast<std::size_t>(1 + pick(300)), '\0');
        // Arbitrary bytes, not a real picture: the writer must carry them unchanged whatever it
        // finds in them.
        for (char& c : data) c = static_cast<char>(random());
        doc.picture(static_cast<rtf::PictureFormat>(pick(2)), data, pick(3) * 1000, pick(3) * 500);
      } else {
        std::string text;
        const int length = 1 + pick(30);
        for (int k = 0; k < length; ++k) text += pieces[pick(std::size(pieces))];
        doc.text(text, randomFormat());
      }
    }
  };
  // Rows of a table at `depth`, a cell of which may hold a table of its own.
  std::function<void(int)> table = [&](int depth) {
      const int rows = 1 + pick(3), cells = 1 + pick(4);
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cells; ++c) {
          // Now and then a cell gets a paragraph before its last one, so cells of several
          // paragraphs are covered.
          if (pick(4) == 0) {
            content();
            doc.paragraphEnd(randomParagraph(depth), randomFormat());
          }
          // Stops at three levels, which also bounds the recursion. The nested rows are recorded
          // before this cell's own end, the same order as in the nested sample.
          if (depth < 3 && pick(6) == 0) table(depth + 1);
          content();
          doc.cellEnd(randomParagraph(depth));
        }
        rtf::RowFormat row;
        row.gap = 15 * pick(10);
        for (rtf::Border* b : {&row.top, &row.left_, &row.bottom, &row.right, &row.horizontal, &row.vertical})
          if (pick(4) == 0) *b = {static_cast<rtf::BorderStyle>(pick(7)), 5 * pick(6), pick(2) ? std::optional<rtf::Color>(colors[pick(4)]) : std::nullopt};
        if (pick(3) == 0) row.padding.value[pick(4)] = 108;
        if (pick(3) == 0) row.padding.unit[pick(4)] = 3;
        for (int c = 0, right = 0; c < cells; ++c) {
          rtf::CellFormat cell;
          // Adds to the running edge, so the edges rise from cell to cell: steps of 700 and 1200
          // give 700 and 1900.
          cell.right = right += 500 + 100 * pick(20);
          // The merge flags are drawn independently. A cell may continue a merge that no cell
          // began, and must still read back as given.
          cell.mergeFirst = pick(8) == 0;
          cell.merged = pick(8) == 0;
          cell.mergeDownFirst = pick(8) == 0;
          cell.mergedDown = pick(8) == 0;
          if (pick(3) == 0) cell.top = {static_cast<rtf::BorderStyle>(pick(7)), 5 * pick(6), {}};
          if (pick(3) == 0) cell.right_ = {rtf::BorderStyle::Single, 10, colors[pick(4)]};
          if (pick(4) == 0) cell.shading = colors[pick(4)];
          cell.verticalAlign = static_cast<rtf::CellAlign>(pick(3));
          if (pick(4) == 0) cell.padding.value[pick(4)] = 20 * pick(6);
          if (pick(4) == 0) cell.padding.unit[pick(4)] = 3 * pick(2);
          if (pick(3) == 0) {
            cell.preferredWidth = cell.right;
            cell.preferredWidthUnit = pick(4);
          }
          row.cells.push_back(cell);
        }
        doc.rowDefinition(row);
        doc.rowEnd(depth);
      }
  };
  const int blocks = pick(12);
  for (int b = 0; b < blocks; ++b) {
    if (pick(6) == 0) {
      table(1);
    } else {
      content();
      doc.paragraphEnd(randomParagraph(0), randomFormat());
    }
  }
  // Without content the reader announces no default font.
  if (doc.events.size() == 1) doc.events.clear();
  return doc;
}

// Checks two things: that the events come back unchanged, and that writing them again gives the
// same bytes. A failed check returns from this function only, so a caller that goes on has to ask
// QTest whether the test failed.
void checkRoundTrip(const RecordingSink& document) {
  const std::string first = write(document);
  const RecordingSink back = read(first);
  if (back.events != document.events) {
    // The first line that differs, for the failure message.
    const QStringList got = QString::fromStdString(back.describe()).split('\n');
    const QStringList want = QString::fromStdString(document.describe()).split('\n');
    for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i) QCOMPARE(got[i], want[i]);
    // Reached when the shorter description is the beginning of the longer one, where the loop
    // finds no difference.
    QCOMPARE(got.size(), want.size());
  }
  // Still needed after the block above: events may differ in something that their descriptions do
  // not show.
  QVERIFY(back.events == document.events);
  QCOMPARE(write(back), first);
}

// How writeUtf16 names the formats: each distinct one by one number, every call by a number of its own, or
// every other call by the format itself.
enum class Numbering { Once, EachCall, Mixed };

// `document` written through the writer's UTF-16 calls, with the formats by number.
std::string writeUtf16(const RecordingSink& document, Numbering numbering) {
  using Kind = RecordingSink::Kind;
  rtf::Writer writer;
  // The formats numbered so far. A plain list searched by equality; only Once looks in it, the
  // other ways take a new number at each call.
  std::vector<std::pair<CharFormat, rtf::Writer::FormatNumber>> numbers;
  auto number = [&](const CharFormat& format) {
    if (numbering == Numbering::Once)
      for (const auto& [known, n] : numbers)
        if (known == format) return n;
    const rtf::Writer::FormatNumber n = writer.formatNumber(format);
    numbers.emplace_back(format, n);
    return n;
  };
  bool byFormat = false;
  for (const RecordingSink::Event& e : document.events) {
    // Flips at each event of whatever kind, so in Mixed the first, third and fifth events go by
    // format. In the other ways it stays false.
    byFormat = numbering == Numbering::Mixed && !byFormat;
    const std::u16string text = QString::fromStdString(e.data).toStdU16String();
    // The explicit view picks the UTF-16 overload that takes the format itself instead of a
    // number.
    if (e.kind == Kind::Text && byFormat) {
      writer.text(std::u16string_view(text), e.chars);
    } else if (e.kind == Kind::Text) {
      writer.text(text, number(e.chars));
    } else if (e.kind == Kind::LineBreak && !byFormat) {
      writer.lineBreak(number(e.chars));
    } else if (e.kind == Kind::ParagraphEnd && !byFormat) {
      writer.paragraphEnd(e.paragraph, number(e.chars));
    } else {
      // What has no numbered form here, such as cells, rows and pictures, goes through a recording
      // of one event. So do the line breaks and paragraph ends whose turn it is to go by format.
      RecordingSink one;
      one.events = {e};
      one.replay(writer);
    }
  }
  return rtf::writeAll(writer);
}

// Text whose lines break at the soft and hard lengths in every way: plain text ending just before, at and
// after them, a space there, Cyrillic and other escapes across them, kept RTF right after text that ends a line.
RecordingSink lineBreakingDocument() {
  RecordingSink doc;
  CharFormat western;
  western.fontFamily = "Arial";
  western.fontTraits.charset = 0;
  for (const int n : {1, 78, 79, 80, 81, 158, 159, 160, 161, 239, 240, 241, 400}) {
    for (const CharFormat& format : {CharFormat{}, bold(), western}) {
      const std::string plain(static_cast<std::size_t>(n), 'a');
      doc.text(plain, format);
      doc.kept(rtf::KeptPlace::Inline, "{\\*\\kept}");
      // One space past the first stretch and two past the second, so a break can fall before,
      // between or after them.
      doc.text(plain + " b " + plain + "  c", format);
      doc.lineBreak(format);
      std::string cyrillic;
      // Each seventh place is a space; the others alternate between one letter and a pair, so the
      // escapes reach the limits at varying columns.
      for (int i = 0; i < n; ++i) cyrillic += i % 7 == 6 ? " " : i % 2 ? "ж" : "Ё€";
      doc.text(cyrillic, format);
      doc.text(plain, bold());
      doc.paragraphEnd({}, format);
    }
  }
  // A field's end follows its text on the same line: text that ends at every column up to past the hard length.
  for (std::size_t n = 60; n <= 200; ++n) {
    doc.fieldStart("{\\*\\fldinst PAGE}", "PAGE");
    doc.text(std::string(n, 'f'), {});
    doc.fieldEnd();
    doc.paragraphEnd({}, {});
  }
  // A character of two UTF-16 units where the writer takes the text in pieces of 4096 units.
  doc.text(std::string(4095, 'x') + "\xf0\x9f\x98\x80" + std::string(5000, 'y') + "\xf0\x9f\x98\x80", {});
  doc.paragraphEnd({}, {});
  return doc;
}

}  // namespace

// A slot whose name ends in _data fills the table for the slot of the same name without that
// ending. Each slot builds its own writers and recordings, so their order does not matter.
class WriterTest : public QObject {
  Q_OBJECT
 private slots:
  // A writer that got no calls still gives a whole file with a header and a closing brace. Reading
  // it yields no events, not even the default font, which is announced only before content.
  void emptyDocument() {
    rtf::Writer writer;
    const std::string out = rtf::writeAll(writer);
    QVERIFY(out.starts_with("{\\rtf1\\ansi\\ansicpg1251\\deff0"));
    QVERIFY(out.find("\\fcharset204") != std::string::npos);
    QVERIFY(out.ends_with("}"));
    QVERIFY(read(out).events.empty());
  }

  void headerListsFontsAndColours() {
    RecordingSink doc;
    CharFormat f;
    f.fontFamily = "Arial";
    f.color = rtf::Color{255, 0, 0};
    doc.text("x", f);
    doc.paragraphEnd({}, f);
    const std::string out = write(doc);
    QVERIFY(out.find("{\\fonttbl\r\n{\\f0\\froman\\fcharset204 Times New Roman;}\r\n{\\f1\\fnil Arial;}}") !=
            std::string::npos);
    // The table opens with an empty entry, the automatic colour 0. The first real colour is
    // therefore \cf1.
    QVERIFY(out.find("{\\colortbl;\r\n\\red255\\green0\\blue0;}") != std::string::npos);
    QVERIFY(out.find("\\f1\\cf1 x\\par") != std::string::npos);
  }

  // Fonts are written as they were read, the default one first; text is escaped for its own font's code page.
  void fontsAreWrittenAsRead() {
    RecordingSink doc;
    doc.defaultFont({"MS Sans Serif", {rtf::FontFamily::Swiss, 204, 2, {}, {}}});
    CharFormat symbol;
    symbol.fontFamily = "Symbol";
    symbol.fontTraits = {rtf::FontFamily::Tech, 2, 2, {}, {}};
    CharFormat western;
    western.fontFamily = "Arial";
    western.fontTraits = {rtf::FontFamily::Swiss, 0, 2, "Helvetica", "020b0604020202020204"};
    doc.text("яa", {});
    doc.text("a\xe2\x80\xa2", symbol);
    doc.text("яé", western);
    doc.paragraphEnd({}, {});
    const std::string out = write(doc);
    QVERIFY2(out.find("{\\fonttbl\r\n{\\f0\\fswiss\\fcharset204\\fprq2 MS Sans Serif;}\r\n"
                      "{\\f1\\ftech\\fcharset2\\fprq2 Symbol;}\r\n"
                      "{\\f2\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial{\\*\\falt Helvetica};}}") !=
                 std::string::npos,
             out.c_str());
    QVERIFY2(out.find("\\'ffa\\f1 a\\u8226?\\f2 \\u1103?\\u233?\\f0 \\par") != std::string::npos, out.c_str());
    QVERIFY(read(out).events == doc.events);
  }

  void raisedParagraphMarkIsGrouped() {
    RecordingSink doc;
    CharFormat raised;
    raised.verticalAlign = rtf::VerticalAlign::Superscript;
    doc.text("E=mc", {});
    doc.text("2", raised);
    doc.paragraphEnd({}, raised);
    doc.text("next", {});
    doc.paragraphEnd({}, {});
    const std::string out = write(doc);
    // The raised state was set before the "2", outside the group around \par, and so outlives it.
    // That is why the next paragraph has to begin with \nosupersub.
    QVERIFY2(out.find("E=mc\\super 2{\\par}\r\n\\pard \\nosupersub next\\par") != std::string::npos, out.c_str());
    QVERIFY(read(out).events == doc.events);
  }

  // A mark of the note's own stands closed before the note, or LibreOffice takes the raised text that runs on
  // into the note for the note's mark; an automatic mark holds its note, as word processors write it.
  void noteMarksAreGrouped() {
    RecordingSink doc;
    CharFormat raised;
    raised.verticalAlign = rtf::VerticalAlign::Superscript;
    doc.text("a", {});
    doc.note({"{\\footnote x}", "x", "*", false, {}}, raised);
    doc.note({"{\\footnote y}", "y", "", false, {}}, raised);
    doc.text("b", {});
    doc.paragraphEnd({}, {});
    std::string out = write(doc);
    // Line ends mean nothing between RTF words, and where the writer puts them is no concern of
    // this test.
    std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
    QVERIFY2(out.find("a{\\super *}{\\footnote x}{\\super \\chftn{\\footnote y}}b\\par") != std::string::npos, out.c_str());
  }

  void spacingAndTabsAreWritten() {
    RecordingSink doc;
    ParagraphFormat p;
    p.lineSpacing = 276;
    p.lineSpacingMultiple = true;
    // The tab at 9000 comes before the one at 4320 and must stay there: tabs are written in the
    // order given, not by position. A bar tab is written as \tb alone, without \tx.
    p.tabs = {{9000, rtf::TabAlignment::Right, rtf::TabLeader::Dots}, {4320, rtf::TabAlignment::Bar, {}}};
    doc.text("x", {});
    doc.paragraphEnd(p, {});
    QVERIFY(write(doc).find("\\pard\\sl276\\slmult1\\tldot\\tqr\\tx9000\\tb4320 x\\par") != std::string::npos);
  }

  void paragraphStartsWithItsFormat() {
    RecordingSink doc;
    ParagraphFormat p;
    p.alignment = rtf::Alignment::Center;
    p.leftIndent = 720;
    doc.text("x", {});
    doc.paragraphEnd(p, {});
    // The format is told only at the end of the paragraph, yet its words must stand before the
    // text. The writer thus cannot settle a paragraph's beginning until its end is known.
    QVERIFY(write(doc).find("\r\n\\pard\\qc\\li720 x\\par") != std::string::npos);
  }

  void outputIsAsciiInModerateLines() {
    RecordingSink doc;
    // Appends all the documents to one recording, so the checks below run over a single large
    // output.
    for (unsigned seed = 1; seed < 40; ++seed) randomDocument(seed).replay(doc);
    for (const Sample& sample : samples())
      if (std::string_view(sample.name) == "long paragraph") sample.build(doc);
    const std::string out = write(doc);
    std::size_t lineStart = 0, longest = 0, lines = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const auto b = static_cast<unsigned char>(out[i]);
      QVERIFY2(b < 0x80 && (b >= 0x20 || b == '\r' || b == '\n'), qPrintable(QString::number(i)));
      if (b == '\n') {
        // The output begins with a brace, so a line end is never its first byte and the index
        // stays in range.
        QCOMPARE(out[i - 1], '\r');
        // Counts neither the CR nor the LF of the line.
        longest = std::max(longest, i - 1 - lineStart);
        lineStart = i + 1;
        ++lines;
      }
    }
    // Makes sure there was enough output for the limit below to mean anything.
    QVERIFY(lines > 100);
    QVERIFY2(longest <= 240, qPrintable(QString::number(longest)));
  }

  void blocksOfAnySize() {
    const RecordingSink doc = randomDocument(7);
    const std::string whole = write(doc);
    // No size may exceed the block of 4096 bytes. Reading by one byte and by seven cuts through
    // control words and escapes.
    for (std::size_t size : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
      rtf::Writer writer;
      doc.replay(writer);
      std::string out;
      char block[4096];
      while (std::size_t n = writer.read(block, size)) {
        QVERIFY(n <= size);
        out.append(block, n);
      }
      QCOMPARE(out, whole);
      // Reading past the end goes on returning zero.
      QCOMPARE(writer.read(block, size), std::size_t{0});
    }
  }

  void callsAfterReadingAreIgnored() {
    rtf::Writer writer;
    writer.text("a", {});
    writer.paragraphEnd({}, {});
    char c;
    // This first read closes the document to further calls; what is written after it leaves no
    // trace in the rest.
    QVERIFY(writer.read(&c, 1) == 1);
    writer.text("late", {});
    // The byte already taken has to go first, or the remaining output would lack its opening
    // brace.
    std::string rest(1, c);
    char block[256];
    while (std::size_t n = writer.read(block, sizeof block)) rest.append(block, n);
    QCOMPARE(QString::fromStdString(read(rest).plainText()), QString("a\n"));
  }

  void openLastParagraphReadsBackEnded() {
    RecordingSink doc;
    doc.text("a", {});
    doc.paragraphEnd({}, {});
    // Has no paragraph end: the text must still come back, in a paragraph of default format.
    doc.text("open", bold());
    const RecordingSink back = read(write(doc));
    QCOMPARE(QString::fromStdString(back.plainText()), QString("a\nopen\n"));
    QCOMPARE(back.events.back().paragraph, ParagraphFormat{});
  }

  void picturesCarryTheirPixelSize_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("words");
    // \picw and \pich come from the header inside the data, while \picwgoal is the size in twips
    // passed with the call.
    QTest::newRow("PNG") << int(rtf::PictureFormat::Png)
                         << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000280000001408020000")
                         << QByteArray("{\\pict\\pngblip\\picw40\\pich20\\picwgoal600");
    QTest::newRow("JPEG, frame after another segment")
        << int(rtf::PictureFormat::Jpeg)
        << QByteArray::fromHex("ffd8ffe000104a46494600010100000100010000ffc0001108003000640301220002110103110100")
        << QByteArray("{\\pict\\jpegblip\\picw100\\pich48\\picwgoal600");
    // Data without a recognisable header gets no \picw and no \pich, only the size that was
    // passed.
    QTest::newRow("no header") << int(rtf::PictureFormat::Png) << QByteArray("xy")
                               << QByteArray("{\\pict\\pngblip\\picwgoal600");
  }
  void picturesCarryTheirPixelSize() {
    QFETCH(int, format);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, words);
    RecordingSink doc;
    doc.picture(static_cast<rtf::PictureFormat>(format), data.toStdString(), 600, 300);
    doc.paragraphEnd({}, {});
    const std::string out = write(doc);
    QVERIFY2(out.find(words.toStdString()) != std::string::npos, out.c_str());
    QVERIFY(read(out).events == doc.events);
  }

  void sizesOutOfRangeAreClamped() {
    RecordingSink doc;
    CharFormat f;
    f.sizeHalfPoints = 0;
    doc.text("small", f);
    f.sizeHalfPoints = 1 << 20;
    doc.text("large", f);
    doc.paragraphEnd({}, {});
    const RecordingSink back = read(write(doc));
    // Two runs and the paragraph end. The runs stay apart because their sizes still differ after
    // clamping.
    QCOMPARE(back.events.size(), std::size_t{3});
    QCOMPARE(back.events[0].chars.sizeHalfPoints, 1);
    // The value given was 1048576 half points; 32767 is the largest signed number of 16 bits.
    QCOMPARE(back.events[1].chars.sizeHalfPoints, 32767);
  }

  // Kept RTF names colours by the input's numbers, like fonts: a header's, a footer's and a note's colours are
  // the same colours in the saved file, whose table numbers them anew (the body uses only some, in another
  // order), and an automatic entry stays automatic.
  void keptGroupsNameTheirColoursAfterASave() {
    const std::string input =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"
        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green128\\blue0;;}"
        "{\\header\\pard\\plain{\\cf1\\chcbpat3 Red on green}{\\cf4 auto}\\par}"
        "\\pard\\plain Body {\\cf2 blue}.{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} {\\cf3 green}\\par}\\par}";
    // The writer is a sink itself, so the reader feeds it directly, with no recording in between.
    rtf::Writer writer;
    QCOMPARE(rtf::read(input, writer), rtf::Status::Ok);
    const std::string saved = rtf::writeAll(writer);
    // The saved table's numbers, by colour.
    std::smatch table;
    QVERIFY2(std::regex_search(saved, table, std::regex(R"(\{\\colortbl;([^}]*)\})")), saved.c_str());
    std::map<std::string, int> number;
    const std::string entries = table[1].str();
    // Counts from 1, as entry 0 is the empty automatic one that the pattern passes over.
    int n = 1;
    const std::regex entry(R"(\\red(\d+)\\green(\d+)\\blue(\d+);)");
    for (std::sregex_iterator it(entries.begin(), entries.end(), entry);
         it != std::sregex_iterator(); ++it, ++n)
      number[(*it)[1].str() + "," + (*it)[2].str() + "," + (*it)[3].str()] = n;
    // Checked before the lookups below, because operator[] would add a missing colour with number
    // 0 and hide the failure.
    QVERIFY2(number.count("255,0,0") && number.count("0,0,255") && number.count("0,128,0"), saved.c_str());
    const std::string red = std::to_string(number["255,0,0"]), green = std::to_string(number["0,128,0"]);
    QVERIFY2(saved.find("{\\cf" + red + "\\chcbpat" + green + " Red on green}") != std::string::npos, saved.c_str());
    // Entry 4 of the input's table is empty, so its text must name the automatic colour, 0, in the
    // saved file.
    QVERIFY2(saved.find("{\\cf0 auto}") != std::string::npos, saved.c_str());
    QVERIFY2(saved.find("{\\cf" + green + " green}") != std::string::npos, saved.c_str());
    // Read and written again, the same bytes.
    rtf::Writer again;
    QCOMPARE(rtf::read(saved, again), rtf::Status::Ok);
    QCOMPARE(rtf::writeAll(again), saved);
  }

  // A shape straight in a framed paragraph makes LibreOffice drop the frame: it is written in a group of its own,
  // which reads back as the same shape and writes the same bytes again. A picture needs no group.
  void shapesStandInAGroupOfTheirOwn_data() {
    QTest::addColumn<std::string>("kept");
    QTest::addColumn<bool>("grouped");
    const std::string picture = "{\\pict\\wmetafile8\\picwgoal20\\pichgoal20 0100}";
    // The picture also stands inside the shape here, so the writer has to judge by the outer group
    // and not by the picture it finds.
    QTest::newRow("shape") << "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv" + picture + "}}}}" << true;
    QTest::newRow("picture") << picture << false;
    QTest::newRow("picture of shapes") << "{\\*\\shppict" + picture + "}" << false;
  }
  void shapesStandInAGroupOfTheirOwn() {
    QFETCH(std::string, kept);
    QFETCH(bool, grouped);
    rtf::Writer writer;
    rtf::Sink::KeptPicture picture;
    picture.rtf = kept;
    picture.widthTwips = picture.heightTwips = 20;
    writer.keptPicture(picture);
    writer.text("a", {});
    ParagraphFormat framed;
    framed.keptWords = "\\pvpg\\phpg\\posx600\\absw4000";
    writer.paragraphEnd(framed, {});
    const std::string saved = rtf::writeAll(writer);
    // The group itself must come through unchanged; the next check only asks whether one more pair
    // of braces stands around it.
    QVERIFY2(saved.find(kept) != std::string::npos, saved.c_str());
    QCOMPARE(saved.find("{" + kept + "}") != std::string::npos, grouped);
    // Read back, the picture is the same group as before.
    struct Pictures : rtf::Sink {
      std::vector<std::string> kept;
      // Only kept pictures matter to this test; the overrides below drop everything else.
      void keptPicture(const KeptPicture& picture) override { kept.emplace_back(picture.rtf); }
      void text(std::string_view, const CharFormat&) override {}
      void lineBreak(const CharFormat&) override {}
      void paragraphEnd(const ParagraphFormat&, const CharFormat&) override {}
      void cellEnd(const ParagraphFormat&) override {}
      void rowEnd(int) override {}
      void picture(rtf::PictureFormat, std::string_view, int, int) override {}
    } back;
    QCOMPARE(rtf::read(saved, back), rtf::Status::Ok);
    // The added braces must vanish on reading, neither making a second picture nor becoming part
    // of this one.
    QCOMPARE(back.kept.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(back.kept[0]), QString::fromStdString(kept));
  }

  void roundTrip_data() {
    QTest::addColumn<int>("sample");
    for (std::size_t i = 0; i < samples().size(); ++i) QTest::newRow(samples()[i].name) << static_cast<int>(i);
  }
  void roundTrip() {
    QFETCH(int, sample);
    RecordingSink doc;
    // Named so that the read document has a default font of its own to match; read would remove
    // the writer's. Its charset of 0 also differs from the writer's usual 204.
    doc.defaultFont({"Arial", {rtf::FontFamily::Swiss, 0, 2, {}, {}}});
    samples()[static_cast<std::size_t>(sample)].build(doc);
    checkRoundTrip(doc);
  }

  // A file that names no default font has its bytes in its own page: the saved default font says which, so that
  // a numbering text there reads back as the same characters, and a second save is the first.
  void bytesInADefaultFontTheFileDoesNotName_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("pageWord");
    QTest::addColumn<QString>("after");
    // The last column is what byte BA means in the page of the header: a different character in
    // each of these rows, so a page lost on saving shows up in the numbering text.
    QTest::newRow("no font table, Western") << "\\ansi\\ansicpg1252" << "\\cpg1252" << QString::fromUtf8("º");
    QTest::newRow("no font table, \\mac") << "\\mac" << "\\cpg10000" << QString::fromUtf8("∫");
    QTest::newRow("\\deff naming no entry") << "\\ansi\\ansicpg1253\\deff4{\\fonttbl{\\f1\\fswiss Arial;}}"
                                            << "\\cpg1253" << QString::fromUtf8("Ί");
    // The page is the one the writer uses anyway, so no page word is expected and the entry has
    // its usual \fcharset204.
    QTest::newRow("no font table, Cyrillic") << "\\ansi\\ansicpg1251" << "" << QString::fromUtf8("є");
  }
  void bytesInADefaultFontTheFileDoesNotName() {
    QFETCH(QString, header);
    QFETCH(QString, pageWord);
    QFETCH(QString, after);
    // Has two bytes beyond ASCII. The one in the header is kept RTF and must stay an escape; the
    // one in the numbering is read as text and depends on the page.
    const std::string input = "{\\rtf1" + header.toStdString() +
                              "{\\header\\pard Caf\\'e9\\par}\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta\\'ba}}Item\\par}";
    RecordingSink document;
    document.fontTables = true;
    QCOMPARE(rtf::read(input, document), rtf::Status::Ok);
    const std::string first = write(document);
    std::smatch entry;
    // Captures the words that stand between the font's family and its name, for example \cpg1252.
    QVERIFY2(std::regex_search(first, entry, std::regex(R"(\{\\f0\\f[a-z]+((\\[a-z]+\d+)*) )")), first.c_str());
    const std::string words = entry[1];
    QCOMPARE(QString::fromStdString(words), pageWord.isEmpty() ? QString("\\fcharset204") : pageWord);
    QVERIFY2(first.find("{\\header\\pard Caf\\'e9\\par}") != std::string::npos, first.c_str());
    const RecordingSink back = read(first, true);
    const auto item = std::find_if(back.events.begin(), back.events.end(), [](const RecordingSink::Event& e) {
      return e.kind == RecordingSink::Kind::ParagraphEnd && e.paragraph.list.group;
    });
    // Has to come before the next line, which follows the iterator.
    QVERIFY(item != back.events.end());
    QCOMPARE(QString::fromStdString(item->paragraph.list.group->after), after);
    QCOMPARE(write(back), first);
  }

  // A style sheet entry's words that state a default are written back as they have the style's value over its
  // base style's; a word whose property ends at another value states nothing. Text in a style that states
  // \\cf0 states it too, which other readers need to show it automatic rather than in the first colour.
  void styleEntriesKeepTheDefaultsTheyState() {
    const std::string input =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\colortbl;\\red192\\green0\\blue0;}"
        "{\\stylesheet{\\s0\\cf1\\fs20\\b Normal;}{\\*\\cs15\\cf0\\fs24\\b0\\i0\\ul0\\nosupersub Plain;}"
        "{\\s2\\sbasedon0\\sb0\\sa0\\b0\\strike0\\caps0\\scaps0\\v0\\cf0 Body;}{\\s3\\sbasedon0\\b0\\b\\fs24\\fs28 Loud;}}"
        "\\pard\\plain\\s2 body {\\cs15 plain}\\par\\pard\\plain Normal\\par}";
    RecordingSink document;
    QCOMPARE(rtf::read(input, document), rtf::Status::Ok);
    const std::string first = write(document);
    // Gives the words of the style sheet entry with this name. The pattern allows no braces, so a
    // match stays within one entry; "none" makes a missing entry show up in the comparison.
    const auto entry = [&](const std::string& name) {
      std::smatch m;
      if (!std::regex_search(first, m, std::regex("\\{([^{}]*) " + name + ";\\}"))) return std::string("none");
      return std::string(m[1]);
    };
    // All of these differ from the plain defaults, so they are written for their values and not as
    // stated defaults.
    QCOMPARE(QString::fromStdString(entry("Normal")), QString("\\s0\\fs20\\b\\cf1"));
    QCOMPARE(QString::fromStdString(entry("Plain")), QString("\\*\\cs15\\cf0\\fs24\\b0\\i0\\ulnone\\nosupersub"));
    // The base style is bold and in colour 1, so the zeros for those have an effect. The others
    // repeat a default and are kept because the entry states them.
    QCOMPARE(QString::fromStdString(entry("Body")),
             QString("\\s2\\sb0\\sa0\\cf0\\b0\\strike0\\caps0\\scaps0\\v0\\sbasedon0"));
    // \b0 followed by \b ends as bold, and \fs24 followed by \fs28 ends at 28. The earlier words
    // have no effect, so they are not kept as stated defaults.
    QCOMPARE(QString::fromStdString(entry("Loud")), QString("\\s3\\fs28\\b\\sbasedon0"));
    QVERIFY2(std::regex_search(first, std::regex(R"(\\pard\\s2[^ ]*\\cf0 body \\cs15\\cf0 plain)")), first.c_str());
    const RecordingSink back = read(first);
    const auto sheet = std::find_if(back.events.begin(), back.events.end(),
                                    [](const RecordingSink::Event& e) { return e.kind == RecordingSink::Kind::StyleSheet; });
    QVERIFY(sheet != back.events.end());
    const auto original = std::find_if(document.events.begin(), document.events.end(),
                                       [](const RecordingSink::Event& e) { return e.kind == RecordingSink::Kind::StyleSheet; });
    // Equal sizes are required before the loop below, which uses one index for both lists.
    QCOMPARE(sheet->styles.size(), original->styles.size());
    for (std::size_t i = 0; i < sheet->styles.size(); ++i)
      QCOMPARE(sheet->styles[i].statedDefaults, original->styles[i].statedDefaults);
    QCOMPARE(write(back), first);
  }

  // A header, a note and a list table in fonts the body does not use, numbered anew in the saved file: each
  // names the font it named, which the saved table holds, and the note's text reads in that font's code page.
  void keptGroupsNameTheirFontsAfterASave() {
    // The body uses only fonts 0 and 1. Fonts 2, 3 and 4 occur just in the header, the list table
    // and the note, so the writer must learn of them from the kept RTF.
    const std::string input =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
        "{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}{\\f2\\fmodern\\fcharset204\\fprq1 Courier New{\\*\\falt Courier};}"
        "{\\f3\\ftech\\fcharset2 Symbol;}{\\f4\\froman\\fcharset161 Greek;}}"
        "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}"
        "\\f3\\fi-360\\li720}\\listid1}}"
        "{\\header \\pard\\plain \\f2 Header\\par}\n"
        "\\pard\\plain \\f0 Body {\\f1 text}{\\super\\chftn}"
        "{\\footnote \\pard\\plain {\\super\\chftn} \\f4 \\'e1\\'e2\\par}\\par}";
    RecordingSink document;
    document.fontTables = true;
    QCOMPARE(rtf::read(input, document), rtf::Status::Ok);
    const std::string saved = write(document);
    const RecordingSink back = read(saved, true);

    std::map<int, rtf::Font> table;
    std::string header, listTable, noteText;
    for (const RecordingSink::Event& e : back.events) {
      // There are such events only because the recording was asked for font tables.
      if (e.kind == RecordingSink::Kind::FontTable) table = e.fonts;
      if (e.kind == RecordingSink::Kind::Kept && e.data.starts_with("{\\header")) header = e.data;
      if (e.kind == RecordingSink::Kind::Kept && e.data.starts_with("{\\*\\listtable")) listTable = e.data;
      if (e.kind == RecordingSink::Kind::Note) noteText = e.data;
    }
    // Looks up the first font word of a group in the saved table. The digits must follow \f at
    // once, so \fi-360 does not count as one. A failure comes back as text that appears in the
    // comparison.
    const auto fontOf = [&](const std::string& group) {
      std::smatch number;
      if (!std::regex_search(group, number, std::regex(R"(\\f(\d+))"))) return std::string("no font word");
      const auto it = table.find(std::stoi(number[1]));
      return it == table.end() ? std::string("no font ") + number[1].str() : it->second.name;
    };
    QCOMPARE(fontOf(header), std::string("Courier New"));
    QCOMPARE(fontOf(listTable), std::string("Symbol"));
    // Numbers may have changed, so the entries are found by name and their charset, pitch and
    // alternative name are compared.
    for (const auto& [number, font] : table) {
      if (font.name == "Courier New")
        QCOMPARE(font.traits, (rtf::FontTraits{rtf::FontFamily::Modern, 204, 1, "Courier", {}}));
      if (font.name == "Symbol") QCOMPARE(font.traits, (rtf::FontTraits{rtf::FontFamily::Tech, 2, -1, {}, {}}));
    }
    // In the page of charset 161 the note's two bytes are alpha and beta; in the document's own
    // page 1252 they would be accented Latin letters.
    QCOMPARE(QString::fromStdString(noteText), QString::fromUtf8("\u03b1\u03b2"));
    QCOMPARE(write(back), saved);
  }

  // Whatever a file held, the writer's text of it reads and writes back to the same bytes.
  void rewritingIsStable_data() {
    QTest::addColumn<QString>("path");
    // The folder comes from the build as a macro. Each RTF file in it becomes a row, so another
    // file there is another test.
    const QDir data(QUILL_TEST_DATA);
    for (const QString& name : data.entryList({"*.rtf"}, QDir::Files))
      QTest::newRow(qPrintable(name)) << data.filePath(name);
  }
  void rewritingIsStable() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    RecordingSink document;
    document.fontTables = true;
    QCOMPARE(rtf::read(file.readAll().toStdString(), document), rtf::Status::Ok);
    dropWritersDefaultFont(document);
    // Written before the calls that reshape `document` for the comparison: the writer must get the
    // events as the reader gave them.
    const std::string first = write(document);
    pageAsWritersDefaultFont(document);
    RecordingSink back = read(first, true);
    // Taken before the kept RTF of `back` has its font numbers replaced, since those replaced
    // numbers belong to no font table.
    const std::string second = write(back);
    // Kept RTF names the same fonts, by the numbers of each file.
    std::vector<rtf::Font> fonts;
    // One vector for both calls, so that the same font has the same index in both recordings.
    nameKeptFonts(document, fonts);
    nameKeptFonts(back, fonts);
    // Rows that came without a definition read back with the writer's, of cells of equal width.
    auto isDefinition = [](const RecordingSink::Event& e) { return e.kind == RecordingSink::Kind::RowDefinition; };
    // Applies only if the file defined no row at all; otherwise the definitions of the two sides
    // are compared like other events.
    if (std::none_of(document.events.begin(), document.events.end(), isDefinition))
      std::erase_if(back.events, isDefinition);
    // The document's own items have no place in the text: one that came late reads back before it, and the text
    // on either side of where it came is one run.
    auto documentItemsFirst = [](RecordingSink& sink) {
      // Stable, so the kept items and the rest each stay in their own order.
      std::stable_partition(sink.events.begin(), sink.events.end(), [](const RecordingSink::Event& e) {
        return e.kind == RecordingSink::Kind::Kept && e.place == rtf::KeptPlace::Document;
      });
      // Moving an item away may leave two runs of one format side by side; replaying into a new
      // recording joins them.
      RecordingSink joined;
      sink.replay(joined);
      sink = std::move(joined);
    };
    documentItemsFirst(document);
    documentItemsFirst(back);
    if (back.events != document.events) {
      const QStringList got = QString::fromStdString(back.describe()).split('\n');
      const QStringList want = QString::fromStdString(document.describe()).split('\n');
      for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i) QCOMPARE(got[i], want[i]);
    }
    QCOMPARE(second, first);
  }

  // Text given as UTF-16, and formats given by number, are written exactly as UTF-8 text with its formats.
  void utf16AndNumberedFormatsWriteTheSame_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("numbering");
    const std::pair<const char*, Numbering> numberings[] = {
        {"numbered once", Numbering::Once}, {"numbered each call", Numbering::EachCall}, {"mixed", Numbering::Mixed}};
    // Each sample, the line breaking text and the random documents are written in all three ways
    // of numbering.
    for (const auto& [name, numbering] : numberings) {
      for (const Sample& sample : samples())
        QTest::addRow("%s, %s", sample.name, name) << QString(sample.name) << static_cast<int>(numbering);
      QTest::addRow("line breaking, %s", name) << QString("line breaking") << static_cast<int>(numbering);
      QTest::addRow("random documents, %s", name) << QString("random") << static_cast<int>(numbering);
    }
  }
  void utf16AndNumberedFormatsWriteTheSame() {
    QFETCH(QString, document);
    QFETCH(int, numbering);
    std::vector<RecordingSink> documents;
    if (document == "line breaking") {
      documents.push_back(lineBreakingDocument());
    } else if (document == "random") {
      for (unsigned seed = 1; seed <= 100; ++seed) documents.push_back(randomDocument(seed));
    } else {
      for (const Sample& sample : samples())
        if (document == sample.name) sample.build(documents.emplace_back());
    }
    // Catches a name in the table that matches no sample, with which the loop below would pass
    // without checking anything.
    QVERIFY(!documents.empty());
    for (const RecordingSink& doc : documents) {
      const std::string utf8 = write(doc);
      const std::string utf16 = writeUtf16(doc, static_cast<Numbering>(numbering));
      if (utf16 != utf8) {
        std::size_t at = 0;
        while (at < utf8.size() && at < utf16.size() && utf8[at] == utf16[at]) ++at;
        // Shows up to 40 bytes on either side of the first difference: for byte 100 that is bytes
        // 60 to 139.
        QFAIL(qPrintable(QString("differs at byte %1: \"%2\" for \"%3\"")
                             .arg(at)
                             .arg(QString::fromStdString(utf16.substr(at > 40 ? at - 40 : 0, 80)))
                             .arg(QString::fromStdString(utf8.substr(at > 40 ? at - 40 : 0, 80)))));
      }
    }
  }

  // Lines break at a space from column 80 on, and anywhere at 160; the line of the paragraph's first words is
  // the \\pard line, which a long first line leaves.
  void textBreaksIntoLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ended");
    QTest::addColumn<QByteArray>("body");
    // Forty letters я are forty escapes \'ff of four bytes each, which is 160 bytes and so exactly
    // the hard limit.
    const QByteArray a85(85, 'a'), a160(160, 'a'), ya40 = QByteArray("я").repeated(40);
    // The 85 letters pass column 80, so the line ends at the space. The space itself opens the
    // next line, where it is still part of the text.
    QTest::newRow("at a space past 80") << a85 + " b" << true << "\\pard " + a85 + "\r\n b\\par\r\n}";
    QTest::newRow("at 160 without a space") << a160 + "aaaaaaaaaa" << true
                                            << "\\pard \r\n" + a160 + "\r\naaaaaaaaaa\\par\r\n}";
    // Exactly 160 characters stay on the \pard line, whereas the 170 of the row above leave it.
    QTest::newRow("plain text ending at 160 ends its line") << a160 << false << "\\pard " + a160 + "\r\n\r\n}";
    QTest::newRow("escapes") << ya40 + "я" << true
                             << "\\pard \r\n" + QByteArray("\\'ff").repeated(40) + "\r\n\\'ff\\par\r\n}";
  }
  void textBreaksIntoLines() {
    QFETCH(QByteArray, text);
    QFETCH(bool, ended);
    QFETCH(QByteArray, body);
    // The UTF-8 and the UTF-16 call must break lines at the same places.
    for (const bool utf16 : {false, true}) {
      rtf::Writer writer;
      if (utf16) writer.text(QString::fromUtf8(text).toStdU16String(), CharFormat{});
      else writer.text(text.toStdString(), CharFormat{});
      if (ended) writer.paragraphEnd({}, {});
      const std::string out = rtf::writeAll(writer);
      // Compares from the colour table on, so the font table before it does not matter here.
      QVERIFY2(out.ends_with("{\\colortbl;}\r\n" + body.toStdString()), out.c_str());
    }
  }

  // A surrogate without its other half is no character: the UTF-8 of such text has '?' for it.
  void loneSurrogatesAreWrittenAsTheirUtf8() {
    // One real pair, DBFF with DC00, stands among lone halves. The DBFF before it has no partner,
    // because the unit that follows is another first half.
    const std::u16string lone = {0xD800, 'a', 0xDC00, 0xDBFF, 0xDBFF, 0xDC00, 'b', 0xD83D};
    rtf::Writer byUnits;
    byUnits.text(std::u16string_view(lone), CharFormat{});
    rtf::Writer byBytes;
    // The literal is split before "b?" because b is a hex digit and would otherwise be taken into
    // the \x80 escape.
    byBytes.text(std::string_view("?a??\xf4\x8f\xb0\x80" "b?"), CharFormat{});
    const std::string out = rtf::writeAll(byUnits);
    QCOMPARE(out, rtf::writeAll(byBytes));
    // The pair is written as its two units in signed 16-bit numbers: DBFF is 56319 - 65536 =
    // -9217, and DC00 is -9216.
    QVERIFY2(out.find("?a??\\u-9217?\\u-9216?b?") != std::string::npos, out.c_str());
  }

  void randomRoundTrips() {
    for (unsigned seed = 1; seed <= 300; ++seed) {
      checkRoundTrip(randomDocument(seed));
      // checkRoundTrip returns here even after a failure, so without this the loop would go on.
      // The seed in the message rebuilds the document through randomDocument.
      if (QTest::currentTestFailed()) qFatal("round trip failed for seed %u", seed);
    }
  }
};

// No application object is created, as the tests need no event loop or window. The moc file is
// included below because a class with Q_OBJECT is defined in this source file.
QTEST_APPLESS_MAIN(WriterTest)
#include "WriterTest.moc"
