#!/usr/bin/env python3
"""Opens every RTF file of the corpus with our editor, saves it, and compares what LibreOffice makes of the
original and of our saved copy.

Usage: compare.py --resave TOOL --corpus DIR --work DIR [--check NAME]... [--known FILE]

Each check names the form LibreOffice converts both files to and a function that compares the two results.
All files of the corpus are converted to one form in ONE soffice call (starting LibreOffice costs seconds).
A check reports, per file, either nothing (the same), "differs" (a fault unless the known-differences file
lists that file and check with its reason) or "foreign" (the saved copy shows a character that the original
does not: always a fault). A listed difference that no longer occurs is a fault too, so the list stays true.
"""

import argparse
import difflib
import html.parser
import os
import shutil
import subprocess
import sys
import unicodedata

import formats
import structure

SAVED_SUFFIX = "~saved"


# --- normalising what LibreOffice shows


def normalized_lines(text):
    """Line ends made LF, a leading byte-order mark dropped, trailing blanks and trailing empty lines cut."""
    text = text.lstrip("\ufeff").replace("\r\n", "\n").replace("\r", "\n")
    lines = [line.rstrip(" \t\u00a0") for line in text.split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    return lines


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


class NoteText(html.parser.HTMLParser):
    """The text of LibreOffice's XHTML export: body paragraphs, and the foot- and endnote paragraphs that it
    writes at the end (class "Footnote" or "Endnote") gathered apart."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.notes = []
        self._depth = 0  # depth inside a note paragraph, 0 outside
        self._note = []

    def handle_starttag(self, tag, attrs):
        if self._depth:
            self._depth += 1
            return
        classes = (dict(attrs).get("class") or "").split()
        if tag == "p" and ("Footnote" in classes or "Endnote" in classes):
            self._depth = 1
            self._note = []

    def handle_endtag(self, tag):
        if not self._depth:
            return
        self._depth -= 1
        if not self._depth:
            self.notes.append("".join(self._note).strip())

    def handle_data(self, data):
        if self._depth:
            self._note.append(data)


def note_lines(path):
    parser = NoteText()
    parser.feed(read_text(path))
    # Each note starts with its number or mark as LibreOffice counts it, so a note saved as another kind shows.
    return parser.notes


# --- comparing


def foreign_characters(original, saved):
    """Characters shown in the saved copy that the original never shows (blanks aside)."""
    have = set("".join(original))
    return sorted({c for c in "".join(saved) if c not in have and not c.isspace()})


def describe(c):
    return "U+%04X %s" % (ord(c), unicodedata.name(c, "?"))


def compare_lines(original, saved):
    """None when equal, else (kind, detail) with kind "foreign" or "differs"."""
    if original == saved:
        return None
    foreign = foreign_characters(original, saved)
    diff = list(difflib.unified_diff(original, saved, "original", "saved", n=0, lineterm=""))
    detail = "\n".join(diff[:12] + (["..."] if len(diff) > 12 else []))
    if foreign:
        return "foreign", "foreign characters: " + ", ".join(describe(c) for c in foreign[:10]) + "\n" + detail
    return "differs", detail


def check_text(original_path, saved_path):
    return compare_lines(normalized_lines(read_text(original_path)), normalized_lines(read_text(saved_path)))


def check_notes(original_path, saved_path):
    return compare_lines(note_lines(original_path), note_lines(saved_path))


def is_table_fact(line):
    return line.lstrip().startswith(("table at depth", "row "))


def compare_facts(original, saved):
    """Facts differ or not; their characters are no text, so none counts as foreign."""
    result = compare_lines(original, saved)
    return None if result is None else ("differs", result[1].split("\n", 1)[-1] if result[0] == "foreign" else result[1])


def check_formats(original_path, saved_path):
    """Paragraph and character properties as LibreOffice resolves them (formats.py)."""
    def lines(path):
        return [line for line in formats.facts(path) if not is_table_fact(line)]
    return compare_facts(lines(original_path), lines(saved_path))


def check_tables(original_path, saved_path):
    """Table layout: rows with their cells' widths, merges, borders and shading, and nesting."""
    def lines(path):
        return [line for line in formats.facts(path) if is_table_fact(line)]
    return compare_facts(lines(original_path), lines(saved_path))


def check_structure(original_path, saved_path):
    """Lists, links, fields, headers and footers, page size and margins, pictures and objects (structure.py)."""
    return compare_facts(structure.facts(original_path), structure.facts(saved_path))


class Check:
    def __init__(self, name, filter_, extension, compare):
        self.name = name
        self.filter = filter_  # soffice --convert-to argument
        self.extension = extension  # what the converted files' names end in
        self.compare = compare


# A new check: a function (original_path, saved_path) -> None or (kind, detail), and a row here naming the
# soffice filter and the extension of what it writes; then a CTest in CMakeLists.txt that selects it.
CHECKS = [
    Check("text", "txt:Text (encoded):UTF8", "txt", check_text),
    Check("notes", "html:XHTML Writer File:UTF8", "html", check_notes),
    Check("formats", "fodt", "fodt", check_formats),
    Check("tables", "fodt", "fodt", check_tables),
    Check("structure", "fodt", "fodt", check_structure),
]


# --- running


def corpus_files(corpus):
    """(flat name, path) of every .rtf below `corpus`: folder names joined by "-", so names stay unique."""
    found = []
    for root, _, names in os.walk(corpus):
        for name in names:
            if name.lower().endswith(".rtf"):
                path = os.path.join(root, name)
                rel = os.path.relpath(path, corpus)
                found.append((rel.replace(os.sep, "-"), path))
    return sorted(found)


def convert(files, check, outdir, profile):
    os.makedirs(outdir, exist_ok=True)
    command = ["soffice", "-env:UserInstallation=file://" + os.path.abspath(profile), "--headless",
               "--norestore", "--convert-to", check.filter, "--outdir", outdir] + files
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600, check=False)


def read_known(path):
    """{(check, file): reason} from lines "check file reason..."; # starts a comment."""
    known = {}
    if not path or not os.path.exists(path):
        return known
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                check, name, reason = (line.split(None, 2) + [""])[:3]
                known[(check, name)] = reason
    return known


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("--resave", required=True)
    arguments.add_argument("--corpus", required=True)
    arguments.add_argument("--work", required=True)
    arguments.add_argument("--check", action="append", choices=[c.name for c in CHECKS])
    arguments.add_argument("--known")
    options = arguments.parse_args()
    checks = [c for c in CHECKS if not options.check or c.name in options.check]
    if not shutil.which("soffice"):
        print("soffice not found: install libreoffice-writer-nogui (sh tools/deps.sh test)")
        return 1

    original_dir = os.path.join(options.work, "original")
    saved_dir = os.path.join(options.work, "saved")
    for folder in (original_dir, saved_dir):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    files = corpus_files(options.corpus)
    for flat, path in files:
        shutil.copyfile(path, os.path.join(original_dir, flat))
    originals = [os.path.join(original_dir, flat) for flat, _ in files]
    resave = subprocess.run([options.resave, saved_dir] + originals, timeout=600, check=False)
    faults = []
    if resave.returncode != 0:
        faults.append("the resave tool failed (exit code %d)" % resave.returncode)
    saved = []
    for flat, _ in files:
        stem = os.path.splitext(flat)[0]
        target = os.path.join(saved_dir, stem + SAVED_SUFFIX + ".rtf")
        if os.path.exists(os.path.join(saved_dir, flat)):
            os.replace(os.path.join(saved_dir, flat), target)
            saved.append(target)

    known = read_known(options.known)
    profile = os.path.join(options.work, "profile")
    rows = []
    converted = set()  # checks of one form share its conversion
    for check in checks:
        outdir = os.path.join(options.work, check.extension)
        if (check.filter, check.extension) not in converted:
            converted.add((check.filter, check.extension))
            shutil.rmtree(outdir, ignore_errors=True)
            convert(originals + saved, check, outdir, profile)
        for flat, _ in files:
            stem = os.path.splitext(flat)[0]
            original_out = os.path.join(outdir, stem + "." + check.extension)
            saved_out = os.path.join(outdir, stem + SAVED_SUFFIX + "." + check.extension)
            listed = (check.name, flat) in known
            if not os.path.exists(original_out):
                rows.append((flat, check.name, "not opened by LibreOffice", ""))
                continue
            if not os.path.exists(saved_out):
                result = ("differs", "LibreOffice did not open our saved copy")
            else:
                result = check.compare(original_out, saved_out)
            if result is None:
                rows.append((flat, check.name, "same", ""))
                if listed:
                    faults.append("%s %s: listed as a known difference but now the same" % (check.name, flat))
                continue
            kind, detail = result
            if kind == "differs" and listed:
                rows.append((flat, check.name, "differs (known: %s)" % known[(check.name, flat)], ""))
                continue
            rows.append((flat, check.name, kind, detail))
            faults.append("%s %s: %s" % (check.name, flat, kind))

    for flat, check, verdict, detail in rows:
        print("%-44s %-8s %s" % (flat, check, verdict))
        if detail:
            print("    " + detail.replace("\n", "\n    "))
    for check in checks:
        mine = [r for r in rows if r[1] == check.name and r[2] != "not opened by LibreOffice"]
        same = sum(1 for r in mine if r[2] == "same")
        foreign = sum(1 for r in mine if r[2] == "foreign")
        print("%s: %d files, %d the same, %d with foreign characters" % (check.name, len(mine), same, foreign))
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
