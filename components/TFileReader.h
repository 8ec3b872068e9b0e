#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A file held open for reading under a shared advisory lock, so that no copy of the program writes it meanwhile.
// Only regular files are read, and only as far as they reached when they were opened.
class TFileReader {
 public:
  // Raises EFOpenError: "Cannot open file %s" when the file does not exist, is a folder, may not be read, or
  // another program holds it locked for writing; SFOpenNotAFile for a device, a pipe or a socket (also behind a
  // symbolic link), which is never opened, so that nothing can block or stream without end; SFOpenTooLarge for
  // a file above SizeLimit(), before any of it is read.
  explicit TFileReader(const std::string& path);
  ~TFileReader();
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;

  // Fills `buffer` with up to `size` bytes from the read position and sets `read`; 0 bytes means the end of the
  // file as it was when opened (bytes another program appends meanwhile are not read). False on a read error.
  bool Read(char* buffer, std::size_t size, std::size_t& read);
  // Back to the first byte; false when the system refuses.
  bool Rewind();
  // The number of bytes that Read serves from the first byte on.
  std::uint64_t Size() const { return size_; }
  // The number of bytes served since the first byte.
  std::uint64_t Position() const { return position_; }

  // The largest file that the program opens as a document: an eighth of the memory the program may use (the
  // machine's memory, or less under an address-space or control-group limit), since a document held in the
  // editor costs several times its file, and never above kSizeCeiling, which keeps every character position
  // within the editor's 32-bit range.
  static std::uint64_t SizeLimit();
  static std::uint64_t SizeLimitFor(std::uint64_t usableMemory);
  static constexpr std::uint64_t kSizeCeiling = std::uint64_t{1} << 30;
  static constexpr unsigned kMemoryPerFileByte = 8;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
};
