/*
 * Converts key presses to packed shortcut values and those values to text. FromKeyEvent gets the
 * low byte from KeyCode and adds the modifier bits; ToText takes them apart again and asks KeyName
 * for the key. Both directions read kNamedKeys, so a row added there serves pressing and printing
 * alike. Code 0 stands for no key: it gives None one way and an empty text the other.
 */
#include "components/ShortCut.h"

#include <QKeyEvent>
#include <array>
#include <utility>

namespace {
// Two rows may share a code, as Return and the keypad's Enter do with 0x0D; a search by code stops
// at the first, so such rows need the same name.
struct NamedKey {
  int qtKey;
  std::uint8_t code;
  const char* name;
};

// Key codes of the keys that are not letters or digits, with the names shortcut texts use.
constexpr std::array kNamedKeys{
    NamedKey{Qt::Key_Backspace, 0x08, "BkSp"}, NamedKey{Qt::Key_Tab, 0x09, "Tab"},
    NamedKey{Qt::Key_Return, 0x0D, "Enter"},   NamedKey{Qt::Key_Enter, 0x0D, "Enter"},
    NamedKey{Qt::Key_Escape, 0x1B, "Esc"},     NamedKey{Qt::Key_Space, 0x20, "Space"},
    NamedKey{Qt::Key_PageUp, 0x21, "PgUp"},    NamedKey{Qt::Key_PageDown, 0x22, "PgDn"},
    NamedKey{Qt::Key_End, 0x23, "End"},        NamedKey{Qt::Key_Home, 0x24, "Home"},
    NamedKey{Qt::Key_Left, 0x25, "Left"},      NamedKey{Qt::Key_Up, 0x26, "Up"},
    NamedKey{Qt::Key_Right, 0x27, "Right"},    NamedKey{Qt::Key_Down, 0x28, "Down"},
    NamedKey{Qt::Key_Insert, 0x2D, "Ins"},     NamedKey{Qt::Key_Delete, 0x2E, "Del"},
};

// The Russian ЙЦУКЕН layout puts these letters on the keys of the Latin letters at the same index.
constexpr char16_t kRussianLetters[] = u"ФИСВУАПРШОЛДЬТЩЗЙКЫЕГМЦЧНЯ";

// Qt's values for A to Z and 0 to 9 equal their ASCII codes, so they pass unchanged. F5 becomes
// 0x70 + 4 = 0x74.
std::uint8_t KeyCode(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
    return static_cast<std::uint8_t>(key);
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<std::uint8_t>(0x70 + key - Qt::Key_F1);
  for (const NamedKey& k : kNamedKeys) {
    if (k.qtKey == key) return k.code;
  }
  for (int i = 0; kRussianLetters[i]; ++i) {
    // Qt reports a Cyrillic letter by its uppercase Unicode value. "С" is at index 2, so it
    // becomes 'A' + 2, the Latin "C".
    if (key == kRussianLetters[i]) return static_cast<std::uint8_t>('A' + i);
  }
  return 0;
}

std::string KeyName(std::uint8_t code) {
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
  // The reverse of KeyCode's range: 0x74 - 0x6F = 5 gives "F5".
  if (code >= 0x70 && code <= 0x7B) return "F" + std::to_string(code - 0x6F);
  for (const NamedKey& k : kNamedKeys) {
    if (k.code == code) return k.name;
  }
  return {};
}
}  // namespace

std::string ShortCut::ToText(TShortCut shortCut) {
  const std::string name = KeyName(static_cast<std::uint8_t>(shortCut & 0xFF));
  // Modifier bits without a known key give an empty text, not a dangling "Ctrl+". A full value
  // such as 0x6053 reads as 0x2000 + 0x4000 + 0x53, "Shift+Ctrl+S".
  if (name.empty()) return {};
  std::string text;
  if (shortCut & Shift) text += "Shift+";
  if (shortCut & Ctrl) text += "Ctrl+";
  if (shortCut & Alt) text += "Alt+";
  return text + name;
}

TShortCut ShortCut::FromKeyEvent(const QKeyEvent& event) {
  const std::uint8_t code = KeyCode(event.key());
  if (code == 0) return None;
  TShortCut shortCut = code;
  const Qt::KeyboardModifiers mods = event.modifiers();
  if (mods & Qt::ShiftModifier) shortCut |= Shift;
  if (mods & Qt::ControlModifier) shortCut |= Ctrl;
  if (mods & Qt::AltModifier) shortCut |= Alt;
  return shortCut;
}
