#pragma once

#include <QColor>
#include <QFont>
#include <string>

class TLayoutReader;
class TLayoutValue;

// A control's font as a layout gives it: Font.Name, Font.Height (negative: the character height in pixels),
// Font.Size (points), Font.Style, Font.Color, Font.Charset. A name the system lacks is asked for all the same;
// fontconfig puts its nearest match in its place.
class TFont {
 public:
  // Reads `property` (without the "Font." prefix); false when it is not a font property.
  bool ReadProperty(const std::string& property, const TLayoutValue& value, TLayoutReader& reader);
  const QFont& Font() const { return font_; }
  QColor Color() const { return color_; }
  bool HasColor() const { return color_.isValid(); }
  // The height of a line of text in this font, in pixels.
  int TextHeight() const;

 private:
  QFont font_;
  QColor color_;
};
