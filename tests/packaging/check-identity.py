"""Usage: check-identity.py <program> <desktop entry>

The desktop finds the running program's entry and icon by the names that its windows carry: on X11 the window
class must be the entry's StartupWMClass, on Wayland the app id must be the entry's desktop id (its file name
without ".desktop"). Starts the program on a private X display, and on a headless weston with the Wayland
protocol traced (WAYLAND_DEBUG=1), and reads both.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support"))
from waiting import poll  # noqa: E402
from xsession import StartFailure, XSession  # noqa: E402

DEADLINE = 20


def entry_value(path, key):
    group = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and line.startswith(key + "="):
                return line.split("=", 1)[1]
    return None


def wait_for(probe):
    return poll(probe, DEADLINE, 0.1)


def x11_window_class(program):
    """The (instance, class) of the program's main window on X11."""
    with XSession(screen="1024x768x24") as session:
        app = session.spawn([program], env=dict(session.env, QT_QPA_PLATFORM="xcb"))

        def window():
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid), "--name", "^Скрипта$"],
                               env=session.env, capture_output=True, text=True)
            return r.stdout.split()[-1] if r.stdout.split() else None
        found = wait_for(window)
        if not found:
            return None
        out = subprocess.run(["xprop", "-id", found, "WM_CLASS"], env=session.env, capture_output=True,
                             text=True).stdout
        return tuple(re.findall(r'"([^"]*)"', out))


def wayland_app_id(program, work):
    """The app id that the program gives its first top-level surface on a headless weston."""
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
    env.pop("DISPLAY", None)
    weston = subprocess.Popen(["weston", "--backend=headless-backend.so", "--socket=quill-check", "--idle-time=0",
                               "--log=" + os.path.join(work, "weston.log")], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    trace = os.path.join(work, "wayland.trace")
    app = None
    try:
        if not wait_for(lambda: os.path.exists(os.path.join(runtime, "quill-check"))):
            return None, "weston did not start: " + open(os.path.join(work, "weston.log"), errors="replace").read()
        with open(trace, "wb") as out:
            app = subprocess.Popen([program], env=dict(env, WAYLAND_DISPLAY="quill-check", QT_QPA_PLATFORM="wayland",
                                                       WAYLAND_DEBUG="1"), stdout=subprocess.DEVNULL, stderr=out)

        def app_id():
            with open(trace, errors="replace") as f:
                found = re.search(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', f.read())
            return found.group(1) if found else None
        return wait_for(app_id), None
    finally:
        for p in (app, weston):
            if p and p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def main():
    program, entry = sys.argv[1], sys.argv[2]
    failures = []
    desktop_id = os.path.basename(entry)[: -len(".desktop")]
    wm_class = entry_value(entry, "StartupWMClass")
    try:
        found = x11_window_class(program)
    except StartFailure as failure:
        found = None
        failures.append(f"the private display: {failure}")
    if not found or len(found) != 2:
        failures.append(f"no WM_CLASS read from the main window: {found}")
    elif found[1] != wm_class:
        failures.append(f"X11 window class is {found}, the entry's StartupWMClass is {wm_class}")
    if shutil.which("weston") and os.path.exists("/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"):
        work = tempfile.mkdtemp(prefix="quill-identity-")
        try:
            app_id, problem = wayland_app_id(program, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        if problem:
            failures.append(problem)
        elif app_id != desktop_id:
            failures.append(f"Wayland app id is {app_id!r}, the desktop id is {desktop_id!r}")
        else:
            print(f"Wayland app id: {app_id}")
    else:
        failures.append("weston or Qt's Wayland platform is missing (sh tools/deps.sh test)")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
