"""The display going away under the program: the X server ending (as at log-off) and the connection cut by
`xdotool windowkill`. Each time the program must end at once with the status Qt gives for a lost display (1),
by its own exit, not by a signal, and leave no core file behind. The status is checked against a plain Qt
window killed the same way, so a change of Qt's status shows as a change here, not as a failure of ours."""

import os
import resource
import signal
import subprocess
import sys

from session import Desktop, Failure, check, wait_for

LOST_MESSAGE = "The X11 connection broke"


def end_the_server(desktop):
    desktop.session.server.send_signal(signal.SIGTERM)


def kill_the_window(desktop):
    desktop.run(["xdotool", "windowkill", str(desktop.main)])


def lost_display_status(desktop, program, cut):
    """Starts `program` on the desktop, cuts its display with `cut`, returns (exit status, standard error)."""
    desktop.app = desktop.session.spawn([program], cwd=desktop.work, stderr=subprocess.PIPE)
    desktop.main = wait_for(lambda: desktop.window_named("."), "the plain window")
    cut(desktop)
    try:
        status = desktop.app.wait(10)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end after its display went away")
    return status, desktop.app.stderr.read().decode(errors="replace")


def about_box_open(desktop):
    desktop.key("alt+question", "Cyrillic_o")  # ? > О программе
    desktop.wait_active_titled("About", "the About box")


def case(quillapp, reference, cut, what, before=None):
    # A crash would leave a core file in the program's folder: let one be written, then look for it.
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
    expected = None
    for program in (reference, quillapp):
        desktop = Desktop(program)
        try:
            desktop.start()
            if program == quillapp:
                desktop.launch()
                desktop.type("text that is lost")
                if before:
                    before(desktop)
                cut(desktop)
                try:
                    status = desktop.app.wait(10)
                except subprocess.TimeoutExpired:
                    raise Failure("%s: the program did not end after its display went away" % what)
                errors = desktop.app.stderr.read().decode(errors="replace")
                cores = [n for n in os.listdir(desktop.work) if n.startswith("core")]
                check(status >= 0, "%s: the program died of signal %d (%s)" % (what, -status, errors.strip()))
                check(status == expected, "%s: exit status %d, a plain Qt window gives %d" % (what, status, expected))
                check(LOST_MESSAGE in errors, "%s: Qt's own message on standard error: %r" % (what, errors))
                check("Segmentation" not in errors, "%s: no crash report: %r" % (what, errors))
                check(not cores, "%s: no core file: %s" % (what, cores))
            else:
                expected, _ = lost_display_status(desktop, program, cut)
                check(expected > 0, "%s: a plain Qt window ends with a failure status, got %d" % (what, expected))
        finally:
            desktop.stop()


def main(argv=sys.argv):
    quillapp, reference = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    try:
        case(quillapp, reference, end_the_server, "the X server ends")
        case(quillapp, reference, kill_the_window, "xdotool windowkill")
        case(quillapp, reference, end_the_server, "the X server ends under the modal About box", about_box_open)
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)
    print("PASS")
    sys.exit(0)


if __name__ == "__main__":
    main()
