/*
 * Gathers one note at a time: begin resets the state, append and breakLine collect its text, and
 * end hands out the result. The numbering words set footnote and endnote styles that outlast
 * single notes.
 */
#include "rtf/NoteReader.h"

#include "rtf/Utf8.h"

namespace rtf {

void NoteReader::markAt(Place place, const CharFormat& format) {
  markPlace_ = place;
  marked_ = true;
  markFormat_ = format;
}

void NoteReader::begin(std::string ownMark, const CharFormat& markFormat) {
  open_ = true;
  // Cleared here, so setEndnote counts only after begin.
  endnote_ = false;
  marked_ = false;
  mark_ = std::move(ownMark);
  markFormat_ = markFormat;
  text_.clear();
}

void NoteReader::append(char32_t c) {
  if (c == '\r' || c == '\n') return breakLine();
  Utf8::append(text_, c);
}

void NoteReader::breakLine() {
  // Skips a break at the start or after another one, so the text holds no empty lines.
  if (!text_.empty() && text_.back() != '\n') text_ += '\n';
}

namespace {

// The blanks that set a note's text off from its own copy of the mark, and the line ends after its last line.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kNoBreakSpace = "\xc2\xa0";
  // Takes one blank per round, so mixed runs go too. The no-break space is two bytes in UTF-8 and
  // is removed as a pair.
  for (;;) {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n')) text.remove_prefix(1);
    else if (text.starts_with(kNoBreakSpace)) text.remove_prefix(kNoBreakSpace.size());
    else if (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n')) text.remove_suffix(1);
    else if (text.ends_with(kNoBreakSpace)) text.remove_suffix(kNoBreakSpace.size());
    else return text;
  }
}

}  // namespace

Sink::Note NoteReader::end(std::string_view rtf) {
  open_ = false;
  Sink::Note note;
  note.rtf = rtf;
  note.text = trimmed(text_);
  note.mark = mark_;
  note.endnote = endnote_;
  // The numbering as it stands when the group ends, so later numbering words do not alter this
  // note.
  note.numbering = endnote_ ? endnotes_ : footnotes_;
  return note;
}

void NoteReader::numberingWord(Action action, int value) {
  switch (action) {
    case Action::FootnoteStart: footnotes_.start = value; break;
    case Action::EndnoteStart: endnotes_.start = value; break;
    // `value` must be the number of a Style enumerator, since the cast does not check it.
    case Action::FootnoteNumbering: footnotes_.style = static_cast<NoteNumbering::Style>(value); break;
    case Action::EndnoteNumbering: endnotes_.style = static_cast<NoteNumbering::Style>(value); break;
    default: break;
  }
}

}  // namespace rtf
