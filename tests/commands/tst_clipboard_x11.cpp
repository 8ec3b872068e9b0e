// The clipboard shared with other programs, on a real X display: the test starts its own Xvfb and openbox.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QClipboard>
#include <QProcess>
#include <QTextCursor>
#include <QTextEdit>
#include <filesystem>
#include <string>
#include <vector>

#include "CommandsFixture.h"

extern char** environ;

using namespace commands;

namespace {
// A program the test started, ended by its id when the test is over.
class Child {
 public:
  Child(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

int FreeDisplay() {
  for (int n = 91; n < 200; ++n) {
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
    const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
    if (!std::filesystem::exists(socket) && !std::filesystem::exists(lock)) return n;
  }
  return -1;
}

bool WaitFor(const std::string& path) {
  for (int i = 0; i < 100; ++i) {
    if (std::filesystem::exists(path)) return true;
    usleep(50'000);
  }
  return false;
}

void SelectAll() {
  auto* edit = static_cast<QTextEdit*>(Editor());
  QTextCursor cursor = edit->textCursor();
  cursor.select(QTextCursor::Document);
  edit->setTextCursor(cursor);
}
}  // namespace

class ClipboardX11Test : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(StartQuietMainWindow()); }
  void cleanup() { StopMainWindow(); }

  void textCopiedByAnotherProgramEnablesPasteAndPastes() {
    QApplication::clipboard()->clear();
    Application->Idle();
    QTRY_VERIFY(!Find<TAction>("EditPaste1")->Enabled());
    QProcess xclip;
    xclip.start("xclip", {"-quiet", "-selection", "clipboard", "-i"});
    QVERIFY(xclip.waitForStarted());
    xclip.write(QString("из другой программы").toUtf8());
    xclip.closeWriteChannel();
    // The clipboard's change notice arrives by itself; the next idle moment enables Paste.
    QTRY_VERIFY_WITH_TIMEOUT((Application->Idle(), Find<TAction>("EditPaste1")->Enabled()), 10000);
    QVERIFY(Find<TToolButton>("ToolButton6")->Widget()->isEnabled());
    QTest::keyClick(Editor(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(QString::fromStdString(QuillAppForm->RichEdit1->Text()), QString("из другой программы"));
    xclip.kill();
    xclip.waitForFinished();
  }

  void textCutHereReachesAnotherProgram() {
    Type(Editor(), "вырезано здесь");
    SelectAll();
    QTest::keyClick(Editor(), Qt::Key_X, Qt::ControlModifier);
    QVERIFY(QuillAppForm->RichEdit1->Text().empty());
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-o"});
    // xclip asks this program for the text, so the loop must run while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(xclip.state() == QProcess::NotRunning, 10000);
    QCOMPARE(QString::fromUtf8(xclip.readAllStandardOutput()), QString("вырезано здесь"));
  }
};

int main(int argc, char** argv) {
  const int display = FreeDisplay();
  if (display < 0) {
    std::fputs("no free X display number\n", stderr);
    return 1;
  }
  const std::string name = ":" + std::to_string(display);
  Child xvfb({"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
  if (!xvfb.Started() || !WaitFor("/tmp/.X11-unix/X" + std::to_string(display))) {
    std::fputs("Xvfb did not start\n", stderr);
    return 1;
  }
  setenv("DISPLAY", name.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  Child openbox({"openbox"});
  usleep(300'000);  // openbox takes over the display before the window appears
  int result = 0;
  {
    QApplication app(argc, argv);
    ClipboardX11Test test;
    result = QTest::qExec(&test, argc, argv);
  }
  return result;
}

#include "tst_clipboard_x11.moc"
