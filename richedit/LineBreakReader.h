#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// Serves the bytes of a source with every line break (CR LF, a lone LF, a lone CR) as one CR LF pair, also
// where a pair falls across two blocks of the source or of the reader's own output. Every other byte passes
// unchanged. A text that starts with the byte-order mark of UTF-16 or UTF-32 passes whole and unchanged: its line
// breaks are no single bytes, and its decoder normalises them.
class LineBreakReader {
 public:
  // Fills `buffer` with up to `size` bytes and sets `read`; false on a read error.
  using Source = std::function<bool(char* buffer, std::size_t size, std::size_t& read)>;

  explicit LineBreakReader(Source source, std::size_t blockSize = 64 * 1024);

  // Fills `buffer` with up to `size` normalised bytes and sets `read`; 0 bytes means the end of the source.
  // False when the source failed.
  bool Read(char* buffer, std::size_t size, std::size_t& read);

 private:
  bool Refill();
  bool ReadHead();

  Source source_;
  std::vector<char> block_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool afterCr_ = false;    // the last byte taken was a CR, so an LF right after it belongs to the same break
  bool pendingLf_ = false;  // a CR went out and its LF has not found room yet
  bool ended_ = false;
  bool started_ = false;
  bool passThrough_ = false;
};
