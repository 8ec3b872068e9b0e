#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace rtf {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0;
  auto operator<=>(const Color&) const = default;
};

enum class VerticalAlign { Baseline, Superscript, Subscript };

// One run's character formatting; the defaults are those of \plain.
struct CharFormat {
  std::string fontFamily;   // UTF-8; empty means the document's default font (\deff)
  int sizeHalfPoints = 24;  // \fsN
  bool bold = false, italic = false, underline = false, strike = false;
  std::optional<Color> color;       // \cfN; empty means automatic
  std::optional<Color> background;  // \highlightN, \cbN, \chcbpatN; empty means none
  VerticalAlign verticalAlign = VerticalAlign::Baseline;
  bool operator==(const CharFormat&) const = default;
};

enum class Alignment { Left, Center, Right, Justify };

// One paragraph's formatting; the defaults are those of \pard. All lengths are in twips.
struct ParagraphFormat {
  Alignment alignment = Alignment::Left;
  int leftIndent = 0, rightIndent = 0, firstLineIndent = 0, spaceBefore = 0, spaceAfter = 0;
  bool inTable = false;  // \intbl: the paragraph belongs to a table cell
  bool operator==(const ParagraphFormat&) const = default;
};

enum class PictureFormat { Png, Jpeg };

}  // namespace rtf
