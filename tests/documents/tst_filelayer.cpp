/*
 * Checks reading, saving and the existence test for files directly against the file system,
 * without a window. A case arranges the folder `dir_`, then calls Open() or Save(), which turn the
 * outcome into a string: empty for success, otherwise a message, or "<failed>" when a save broke
 * down after it had begun. Failed saves are then checked for what they left behind: the old bytes,
 * the permission bits and the list of names in the folder. Faults come from real locks, modes and
 * full disks where possible, and from the writer's fault hook elsewhere. The hook, the umask and
 * the environment belong to the whole process, so they must be put back between cases.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>

#include "FileFixture.h"
#include "SaveFixture.h"
#include "components/Exception.h"
#include "components/FileExists.h"
#include "components/TAtomicFileWriter.h"
#include "components/TFileReader.h"

// Makes the type known to Qt's meta-type system, which the test tables need for a column of it. It
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(TFileWriteStep)

namespace {

// The reader is closed again at once; only whether it could be made matters. Exceptions of another
// type are not caught, so they fail the case instead of passing for a message.
std::string Open(const std::string& path) {
  try {
    TFileReader reader(path);
    return "";
  } catch (const EFOpenError& e) {
    return e.Message();
  }
}

// Takes an advisory lock on `path` as another copy of the program would, for the lifetime of the object.
struct ForeignLock {
  // Becomes -1 when the file could not be opened or the lock was refused, so cases check it before
  // relying on the lock.
  int fd;
  // LOCK_NB turns a conflict into a failure instead of a wait that would hang the test. Because
  // the file is opened separately here, the lock also conflicts with descriptors that the code
  // under test opens in this same process.
  ForeignLock(const std::string& path, int operation) : fd(::open(path.c_str(), O_RDONLY)) {
    if (fd >= 0 && ::flock(fd, operation | LOCK_NB) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  // Closing the only descriptor releases the lock, so no explicit unlock is needed.
  ~ForeignLock() {
    if (fd >= 0) ::close(fd);
  }
};

// A failed QCOMPARE leaves the case at that line. Clearing the hook in a destructor keeps it from
// breaking the saves of later cases.
struct FaultHookReset {
  ~FaultHookReset() { TAtomicFileWriter::SetFaultHook({}); }
};
}  // namespace

class FileLayerTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QTemporaryDir cache_;  // where a save in place keeps its copy of the old bytes, open to the unprivileged user
  std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }

 private slots:
  // Runs before each case because a case may change what is shared: aNewFileTakesTheUmask() leaves
  // 027 behind, and the cases that expect 0644 need 022 again.
  void init() {
    QVERIFY(dir_.isValid() && cache_.isValid());
    ::chmod(cache_.path().toLocal8Bit().constData(), 0777);
    qputenv("XDG_CACHE_HOME", cache_.path().toLocal8Bit());
    ::umask(022);
  }
  void cleanup() {
    // Leave nothing unwritable behind for the next case or the removal of the folder.
    for (const QString& entry : Entries(dir_.path())) ::chmod(dir_.filePath(entry).toLocal8Bit().constData(), 0700);
    // A second pass, after the modes have been opened up, since a folder without write permission
    // would not let go of its contents.
    for (const QString& entry : Entries(dir_.path())) {
      QFileInfo info(dir_.filePath(entry));
      // A link to a folder goes the other way and is removed as a link; taken as a folder, it
      // would have its target emptied.
      if (info.isDir() && !info.isSymLink()) {
        QDir(info.filePath()).removeRecursively();
      } else {
        QFile::remove(info.filePath());
      }
    }
  }

  void replacesTheFileAndLeavesNoTemporary() {
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    QCOMPARE(Save(path, "{\\rtf1 new}"), std::string());
    QCOMPARE(ReadAll(path), std::string("{\\rtf1 new}"));
    // The exact list of names is the check for leftovers: a temporary file would be a second
    // entry.
    QCOMPARE(Entries(dir_.path()), QStringList{"doc.rtf"});
  }

  void createsAFileThatDoesNotExist() {
    const std::string path = Path("new.txt");
    QCOMPARE(Save(path, "{\\rtf1 }"), std::string());
    QCOMPARE(ReadAll(path), std::string("{\\rtf1 }"));
    // 0666 without the bits of the umask 022 leaves 0644.
    QCOMPARE(ModeOf(path), mode_t(0644));
  }

  void keepsThePermissionBits_data() {
    QTest::addColumn<int>("mode");
    // The rows are named in octal, as modes are read. 0606 gives others more than the group, and
    // 02644 adds the set-group-ID bit, so copying a few usual bits is not enough to pass.
    for (int mode : {0600, 0640, 0644, 0664, 0755, 0606, 02644}) QTest::newRow(qPrintable(QString::number(mode, 8))) << mode;
  }
  void keepsThePermissionBits() {
    QFETCH(int, mode);
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    QCOMPARE(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0);
    QCOMPARE(Save(path, "new"), std::string());
    QCOMPARE(ModeOf(path), static_cast<mode_t>(mode));
  }

  void aNewFileTakesTheUmask() {
    ::umask(027);
    const std::string path = Path("private.rtf");
    QCOMPARE(Save(path, "x"), std::string());
    // 0666 without 027 is 0640. The fixed 0644 of an ordinary new file would fail here.
    QCOMPARE(ModeOf(path), mode_t(0640));
  }

  void writesThroughSymbolicLinks_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("pointsTo");
    QTest::addColumn<QString>("target");
    QTest::newRow("relative") << "link.rtf" << "real.rtf" << "real.rtf";
    // "<abs>" is a mark for the case below, which puts the path of the temporary folder in its
    // place.
    QTest::newRow("absolute") << "link.rtf" << "<abs>real.rtf" << "real.rtf";
    QTest::newRow("into a folder") << "link.rtf" << "sub/real.rtf" << "sub/real.rtf";
    QTest::newRow("chain of two") << "link.rtf" << "middle.rtf" << "real.rtf";
  }
  void writesThroughSymbolicLinks() {
    QFETCH(QString, link);
    QFETCH(QString, pointsTo);
    QFETCH(QString, target);
    QDir(dir_.path()).mkdir("sub");
    const std::string targetPath = dir_.filePath(target).toStdString();
    WriteAll(targetPath, kOld);
    // Drops the 5 characters of the mark: "<abs>real.rtf" becomes "real.rtf" inside the temporary
    // folder.
    std::string to = pointsTo.startsWith("<abs>") ? dir_.filePath(pointsTo.mid(5)).toStdString() : pointsTo.toStdString();
    // The row names only the two ends of the chain; the link between them, from middle.rtf to
    // real.rtf, is made here.
    if (QTest::currentDataTag() == QByteArray("chain of two")) {
      QCOMPARE(::symlink("real.rtf", Path("middle.rtf").c_str()), 0);
    }
    const std::string linkPath = dir_.filePath(link).toStdString();
    QCOMPARE(::symlink(to.c_str(), linkPath.c_str()), 0);
    ::chmod(targetPath.c_str(), 0640);

    QCOMPARE(Save(linkPath, "new"), std::string());
    // Renaming a new file onto the link's own path would put a plain file in its place and leave
    // the target old. Both this and the next line guard against that.
    QVERIFY(QFileInfo(QString::fromStdString(linkPath)).isSymLink());
    QCOMPARE(ReadAll(targetPath), std::string("new"));
    // 0640 was set on purpose: it differs from the 0644 a new file would get, so it must have been
    // carried over from the target.
    QCOMPARE(ModeOf(targetPath), mode_t(0640));
  }

  // The relative target counts from the folder of the link, so the new file appears beside it and
  // the link stays.
  void aDanglingLinkCreatesItsTarget() {
    const std::string linkPath = Path("link.rtf");
    QCOMPARE(::symlink("made.rtf", linkPath.c_str()), 0);
    QCOMPARE(Save(linkPath, "new"), std::string());
    QVERIFY(QFileInfo(QString::fromStdString(linkPath)).isSymLink());
    QCOMPARE(ReadAll(Path("made.rtf")), std::string("new"));
  }

  // The outcome follows from when the step fails. The first two break off before anything can be
  // written and name the file in a message; the later ones are reported as "<failed>".
  void aFailureAtEveryStepKeepsTheOldFile_data() {
    QTest::addColumn<TFileWriteStep>("step");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("open") << TFileWriteStep::Open << "Cannot create file ";
    QTest::newRow("create temporary") << TFileWriteStep::CreateTemporary << "Cannot create file ";
    QTest::newRow("write") << TFileWriteStep::Write << "<failed>";
    QTest::newRow("flush") << TFileWriteStep::Flush << "<failed>";
    QTest::newRow("replace") << TFileWriteStep::Replace << "<failed>";
  }
  void aFailureAtEveryStepKeepsTheOldFile() {
    QFETCH(TFileWriteStep, step);
    QFETCH(QString, outcome);
    FaultHookReset reset;
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    ::chmod(path.c_str(), 0604);
    // A hook that returns true makes the step it was asked about fail, so here exactly the chosen
    // one.
    TAtomicFileWriter::SetFaultHook([step](TFileWriteStep at) { return at == step; });
    std::string expected = outcome.toStdString();
    if (expected != "<failed>") expected += path;
    QCOMPARE(Save(path, std::string(100000, 'n')), expected);
    QCOMPARE(ReadAll(path), kOld);
    QCOMPARE(ModeOf(path), mode_t(0604));
    QCOMPARE(Entries(dir_.path()), QStringList{"doc.rtf"});

    TAtomicFileWriter::SetFaultHook({});
    // Saving again straight away shows that the failure left neither a lock nor a stray file that
    // gets in the way.
    QCOMPARE(Save(path, "after"), std::string());
    QCOMPARE(ReadAll(path), std::string("after"));
  }

  void aFullFileSystemKeepsTheOldFile() {
    if (::geteuid() != 0) QSKIP("mounting a small tmpfs needs root; the fault seam above covers a refused write");
    const QString mountPoint = dir_.filePath("small");
    QVERIFY(QDir(dir_.path()).mkdir("small"));
    if (::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0) {
      QSKIP(qPrintable(QString("this machine refuses to mount a tmpfs: %1").arg(std::strerror(errno))));
    }
    // Runs at the end of the case even after a failed check, and so before cleanup() tries to
    // remove the folder. MNT_DETACH takes the mount out of the tree even if something still uses
    // it.
    struct Unmount {
      QString at;
      ~Unmount() { ::umount2(at.toLocal8Bit().constData(), MNT_DETACH); }
    } unmount{mountPoint};
    const std::string path = (mountPoint + "/doc.rtf").toStdString();
    WriteAll(path, kOld);

    // 256 KB into a file system of 64 KB: the data cannot fit, whatever the block size.
    QCOMPARE(Save(path, std::string(256 * 1024, 'n')), std::string("<failed>"));
    QCOMPARE(ReadAll(path), kOld);
    QCOMPARE(Entries(mountPoint), QStringList{"doc.rtf"});
    // Succeeds only if the space taken by the unfinished file has been given back.
    QCOMPARE(Save(path, "fits"), std::string());
    QCOMPARE(ReadAll(path), std::string("fits"));
  }

  void aProcessKilledMidSaveKeepsTheOldFile_data() {
    QTest::addColumn<TFileWriteStep>("step");
    QTest::newRow("while writing") << TFileWriteStep::Write;
    QTest::newRow("before flushing") << TFileWriteStep::Flush;
    QTest::newRow("before replacing") << TFileWriteStep::Replace;
  }
  void aProcessKilledMidSaveKeepsTheOldFile() {
    QFETCH(TFileWriteStep, step);
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    // The save runs in a child so that the kill ends that process and not the test. Both see the
    // same folder, and the parent looks at what is left there.
    const pid_t child = ::fork();
    if (child == 0) {
      int writes = 0;
      TAtomicFileWriter::SetFaultHook([step, &writes](TFileWriteStep at) {
        // Writing is struck on the third call of the hook, so that some of the data has already
        // gone out; the other steps are struck on the first. The counter moves only when the step
        // under test is Write, because the condition stops earlier otherwise.
        if (at == step && (at != TFileWriteStep::Write || ++writes == 3)) ::kill(::getpid(), SIGKILL);
        return false;
      });
      TAtomicFileWriter writer(path);
      const std::string block(4096, 'n');
      for (int i = 0; i < 10; ++i) writer.Write(block.data(), block.size());
      writer.Commit();
      ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // A child that got through the save would exit with 0, which would mean that the step was
    // never reached. Only death by SIGKILL counts.
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QCOMPARE(ReadAll(path), kOld);
    // Killed just before the new file took the file's name, it is left under a hidden name, till the next save.
    if (step == TFileWriteStep::Replace) QCOMPARE(Entries(dir_.path()).size(), qsizetype(2));
    QCOMPARE(Save(path, "after"), std::string());
    QCOMPARE(ReadAll(path), std::string("after"));
    // The next save also cleared away what the killed one had left under its hidden name.
    QCOMPARE(Entries(dir_.path()), QStringList{"doc.rtf"});
  }

  void cannotCreate_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("folder does not exist") << "gone/doc.rtf";
    QTest::newRow("empty name") << "";
    QTest::newRow("name ending in a slash") << "doc/";
    // Longer than the 255 bytes that usual Linux file systems allow for one name.
    QTest::newRow("name too long") << QString(300, 'n');
    QTest::newRow("a folder in the way") << "folder";
    QTest::newRow("a pipe in the way") << "pipe";
  }
  void cannotCreate() {
    QFETCH(QString, name);
    QDir(dir_.path()).mkdir("folder");
    QCOMPARE(::mkfifo(Path("pipe").c_str(), 0644), 0);
    const QStringList before = Entries(dir_.path());
    // An empty name must reach the writer empty; Path() would turn it into the path of the folder.
    const std::string path = name.isEmpty() ? std::string() : Path(qPrintable(name));
    QCOMPARE(Save(path, "new"), "Cannot create file " + path);
    // A refused save must not add anything, so the folder is compared with how it looked before.
    QCOMPARE(Entries(dir_.path()), before);
  }

  void cannotOpen_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("does not exist") << "missing.rtf";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("empty name") << "";
  }
  void cannotOpen() {
    QFETCH(QString, name);
    QDir(dir_.path()).mkdir("folder");
    const std::string path = name.isEmpty() ? std::string() : Path(qPrintable(name));
    // The bare message without a reason; the reasons are for special files and for size, in the
    // cases below.
    QCOMPARE(Open(path), "Cannot open file " + path);
  }

  // Whatever is not a regular file is refused at once, before it is opened, by the look of what the path leads
  // to: nothing blocks (a pipe without a writer, or whose writer sends nothing) and nothing streams without end.
  void onlyRegularFilesAreOpened_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe without a writer") << "fifo";
    QTest::newRow("pipe whose writer sends nothing") << "fifo with writer";
    QTest::newRow("symbolic link to /dev/zero") << "link to zero";
    QTest::newRow("/dev/null") << "null";
    QTest::newRow("socket") << "socket";
  }
  void onlyRegularFilesAreOpened() {
    QFETCH(QString, kind);
    std::string path = Path("thing");
    int held = -1;
    if (kind.startsWith("fifo")) {
      QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
      // On Linux, opening a pipe for reading and writing does not wait for a partner. The test
      // thus becomes a writer that stays silent.
      if (kind == "fifo with writer") held = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    } else if (kind == "link to zero") {
      QCOMPARE(::symlink("/dev/zero", path.c_str()), 0);
    } else if (kind == "null") {
      path = "/dev/null";
    } else {
      held = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // The path is copied into an array of fixed size, and the strict comparison leaves room for
      // the closing zero byte.
      QVERIFY(path.size() < sizeof address.sun_path);
      std::strcpy(address.sun_path, path.c_str());
      // Binding is what creates the socket file at the path.
      QCOMPARE(::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    }
    const std::string message = Open(path);
    // Closed before the check, because a failed check leaves the case at once.
    if (held >= 0) ::close(held);
    QCOMPARE(message, "Cannot open file " + path + ": it is a device, a pipe or a socket, not a file");
  }

  void aFileLargerThanTheLimitIsRefusedBeforeReading_data() {
    QTest::addColumn<qint64>("excess");
    // The limit itself is still allowed; the refusal begins one byte above it.
    QTest::newRow("at the limit") << qint64(0);
    QTest::newRow("one byte more") << qint64(1);
  }
  void aFileLargerThanTheLimitIsRefusedBeforeReading() {
    QFETCH(qint64, excess);
    const std::string path = Path("huge.txt");
    WriteAll(path, "");
    const std::uint64_t limit = TFileReader::SizeLimit();
    // Sparse: no byte of it is written, and it is never read.
    QCOMPARE(::truncate(path.c_str(), static_cast<off_t>(limit + excess)), 0);
    if (excess == 0) {
      TFileReader reader(path);
      QCOMPARE(reader.Size(), limit);
      return;
    }
    QCOMPARE(Open(path), "Cannot open file " + path + ": it is larger than " + std::to_string(limit >> 20) +
                             " MB, the most this computer can hold");
  }

  // The rule is memory / 8, but at most 1 GiB. 2 GiB gives 256 MiB (gib / 4), 6 GiB gives 768 MiB,
  // and 8 GiB gives exactly 1 GiB, from where the result stays level. The last row takes the
  // largest 64-bit number, which must not overflow on the way.
  void theLimitIsAnEighthOfTheUsableMemoryUpToTheCeiling_data() {
    QTest::addColumn<quint64>("memory");
    QTest::addColumn<quint64>("limit");
    const quint64 gib = quint64(1) << 30;
    QTest::newRow("no memory") << quint64(0) << quint64(0);
    QTest::newRow("2 GiB") << 2 * gib << gib / 4;
    QTest::newRow("6 GiB (a cap on the process)") << 6 * gib << 6 * gib / 8;
    QTest::newRow("8 GiB reaches the ceiling") << 8 * gib << gib;
    QTest::newRow("64 GiB stays at the ceiling") << 64 * gib << gib;
    QTest::newRow("unlimited") << std::numeric_limits<quint64>::max() << gib;
  }
  void theLimitIsAnEighthOfTheUsableMemoryUpToTheCeiling() {
    QFETCH(quint64, memory);
    QFETCH(quint64, limit);
    QCOMPARE(quint64(TFileReader::SizeLimitFor(memory)), limit);
  }

  void theLimitFollowsAnAddressSpaceCap() {
#ifdef __SANITIZE_ADDRESS__
    QSKIP("the address sanitizer reserves more address space than the cap allows");
#endif
    // In a child, so that the cap does not stay on the test.
    const int code = RunAsUser([] {
      // A cap of 4 GiB allows at most 4 GiB / 8 = 512 MiB. The check is for "at most", since a
      // computer with less memory may have a lower limit still. The exit code tells the cases
      // apart: 0 is right, 1 is a limit too high, 2 means the cap could not be set.
      const rlimit cap{std::uint64_t(1) << 32, std::uint64_t(1) << 32};
      if (::setrlimit(RLIMIT_AS, &cap) != 0) return 2;
      return TFileReader::SizeLimit() <= (std::uint64_t(1) << 32) / 8 ? 0 : 1;
    });
    QCOMPARE(code, 0);
  }

  void aFileThatGrowsWhileReadIsReadToTheSizeItHad() {
    const std::string path = Path("log.txt");
    WriteAll(path, "first part|");
    TFileReader reader(path);
    // Appended after the reader was made, which is the point: the reader has to stop after the 11
    // bytes the file had then.
    std::ofstream(path, std::ios::binary | std::ios::app) << "appended later";
    std::string got;
    char buffer[4];
    std::size_t read = 0;
    while (reader.Read(buffer, sizeof buffer, read) && read > 0) got.append(buffer, read);
    QCOMPARE(got, std::string("first part|"));
    // Going back must not pick up the new size either, and it starts again at the first byte: a
    // buffer of 4 gets "firs".
    QVERIFY(reader.Rewind());
    QVERIFY(reader.Read(buffer, sizeof buffer, read));
    QCOMPARE(std::string(buffer, read), std::string("firs"));
  }

  void aFileLockedForWritingCannotBeOpened() {
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    ForeignLock lock(path, LOCK_EX);
    QVERIFY(lock.fd >= 0);
    QCOMPARE(Open(path), "Cannot open file " + path);
  }

  void aFileHeldByReadersOpensNormally() {
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    // Shared locks stand side by side, so other readers do not prevent an open; the exclusive lock
    // in the case before does.
    ForeignLock lock(path, LOCK_SH);
    QVERIFY(lock.fd >= 0);
    QCOMPARE(Open(path), std::string());
  }

  // A save needs the file for itself, so either kind of lock refuses it, unlike an open.
  void aFileHeldByAnotherProgramCannotBeSaved_data() {
    QTest::addColumn<int>("operation");
    QTest::newRow("held for reading") << int(LOCK_SH);
    QTest::newRow("held for writing") << int(LOCK_EX);
  }
  void aFileHeldByAnotherProgramCannotBeSaved() {
    QFETCH(int, operation);
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    ForeignLock lock(path, operation);
    QVERIFY(lock.fd >= 0);
    QCOMPARE(Save(path, "new"), "Cannot create file " + path);
    QCOMPARE(ReadAll(path), kOld);
    QCOMPARE(Entries(dir_.path()), QStringList{"doc.rtf"});
  }

  void aFileBeingWrittenIsNotReadHalfWritten() {
    const std::string path = Path("doc.rtf");
    WriteAll(path, kOld);
    {
      // The writer lives in a block of its own so that it is gone, and its hold on the file with
      // it, before the open that has to succeed.
      TAtomicFileWriter writer(path);
      QVERIFY(writer.Write("new ", 4));
      // Tried between two writes: a reader is refused while the save is going on instead of
      // getting "new " alone.
      QCOMPARE(Open(path), "Cannot open file " + path);
      QVERIFY(writer.Write("content", 7));
      QVERIFY(writer.Commit());
    }
    QCOMPARE(Open(path), std::string());
    QCOMPARE(ReadAll(path), std::string("new content"));
  }

  void readsEveryByteAndRewinds() {
    const std::string path = Path("doc.bin");
    // The length is given because the text contains a zero byte, at which the string would
    // otherwise end after "a". The carriage return and the byte FF show that nothing is translated
    // on the way.
    const std::string bytes("a\0\r\n\xff", 5);
    WriteAll(path, bytes);
    TFileReader reader(path);
    for (int pass = 0; pass < 2; ++pass) {
      std::string got;
      // Smaller than the 5 bytes of content and not a divisor of it, so the last read of a pass is
      // a short one.
      char buffer[2];
      std::size_t read = 0;
      while (reader.Read(buffer, sizeof buffer, read) && read > 0) got.append(buffer, read);
      QCOMPARE(got, bytes);
      QVERIFY(reader.Rewind());
    }
  }

  void permissionCasesAsAnUnprivilegedUser_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<QString>("message");
    QTest::newRow("writable file saves") << "save" << 0777 << 0666 << "";
    QTest::newRow("readable file opens") << "open" << 0755 << 0644 << "";
    QTest::newRow("read-only file") << "save" << 0777 << 0444 << "Cannot create file ";
    // Without write permission in the folder no new file can be put in the place of the old one,
    // yet the save has to succeed because the file itself may be written. This is the save in
    // place that needs the cache folder.
    QTest::newRow("folder may not be written") << "save" << 0555 << 0666 << "";
    QTest::newRow("new file in a folder that may not be written") << "save new" << 0555 << 0666 << "Cannot create file ";
    // Mode 0 also takes away the right to pass through the folder, so a writable file in it is out
    // of reach.
    QTest::newRow("folder may not be entered") << "save" << 0 << 0666 << "Cannot create file ";
    QTest::newRow("file may not be read") << "open" << 0755 << 0200 << "Cannot open file ";
  }
  // Root is not bound by permission bits, so the attempt runs as another user. The folders above
  // the file are opened far enough for that user to reach it, and the bits under test are set
  // last.
  void permissionCasesAsAnUnprivilegedUser() {
    QFETCH(QString, operation);
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(QString, message);
    ::chmod(dir_.path().toLocal8Bit().constData(), 0755);
    QVERIFY(QDir(dir_.path()).mkdir("work"));
    const std::string folder = Path("work");
    const std::string path = folder + (operation == "save new" ? "/new.rtf" : "/doc.rtf");
    const std::string existing = folder + "/doc.rtf";
    WriteAll(existing, kOld);
    QCOMPARE(::chmod(existing.c_str(), static_cast<mode_t>(fileMode)), 0);
    QCOMPARE(::chmod(folder.c_str(), static_cast<mode_t>(folderMode)), 0);
    const QStringList before = Entries(QString::fromStdString(folder));
    const std::string expected = message.isEmpty() ? std::string() : message.toStdString() + path;

    // The comparison is made in the child, and only its exit code comes back. A negative code
    // means that the child could not be run, which skips the case instead of failing it.
    const int answer = RunAsUser([&] {
      const std::string got = operation == "open" ? Open(path) : Save(path, "new");
      return got == expected ? 0 : 1;
    });
    ::chmod(folder.c_str(), 0755);
    if (answer < 0) QSKIP("could not run a child process as the unprivileged user nobody");
    QCOMPARE(answer, 0);
    if (!expected.empty()) {
      // The folder has its usual mode again by now, so that its names can be read whatever the row
      // had set.
      QCOMPARE(Entries(QString::fromStdString(folder)), before);
      ::chmod(existing.c_str(), 0644);
      QCOMPARE(ReadAll(existing), kOld);
    } else if (operation == "save") {
      QCOMPARE(ReadAll(existing), std::string("new"));
    }
  }

  // The answer is about what the path leads to after links are followed, and only a file counts. A
  // folder, a link to one and a link to nothing all give false, although something bears the name.
  void existenceTest_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("file") << "file" << true;
    QTest::newRow("file named Untitled") << "Untitled" << true;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("link to a file") << "link-to-file" << true;
    QTest::newRow("link to a folder") << "link-to-folder" << false;
    QTest::newRow("dangling link") << "dangling" << false;
  }
  void existenceTest() {
    QFETCH(QString, name);
    QFETCH(bool, exists);
    WriteAll(Path("file"), "x");
    WriteAll(Path("Untitled"), "x");
    QDir(dir_.path()).mkdir("folder");
    ::symlink("file", Path("link-to-file").c_str());
    ::symlink("folder", Path("link-to-folder").c_str());
    ::symlink("nowhere", Path("dangling").c_str());
    QCOMPARE(FileExists(Path(qPrintable(name))), exists);
  }
};

// Runs without a GUI application, so it needs no display.
QTEST_GUILESS_MAIN(FileLayerTest)
#include "tst_filelayer.moc"
