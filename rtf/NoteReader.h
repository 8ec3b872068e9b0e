#pragma once

#include <cstddef>
#include <string>

#include "rtf/ControlWord.h"
#include "rtf/Format.h"
#include "rtf/Sink.h"

namespace rtf {

// What the reader gathers of foot- and endnotes. A note's group ({\footnote ...}) is kept whole and written back
// as it came; its mark is the automatic number when \chftn stands right before the group, else the superscript
// text right before it (a mark of the writer's own), else the automatic number too. The note's text is gathered
// for showing it, and the numbering words of the document say how the automatic marks run.
class NoteReader {
 public:
  // A place in the reader's output: the sink calls made and the text pending since.
  struct Place {
    std::size_t calls = 0, pending = 0;
    bool operator==(const Place&) const = default;
  };

  // \chftn at `place`, in `format`.
  void markAt(Place place, const CharFormat& format);
  bool markedAt(Place place) const { return marked_ && markPlace_ == place; }
  const CharFormat& markFormat() const { return markFormat_; }

  // A note's group begins, with its mark: `ownMark` (UTF-8) when it has one of its own, else the number.
  void begin(std::string ownMark, const CharFormat& markFormat);
  bool open() const { return open_; }
  void append(char32_t c);
  // A paragraph, cell or line of the note ends.
  void breakLine();
  void setEndnote() { endnote_ = true; }
  // The note, once its group has ended, its text without the blanks around it; valid until the next begin.
  // `rtf` is the group.
  Sink::Note end(std::string_view rtf);

  // \ftnstart, \aftnstart, \ftnn.. and \aftnn.. (which are kept words too).
  static bool isNumberingWord(Action action) {
    return action == Action::FootnoteStart || action == Action::EndnoteStart ||
           action == Action::FootnoteNumbering || action == Action::EndnoteNumbering;
  }
  void numberingWord(Action action, int value);

 private:
  Place markPlace_;
  bool marked_ = false;
  CharFormat markFormat_;
  bool open_ = false;
  bool endnote_ = false;
  std::string mark_;
  std::string text_;
  NoteNumbering footnotes_;
  NoteNumbering endnotes_;
};

}  // namespace rtf
