#pragma once

#include <sys/types.h>

#include <QApplication>
#include <QtTest>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A private desktop for a test: Xvfb on a display it picks itself (-displayfd), an authority file of its own, and
// openbox, counted as ready once it runs its start-up command (it has then put up its _NET_SUPPORTING_WM_CHECK
// window and finished starting; windows mapped earlier would not get the focus). Everything it starts shares
// one process group, which the destructor ends by process id; a watchdog process ends the group when the test
// process goes away without running it (a crash, a kill, a timeout).
class XSession {
 public:
  struct Options {
    std::string screen = "1280x1024x24";
    std::chrono::milliseconds deadline{20000};  // for each of: the server's display number, the manager's start
  };

  XSession() = default;
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;
  ~XSession();

  // Starts the server and the window manager and sets DISPLAY and XAUTHORITY for this process and its children.
  // On failure returns false and Error() names the step and what it saw.
  bool Start(const Options& options);
  bool Start() { return Start(Options()); }
  const std::string& Error() const { return error_; }
  const std::string& Display() const { return display_; }

  // Starts a program inside the session's process group (so it ends with the session); -1 on failure.
  pid_t Spawn(const std::vector<std::string>& argv, const std::string& logName);

  // Ends everything the session started: first the programs, then the window manager, then the server.
  void Stop();

 private:
  bool MakeWorkFolder();
  bool WriteAuthority();
  bool StartServer(const Options& options);
  bool StartWatchdog();
  bool SwitchKeyboard(const Options& options);
  bool StartManager(const Options& options);
  bool ManagerChecksIn();
  bool Fail(const std::string& step, const std::string& saw);
  std::string Log(const std::string& name) const;

  std::string work_;
  std::string authority_;
  std::string display_;
  std::string error_;
  pid_t server_ = -1;
  pid_t watchdog_ = -1;
  int watchdogPipe_ = -1;  // the write end; its closing (also by the kernel at exit) wakes the watchdog
  std::vector<pid_t> children_;  // Spawn order; the manager first
};

// How long a display test waits for the server or the window manager to bring a state about (a window mapped,
// activated, framed, a property set) before it fails. Generous: it is spent only when something is wrong, and a
// loaded machine can stall the window manager for seconds.
inline constexpr int kXTimeoutMs = 20000;

// The main of a QtTest that needs a real display: starts the session, then runs the test on the xcb platform.
template <class Test>
int RunWithXSession(int argc, char** argv, const XSession::Options& options = {}) {
  XSession session;
  if (!session.Start(options)) {
    std::fprintf(stderr, "FAIL: private display: %s\n", session.Error().c_str());
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  int result = 0;
  {
    QApplication app(argc, argv);
    Test test;
    result = QTest::qExec(&test, argc, argv);
  }
  return result;
}
