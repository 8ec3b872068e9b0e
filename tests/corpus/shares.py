#!/usr/bin/env python3
"""The share of font and character checks that a rewrite keeps, per file, as LibreOffice reads the original and
the rewritten copy (the flat ODF files that compare.py leaves in its work folder).

A font check is the first character shown in each font of the original: kept when the copy shows that
character in the same font. A character check is one property (bold, size, colour, underline kind, ...) of one
run of the original, counted where the original or the copy sets it: kept when both give it the same value.
A paragraph loses its line spacing or tab stops when the copy shows that paragraph with other ones.

Usage: shares.py WORK [--peer PROGRAM]
  WORK is compare.py's --work folder (its fodt/ holds NAME.fodt and NAME~saved.fodt).
  --peer abiword: rewrite the originals of WORK/original with `abiword --to=rtf` instead and compare those.
"""

import argparse
import difflib
import os
import shutil
import subprocess
import sys

import formats

SAVED_SUFFIX = "~saved"
PARAGRAPH_KEYS = ("line", "at-least", "line-spacing", "before", "after", "tabs")


class Characters(formats.Facts):
    """Every character of the text with its look, and every paragraph's facts, as formats.Facts sees them."""

    def __init__(self, root):
        self.characters = []  # (character, {key: value})
        self.paragraphs = []  # (first character's index, {key: value})
        super().__init__(root)

    def paragraph(self, p, depth):
        before = len(self.lines)
        super().paragraph(p, depth)
        facts = look_facts(self.lines[before].split(": ", 1)[1])
        self.paragraphs.append((len(self.characters), facts))
        runs = []
        self.runs(p, self.styles.chain("paragraph", p.get(formats.q("text:style-name"))), runs)
        for text, look in runs:
            facts = look_facts(look)
            for c in text:
                self.characters.append((c, facts))
        self.characters.append(("\n", {}))


def look_facts(look):
    """{key: value} of formats' "key=value key=value" line, whose values may hold blanks."""
    facts = {}
    key = None
    for item in look.split():
        if "=" in item:
            key, value = item.split("=", 1)
            facts[key] = value
        elif key is not None:
            facts[key] += " " + item
    return facts


def read(path):
    return Characters(formats.ET.parse(path).getroot())


def matched(original, other):
    """{index in original: index in other} of the characters the two texts share."""
    a = "".join(c for c, _ in original.characters)
    b = "".join(c for c, _ in other.characters)
    pairs = {}
    for block in difflib.SequenceMatcher(None, a, b, autojunk=False).get_matching_blocks():
        for k in range(block.size):
            pairs[block.a + k] = block.b + k
    return pairs


def shares(original_path, other_path):
    original, other = read(original_path), read(other_path)
    pairs = matched(original, other)
    fonts = [0, 0]
    characters = [0, 0]
    lost = set()
    seen_fonts = set()
    previous = None
    for index, (c, look) in enumerate(original.characters):
        if c.isspace():
            continue
        theirs = other.characters[pairs[index]][1] if index in pairs else None
        family = look.get("family")
        if family not in seen_fonts:
            seen_fonts.add(family)
            fonts[1] += 1
            fonts[0] += theirs is not None and theirs.get("family") == family
        if look == previous:
            continue  # one run: its facts are counted once
        previous = look
        for key in sorted(set(look) | set(theirs or {})):
            if key == "family":
                continue
            characters[1] += 1
            characters[0] += theirs is not None and look.get(key) == theirs.get(key)
    others = {start: facts for start, facts in other.paragraphs}
    for start, facts in original.paragraphs:
        if start in pairs:
            mine = others.get(pairs[start])
            for key in PARAGRAPH_KEYS:
                if mine is not None and facts.get(key) != mine.get(key):
                    lost.add(key)
    return fonts, characters, sorted(lost)


def abiword_copies(work):
    """Each original of WORK rewritten by AbiWord and converted, with it, by LibreOffice: the new work folder."""
    peer = os.path.join(work, "abiword")
    shutil.rmtree(peer, ignore_errors=True)
    os.makedirs(os.path.join(peer, "rtf"))
    files = []
    for name in sorted(os.listdir(os.path.join(work, "original"))):
        source = os.path.join(work, "original", name)
        target = os.path.join(peer, "rtf", os.path.splitext(name)[0] + SAVED_SUFFIX + ".rtf")
        subprocess.run(["abiword", "--to=rtf", "-o", target, source], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120, check=False)
        shutil.copyfile(source, os.path.join(peer, "rtf", name))
        files.append(os.path.join(peer, "rtf", name))
        if os.path.exists(target):
            files.append(target)
    subprocess.run(["soffice", "-env:UserInstallation=file://" + os.path.abspath(os.path.join(work, "profile")),
                    "--headless", "--norestore", "--convert-to", "fodt", "--outdir", os.path.join(peer, "fodt")]
                   + files, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600, check=False)
    return peer


def main():
    arguments = argparse.ArgumentParser()
    arguments.add_argument("work")
    arguments.add_argument("--peer", choices=["abiword"])
    options = arguments.parse_args()
    work = abiword_copies(options.work) if options.peer else options.work
    folder = os.path.join(work, "fodt")
    total_fonts = [0, 0]
    total_characters = [0, 0]
    losing = 0
    print("%-44s %13s %13s  %s" % ("file", "fonts", "characters", "paragraph facts lost"))
    for name in sorted(os.listdir(folder)):
        stem, extension = os.path.splitext(name)
        if extension != ".fodt" or stem.endswith(SAVED_SUFFIX):
            continue
        copy = os.path.join(folder, stem + SAVED_SUFFIX + ".fodt")
        if not os.path.exists(copy):
            print("%-44s no copy" % stem)
            continue
        fonts, characters, lost = shares(os.path.join(folder, name), copy)
        for total, part in ((total_fonts, fonts), (total_characters, characters)):
            total[0] += part[0]
            total[1] += part[1]
        losing += bool(lost)
        print("%-44s %6d/%-6d %6d/%-6d  %s" % (stem, fonts[0], fonts[1], characters[0], characters[1], " ".join(lost)))

    def share(part):
        return 100.0 * part[0] / part[1] if part[1] else 100.0
    print("fonts of first occurrences kept: %.1f %% (%d of %d); character facts kept: %.1f %% (%d of %d); "
          "files losing line spacing or tab stops: %d" % (share(total_fonts), total_fonts[0], total_fonts[1],
                                                          share(total_characters), total_characters[0],
                                                          total_characters[1], losing))
    return 0


if __name__ == "__main__":
    sys.exit(main())
