"""A private desktop for a test: Xvfb on a display it picks itself (-displayfd), an authority file of its own,
and openbox, counted as ready once it runs its start-up command (it has then put up its _NET_SUPPORTING_WM_CHECK
window and finished starting); no sleeps. Everything started through it shares one process group, ended by process id at the end; a watchdog
process ends the group when the test process goes away without doing so (a crash, a kill, a timeout).

    with XSession() as session:            # or session = XSession().start() ... session.stop()
        app = session.spawn([program])     # DISPLAY and XAUTHORITY are in session.env
"""

import os
import secrets
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time


class StartFailure(Exception):
    """The session could not start; the message names the step and what it saw."""


# Runs as its own process with the pipe as standard input; the test process holds the only write end.
_WATCHDOG = r"""
import os, signal, shutil, sys, time
for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
    signal.signal(s, signal.SIG_IGN)
group, work = int(sys.argv[1]), sys.argv[2]
while sys.stdin.buffer.read(1):
    pass
def alive():
    try:
        os.killpg(group, 0)
        return True
    except ProcessLookupError:
        return False
if alive():
    os.killpg(group, signal.SIGTERM)
    deadline = time.monotonic() + 3
    while alive() and time.monotonic() < deadline:
        time.sleep(0.02)
    if alive():
        os.killpg(group, signal.SIGKILL)
shutil.rmtree(work, ignore_errors=True)
"""


def _log_tail(path, limit=1500):
    try:
        with open(path, errors="replace") as f:
            text = f.read()
    except OSError:
        return "(no log)"
    return ("..." + text[-limit:] if len(text) > limit else text) or "(its log is empty)"


class XSession:
    def __init__(self, screen="1280x1024x24", deadline=20.0, manager=("openbox",), env=None):
        self.screen = screen
        self.deadline = deadline
        self.manager = list(manager)
        self.env = dict(os.environ if env is None else env)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.work = None
        self.server = None
        self.children = []
        self._watchdog = None
        self._watchdog_pipe = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()
        return False

    # --- start -------------------------------------------------------------------------------------------
    def start(self):
        try:
            self.work = tempfile.mkdtemp(prefix="quill-x-")
            self._write_authority()
            self._start_server()
            self._start_watchdog()
            self._switch_keyboard()
            self._start_manager()
        except BaseException:
            self.stop()
            raise
        return self

    def _write_authority(self):
        # One cookie of the wildcard family with no display number: the server loads it at start, and clients
        # find it whatever display number the server then picks.
        name = b"MIT-MAGIC-COOKIE-1"
        entry = "ffff 0000  0000  %04x %s 0010 %s\n" % (len(name), name.hex(), secrets.token_hex(16))
        path = os.path.join(self.work, "Xauthority")
        r = subprocess.run(["xauth", "-q", "-f", path, "nmerge", "-"], input=entry, text=True,
                           capture_output=True, timeout=self.deadline)
        if r.returncode != 0:
            raise StartFailure("writing the authority file with xauth: exit %d, %s" % (r.returncode, r.stderr))
        self.env["XAUTHORITY"] = path

    def _start_server(self):
        read_end, write_end = os.pipe()
        log = open(os.path.join(self.work, "Xvfb.log"), "wb")
        try:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-auth", self.env["XAUTHORITY"], "-screen", "0",
                 self.screen, "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log, process_group=0)
        finally:
            os.close(write_end)
            log.close()
        try:
            text = self._read_line(read_end, "Xvfb's display number")
        finally:
            os.close(read_end)
        self.env["DISPLAY"] = ":" + text.strip()

    def _read_line(self, fd, what):
        """Reads from fd up to a line end, within the deadline; fails naming what it read."""
        deadline = time.monotonic() + self.deadline
        data = b""
        while b"\n" not in data:
            left = deadline - time.monotonic()
            ready = select.select([fd], [], [], max(left, 0))[0] if left > 0 else []
            chunk = os.read(fd, 256) if ready else b""
            if not chunk:
                why = "nothing more" if ready else "no line within %g s" % self.deadline
                raise StartFailure("waiting for %s: %s (read %r); Xvfb's log: %s"
                                   % (what, why, data, self._log("Xvfb.log")))
            data += chunk
        return data.decode()

    def _start_watchdog(self):
        read_end, write_end = os.pipe()
        os.set_inheritable(write_end, False)
        self._watchdog = subprocess.Popen([sys.executable, "-c", _WATCHDOG, str(self.server.pid), self.work],
                                          stdin=read_end, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(read_end)
        self._watchdog_pipe = write_end

    def _switch_keyboard(self):
        """The first key sent through XTEST (xdotool) switches the server's core keyboard over to XTEST's own
        device, and every client gets a new keyboard map; openbox then drops and retakes its key bindings, and a
        key arriving in between goes to the focused window (Alt+F4 as two plain keys). One key before openbox
        runs gets the switch over with."""
        try:
            r = subprocess.run(["xdotool", "key", "shift"], env=self.env, capture_output=True, text=True,
                               timeout=self.deadline)
        except subprocess.TimeoutExpired:
            raise StartFailure("switching the keyboard to XTEST's device: xdotool did not end within %g s"
                               % self.deadline)
        if r.returncode != 0:
            raise StartFailure("switching the keyboard to XTEST's device: xdotool key failed (%d): %s"
                               % (r.returncode, r.stderr.strip()))

    def _start_manager(self):
        """Starts the window manager and waits for its start-up command: openbox runs it once it has taken over
        the screen and finished starting (a window mapped earlier would not get the focus). The command writes
        to a FIFO watched here. The check window must then be in place."""
        ready = os.path.join(self.work, "manager-ready")
        os.mkfifo(ready, 0o600)
        fd = os.open(ready, os.O_RDONLY | os.O_NONBLOCK)
        try:
            # An empty configuration folder of its own: openbox then reads the system's rc.xml (Alt+F4 closes a
            # window, and so on), whatever the user running the tests has set up in theirs.
            config = os.path.join(self.work, "config")
            os.mkdir(config, 0o700)
            manager = self.spawn(self.manager + ["--startup", "sh -c 'echo ready >%s'" % ready], log="manager.log",
                                 env=dict(self.env, XDG_CONFIG_HOME=config))
            deadline = time.monotonic() + self.deadline
            # woken by the FIFO, or every half second to notice the manager ending
            while not select.select([fd], [], [], min(max(deadline - time.monotonic(), 0), 0.5))[0]:
                if manager.poll() is not None:
                    raise StartFailure("waiting for %s: it ended (%d) before it had started; its log: %s"
                                       % (self.manager[0], manager.returncode, self._log("manager.log")))
                if time.monotonic() > deadline:
                    raise StartFailure("waiting for %s: it did not run its start-up command within %g s; its log: %s"
                                       % (self.manager[0], self.deadline, self._log("manager.log")))
        finally:
            os.close(fd)
        root = self._xprop(["-root"])
        if "window id #" not in root:
            raise StartFailure("checking %s: the root window has no check window (%r)" % (self.manager[0], root))
        window = root.split("#", 1)[1].split()[0]
        if not self._xprop(["-id", window]).rstrip().endswith(window):
            raise StartFailure("checking %s: the check window %s does not name itself" % (self.manager[0], window))

    def _xprop(self, target):
        r = subprocess.run(["xprop"] + target + ["_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
                           text=True, timeout=self.deadline)
        return r.stdout + r.stderr

    def _log(self, name):
        return _log_tail(os.path.join(self.work, name))

    # --- use -------------------------------------------------------------------------------------------------
    def spawn(self, argv, log=None, **kw):
        """Starts a program on the display inside the session's process group; ended by stop()."""
        kw.setdefault("env", self.env)
        kw.setdefault("stdin", subprocess.DEVNULL)
        if log:
            with open(os.path.join(self.work, log), "ab") as f:
                p = subprocess.Popen(argv, stdout=f, stderr=f, process_group=self.server.pid, **kw)
        else:
            kw.setdefault("stdout", subprocess.DEVNULL)
            kw.setdefault("stderr", subprocess.DEVNULL)
            p = subprocess.Popen(argv, process_group=self.server.pid, **kw)
        self.children.append(p)
        return p

    # --- stop ------------------------------------------------------------------------------------------------
    def stop(self):
        """Ends the programs in the opposite order of their start, then the server, then the watchdog."""
        for p in reversed(self.children):
            _end(p)
        self.children = []
        if self.server:
            _end(self.server)
            self.server = None
        if self._watchdog_pipe is not None:
            os.close(self._watchdog_pipe)
            self._watchdog_pipe = None
        if self._watchdog:
            self._watchdog.wait()
            self._watchdog = None
        if self.work:
            shutil.rmtree(self.work, ignore_errors=True)
            self.work = None


def _end(process, grace=3.0):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
