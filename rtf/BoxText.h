#pragma once

#include <functional>
#include <optional>
#include <string>

#include "rtf/Format.h"

namespace rtf {

// The words of the borders and shading of paragraphs, runs and table cells as the writer puts them, in the order
// Word writes them: the sides top, left, bottom, right, between and bar, each with its kind, width, space and
// colour; then the shading's percentage or pattern, its pattern colour and its background.
class BoxText {
 public:
  // The number the file's colour table gives a colour (0 for automatic).
  using ColorNumber = std::function<int(const std::optional<Color>&)>;

  // The words of `border` after the word of its side.
  static void appendBorder(std::string& out, const Border& border, const ColorNumber& colorNumber);
  // The words that make `base` (what \pard and \sN leave) into `box`: whatever `box` sets, even where `base`
  // has it already, and as none what `base` sets and `box` does not.
  static void appendParagraph(std::string& out, const ParagraphBox& box, const ParagraphBox& base,
                              const ColorNumber& colorNumber);
  // The words that change a run's box from `from` to `to`.
  static void appendCharacter(std::string& out, const CharBox& from, const CharBox& to, const ColorNumber& colorNumber);
};

}  // namespace rtf
