#include "rtf/CodePage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "rtf/CodePageTable.h"

namespace rtf {
namespace {

using Half = std::array<char16_t, 128>;

// Symbol fonts (\fcharset2): only the positions list bullets use, so that a bullet shows as one.
constexpr Half kSymbolFonts = {
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0x25AA, 0x25CF, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0x2022, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x27A2, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x2713, 0xFFFD, 0xFFFD, 0xFFFD,
};

}  // namespace

const char16_t* CodePage::upperHalf(int codePage) {
  if (codePage == kSymbol) return kSymbolFonts.data();
  const CodePageTable* page = table(codePage);
  return page && !page->doubleByte() ? page->upperHalf() : nullptr;
}

const CodePageTable* CodePage::table(int codePage) {
  // Tables are read once per process and never freed; pages the system cannot convert are remembered too.
  static std::mutex mutex;
  static std::unordered_map<int, std::unique_ptr<CodePageTable>> tables;
  const std::lock_guard<std::mutex> lock(mutex);
  auto [where, added] = tables.try_emplace(codePage);
  if (added && codePage != kSymbol && codePage != kUtf8) where->second = CodePageTable::load(codePage);
  return where->second.get();
}

}  // namespace rtf

namespace rtf {

int CodePage::forCharset(int charset, int ansiCodePage) {
  switch (charset) {
    case 0: return 1252;
    case 2: return kSymbol;
    case 77: return 10000;   // Mac Roman
    case 78: return 10001;   // Mac Japanese
    case 79: return 10003;   // Mac Korean
    case 80: return 10008;   // Mac Simplified Chinese
    case 81: return 10002;   // Mac Traditional Chinese
    case 83: return 10005;   // Mac Hebrew
    case 84: return 10004;   // Mac Arabic
    case 85: return 10006;   // Mac Greek
    case 86: return 10081;   // Mac Turkish
    case 87: return 10021;   // Mac Thai
    case 88: return 10029;   // Mac Central European
    case 89: return 10007;   // Mac Cyrillic
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 437;  // OEM: the US DOS page
    default: return ansiCodePage;  // 1 (the default charset) and charsets without a page of their own
  }
}

namespace {

struct Encoding1251 {
  static constexpr char32_t kLimit = 0x2200;  // above the largest code point of the page (U+2122)
  std::array<std::uint8_t, kLimit> byteOf{};
  Encoding1251() {
    const char16_t* half = CodePage::upperHalf(1251);
    for (int b = 0x80; b < 0x100; ++b)
      if (half[b - 0x80] != 0xFFFD) byteOf[half[b - 0x80]] = static_cast<std::uint8_t>(b);
  }
};

}  // namespace

int CodePage::encode1251(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<int>(codePoint);
  static const Encoding1251 encoding;
  if (codePoint >= Encoding1251::kLimit) return -1;
  std::uint8_t b = encoding.byteOf[codePoint];
  return b ? b : -1;
}

}  // namespace rtf
