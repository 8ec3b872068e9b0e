/*
 * Applies layout properties one at a time to a QFont and a separate colour, which the owner then
 * reads back. An unknown name returns false, so that TForm::ReadProperty can hand it on to
 * TControl, while a zero height or unknown style throws EReadError.
 */
#include "components/TFont.h"

#include <QFontMetrics>

#include "components/Colors.h"
#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TLayoutReader.h"

bool TFont::ReadProperty(const std::string& property, const TLayoutValue& value, TLayoutReader& reader) {
  const std::string where = reader.Where("Font." + property);
  if (property == "Name") {
    font_.setFamilies({QString::fromStdString(value.AsString(where))});
  } else if (property == "Height") {
    const int height = value.AsInt(where);
    if (height == 0) throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
    // QFont keeps either a pixel or a point size, so of Height and Size the one read last decides.
    // Height -13 and 13 both give 13 pixels.
    font_.setPixelSize(height < 0 ? -height : height);
  } else if (property == "Size") {
    font_.setPointSize(value.AsInt(where));
  } else if (property == "Style") {
    for (const std::string& style : value.AsSet(where)) {
      if (style == "fsBold") font_.setBold(true);
      else if (style == "fsItalic") font_.setItalic(true);
      else if (style == "fsUnderline") font_.setUnderline(true);
      else if (style == "fsStrikeOut") font_.setStrikeOut(true);
      else throw EReadError(Format(ComponentStrings::SInvalidPropertyValue, {where}));
    }
  } else if (property == "Color") {
    color_ = ColorFromName(value.AsIdentifier(where), where);
  } else if (property == "Charset") {
    value.AsIdentifier(where);  // fonts here cover every script; the charset selects nothing
  } else {
    return false;
  }
  return true;
}

// TForm::Loaded scales the form by this over the layout's TextHeight.
int TFont::TextHeight() const { return QFontMetrics(font_).height(); }
