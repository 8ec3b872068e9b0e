#!/usr/bin/env python3
"""Opening and saving a document full of fields that name files, programs and addresses touches none of them.

Runs corpus-resave (which opens and saves a file as the editor does) under strace -f, tracing every call on
files and sockets, and fails if any call names a field's target, if anything but the output folder is
written, or if a socket other than the C library's local name-service one is opened.
Usage: inert-fields.py RESAVE WORK-FOLDER
"""
import os
import re
import shutil
import subprocess
import sys


def document(folder):
    secret = os.path.join(folder, "secret.txt")
    picture = os.path.join(folder, "picture.png")
    return ("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}{\\*\\template " + folder + "/template.dot}\r\n"
            "\\pard {\\field{\\*\\fldinst INCLUDETEXT \"" + secret + "\"}{\\fldrslt old text}}\\par\r\n"
            "\\pard {\\field{\\*\\fldinst INCLUDEPICTURE \"" + picture + "\" \\\\d}{\\fldrslt }}\\par\r\n"
            "\\pard {\\field{\\*\\fldinst INCLUDEPICTURE \"http://inert-host.invalid/p.png\"}{\\fldrslt }}\\par\r\n"
            "\\pard {\\field{\\*\\fldinst HYPERLINK \"http://inert-host.invalid/page\"}{\\fldrslt link}}\\par\r\n"
            "\\pard {\\field{\\*\\fldinst HYPERLINK \"file://" + secret + "\"}{\\fldrslt file link}}\\par\r\n"
            "\\pard {\\field{\\*\\fldinst DDEAUTO \"cmd\" \"/c touch " + folder + "/dde-ran\"}{\\fldrslt dde}}\\par\r\n"
            "\\pard {\\field{\\*\\fldinst LINK Excel.Sheet.8 \"" + folder + "/sheet.xls\" \"\" \\\\a}{\\fldrslt n}}\\par\r\n"
            "\\pard {\\object\\objautlink\\objupdate{\\*\\objclass Package}{\\*\\objdata 0102}"
            "{\\*\\objalias " + secret + "}{\\result shown}}\\par}\r\n")


def main():
    resave, work = sys.argv[1], os.path.abspath(sys.argv[2])
    shutil.rmtree(work, ignore_errors=True)
    targets = os.path.join(work, "targets")
    output = os.path.join(work, "saved")
    os.makedirs(targets)
    os.makedirs(output)
    with open(os.path.join(targets, "secret.txt"), "w") as f:
        f.write("SECRET\n")
    shutil.copy(os.path.join(os.path.dirname(__file__), "..", "richedit", "data", "square.png"),
                os.path.join(targets, "picture.png"))
    source = os.path.join(work, "fields.rtf")
    with open(source, "w") as f:
        f.write(document(targets))
    trace = os.path.join(work, "trace")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = subprocess.run(["strace", "-f", "-qq", "-e", "trace=file,network", "-o", trace, resave, output, source],
                         env=env, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        sys.exit("resave failed: " + run.stderr)
    faults = []
    with open(trace) as f:
        calls = f.read().splitlines()
    for call in calls:
        if "inert-host" in call or targets in call:
            faults.append("names a field's target: " + call)
        if re.search(r"socket\((AF_INET|AF_INET6|AF_PACKET|AF_NETLINK)", call):
            faults.append("opens a network socket: " + call)
        if "connect(" in call and "/var/run/nscd/socket" not in call:
            faults.append("connects: " + call)
        written = re.search(r'open(?:at)?\(.*?"([^"]+)", [^)]*O_(?:WRONLY|RDWR)', call)
        if written and not written.group(1).startswith(output) and not written.group(1).startswith("/dev/"):
            faults.append("writes outside the output folder: " + call)
    if os.path.exists(os.path.join(targets, "dde-ran")):
        faults.append("a DDE field ran its command")
    saved = open(os.path.join(output, "fields.rtf"), encoding="latin-1").read()
    for kept in ("INCLUDETEXT", "INCLUDEPICTURE", "DDEAUTO", "HYPERLINK \"http://inert-host.invalid/page\"",
                 "\\objautlink", "{\\fldrslt old"):
        if kept not in saved:
            faults.append("the saved copy lost " + kept)
    if "SECRET" in saved:
        faults.append("the saved copy holds the included file's text")
    print("%d traced calls" % len(calls))
    for fault in faults:
        print("FAULT: " + fault)
    sys.exit(1 if faults else 0)


main()
