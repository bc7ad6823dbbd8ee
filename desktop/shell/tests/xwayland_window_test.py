"""On a Wayland desktop with XWayland the program's window is an X11 client; on Wayland alone the
program still starts, and a GDK_BACKEND the user set is followed.

usage: xwayland_window_test.py APP

Each case runs a headless weston with XWayland in a private runtime folder and starts the
program in it through WebKitWebDriver with the case's environment. Once the page has loaded in
a window of its size, the X windows with the main window's title are looked up on XWayland's
display. Exits 77 when weston, Xwayland, xdotool or WebKitWebDriver is missing.
"""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from dialog_hold_stress import MAIN_TITLE, xdotool
from webdriver_client import home_env, start_driver, start_session, stop_process

APP = None
SOCKET = "pagora-wayland"
LISTENING = re.compile(r"xserver listening on display (:\d+)")
START_S = 20


def x_socket_folder():
    """The folder of the X servers' sockets, made as X servers make it: weston 10 crashes
    without it."""
    folder = "/tmp/.X11-unix"
    try:
        os.mkdir(folder)
        os.chmod(folder, 0o1777)
    except FileExistsError:
        pass


def read(path):
    try:
        with open(path, errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


class Weston:
    """A headless weston with XWayland; `env` names its Wayland display and its X display, where
    XWayland starts with the first X client."""

    def __init__(self, home):
        env = home_env(home)
        for name in ("DISPLAY", "GDK_BACKEND"):
            env.pop(name, None)
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        x_socket_folder()
        log = os.path.join(home, "weston.log")
        self.process = subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--xwayland", f"--socket={SOCKET}", f"--log={log}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = os.path.join(env["XDG_RUNTIME_DIR"], SOCKET)
        deadline = time.time() + START_S
        while not (os.path.exists(socket) and (listening := LISTENING.search(read(log)))):
            if self.process.poll() is not None or time.time() > deadline:
                stop_process(self.process)
                raise RuntimeError(f"weston did not start: {read(log)}")
            time.sleep(0.05)
        env.update(WAYLAND_DISPLAY=SOCKET, DISPLAY=listening.group(1))
        self.env = env


class XWaylandWindowTest(unittest.TestCase):
    def launch(self, changes):
        """The program started in a weston of its own, in its environment changed by `changes`
        (None removes a variable), once its page has loaded: the page's inner size and the ids
        of the X windows with the main window's title."""
        with tempfile.TemporaryDirectory(prefix="pagora-xwayland-test-", ignore_cleanup_errors=True) as home, \
                contextlib.ExitStack() as stack:
            weston = Weston(home)
            stack.callback(stop_process, weston.process)
            env = {**weston.env, **changes}
            driver, base = start_driver({name: value for name, value in env.items() if value is not None})
            stack.callback(stop_process, driver)
            session = start_session(base, APP, ("--automation",))
            stack.callback(session.close)
            deadline = time.time() + 30
            while session.execute("return document.readyState") != "complete":
                if time.time() > deadline:
                    raise AssertionError("the page did not load")
                time.sleep(0.1)
            size = session.execute("return [innerWidth, innerHeight]")
            return size, xdotool(weston.env, "search", "--name", MAIN_TITLE).split()

    def test_the_window_system_of_each_environment(self):
        for what, changes, on_x11 in (
                ("Wayland and XWayland", {}, True),
                ("Wayland alone", {"DISPLAY": None}, False),
                ("GDK_BACKEND=wayland beside XWayland", {"GDK_BACKEND": "wayland"}, False)):
            with self.subTest(what):
                size, x_windows = self.launch(changes)
                self.assertEqual(size, [1180, 760])
                self.assertEqual(len(x_windows), 1 if on_x11 else 0, f"X windows titled {MAIN_TITLE}: {x_windows}")


if __name__ == "__main__":
    APP = os.path.abspath(sys.argv.pop(1))
    missing = [t for t in ("weston", "Xwayland", "xdotool", "WebKitWebDriver") if shutil.which(t) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} missing (scripts/install-deps.sh installs them)")
        sys.exit(77)
    unittest.main(verbosity=2)
