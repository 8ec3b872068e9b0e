#!/bin/sh
# The gallery: the built program on its own Xvfb with openbox, photographed at its design size at start, with the
# File menu open, with the About box, the overwrite question and an error box. PNGs go into the folder given
# (default docs/screenshots/). Usage: tools/screenshots.sh [folder] [build folder, default build]
set -eu
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
build=${2:-build}
sh tools/deps.sh test >/dev/null
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target quillapp >/dev/null
mkdir -p "$out"
exec /usr/bin/python3 - "$build/app/skripta" "$out" <<'PY'
import os, sys, time
sys.path.insert(0, "tests/e2e")
from session import Desktop, TITLE, wait_for

quillapp, out = os.path.abspath(sys.argv[1]), sys.argv[2]
desktop = Desktop(quillapp).start()


def shot(name, window=None, around=None):
    """A window by itself, or the screen cut to `around` (x, y, width, height) for menus, which are windows of
    their own."""
    path = os.path.join(out, name + ".png")
    if around:
        desktop.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (around[2], around[3], around[0], around[1]), "+repage",
                     path])
    else:
        desktop.screenshot(path, window)
    print(path)


try:
    main = desktop.launch()
    time.sleep(1.2)
    desktop.type("Скрипта — редактор текстов. Plain and rich text.")
    shot("start", main)
    info = dict(l.strip().split(": ", 1) for l in desktop.run(["xwininfo", "-id", str(main)]).stdout.splitlines()
                if ": " in l)
    x, y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
    w, h = int(info["Width"]), int(info["Height"])
    desktop.key("alt+Cyrillic_ef")
    time.sleep(0.5)
    shot("menu-file", around=(x, y, w, h))
    desktop.key("Escape", "Escape")
    desktop.wait_main_active()

    desktop.key("alt+question", "Cyrillic_o")
    shot("about", desktop.wait_active_titled("About"))
    desktop.key("Return")
    desktop.wait_main_active()

    existing = desktop.path("existing.txt")
    open(existing, "w").write("old\n")
    desktop.key("alt+Cyrillic_ef", "Cyrillic_ka")
    desktop.wait_active_titled("Save As")
    desktop.key("ctrl+a")
    desktop.type(existing)
    desktop.key("Return")
    shot("overwrite-question", desktop.wait_active_titled("Confirm"))
    desktop.key("Escape")
    desktop.wait_main_active()

    desktop.key("ctrl+o")
    desktop.wait_active_titled("Open")
    desktop.key("ctrl+a")
    desktop.type(desktop.path("missing.rtf"))
    desktop.key("Return")
    shot("error-box", desktop.wait_active_titled(TITLE))
    desktop.key("Return")
    desktop.wait_main_active()
    desktop.key("alt+F4")
    desktop.exit_code()
finally:
    desktop.stop()
PY
