/*
 * Reads blocks from the source and hands out their bytes with line breaks made alike. The first
 * Read looks for a wide byte-order mark; after that, runs of plain bytes are copied whole and
 * line-break bytes are taken singly. Two flags carry a half-finished break over to the next block
 * or the next call.
 */
#include "richedit/LineBreakReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "richedit/PlainTextDecoder.h"

LineBreakReader::LineBreakReader(Source source, std::size_t blockSize)
    : source_(std::move(source)), block_(std::max<std::size_t>(blockSize, 4)) {}

// True with `filled_` at 0 means the end; from then on the source is not asked again.
bool LineBreakReader::Refill() {
  position_ = 0;
  filled_ = 0;
  if (ended_) return true;
  if (!source_(block_.data(), block_.size(), filled_)) return false;
  if (filled_ == 0) ended_ = true;
  return true;
}

// The first block holds at least the four bytes that tell a byte-order mark, unless the source is shorter.
bool LineBreakReader::ReadHead() {
  started_ = true;
  if (!Refill()) return false;
  while (!ended_ && filled_ < std::min<std::size_t>(4, block_.size())) {
    std::size_t more = 0;
    if (!source_(block_.data() + filled_, block_.size() - filled_, more)) return false;
    if (more == 0) ended_ = true;
    filled_ += more;
  }
  passThrough_ = PlainTextDecoder::startsWithWideBom(std::string_view(block_.data(), filled_));
  return true;
}

bool LineBreakReader::Read(char* buffer, std::size_t size, std::size_t& read) {
  read = 0;
  if (!started_ && !ReadHead()) return false;
  while (read < size) {
    if (pendingLf_) {
      buffer[read++] = '\n';
      pendingLf_ = false;
      continue;
    }
    if (position_ == filled_) {
      if (!Refill()) return false;
      if (filled_ == 0) break;
    }
    // Copy the run up to the next line-break byte in one go: most bytes are no line breaks.
    const char* begin = block_.data() + position_;
    const std::size_t available = std::min(filled_ - position_, size - read);
    std::size_t run = passThrough_ ? available : 0;
    // An LF that follows a CR leaves the run at 0, so that the code below drops it.
    if (!passThrough_ && !(afterCr_ && *begin == '\n')) {
      while (run < available && begin[run] != '\r' && begin[run] != '\n') ++run;
    }
    if (run > 0) {
      std::memcpy(buffer + read, begin, run);
      read += run;
      position_ += run;
      afterCr_ = false;
      continue;
    }
    const char byte = *begin;
    ++position_;
    if (afterCr_ && byte == '\n') {
      afterCr_ = false;
      continue;
    }
    afterCr_ = byte == '\r';
    buffer[read++] = '\r';
    // With room for 2 bytes, "a\nb" gives "a\r" now and "\nb" at the next call.
    pendingLf_ = true;
  }
  return true;
}
