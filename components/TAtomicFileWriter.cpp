#include "components/TAtomicFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "components/ComponentStrings.h"
#include "components/Exception.h"
#include "components/Format.h"
#include "components/TBusyProgress.h"

namespace {
constexpr std::size_t kBlock = 1 << 20;

TAtomicFileWriter::FaultHook& Hook() {
  static TAtomicFileWriter::FaultHook hook;
  return hook;
}

// A descriptor that is closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_;
};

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

bool MayCreateIn(const std::string& folder) {
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

bool InGroup(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// The refusals that say this folder takes no new file from us, as against a folder that is gone or a full disk.
bool RefusedHere(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The hidden name of a temporary beside the file: ".name~" and six random letters or digits, within the
// system's limit for a name, whatever the length of the file's own.
std::string TemporaryName(const std::string& name) {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[6] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    static unsigned counter = 0;
    const unsigned mix = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter * 40503u;
    for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(mix >> (i * 5));
  }
  std::string suffix;
  for (const unsigned char r : random) suffix += letters[r % (sizeof letters - 1)];
  return "." + name.substr(0, 200) + "~" + suffix;
}

// Whether `entry` has the shape TemporaryName gives the temporaries of `name`.
bool IsTemporaryName(const std::string& entry, const std::string& name) {
  const std::string stem = "." + name.substr(0, 200) + "~";
  if (entry.size() != stem.size() + 6 || entry.compare(0, stem.size(), stem) != 0) return false;
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(stem.size()), entry.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// A temporary is locked from before it has a name until its save ends, so a lock we can take means that no
// running save holds it.
bool LockTemporary(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Copies every extended attribute of the old file (access lists among them) to the new one; false when one of
// them cannot be read or set. A file system without attributes has none to lose.
bool CopyAttributes(int from, int to) {
  ssize_t size = ::flistxattr(from, nullptr, 0);
  if (size < 0) return errno == ENOTSUP;
  if (size == 0) return true;
  std::vector<char> names(static_cast<std::size_t>(size));
  size = ::flistxattr(from, names.data(), names.size());
  if (size < 0) return false;
  for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
    ssize_t length = ::fgetxattr(from, name, nullptr, 0);
    if (length < 0) return false;
    std::vector<char> value(static_cast<std::size_t>(length));
    length = ::fgetxattr(from, name, value.data(), value.size());
    if (length < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0) != 0) return false;
  }
  return true;
}

bool PutAt(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// The file's bytes on the disk. That can take a while for a large file; the window lives meanwhile.
bool Sync(int fd) {
  return TBusyProgress::WhileBlocked([fd] { return ::fsync(fd) == 0; });
}

// Copies the whole of `from` over the start of `to` and cuts `to` to that length; false on any refusal.
bool CopyWhole(int from, int to) {
  std::vector<char> block(kBlock);
  off_t offset = 0;
  for (;;) {
    const ssize_t n = ::pread(from, block.data(), block.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    if (!PutAt(to, block.data(), static_cast<std::size_t>(n), offset)) return false;
    offset += n;
  }
  return ::ftruncate(to, offset) == 0 && Sync(to);
}

// Makes `folder` and whatever of its parents is missing, each readable by its user only.
bool MakeFolders(const std::string& folder) {
  for (std::size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
    if (::mkdir(folder.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return MayCreateIn(folder);
}

void SyncFolder(const std::string& folder) {
  const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.valid()) Sync(fd.get());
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

std::string TAtomicFileWriter::CopyFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/skripta";
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* user = ::getpwuid(::geteuid());
    home = user ? user->pw_dir : nullptr;
  }
  return home && home[0] == '/' ? std::string(home) + "/.cache/skripta" : std::string();
}

TAtomicFileWriter::TAtomicFileWriter(const std::string& path) : path_(path) {
  if (path.empty() || path.back() == '/') CannotCreate();
  target_ = FollowLinks(path);
  try {
    if (Fails(TFileWriteStep::Open)) CannotCreate();
    OpenExisting();
    if (!existed_) {
      if (!MayCreateIn(FolderOf(target_))) CannotCreate();
      return;
    }
    way_ = ReplacingKeepsTheFile() ? Way::Replace : Way::InPlace;
    // Writing in place empties the file, which needs the right to read it, as opening it both ways would.
    if (way_ == Way::InPlace && !readable_) CannotCreate();
  } catch (...) {
    // No destructor runs for a writer that was never made: let go of the lock here, or it outlives us.
    if (fd_ >= 0) ::close(fd_);
    throw;
  }
}

TAtomicFileWriter::~TAtomicFileWriter() {
  if (unnamed_ >= 0) ::close(unnamed_);
  if (fd_ >= 0) ::close(fd_);
}

void TAtomicFileWriter::CannotCreate() const { throw EFCreateError(Format(ComponentStrings::SFCreateError, {path_})); }

// Opening for writing is the test that a user may change the file; the descriptor then carries the lock.
void TAtomicFileWriter::OpenExisting() {
  constexpr int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  fd_ = ::open(target_.c_str(), O_RDWR | flags);
  readable_ = fd_ >= 0;
  if (fd_ < 0 && errno == EACCES) fd_ = ::open(target_.c_str(), O_WRONLY | flags);
  if (fd_ < 0) {
    if (errno != ENOENT) CannotCreate();
    return;
  }
  if (::fstat(fd_, &old_) != 0 || !S_ISREG(old_.st_mode)) CannotCreate();
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) CannotCreate();
  existed_ = true;
}

// A new file put in place of the old one is the same file to the user only when nothing else points to the
// old one and it can get the old one's owner and group. (Its attributes are checked when they are copied.)
bool TAtomicFileWriter::ReplacingKeepsTheFile() const {
  if (old_.st_nlink != 1 || !MayCreateIn(FolderOf(target_))) return false;
  if (::geteuid() == 0) return true;
  // Owning the file also settles a sticky folder, where only the owner may replace it.
  return old_.st_uid == ::geteuid() && InGroup(old_.st_gid);
}

// Where the file is to be replaced whole and the file system offers unnamed files, the bytes go straight into
// one as they come: it leaves nothing behind whatever happens, and the disk takes them while the rest is made.
// Elsewhere they wait in memory until Commit.
bool TAtomicFileWriter::Write(const char* data, std::size_t size) {
  if (failed_) return false;
  if (Fails(TFileWriteStep::Write)) return failed_ = true, false;
  if (way_ == Way::Replace && !triedUnnamed_) {
    triedUnnamed_ = true;
    if (!Fails(TFileWriteStep::UnnamedTemporary)) {
      unnamed_ = ::open(FolderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
      inUnnamed_ = unnamed_ >= 0 && LockTemporary(unnamed_);
    }
  }
  if (inUnnamed_) {
    if (!PutAt(unnamed_, data, size, static_cast<off_t>(size_))) return failed_ = true, false;
    size_ += size;
    return true;
  }
  try {
    // Blocks of a fixed size, so that a growing document is never copied to a larger buffer.
    while (size > 0) {
      if (content_.empty() || content_.back().size() == kBlock) content_.emplace_back().reserve(kBlock);
      std::string& block = content_.back();
      const std::size_t part = std::min(size, kBlock - block.size());
      block.append(data, part);
      data += part;
      size -= part;
      size_ += part;
    }
  } catch (const std::bad_alloc&) {
    failed_ = true;
  }
  return !failed_;
}

bool TAtomicFileWriter::Commit() {
  if (failed_ || committed_) return !failed_ && committed_;
  Outcome outcome = way_ == Way::Replace ? ReplaceWhole() : WriteInPlace();
  if (outcome == Outcome::NotHere) outcome = existed_ && readable_ ? WriteInPlace() : Outcome::CannotMake;
  if (outcome == Outcome::Done) RemoveStaleTemporaries();
  return Finish(outcome);
}

bool TAtomicFileWriter::Finish(Outcome outcome) {
  switch (outcome) {
    case Outcome::Done:
      committed_ = true;
      return true;
    case Outcome::CannotMake:
    case Outcome::NotHere:
    case Outcome::NoUnnamed:
      failed_ = true;
      CannotCreate();
    case Outcome::Failed:
      break;
  }
  failed_ = true;
  return false;
}

TAtomicFileWriter::Outcome TAtomicFileWriter::ReplaceWhole() {
  if (Fails(TFileWriteStep::CreateTemporary)) return Outcome::CannotMake;
  // O_PATH: a folder we may write but not list is still one to make the file in.
  const Descriptor folder(::open(FolderOf(target_).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!folder.valid()) return RefusedHere(errno) ? Outcome::NotHere : Outcome::CannotMake;
  Outcome outcome = ReplaceThroughUnnamed(folder.get());
  if (outcome == Outcome::NoUnnamed) outcome = ReplaceThroughNamed(folder.get());
  if (outcome == Outcome::Done) SyncFolder(FolderOf(target_));  // the new name reaches the disk with its folder
  return outcome;
}

// The bytes go to a file without a name, which gets one only once it is complete and on the disk: a save that
// dies before that leaves nothing behind. Only the step from its hidden name to the file's own is two calls.
TAtomicFileWriter::Outcome TAtomicFileWriter::ReplaceThroughUnnamed(int folder) {
  if (!inUnnamed_) {
    if (Fails(TFileWriteStep::UnnamedTemporary)) return Outcome::NoUnnamed;
    if (unnamed_ >= 0) ::close(unnamed_);
    unnamed_ = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed_ < 0) {
      if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return Outcome::NoUnnamed;
      return RefusedHere(errno) ? Outcome::NotHere : Outcome::CannotMake;
    }
    if (!LockTemporary(unnamed_)) return Outcome::NoUnnamed;
    if (!WriteContent(unnamed_, std::nullopt)) return Outcome::Failed;
  }
  const int fd = unnamed_;
  const Outcome filled = MakeLikeTheOld(fd);
  if (filled != Outcome::Done) return filled;
  if (Fails(TFileWriteStep::Flush) || !Sync(fd)) return Outcome::Failed;
  // An unprivileged process names an unnamed file through its entry under /proc.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const std::string name = NameOf(target_);
  if (!existed_) {
    if (Fails(TFileWriteStep::Replace)) return Outcome::Failed;
    if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      ::flock(fd, LOCK_UN);  // now it is the file, which a reader may open
      return Outcome::Done;
    }
  }
  std::string hidden;
  int error = EEXIST;
  for (int tries = 0; tries < 100 && error == EEXIST; ++tries) {
    hidden = TemporaryName(name);
    error = ::linkat(AT_FDCWD, self.c_str(), folder, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
  }
  // Without /proc the file cannot be named: its bytes go to a named temporary instead.
  if (error == ENOENT) return Outcome::NoUnnamed;
  if (error != 0) return RefusedHere(error) ? Outcome::NotHere : Outcome::Failed;
  // A save that ends here leaves the hidden name; a later save of the file removes it.
  if (Fails(TFileWriteStep::Replace) || ::renameat(folder, hidden.c_str(), folder, name.c_str()) != 0) {
    error = errno;
    ::unlinkat(folder, hidden.c_str(), 0);
    return RefusedHere(error) ? Outcome::NotHere : Outcome::Failed;
  }
  ::flock(fd, LOCK_UN);
  return Outcome::Done;
}

// Where the file system has no unnamed files, the temporary is made only now that all its bytes are ready.
TAtomicFileWriter::Outcome TAtomicFileWriter::ReplaceThroughNamed(int folder) {
  const std::string name = NameOf(target_);
  std::string hidden;
  int fd = -1;
  for (int tries = 0; tries < 100 && fd < 0; ++tries) {
    hidden = TemporaryName(name);
    fd = ::openat(folder, hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return RefusedHere(errno) ? Outcome::NotHere : Outcome::CannotMake;
    // Until it is locked, another save may take it for a stale one and remove it: then another name is tried.
    if (fd >= 0 && !(LockTemporary(fd) && StillNamed(folder, hidden, fd))) {
      ::close(fd);
      fd = -1;
    }
  }
  if (fd < 0) return Outcome::CannotMake;
  const Descriptor temporary(fd);
  Outcome outcome = FillTemporary(fd);
  if (outcome == Outcome::Done && Fails(TFileWriteStep::Replace)) outcome = Outcome::Failed;
  if (outcome == Outcome::Done && ::renameat(folder, hidden.c_str(), folder, name.c_str()) == 0) {
    ::flock(fd, LOCK_UN);
    return outcome;
  }
  if (outcome == Outcome::Done) outcome = RefusedHere(errno) ? Outcome::NotHere : Outcome::Failed;
  ::unlinkat(folder, hidden.c_str(), 0);
  return outcome;
}

// A save killed between naming its finished temporary and putting it in place leaves the temporary under its
// hidden name: the system puts no unnamed file over an existing name in one step. A later save of the file
// removes such leftovers, and nothing else: regular files of this file's temporary names, with one name, owned
// by us (or, for root, by the file's owner, as its temporaries are), that no running save holds locked.
void TAtomicFileWriter::RemoveStaleTemporaries() const {
  DIR* listing = ::opendir(FolderOf(target_).c_str());
  if (!listing) return;
  const std::string name = NameOf(target_);
  std::vector<std::string> found;
  while (const dirent* entry = ::readdir(listing)) {
    if (IsTemporaryName(entry->d_name, name)) found.emplace_back(entry->d_name);
  }
  const int folder = ::dirfd(listing);
  for (const std::string& entry : found) {
    const Descriptor fd(::openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink != 1) continue;
    const bool ours = status.st_uid == ::geteuid() || (::geteuid() == 0 && existed_ && status.st_uid == old_.st_uid);
    if (ours && LockTemporary(fd.get()) && StillNamed(folder, entry, fd.get())) ::unlinkat(folder, entry.c_str(), 0);
  }
  ::closedir(listing);
}

bool TAtomicFileWriter::StillNamed(int folder, const std::string& entry, int fd) {
  struct stat named {};
  struct stat held {};
  return ::fstatat(folder, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &held) == 0 &&
         named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

TAtomicFileWriter::Outcome TAtomicFileWriter::FillTemporary(int fd) {
  const Outcome made = MakeLikeTheOld(fd);
  if (made != Outcome::Done) return made;
  if (!WriteContent(fd, std::nullopt)) return Outcome::Failed;
  if (Fails(TFileWriteStep::Flush) || !Sync(fd)) return Outcome::Failed;
  return Outcome::Done;
}

TAtomicFileWriter::Outcome TAtomicFileWriter::MakeLikeTheOld(int fd) {
  if (existed_) {
    // Where the file can be written in place, a new file that cannot be made the same as the old one gives way.
    if (::fchown(fd, old_.st_uid, old_.st_gid) != 0 && readable_) return Outcome::NotHere;
    ::fchmod(fd, old_.st_mode & 07777);
    if (!CopyAttributes(fd_, fd) && readable_) return Outcome::NotHere;
  } else {
    ::fchmod(fd, NewFileMode());
  }
  return Outcome::Done;
}

bool TAtomicFileWriter::WriteContent(int fd, std::optional<TFileWriteStep> eachBlock) {
  if (inUnnamed_) return CopyUnnamed(fd, eachBlock);
  off_t at = 0;
  for (const std::string& block : content_) {
    if (eachBlock && Fails(*eachBlock)) return false;
    if (!PutAt(fd, block.data(), block.size(), at)) return false;
    at += static_cast<off_t>(block.size());
  }
  return true;
}

// The bytes went to an unnamed file that could not be put in place: they are read back from it.
bool TAtomicFileWriter::CopyUnnamed(int fd, std::optional<TFileWriteStep> eachBlock) {
  std::vector<char> block(kBlock);
  for (off_t at = 0; at < static_cast<off_t>(size_);) {
    if (eachBlock && Fails(*eachBlock)) return false;
    const ssize_t n = ::pread(unnamed_, block.data(), std::min(kBlock, size_ - static_cast<std::size_t>(at)), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !PutAt(fd, block.data(), static_cast<std::size_t>(n), at)) return false;
    at += n;
  }
  return true;
}

// The file keeps its identity, its links and everything about it; a copy of the old bytes in the user's cache
// folder stands in for the old file while it is rewritten, and puts it back if the rewriting fails.
TAtomicFileWriter::Outcome TAtomicFileWriter::WriteInPlace() {
  if (!readable_ || Fails(TFileWriteStep::KeepCopy)) return Outcome::CannotMake;
  const std::string folder = CopyFolder();
  if (folder.empty() || !MakeFolders(folder)) return Outcome::CannotMake;
  std::string pattern = folder + "/" + NameOf(target_).substr(0, 200) + "~XXXXXX";
  std::vector<char> copyPath(pattern.begin(), pattern.end());
  copyPath.push_back('\0');
  const Descriptor copy(::mkostemp(copyPath.data(), O_CLOEXEC));
  if (!copy.valid()) return Outcome::CannotMake;
  // The copy says whose it is, for a user who finds it after a crash (where the cache's file system keeps it).
  ::fsetxattr(copy.get(), "user.skripta.file", target_.data(), target_.size(), 0);
  if (!CopyWhole(fd_, copy.get())) {
    ::unlink(copyPath.data());
    return Outcome::CannotMake;
  }

  const bool written = WriteContent(fd_, TFileWriteStep::WriteInPlace) &&
                       ::ftruncate(fd_, static_cast<off_t>(size_)) == 0 &&
                       !Fails(TFileWriteStep::Flush) && Sync(fd_);
  // Where even putting the old bytes back fails, the copy stays: then it is the one whole version left.
  if (written || CopyWhole(copy.get(), fd_)) ::unlink(copyPath.data());
  if (!written) return Outcome::Failed;
  // Writing drops the set-user and set-group bits; their owner may put them back.
  struct stat now {};
  if (::fstat(fd_, &now) == 0 && (now.st_mode & 07777) != (old_.st_mode & 07777)) ::fchmod(fd_, old_.st_mode & 07777);
  return Outcome::Done;
}
