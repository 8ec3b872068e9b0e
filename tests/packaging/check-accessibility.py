"""Usage: check-accessibility.py <program>

Starts the program on a private X display with Qt's AT-SPI bridge on, and reads its main window the way a
screen reader does: every tool button has a name, and the menu bar and its menus read as the program's menus.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
from xsession import StartFailure, XSession  # noqa: E402

Atspi = None  # imported once the display is up: the accessibility bus is looked up through it

MENUS = [
    ("Файл", ["Создать", "Открыть", "Сохранить", "Сохранить как...", "Выход"]),
    ("Правка", ["Вырезать", "Копировать", "Вставить"]),
    ("Вид", ["Панель инструментов", "Поверх остальных окон", "Показывать часы"]),
    ("?", ["О программе"]),
]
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
    deadline = time.monotonic() + START_SECONDS
    while time.monotonic() < deadline:
        for app in children(Atspi.get_desktop(0)):
            if app.get_process_id() == pid and any(n.get_role() == Atspi.Role.MENU_BAR for n in walk(app)):
                return app
        time.sleep(0.2)
    return None


def item_name(node):
    # Qt appends the shortcut after a tab ("Создать\tCtrl+N"); the caption is what is compared.
    return node.get_name().split("\t")[0]


def check_menus(app, failures):
    bar = next(n for n in walk(app) if n.get_role() == Atspi.Role.MENU_BAR)
    titles = [item_name(item) for item in children(bar)]
    if titles != [title for title, _ in MENUS]:
        failures.append(f"menu bar reads {titles}, expected {[title for title, _ in MENUS]}")
        return
    for item, (title, expected) in zip(children(bar), MENUS):
        menus = [c for c in children(item) if c.get_role() in (Atspi.Role.MENU, Atspi.Role.POPUP_MENU)]
        names = [item_name(n) for m in menus for n in children(m) if n.get_role() != Atspi.Role.SEPARATOR]
        if names != expected:
            failures.append(f"menu {title} reads {names}, expected {expected}")


def check_tool_buttons(app, failures):
    # Only the main window: the About box exists too, hidden, with its own OK button.
    main = [w for w in children(app) if w.get_name() == "Скрипта"]
    if not main:
        failures.append("no window named Скрипта")
        return
    window = walk(main[0], skip=(Atspi.Role.MENU_BAR,))
    buttons = [n for n in window if n.get_role() == Atspi.Role.PUSH_BUTTON]
    unnamed = [b for b in buttons if not b.get_name()]
    if unnamed:
        hints = [b.get_description() for b in unnamed]
        failures.append(f"{len(unnamed)} of {len(buttons)} push buttons have no name (their descriptions: {hints})")
    named = [b.get_name() for b in buttons if b.get_name()]
    if named != TOOL_BUTTONS:
        failures.append(f"named tool buttons are {named}, expected {TOOL_BUTTONS}")


def read_window(pid):
    """The failures found once the window reads completely, or at the deadline; the tree fills in as it shows."""
    deadline = time.monotonic() + START_SECONDS
    while True:
        failures = []
        app = find_application(pid)
        if app is None:
            return [f"the program showed no accessible menu bar within {START_SECONDS} s"]
        check_menus(app, failures)
        check_tool_buttons(app, failures)
        if not failures or time.monotonic() > deadline:
            return failures
        time.sleep(0.5)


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
        env = dict(session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program = session.spawn([sys.argv[1]], env=env, stderr=None)
        failures = read_window(program.pid)
    finally:
        session.stop()
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
