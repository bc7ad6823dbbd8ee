"""Clicks and wheel steps made while a command holds the window are not played back when it answers.

usage: held_input_window_test.py APP --fixtures DIR

One launch of the program with --automation only, under Xvfb with openbox; GTK's own chooser is
answered and the page is clicked through xdotool, as a person does. The 352-page book is exported
2-up; a few seconds into the export's work 导出 is clicked twice, a source-page cell once, and the
wheel turned over the source pages. When the export answers, no second save dialog comes up, the
selection is what it was and the pages have not scrolled; input made after the answer works as
always. Last, the display's clock (libfaketime under Xvfb) moves on 25 days after a hold, with no
input in between, past half the range of X's millisecond clock: a click then still selects a page.
"""
import glob
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialog_close_test import OPEN, arguments, book_run  # noqa: E402
from dialog_hold_stress import MAIN_TITLE, answer_dialog, press, wait_for_dialog, xdotool  # noqa: E402

# Into the export's work before the clicks, and how long a dialog that the clicks opened
# would take to come up after the answer.
INTO_WORK_S = 2.0
NO_DIALOG_S = 3.0
EXPORT_BUTTON = '[data-ribbon-command="export"]'
GRID_SCROLL = 'return document.querySelector(".source-page-grid").scrollTop;'
RECT = "const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [r.x, r.y, r.width, r.height];"


# The display's clock runs this far ahead of the machine's, read from a file at every reading.
FAKETIME = glob.glob("/usr/lib/*/faketime/libfaketime.so.1")
WEEKS_LATER = "+25d"


def cell(page):
    return f'.source-page-cell[data-page-index="{page - 1}"]'


class Clicker:
    """Clicks elements of the page where the screen shows them, pressing and letting go as a hand does."""

    def __init__(self, run):
        self.run = run
        main = int(xdotool(run.env, "search", "--onlyvisible", "--name", MAIN_TITLE).split()[0])
        self.origin = run.screen.rect(main)[:2]

    def place(self, css):
        """The element's centre on the screen, read while the page still answers."""
        x, y, w, h = self.run.session.execute(RECT, css)
        return round(self.origin[0] + x + w / 2), round(self.origin[1] + y + h / 2)

    def click(self, at):
        # Not --sync: xdotool would wait for the held window to see the move.
        xdotool(self.run.env, "mousemove", str(at[0]), str(at[1]))
        time.sleep(0.1)
        xdotool(self.run.env, "mousedown", "1")
        time.sleep(0.1)
        xdotool(self.run.env, "mouseup", "1")
        time.sleep(0.2)

    def wheel(self, at, steps):
        """Turns the wheel down over a place, a step at a time."""
        xdotool(self.run.env, "mousemove", str(at[0]), str(at[1]))
        for _ in range(steps):
            time.sleep(0.1)
            xdotool(self.run.env, "click", "5")


def other_dialog(env, timeout):
    """The dialog that came up within `timeout`, or None."""
    try:
        return wait_for_dialog(env, timeout)
    except RuntimeError:
        return None


def check(run, book, out):
    page = run.page
    run.session.execute(OPEN)
    answer_dialog(run.env, wait_for_dialog(run.env), book)
    run.shown(subtitle="long-352.pdf", pageCount="352", status="排版计划已生成")
    before = page.snapshot()["selectedCount"]
    clicker = Clicker(run)
    button, page_5 = clicker.place(EXPORT_BUTTON), clicker.place(cell(5))

    target = os.path.join(out, "book-2up.pdf")
    clicker.click(button)
    dialog = wait_for_dialog(run.env)
    xdotool(run.env, "windowactivate", "--sync", dialog)
    time.sleep(0.5)  # the chooser lists its folder
    press(run.env, "ctrl+a")
    xdotool(run.env, "type", "--delay", "5", target)
    time.sleep(0.3)
    press(run.env, "Return")
    time.sleep(INTO_WORK_S)
    clicker.click(button)
    clicker.click(button)
    clicker.click(page_5)
    clicker.wheel(page_5, 3)
    if os.path.exists(target):
        raise AssertionError("the export had ended before the clicks; nothing was checked")
    print("clicked 导出 twice and page 5 and turned the wheel while the export worked", flush=True)

    run.shown(status=f"已导出 176 张排版页，空白位 0 个：{target}")
    faults = []
    replayed = other_dialog(run.env, NO_DIALOG_S)
    if replayed:
        xdotool(run.env, "windowactivate", "--sync", replayed)
        press(run.env, "Escape")
        faults.append("a second save dialog came up after the export answered")
    selected = page.snapshot()["selectedCount"]
    if selected != before:
        faults.append(f"the selection changed from {before!r} to {selected!r}")
    if (scrolled := run.session.execute(GRID_SCROLL)) != 0:
        faults.append(f"the source pages scrolled by {scrolled} px")
    if faults:
        raise AssertionError("; ".join(faults))
    print(f"after the answer: no dialog, the selection still reads {before!r}, the pages did not scroll", flush=True)

    clicker.click(button)
    xdotool(run.env, "windowactivate", "--sync", wait_for_dialog(run.env))
    press(run.env, "Escape")
    run.shown(status="已取消导出")
    clicker.click(page_5)
    run.shown(selected=[5])
    clicker.wheel(page_5, 1)
    page.wait(lambda: run.session.execute(GRID_SCROLL) > 0, "the wheel to scroll the source pages")
    print("after the answer: 导出 opened its dialog, page 5 was selected and the wheel scrolled", flush=True)


def weeks_later(run, clock):
    """A hold the user sees, then nothing until the clock is 25 days on: a click goes on."""
    run.session.execute(OPEN)
    xdotool(run.env, "windowactivate", "--sync", wait_for_dialog(run.env))
    time.sleep(1.5)
    press(run.env, "Escape")
    run.shown(status="Open PDF was cancelled.")
    time.sleep(1.0)
    with open(clock, "w") as f:
        f.write(WEEKS_LATER)
    time.sleep(0.5)
    clicker = Clicker(run)
    clicker.click(clicker.place(cell(9)))
    try:
        run.shown(selected=[9])
    except AssertionError as e:
        raise AssertionError(f"a click 25 days after a hold: {e}") from None
    print("25 days after a hold, with no input between: a click on page 9 selected it", flush=True)


def main():
    args = arguments()
    if not FAKETIME:
        sys.exit("libfaketime is missing (scripts/install-deps.sh installs it)")
    failures = []
    with tempfile.TemporaryDirectory(prefix="pagora-held-clock-") as temp:
        clock = os.path.join(temp, "offset")
        with open(clock, "w") as f:
            f.write("+0")
        xvfb_env = {"LD_PRELOAD": FAKETIME[0], "FAKETIME_TIMESTAMP_FILE": clock, "FAKETIME_NO_CACHE": "1"}
        with book_run(args, "pagora-held-input-", failures, xvfb_env=xvfb_env) as (run, book, out):
            for step in (lambda: check(run, book, out), lambda: weeks_later(run, clock)):
                try:
                    step()
                except AssertionError as e:
                    failures.append(str(e))
    print(f"FAILED: {'; '.join(failures)}" if failures else "input made while the export held the window was dropped")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
