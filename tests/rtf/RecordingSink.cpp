/*
 * Turns the calls an rtf::Sink receives into a list of events that own copies of their data, so a
 * test can compare, replay or print them afterwards. Each sink call appends an event, except that
 * text may extend the last one, and font tables and default code pages are dropped unless
 * fontTables is set. The three readers of that list, replay, plainText and describe, walk it in
 * order and switch on the kind. The free describe functions build the formatting strings, mostly
 * leaving out values that are at their default so that a failure message shows just what was set.
 */
#include "RecordingSink.h"

#include <cstdio>

namespace {

// Gives two lowercase hex digits per component, so 255, 0, 16 becomes "ff0010". The buffer holds
// the six digits and the terminator, which is enough as long as each component fits in a byte.
std::string hexColor(const rtf::Color& c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

// A border equal to a default-constructed one gives an empty string, so callers can append the
// result without testing it. Otherwise the piece starts with its own space: style 1, width 15,
// space 20 in red on side "top" gives " top=1/w15/sp20/ff0000".
std::string describeBorder(const char* side, const rtf::Border& b) {
  if (b == rtf::Border{}) return {};
  std::string out = std::string(" ") + side + "=" + std::to_string(static_cast<int>(b.style)) + "/w" +
                    std::to_string(b.width) + "/sp" + std::to_string(b.space);
  if (b.color) out += "/" + hexColor(*b.color);
  if (b.shadow) out += "/shadow";
  return out;
}

// Shared by character boxes and paragraph boxes. The three parts are independent: a colour is
// printed even when the percentage is 0 and the pattern is None.
std::string describeShading(int percent, rtf::ShadingPattern pattern, const std::optional<rtf::Color>& color) {
  std::string out;
  if (percent) out += " shading" + std::to_string(percent);
  if (pattern != rtf::ShadingPattern::None) out += " pattern" + std::to_string(static_cast<int>(pattern));
  if (color) out += " patterncolor=" + hexColor(*color);
  return out;
}

}  // namespace

std::string describe(const rtf::FontTraits& t) {
  std::string out = "family" + std::to_string(static_cast<int>(t.family));
  // Charset and pitch count as unset when negative, so 0 is a real value and is printed. The code
  // page below uses 0 for unset instead.
  if (t.charset >= 0) out += " charset" + std::to_string(t.charset);
  if (t.pitch >= 0) out += " prq" + std::to_string(t.pitch);
  if (!t.alternative.empty()) out += " alt=" + t.alternative;
  if (!t.panose.empty()) out += " panose=" + t.panose;
  if (t.codePage != 0) out += " cpg" + std::to_string(t.codePage);
  return out;
}

std::string describe(const rtf::CharFormat& f) {
  std::string out = "fs" + std::to_string(f.sizeHalfPoints);
  // The traits are printed only along with a family name, so formats without a name that differ
  // just in their traits read the same here, though == may tell them apart.
  if (!f.fontFamily.empty()) out += " font=" + f.fontFamily + " (" + describe(f.fontTraits) + ")";
  if (f.bold) out += " b";
  if (f.italic) out += " i";
  if (f.underline != rtf::Underline::None) out += " ul" + std::to_string(static_cast<int>(f.underline));
  if (f.strike) out += " strike";
  if (f.doubleStrike) out += " striked";
  if (f.caps) out += " caps";
  if (f.smallCaps) out += " scaps";
  if (f.color) out += " color=" + hexColor(*f.color);
  if (f.underlineColor) out += " ulc=" + hexColor(*f.underlineColor);
  if (f.background) out += " bg=" + hexColor(*f.background);
  if (f.shading) out += " shading=" + hexColor(*f.shading);
  // 0 prints nothing, 1 prints "by chcbpat", and every other value prints "by cb".
  if (f.shadingWords) out += (f.shadingWords == 1 ? " by chcbpat" : " by cb");
  // The box's percentage comes out as " shading25", without an equals sign, which keeps it
  // distinct from the " shading=" colour printed above.
  out += describeShading(f.box.shadingPercent, f.box.pattern, f.box.patternColor) + describeBorder("chbrdr", f.box.border);
  if (f.verticalAlign == rtf::VerticalAlign::Superscript) out += " super";
  if (f.verticalAlign == rtf::VerticalAlign::Subscript) out += " sub";
  if (f.offsetHalfPoints) out += " offset" + std::to_string(f.offsetHalfPoints);
  if (f.expandQuarterPoints) out += " expnd" + std::to_string(f.expandQuarterPoints);
  // 100 is the neutral scale, so it is the value left out here, not 0.
  if (f.scaleXPercent != 100) out += " scalex" + std::to_string(f.scaleXPercent);
  if (f.hidden) out += " v";
  if (f.effects) out += " effects" + std::to_string(f.effects);
  const rtf::Revision& r = f.revision;
  if (r.inserted) out += " revised by" + std::to_string(r.author) + " at" + std::to_string(r.date);
  if (r.deleted) out += " deleted by" + std::to_string(r.deletionAuthor) + " at" + std::to_string(r.deletionDate);
  // A format change has no flag of its own, unlike insertion and deletion, so a nonzero author or
  // date stands for one. With both at 0 nothing is printed.
  if (r.formatAuthor || r.formatDate) out += " changed by" + std::to_string(r.formatAuthor) + " at" + std::to_string(r.formatDate);
  if (f.characterStyle) out += " cs" + std::to_string(f.characterStyle);
  return out;
}

// Sides are stored in the order left, top, bottom, right, and the index picks the matching letter.
// A value of 108 with unit 3 at index 0 gives " padl108/3". A side is skipped only when both
// numbers are 0, so a zero width with a stated unit still shows.
std::string describePadding(const rtf::Padding& padding) {
  std::string out;
  for (int side = 0; side < 4; ++side)
    if (padding.value[side] || padding.unit[side])
      out += std::string(" pad") + "ltbr"[side] + std::to_string(padding.value[side]) + "/" +
             std::to_string(padding.unit[side]);
  return out;
}

std::string describe(const rtf::ParagraphFormat& p) {
  // Indexed by the numeric value of the alignment, so the names must stay in the enum's order, and
  // a new enumerator needs a new entry or the lookup runs past the array.
  static const char* const kAlignments[] = {"left", "center", "right", "justify"};
  std::string out = kAlignments[static_cast<int>(p.alignment)];
  out += " li" + std::to_string(p.leftIndent) + " ri" + std::to_string(p.rightIndent) + " fi" +
         std::to_string(p.firstLineIndent) + " sb" + std::to_string(p.spaceBefore) + " sa" +
         std::to_string(p.spaceAfter);
  // The "mult" mark depends on a nonzero spacing; with spacing 0 the flag is not shown at all.
  if (p.lineSpacing) out += " sl" + std::to_string(p.lineSpacing) + (p.lineSpacingMultiple ? " mult" : "");
  for (const rtf::TabStop& tab : p.tabs)
    out += " tab" + std::to_string(tab.position) + "/" + std::to_string(static_cast<int>(tab.alignment)) + "/" +
           std::to_string(static_cast<int>(tab.leader));
  if (p.style) out += " s" + std::to_string(p.style);
  // Level 0 is a real outline level and is printed; a negative number means none.
  if (p.outlineLevel >= 0) out += " outline" + std::to_string(p.outlineLevel);
  if (p.tableDepth) out += " intbl" + std::to_string(p.tableDepth);
  if (!p.keptWords.empty()) out += " kept" + p.keptWords;
  // The box is held through a pointer that is null when the paragraph has none, and then none of
  // its parts are printed.
  if (const rtf::ParagraphBox* box = p.box.box.get()) {
    if (box->box) out += " box";
    if (box->stated) out += " bare" + std::to_string(box->stated);
    out += describeBorder("top", box->top) + describeBorder("left", box->left) + describeBorder("bottom", box->bottom) +
           describeBorder("right", box->right) + describeBorder("between", box->between) + describeBorder("bar", box->bar);
    out += describeShading(box->shadingPercent, box->pattern, box->patternColor);
    if (box->background) out += " background=" + hexColor(*box->background);
  }
  return out;
}

void RecordingSink::text(std::string_view utf8, const rtf::CharFormat& format) {
  // Just the last event is a candidate for merging, so any event in between keeps two runs apart.
  // "ab" then "cd" in an equal format become one event "abcd"; with a line break between them they
  // stay three events. The emptiness test must come first, since back() on an empty vector is
  // undefined.
  if (!events.empty() && events.back().kind == Kind::Text && events.back().chars == format) {
    events.back().data += utf8;
    return;
  }
  events.push_back({Kind::Text, std::string(utf8), format, {}});
}

void RecordingSink::lineBreak(const rtf::CharFormat& format) { events.push_back({Kind::LineBreak, {}, format, {}}); }

void RecordingSink::paragraphEnd(const rtf::ParagraphFormat& paragraph, const rtf::CharFormat& mark) {
  // The format of the paragraph mark is stored in chars, the same field that text uses, and replay
  // reads it back from there.
  events.push_back({Kind::ParagraphEnd, {}, mark, paragraph});
}

void RecordingSink::cellEnd(const rtf::ParagraphFormat& paragraph) {
  events.push_back({Kind::CellEnd, {}, {}, paragraph});
}

void RecordingSink::rowEnd(int depth) {
  Event e{Kind::RowEnd, {}, {}, {}};
  e.depth = depth;
  events.push_back(e);
}

void RecordingSink::picture(rtf::PictureFormat format, std::string_view data, int widthTwips, int heightTwips) {
  // Filled by position, so this depends on the order of the fields in Event. Width and height are
  // both int, and swapping them would still compile.
  events.push_back({Kind::Picture, std::string(data), {}, {}, format, widthTwips, heightTwips});
}

void RecordingSink::defaultFont(const rtf::Font& font) {
  Event e{Kind::DefaultFont, {}, {}, {}};
  e.font = font;
  events.push_back(e);
}

void RecordingSink::defaultCodePage(int codePage) {
  // The flag is read at the time of the call, so it has to be set before the input is read;
  // setting it later does not bring back what was dropped.
  if (!fontTables) return;
  Event e{Kind::DefaultCodePage, {}, {}, {}};
  e.codePage = codePage;
  events.push_back(e);
}

void RecordingSink::kept(rtf::KeptPlace place, std::string_view rtf) {
  Event e{Kind::Kept, std::string(rtf), {}, {}};
  e.place = place;
  events.push_back(std::move(e));
}

void RecordingSink::fieldStart(std::string_view rtf, std::string_view instruction) {
  // The plain instruction goes into data and its RTF form into rtf, the reverse of the parameter
  // order. Replay passes them back as rtf, then data.
  Event e{Kind::FieldStart, std::string(instruction), {}, {}};
  e.rtf = std::string(rtf);
  events.push_back(std::move(e));
}

void RecordingSink::fieldEnd() { events.push_back({Kind::FieldEnd, {}, {}, {}}); }

void RecordingSink::styleSheet(const std::vector<rtf::Style>& styles) {
  Event e{Kind::StyleSheet, {}, {}, {}};
  e.styles = styles;
  events.push_back(e);
}

void RecordingSink::rowDefinition(const rtf::RowFormat& row) {
  Event e{Kind::RowDefinition, {}, {}, {}};
  e.row = row;
  events.push_back(e);
}

void RecordingSink::note(const Note& note, const rtf::CharFormat& markFormat) {
  // The views in the note are copied into strings because the event outlives the call. The note's
  // text is kept in data.
  Event e{Kind::Note, std::string(note.text), markFormat, {}};
  e.rtf = std::string(note.rtf);
  e.mark = std::string(note.mark);
  e.endnote = note.endnote;
  e.numbering = note.numbering;
  events.push_back(std::move(e));
}

void RecordingSink::fontTable(const std::map<int, rtf::Font>& fonts) {
  if (!fontTables) return;
  Event e{Kind::FontTable, {}, {}, {}};
  e.fonts = fonts;
  events.push_back(std::move(e));
}

// Sends the events in recorded order. Text merged while recording arrives as one call, so the
// target may see fewer calls than were made here. The target must not be this same object, since
// its appends would grow the vector being iterated.
void RecordingSink::replay(rtf::Sink& sink) const {
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::Text: sink.text(e.data, e.chars); break;
      case Kind::LineBreak: sink.lineBreak(e.chars); break;
      case Kind::ParagraphEnd: sink.paragraphEnd(e.paragraph, e.chars); break;
      case Kind::CellEnd: sink.cellEnd(e.paragraph); break;
      case Kind::RowEnd: sink.rowEnd(e.depth); break;
      case Kind::Picture: sink.picture(e.pictureFormat, e.data, e.width, e.height); break;
      case Kind::DefaultFont: sink.defaultFont(e.font); break;
      case Kind::DefaultCodePage: sink.defaultCodePage(e.codePage); break;
      case Kind::Kept: sink.kept(e.place, e.data); break;
      case Kind::FieldStart: sink.fieldStart(e.rtf, e.data); break;
      case Kind::FieldEnd: sink.fieldEnd(); break;
      case Kind::StyleSheet: sink.styleSheet(e.styles); break;
      case Kind::RowDefinition: sink.rowDefinition(e.row); break;
      // Rebuilds the note by position, so the values must follow the order of the fields in Note:
      // RTF, text, mark, endnote flag, numbering.
      case Kind::Note: sink.note({e.rtf, e.data, e.mark, e.endnote, e.numbering}, e.chars); break;
      case Kind::FontTable: sink.fontTable(e.fonts); break;
    }
  }
}

// A row of two cells "a" and "b" at depth 1 gives "a|b|#".
std::string RecordingSink::plainText() const {
  std::string out;
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::Text: out += e.data; break;
      case Kind::LineBreak: out += '^'; break;
      case Kind::ParagraphEnd: out += '\n'; break;
      case Kind::CellEnd:
        // A cell's depth comes from its paragraph format, while a row end carries its own. Depth 0
        // or 1 gives the plain sign.
        out += e.paragraph.tableDepth > 1 ? "{" + std::to_string(e.paragraph.tableDepth) + "|}" : "|";
        break;
      case Kind::RowEnd: out += e.depth > 1 ? "{" + std::to_string(e.depth) + "#}" : "#"; break;
      case Kind::Picture: out += "[picture]"; break;
      case Kind::Note: out += "[note]"; break;
      case Kind::DefaultFont:
      case Kind::DefaultCodePage:
      case Kind::StyleSheet:
      case Kind::RowDefinition:
      case Kind::Kept:
      case Kind::FieldStart:
      case Kind::FieldEnd:
      case Kind::FontTable: break;  // no text of the document
    }
  }
  return out;
}

// The free functions are called with a leading :: because this member's name hides them inside the
// class. Style sheets and font tables give a line per entry, and so none when they are empty.
std::string RecordingSink::describe() const {
  std::string out;
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::Text: out += "text [" + ::describe(e.chars) + "] \"" + e.data + "\"\n"; break;
      case Kind::LineBreak: out += "line [" + ::describe(e.chars) + "]\n"; break;
      case Kind::ParagraphEnd: out += "par [" + ::describe(e.paragraph) + "] [" + ::describe(e.chars) + "]\n"; break;
      case Kind::CellEnd: out += "cell [" + ::describe(e.paragraph) + "]\n"; break;
      case Kind::RowEnd: out += "row " + std::to_string(e.depth) + "\n"; break;
      case Kind::Picture:
        // Shows the byte count in place of the bytes, and not the picture format, so two different
        // pictures of equal size can read the same here while their events differ.
        out += "picture " + std::to_string(e.data.size()) + " bytes " + std::to_string(e.width) + "x" +
               std::to_string(e.height) + "\n";
        break;
      case Kind::DefaultFont: out += "default font " + e.font.name + " (" + ::describe(e.font.traits) + ")\n"; break;
      case Kind::DefaultCodePage: out += "default code page " + std::to_string(e.codePage) + "\n"; break;
      case Kind::Kept:
        out += std::string(e.place == rtf::KeptPlace::Document ? "kept document " : "kept inline ") + e.data + "\n";
        break;
      case Kind::RowDefinition:
        out += "row definition gap " + std::to_string(e.row.gap) + " left " + std::to_string(e.row.left);
        // The list order must match the letters in "tlbrhv". Note that left is a number, printed
        // above, while left_ is the border. With just the bottom border set, style 1 and width 10,
        // side is 2 and the result is " rb1w10".
        for (int side = 0; const rtf::Border* b :
             {&e.row.top, &e.row.left_, &e.row.bottom, &e.row.right, &e.row.horizontal, &e.row.vertical}) {
          if (!(*b == rtf::Border{}))
            out += std::string(" r") + "tlbrhv"[side] + std::to_string(static_cast<int>(b->style)) + "w" +
                   std::to_string(b->width) + (b->color ? "c" + hexColor(*b->color) : "");
          // Counts skipped borders too; moved inside the condition, it would give later borders
          // the wrong letter.
          ++side;
        }
        // The colon closes the part about the row; what follows is one group per cell, each
        // opening with the cell's right number.
        out += describePadding(e.row.padding) + ":";
        for (const rtf::CellFormat& cell : e.row.cells) {
          out += " " + std::to_string(cell.right);
          if (cell.mergeFirst) out += " mgf";
          if (cell.merged) out += " mrg";
          if (cell.mergeDownFirst) out += " vmgf";
          if (cell.mergedDown) out += " vmrg";
          // Cell borders have no side letter and are told apart only by their order: top, left,
          // bottom, right.
          for (const rtf::Border* b : {&cell.top, &cell.left, &cell.bottom, &cell.right_})
            if (!(*b == rtf::Border{}))
              out += " b" + std::to_string(static_cast<int>(b->style)) + "w" + std::to_string(b->width) +
                     (b->color ? "c" + hexColor(*b->color) : "");
          if (cell.shading) out += " shading=" + hexColor(*cell.shading);
          if (cell.verticalAlign != rtf::CellAlign::Top) out += " valign" + std::to_string(static_cast<int>(cell.verticalAlign));
          out += describePadding(cell.padding);
          // A width of 0 is still printed when its unit is set, as with padding.
          if (cell.preferredWidth || cell.preferredWidthUnit)
            out += " width" + std::to_string(cell.preferredWidth) + "/" + std::to_string(cell.preferredWidthUnit);
        }
        out += "\n";
        break;
      case Kind::StyleSheet:
        for (const rtf::Style& style : e.styles)
          out += "style " + std::to_string(static_cast<int>(style.kind)) + "/" + std::to_string(style.number) + " " +
                 style.name + " based on " + std::to_string(style.basedOn) + " next " + std::to_string(style.next) +
                 " [" + ::describe(style.paragraph) + "] [" + ::describe(style.chars) + "]\n";
        break;
      case Kind::FieldStart: out += "field " + e.rtf + " \"" + e.data + "\"\n"; break;
      case Kind::FieldEnd: out += "field end\n"; break;
      case Kind::Note:
        out += std::string(e.endnote ? "endnote" : "footnote") + " mark \"" + e.mark + "\" [" + ::describe(e.chars) +
               "] numbering " + std::to_string(e.numbering.start) + "/" +
               std::to_string(static_cast<int>(e.numbering.style)) + " \"" + e.data + "\" " + e.rtf + "\n";
        break;
      // The map is ordered by font number, so the lines come out in the same order whatever order
      // the fonts were added in.
      case Kind::FontTable:
        for (const auto& [number, font] : e.fonts)
          out += "font table " + std::to_string(number) + " " + font.name + " (" + ::describe(font.traits) + ")\n";
        break;
    }
  }
  return out;
}
