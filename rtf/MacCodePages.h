#pragma once

namespace rtf {

// The Mac code pages that the system's converter (glibc's iconv) does not know: Arabic, Hebrew, Greek, Romanian,
// Thai, Turkish and Croatian, as small tables of their bytes 0x80..0xFF. Read only when a table of such a page is
// made (CodePageTable::load), never while decoding.
class MacCodePages {
 public:
  // The characters of bytes 0x80..0xFF of `codePage`, or nullptr for a page these tables do not hold.
  static const char16_t* upperHalf(int codePage);
};

}  // namespace rtf
