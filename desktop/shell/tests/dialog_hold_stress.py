"""Holds the real GTK open dialog while page calls wait, over many sessions, and counts the deaths.

usage: dialog_hold_stress.py APP FIRST.pdf SECOND.pdf [--sessions N] [--jobs K] [--hold SECONDS]

Run by hand, not by the test suite: it drives GTK's own file chooser under Xvfb with a window
manager (openbox) through xdotool, as a person would. Each session starts the program with
--automation only (real dialogs), opens FIRST through the dialog, asks for more thumbnails while
they load, opens the dialog again, keeps asking for thumbnails while it is up, leaves it up for
--hold seconds, then opens SECOND, waits for it and for every answer, and watches the program
for 20 s more. A session counts as a death when the program's process is gone or a call stays
unanswered.
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from webdriver_client import Desktop  # noqa: E402

MAIN_TITLE = "KorvanePDF排版"
WATCH_S = 20

FIRE_THUMBNAILS = """
const [from, count] = arguments;
window.__stress = window.__stress || { asked: 0, answered: 0, failed: [] };
const s = window.__stress;
for (let i = from; i < from + count; i++) {
  s.asked++;
  window.__PAGORA__.invoke("render_thumbnail", { pageIndex: i % 12 })
    .then(() => { s.answered++; }, (e) => { s.answered++; s.failed.push(String(e)); });
}
"""
OPEN = 'document.querySelector(\'[data-ribbon-command="open-pdf"]\').click();'
STATE = 'return [window.__stress, document.querySelector(".source-panel .panel-title span").textContent];'


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] not in ("Z", "X")
    except OSError:
        return False


def program_pid(driver_pid, deadline=20):
    end = time.time() + deadline
    while time.time() < end:
        out = subprocess.run(["pgrep", "-P", str(driver_pid)], capture_output=True, text=True).stdout.split()
        if out:
            return int(out[0])
        time.sleep(0.1)
    raise RuntimeError("the program did not start")


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.strip()


def wait_for_dialog(env, timeout=20):
    """The active window once it is another than the program's main window: the open dialog."""
    end = time.time() + timeout
    main = None
    while time.time() < end:
        main = main or xdotool(env, "search", "--onlyvisible", "--name", MAIN_TITLE).split()[:1]
        active = xdotool(env, "getactivewindow")
        if main and active and active not in main and xdotool(env, "getwindowname", active) != "Openbox":
            return active
        time.sleep(0.1)
    raise RuntimeError("the open dialog did not appear")


def press(env, keys):
    """Presses a key combination and lets go of it a moment later, as a hand does. GTK's chooser
    answers Ctrl+L by focusing an entry it has yet to show; a release that reaches it first makes
    GTK report a critical."""
    xdotool(env, "keydown", keys)
    time.sleep(0.1)
    xdotool(env, "keyup", *reversed(keys.split("+")))


def answer_dialog(env, window, path):
    # Keys go to the focused window: GTK ignores keys sent to a window directly.
    xdotool(env, "windowactivate", "--sync", window)
    press(env, "ctrl+l")
    time.sleep(0.3)
    xdotool(env, "type", "--delay", "5", path)
    time.sleep(0.2)
    press(env, "Return")


def one_session(app, first, second, hold_s):
    desktop = Desktop()
    wm = subprocess.Popen(["openbox"], env=desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session = None
    try:
        time.sleep(0.5)
        session = desktop.start(app, ("--automation",))
        pid = program_pid(desktop.driver.pid)
        end = time.time() + 30
        while session.execute("return document.readyState") != "complete":
            if time.time() > end:
                raise RuntimeError("the page did not load")
            time.sleep(0.1)

        session.execute(OPEN)
        answer_dialog(desktop.env, wait_for_dialog(desktop.env), first)
        session.execute(FIRE_THUMBNAILS, 0, 6)
        session.execute(OPEN)
        dialog = wait_for_dialog(desktop.env)
        shown_at = time.time()
        for round_ in range(3):
            time.sleep(1)
            session.execute(FIRE_THUMBNAILS, 6 + round_ * 4, 4)
        time.sleep(max(0.0, shown_at + hold_s - time.time()))
        answer_dialog(desktop.env, dialog, second)
        t0 = time.time()

        # Until the second document is shown and every call answered, as a person waits for
        # it; then nothing drives the page while the program is watched.
        state = shown = None
        while time.time() - t0 < WATCH_S and alive(pid):
            try:
                state, shown = session.execute(STATE)
            except Exception:  # the web view may be gone with the process
                break
            if state["answered"] == state["asked"] and shown == os.path.basename(second):
                break
            time.sleep(0.2)
        settled = time.time()
        while time.time() - settled < WATCH_S:
            if not alive(pid):
                return f"died {time.time() - t0:.1f} s after the second open"
            time.sleep(0.2)
        if state is None or state["answered"] != state["asked"] or shown != os.path.basename(second):
            return f"alive, but calls unanswered or the second document not shown: {state}, {shown!r}"
        return None
    finally:
        if session is not None:
            session.close()
        wm.terminate()
        wm.wait()
        desktop.stop()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("first")
    parser.add_argument("second")
    parser.add_argument("--sessions", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=1)
    # The calls end in the dialog's first seconds; the engine drops its script context after
    # about 10 s without a message, and the hold must outlast that by a margin.
    parser.add_argument("--hold", type=float, default=15.0)
    args = parser.parse_args()
    for tool in ("xdotool", "openbox", "Xvfb", "WebKitWebDriver"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing (scripts/install-deps.sh installs it)")
    # No PDFium download during the run.
    blocker = tempfile.NamedTemporaryFile(prefix="pagora-stress-")
    os.environ["FOLVIO_PDFIUM_CACHE_DIR"] = os.path.join(blocker.name, "pdfium")

    deaths = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        runs = [pool.submit(one_session, os.path.abspath(args.app), os.path.abspath(args.first),
                            os.path.abspath(args.second), args.hold) for _ in range(args.sessions)]
        for n, run in enumerate(concurrent.futures.as_completed(runs), 1):
            try:
                outcome = run.result()
            except Exception as e:  # a session that could not be driven counts apart
                print(f"session {n}: not driven: {e}", flush=True)
                continue
            deaths += outcome is not None
            print(f"session {n}: {outcome or 'alive, every call answered'}", flush=True)
    print(f"{deaths} of {args.sessions} sessions died")
    sys.exit(1 if deaths else 0)


if __name__ == "__main__":
    main()
