"""Documents as a person handles them: typing Cyrillic and Latin text, Ctrl+S on a new document and a path typed
into the Save dialog, the File menu's items by their accelerators (Alt+Ф, then a letter), opening our own RTF, a
UTF-8 and a Windows-1251 plain-text file, and Alt+F4 with the exit code."""

import os

from session import TITLE, FileEvents, check, main, wait_for

TEXT = "Привет, мир! Hello, world 123"


def file_dialog(desktop, path, title):
    """Types a full path into the file dialog that is open now and accepts it."""
    desktop.wait_active_titled(title)
    desktop.key("ctrl+a")  # the dialog may propose the name chosen last time
    desktop.type(path)
    desktop.key("Return")


def save_new_document_with_ctrl_s(desktop):
    desktop.type(TEXT)
    desktop.expect_text(TEXT, "the typed text is in the editor")
    target = desktop.path("letter.rtf")
    desktop.key("ctrl+s")
    file_dialog(desktop, target, "Save As")
    desktop.wait_main_active()
    data = wait_for(lambda: os.path.exists(target) and open(target, "rb").read(), "the saved file")
    check(data.startswith(b"{\\rtf1"), "the saved file holds RTF: %r" % data[:40])
    # Cyrillic goes out as code-page escapes or \uN; the Latin part stays readable
    check(b"Hello, world 123" in data, "the Latin text is in the file")
    check(b"\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2" in data or b"\\u1055" in data, "the Cyrillic text is in the file")
    check(desktop.title(desktop.main) == TITLE, "the caption stays the product name after Save")
    return target, data


def save_again_writes_without_asking(desktop, target):
    desktop.key("End")
    desktop.type(" ещё")
    desktop.key("ctrl+s")
    wait_for(lambda: "ещё".encode("cp1251") not in open(target, "rb").read()
             and b"\\'e5\\'f9\\'b8" in open(target, "rb").read(), "Save to rewrite the named file")
    check(desktop.active() == desktop.main, "Save of a named document asks nothing")


def new_then_open_by_accelerators(desktop, target):
    desktop.menu("alt+Cyrillic_ef", "Cyrillic_a")  # Файл > Созд&ать
    desktop.type("#")  # an empty editor copies nothing: what is typed now must be all there is
    desktop.expect_text("#", "File > New empties the editor")
    desktop.key("BackSpace")
    events = FileEvents(os.path.dirname(target))
    desktop.menu("alt+Cyrillic_ef", "Cyrillic_o")  # Файл > &Открыть
    file_dialog(desktop, target, "Open")
    events.wait(os.path.basename(target), "the program to read " + target)
    events.close()
    desktop.wait_main_active()
    desktop.expect_text(TEXT + " ещё", "the saved document opens again")


def open_plain_text(desktop, name, data, expected):
    path = desktop.path(name)
    with open(path, "wb") as f:
        f.write(data)
    desktop.open_file(path, file_dialog)
    desktop.expect_text(expected, "%s opens as its text" % name)


def exit_with_alt_f4(desktop):
    desktop.key("alt+F4")
    check(desktop.exit_code() == 0, "Alt+F4 ends the program with exit code 0")


def test(desktop):
    desktop.launch()
    check(desktop.title(desktop.main) == TITLE, "the caption is " + TITLE)
    target, _ = save_new_document_with_ctrl_s(desktop)
    save_again_writes_without_asking(desktop, target)
    new_then_open_by_accelerators(desktop, target)
    lines = "Строка первая\nline two\r\nтретья"
    # what the editor hands the clipboard: one line break per line, whatever the file used
    expected = "Строка первая\nline two\nтретья"
    open_plain_text(desktop, "utf8.txt", lines.encode("utf-8"), expected)
    open_plain_text(desktop, "cp1251.txt", lines.encode("cp1251"), expected)
    check(desktop.title(desktop.main) == TITLE, "the caption stays the product name after Open")
    exit_with_alt_f4(desktop)


if __name__ == "__main__":
    main(test)
