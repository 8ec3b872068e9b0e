"""A desktop of its own for one end-to-end test: Xvfb on a free display, openbox, a US and a Russian keyboard
layout, and the built quillapp driven only through the X server (xdotool, xclip, xprop, import)."""

import ctypes
import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
from waiting import poll  # noqa: E402
from xsession import StartFailure, XSession  # noqa: E402

TITLE = "Скрипта"
# The main window's layout: the client area below the menu bar, the tool bar at its top, the status bar at its
# bottom; the editor fills the band between the two bars.
CLIENT_WIDTH, CLIENT_HEIGHT = 395, 231
TOOLBAR_HEIGHT, STATUS_HEIGHT = 30, 19
CARET_PIXELS = 60  # more than a blinking caret changes in a picture: a text caret is one or two pixels wide


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def wait_for(probe, what, timeout=20.0, interval=0.02, seen=None):
    """Polls probe() until it returns something true; returns that value, or fails at the deadline naming what
    was awaited and what the last probe saw (its value, or seen() when given)."""
    last = []
    value = poll(lambda: last.append(probe()) or last[-1], timeout, interval)
    if value:
        return value
    raise Failure("timed out after %g s waiting for %s (last seen: %r)" % (timeout, what, seen() if seen else last[-1]))


class FileEvents:
    """The moments the program is done with the files of one folder: a file closed after reading or writing, or
    renamed into place (inotify). Watch before the command, wait after it."""

    _IN_CLOSE_WRITE, _IN_CLOSE_NOWRITE, _IN_MOVED_TO = 0x8, 0x10, 0x80
    _libc = ctypes.CDLL(None, use_errno=True)

    def __init__(self, folder):
        self.fd = self._libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        mask = self._IN_CLOSE_WRITE | self._IN_CLOSE_NOWRITE | self._IN_MOVED_TO
        if self.fd < 0 or self._libc.inotify_add_watch(self.fd, os.fsencode(folder), mask) < 0:
            raise Failure("cannot watch %s: %s" % (folder, os.strerror(ctypes.get_errno())))

    def wait(self, name, what, timeout=20.0):
        deadline = time.monotonic() + timeout
        seen = []
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure("timed out after %g s waiting for %s (files seen: %s)" % (timeout, what, seen))
            if not select.select([self.fd], [], [], left)[0]:
                continue
            data = os.read(self.fd, 65536)
            at = 0
            while at < len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, at)
                event = os.fsdecode(data[at + 16:at + 16 + length].rstrip(b"\0"))
                at += 16 + length
                seen.append(event)
                if event == name:
                    return

    def close(self):
        os.close(self.fd)


class Desktop:
    def __init__(self, quillapp):
        self.quillapp = quillapp
        self.work = tempfile.mkdtemp(prefix="quill-e2e-")
        self.app = None
        self.main = None
        self.session = XSession()
        self.env = self.session.env
        self.env["HOME"] = self.work
        self.env["XDG_CONFIG_HOME"] = os.path.join(self.work, ".config")
        self.env["LANG"] = "ru_RU.UTF-8" if self._has_locale("ru_RU.utf8") else "C.UTF-8"

    @staticmethod
    def _has_locale(name):
        out = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.split()
        return name in out

    # --- the X session -------------------------------------------------------------------------------------
    def start(self):
        try:
            self.session.start()
        except StartFailure as failure:
            raise Failure("the private display: %s" % failure)
        self.run(["setxkbmap", "-layout", "us,ru", "-option", ""])
        return self

    def stop(self, keep_files=False):
        """Ends the display and everything on it; the run's folder goes too, unless a failure is to be looked at."""
        self.session.stop()
        if not keep_files:
            shutil.rmtree(self.work, ignore_errors=True)

    def run(self, argv, check_rc=True, input=None):
        r = subprocess.run(argv, env=self.env, capture_output=True, text=True, input=input, timeout=30)
        if check_rc and r.returncode != 0:
            raise Failure("%s failed (%d): %s" % (" ".join(argv), r.returncode, r.stderr.strip()))
        return r

    # --- the program -----------------------------------------------------------------------------------------
    def launch(self):
        self.app = self.session.spawn([self.quillapp], cwd=self.work, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE)
        self.main = wait_for(lambda: self.window_named("^" + TITLE + "$"), "the main window")
        wait_for(lambda: self.active() == self.main, "the main window to become active")
        return self.main

    def exit_code(self, timeout=20):
        try:
            return self.app.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def window_named(self, pattern):
        """The visible window of our program whose title matches the regular expression, or None."""
        r = self.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid), "--name", pattern],
                     check_rc=False)
        ids = [int(w) for w in r.stdout.split()]
        return ids[-1] if ids else None

    def active(self):
        r = self.run(["xdotool", "getactivewindow"], check_rc=False)
        return int(r.stdout) if r.returncode == 0 and r.stdout.strip() else None

    def title(self, window):
        return self.run(["xdotool", "getwindowname", str(window)]).stdout.rstrip("\n")

    def wait_active_titled(self, title, what=None):
        """Waits until the active window is titled exactly `title`; returns its id."""
        def probe():
            w = self.active()
            return w if w and w != self.main and self._title_or_none(w) == title else None
        return wait_for(probe, what or ("a window titled " + title))

    def _title_or_none(self, window):
        r = self.run(["xdotool", "getwindowname", str(window)], check_rc=False)
        return r.stdout.rstrip("\n") if r.returncode == 0 else None

    def wait_main_active(self):
        wait_for(lambda: self.active() == self.main, "the main window to become active again")

    def windows_now(self):
        """What a failure report shows: the active window, the input focus and the program's visible windows."""
        focus = self.run(["xdotool", "getwindowfocus"], check_rc=False).stdout.strip()
        lines = ["active window %s, input focus %s, main window %s" % (self.active(), focus, self.main)]
        if self.app:
            r = self.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.app.pid), "--classname",
                          "skripta"], check_rc=False)
            for w in r.stdout.split():
                lines.append("  visible window %s %r" % (w, self._title_or_none(w)))
        return "\n".join(lines)

    def wm_state(self, window):
        return self.run(["xprop", "-id", str(window), "_NET_WM_STATE"]).stdout

    def geometry(self, window):
        """(x, y, width, height) of the window's client area on the screen."""
        out = self.run(["xdotool", "getwindowgeometry", "--shell", str(window)]).stdout
        v = dict(line.split("=", 1) for line in out.split())
        return int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])

    # --- a person's hands ------------------------------------------------------------------------------------
    # The X server hands keys to the program in the order they were sent, so nothing waits between keys: each
    # step waits for the state its keys lead to (a window active, a file written, a text copied).
    def key(self, *keys):
        for k in keys:
            self.run(["xdotool", "key", "--clearmodifiers", k])

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "50", text])

    def menu(self, *keys):
        """Opens a menu of the menu bar with its Alt accelerator and picks items by their letters."""
        self.key(*keys)

    # --- what a person sees -------------------------------------------------------------------------------
    def clipboard(self):
        r = self.run(["xclip", "-o", "-selection", "clipboard"], check_rc=False)
        return r.stdout if r.returncode == 0 else None

    def set_clipboard(self, text):
        """Puts text on the clipboard from another program; returns that program (xclip in the foreground), which
        ends as soon as another program takes the clipboard over."""
        p = self.session.spawn(["xclip", "-quiet", "-i", "-selection", "clipboard"], stdin=subprocess.PIPE)
        p.stdin.write(text.encode("utf-8"))
        p.stdin.close()
        wait_for(lambda: self.clipboard() == text, "xclip to own the clipboard", seen=self.clipboard)
        return p

    def paste(self, window=None, region=None, what="the pasted text to show"):
        """Ctrl+V into `window` (the main window by default), and waits until the paste shows: the window's
        picture changes inside region (left, top, right, bottom; by default the main window's editor band, or
        another window whole) in more pixels than a caret's blink. Until then the window may not yet have asked the clipboard's owner for the
        text, and whoever takes the clipboard over meanwhile (a copy's marker) would be pasted instead."""
        window = window or self.main
        before = Picture(self, window)
        if region is None and window == self.main:
            region = (0, before.height - CLIENT_HEIGHT + TOOLBAR_HEIGHT, before.width, before.height - STATUS_HEIGHT)
        region = region or (0, 0, before.width, before.height)
        self.key("ctrl+v")
        changed = []
        wait_for(lambda: changed.append(before.changed(Picture(self, window), *region)) or changed[-1] > CARET_PIXELS,
                 what, seen=lambda: "%d pixels changed" % changed[-1])

    def wait_steady(self, window, what):
        """Waits until two pictures of `window` in a row differ by no more than a caret's blink (a window that
        has just come up may still be drawing its parts)."""
        last = [Picture(self, window)]

        def steady():
            now = Picture(self, window)
            still = now.changed(last[0], 0, 0, now.width, now.height) <= CARET_PIXELS
            last[0] = now
            return still
        wait_for(steady, what, interval=0.1)

    def screenshot(self, path, window="root"):
        self.run(["import", "-window", str(window), path])
        return path

    def document_text(self, what="reading the editor's text", timeout=20.0):
        """The editor's whole text as a person gets it out: select all, copy, read the clipboard. Waits until the
        program has taken the clipboard over, so the text is the one after every key sent before. The keys are
        sent again when nothing was copied within a few seconds: keys typed as a dialog closes can reach the
        window before the command has finished. An empty editor copies nothing: check emptiness by typing a
        character and reading it back alone."""
        holder = self.set_clipboard("\u2400 before the copy")
        deadline = time.monotonic() + timeout
        while True:
            self.key("ctrl+a", "ctrl+c", "ctrl+End")
            try:
                wait_for(lambda: holder.poll() is not None, "", timeout=min(3.0, max(deadline - time.monotonic(), 0)))
                break
            except Failure:
                if time.monotonic() > deadline:
                    raise Failure("%s: the program did not take the clipboard over after Ctrl+A, Ctrl+C within %g s "
                                  "(is the editor empty?), the clipboard holds %r" % (what, timeout, self.clipboard()))
        return wait_for(self.clipboard, what + ": the program to hand out the copied text")

    def expect_text(self, expected, what, timeout=20.0):
        """Waits until the editor's whole text is `expected`; fails naming `what` and the last text seen."""
        seen = []
        wait_for(lambda: seen.append(self.document_text(what, timeout)) or seen[-1] == expected, what,
                 timeout=timeout, seen=lambda: "the editor holds %r, expected %r" % (seen[-1], expected))

    def open_file(self, path, dialog):
        """Opens `path` with Ctrl+O, typed into the file dialog by `dialog(desktop, path, title)`, and waits until
        the program has read it and its window is active again: keys typed earlier can reach the window while
        the command still runs."""
        events = FileEvents(os.path.dirname(path))
        try:
            self.key("ctrl+o")
            dialog(self, path, "Open")
            events.wait(os.path.basename(path), "the program to read " + path)
        finally:
            events.close()
        self.wait_main_active()

    def path(self, name):
        return os.path.join(self.work, name)


def main(test, argv=sys.argv):
    """Runs test(desktop) on a fresh desktop; prints the outcome and exits with 0 only when it passed."""
    quillapp = argv[1]
    desktop = Desktop(quillapp)
    try:
        desktop.start()
        test(desktop)
    except Failure as failure:
        print("FAIL:", failure)
        try:
            print(desktop.windows_now())
        except Exception as e:
            print("(the windows could not be listed: %s)" % e)
        if desktop.app and desktop.app.poll() is not None:
            print("program output:", desktop.app.stderr.read().decode(errors="replace"))
        shot = os.path.join(tempfile.gettempdir(), "quill-e2e-failure-%d.png" % os.getpid())
        try:
            desktop.screenshot(shot)
            print("screen at the failure:", shot)
        except Exception:
            pass
        print("files of the failed run:", desktop.work)
        desktop.stop(keep_files=True)
        sys.exit(1)
    desktop.stop()
    print("PASS")
    sys.exit(0)


class Picture:
    """The pixels of a screenshot, read through ImageMagick as binary PPM."""

    def __init__(self, desktop, window):
        data = desktop_capture(desktop, window)
        header, rest = _ppm_header(data)
        self.width, self.height = header
        self.pixels = rest

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def colours(self, left, top, right, bottom):
        """The set of colours inside the rectangle (right and bottom excluded)."""
        return {self.at(x, y) for y in range(top, bottom) for x in range(left, right)}

    def changed(self, other, left, top, right, bottom):
        """How many pixels inside the rectangle differ from the same pixels of `other` (all, when the sizes differ)."""
        if (self.width, self.height) != (other.width, other.height):
            return (right - left) * (bottom - top)
        count = 0
        for y in range(top, bottom):
            start, end = 3 * (y * self.width + left), 3 * (y * self.width + right)
            if self.pixels[start:end] != other.pixels[start:end]:
                count += sum(1 for x in range(start, end, 3) if self.pixels[x:x + 3] != other.pixels[x:x + 3])
        return count

    def dark(self, left, top, right, bottom, below=100):
        return sum(1 for c in self.colours(left, top, right, bottom) if max(c) < below)


def desktop_capture(desktop, window):
    r = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"], env=desktop.env, capture_output=True, timeout=30)
    if r.returncode != 0:
        raise Failure("import failed: " + r.stderr.decode(errors="replace"))
    return r.stdout


def _ppm_header(data):
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure("unexpected picture format")
    return (int(fields[1]), int(fields[2])), data[pos + 1:]
