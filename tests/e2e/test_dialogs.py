"""The questions and errors a person meets: Save As over an existing file answered No and then Yes (the file's
bytes before and after), and an Open of a name that does not exist, with its error box titled with the
program's name, closed with Enter, and the document left as it was."""

import os

from session import TITLE, check, main, wait_for
from test_documents import file_dialog

OLD = b"an older file, not RTF\n"


def save_as(desktop, path):
    desktop.menu("alt+Cyrillic_ef", "Cyrillic_ka")  # Файл > Сохранить &как...
    file_dialog(desktop, path, "Save As")


def overwrite_answered_no_then_yes(desktop):
    target = desktop.path("existing.txt")
    with open(target, "wb") as f:
        f.write(OLD)
    desktop.type("Новый текст")
    save_as(desktop, target)
    desktop.wait_active_titled("Confirm", "the overwrite question")
    desktop.key("alt+n")
    desktop.wait_main_active()
    check(open(target, "rb").read() == OLD, "No leaves the existing file untouched")

    save_as(desktop, target)
    desktop.wait_active_titled("Confirm", "the overwrite question again")
    desktop.key("Return")  # Yes is the default button
    desktop.wait_main_active()
    data = wait_for(lambda: open(target, "rb").read() != OLD and open(target, "rb").read(), "Yes to rewrite it")
    check(data.startswith(b"{\\rtf1"), "the rewritten .txt file holds RTF: %r" % data[:40])
    check("Новый текст".encode("cp1251") not in data and b"\\'cd\\'ee\\'e2\\'fb\\'e9" in data,
          "the rewritten file holds the document's text as RTF")
    # Save now writes to that name at once
    desktop.key("End")
    desktop.type("!")
    desktop.key("ctrl+s")
    wait_for(lambda: b"!" in open(target, "rb").read(), "Save to write the chosen name without a question")
    check(desktop.active() == desktop.main, "Save after Save As asks nothing")


def failing_open_shows_an_error_box(desktop):
    before = desktop.document_text()
    missing = desktop.path("no such folder/missing.rtf")
    desktop.key("ctrl+o")
    file_dialog(desktop, missing, "Open")
    box = desktop.wait_active_titled(TITLE, "the error box")
    check(box != desktop.main, "the error box is a window of its own")
    check(desktop.geometry(box)[2] > 200, "the error box is wide enough for its message")
    desktop.key("Return")
    desktop.wait_main_active()
    desktop.expect_text(before, "a failing Open leaves the document as it was")
    check(desktop.title(desktop.main) == TITLE, "the caption stays the product name")


def test(desktop):
    desktop.launch()
    overwrite_answered_no_then_yes(desktop)
    failing_open_shows_an_error_box(desktop)
    desktop.key("alt+F4")
    check(desktop.exit_code() == 0, "Alt+F4 ends the program with exit code 0")


if __name__ == "__main__":
    main(test)
