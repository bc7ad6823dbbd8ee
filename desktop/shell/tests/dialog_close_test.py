"""The real file dialogs leave the screen as soon as they are answered, before the work they start.

usage: dialog_close_test.py APP --fixtures DIR

One launch of the program with --automation only, under Xvfb with openbox; GTK's own chooser is
answered through xdotool as a person does. For each answer, the dialog's window is unmapped and
its rectangle shows the main window again within a bound of the key press, while the command's
work still runs: an export lasts seconds; the open of a document is short, so the program is
stopped the moment it opens the chosen file and the screen is read then. Every command then ends
with its usual result, and the program writes no Gtk-CRITICAL.
"""
import argparse
import collections
import contextlib
import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from array import array

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialog_hold_stress import press, program_pid, wait_for_dialog, xdotool  # noqa: E402
from frontend_page import Page  # noqa: E402
from webdriver_client import Desktop  # noqa: E402

# The dialog leaves within a second after the key on an idle machine (GTK itself takes half
# of it); the bound leaves room for a busy one.
BOUND_S = 2.0
# Of the pixels where the dialog covers a different picture, the share that must show the
# picture from before the dialog: the status line and the buttons change in between.
SHOWS_WINDOW = 0.9
OPEN = 'document.querySelector(\'[data-ribbon-command="open-pdf"]\').click();'
EXPORT = 'document.querySelector(\'[data-ribbon-command="export"]\').click();'


class XWindowAttributes(ctypes.Structure):
    _fields_ = [(n, ctypes.c_int) for n in ("x", "y", "width", "height", "border_width", "depth")] + [
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("class_", ctypes.c_int),
        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
        ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("all_event_masks", ctypes.c_long), ("your_event_mask", ctypes.c_long),
        ("do_not_propagate_mask", ctypes.c_long), ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class XImage(ctypes.Structure):
    _fields_ = [(n, ctypes.c_int) for n in ("width", "height", "xoffset", "format")] + [
        ("data", ctypes.c_void_p)] + [(n, ctypes.c_int) for n in (
            "byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth", "bytes_per_line",
            "bits_per_pixel")]


class Screen:
    """What the X server shows, read through Xlib: whether a window is mapped, and pixels."""
    IS_VIEWABLE = 2
    Z_PIXMAP = 2

    def __init__(self, display):
        x = self.x = ctypes.CDLL("libX11.so.6")
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                            ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_ulong)]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        # A window that is gone is an answer, not an error that ends the process.
        self._ignore = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
        x.XSetErrorHandler(self._ignore)
        self.d = x.XOpenDisplay(display.encode())
        if not self.d:
            raise RuntimeError(f"cannot open display {display}")
        self.root = x.XDefaultRootWindow(self.d)

    def close(self):
        self.x.XCloseDisplay(self.d)

    def _attributes(self, window):
        a = XWindowAttributes()
        return a if self.x.XGetWindowAttributes(self.d, window, ctypes.byref(a)) else None

    def mapped(self, window):
        a = self._attributes(window)
        return a is not None and a.map_state == self.IS_VIEWABLE

    def rect(self, window):
        a = self._attributes(window)
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.d, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                     ctypes.byref(child))
        return x.value, y.value, a.width, a.height

    def grab(self, rect):
        """The pixels of a rectangle of the screen, a 32-bit word each, row by row."""
        x, y, w, h = rect
        image = self.x.XGetImage(self.d, self.root, x, y, w, h, 0xFFFFFFFF, self.Z_PIXMAP)
        try:
            im = image.contents
            if im.bits_per_pixel != 32:
                raise RuntimeError(f"a screen of {im.bits_per_pixel} bits per pixel")
            rows = array("I", ctypes.string_at(im.data, im.bytes_per_line * h))
            stride = im.bytes_per_line // 4
        finally:
            self.x.XDestroyImage(image)
        return rows if stride == w else crop(rows, stride, (0, 0, w, h))


def crop(pixels, width, rect):
    x, y, w, h = rect
    part = array("I")
    for r in range(y, y + h):
        part.extend(pixels[r * width + x:r * width + x + w])
    return part


def shows_before(now, dialog, before, step=3):
    """Of every `step`-th pixel where the dialog differs from the picture before it, the share
    that shows that picture now."""
    covered = like = 0
    for a, d, b in zip(now[::step], dialog[::step], before[::step]):
        if d != b:
            covered += 1
            like += a == b
    return like / covered if covered else 0.0


class OpenWatch:
    """Reports when some process opens a file (inotify)."""
    IN_OPEN = 0x20
    IN_NONBLOCK_CLOEXEC = 0o4000 | 0o2000000

    def __init__(self, path):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(self.IN_NONBLOCK_CLOEXEC)
        if self.fd < 0 or libc.inotify_add_watch(self.fd, path.encode(), self.IN_OPEN) < 0:
            raise OSError(ctypes.get_errno(), "inotify")

    def wait(self, timeout):
        return bool(select.select([self.fd], [], [], timeout)[0])

    def close(self):
        os.close(self.fd)


def type_into_dialog(env, keys):
    """Waits for the dialog and types into it: strings are keys, a one-element tuple is text; the
    dialog's window."""
    window = wait_for_dialog(env)
    xdotool(env, "windowactivate", "--sync", window)
    time.sleep(0.5)  # the chooser lists its folder
    for step in keys:
        if isinstance(step, str):
            press(env, step)
        else:
            xdotool(env, "type", "--delay", "5", step[0])
        time.sleep(0.3)
    return window


class Run:
    """The program in a display with openbox, its standard error kept in `log`; `env` adds to
    its environment, `xvfb_env` to the display's."""

    def __init__(self, app, log, env=None, xvfb_env=None):
        self.log = log
        self.desktop = Desktop(env, xvfb_env=xvfb_env)
        self.env = self.desktop.env
        self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.session = self.screen = None
        try:
            time.sleep(0.5)
            # A shell in between keeps the program's standard error, which the driver drops.
            self.session = self.desktop.start("/bin/sh", ("-c", 'exec "$0" --automation 2>>"$1"', app, log))
            self.pid = program_pid(self.desktop.driver.pid)
            self.page = Page(self.session, timeout=120)
            self.page.wait(lambda: self.session.execute("return document.readyState") == "complete", "the page")
            self.shown(status="排版计划已生成")  # the sample plan of the empty window
            self.screen = Screen(self.env["DISPLAY"])
        except Exception:
            self.close()
            raise

    def close(self):
        if self.screen is not None:
            self.screen.close()
        if self.session is not None:
            self.session.close()
        self.wm.terminate()
        self.wm.wait()
        self.desktop.stop()

    def settled_screen(self, timeout=30):
        """The whole screen once the window shows its page (the empty window is one colour)
        and a second passes without a change (cards and thumbnails fade in)."""
        full = self.screen.rect(self.screen.root)
        looks = [self.screen.grab(full)]
        end = time.time() + timeout
        while time.time() < end:
            time.sleep(0.5)
            looks = looks[-2:] + [self.screen.grab(full)]
            if len(looks) == 3 and looks[0] == looks[1] == looks[2] and len(set(looks[2][::97])) > 100:
                return looks[2], full[2]
        raise AssertionError("the screen did not settle")

    def dialog_up(self, click, keys):
        """Opens a dialog from the page and readies the answer; the dialog, its rectangle, and
        that rectangle with the dialog and before it."""
        before, width = self.settled_screen()
        self.session.execute(click)
        window = int(type_into_dialog(self.env, keys))
        rect = self.screen.rect(window)
        return window, rect, self.screen.grab(rect), crop(before, width, rect)

    def gone(self, window, rect, dialog, before):
        """Whether the dialog is off the screen, and how much of its rectangle shows the window."""
        share = shows_before(self.screen.grab(rect), dialog, before)
        return not self.screen.mapped(window) and share >= SHOWS_WINDOW, share

    def answer(self, window, rect, dialog, before, key, still_running):
        """Presses `key`, then polls until the dialog is off the screen; seconds taken."""
        start = time.time()
        press(self.env, key)
        while True:
            seconds = time.time() - start
            off, share = self.gone(window, rect, dialog, before)
            if off:
                if not still_running():
                    raise AssertionError(f"the work had ended when the dialog left, {seconds:.2f} s after {key}")
                return seconds
            if seconds > BOUND_S:
                raise AssertionError(f"{seconds:.2f} s after {key} the dialog is mapped: "
                                     f"{self.screen.mapped(window)}, its area shows the window: {share:.0%}")
            time.sleep(0.02)

    def answer_held(self, window, rect, dialog, before, key, chosen):
        """Presses `key` and stops the program as it opens `chosen`, where the command's work
        begins; reads the screen while it is stopped. Seconds from the key to the work."""
        watch = OpenWatch(chosen)
        try:
            start = time.time()
            press(self.env, key)
            if not watch.wait(BOUND_S):
                raise AssertionError(f"the program did not open {chosen} within {BOUND_S} s of {key}")
            os.kill(self.pid, signal.SIGSTOP)
            seconds = time.time() - start
        finally:
            watch.close()
        try:
            # The window manager and the server are not stopped: they get a moment to finish.
            end = time.time() + 0.5
            while not (result := self.gone(window, rect, dialog, before))[0] and time.time() < end:
                time.sleep(0.02)
            if not result[0]:
                raise AssertionError(f"as the work began, {seconds:.2f} s after {key}, the dialog is mapped: "
                                     f"{self.screen.mapped(window)}, its area shows the window: {result[1]:.0%}")
        finally:
            os.kill(self.pid, signal.SIGCONT)
        return seconds

    def shown(self, **want):
        got = self.page.shown(**want)
        if got != want:
            raise AssertionError(f"the page shows {got}, not {want}")


Case = collections.namedtuple("Case", "what workflow click keys key work_opens absent_while_working then")


def cases(book, out):
    """Typed keys are strings, typed text is a one-element tuple. The open's work begins with
    opening the chosen file; an export's file appears when its work ends."""
    duplex, base = (os.path.join(out, name) for name in ("duplex.pdf", "book.pdf"))
    front, back = (os.path.join(out, f"book-{side}.pdf") for side in ("front", "back"))
    return [
        Case("open, cancelled", None, OPEN, [], "Escape", None, None, {"status": "Open PDF was cancelled."}),
        Case("open of a 352-page book", None, OPEN, ["ctrl+l", (book,)], "Return", book, None,
             {"subtitle": "long-352.pdf", "pageCount": "352", "status": "排版计划已生成"}),
        Case("export, cancelled", None, EXPORT, [], "Escape", None, None, {"status": "已取消导出"}),
        Case("export of the book, 2-up", None, EXPORT, ["ctrl+a", (duplex,)], "Return", None, duplex,
             {"status": f"已导出 176 张排版页，空白位 0 个：{duplex}"}),
        Case("front/back export of the book", "manualSimplex", EXPORT, ["ctrl+a", (base,)], "Return", None, front,
             {"status": f"已导出两个 PDF。正面文件：{front}；背面文件：{back}。请先打印正面文件，翻面后打印背面文件。"}),
    ]


def run_case(run, case):
    if case.workflow:
        run.page.choose("printWorkflow", case.workflow)
        run.shown(status="排版计划已生成")
    up = run.dialog_up(case.click, case.keys)
    if case.work_opens:
        seconds = run.answer_held(*up, case.key, case.work_opens)
        print(f"{case.what}: the dialog was off the screen as the work began, {seconds:.2f} s after {case.key}",
              flush=True)
    else:
        absent = case.absent_while_working
        seconds = run.answer(*up, case.key, lambda: absent is None or not os.path.exists(absent))
        print(f"{case.what}: the dialog was off the screen {seconds:.2f} s after {case.key}", flush=True)
    run.shown(**case.then)


def gtk_criticals(logs):
    """The Gtk-CRITICAL lines of the programs' standard error."""
    lines = []
    for log in logs:
        with open(log, errors="replace") as f:
            lines += [line.rstrip() for line in f if "Gtk-CRITICAL" in line]
    return lines


def count_criticals(criticals, failures):
    """Prints the critical lines; any counts as a failure."""
    for line in criticals:
        print(f"standard error: {line}")
    if criticals:
        failures.append(f"{len(criticals)} Gtk-CRITICAL lines")


def finish(failures, criticals, passed):
    """Reports the failed cases and the critical lines, each a failure too, and exits."""
    count_criticals(criticals, failures)
    print(f"{len(failures)} failed: {', '.join(failures)}" if failures else passed)
    sys.exit(1 if failures else 0)


def arguments(tools=()):
    """APP --fixtures DIR, once the tools the real dialogs need, and `tools`, are there."""
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("--fixtures", required=True)
    args = parser.parse_args()
    for tool in ("xdotool", "openbox", *tools):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing (scripts/install-deps.sh installs it)")
    return args


def no_pdfium_download(temp):
    """The PDFium cache is a path no folder can be made at, so the run downloads nothing."""
    blocker = os.path.join(temp, "no-cache")
    open(blocker, "w").close()
    os.environ["FOLVIO_PDFIUM_CACHE_DIR"] = os.path.join(blocker, "pdfium")


@contextlib.contextmanager
def book_run(args, prefix, failures, fixture="long-352.pdf", xvfb_env=None):
    """The program in its display, a copy of the fixture of its own (only this program opens it)
    and a folder for exports; the program's Gtk-CRITICAL lines count as a failure."""
    with tempfile.TemporaryDirectory(prefix=prefix) as temp:
        out = os.path.join(temp, "out")
        os.makedirs(out)
        document = shutil.copy(os.path.join(args.fixtures, fixture), temp)
        no_pdfium_download(temp)
        run = Run(os.path.abspath(args.app), os.path.join(temp, "stderr.txt"), xvfb_env=xvfb_env)
        try:
            yield run, document, out
        finally:
            run.close()
            count_criticals(gtk_criticals([run.log]), failures)


def run_suite(fixture, prefix, cases, run_case, passed):
    """The body of a test of the real dialogs: one launch, the cases of `cases(document, out)` on
    a copy of the fixture, each run by `run_case(run, case)`; exits 1 when a case failed or the
    program wrote a Gtk-CRITICAL."""
    failures = []
    with book_run(arguments(), prefix, failures, fixture) as (run, document, out):
        for case in cases(document, out):
            try:
                run_case(run, case)
            except AssertionError as e:
                print(f"{case.what}: FAILED: {e}", flush=True)
                failures.append(case.what)
    finish(failures, [], passed)

if __name__ == "__main__":
    run_suite("long-352.pdf", "pagora-dialog-close-", cases, run_case, "every dialog left in time")
