#include "components/TAtomicFileWriter.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"

namespace {
TAtomicFileWriter::FaultHook& Hook() {
  static TAtomicFileWriter::FaultHook hook;
  return hook;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links of the last part of the path, as opening it would; a dangling link yields the
// path it points to, which writing then creates.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
    if (n < 0 || n == static_cast<ssize_t>(sizeof target)) return path;
    std::string next(target, static_cast<std::size_t>(n));
    path = next.front() == '/' ? next : FolderOf(path) + "/" + next;
  }
  return path;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
}  // namespace

void TAtomicFileWriter::SetFaultHook(FaultHook hook) { Hook() = std::move(hook); }

bool TAtomicFileWriter::Fails(TFileWriteStep step) {
  if (Hook() && Hook()(step)) {
    errno = EIO;
    return true;
  }
  return false;
}

TAtomicFileWriter::TAtomicFileWriter(const std::string& path) : path_(path) {
  if (path.empty() || path.back() == '/') CannotCreate();
  target_ = FollowLinks(path);
  try {
    CreateTemporary(LockExisting());
  } catch (...) {
    // No destructor runs for a writer that was never made: let go of the lock here, or it outlives us.
    Release();
    throw;
  }
}

TAtomicFileWriter::~TAtomicFileWriter() { Release(); }

void TAtomicFileWriter::Release() {
  if (tempFd_ >= 0) ::close(tempFd_);
  tempFd_ = -1;
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

void TAtomicFileWriter::CannotCreate() const { throw EFCreateError(Format(ComponentStrings::SFCreateError, {path_})); }

// Opening for writing is the test that a user may change the file; the descriptor then carries the lock.
mode_t TAtomicFileWriter::LockExisting() {
  if (Fails(TFileWriteStep::Open)) CannotCreate();
  lockFd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (lockFd_ < 0) {
    if (errno != ENOENT) CannotCreate();
    return NewFileMode();
  }
  struct stat status {};
  if (::fstat(lockFd_, &status) != 0 || !S_ISREG(status.st_mode)) CannotCreate();
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) CannotCreate();
  existed_ = true;
  owner_ = status.st_uid;
  group_ = status.st_gid;
  return status.st_mode & 07777;
}

void TAtomicFileWriter::CreateTemporary(mode_t mode) {
  // Keep the temporary name within the system's limit for a name, whatever the length of the file's own.
  const std::string name = NameOf(target_).substr(0, 200);
  std::string pattern = FolderOf(target_) + "/." + name + "~XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (Fails(TFileWriteStep::CreateTemporary)) CannotCreate();
  tempFd_ = ::mkostemp(buffer.data(), O_CLOEXEC);
  if (tempFd_ < 0) CannotCreate();
  temporary_ = buffer.data();
  if (existed_ && ::geteuid() == 0) {
    // Only a privileged user may hand a file to someone else; failing that, the copy stays ours.
    [[maybe_unused]] const int handed = ::fchown(tempFd_, owner_, group_);
  }
  ::fchmod(tempFd_, mode);
}

bool TAtomicFileWriter::Write(const char* data, std::size_t size) {
  while (!failed_ && size > 0) {
    if (Fails(TFileWriteStep::Write)) {
      failed_ = true;
      break;
    }
    const ssize_t n = ::write(tempFd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return !failed_;
}

bool TAtomicFileWriter::Commit() {
  if (failed_ || committed_) return !failed_ && committed_;
  if (Fails(TFileWriteStep::Flush) || ::fsync(tempFd_) != 0) return failed_ = true, false;
  const int fd = tempFd_;
  tempFd_ = -1;
  if (::close(fd) != 0) return failed_ = true, false;
  if (Fails(TFileWriteStep::Replace) || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    return failed_ = true, false;
  }
  committed_ = true;
  // The rename itself reaches the disk only with its folder.
  const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}
