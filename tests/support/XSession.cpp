#include "tests/support/XSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? int(left) : 0;
}

// A descriptor that becomes readable when the process ends (glibc's own declaration lacks C linkage here).
int PidFd(pid_t pid) { return int(syscall(SYS_pidfd_open, pid, 0)); }

void IgnoreStopSignals() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) sigaction(signal, &ignore, nullptr);
}

// Between fork and exec only async-signal-safe calls: everything the child needs is prepared before the fork.
// The child joins `group` (0: leads a group of its own), reads nothing, writes to `logFd`, and keeps no other
// descriptor than `keepFd`, which it finds as descriptor 3.
pid_t ForkExec(const std::vector<std::string>& argv, pid_t group, int logFd, int keepFd) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, group);
    dup2(devNull, STDIN_FILENO);
    dup2(logFd, STDOUT_FILENO);
    dup2(logFd, STDERR_FILENO);
    unsigned firstClosed = 3;
    if (keepFd >= 0) {
      if (keepFd == 3) {
        fcntl(3, F_SETFD, 0);
      } else {
        dup2(keepFd, 3);
      }
      firstClosed = 4;
    }
    close_range(firstClosed, ~0U, 0);
    execvp(args[0], args.data());
    _exit(127);
  }
  if (pid > 0) setpgid(pid, group == 0 ? pid : group);  // also here: the parent must not race the child's exec
  close(devNull);
  return pid;
}

// Waits for a child to end, at most `grace`, then kills it; reaps it either way.
void EndChild(pid_t pid, int signal, std::chrono::milliseconds grace) {
  if (pid <= 0) return;
  const int pidFd = PidFd(pid);
  kill(pid, signal);
  if (pidFd >= 0) {
    pollfd ended = {pidFd, POLLIN, 0};
    while (poll(&ended, 1, int(grace.count())) < 0 && errno == EINTR) {
    }
    close(pidFd);
  }
  if (waitpid(pid, nullptr, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// The watchdog's whole life: wait until the test process closes the pipe (by Stop() or by ending in any way),
// then end the session's process group and remove its work folder. It is forked before the test starts any
// thread, so it may use the whole library.
// It holds none of the test's other descriptors, so that nobody waiting for the test's output waits for it.
[[noreturn]] void Watch(int pipeFd, pid_t group, const std::string& work) {
  IgnoreStopSignals();
  dup2(pipeFd, STDIN_FILENO);
  const int devNull = open("/dev/null", O_WRONLY);
  dup2(devNull, STDOUT_FILENO);
  dup2(devNull, STDERR_FILENO);
  close_range(3, ~0U, 0);
  char byte;
  while (read(STDIN_FILENO, &byte, 1) != 0 && errno == EINTR) {
  }
  if (killpg(group, SIGTERM) == 0) {
    const timespec tick = {0, 20'000'000};
    for (int i = 0; i < 150 && killpg(group, 0) == 0; ++i) nanosleep(&tick, nullptr);
    killpg(group, SIGKILL);
  }
  std::error_code ignored;
  std::filesystem::remove_all(work, ignored);
  _exit(0);
}

std::string Hex(const unsigned char* bytes, size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < size; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(reply);
  return atom;
}

// The window a WINDOW property names, or XCB_WINDOW_NONE.
xcb_window_t WindowProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr);
  xcb_window_t named = XCB_WINDOW_NONE;
  if (reply && xcb_get_property_value_length(reply) == 4) {
    named = *static_cast<xcb_window_t*>(xcb_get_property_value(reply));
  }
  free(reply);
  return named;
}

}  // namespace

XSession::~XSession() { Stop(); }

bool XSession::Fail(const std::string& step, const std::string& saw) {
  error_ = step + ": " + saw;
  return false;
}

std::string XSession::Log(const std::string& name) const {
  std::ifstream file(work_ + "/" + name);
  std::stringstream text;
  text << file.rdbuf();
  std::string log = text.str();
  if (log.size() > 1500) log = "..." + log.substr(log.size() - 1500);
  return log.empty() ? "(its log is empty)" : "its log: " + log;
}

bool XSession::Start(const Options& options) {
  return MakeWorkFolder() && WriteAuthority() && StartServer(options) && StartWatchdog() &&
         SwitchKeyboard(options) && StartManager(options);
}

bool XSession::MakeWorkFolder() {
  const std::filesystem::path base = std::filesystem::temp_directory_path() / "quill-x-XXXXXX";
  std::string pattern = base.string();
  if (!mkdtemp(pattern.data())) return Fail("making a work folder", std::strerror(errno));
  work_ = pattern;
  authority_ = work_ + "/Xauthority";
  return true;
}

// One MIT-MAGIC-COOKIE-1 entry of the wildcard family with no display number: the server loads it at start, and
// clients find it whatever display number the server then picks.
bool XSession::WriteAuthority() {
  unsigned char cookie[16];
  std::ifstream random("/dev/urandom", std::ios::binary);
  if (!random.read(reinterpret_cast<char*>(cookie), sizeof cookie)) return Fail("reading /dev/urandom", "nothing");
  const std::string name = "MIT-MAGIC-COOKIE-1";
  const std::string entry = "ffff 0000  0000  0012 " +
                            Hex(reinterpret_cast<const unsigned char*>(name.data()), name.size()) + " 0010 " +
                            Hex(cookie, sizeof cookie) + "\n";
  const std::string command = "xauth -q -f '" + authority_ + "' nmerge - 2>'" + work_ + "/xauth.log'";
  FILE* xauth = popen(command.c_str(), "w");
  if (!xauth) return Fail("running xauth", std::strerror(errno));
  std::fputs(entry.c_str(), xauth);
  const int status = pclose(xauth);
  if (status != 0) return Fail("writing the authority file with xauth", "exit status " + std::to_string(status) +
                                                                            ", " + Log("xauth.log"));
  setenv("XAUTHORITY", authority_.c_str(), 1);
  return true;
}

bool XSession::StartServer(const Options& options) {
  int number[2];
  if (pipe2(number, O_CLOEXEC) != 0) return Fail("making the -displayfd pipe", std::strerror(errno));
  const int log = open((work_ + "/Xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  server_ = ForkExec({"Xvfb", "-displayfd", "3", "-auth", authority_, "-screen", "0", options.screen, "-nolisten",
                      "tcp", "-noreset"},
                     0, log, number[1]);
  close(log);
  close(number[1]);
  if (server_ < 0) {
    close(number[0]);
    return Fail("starting Xvfb", std::strerror(errno));
  }
  // The server writes its display number and a line end once it accepts connections.
  const Clock::time_point deadline = Clock::now() + options.deadline;
  std::string text;
  pollfd readable = {number[0], POLLIN, 0};
  while (text.find('\n') == std::string::npos) {
    const int left = MillisecondsLeft(deadline);
    const int ready = poll(&readable, 1, left);
    if (ready < 0 && errno == EINTR) continue;
    char buffer[32];
    const ssize_t got = ready > 0 ? read(number[0], buffer, sizeof buffer) : 0;
    if (got <= 0) {
      close(number[0]);
      const std::string why = ready == 0 ? "no display number within " + std::to_string(options.deadline.count()) +
                                               " ms"
                                         : "it closed -displayfd without a display number";
      return Fail("starting Xvfb", why + " (read \"" + text + "\"), " + Log("Xvfb.log"));
    }
    text.append(buffer, size_t(got));
  }
  close(number[0]);
  display_ = ":" + text.substr(0, text.find('\n'));
  setenv("DISPLAY", display_.c_str(), 1);
  return true;
}

bool XSession::StartWatchdog() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return Fail("making the watchdog's pipe", std::strerror(errno));
  watchdog_ = fork();
  if (watchdog_ == 0) {
    close(ends[1]);
    Watch(ends[0], server_, work_);
  }
  close(ends[0]);
  if (watchdog_ < 0) {
    close(ends[1]);
    return Fail("starting the watchdog", std::strerror(errno));
  }
  watchdogPipe_ = ends[1];
  return true;
}

// The first key sent through the XTEST extension (xdotool) switches the server's core keyboard over to XTEST's
// own device, and every client gets a new keyboard map. openbox then drops all its key bindings and takes them
// again; a key that arrives in between goes to the focused window instead (under load Alt+F4 reached the About
// box as two plain keys). So one key is sent before openbox runs, and the switch is over by the time it starts.
bool XSession::SwitchKeyboard(const Options& options) {
  const int log = open((work_ + "/xdotool.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t xdotool = ForkExec({"xdotool", "key", "shift"}, server_, log, -1);
  if (log >= 0) close(log);
  if (xdotool < 0) return Fail("switching the keyboard to XTEST's device", std::strerror(errno));
  // A pidfd turns readable when the process ends; without one, wait for it plainly.
  const int ended = PidFd(xdotool);
  int woke = 1;
  if (ended >= 0) {
    pollfd wait = {ended, POLLIN, 0};
    const Clock::time_point deadline = Clock::now() + options.deadline;
    while ((woke = poll(&wait, 1, MillisecondsLeft(deadline))) < 0 && errno == EINTR) {
    }
    close(ended);
  }
  int status = 0;
  if (woke <= 0 || waitpid(xdotool, &status, ended >= 0 ? WNOHANG : 0) != xdotool) {
    EndChild(xdotool, SIGKILL, std::chrono::milliseconds(0));
    return Fail("switching the keyboard to XTEST's device",
                "xdotool did not end within " + std::to_string(options.deadline.count()) + " ms");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return Fail("switching the keyboard to XTEST's device",
                "xdotool key failed (status " + std::to_string(status) + "), " + Log("xdotool.log"));
  }
  return true;
}

// openbox counts as ready when it runs its start-up command, which it does once it has taken over the screen and
// finished starting: a window mapped before that is managed without the focus. The command writes to a FIFO that
// this process polls. The check window must then be in place.
bool XSession::StartManager(const Options& options) {
  const std::string ready = work_ + "/manager-ready";
  if (mkfifo(ready.c_str(), 0600) != 0) return Fail("making the manager's FIFO", std::strerror(errno));
  const int readyFd = open(ready.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // An empty configuration folder of its own: openbox then reads the system's rc.xml (Alt+F4 closes a window,
  // and so on), whatever the user running the tests has set up in theirs.
  const std::string config = work_ + "/config";
  if (mkdir(config.c_str(), 0700) != 0) return Fail("making openbox's configuration folder", std::strerror(errno));
  const pid_t manager = Spawn({"env", "XDG_CONFIG_HOME=" + config, "openbox", "--startup",
                               "sh -c 'echo ready >" + ready + "'"},
                              "openbox.log");
  if (manager < 0) {
    close(readyFd);
    return Fail("starting openbox", std::strerror(errno));
  }
  const int managerFd = PidFd(manager);
  const Clock::time_point deadline = Clock::now() + options.deadline;
  std::string saw;
  for (;;) {
    pollfd waits[2] = {{readyFd, POLLIN, 0}, {managerFd, POLLIN, 0}};
    const int woke = poll(waits, managerFd >= 0 ? 2 : 1, MillisecondsLeft(deadline));
    if (woke < 0 && errno == EINTR) continue;
    if (woke > 0 && (waits[0].revents & POLLIN)) break;
    if (woke > 0 && (waits[1].revents & POLLIN)) {
      saw = "openbox ended before it had started, " + Log("openbox.log");
    } else if (woke == 0) {
      saw = "openbox did not run its start-up command within " + std::to_string(options.deadline.count()) +
            " ms, " + Log("openbox.log");
    } else {
      saw = std::string("polling: ") + std::strerror(errno);
    }
    break;
  }
  close(readyFd);
  if (managerFd >= 0) close(managerFd);
  if (!saw.empty()) return Fail("waiting for openbox", saw);
  return ManagerChecksIn();
}

// The root names a window that names itself: the manager's mark on the screen.
bool XSession::ManagerChecksIn() {
  xcb_connection_t* c = xcb_connect(display_.c_str(), nullptr);
  if (const int error = xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return Fail("connecting to Xvfb on " + display_, "xcb error " + std::to_string(error));
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const xcb_window_t named = WindowProperty(c, root, check);
  const bool checked = named != XCB_WINDOW_NONE && WindowProperty(c, named, check) == named;
  xcb_disconnect(c);
  return checked || Fail("checking openbox", named == XCB_WINDOW_NONE
                                                 ? "no _NET_SUPPORTING_WM_CHECK on the root window"
                                                 : "the root's check window does not name itself");
}

pid_t XSession::Spawn(const std::vector<std::string>& argv, const std::string& logName) {
  if (server_ <= 0) return -1;
  const int log = open((work_ + "/" + logName).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  const pid_t pid = ForkExec(argv, server_, log, -1);
  if (log >= 0) close(log);
  if (pid > 0) children_.push_back(pid);
  return pid;
}

void XSession::Stop() {
  using namespace std::chrono_literals;
  for (auto child = children_.rbegin(); child != children_.rend(); ++child) EndChild(*child, SIGTERM, 3000ms);
  children_.clear();
  EndChild(server_, SIGTERM, 3000ms);
  server_ = -1;
  if (watchdogPipe_ >= 0) {
    close(watchdogPipe_);
    watchdogPipe_ = -1;
  }
  if (watchdog_ > 0) {
    waitpid(watchdog_, nullptr, 0);
    watchdog_ = -1;
  }
  if (!work_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(work_, ignored);
    work_.clear();
  }
}
