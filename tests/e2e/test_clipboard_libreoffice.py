"""Rich text through the X clipboard between this program and LibreOffice Writer on the same desktop: copied
there and pasted here, copied here and pasted there. What each side then holds is read as ODF by LibreOffice (the
document LibreOffice saved through its own Save As dialog; our copy as RTF, converted by LibreOffice without
windows) and compared word by word: bold, italic, underlined, colour.

The LibreOffice with windows is the one tools/libreoffice-gui.sh unpacks into a folder of its own (the system's is
the build without windows); it runs with its own X11 drawing and a user profile of its own."""

import os
import re
import subprocess
import xml.etree.ElementTree as ET
import zipfile

from session import Failure, check, main, wait_for
from test_clipboard_peer import activate, copy_in
from test_documents import file_dialog

SOURCE = (r"{\rtf1\ansi{\fonttbl{\f0 DejaVu Sans;}}{\colortbl;\red255\green0\blue0;}\f0 plain {\b bold} "
          r"{\i slanted} {\ul under} {\cf1 red} {\b\i\cf1 all} \u1055?\u1088?\u1080?\u1074?\u1077?\u1090?\par}")
# word: (bold, italic, underlined, colour)
EXPECTED = {
    "plain": (False, False, False, None),
    "bold": (True, False, False, None),
    "slanted": (False, True, False, None),
    "under": (False, False, True, None),
    "red": (False, False, False, "#ff0000"),
    "all": (True, True, False, "#ff0000"),
    "Привет": (False, False, False, None),
}

NS = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
}


def q(name):
    prefix, local = name.split(":")
    return "{%s}%s" % (NS[prefix], local)


def libreoffice_folder():
    folder = os.environ.get("SKRIPTA_LIBREOFFICE_GUI") or os.path.join(
        os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "skripta", "libreoffice-gui")
    installed = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "libreoffice-core-nogui"],
                               capture_output=True, text=True).stdout
    try:
        with open(os.path.join(folder, "version")) as f:
            unpacked = f.read().strip()
    except OSError:
        unpacked = None
    if unpacked != installed:
        raise Failure("no LibreOffice with windows of version %r in %s (found %r): run sh tools/deps.sh test"
                      % (installed, folder, unpacked))
    return folder


# --- what an ODF document says about its words ---------------------------------------------------------------

def text_properties(styles):
    """Automatic style name -> its character properties, as (bold, italic, underlined, colour) parts that are set."""
    found = {}
    for s in styles.iter(q("style:style")):
        props = s.find(q("style:text-properties"))
        if props is None:
            continue
        own = {}
        weight = props.get(q("fo:font-weight"))
        if weight:
            own["bold"] = weight == "bold" or weight.isdigit() and int(weight) >= 600
        if props.get(q("fo:font-style")):
            own["italic"] = props.get(q("fo:font-style")) in ("italic", "oblique")
        if props.get(q("style:text-underline-style")):
            own["underlined"] = props.get(q("style:text-underline-style")) != "none"
        if props.get(q("fo:color")):
            colour = props.get(q("fo:color")).lower()
            own["colour"] = None if colour == "#000000" else colour
        found[s.get(q("style:name"))] = own
    return found


def characters(element, styles, inherited, out):
    """Appends (character, format) for the text under element; spans and paragraphs set their style's parts."""
    own = dict(inherited)
    own.update(styles.get(element.get(q("text:style-name")), {}))
    if element.tag == q("text:s"):
        out.extend((" ", own) for _ in range(int(element.get(q("text:c"), "1"))))
    elif element.tag in (q("text:tab"), q("text:line-break")):
        out.append((" ", own))
    elif element.text:
        out.extend((c, own) for c in element.text)
    for child in element:
        characters(child, styles, own, out)
        if child.tail:
            out.extend((c, own) for c in child.tail)
    if element.tag in (q("text:p"), q("text:h")):
        out.append(("\n", own))


def word_formats(xml):
    """word -> (bold, italic, underlined, colour) for every word of the document's text; a word whose letters
    differ in format maps to the list of their formats."""
    root = ET.fromstring(xml)
    styles = text_properties(root.find(q("office:automatic-styles")))
    out = []
    body = root.find(q("office:body")).find(q("office:text"))
    characters(body, styles, {}, out)
    words, letters = {}, []
    for c, f in out + [(" ", {})]:
        if c.isspace():
            if letters:
                word = "".join(l for l, _ in letters)
                kinds = sorted({(g.get("bold", False), g.get("italic", False), g.get("underlined", False),
                                 g.get("colour")) for _, g in letters}, key=repr)
                words[word] = kinds[0] if len(kinds) == 1 else kinds
            letters = []
        else:
            letters.append((c, f))
    return words


def check_words(words, whose):
    for word, expected in EXPECTED.items():
        check(words.get(word) == expected, "%s: %r is %r, expected %r (all words: %r)"
              % (whose, word, words.get(word, "missing"), expected, words))


# --- the two sides ---------------------------------------------------------------------------------------------

class Writer:
    """LibreOffice Writer with windows on the test's display."""

    def __init__(self, desktop):
        self.desktop = desktop
        self.program = os.path.join(libreoffice_folder(), "program", "soffice")
        self.env = dict(desktop.env, SAL_USE_VCLPLUGIN="gen", LC_ALL="C.UTF-8", LANGUAGE="en")
        self.profile = "file://" + desktop.path("libreoffice-profile")

    def start(self, document):
        self.desktop.session.spawn([self.program, "-env:UserInstallation=" + self.profile, "--norestore",
                                    "--nologo", "--nolockcheck", document], env=self.env, log="libreoffice.log")
        return self.window(re.escape(os.path.basename(document)) + " - LibreOffice Writer$",
                           "LibreOffice's window for " + document, timeout=60)

    def window(self, pattern, what, timeout=20):
        def probe():
            r = self.desktop.run(["xdotool", "search", "--onlyvisible", "--name", pattern], check_rc=False)
            return int(r.stdout.split()[-1]) if r.stdout.split() else None
        window = wait_for(probe, what, timeout=timeout)
        activate(self.desktop, window)
        return window

    def paste_into_new_document_and_save(self, window, path):
        """Ctrl+N in `window`, Ctrl+V into the new document, then Save As (its own dialog) under `path` as ODF."""
        activate(self.desktop, window)
        self.desktop.key("ctrl+n")
        new = self.window("^Untitled [0-9]+ - LibreOffice Writer$", "LibreOffice's new document")
        self.desktop.wait_steady(new, "LibreOffice's new document to be drawn")
        self.desktop.paste(new, what="the text pasted into LibreOffice to show")
        self.desktop.key("ctrl+shift+s")
        self.window("^Save [Aa]s$", "LibreOffice's Save As dialog")
        self.desktop.key("ctrl+a")
        self.desktop.type(path[:-len(".odt")])  # the dialog adds the extension of the type it proposes: ODF
        self.desktop.key("Return")
        self.window("^" + re.escape(os.path.basename(path)) + " - LibreOffice Writer$",
                    "LibreOffice's window to show the saved name", timeout=30)
        return wait_for(lambda: readable_content(path), "the document LibreOffice saved")


def readable_content(path):
    try:
        with zipfile.ZipFile(path) as z:
            return z.read("content.xml")
    except (OSError, KeyError, zipfile.BadZipFile):
        return None


def as_odf(desktop, rtf, name):
    """Our RTF, read by LibreOffice without windows (the system's), as flat ODF."""
    source = desktop.path(name + ".rtf")
    with open(source, "wb") as f:
        f.write(rtf)
    out = desktop.path("converted")
    r = subprocess.run(["soffice", "-env:UserInstallation=file://" + desktop.path("headless-profile"), "--headless",
                        "--convert-to", "fodt", "--outdir", out, source],
                       env=dict(desktop.env, LC_ALL="C.UTF-8"), capture_output=True, text=True, timeout=60)
    target = os.path.join(out, name + ".fodt")
    check(r.returncode == 0 and os.path.exists(target), "LibreOffice converting our RTF: %s" % r.stderr)
    with open(target, "rb") as f:
        return f.read()


def from_libreoffice(desktop, writer):
    source = desktop.path("from-libreoffice.rtf")
    with open(source, "w") as f:
        f.write(SOURCE)
    window = writer.start(source)
    copy_in(desktop, window, b"slanted")
    activate(desktop, desktop.main)
    desktop.paste()
    mine = copy_in(desktop, desktop.main, b"slanted")
    check_words(word_formats(as_odf(desktop, mine, "pasted-here")), "pasted here from LibreOffice")
    return window


def to_libreoffice(desktop, writer, window):
    source = desktop.path("from-here.rtf")
    with open(source, "w") as f:
        f.write(SOURCE)
    activate(desktop, desktop.main)
    desktop.key("ctrl+n")
    desktop.open_file(source, file_dialog)
    copy_in(desktop, desktop.main, b"slanted")
    saved = writer.paste_into_new_document_and_save(window, desktop.path("pasted-there.odt"))
    check_words(word_formats(saved), "pasted into LibreOffice")


def test(desktop):
    writer = Writer(desktop)
    desktop.launch()
    window = from_libreoffice(desktop, writer)
    to_libreoffice(desktop, writer, window)


if __name__ == "__main__":
    main(test)
