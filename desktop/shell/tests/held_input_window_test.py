"""Clicks made while a command holds the window are not played back when it answers.

usage: held_input_window_test.py APP --fixtures DIR

One launch of the program with --automation only, under Xvfb with openbox; GTK's own chooser is
answered and the page is clicked through xdotool, as a person does. The 352-page book is exported
2-up; a few seconds into the export's work 导出 is clicked twice and a source-page cell once. When
the export answers, no second save dialog comes up and the selection is what it was; clicks made
after the answer work as always.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialog_close_test import OPEN, Run  # noqa: E402
from dialog_hold_stress import MAIN_TITLE, answer_dialog, press, wait_for_dialog, xdotool  # noqa: E402

# Into the export's work before the clicks, and how long a dialog that the clicks opened
# would take to come up after the answer.
INTO_WORK_S = 2.0
NO_DIALOG_S = 3.0
EXPORT_BUTTON = '[data-ribbon-command="export"]'
RECT = "const r = document.querySelector(arguments[0]).getBoundingClientRect(); return [r.x, r.y, r.width, r.height];"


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
    if os.path.exists(target):
        raise AssertionError("the export had ended before the clicks; nothing was checked")
    print("clicked 导出 twice and page 5 while the export worked", flush=True)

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
    if faults:
        raise AssertionError("; ".join(faults))
    print(f"after the answer: no dialog, the selection still reads {before!r}", flush=True)

    clicker.click(button)
    xdotool(run.env, "windowactivate", "--sync", wait_for_dialog(run.env))
    press(run.env, "Escape")
    run.shown(status="已取消导出")
    clicker.click(page_5)
    run.shown(selected=[5])
    print("after the answer: 导出 opened its dialog and page 5 was selected", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("--fixtures", required=True)
    args = parser.parse_args()
    for tool in ("xdotool", "openbox"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing (scripts/install-deps.sh installs it)")

    failed = None
    with tempfile.TemporaryDirectory(prefix="pagora-held-input-") as temp:
        out = os.path.join(temp, "out")
        os.makedirs(out)
        book = shutil.copy(os.path.join(args.fixtures, "long-352.pdf"), temp)
        blocker = os.path.join(temp, "no-cache")
        open(blocker, "w").close()
        os.environ["FOLVIO_PDFIUM_CACHE_DIR"] = os.path.join(blocker, "pdfium")
        run = Run(os.path.abspath(args.app), os.path.join(temp, "stderr.txt"))
        try:
            check(run, book, out)
        except AssertionError as e:
            failed = str(e)
        finally:
            run.close()
    print(f"FAILED: {failed}" if failed else "clicks made while the export held the window were dropped")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
