"""How long a program's event loop goes without answering, seen from outside: the window manager's ping
(_NET_WM_PING, which Qt and GTK answer from their event loops) sent to the program's window every PERIOD s from a
thread with an X connection of its own; a gap is the time between two answers, so a loop that stops for 300 ms
shows a gap of about 300 ms (plus at most one period)."""

import ctypes
import ctypes.util
import os
import select
import threading
import time

PERIOD = 0.015
CLIENT_MESSAGE = 33
STRUCTURE_NOTIFY, SUBSTRUCTURE_NOTIFY = 1 << 17, 1 << 19


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


_x = ctypes.CDLL(ctypes.util.find_library("X11"))
_x.XOpenDisplay.restype = ctypes.c_void_p
_x.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x.XInternAtom.restype = ctypes.c_ulong
_x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_x.XDefaultRootWindow.restype = ctypes.c_ulong
_x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
_x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)]
_x.XFlush.argtypes = [ctypes.c_void_p]
_x.XPending.argtypes = [ctypes.c_void_p]
_x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
_x.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x.XCloseDisplay.argtypes = [ctypes.c_void_p]
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_x.XSetErrorHandler.argtypes = [_ERROR_HANDLER]
# A window that goes away while it is pinged is an X error, which by default ends the whole script: it only
# means no more answers.
_ignore_errors = _ERROR_HANDLER(lambda display, error: 0)
_x.XSetErrorHandler(_ignore_errors)


class LoopProbe:
    """Pings `window` on the display of `env` (a program's environment: DISPLAY, XAUTHORITY) from start() to
    stop(); stop() gives the gaps between answers, in s."""

    def __init__(self, env, window):
        self.display_name, self.window = env["DISPLAY"].encode(), window
        if "XAUTHORITY" in env:  # Xlib takes it from our own environment
            os.environ["XAUTHORITY"] = env["XAUTHORITY"]

    def start(self):
        self.dpy = _x.XOpenDisplay(self.display_name)
        if not self.dpy:
            raise RuntimeError("cannot open display %s" % self.display_name.decode())
        self.protocols = _x.XInternAtom(self.dpy, b"WM_PROTOCOLS", 0)
        self.ping = _x.XInternAtom(self.dpy, b"_NET_WM_PING", 0)
        self.root = _x.XDefaultRootWindow(self.dpy)
        # The answers go to the root window, for those that listen to its structure (Qt) or its children's (GTK).
        _x.XSelectInput(self.dpy, self.root, STRUCTURE_NOTIFY | SUBSTRUCTURE_NOTIFY)
        self.answers, self.sent, self.going = [], 0, True
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()
        return self

    def stop(self, settle=2.0):
        """Waits up to `settle` s for the last ping's answer, then gives the gaps between answers."""
        deadline, last = time.monotonic() + settle, self.sent
        while time.monotonic() < deadline and (not self.answers or self.answers[-1][0] < last):
            time.sleep(0.005)
        self.going = False
        self.thread.join()
        _x.XCloseDisplay(self.dpy)
        times = [t for _, t in self.answers]
        return [b - a for a, b in zip(times, times[1:])]

    def _send(self, number):
        event = _Event()
        event.xclient.type = CLIENT_MESSAGE
        event.xclient.window = self.window
        event.xclient.message_type = self.protocols
        event.xclient.format = 32
        event.xclient.l[0], event.xclient.l[1], event.xclient.l[2] = self.ping, number, self.window
        _x.XSendEvent(self.dpy, self.window, 0, 0, ctypes.byref(event))
        _x.XFlush(self.dpy)

    def _run(self):
        fd = _x.XConnectionNumber(self.dpy)
        event = _Event()
        next_ping = time.monotonic()
        while self.going:
            now = time.monotonic()
            if now >= next_ping:
                self.sent += 1
                self._send(self.sent)
                next_ping = now + PERIOD
            select.select([fd], [], [], max(0.0, next_ping - time.monotonic()))
            while _x.XPending(self.dpy):
                _x.XNextEvent(self.dpy, ctypes.byref(event))
                c = event.xclient
                if event.type == CLIENT_MESSAGE and c.message_type == self.protocols and c.l[0] == self.ping \
                        and c.l[2] == self.window:
                    self.answers.append((c.l[1], time.monotonic()))

