"""The window on the screen and its neighbours on the desktop: the main window at its design size with the tool
bar's buttons, the clock and the status bar where the layout puts them; text copied in and out through the X
clipboard with xclip; the on-top option in openbox's above band; the About box opened from the ? menu and closed."""

from session import CLIENT_HEIGHT, CLIENT_WIDTH, STATUS_HEIGHT, TITLE, TOOLBAR_HEIGHT, Picture, check, main, wait_for

BUTTONS = [5, 28, 51, 90, 113, 136]  # Left of each tool button with a picture, 23 wide
GAPS = [(74, 90), (159, 343)]  # separators: nothing drawn
CLOCK_LEFT = 343


def window_at_design_size(desktop):
    first = Picture(desktop, desktop.main)
    clock = (CLOCK_LEFT, first.height - CLIENT_HEIGHT + 2, CLIENT_WIDTH, first.height - CLIENT_HEIGHT + 24)
    # the clock is blank until its first tick
    picture = wait_for(lambda: next((p for p in [Picture(desktop, desktop.main)] if p.dark(*clock) > 0), None),
                       "the clock's first tick")
    check(picture.width == CLIENT_WIDTH, "the window is %d wide, the layout says %d" % (picture.width, CLIENT_WIDTH))
    menu = picture.height - CLIENT_HEIGHT
    check(10 < menu < 40, "a menu bar above a client area of %d: window %d high" % (CLIENT_HEIGHT, picture.height))
    bar_top, bar_bottom = menu, menu + TOOLBAR_HEIGHT
    for left in BUTTONS:
        check(picture.dark(left + 3, bar_top + 4, left + 20, bar_top + 20) > 0,
              "the tool button at %d shows its picture" % left)
    for left, right in GAPS:
        check(picture.dark(left + 1, bar_top + 2, right - 1, bar_bottom - 2) == 0,
              "nothing is drawn between %d and %d on the tool bar" % (left, right))
    status_top = picture.height - STATUS_HEIGHT
    check(picture.colours(10, bar_bottom + 4, 380, status_top - 4) == {(255, 255, 255)},
          "the empty editor fills the band between the tool bar and the status bar")
    status = picture.colours(0, status_top + 1, 360, picture.height - 1)
    check((255, 255, 255) not in status and picture.dark(0, status_top, 360, picture.height) == 0,
          "the status bar is the bottom %d pixels, empty" % STATUS_HEIGHT)
    shown = picture.colours(*clock)
    wait_for(lambda: Picture(desktop, desktop.main).colours(*clock) != shown, "the clock to tick again")


def clipboard_both_ways(desktop):
    desktop.set_clipboard("из другой программы")
    desktop.paste()
    desktop.expect_text("из другой программы", "Ctrl+V pastes the text from xclip")
    desktop.key("ctrl+End")
    desktop.type(" и своё")
    desktop.key("shift+Home", "ctrl+c")
    wait_for(lambda: desktop.clipboard() == "из другой программы и своё", "the copied line to reach xclip -o")
    desktop.key("End")


def on_top_in_the_above_band(desktop):
    check("_NET_WM_STATE_ABOVE" not in desktop.wm_state(desktop.main), "the window starts in the normal band")
    desktop.menu("alt+Cyrillic_ve", "Cyrillic_ha")  # Вид > Повер&х остальных окон
    # the switch makes a new native window
    desktop.main = wait_for(lambda: next((w for w in [desktop.window_named("^" + TITLE + "$")]
                                          if w and "_NET_WM_STATE_ABOVE" in desktop.wm_state(w)), None),
                            "the main window in the above band")
    desktop.wait_main_active()
    desktop.expect_text("из другой программы и своё", "the document survives the switch")
    desktop.menu("alt+Cyrillic_ve", "Cyrillic_ha")
    desktop.main = wait_for(lambda: next((w for w in [desktop.window_named("^" + TITLE + "$")]
                                          if w and "_NET_WM_STATE_ABOVE" not in desktop.wm_state(w)), None),
                            "the main window back in the normal band")
    desktop.wait_main_active()


def about_box(desktop):
    desktop.menu("alt+question", "Cyrillic_o")  # ? > &О программе
    box = desktop.wait_active_titled("About", "the About box")
    x, y, width, height = desktop.geometry(box)
    check((width, height) == (298, 209), "the About box is 298 x 209, not %d x %d" % (width, height))
    # Keys reach the program in order: had Esc closed the box, Ctrl+N and Enter would change the document.
    desktop.key("Escape", "ctrl+n", "Return")
    desktop.wait_main_active()
    wait_for(lambda: "IsViewable" not in desktop.run(["xwininfo", "-id", str(box)]).stdout,
             "Enter to close the About box")
    desktop.expect_text("из другой программы и своё", "Esc and Ctrl+N in the About box leave the document alone")


def test(desktop):
    desktop.launch()
    window_at_design_size(desktop)
    clipboard_both_ways(desktop)
    on_top_in_the_above_band(desktop)
    about_box(desktop)
    desktop.key("alt+F4")
    check(desktop.exit_code() == 0, "Alt+F4 ends the program with exit code 0")


if __name__ == "__main__":
    main(test)
