#pragma once

#include <cstddef>
#include <string>

// A file held open for reading under a shared advisory lock, so that no copy of the program writes it meanwhile.
class TFileReader {
 public:
  // Raises EFOpenError ("Cannot open file %s") when the file does not exist, is a folder, may not be read, or
  // another program holds it locked for writing.
  explicit TFileReader(const std::string& path);
  ~TFileReader();
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;

  // Fills `buffer` with up to `size` bytes from the read position and sets `read`; 0 bytes means the end of the
  // file. False on a read error.
  bool Read(char* buffer, std::size_t size, std::size_t& read);
  // Back to the first byte; false when the system refuses.
  bool Rewind();

 private:
  int fd_ = -1;
};
