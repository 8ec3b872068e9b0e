#include "richedit/LineBreakReader.h"

#include <algorithm>
#include <cstring>

LineBreakReader::LineBreakReader(Source source, std::size_t blockSize)
    : source_(std::move(source)), block_(blockSize == 0 ? 1 : blockSize) {}

bool LineBreakReader::Refill() {
  position_ = 0;
  filled_ = 0;
  if (ended_) return true;
  if (!source_(block_.data(), block_.size(), filled_)) return false;
  if (filled_ == 0) ended_ = true;
  return true;
}

bool LineBreakReader::Read(char* buffer, std::size_t size, std::size_t& read) {
  read = 0;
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
    std::size_t run = 0;
    if (!(afterCr_ && *begin == '\n')) {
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
    pendingLf_ = true;
  }
  return true;
}
