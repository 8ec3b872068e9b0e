/*
 * Opens a file in stages, each of which can refuse it: look at the path, open, look again at what
 * was opened, lock, compare the size with the limit. Only a file that passes them all is stored in
 * fd_ and size_. Read then serves bytes up to that recorded size and counts them in position_,
 * which Rewind resets.
 */
#include "components/TFileReader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"

namespace {

// UINT64_MAX stands for "unknown" in these helpers, so that std::min passes over a source that
// gives no answer.
std::uint64_t physicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return UINT64_MAX;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

std::uint64_t addressSpaceLimit() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limit.rlim_cur;
}

std::uint64_t numberIn(const std::string& file) {
  std::ifstream in(file);
  std::uint64_t bytes = 0;
  return in >> bytes ? bytes : UINT64_MAX;  // "max" (no limit) reads as no number
}

// The memory limit of the process's control group, version 2 (memory.max) or 1 (memory.limit_in_bytes). Inside a
// container the group's path may name the container's own root, which is looked at too.
std::uint64_t controlGroupLimit() {
  std::uint64_t limit = std::min(numberIn("/sys/fs/cgroup/memory.max"),
                                 numberIn("/sys/fs/cgroup/memory/memory.limit_in_bytes"));
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  while (std::getline(groups, line)) {
    // Version 2 lines look like "0::/group"; dropping three characters leaves the path "/group".
    if (line.rfind("0::", 0) == 0) limit = std::min(limit, numberIn("/sys/fs/cgroup" + line.substr(3) + "/memory.max"));
    // Version 1 lines look like "5:memory:/group"; the path starts after the eight characters of
    // ":memory:".
    const std::size_t memory = line.find(":memory:");
    if (memory != std::string::npos)
      limit = std::min(limit, numberIn("/sys/fs/cgroup/memory" + line.substr(memory + 8) + "/memory.limit_in_bytes"));
  }
  return limit;
}

std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; }

// Closes the descriptor itself, since a constructor that throws never gets its destructor run.
// Callers pass -1 when nothing is open yet.
[[noreturn]] void refuse(const char* pattern, const std::string& path, int fd, std::string_view detail = {}) {
  if (fd >= 0) ::close(fd);
  throw EFOpenError(Format(pattern, {path, detail}));
}

}  // namespace

// With 4 GB usable the limit is 512 MB; from 8 GB on the ceiling of 1 GB holds.
std::uint64_t TFileReader::SizeLimitFor(std::uint64_t usableMemory) {
  return std::min(usableMemory / kMemoryPerFileByte, kSizeCeiling);
}

std::uint64_t TFileReader::SizeLimit() {
  return SizeLimitFor(std::min({physicalMemory(), addressSpaceLimit(), controlGroupLimit()}));
}

TFileReader::TFileReader(const std::string& path) {
  // Look before opening: opening a device or a pipe can itself block or act on the device.
  struct stat status {};
  if (path.empty() || ::stat(path.c_str(), &status) != 0 || S_ISDIR(status.st_mode))
    refuse(ComponentStrings::SFOpenError, path, -1);
  if (!S_ISREG(status.st_mode)) refuse(ComponentStrings::SFOpenNotAFile, path, -1);

  // O_NONBLOCK keeps the open from waiting if a pipe has taken the file's place, and O_NOCTTY
  // keeps a terminal from becoming the controlling one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  // The path may have been replaced between the look and the opening: what counts is what was opened.
  if (fd < 0 || ::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) refuse(ComponentStrings::SFOpenError, path, fd);
  if (!S_ISREG(status.st_mode)) refuse(ComponentStrings::SFOpenNotAFile, path, fd);
  // A shared lock admits other readers; LOCK_NB fails at once instead of waiting for a writer.
  // Closing the descriptor releases it.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) refuse(ComponentStrings::SFOpenError, path, fd);
  const std::uint64_t limit = SizeLimit();
  if (static_cast<std::uint64_t>(status.st_size) > limit)
    refuse(ComponentStrings::SFOpenTooLarge, path, fd, megabytes(limit));
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  fd_ = fd;
  size_ = static_cast<std::uint64_t>(status.st_size);
}

TFileReader::~TFileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TFileReader::Read(char* buffer, std::size_t size, std::size_t& read) {
  read = 0;
  // position_ never passes size_, so the subtraction cannot wrap.
  const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - position_));
  if (wanted == 0) return true;
  ssize_t n;
  do {
    // One call may deliver fewer bytes than wanted, so callers repeat until `read` is 0. Only an
    // interruption by a signal is retried here.
    n = ::read(fd_, buffer, wanted);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return false;
  read = static_cast<std::size_t>(n);
  position_ += read;
  return true;
}

bool TFileReader::Rewind() {
  if (::lseek(fd_, 0, SEEK_SET) != 0) return false;
  // Reset only after the seek succeeded, so that the count still matches the descriptor's offset
  // on failure.
  position_ = 0;
  return true;
}
