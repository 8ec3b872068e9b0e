"""Saving over files a person already has: one with a second hard link (both names get the new text, the file
keeps its inode, permission bits and extended attribute), and one in a folder made immutable with chattr +i,
where no new file can be made but the file itself can be written. Nothing is left beside either file."""

import os
import subprocess

from session import check, main, wait_for
from test_documents import file_dialog

OLD = b"{\\rtf1 old text\\par}"


def open_file(desktop, path):
    desktop.open_file(path, file_dialog)


def holds_files_in(desktop, folder):
    """Whether the program has a file of `folder` open (its unnamed temporaries too, shown as "folder/#N")."""
    fds = "/proc/%d/fd" % desktop.app.pid
    for fd in os.listdir(fds):
        try:
            target = os.readlink(os.path.join(fds, fd))
        except OSError:
            continue
        if target.startswith(folder + os.sep):
            return True
    return False


def edit_and_save(desktop, path):
    desktop.key("ctrl+End")
    desktop.type(" plus new")
    desktop.key("ctrl+s")
    data = wait_for(lambda: b"plus new" in open(path, "rb").read() and open(path, "rb").read(), "the saved text")
    check(b"old text" in data, "the saved file holds the opened text with the typed text: %r" % data[-80:])
    # The text shows in the file before the save has ended (a file written in place, then flushed); while it
    # runs, a close request is taken as cancelling it, not as closing the window.
    folder = os.path.dirname(path)
    wait_for(lambda: not holds_files_in(desktop, folder), "the save to end (its files in %s closed)" % folder)
    return data


def hard_linked_file(desktop):
    path, other = desktop.path("shared.rtf"), desktop.path("second name.rtf")
    with open(path, "wb") as f:
        f.write(OLD)
    os.chmod(path, 0o640)
    os.link(path, other)
    os.setxattr(path, "user.skripta.note", b"kept")
    before = os.stat(path)
    open_file(desktop, path)
    data = edit_and_save(desktop, path)
    after = os.stat(path)
    check(open(other, "rb").read() == data, "the second name reads the saved text too")
    check((after.st_ino, after.st_nlink) == (before.st_ino, 2), "the file keeps its inode and both its names")
    check(after.st_mode == before.st_mode, "the permission bits stay %o, not %o" % (before.st_mode, after.st_mode))
    check(os.getxattr(path, "user.skripta.note") == b"kept", "the extended attribute stays")
    leftovers = [n for n in os.listdir(desktop.work) if n.startswith(".shared.rtf~")]
    check(not leftovers, "nothing beside the file: %s" % leftovers)


def immutable_folder(desktop):
    folder = desktop.path("locked")
    os.mkdir(folder)
    path = os.path.join(folder, "kept.rtf")
    with open(path, "wb") as f:
        f.write(OLD)
    if subprocess.run(["chattr", "+i", folder], capture_output=True).returncode != 0:
        print("skipped: chattr +i is refused here (it needs root and a file system with the flag)")
        return
    try:
        open_file(desktop, path)
        edit_and_save(desktop, path)
        check(desktop.active() == desktop.main, "no error box: the file in the locked folder was saved")
        check(os.listdir(folder) == ["kept.rtf"], "nothing else in the folder: %s" % os.listdir(folder))
    finally:
        subprocess.run(["chattr", "-i", folder])


def test(desktop):
    desktop.launch()
    hard_linked_file(desktop)
    immutable_folder(desktop)
    desktop.key("alt+F4")
    check(desktop.exit_code() == 0, "Alt+F4 ends the program with exit code 0")


if __name__ == "__main__":
    main(test)
