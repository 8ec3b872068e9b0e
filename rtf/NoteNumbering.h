#pragma once

#include <string>

namespace rtf {

// How the automatic marks of one kind of note (foot- or endnotes) run: from `start`, in `style`.
struct NoteNumbering {
  enum class Style { Arabic, LowerLetter, UpperLetter, LowerRoman, UpperRoman, Chicago };
  int start = 1;
  Style style = Style::Arabic;
  bool operator==(const NoteNumbering&) const = default;

  // The mark (UTF-8) of the note that comes `index` places after the first automatic one (0 for the first).
  std::string label(int index) const;
};

}  // namespace rtf
