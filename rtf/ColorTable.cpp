/*
 * Collects colour components into one pending entry, which endEntry() appends as a colour, or as
 * empty if no component came; lookups then go by position in the table.
 */
#include "rtf/ColorTable.h"

#include <algorithm>
#include <cstdint>

namespace rtf {
namespace {

std::uint8_t component(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

void ColorTable::clear() {
  colors_.clear();
  entry_ = Color{};
  entrySet_ = false;
  ++version_;
}

void ColorTable::setRed(int value) {
  entry_.r = component(value);
  entrySet_ = true;
}

void ColorTable::setGreen(int value) {
  entry_.g = component(value);
  entrySet_ = true;
}

void ColorTable::setBlue(int value) {
  entry_.b = component(value);
  entrySet_ = true;
}

void ColorTable::endEntry() {
  colors_.push_back(entrySet_ ? std::optional<Color>(entry_) : std::nullopt);
  entry_ = Color{};
  entrySet_ = false;
  ++version_;
}

std::optional<Color> ColorTable::color(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= colors_.size()) return std::nullopt;
  return colors_[static_cast<std::size_t>(index)];
}

std::optional<Color> ColorTable::foreground(int index) const {
  // Negative numbers go on to color() and stay empty: with three entries, 3 gives Color{} and -1
  // gives nothing.
  if (index >= 0 && static_cast<std::size_t>(index) >= colors_.size()) return Color{};
  return color(index);
}

}  // namespace rtf
