#include "components/TFileReader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"

TFileReader::TFileReader(const std::string& path) {
  fd_ = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  struct stat status {};
  const bool usable = fd_ >= 0 && ::fstat(fd_, &status) == 0 && !S_ISDIR(status.st_mode) &&
                      ::flock(fd_, LOCK_SH | LOCK_NB) == 0;
  if (!usable) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    throw EFOpenError(Format(ComponentStrings::SFOpenError, {path}));
  }
  // Blocking reads from here on: O_NONBLOCK only kept a FIFO without a writer from hanging the open.
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

TFileReader::~TFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TFileReader::Read(char* buffer, std::size_t size, std::size_t& read) {
  ssize_t n;
  do {
    n = ::read(fd_, buffer, size);
  } while (n < 0 && errno == EINTR);
  read = n > 0 ? static_cast<std::size_t>(n) : 0;
  return n >= 0;
}

bool TFileReader::Rewind() { return ::lseek(fd_, 0, SEEK_SET) == 0; }
