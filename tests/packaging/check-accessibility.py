"""Usage: check-accessibility.py <program>

Starts the program on a private X display with Qt's AT-SPI bridge on, and reads it the way a screen reader
does: the application shows one window, the main window, a frame named Скрипта that announces its activation;
its tool bar is a tool bar of named buttons (and the clock), without the separators that only space them; the
menu bar and its menus read as the program's menus, each item named by its caption, with its shortcut as its key
binding; the About box, a dialog, is in the tree only while it is open.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
from waiting import poll  # noqa: E402
from xsession import StartFailure, XSession  # noqa: E402

Atspi = None  # imported once the display is up: the accessibility bus is looked up through it

MENUS = [
    ("Файл", ["Создать", "Открыть", "Сохранить", "Сохранить как...", "Выход"]),
    ("Правка", ["Вырезать", "Копировать", "Вставить"]),
    ("Вид", ["Панель инструментов", "Поверх остальных окон", "Показывать часы"]),
    ("?", ["О программе"]),
]
KEY_BINDINGS = {"Создать": "Ctrl+N", "Открыть": "Ctrl+O", "Сохранить": "Ctrl+S", "Вырезать": "Ctrl+X",
                "Копировать": "Ctrl+C", "Вставить": "Ctrl+V"}
TOOL_BUTTONS = ["Создать", "Открыть", "Сохранить", "Вырезать", "Копировать", "Вставить"]
START_SECONDS = 20


def children(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def walk(node, skip=()):
    """The node and its descendants, leaving out subtrees whose root has a role in skip."""
    yield node
    for child in children(node):
        if child.get_role() not in skip:
            yield from walk(child, skip)


def find_application(pid):
    def shown():
        return next((app for app in children(Atspi.get_desktop(0)) if app.get_process_id() == pid and
                     any(n.get_role() == Atspi.Role.MENU_BAR for n in walk(app))), None)
    return poll(shown, START_SECONDS, 0.2)


def key_binding(node):
    actions = node.get_action_iface()
    return actions.get_key_binding(0) if actions and actions.get_n_actions() > 0 else ""


def check_menus(app, failures):
    bar = next(n for n in walk(app) if n.get_role() == Atspi.Role.MENU_BAR)
    titles = [item.get_name() for item in children(bar)]
    if titles != [title for title, _ in MENUS]:
        failures.append(f"menu bar reads {titles}, expected {[title for title, _ in MENUS]}")
        return
    for item, (title, expected) in zip(children(bar), MENUS):
        menus = [c for c in children(item) if c.get_role() in (Atspi.Role.MENU, Atspi.Role.POPUP_MENU)]
        items = [n for m in menus for n in children(m) if n.get_role() != Atspi.Role.SEPARATOR]
        names = [n.get_name() for n in items]
        if names != expected:
            failures.append(f"menu {title} reads {names}, expected {expected}")
        for node in items:
            wanted = KEY_BINDINGS.get(node.get_name())
            if wanted and key_binding(node) != wanted:
                failures.append(f"{node.get_name()} has the key binding {key_binding(node)!r}, expected {wanted!r}")


def windows(app):
    app.clear_cache()
    return [(w.get_role(), w.get_name()) for w in children(app)]


def check_windows(app, failures):
    """The one window on screen is the main window, a frame; the About box, made at start, stays hidden."""
    found = windows(app)
    if found != [(Atspi.Role.FRAME, "Скрипта")]:
        failures.append(f"the application's windows are {found}, expected only the frame Скрипта")


def check_tool_bar(app, failures):
    main = [w for w in children(app) if w.get_name() == "Скрипта"]
    if not main:
        failures.append("no window named Скрипта")
        return
    bars = [n for n in walk(main[0], skip=(Atspi.Role.MENU_BAR,)) if n.get_role() == Atspi.Role.TOOL_BAR]
    if len(bars) != 1:
        failures.append(f"{len(bars)} tool bars in the main window, expected 1")
        return
    parts = [(n.get_role(), n.get_name()) for n in children(bars[0])]
    buttons = [name for role, name in parts if role == Atspi.Role.PUSH_BUTTON]
    others = [(role.value_nick, name) for role, name in parts
              if role not in (Atspi.Role.PUSH_BUTTON, Atspi.Role.LABEL)]
    if buttons != TOOL_BUTTONS:
        failures.append(f"the tool bar's buttons are {buttons}, expected {TOOL_BUTTONS}")
    if others:
        failures.append(f"the tool bar holds more than buttons and the clock: {others}")


def read_window(pid):
    """The failures found once the window reads completely, or at the deadline; the tree fills in as it shows."""
    deadline = time.monotonic() + START_SECONDS
    while True:
        failures = []
        app = find_application(pid)
        if app is None:
            return None, [f"the program showed no accessible menu bar within {START_SECONDS} s"]
        check_windows(app, failures)
        check_menus(app, failures)
        check_tool_bar(app, failures)
        if not failures or time.monotonic() > deadline:
            return app, failures
        time.sleep(0.5)


class WindowEvents:
    """The window:activate events, as (role, name) of their sources, heard while the GLib loop is turned."""

    def __init__(self):
        self.heard = []
        self.listener = Atspi.EventListener.new(self._on)
        self.listener.register("window:activate")

    def _on(self, event):
        self.heard.append((event.source.get_role(), event.source.get_name()))

    def wait(self, role, what):
        """Turns the GLib loop, which delivers the events, until one from `role` is heard or the deadline."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        expired = []
        deadline = GLib.timeout_add(START_SECONDS * 1000, lambda: expired.append(True))
        while not any(r == role for r, _ in self.heard) and not expired:
            context.iteration(True)
        if not expired:
            GLib.source_remove(deadline)
        return any(r == role for r, _ in self.heard)


def check_about_box(app, events, failures):
    """Opened from its menu item through the item's own action, the About box announces itself as a dialog,
    joins the application's windows, and leaves them again when its OK button is pressed."""
    about = [n for n in walk(app) if n.get_role() == Atspi.Role.MENU_ITEM and n.get_name() == "О программе"]
    if not about:
        failures.append("no menu item О программе")
        return
    about[0].get_action_iface().do_action(0)
    if not events.wait(Atspi.Role.DIALOG, "the About box"):
        failures.append(f"no window:activate from a dialog after О программе; heard {events.heard}")
        return
    shown = windows(app)
    if len(shown) != 2 or shown[0] != (Atspi.Role.FRAME, "Скрипта") or shown[1][0] != Atspi.Role.DIALOG:
        failures.append(f"with the About box open the windows are {shown}")
        return
    dialog = [w for w in children(app) if w.get_role() == Atspi.Role.DIALOG][0]
    ok = [n for n in walk(dialog) if n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() == "OK"]
    if not ok:
        failures.append("the About box has no OK button")
        return
    ok[0].get_action_iface().do_action(0)
    if not poll(lambda: windows(app) == [(Atspi.Role.FRAME, "Скрипта")], START_SECONDS, 0.1):
        failures.append(f"after OK the windows are {windows(app)}")


def main():
    global Atspi
    session = XSession(screen="1024x768x24")
    try:
        session.start()
    except StartFailure as failure:
        print("FAIL: the private display:", failure)
        return 1
    try:
        os.environ.update({name: session.env[name] for name in ("DISPLAY", "XAUTHORITY")})
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi as atspi
        Atspi = atspi
        Atspi.get_desktop(0)  # starts the accessibility bus before the program looks for it
        events = WindowEvents()  # a screen reader listens before the program starts
        env = dict(session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program = session.spawn([sys.argv[1]], env=env, stderr=None)
        app, failures = read_window(program.pid)
        if app is not None:
            if not events.wait(Atspi.Role.FRAME, "the main window"):
                failures.append(f"no window:activate from the frame Скрипта; heard {events.heard}")
            elif (Atspi.Role.FRAME, "Скрипта") not in events.heard:
                failures.append(f"window:activate came from {events.heard}, expected the frame Скрипта")
            if not failures:
                check_about_box(app, events, failures)
    finally:
        session.stop()
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
