#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The points at which writing a file can fail; the test seam names them. UnnamedTemporary stands for the file
// system's offer of a temporary file without a name: failing it makes the writer do without.
enum class TFileWriteStep { Open, Write, CreateTemporary, UnnamedTemporary, Flush, Replace, KeepCopy, WriteInPlace };

// Writes a file so that no failure loses it. Where replacing the file keeps everything that makes it the same
// file (one name only, an owner and group we can give the new one, extended attributes we can copy, a folder
// that takes a new file), the bytes go to a new file beside it, which is flushed to the disk and put in place of
// the old one in one step: until then the old file stays byte for byte as it was. Where the file system offers
// it, that new file has no name until it is complete, and the bytes go into it as they come; where it does not,
// they are gathered in memory and the new file is made only once all of them are there.
// Elsewhere (hard links, a folder that takes no new file, a file of someone else we may write) the file is
// written in place, from the bytes gathered in memory, so it keeps its links, owner, permission bits and
// attributes; meanwhile a copy of the old bytes waits in the user's cache folder (see CopyFolder), mode 0600,
// and puts them back if the write fails. The copy is removed when the write is done; after a crash mid-write it
// is the one place the old text is left.
// A save that is killed just before its new file takes the old one's name leaves the new file under a hidden name
// beside it; the next save of the file removes it.
// A symbolic link is written through to its target. While writing, the file is held under an exclusive
// advisory lock, so a copy of the program that reads it meanwhile fails instead of reading a half-written file.
class TAtomicFileWriter {
 public:
  // Raises EFCreateError ("Cannot create file %s" with `path` unchanged) when the file cannot be written: it is
  // read-only, a folder, not a regular file, locked by another program, its folder does not exist or takes no
  // new file where the file does not exist yet, or the name is not valid. Nothing is touched then.
  explicit TAtomicFileWriter(const std::string& path);
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  // Appends all `size` bytes; false when they cannot be held. Later calls keep failing.
  bool Write(const char* data, std::size_t size);
  // Puts the bytes in place of the file. Raises EFCreateError when no file for them can be made (nor the copy
  // that writing in place needs), with the file untouched; false when the system refuses to write or flush them
  // (disk full, I/O error), with the old file as it was.
  bool Commit();

  // The file that is really written: `path` with every symbolic link of its last part followed.
  const std::string& Target() const { return target_; }
  // Where the copy of the old bytes is kept while a file is written in place: $XDG_CACHE_HOME/skripta, or
  // ~/.cache/skripta without it.
  static std::string CopyFolder();

  // Test seam: when the hook answers true for a step, that step fails as if the system had refused it.
  using FaultHook = std::function<bool(TFileWriteStep)>;
  static void SetFaultHook(FaultHook hook);

 private:
  enum class Way { Replace, InPlace };
  // NotHere: this folder takes no new file from us; NoUnnamed: the file system has no unnamed files.
  enum class Outcome { Done, Failed, CannotMake, NotHere, NoUnnamed };

  static bool Fails(TFileWriteStep step);
  [[noreturn]] void CannotCreate() const;
  void OpenExisting();
  bool ReplacingKeepsTheFile() const;
  Outcome ReplaceWhole();
  Outcome ReplaceThroughUnnamed(int folder);
  Outcome ReplaceThroughNamed(int folder);
  Outcome FillTemporary(int fd);
  void RemoveStaleTemporaries() const;
  // Whether `entry` of `folder` still names the file open as `fd`.
  static bool StillNamed(int folder, const std::string& entry, int fd);
  // Gives the new file the old one's owner, group, bits and attributes (a new file's bits from the umask).
  Outcome MakeLikeTheOld(int fd);
  bool CopyUnnamed(int fd, std::optional<TFileWriteStep> eachBlock);
  Outcome WriteInPlace();
  // Writes the whole content from the start of `fd`, offering `eachBlock` to the fault hook before each block.
  bool WriteContent(int fd, std::optional<TFileWriteStep> eachBlock);
  bool Finish(Outcome outcome);

  std::string path_;
  std::string target_;
  std::vector<std::string> content_;  // the bytes to write, in blocks, unless they are in the unnamed file
  std::size_t size_ = 0;
  int unnamed_ = -1;  // the unnamed new file, once made
  bool triedUnnamed_ = false;
  bool inUnnamed_ = false;  // the bytes went straight into the unnamed file
  int fd_ = -1;
  bool readable_ = false;
  bool existed_ = false;
  bool failed_ = false;
  bool committed_ = false;
  Way way_ = Way::Replace;
  struct stat old_ {};
};
