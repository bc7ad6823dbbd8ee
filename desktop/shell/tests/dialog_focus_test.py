"""A keyboard user who answers a file dialog finds the focus on the button that opened it.

usage: dialog_focus_test.py APP --fixtures DIR

One launch of the program with --automation only, under Xvfb with openbox. The page and GTK's own
chooser get real key presses through xdotool: Tab to 打开 PDF or 导出, Enter, then the chooser is
cancelled with Escape or answered with a path. Once the command's flow has ended, the button that
had the focus has it again, and the next Tab goes on from it rather than from the page's top.
"""
import collections
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialog_close_test import run_suite, type_into_dialog  # noqa: E402
from dialog_hold_stress import MAIN_TITLE, press, xdotool  # noqa: E402
from frontend_page import Page  # noqa: E402

FOCUSED = """
const e = document.activeElement;
return e && e !== document.body ? e.getAttribute("data-ribbon-command") || e.outerHTML.slice(0, 80) : "body";
"""
# Whether the focused element comes after the button in the page's order (-1 before, 1 after, 0 it).
ORDER = """
const target = document.querySelector(`[data-ribbon-command="${arguments[0]}"]`);
const e = document.activeElement;
if (e === target) return 0;
return target.compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING ? 1 : -1;
"""
MAX_TABS = 60

# button: the ribbon command focused; keys: typed in the chooser (strings are keys, a one-element
# tuple is text); then: what the page shows once the flow has ended.
Case = collections.namedtuple("Case", "what button keys then")


def cases(paper, out):
    written = os.path.join(out, "paper.pdf")
    return [
        Case("open of a paper", "open-pdf", ["ctrl+l", (paper,), "Return"],
             {"subtitle": os.path.basename(paper), "status": "排版计划已生成"}),
        Case("export, cancelled", "export", ["Escape"], {"status": "已取消导出"}),
        Case("export, written", "export", ["ctrl+a", (written,), "Return"],
             {"status": f"已导出 7 张排版页，空白位 0 个：{written}"}),
        Case("open, cancelled", "open-pdf", ["Escape"], {"status": "Open PDF was cancelled."}),
    ]


class Keyboard:
    """Key presses to the program's main window, and where the page's focus is."""

    def __init__(self, run):
        self.run = run
        self.env = run.env
        self.page = Page(run.session, timeout=10)
        self.main = xdotool(self.env, "search", "--onlyvisible", "--name", MAIN_TITLE).split()[0]

    def focused(self):
        return self.run.session.execute(FOCUSED)

    def tab_to(self, button):
        """Tabs forward, or back when the focus is past it, until the button has the focus."""
        xdotool(self.env, "windowactivate", "--sync", self.main)
        for _ in range(MAX_TABS):
            order = self.run.session.execute(ORDER, button)
            if order == 0:
                return
            press(self.env, "shift+Tab" if order == 1 else "Tab")
        raise AssertionError(f"{MAX_TABS} Tab presses did not reach {button}; the focus is on {self.focused()}")


def run_case(run, case):
    keyboard = Keyboard(run)
    keyboard.tab_to(case.button)
    press(run.env, "Return")
    type_into_dialog(run.env, case.keys)
    run.shown(**case.then)
    focused = keyboard.page.eventually(keyboard.focused, case.button)
    if focused != case.button:
        raise AssertionError(f"the focus is on {focused}, not on {case.button}")
    # The next Tab goes on from the button.
    press(run.env, "Tab")
    if run.session.execute(ORDER, case.button) != 1:
        raise AssertionError(f"Tab from {case.button} went to {keyboard.focused()}, before it")
    print(f"{case.what}: the focus is back on {case.button}", flush=True)


if __name__ == "__main__":
    run_suite("paper-14.pdf", "pagora-dialog-focus-", cases, run_case, "the focus came back after every dialog")
