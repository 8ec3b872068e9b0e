#pragma once

#include <cstdint>
#include <string>

class QKeyEvent;

// A shortcut as a 16-bit value: the low byte is the key code, 0x2000 adds Shift, 0x4000 Ctrl, 0x8000 Alt.
using TShortCut = std::uint16_t;

namespace ShortCut {
inline constexpr TShortCut None = 0;
inline constexpr TShortCut Shift = 0x2000;
inline constexpr TShortCut Ctrl = 0x4000;
inline constexpr TShortCut Alt = 0x8000;

// "Shift+", "Ctrl+", "Alt+" in that order, then the key's name; the same whatever the system's language.
std::string ToText(TShortCut shortCut);
// The shortcut of a key press, or None for a key that has no key code (a modifier alone, an unknown key).
// Letters typed on a Russian layout count as the Latin letters on the same keys.
TShortCut FromKeyEvent(const QKeyEvent& event);
}  // namespace ShortCut
