"""Rich text through the X clipboard between this program and AbiWord, another RTF editor on the same desktop:
copied there and pasted here, copied here and pasted there, the formatting arriving with the text. What each
side ends up holding is read back through its own copy as RTF and through pandoc's RTF reader."""

import os
import subprocess

from session import Failure, check, main, wait_for
from test_documents import file_dialog

SOURCE = (r"{\rtf1\ansi{\fonttbl{\f0 DejaVu Sans;}}\f0 plain {\b bold} {\i slanted} "
          r"\u1055?\u1088?\u1080?\u1074?\u1077?\u1090?\par}")
TEXT = "plain bold slanted Привет"


def as_markdown(desktop, rtf):
    r = desktop.run(["pandoc", "-f", "rtf", "-t", "markdown"], input=rtf.decode("latin-1"))
    return r.stdout.strip()


def copied_rtf(desktop):
    r = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "text/rtf"], env=desktop.env,
                       capture_output=True, timeout=30)
    return r.stdout if r.returncode == 0 and r.stdout.startswith(b"{\\rtf") else None


def start_abiword(desktop, path):
    p = desktop.session.spawn(["abiword"] + ([path] if path else []), log="abiword.log")
    name = os.path.basename(path) if path else "Untitled"
    def window():
        r = desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.pid), "--name", name], check_rc=False)
        return r.stdout.split()[-1] if r.stdout.split() else None
    w = int(wait_for(window, "AbiWord's window", timeout=30))
    activate(desktop, w)
    return w


def activate(desktop, window):
    desktop.run(["xdotool", "windowactivate", "--sync", str(window)], check_rc=False)
    wait_for(lambda: desktop.active() == window, "window %d to become active" % window)


def copy_in(desktop, window, holding=b""):
    """Select all and copy in `window`; returns the RTF that the clipboard then offers, once it holds `holding`.
    The keys are sent again until the copy shows: a key lost on a loaded machine is not what is tested here."""
    desktop.set_clipboard("\u2400 nothing copied")
    activate(desktop, window)

    def copied():
        desktop.key("ctrl+a", "ctrl+c")
        try:
            return wait_for(lambda: (lambda rtf: rtf if rtf and holding in rtf else None)(copied_rtf(desktop)),
                            "RTF on the clipboard", timeout=3)
        except Failure:
            return None
    return wait_for(copied, "RTF holding %r on the clipboard after Ctrl+A, Ctrl+C" % holding, timeout=30)


def from_abiword(desktop):
    source = desktop.path("from-abiword.rtf")
    with open(source, "w") as f:
        f.write(SOURCE)
    abiword = start_abiword(desktop, source)
    copy_in(desktop, abiword)
    activate(desktop, desktop.main)
    desktop.paste()
    mine = copy_in(desktop, desktop.main, b"slanted")
    check(desktop.clipboard() == TEXT, "the editor holds the text: %r" % desktop.clipboard())
    markdown = as_markdown(desktop, mine)
    check("**bold**" in markdown and "*slanted*" in markdown, "bold and italic pasted from AbiWord: " + markdown)
    desktop.key("ctrl+n")


def to_abiword(desktop):
    source = desktop.path("from-here.rtf")
    with open(source, "w") as f:
        f.write(SOURCE)
    desktop.open_file(source, file_dialog)
    copy_in(desktop, desktop.main, b"slanted")
    abiword = start_abiword(desktop, None)
    desktop.wait_steady(abiword, "AbiWord's new window to be drawn")
    desktop.paste(abiword, what="the text pasted into AbiWord to show")
    theirs = copy_in(desktop, abiword, b"slanted")
    markdown = as_markdown(desktop, theirs)
    check("**bold**" in markdown and "*slanted*" in markdown, "bold and italic pasted into AbiWord: " + markdown)
    # AbiWord ends its plain text with a NUL
    check(desktop.clipboard().strip("\0\n ") == TEXT, "AbiWord holds the text: %r" % desktop.clipboard())


def test(desktop):
    desktop.launch()
    from_abiword(desktop)
    to_abiword(desktop)


if __name__ == "__main__":
    main(test)
