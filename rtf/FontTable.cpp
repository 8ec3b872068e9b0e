#include "rtf/FontTable.h"

#include <algorithm>

#include "rtf/CodePage.h"
#include "rtf/Utf8.h"

namespace rtf {
namespace {

constexpr std::size_t kMaxNameBytes = 256;
constexpr int kMacCharset = 256;

}  // namespace

void FontTable::beginEntry(int number) {
  entry_ = number;
  highSurrogate_ = 0;
  Font& font = fonts_[number] = Font{};
  resolveCodePage(font);
  ++version_;
}

void FontTable::setCharset(int charset) {
  Font& font = fonts_[entry_];
  // 256 is the Mac's own charset, which Mac word processors write; a number past it names none.
  font.traits.charset = charset >= 0 && charset <= kMacCharset ? charset : -1;
  ++version_;
  if (!font.codePageNamed) font.codePage = CodePage::forCharset(charset, 0);  // \cpg outweighs what it implies
  resolveCodePage(font);
}

void FontTable::setCodePage(int codePage) {
  Font& font = fonts_[entry_];
  font.codePage = codePage;
  font.codePageNamed = true;
  resolveCodePage(font);
  ++version_;
}

void FontTable::setAnsiCodePage(int codePage) {
  if (codePage == ansiCodePage_) return;
  ansiCodePage_ = codePage;
  for (auto& [number, font] : fonts_) resolveCodePage(font);
  ++version_;
}

// What an entry of the same charset in a file the writer writes must be told for its bytes to mean what they
// mean here.
void FontTable::resolveCodePage(Font& font) const {
  const int page = font.codePage ? font.codePage : ansiCodePage_;
  const int charset = font.traits.charset >= 0 ? font.traits.charset : 1;  // 1: the default charset
  font.traits.codePage = page == CodePage::forCharset(charset, CodePage::kWritten) ? 0 : page;
}

void FontTable::setFamily(FontFamily family) {
  fonts_[entry_].traits.family = family;
  ++version_;
}

void FontTable::setPitch(int pitch) {
  fonts_[entry_].traits.pitch = std::clamp(pitch, 0, 2);
  ++version_;
}

void FontTable::appendToAlternative(char32_t c) {
  std::string& alternative = fonts_[entry_].traits.alternative;
  if (alternative.size() >= kMaxNameBytes || c < 0x20 || c == ';' || c >= 0xD800) return;  // BMP only, as written back
  if (c == ' ' && alternative.empty()) return;
  Utf8::append(alternative, c);
  ++version_;
}

void FontTable::appendToPanose(std::string_view text) {
  std::string& panose = fonts_[entry_].traits.panose;
  for (char c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (hex && panose.size() < 20) panose += c;
  }
  ++version_;
}

void FontTable::appendToName(char32_t c) {
  Font& font = fonts_[entry_];
  if (c >= 0xDC00 && c <= 0xDFFF && highSurrogate_) {
    c = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (c - 0xDC00);
    highSurrogate_ = 0;
  } else if (highSurrogate_) {
    highSurrogate_ = 0;
    append(font, 0xFFFD);
  }
  if (c >= 0xD800 && c <= 0xDBFF) {
    highSurrogate_ = c;
    return;
  }
  append(font, c);
}

void FontTable::append(Font& font, char32_t c) {
  if (font.named || font.name.size() >= kMaxNameBytes || c < 0x20) return;  // control characters name nothing
  if (c == ' ') {
    if (!font.name.empty() && font.spaces < static_cast<int>(kMaxNameBytes)) ++font.spaces;
    return;
  }
  font.name.append(static_cast<std::size_t>(font.spaces), ' ');
  font.spaces = 0;
  Utf8::append(font.name, c);
  ++version_;
}

void FontTable::endName() {
  Font& font = fonts_[entry_];
  if (highSurrogate_) {
    highSurrogate_ = 0;
    append(font, 0xFFFD);
  }
  if (font.named) return;
  font.named = true;
  resolveCodePage(font);  // an entry whose \fN was lost is made by its other words, which resolve no page
  ++version_;
}

int FontTable::codePage(int number, int ansiCodePage) const {
  auto it = fonts_.find(number);
  return it != fonts_.end() && it->second.codePage ? it->second.codePage : ansiCodePage;
}

const std::string* FontTable::name(int number) const {
  auto it = fonts_.find(number);
  return it == fonts_.end() ? nullptr : &it->second.name;
}

const FontTraits* FontTable::traits(int number) const {
  auto it = fonts_.find(number);
  return it == fonts_.end() ? nullptr : &it->second.traits;
}

std::map<int, Font> FontTable::named() const {
  std::map<int, rtf::Font> out;
  for (const auto& [number, font] : fonts_)
    if (!font.name.empty()) out.emplace(number, rtf::Font{font.name, font.traits});
  return out;
}

}  // namespace rtf
