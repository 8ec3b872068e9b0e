// Saving keeps what makes a file the same file (its hard links, owner, permission bits and extended attributes),
// saves where the folder takes no new file, and leaves nothing behind however the save ends.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <time.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>

#include "FileFixture.h"
#include "SaveFixture.h"
#include "components/Exception.h"
#include "components/TAtomicFileWriter.h"

namespace {

struct stat StatusOf(const std::string& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status;
}

std::string AttributeOf(const std::string& path, const char* name) {
  char value[256];
  const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
  return n < 0 ? std::string("<none>") : std::string(value, static_cast<std::size_t>(n));
}

// A document of `size` bytes that says which version it is on every line, so that a torn file shows.
std::string Document(char version, std::size_t size) {
  std::string text;
  text.reserve(size);
  while (text.size() < size) text += std::string("{\\rtf1 version ") + version + " of the document\\par}\n";
  text.resize(size);
  return text;
}

// Writes `bytes` as the editor does, block by block, then commits; the process ends with 0 on success.
[[noreturn]] void SaveInBlocksAndExit(const std::string& path, const std::string& bytes) {
  try {
    TAtomicFileWriter writer(path);
    for (std::size_t at = 0; at < bytes.size(); at += 4096) {
      if (!writer.Write(bytes.data() + at, std::min<std::size_t>(4096, bytes.size() - at))) ::_exit(2);
    }
    ::_exit(writer.Commit() ? 0 : 3);
  } catch (...) {
    ::_exit(4);
  }
}
struct FaultHookReset {
  ~FaultHookReset() { TAtomicFileWriter::SetFaultHook({}); }
};
}  // namespace

class AtomicFileWriterTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QTemporaryDir cache_;
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
  QStringList Copies() const { return Entries(cache_.filePath("skripta")); }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid() && cache_.isValid());
    // The unprivileged cases need to reach both folders.
    ::chmod(dir_.path().toLocal8Bit().constData(), 0755);
    ::chmod(cache_.path().toLocal8Bit().constData(), 0777);
    qputenv("XDG_CACHE_HOME", cache_.path().toLocal8Bit());
  }
  void init() { ::umask(022); }
  void cleanup() {
    for (const QString& entry : Entries(dir_.path())) {
      const QByteArray path = dir_.filePath(entry).toLocal8Bit();
      QProcess::execute("chattr", {"-i", QString::fromLocal8Bit(path)});
      ::chmod(path.constData(), 0700);
      QFileInfo info(QString::fromLocal8Bit(path));
      if (info.isDir() && !info.isSymLink()) {
        QDir(info.filePath()).removeRecursively();
      } else {
        QFile::remove(info.filePath());
      }
    }
    QDir(cache_.filePath("skripta")).removeRecursively();
  }

  void writesThroughEveryHardLink_data() {
    QTest::addColumn<QStringList>("links");
    QTest::newRow("a second name beside it") << QStringList{"other.rtf"};
    QTest::newRow("a second name in another folder") << QStringList{"sub/other.rtf"};
    QTest::newRow("three names") << QStringList{"second.rtf", "sub/third.rtf"};
  }
  void writesThroughEveryHardLink() {
    QFETCH(QStringList, links);
    QVERIFY(QDir(dir_.path()).mkdir("sub"));
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    QCOMPARE(::chmod(path.c_str(), 0640), 0);
    for (const QString& link : links) QCOMPARE(::link(path.c_str(), Path(qPrintable(link)).c_str()), 0);
    const struct stat before = StatusOf(path);

    QCOMPARE(Save(path, "{\\rtf1 new}"), std::string());
    for (const QString& link : links) QCOMPARE(ReadAll(Path(qPrintable(link))), std::string("{\\rtf1 new}"));
    const struct stat after = StatusOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_nlink, before.st_nlink);
    QCOMPARE(after.st_mode, before.st_mode);
    QStringList names{"doc.rtf", "sub"};
    for (const QString& link : links) {
      if (!link.contains('/')) names << link;
    }
    names.sort();
    QCOMPARE(Entries(dir_.path()), names);
    QVERIFY2(Copies().isEmpty(), qPrintable(Copies().join(", ")));
  }

  // As an unprivileged user, since permission bits stop nothing for root.
  void savesWhereTheFolderTakesNoNewFile_data() {
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderOurs");
    QTest::addColumn<bool>("fileOurs");
    QTest::addColumn<int>("fileMode");
    QTest::newRow("our folder, read-only") << 0555 << true << true << 0644;
    QTest::newRow("a folder of someone else") << 0755 << false << true << 0600;
    QTest::newRow("someone else's file we may write, in a folder we may write") << 0777 << false << false << 0666;
    QTest::newRow("someone else's file we may write, in a sticky folder") << 01777 << false << false << 0666;
  }
  void savesWhereTheFolderTakesNoNewFile() {
    if (::geteuid() != 0) QSKIP("handing files to another user needs root; run the suite as root for these rows");
    QFETCH(int, folderMode);
    QFETCH(bool, folderOurs);
    QFETCH(bool, fileOurs);
    QFETCH(int, fileMode);
    QVERIFY(QDir(dir_.path()).mkdir("work"));
    const std::string folder = Path("work");
    const std::string path = folder + "/doc.rtf";
    WriteAll(path, kOld);
    // "Ours" is the unprivileged user's; someone else is root here.
    QCOMPARE(::chown(path.c_str(), fileOurs ? kNobody : 0, kNogroup), 0);
    QCOMPARE(::chmod(path.c_str(), static_cast<mode_t>(fileMode)), 0);
    QCOMPARE(::chown(folder.c_str(), folderOurs ? kNobody : 0, folderOurs ? kNogroup : 0), 0);
    QCOMPARE(::chmod(folder.c_str(), static_cast<mode_t>(folderMode)), 0);
    const struct stat before = StatusOf(path);

    const int answer = RunAsUser([&] { return Save(path, "{\\rtf1 new}").empty() ? 0 : 1; });
    if (answer < 0) QSKIP("could not run a child process as the unprivileged user nobody");
    QCOMPARE(answer, 0);
    QCOMPARE(ReadAll(path), std::string("{\\rtf1 new}"));
    const struct stat after = StatusOf(path);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(Entries(QString::fromStdString(folder)), QStringList{"doc.rtf"});
    QVERIFY2(Copies().isEmpty(), qPrintable(Copies().join(", ")));
  }

  void savesInAnImmutableFolder() {
    QVERIFY(QDir(dir_.path()).mkdir("locked"));
    const std::string path = Path("locked/doc.rtf");
    WriteAll(path, kOld);
    if (QProcess::execute("chattr", {"+i", QString::fromStdString(Path("locked"))}) != 0) {
      QSKIP("chattr +i is refused here (it needs root and a file system that has the flag)");
    }
    QCOMPARE(Save(path, "{\\rtf1 new}"), std::string());
    QCOMPARE(ReadAll(path), std::string("{\\rtf1 new}"));
    QCOMPARE(Entries(QString::fromStdString(Path("locked"))), QStringList{"doc.rtf"});
    // A new file is still refused there, with the message for a file that cannot be made.
    const std::string fresh = Path("locked/new.rtf");
    QCOMPARE(Save(fresh, "x"), "Cannot create file " + fresh);
  }

  void keepsExtendedAttributes_data() {
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("replaced whole") << false;
    QTest::newRow("written in place") << true;
  }
  void keepsExtendedAttributes() {
    QFETCH(bool, hardLinked);
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    if (::setxattr(path.c_str(), "user.skripta.note", "kept", 4, 0) != 0) {
      QSKIP(qPrintable(QString("this file system keeps no user attributes: %1").arg(std::strerror(errno))));
    }
    if (hardLinked) QCOMPARE(::link(path.c_str(), Path("other.rtf").c_str()), 0);
    QCOMPARE(Save(path, "{\\rtf1 new}"), std::string());
    QCOMPARE(ReadAll(path), std::string("{\\rtf1 new}"));
    QCOMPARE(AttributeOf(path, "user.skripta.note"), std::string("kept"));
  }

  void aSaveKilledWhileTheContentIsBuiltLeavesNothing() {
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      TAtomicFileWriter writer(path);
      writer.Write("{\\rtf1 half", 11);
      ::write(ready[1], "r", 1);
      ::pause();
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    QCOMPARE(::waitpid(child, nullptr, 0), child);
    QCOMPARE(ReadAll(path), kOld);
    QCOMPARE(Entries(dir_.path()), QStringList{"doc.rtf"});
  }

  // A save killed just before its new file takes the old one's name leaves the new file under a hidden name; the
  // next save removes such a leftover, and nothing that is not one: another file's, a name of another shape, one
  // a running save holds, one that is not a plain file of ours with one name.
  void aLaterSaveRemovesOnlyStaleTemporaries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("removed");
    QTest::newRow("a stale temporary") << ".doc.rtf~Ab12Cd" << "file" << true;
    QTest::newRow("held by a running save") << ".doc.rtf~Ab12Cd" << "locked" << false;
    QTest::newRow("another file's") << ".other.rtf~Ab12Cd" << "file" << false;
    QTest::newRow("five characters") << ".doc.rtf~Ab12C" << "file" << false;
    QTest::newRow("seven characters") << ".doc.rtf~Ab12Cde" << "file" << false;
    QTest::newRow("not a letter or digit") << ".doc.rtf~Ab12C-" << "file" << false;
    QTest::newRow("not hidden") << "doc.rtf~Ab12Cd" << "file" << false;
    QTest::newRow("a second name of another file") << ".doc.rtf~Ab12Cd" << "linked" << false;
    QTest::newRow("a symbolic link") << ".doc.rtf~Ab12Cd" << "symlink" << false;
    QTest::newRow("a folder") << ".doc.rtf~Ab12Cd" << "folder" << false;
    QTest::newRow("someone else's") << ".doc.rtf~Ab12Cd" << "nobody's" << false;
  }
  void aLaterSaveRemovesOnlyStaleTemporaries() {
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    const std::string path = Path("doc.rtf");
    const std::string other = Path(qPrintable(entry));
    WriteAll(path, kOld);
    WriteAll(Path("kept.rtf"), "kept");
    int held = -1;
    if (kind == "folder") {
      QVERIFY(QDir(dir_.path()).mkdir(entry));
    } else if (kind == "symlink") {
      QCOMPARE(::symlink("kept.rtf", other.c_str()), 0);
    } else if (kind == "linked") {
      QCOMPARE(::link(Path("kept.rtf").c_str(), other.c_str()), 0);
    } else {
      WriteAll(other, "{\rtf1 new}");
      if (kind == "nobody's") {
        if (::geteuid() != 0) QSKIP("only root can give a file to someone else");
        QCOMPARE(::chown(other.c_str(), kNobody, kNogroup), 0);
      }
      if (kind == "locked") {
        held = ::open(other.c_str(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX | LOCK_NB) == 0);
      }
    }
    const QStringList before = Entries(dir_.path());

    QCOMPARE(Save(path, "after"), std::string());
    QCOMPARE(ReadAll(path), std::string("after"));
    QStringList expected = before;
    if (removed) expected.removeOne(entry);
    QCOMPARE(Entries(dir_.path()), expected);
    if (held >= 0) {
      // Once the save that held it has ended, the next save removes it.
      ::close(held);
      QCOMPARE(Save(path, "later"), std::string());
      expected.removeOne(entry);
      QCOMPARE(Entries(dir_.path()), expected);
    }
  }

  // Kills at random moments of saving a large document: the file is always whole, the old version or the new
  // one. A kill just before the new file takes the old one's name may leave it under its hidden name, which the
  // next save that ends removes: once a save has ended, nothing else is left beside the file. Written in place (a
  // second hard link), a kill may tear the file, and then the copy in the cache folder holds the old version
  // whole. The seed is printed, so a failing run can be repeated.
  void randomKillsLeaveAWholeVersionAndNothingElse_data() {
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("replaced whole") << false;
    QTest::newRow("written in place") << true;
  }
  void randomKillsLeaveAWholeVersionAndNothingElse() {
    QFETCH(bool, hardLinked);
    const std::string path = Path("large.rtf");
    const std::size_t size = 24u << 20;
    const std::string versions[2] = {Document('A', size), Document('B', size)};
    WriteAll(path, versions[0]);
    QStringList names{"large.rtf"};
    if (hardLinked) {
      QCOMPARE(::link(path.c_str(), Path("second name.rtf").c_str()), 0);
      names << "second name.rtf";
    }
    const unsigned seed = qEnvironmentVariableIsSet("QUILL_KILL_SEED")
                              ? qEnvironmentVariable("QUILL_KILL_SEED").toUInt()
                              : std::random_device{}();
    qInfo("kill seed %u (QUILL_KILL_SEED repeats it)", seed);
    std::mt19937 random(seed);

    // How long one save takes here, from its start to its end: the fastest of three, so that most kills fall
    // inside a save; the machine's load can still make later saves quicker, which narrows the bound below.
    std::chrono::microseconds duration = std::chrono::hours(1);
    for (int i = 0; i < 3; ++i) {
      const auto started = std::chrono::steady_clock::now();
      const pid_t whole = ::fork();
      if (whole == 0) SaveInBlocksAndExit(path, versions[(i + 1) % 2]);
      int status = 0;
      QCOMPARE(::waitpid(whole, &status, 0), whole);
      QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      duration = std::min(duration, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - started));
      QVERIFY(ReadAll(path) == versions[(i + 1) % 2]);
    }
    int status = 0;
    long bound = static_cast<long>(duration.count()) * 11 / 10;
    int current = 1;
    int killedMidway = 0;
    for (int run = 0; run < 20; ++run) {
      const int next = 1 - current;
      std::uniform_int_distribution<long> moment(0, bound);
      const long delay = moment(random);
      const pid_t child = ::fork();
      if (child == 0) SaveInBlocksAndExit(path, versions[next]);
      // The random moment itself is what this test is about: the kill falls wherever this wait ends.
      const timespec wait{delay / 1'000'000, (delay % 1'000'000) * 1000};
      ::nanosleep(&wait, nullptr);
      ::kill(child, SIGKILL);
      QCOMPARE(::waitpid(child, &status, 0), child);
      // A save that ended before its kill was quicker than the bound: later kills come sooner.
      if (WIFSIGNALED(status)) {
        ++killedMidway;
      } else {
        bound = std::max(1000L, delay * 9 / 10);
      }
      const QString where = QString("run %1, killed after %2 us").arg(run).arg(delay);
      for (const QString& entry : Entries(dir_.path())) {
        if (names.contains(entry)) continue;
        // Only a finished new file under its hidden name may be left, and only where the file is replaced whole.
        const std::string left = dir_.filePath(entry).toStdString();
        QVERIFY2(!hardLinked && entry.startsWith(".large.rtf~") && entry.size() == 17 &&
                     (ReadAll(left) == versions[0] || ReadAll(left) == versions[1]),
                 qPrintable(where + ": " + Entries(dir_.path()).join(", ")));
      }
      if (!WIFSIGNALED(status)) {
        QVERIFY2(Entries(dir_.path()) == names, qPrintable(where + ", ended: " + Entries(dir_.path()).join(", ")));
      }
      std::string now = ReadAll(path);
      const QStringList copies = Copies();
      if (now != versions[current] && now != versions[next]) {
        QVERIFY2(hardLinked && copies.size() == 1,
                 qPrintable(where + QString(": a file of %1 bytes, neither version, and no copy").arg(now.size())));
        const std::string copy = cache_.filePath("skripta/" + copies[0]).toStdString();
        QVERIFY2(ReadAll(copy) == versions[current], qPrintable(where + ": the copy is not the old version"));
        QCOMPARE(ModeOf(copy), mode_t(0600));
        // Put the old version back from the copy, as its user would.
        WriteAll(path, ReadAll(copy));
        QVERIFY(QFile::remove(QString::fromStdString(copy)));
        now = versions[current];
      } else if (!copies.isEmpty()) {
        // Killed after the file was whole again but before its copy was removed: only the copy may stay.
        QVERIFY2(hardLinked && copies.size() == 1, qPrintable(where + ": " + copies.join(", ")));
        QVERIFY(QFile::remove(cache_.filePath("skripta/" + copies[0])));
      }
      if (now == versions[next]) current = next;
    }
    QVERIFY2(killedMidway >= 10, qPrintable(QString("only %1 of 20 kills fell inside a save").arg(killedMidway)));
    const pid_t last = ::fork();
    if (last == 0) SaveInBlocksAndExit(path, versions[1 - current]);
    QCOMPARE(::waitpid(last, &status, 0), last);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(ReadAll(path) == versions[1 - current]);
    QCOMPARE(Entries(dir_.path()), names);
  }

  void aFailedWriteInPlacePutsTheOldBytesBack() {
    FaultHookReset reset;
    const std::string path = Path("doc.rtf");
    const std::string old = Document('A', 3 << 20);
    WriteAll(path, old);
    QCOMPARE(::link(path.c_str(), Path("other.rtf").c_str()), 0);
    int blocks = 0;
    TAtomicFileWriter::SetFaultHook([&blocks](TFileWriteStep at) { return at == TFileWriteStep::WriteInPlace && ++blocks == 2; });
    QCOMPARE(Save(path, Document('B', 4 << 20)), std::string("<failed>"));
    QCOMPARE(blocks, 2);
    QVERIFY(ReadAll(path) == old);
    QCOMPARE(StatusOf(path).st_nlink, nlink_t(2));
    QVERIFY2(Copies().isEmpty(), qPrintable(Copies().join(", ")));
  }

  void noCopyOfTheOldBytesMeansNoWriteInPlace_data() {
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the copy cannot be made") << "fault";
    QTest::newRow("the cache folder is a file") << "file in the way";
  }
  void noCopyOfTheOldBytesMeansNoWriteInPlace() {
    QFETCH(QString, refusal);
    FaultHookReset reset;
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    QCOMPARE(::link(path.c_str(), Path("other.rtf").c_str()), 0);
    if (refusal == "fault") {
      TAtomicFileWriter::SetFaultHook([](TFileWriteStep at) { return at == TFileWriteStep::KeepCopy; });
    } else {
      WriteAll(cache_.filePath("skripta").toStdString(), "not a folder");
    }
    QCOMPARE(Save(path, "{\\rtf1 new}"), "Cannot create file " + path);
    QCOMPARE(ReadAll(path), kOld);
    QFile::remove(cache_.filePath("skripta"));
  }

  // Killed while the file is being rewritten: the copy in the cache folder holds the old bytes, for its user.
  void aKillDuringAWriteInPlaceLeavesTheOldBytesInTheCache() {
    const std::string path = Path("doc.rtf");
    const std::string old = Document('A', 3 << 20);
    WriteAll(path, old);
    QCOMPARE(::link(path.c_str(), Path("other.rtf").c_str()), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      int blocks = 0;
      TAtomicFileWriter::SetFaultHook([&blocks](TFileWriteStep at) {
        if (at == TFileWriteStep::WriteInPlace && ++blocks == 2) ::kill(::getpid(), SIGKILL);
        return false;
      });
      SaveInBlocksAndExit(path, Document('B', 4 << 20));
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(Copies().size(), 1);
    const std::string copy = cache_.filePath("skripta/" + Copies()[0]).toStdString();
    QVERIFY(QString::fromStdString(copy).contains("doc.rtf"));
    QVERIFY(ReadAll(copy) == old);
    QCOMPARE(ModeOf(copy), mode_t(0600));
    QCOMPARE(ModeOf(cache_.filePath("skripta").toStdString()), mode_t(0700));
    QCOMPARE(AttributeOf(copy, "user.skripta.file"), path);
    QCOMPARE(Entries(dir_.path()), (QStringList{"doc.rtf", "other.rtf"}));
  }

  // Where the file system has no unnamed files, the temporary is named, and made only when its bytes are ready.
  void withoutUnnamedFilesATemporaryIsMadeOnlyAtTheEnd_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("saved") << "";
    QTest::newRow("flush refused") << "flush";
    QTest::newRow("replacement refused") << "replace";
    QTest::newRow("killed while the content is built") << "kill";
  }
  void withoutUnnamedFilesATemporaryIsMadeOnlyAtTheEnd() {
    QFETCH(QString, fault);
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    QCOMPARE(::chmod(path.c_str(), 0640), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      const QString folder = dir_.path();
      TAtomicFileWriter::SetFaultHook([&fault, &folder](TFileWriteStep at) {
        if (at == TFileWriteStep::UnnamedTemporary) return true;
        if (fault == "kill" && at == TFileWriteStep::Write) {
          // Nothing may be on the disk yet but the old file.
          if (Entries(folder).size() != 1) ::_exit(5);
          ::kill(::getpid(), SIGKILL);
        }
        return (fault == "flush" && at == TFileWriteStep::Flush) || (fault == "replace" && at == TFileWriteStep::Replace);
      });
      SaveInBlocksAndExit(path, "{\\rtf1 new}");
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    if (fault == "kill") {
      QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
      QVERIFY(WIFEXITED(status));
      QCOMPARE(WEXITSTATUS(status), fault.isEmpty() ? 0 : 3);
    }
    QCOMPARE(ReadAll(path), fault.isEmpty() ? std::string("{\\rtf1 new}") : kOld);
    QCOMPARE(ModeOf(path), mode_t(0640));
    QCOMPARE(Entries(dir_.path()), QStringList{"doc.rtf"});
  }

  void aFullDiskDuringAWriteInPlaceKeepsTheOldFile() {
    if (::geteuid() != 0) QSKIP("mounting a small tmpfs needs root; the fault seam above covers a refused write");
    const QString mountPoint = dir_.filePath("small");
    QVERIFY(QDir(dir_.path()).mkdir("small"));
    if (::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0) {
      QSKIP(qPrintable(QString("this machine refuses to mount a tmpfs: %1").arg(std::strerror(errno))));
    }
    struct Unmount {
      QString at;
      ~Unmount() { ::umount2(at.toLocal8Bit().constData(), MNT_DETACH); }
    } unmount{mountPoint};
    const std::string path = (mountPoint + "/doc.rtf").toStdString();
    const std::string old = Document('A', 20000);
    WriteAll(path, old);
    QCOMPARE(::link(path.c_str(), (mountPoint + "/other.rtf").toStdString().c_str()), 0);

    QCOMPARE(Save(path, Document('B', 256 * 1024)), std::string("<failed>"));
    QVERIFY(ReadAll(path) == old);
    QCOMPARE(Entries(mountPoint), (QStringList{"doc.rtf", "other.rtf"}));
    QVERIFY2(Copies().isEmpty(), qPrintable(Copies().join(", ")));
    QCOMPARE(Save(path, "fits"), std::string());
    QCOMPARE(ReadAll((mountPoint + "/other.rtf").toStdString()), std::string("fits"));
  }

  void aFolderThatVanishesMidSaveGetsNothing_data() {
    QTest::addColumn<bool>("existed");
    QTest::newRow("a new file") << false;
    QTest::newRow("an existing file") << true;
  }
  void aFolderThatVanishesMidSaveGetsNothing() {
    QFETCH(bool, existed);
    QVERIFY(QDir(dir_.path()).mkdir("gone"));
    const std::string path = Path("gone/doc.rtf");
    if (existed) WriteAll(path, kOld);
    std::string outcome;
    try {
      TAtomicFileWriter writer(path);
      QVERIFY(writer.Write("{\\rtf1 new}", 11));
      if (existed) QCOMPARE(::unlink(path.c_str()), 0);
      // Only an empty folder can be removed: no temporary may sit in it yet.
      QCOMPARE(::rmdir(Path("gone").c_str()), 0);
      outcome = writer.Commit() ? "" : "<failed>";
    } catch (const Exception& e) {
      outcome = e.Message();
    }
    QVERIFY(outcome == "<failed>" || outcome == "Cannot create file " + path);
    QCOMPARE(Entries(dir_.path()), QStringList());
  }
};

QTEST_GUILESS_MAIN(AtomicFileWriterTest)
#include "tst_atomicfilewriter.moc"
