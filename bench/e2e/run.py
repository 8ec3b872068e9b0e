#!/usr/bin/python3
"""End-to-end figures of the real program on Xvfb with openbox, beside peer editors from Debian measured the
same way in the same run; medians of RUNS runs, printed as a Markdown table with ratios (ours / peer).

  launch        start of the process to its window mapped and viewable (polled every 5 ms)
  RSS           resident memory 1 s after the window shows
  idle CPU      % of one core over IDLE seconds, from 3 s after start; our clock ticks meanwhile
  open / save   Enter in our Open dialog, or Ctrl+S, to the process falling quiet (no CPU tick for 150 ms,
                which is then taken off); peers open the file from their command line (time to window and
                quiet, less their empty launch), save with Ctrl+S after one typed character; AbiWord and
                LibreOffice convert the RTF file headless (open and save in one)
  key press     CPU time per typed character at the end of a 1 MB document (layout and repaint included)

Usage: bench/e2e/run.py <skripta> [output.md]; RUNS (default 3) and IDLE (default 10) from the environment.
Peers: sh tools/deps.sh peers."""

import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
from session import Desktop, wait_for  # noqa: E402

RUNS = int(os.environ.get("RUNS", "3"))
IDLE = float(os.environ.get("IDLE", "10"))
HZ = os.sysconf("SC_CLK_TCK")
MB = 1 << 20


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        return next(int(l.split()[1]) for l in f if l.startswith("VmRSS"))


def until_quiet(pid, start, quiet=0.15, timeout=120):
    """Seconds from `start` to the last moment the process used CPU before a quiet stretch of `quiet` s."""
    last, last_change = cpu_ticks(pid), time.monotonic()
    while time.monotonic() - start < timeout:
        time.sleep(0.01)
        now = cpu_ticks(pid)
        if now != last:
            last, last_change = now, time.monotonic()
        elif time.monotonic() - last_change >= quiet:
            return last_change - start
    raise RuntimeError("process %d never fell quiet" % pid)


def make_inputs(folder):
    plain, rtf, small = (os.path.join(folder, n) for n in ("ten.txt", "ten.rtf", "one.txt"))
    line = "Съешь же ещё этих мягких французских булок, да выпей чаю. The quick brown fox jumps. 0123456789\n"
    with open(plain, "w", encoding="utf-8") as f:
        f.write(line * (10 * MB // len(line.encode())))
    with open(small, "w", encoding="utf-8") as f:
        f.write(line * (MB // len(line.encode())))
    para = ("\\pard " + "".join("\\'%02x" % b for b in "Съешь же ещё этих мягких булок".encode("cp1251")) +
            " {\\b bold} {\\i italic} plain text, the quick brown fox.\\par\r\n")
    with open(rtf, "w", encoding="ascii") as f:
        f.write("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\r\n")
        f.write(para * (10 * MB // len(para)))
        f.write("}")
    return plain, rtf, small


class Program:
    def __init__(self, desktop, name, argv, pattern):
        self.desktop, self.name, self.argv, self.pattern = desktop, name, argv, pattern

    def start(self, *files):
        home = os.path.join(self.desktop.work, "home-" + self.name)
        os.makedirs(home, exist_ok=True)
        env = dict(self.desktop.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
        t0 = time.monotonic()
        self.process = subprocess.Popen(self.argv + list(files), env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, cwd=self.desktop.work)
        self.window = wait_for(lambda: self._window(), self.name + "'s window", timeout=120, interval=0.005)
        self.shown = time.monotonic() - t0
        self.t0 = t0
        if self.name == "quillapp":
            self.desktop.main = self.window
        return self

    def pids(self):
        out = subprocess.run(["pgrep", "-P", str(self.process.pid)], capture_output=True, text=True).stdout
        return [self.process.pid] + [int(p) for p in out.split()]

    def pid(self):
        """The editor itself, not the dbus-run-session around it."""
        return self.pids()[-1]

    def _window(self):
        for pid in self.pids():
            r = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", self.pattern],
                                 check_rc=False)
            if r.stdout.split():
                return int(r.stdout.split()[-1])
        return None

    def focus(self):
        self.desktop.run(["xdotool", "windowactivate", "--sync", str(self.window)], check_rc=False)
        time.sleep(0.3)

    def stop(self):
        for pid in reversed(self.pids()):
            try:
                os.kill(pid, 15)
            except ProcessLookupError:
                pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def peers(desktop):
    found = {"featherpad": ["featherpad"], "mousepad": ["dbus-run-session", "mousepad"],
             "abiword": ["abiword"]}
    return [Program(desktop, n, argv, ".") for n, argv in found.items() if shutil.which(n)]


def ours(desktop, quillapp):
    return Program(desktop, "quillapp", [quillapp], "^Скрипта$")


def start_ours(desktop, quillapp):
    """Our program started and holding the focus, so that the keys sent next reach its main window."""
    p = ours(desktop, quillapp).start()
    wait_for(lambda: desktop.active() == p.window, "our main window to take the focus", timeout=60)
    return p


def dialog_open(desktop, p, path):
    """Ctrl+O, the path typed into the dialog; returns the moment and CPU ticks at the Enter that opens it."""
    desktop.key("ctrl+o")
    desktop.wait_active_titled("Open")
    desktop.key("ctrl+a")
    desktop.type(path)
    start, cpu = time.monotonic(), cpu_ticks(p.pid())
    desktop.run(["xdotool", "key", "Return"])
    return start, cpu


def launch_and_memory(program, results):
    program.start()
    time.sleep(1)
    results.setdefault(("launch to window, ms", program.name), []).append(program.shown * 1000)
    results.setdefault(("RSS after start, MB", program.name), []).append(rss_kib(program.pid()) / 1024)
    program.stop()


def idle_cpu(programs, results):
    for p in programs:
        p.start()
    time.sleep(3)
    before = {p.name: cpu_ticks(p.pid()) for p in programs}
    time.sleep(IDLE)
    for p in programs:
        used = (cpu_ticks(p.pid()) - before[p.name]) / HZ / IDLE * 100
        results.setdefault(("idle CPU, % of a core", p.name), []).append(used)
        p.stop()


def our_open_and_save(desktop, quillapp, path, label, results):
    p = start_ours(desktop, quillapp)
    start, _ = dialog_open(desktop, p, path)
    results.setdefault(("open 10 MB " + label + ", ms", p.name), []).append(until_quiet(p.pid(), start) * 1000)
    wait_for(lambda: desktop.active() == p.window, "our main window back", timeout=60)
    saved = path + ".saved"
    shutil.copy(path, saved)
    desktop.key("alt+Cyrillic_ef", "Cyrillic_ka")
    desktop.wait_active_titled("Save As")
    desktop.key("ctrl+a")
    desktop.type(saved)
    desktop.key("Return")
    desktop.wait_active_titled("Confirm")
    start = time.monotonic()
    desktop.run(["xdotool", "key", "Return"])
    results.setdefault(("save 10 MB " + label + ", ms", p.name), []).append(until_quiet(p.pid(), start) * 1000)
    check_rtf(saved)
    p.stop()


def check_rtf(path):
    with open(path, "rb") as f:
        if not f.read(6) == b"{\\rtf1":
            raise RuntimeError(path + " was not written as RTF")


def peer_open_and_save(desktop, program, path, results):
    empty = program.start()
    base = until_quiet(empty.pid(), empty.t0)
    program.stop()
    copy = path + "." + program.name
    shutil.copy(path, copy)
    program.start(copy)
    opened = until_quiet(program.pid(), program.t0)
    results.setdefault(("open 10 MB plain text, ms", program.name), []).append(max(opened - base, 0) * 1000)
    program.focus()
    desktop.run(["xdotool", "key", "ctrl+End"])
    desktop.type("x")
    mtime = os.stat(copy).st_mtime_ns
    start = time.monotonic()
    desktop.run(["xdotool", "key", "ctrl+s"])
    wait_for(lambda: os.stat(copy).st_mtime_ns != mtime, program.name + " to save", timeout=60)
    results.setdefault(("save 10 MB plain text, ms", program.name), []).append(
        until_quiet(program.pid(), start) * 1000)
    program.stop()


def converter_open_and_save(desktop, rtf, results):
    out = os.path.join(desktop.work, "converted")
    os.makedirs(out, exist_ok=True)
    profile = "file://" + os.path.join(desktop.work, "lo-profile")
    commands = {}
    if shutil.which("abiword"):
        commands["abiword"] = ["abiword", "--to=rtf", "-o", os.path.join(out, "a.rtf"), rtf]
    if shutil.which("soffice"):
        subprocess.run(["soffice", "-env:UserInstallation=" + profile, "--headless", "--version"],
                       capture_output=True, env=desktop.env)
        commands["LibreOffice Writer"] = ["soffice", "-env:UserInstallation=" + profile, "--headless",
                                          "--convert-to", "rtf", "--outdir", out, rtf]
    for name, argv in commands.items():
        start = time.monotonic()
        subprocess.run(argv, capture_output=True, env=dict(desktop.env, HOME=desktop.work), timeout=600)
        results.setdefault(("open + save 10 MB RTF, ms", name), []).append((time.monotonic() - start) * 1000)


def key_press_cost(desktop, program, path, results, typing_keys=40):
    if program.name == "quillapp":
        program.start()
        time.sleep(0.5)
        desktop.key("ctrl+o")
        desktop.wait_active_titled("Open")
        desktop.key("ctrl+a")
        desktop.type(path)
        desktop.run(["xdotool", "key", "Return"])
        until_quiet(program.pid(), time.monotonic())
    else:
        program.start(path)
        until_quiet(program.pid(), program.t0)
        program.focus()
    desktop.run(["xdotool", "key", "ctrl+End"])
    until_quiet(program.pid(), time.monotonic())
    before, idle_before = cpu_ticks(program.pid()), time.monotonic()
    time.sleep(1)
    idle_rate = (cpu_ticks(program.pid()) - before) / (time.monotonic() - idle_before)
    before, start = cpu_ticks(program.pid()), time.monotonic()
    for _ in range(typing_keys):
        desktop.run(["xdotool", "key", "a"])
        time.sleep(0.05)
    until_quiet(program.pid(), start)
    spent = cpu_ticks(program.pid()) - before - idle_rate * (time.monotonic() - start)
    results.setdefault(("key press in 1 MB, CPU ms", program.name), []).append(max(spent, 0) / HZ / typing_keys
                                                                               * 1000)
    program.stop()


def number(v):
    return "%.2f" % v if abs(v) < 10 else "%.0f" % v


def table(results):
    rows = {}
    for (measure, name), values in results.items():
        rows.setdefault(measure, {})[name] = statistics.median(values)
    # ours in two steps, the converters in one: their sum stands beside them
    mine = [rows.get(m, {}).get("quillapp") for m in ("open 10 MB RTF, ms", "save 10 MB RTF, ms")]
    if None not in mine and "open + save 10 MB RTF, ms" in rows:
        rows["open + save 10 MB RTF, ms"]["quillapp"] = sum(mine)
    lines = ["| Measure | Скрипта | Peers (median) | Скрипта / peer |", "|---|---|---|---|"]
    for measure, by in rows.items():
        mine = by.get("quillapp")
        others = {n: v for n, v in by.items() if n != "quillapp"}
        peer_text = ", ".join("%s %s" % (n, number(v)) for n, v in others.items())
        ratio_text = ", ".join("%s %s" % (n, ("%.2f" % (mine / v)) if v and mine is not None else "n/a")
                               for n, v in others.items())
        lines.append("| %s | %s | %s | %s |" % (measure, number(mine) if mine is not None else "—", peer_text,
                                               ratio_text))
    return "\n".join(lines)


def main():
    quillapp = os.path.abspath(sys.argv[1])
    output = sys.argv[2] if len(sys.argv) > 2 else None
    desktop = Desktop(quillapp).start()
    results = {}
    try:
        plain, rtf, small = make_inputs(desktop.work)
        for _ in range(RUNS):
            for program in [ours(desktop, quillapp)] + peers(desktop):
                launch_and_memory(program, results)
            idle_cpu([ours(desktop, quillapp)] + [p for p in peers(desktop) if p.name != "abiword"], results)
            our_open_and_save(desktop, quillapp, plain, "plain text", results)
            our_open_and_save(desktop, quillapp, rtf, "RTF", results)
            for program in [p for p in peers(desktop) if p.name != "abiword"]:
                try:
                    peer_open_and_save(desktop, program, plain, results)
                except Exception as error:  # a peer that did not save (a question, lost focus) gives no sample
                    print("left out:", error, file=sys.stderr)
                    program.stop()
            converter_open_and_save(desktop, rtf, results)
            for program in [ours(desktop, quillapp)] + [p for p in peers(desktop) if p.name != "abiword"]:
                key_press_cost(desktop, program, small, results)
    finally:
        desktop.stop()
    text = table(results)
    print(text)
    if output:
        with open(output, "w") as f:
            f.write(header() + text + "\n")


def header():
    return ("# End-to-end figures\n\nMade by `bench/e2e/run.py build/app/skripta docs/benchmarks.md` on %s "
            "(%d CPUs), Xvfb 1280x1024 with openbox, %d runs, medians; idle over %g s. How each figure is "
            "taken is at the top of the script. Peers are Debian 12's packages (`sh tools/deps.sh peers`).\n\n"
            % (time.strftime("%Y-%m-%d"), os.cpu_count(), RUNS, IDLE))


if __name__ == "__main__":
    main()
