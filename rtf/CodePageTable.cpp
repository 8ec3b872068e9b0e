#include "rtf/CodePageTable.h"

#include <iconv.h>

#include "rtf/MacCodePages.h"

#include <algorithm>
#include <cerrno>
#include <string>

namespace rtf {
namespace {

// The converter's name for a Windows code page number. Windows' own numbers are glibc's "CPn" for the ANSI,
// OEM and East Asian pages; the Mac pages have names of their own (the East Asian ones share the byte layout
// of their standard forms).
std::string converterName(int codePage) {
  switch (codePage) {
    case 10000: return "MACINTOSH";
    case 10001: return "SHIFT_JIS";
    case 10002: return "BIG5";
    case 10003: return "EUC-KR";
    case 10007: return "MAC-CYRILLIC";
    case 10008: return "EUC-CN";
    case 10017: return "MAC-UK";
    case 10029: return "MAC-CENTRALEUROPE";
    case 10079: return "MAC-IS";
    case 1361: return "JOHAB";
    case 20127: return "ASCII";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 54936: return "GB18030";
    default: break;
  }
  if (codePage >= 28591 && codePage <= 28606) return "ISO-8859-" + std::to_string(codePage - 28590);
  return "CP" + std::to_string(codePage);
}

class Converter {
 public:
  explicit Converter(const std::string& name) : cd_(iconv_open("UTF-32LE", name.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  enum class Result { Character, Incomplete, Invalid };
  // Converts exactly the `size` bytes (at most 4) as one character.
  Result convert(const unsigned char* bytes, std::size_t size, char32_t& c) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // a fresh start: no shift state from the last call
    char in[4] = {};
    for (std::size_t i = 0; i < size && i < sizeof in; ++i) in[i] = static_cast<char>(bytes[i]);
    unsigned char out[8] = {};
    char* from = in;
    char* to = reinterpret_cast<char*>(out);
    std::size_t left = size, room = sizeof out;
    if (iconv(cd_, &from, &left, &to, &room) == static_cast<std::size_t>(-1))
      return errno == EINVAL ? Result::Incomplete : Result::Invalid;
    // Pages with combining marks (1255, 1258) hold a letter back until they know that no mark follows.
    if (iconv(cd_, nullptr, nullptr, &to, &room) == static_cast<std::size_t>(-1)) return Result::Invalid;
    if (left != 0 || sizeof out - room != 4) return Result::Invalid;  // not one character of exactly these bytes
    c = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    return c == 0 || c > 0x10FFFF ? Result::Invalid : Result::Character;
  }

 private:
  iconv_t cd_;
};

constexpr int kGb18030Page = 54936;
constexpr std::size_t kFourByteSpan = 10 * 126 * 10;  // the sequences from one lead to the next
constexpr std::size_t kBasicPlaneFourBytes = 4 * kFourByteSpan;  // leads 81..84 hold the basic plane's
constexpr unsigned char kFirstPlaneLead = 0x90;  // 90 30 81 30 is U+10000

// Where four bytes stand among the sequences of their lead's range.
std::size_t fourByteIndex(const unsigned char (&b)[4], unsigned char firstLead) {
  return (static_cast<std::size_t>(b[0] - firstLead) * 10 + (b[1] - '0')) * 1260 + (b[2] - 0x81) * 10 + (b[3] - '0');
}

}  // namespace

std::unique_ptr<CodePageTable> CodePageTable::fromOwnTable(int codePage) {
  const char16_t* half = MacCodePages::upperHalf(codePage);
  if (!half) return nullptr;
  auto table = std::make_unique<CodePageTable>();
  table->leadIndex_.fill(-1);
  std::copy(half, half + 128, table->upperHalf_.begin());
  return table;
}

char32_t CodePageTable::fourBytes(const unsigned char (&bytes)[4]) const {
  if (bytes[2] < 0x81 || bytes[2] > 0xFE || bytes[3] < '0' || bytes[3] > '9') return 0;
  if (bytes[0] < kFirstPlaneLead) {
    const std::size_t index = fourByteIndex(bytes, 0x81);
    return index < fourBytes_.size() && fourBytes_[index] != 0xFFFD ? fourBytes_[index] : 0;
  }
  const std::size_t index = fourByteIndex(bytes, kFirstPlaneLead);
  return index <= 0x10FFFF - 0x10000 ? static_cast<char32_t>(0x10000 + index) : 0;
}

std::unique_ptr<CodePageTable> CodePageTable::load(int codePage) {
  Converter converter(converterName(codePage));
  if (!converter.ok()) return fromOwnTable(codePage);
  auto table = std::make_unique<CodePageTable>();
  table->leadIndex_.fill(-1);
  short leads = 0;
  for (int b = 0x80; b < 0x100; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    char32_t c = 0xFFFD;
    const Converter::Result result = converter.convert(&byte, 1, c);
    table->upperHalf_[b - 0x80] = result == Converter::Result::Character && c <= 0xFFFF ? static_cast<char16_t>(c) : 0xFFFD;
    if (result == Converter::Result::Incomplete) table->leadIndex_[b - 0x80] = leads++;
  }
  table->pairs_.assign(static_cast<std::size_t>(leads) * 256, 0);
  for (int lead = 0x80; lead < 0x100; ++lead) {
    const short row = table->leadIndex_[lead - 0x80];
    if (row < 0) continue;
    for (int trail = 0; trail < 0x100; ++trail) {
      const unsigned char pair[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
      char32_t c = 0;
      if (converter.convert(pair, 2, c) == Converter::Result::Character)
        table->pairs_[static_cast<std::size_t>(row) * 256 + trail] = c;
    }
  }
  if (codePage == kGb18030Page) {
    table->fourBytes_.assign(kBasicPlaneFourBytes, 0xFFFD);
    for (std::size_t index = 0; index < kBasicPlaneFourBytes; ++index) {
      const unsigned char bytes[4] = {static_cast<unsigned char>(0x81 + index / kFourByteSpan),
                                      static_cast<unsigned char>('0' + index / 1260 % 10),
                                      static_cast<unsigned char>(0x81 + index / 10 % 126),
                                      static_cast<unsigned char>('0' + index % 10)};
      char32_t c = 0;
      if (converter.convert(bytes, 4, c) == Converter::Result::Character && c <= 0xFFFF)
        table->fourBytes_[index] = static_cast<char16_t>(c);
    }
  }
  if (codePage == 10000) {
    // glibc's Mac Roman predates Apple's mapping of 1998, which the Mac's own files follow, in two places.
    table->upperHalf_[0xC6 - 0x80] = 0x2206;  // INCREMENT, not GREEK CAPITAL LETTER DELTA
    table->upperHalf_[0xF0 - 0x80] = 0xF8FF;  // the Apple logo, in Apple's private-use place
  }
  return table;
}

}  // namespace rtf
