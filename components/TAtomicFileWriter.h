#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

// The points at which writing a file can fail; the test seam names them.
enum class TFileWriteStep { Open, CreateTemporary, Write, Flush, Replace };

// Writes a file so that no failure loses it: the bytes go to a new temporary file in the same folder, which is
// flushed to the disk and then renamed over the file in one step. Until Commit succeeds the old file stays byte
// for byte as it was. A symbolic link is written through to its target; the new file keeps the old one's
// permission bits (and owner, where the system lets us). While writing, the old file is held under an exclusive
// advisory lock, so a copy of the program that reads it meanwhile fails instead of reading a half-written file.
class TAtomicFileWriter {
 public:
  // Raises EFCreateError ("Cannot create file %s" with `path` unchanged) when the file could not be replaced:
  // it is read-only, a folder, not a regular file, locked by another program, its folder does not exist or
  // may not be written, or the name is not valid. Nothing is touched then.
  explicit TAtomicFileWriter(const std::string& path);
  // Removes the temporary file unless Commit succeeded.
  ~TAtomicFileWriter();
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

  // Appends all `size` bytes; false when the system refuses (disk full, I/O error). Later calls keep failing.
  bool Write(const char* data, std::size_t size);
  // Flushes the bytes to the disk and puts them in place of the file; false when either step fails, and the
  // old file is then as it was.
  bool Commit();

  // The file that is really replaced: `path` with every symbolic link of its last part followed.
  const std::string& Target() const { return target_; }

  // Test seam: when the hook answers true for a step, that step fails as if the system had refused it.
  using FaultHook = std::function<bool(TFileWriteStep)>;
  static void SetFaultHook(FaultHook hook);

 private:
  static bool Fails(TFileWriteStep step);
  [[noreturn]] void CannotCreate() const;
  mode_t LockExisting();
  void CreateTemporary(mode_t mode);
  void Release();

  std::string path_;
  std::string target_;
  std::string temporary_;
  int lockFd_ = -1;
  int tempFd_ = -1;
  bool failed_ = false;
  bool committed_ = false;
  bool existed_ = false;
  uid_t owner_ = 0;
  gid_t group_ = 0;
};
