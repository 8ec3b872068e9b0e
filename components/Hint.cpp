/*
 * Cuts hints at the bar: "Open|Open a file" gives "Open" and "Open a file".
 */
#include "components/Hint.h"

std::string Hint::ShortPart(std::string_view hint) { return std::string(hint.substr(0, hint.find('|'))); }

std::string Hint::LongPart(std::string_view hint) {
  const auto bar = hint.find('|');
  return std::string(bar == std::string_view::npos ? hint : hint.substr(bar + 1));
}
