#include "rtf/FontTable.h"

#include "rtf/CodePage.h"
#include "rtf/Utf8.h"

namespace rtf {
namespace {

constexpr std::size_t kMaxNameBytes = 256;

}  // namespace

void FontTable::beginEntry(int number) {
  entry_ = number;
  highSurrogate_ = 0;
  fonts_[number] = Font{};
  ++version_;
}

void FontTable::setCharset(int charset) {
  Font& font = fonts_[entry_];
  if (font.codePageNamed) return;  // \cpg names the page itself, which a charset only implies
  font.codePage = CodePage::forCharset(charset, 0);
  ++version_;
}

void FontTable::setCodePage(int codePage) {
  Font& font = fonts_[entry_];
  font.codePage = codePage;
  font.codePageNamed = true;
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

}  // namespace rtf
