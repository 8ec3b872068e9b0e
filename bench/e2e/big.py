#!/usr/bin/python3
"""Big documents, measured on the real program on Xvfb with openbox beside FeatherPad and Mousepad in the same
run; medians of RUNS runs (default 3), printed as a Markdown table.

  open → idle   Enter in our Open dialog to the process falling quiet (no CPU tick for 150 ms, taken off);
                peers open the file from their command line, less their empty launch; CPU is the process's
                user + system time over the same stretch; a program not quiet after LIMIT s (default 90) gives
                "> LIMIT s"
  peak RSS      VmHWM of the process once the document is open
  key           CPU per typed character, 40 typed 50 ms apart at the end (one-line file: 5 at the start) once
                the document is open and quiet, the process's idle rate taken off
  Ctrl+End      the key to quiet, in the one-line file (its one paragraph laid out to its end)
  save          Ctrl+S of the opened document, after one typed character at its end, to quiet with the file
                written (ours: its new file in place of the old one; peers: its time of change moved), each
                program on a copy of its own
  ONLY          ONLY=save runs the 10 MB plain text's open and save alone, for all three programs; ONLY=rtf
                the 48 MB RTF's open alone, ours and AbiWord's; ONLY=line the one-line file's open, key and
                Ctrl+End alone, ours and the peers'; ONLY=paste the paste of 50 MB alone; ONLY=hundred the
                100 MB text's open, keys and save alone, ours and FeatherPad's
  refused       a symbolic link to /dev/zero and a FIFO nobody writes to: Enter in the Open dialog to the
                error box on screen
  paste         Ctrl+V of 50 MB of text that xclip holds into the program just started, to quiet
  gaps          the longest time the program's event loop went without answering the window manager's ping
                (bench/e2e/loopgaps.py, a ping every 15 ms), and the count of such gaps over 100 ms, in the 10 MB
                and 100 MB texts while: the open runs (peers: from their window showing, as they open from their
                command line); 20 Page Down from the start; Ctrl+End; 20 keys typed at the end; the save; the
                paste of 50 MB; and our open of the 48 MB RTF.
                GAPS=1 prints each step's five longest gaps on the standard error

Usage: bench/e2e/big.py <skripta> [output.md]"""

import os
import shutil
import statistics
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run  # noqa: E402
from loopgaps import LoopProbe  # noqa: E402
from run import MB, HZ, Program, cpu_ticks, dialog_open, start_ours, until_quiet  # noqa: E402
from session import Desktop, Failure, wait_for  # noqa: E402

RUNS = int(os.environ.get("RUNS", "3"))
LIMIT = float(os.environ.get("LIMIT", "90"))
LINE = "Съешь же ещё этих мягких французских булок, да выпей чаю. The quick brown fox jumps. 0123456789"


def peak_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        return next(int(l.split()[1]) for l in f if l.startswith("VmHWM")) / 1024


def make_inputs(folder):
    paths = {n: os.path.join(folder, n) for n in ("ten.txt", "line.txt", "big.rtf", "paste.txt", "hundred.txt")}
    count = 10 * MB // len((LINE + "\n").encode())
    with open(paths["ten.txt"], "w", encoding="utf-8") as f:
        f.write((LINE + "\n") * count)
    with open(paths["hundred.txt"], "w", encoding="utf-8") as f:
        for _ in range(10):
            f.write((LINE + "\n") * count)
    with open(paths["line.txt"], "w", encoding="utf-8") as f:
        f.write((LINE + " ") * count)
    para = ("\\pard " + "".join("\\'%02x" % b for b in "Съешь же ещё этих мягких булок".encode("cp1251")) +
            " {\\b bold} {\\i italic} plain text, the quick brown fox.\\par\r\n")
    with open(paths["big.rtf"], "w", encoding="ascii") as f:
        f.write("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\froman\\fcharset204 Times New Roman;}}\r\n")
        f.write(para * (48 * MB // len(para)))
        f.write("}")
    with open(paths["paste.txt"], "w", encoding="utf-8") as f:
        f.write((LINE + "\n") * (50 * MB // len((LINE + "\n").encode())))
    zero = os.path.join(folder, "zero-link")
    os.symlink("/dev/zero", zero)
    fifo = os.path.join(folder, "fifo")
    os.mkfifo(fifo)
    paths.update({"zero": zero, "fifo": fifo})
    return paths


def quiet_or_limit(pid, start):
    try:
        return until_quiet(pid, start, timeout=LIMIT)
    except RuntimeError:
        return None


def record(results, measure, name, value):
    results.setdefault((measure, name), []).append(value)


def key_cost(desktop, pid, label, name, results, where="ctrl+End", keys=40):
    """CPU per typed character at `where` in the open document, its idle rate taken off."""
    desktop.run(["xdotool", "key", where])
    if quiet_or_limit(pid, time.monotonic()) is None:
        record(results, label + " key, CPU ms", name, None)
        return
    before, idle_from = cpu_ticks(pid), time.monotonic()
    time.sleep(1)
    idle_rate = (cpu_ticks(pid) - before) / (time.monotonic() - idle_from)
    before, start = cpu_ticks(pid), time.monotonic()
    for _ in range(keys):
        desktop.run(["xdotool", "key", "a"])
        time.sleep(0.05)
    if quiet_or_limit(pid, start) is None:
        record(results, label + " key, CPU ms", name, None)
        return
    spent = cpu_ticks(pid) - before - idle_rate * (time.monotonic() - start)
    record(results, label + " key, CPU ms", name, max(spent, 0) / HZ / keys * 1000)


def ctrl_end(desktop, pid, label, name, results):
    start = time.monotonic()
    desktop.run(["xdotool", "key", "ctrl+End"])
    took = quiet_or_limit(pid, start)
    record(results, label + " Ctrl+End → idle, ms", name, took * 1000 if took is not None else None)


def replaced(path, before):
    """Whether the file at `path` is another file than `before` (a stat result) or was changed since."""
    try:
        now = os.stat(path)
    except FileNotFoundError:  # between the old name going and the new one coming
        return False
    return (now.st_ino, now.st_mtime_ns) != (before.st_ino, before.st_mtime_ns)


class Gaps:
    """`with Gaps(...)` around a step: the longest gap of the program's event loop meanwhile and how many passed
    100 ms; nothing when `on` is false."""

    def __init__(self, desktop, window, results, label, name, on=True):
        self.probe = LoopProbe(desktop.env, window) if on else None
        self.results, self.label, self.name = results, label, name

    def __enter__(self):
        if self.probe:
            self.probe.start()
        return self

    def __exit__(self, kind, *_):
        if not self.probe:
            return
        gaps = self.probe.stop()
        if os.environ.get("GAPS"):  # GAPS=1: each step's longest gaps on the standard error
            print(self.label, self.name, "longest gaps, ms:", [round(g * 1000) for g in sorted(gaps)[-5:]],
                  file=sys.stderr)
        if kind is None and gaps:
            record(self.results, self.label + ", longest gap, ms", self.name, max(gaps) * 1000)
            record(self.results, self.label + ", gaps over 100 ms", self.name, sum(g > 0.1 for g in gaps))


def keys_to_quiet(desktop, pid, keys):
    start = time.monotonic()
    for key in keys:
        desktop.run(["xdotool", "key", key])
        time.sleep(0.05)
    quiet_or_limit(pid, start)


def editing_gaps(desktop, program, label, results):
    """Page Down from the start, Ctrl+End and typing at the end, each with its gaps."""
    pid, window, name = program.pid(), program.window, program.name
    keys_to_quiet(desktop, pid, ["ctrl+Home"])
    for step, keys in (("20 Page Down", ["Next"] * 20), ("Ctrl+End", ["ctrl+End"]), ("20 keys typed", ["b"] * 20)):
        with Gaps(desktop, window, results, label + " " + step, name):
            keys_to_quiet(desktop, pid, keys)


def save_cost(desktop, pid, path, label, name, results, window=None):
    """Ctrl+S of the open document at `path`, one letter typed at its end first: from the key to the file
    written and the program quiet."""
    desktop.run(["xdotool", "key", "ctrl+End"])
    desktop.type("x")
    until_quiet(pid, time.monotonic())
    before = os.stat(path)
    with Gaps(desktop, window, results, label + " save", name, on=window is not None):
        start = time.monotonic()
        desktop.run(["xdotool", "key", "ctrl+s"])
        wait_for(lambda: replaced(path, before), name + " to save", timeout=60, interval=0.005)
        took = until_quiet(pid, start)
    record(results, label + " save, ms", name, took * 1000)


def our_open(desktop, quillapp, path, label, results, save=False, keys=None, end=False, count=40, gaps=False):
    if save:  # the save writes over what it opened
        copy = path + ".quillapp"
        os.system("cp '%s' '%s'" % (path, copy))
        path = copy
    p = start_ours(desktop, quillapp)
    desktop.key("ctrl+o")
    desktop.wait_active_titled("Open")
    desktop.key("ctrl+a")
    desktop.type(path)
    with Gaps(desktop, p.window, results, label + " open", "quillapp", on=gaps):
        start, cpu = time.monotonic(), cpu_ticks(p.pid())
        desktop.run(["xdotool", "key", "Return"])
        took = quiet_or_limit(p.pid(), start)
    record(results, label + " open → idle, ms", "quillapp", took * 1000 if took is not None else None)
    record(results, label + " open → idle, CPU ms", "quillapp",
           (cpu_ticks(p.pid()) - cpu) / HZ * 1000 if took is not None else None)
    record(results, label + " peak RSS, MB", "quillapp", peak_mib(p.pid()))
    if keys and took is not None:
        key_cost(desktop, p.pid(), label, "quillapp", results, where=keys, keys=count)
    if end and took is not None:
        ctrl_end(desktop, p.pid(), label, "quillapp", results)
    if gaps and took is not None:
        editing_gaps(desktop, p, label, results)
    if save and took is not None:
        save_cost(desktop, p.pid(), path, label, "quillapp", results, window=p.window if gaps else None)
    p.stop()


def peer_open(desktop, program, path, label, results, save=False, keys=None, end=False, count=40, gaps=False):
    # A fresh home each time: Mousepad, ended with unsaved changes, offers them back at its next start.
    shutil.rmtree(os.path.join(desktop.work, "home-" + program.name), ignore_errors=True)
    empty = program.start()
    base_time, base_cpu = until_quiet(empty.pid(), empty.t0), None
    base_cpu = cpu_ticks(empty.pid())
    program.stop()
    copy = path + "." + program.name
    os.system("cp '%s' '%s'" % (path, copy))
    program.start(copy)
    with Gaps(desktop, program.window, results, label + " open", program.name, on=gaps):
        took = quiet_or_limit(program.pid(), program.t0)
    record(results, label + " open → idle, ms", program.name,
           max(took - base_time, 0) * 1000 if took is not None else None)
    record(results, label + " open → idle, CPU ms", program.name,
           max(cpu_ticks(program.pid()) - base_cpu, 0) / HZ * 1000 if took is not None else None)
    record(results, label + " peak RSS, MB", program.name, peak_mib(program.pid()))
    if (keys or end) and took is not None:
        program.focus()
        if keys:
            key_cost(desktop, program.pid(), label, program.name, results, where=keys, keys=count)
        if end:
            ctrl_end(desktop, program.pid(), label, program.name, results)
        if gaps:
            editing_gaps(desktop, program, label, results)
    if save and took is not None:
        try:
            program.focus()
            save_cost(desktop, program.pid(), copy, label, program.name, results,
                      window=program.window if gaps else None)
        except Exception as error:  # a peer that asks something on saving gives no sample
            print("left out:", error, file=sys.stderr)
    program.stop()


def our_refusal(desktop, quillapp, path, label, results):
    p = start_ours(desktop, quillapp)
    start, _ = dialog_open(desktop, p, path)
    def error_box():
        try:
            w = desktop.active()
            return w not in (None, p.window) and desktop.title(w) == "Скрипта"
        except Failure:  # the window closed between the two questions (the Open dialog going away)
            return False
    wait_for(error_box, "the error box", timeout=LIMIT, interval=0.005)
    record(results, label + " refused, ms", "quillapp", (time.monotonic() - start) * 1000)
    desktop.key("Return")
    p.stop()


def paste(desktop, p, path, results):
    """Ctrl+V of the text in `path`, held by xclip, into `p` just started and empty, to quiet."""
    with open(path, encoding="utf-8") as f:
        holder = desktop.set_clipboard(f.read())
    p.focus()
    with Gaps(desktop, p.window, results, "paste 50 MB of text", p.name):
        start = time.monotonic()
        desktop.run(["xdotool", "key", "ctrl+v"])
        took = quiet_or_limit(p.pid(), start)
    record(results, "paste 50 MB of text → idle, ms", p.name, took * 1000 if took is not None else None)
    record(results, "paste 50 MB of text peak RSS, MB", p.name, peak_mib(p.pid()))
    holder.kill()
    p.stop()


def pastes(desktop, quillapp, peers, path, results):
    paste(desktop, start_ours(desktop, quillapp), path, results)
    for program in peers:
        shutil.rmtree(os.path.join(desktop.work, "home-" + program.name), ignore_errors=True)
        program.start()
        wait_for(lambda: desktop.active() == program.window, program.name + " to take the focus", timeout=60)
        paste(desktop, program, path, results)


def cell(values, count=False):
    known = [v for v in values if v is not None]
    if len(known) < len(values) / 2:
        return "> %g s" % LIMIT
    median = statistics.median(known)
    return "%g" % median if count else run.number(median)


def table(results):
    rows = {}
    for (measure, name), values in results.items():
        rows.setdefault(measure, {})[name] = values
    lines = ["| Measure | Скрипта | FeatherPad | Mousepad | AbiWord |", "|---|---|---|---|---|"]
    for measure, by in rows.items():
        count = "gaps over" in measure
        lines.append("| %s | %s |" % (measure, " | ".join(cell(by[n], count) if n in by else "—"
                                                        for n in ("quillapp", "featherpad", "mousepad", "abiword"))))
    return "\n".join(lines)


def one_line(desktop, quillapp, peers, paths, results):
    our_open(desktop, quillapp, paths["line.txt"], "10 MB on one line", results, keys="ctrl+Home", end=True, count=5)
    for program in peers:
        peer_open(desktop, program, paths["line.txt"], "10 MB on one line", results, keys="ctrl+Home", end=True,
                  count=5)


def hundred(desktop, quillapp, peers, paths, results):
    our_open(desktop, quillapp, paths["hundred.txt"], "100 MB plain text", results, save=True, keys="ctrl+End",
             gaps=True)
    for program in peers:
        if program.name == "featherpad":
            peer_open(desktop, program, paths["hundred.txt"], "100 MB plain text", results, save=True,
                      keys="ctrl+End", gaps=True)


def main():
    quillapp = os.path.abspath(sys.argv[1])
    output = sys.argv[2] if len(sys.argv) > 2 else None
    desktop = Desktop(quillapp).start()
    results = {}
    try:
        paths = make_inputs(desktop.work)
        found = run.peers(desktop)
        peers = [p for p in found if p.name in ("featherpad", "mousepad")]
        rtf_peers = [p for p in found if p.name == "abiword"]
        for _ in range(RUNS):
            if os.environ.get("ONLY") == "line":
                one_line(desktop, quillapp, peers, paths, results)
                continue
            if os.environ.get("ONLY") == "paste":
                pastes(desktop, quillapp, peers, paths["paste.txt"], results)
                continue
            if os.environ.get("ONLY") == "hundred":
                hundred(desktop, quillapp, peers, paths, results)
                continue
            if os.environ.get("ONLY") == "rtf":
                our_open(desktop, quillapp, paths["big.rtf"], "48 MB RTF", results, gaps=True)
                for program in rtf_peers:
                    peer_open(desktop, program, paths["big.rtf"], "48 MB RTF", results)
                continue
            our_open(desktop, quillapp, paths["ten.txt"], "10 MB plain text", results, save=True, keys="ctrl+End",
                     gaps=True)
            for program in peers:
                peer_open(desktop, program, paths["ten.txt"], "10 MB plain text", results, save=True,
                          keys="ctrl+End", gaps=True)
            if os.environ.get("ONLY") == "save":
                continue
            one_line(desktop, quillapp, peers, paths, results)
            hundred(desktop, quillapp, peers, paths, results)
            our_open(desktop, quillapp, paths["big.rtf"], "48 MB RTF", results, gaps=True)
            for program in rtf_peers:
                peer_open(desktop, program, paths["big.rtf"], "48 MB RTF", results)
            our_refusal(desktop, quillapp, paths["zero"], "link to /dev/zero", results)
            our_refusal(desktop, quillapp, paths["fifo"], "FIFO without a writer", results)
            pastes(desktop, quillapp, peers, paths["paste.txt"], results)
    finally:
        desktop.stop()
        shutil.rmtree(desktop.work, ignore_errors=True)  # its inputs take some 300 MB
    text = table(results)
    print(text)
    if output:
        with open(output, "w") as f:
            f.write(text + "\n")


if __name__ == "__main__":
    main()
