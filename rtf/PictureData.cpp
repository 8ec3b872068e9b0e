/*
 * Gathers a picture's bytes from hex or binary input and computes its size in twips; marking it as
 * another kind drops the bytes and ignores later ones.
 */
#include "rtf/PictureData.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace rtf {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void PictureData::markOther(bool metafile) {
  other_ = true;
  metafile_ = metafile;
  data_.clear();
  data_.shrink_to_fit();
}

void PictureData::appendHex(std::string_view text) {
  if (other_) return;
  for (char c : text) {
    const int digit = hexDigit(c);
    if (digit < 0) continue;
    if (nibble_ < 0) {
      // A first digit waits across calls: "4", then "f" in the next piece, gives 4 * 16 + 15 = 79.
      nibble_ = digit;
    } else {
      data_ += static_cast<char>(nibble_ * 16 + digit);
      nibble_ = -1;
    }
  }
}

void PictureData::appendBinary(std::string_view bytes) {
  if (!other_) data_.append(bytes);
}

int PictureData::metafileTwips(int size) const {
  if (!metafile_ || size <= 0) return 0;
  // 2540 hundredths of a millimetre are 1440 twips; the product is taken in 64 bits so it cannot
  // overflow.
  return static_cast<int>(std::min<std::int64_t>(std::int64_t{size} * 1440 / 2540, INT_MAX));
}

int PictureData::scaled(int goal, int scale) {
  const std::int64_t value = std::int64_t{goal} * scale / 100;
  // 1440 at 50 percent gives 720; a negative result becomes 0.
  return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

}  // namespace rtf
