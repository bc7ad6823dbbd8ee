"""The real window under Xvfb, driven through WebKitWebDriver: page, bridge and permission rules.

usage: window_test.py APP [--screenshot PATH] [--scripted]
--scripted: APP is the window test app with its scripted commands (echo, fail, dialog, log);
otherwise APP is the program and only the host's own commands are used.
"""
import argparse
import json
import sys
import time
import unittest

from webdriver_client import Desktop, WebDriverError

ARGS = None

INVOKE = """
const done = arguments[arguments.length - 1];
window.__PAGORA__.invoke(arguments[0], arguments[1]).then(
  (value) => done({ ok: value === undefined ? "<undefined>" : value }),
  (error) => done({ error: error }));
"""

PAGE = "pagora://localhost/index.html"

# Posted straight to the message handler, as a page without the bridge script would; the
# reply's JSON comes as the rejection's message.
CALL_WITHOUT_TOKEN = """
const done = arguments[arguments.length - 1];
const message = JSON.stringify({ id: 1, command: arguments[0], args: {}, token: "" });
window.webkit.messageHandlers.pagora.postMessage(message).then(
  (value) => done([self.origin, "resolved " + value]), (e) => done([self.origin, e.message]));
"""

# Ways for script in the page to take the main frame elsewhere; each must leave the page as it is.
TOP_NAVIGATIONS = (
    "location.href = 'https://example.invalid/'",
    "location.href = 'about:blank'",
    "location.href = 'about:srcdoc'",
    "location.replace('about:blank#x')",
    "window.open('about:srcdoc', '_self')",
    "const a = document.createElement('a'); a.href = 'about:blank'; a.target = '_top'; document.body.append(a);"
    " a.click(); a.remove()",
    "const f = document.createElement('iframe'); document.body.append(f);"
    " f.contentWindow.eval(\"top.location.href = 'about:blank'\")",
)


def open_page(desktop, app, args=("--automation",)):
    session = desktop.start(app, args)
    session.timeouts(20000)
    deadline = time.time() + 30
    while session.execute("return document.readyState") != "complete":
        if time.time() > deadline:
            raise RuntimeError("the page did not finish loading")
        time.sleep(0.1)
    return session


class WindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        try:
            cls.session = open_page(cls.desktop, ARGS.app)
        except Exception:
            cls.desktop.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        if ARGS.screenshot:
            try:
                cls.session.screenshot(ARGS.screenshot)
            except (WebDriverError, OSError) as e:
                print(f"no screenshot: {e}", file=sys.stderr)
        cls.session.close()
        cls.desktop.stop()

    def invoke(self, command, args=None):
        return self.session.execute_async(INVOKE, command, {} if args is None else args)

    def call_from_another_origin(self, command):
        """A call from a sandboxed frame of the page: an opaque origin without the bridge script."""
        frame = self.session.execute("""
            const frame = document.createElement("iframe");
            frame.setAttribute("sandbox", "allow-scripts");
            document.body.appendChild(frame);
            return frame;""")
        self.session._call("POST", "/frame", {"id": frame})
        try:
            origin, reply = self.session.execute_async(CALL_WITHOUT_TOKEN, command)
        finally:
            self.session._call("POST", "/frame/parent", {})
            self.session.execute("arguments[0].remove()", frame)
        self.assertEqual(origin, "null")
        return json.loads(reply)

    def test_page_runs_its_module_script_and_style(self):
        self.assertEqual(self.session.url(), PAGE)
        state = self.session.execute("""
            const sheet = document.styleSheets[0];
            return { modules: document.querySelectorAll('script[type=module]').length,
                     rules: sheet ? sheet.cssRules.length : 0,
                     bridge: typeof window.__PAGORA__.invoke, title: document.title };""")
        self.assertEqual(state["modules"], 1)
        self.assertGreater(state["rules"], 0)
        self.assertEqual(state["bridge"], "function")
        if ARGS.scripted:
            self.assertEqual(self.session.execute("return document.documentElement.dataset.script"), "loaded")

    def test_window_has_the_declared_content_size(self):
        self.assertEqual(self.session.execute("return [innerWidth, innerHeight]"), [1180, 760])

    def test_document_state_round_trips(self):
        reply = self.invoke("document_state")
        self.assertEqual(reply["ok"]["status"], "empty")

    def test_unknown_and_builtin_names_are_refused_naming_them(self):
        for name in ("Document_state", "document_state ", "document"):
            reply = self.invoke(name)
            self.assertIn("error", reply, name)
            self.assertIn(name, reply["error"])
            self.assertIn("not-found", reply["error"])
        for name in ("plugin:window|close", "plugin:app|version"):
            self.assertEqual(self.invoke(name), {"error": f"pagora-command-not-allowed: {name}"})
        self.assertEqual(self.session.execute("return [innerWidth, innerHeight]"), [1180, 760])

    def test_another_origin_is_refused(self):
        reply = self.call_from_another_origin("document_state")
        self.assertEqual(reply, {"id": 1, "error": "pagora-command-not-allowed: document_state"})

    def test_navigation_and_new_windows_are_refused(self):
        for script in TOP_NAVIGATIONS:
            with self.subTest(script=script):
                self.session.execute("window.__stayed = true; " + script)
                time.sleep(0.5)
                self.assertEqual(self.session.url(), PAGE)
                self.assertIs(self.session.execute("return window.__stayed"), True)  # not reloaded either
                self.assertEqual(self.invoke("document_state")["ok"]["status"], "empty")
                self.session.execute("document.querySelectorAll('iframe').forEach((f) => f.remove())")
        self.assertIsNone(self.session.execute(f"return window.open('{PAGE}')"))
        self.assertEqual(self.invoke("document_state")["ok"]["status"], "empty")

    def test_frames_of_the_page_get_their_empty_document(self):
        frames = self.session.execute_async("""
            const done = arguments[arguments.length - 1];
            const frames = [document.createElement("iframe"), document.createElement("iframe")];
            frames[1].src = "about:blank";
            const loads = frames.map((f) => new Promise((loaded) => { f.onload = loaded; document.body.append(f); }));
            Promise.all(loads).then(() => {
              const seen = frames.map((f) => [f.contentWindow.location.href, f.contentDocument.readyState]);
              frames.forEach((f) => f.remove());
              done(seen);
            });""")
        self.assertEqual(frames, [["about:blank", "complete"]] * 2)

    def test_ctrl_zoom_keys_and_wheel_do_not_zoom(self):
        before = self.session.execute("return [innerWidth, innerHeight, devicePixelRatio]")
        ctrl = "\ue009"
        keys = [{"type": "keyDown", "value": ctrl}]
        for key in ("+", "=", "-", "+"):
            keys += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        keys.append({"type": "keyUp", "value": ctrl})
        wheel = [{"type": "scroll", "x": 500, "y": 400, "deltaX": 0, "deltaY": -300}]
        try:
            self.session._call("POST", "/actions", {"actions": [
                {"type": "key", "id": "keyboard", "actions": keys}]})
            self.session._call("POST", "/actions", {"actions": [
                {"type": "key", "id": "keyboard", "actions": [{"type": "keyDown", "value": ctrl}]},
                {"type": "wheel", "id": "wheel", "actions": wheel}]})
        finally:
            self.session._call("DELETE", "/actions")
        self.assertEqual(self.session.execute("return [innerWidth, innerHeight, devicePixelRatio]"), before)

    def test_window_cannot_be_made_smaller_than_the_minimum(self):
        try:
            self.session.window_rect({"width": 400, "height": 300})
        except WebDriverError:
            pass
        size = self.session.execute("return [innerWidth, innerHeight]")
        self.assertGreaterEqual(size[0], 900)
        self.assertGreaterEqual(size[1], 620)
        try:
            self.session.window_rect({"width": 1180, "height": 760})
        except WebDriverError:
            pass
        # The size comes back when the window system has answered; later tests need it.
        deadline = time.time() + 10
        while self.session.execute("return [innerWidth, innerHeight]") != [1180, 760] and time.time() < deadline:
            time.sleep(0.05)


class ScriptedBridgeTest(WindowTest):
    """Bridge behaviour that needs commands of the test's own."""

    def test_values_and_error_texts_arrive_unchanged(self):
        args = {"text": "页 \"q\" \\ \u2028 \U0001F600", "n": [1, 2.5, None, True]}
        self.assertEqual(self.invoke("echo", args), {"ok": args})
        text = "pagora-open-pdf-failed: 无法读取 \"x\\y\"\n"
        self.assertEqual(self.invoke("fail", {"text": text}), {"error": text})

    def test_a_call_during_a_dialog_waits_for_it(self):
        order = self.session.execute_async("""
            const done = arguments[arguments.length - 1];
            const seen = [];
            const a = window.__PAGORA__.invoke("dialog", {}).then(() => seen.push("dialog"));
            const b = window.__PAGORA__.invoke("echo", {}).then(() => seen.push("echo"));
            Promise.all([a, b]).then(() => done(seen));""")
        self.assertEqual(order, ["dialog", "echo"])
        log = self.invoke("log")["ok"]
        i = log.index("begin dialog")
        self.assertEqual(log[i:i + 4], ["begin dialog", "end dialog", "begin echo", "end echo"])

    def test_another_origin_reaches_no_dispatcher(self):
        before = len(self.invoke("log")["ok"])
        reply = self.call_from_another_origin("echo")
        self.assertEqual(reply["error"], "pagora-command-not-allowed: echo")
        after = self.invoke("log")["ok"]
        self.assertEqual(after[before:], ["end log", "begin log"])  # nothing between the two log calls


class UnknownArgumentsTest(unittest.TestCase):
    """Arguments the program does not know are ignored: its window starts as usual."""

    def test_the_window_starts_with_unknown_arguments(self):
        desktop = Desktop()
        try:
            session = open_page(desktop, ARGS.app, ("--automation", "--bogus", "book.pdf"))
            try:
                self.assertEqual(session.url(), PAGE)
                self.assertEqual(session.execute("return [innerWidth, innerHeight]"), [1180, 760])
                reply = session.execute_async(INVOKE, "document_state", {})
                self.assertEqual(reply["ok"]["status"], "empty")
            finally:
                session.close()
        finally:
            desktop.stop()


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("app")
    parser.add_argument("--screenshot")
    parser.add_argument("--scripted", action="store_true")
    ARGS, rest = parser.parse_known_args()
    suite = unittest.TestSuite()
    loader = unittest.TestLoader()
    suite.addTests(loader.loadTestsFromTestCase(ScriptedBridgeTest if ARGS.scripted else WindowTest))
    if not ARGS.scripted:
        suite.addTests(loader.loadTestsFromTestCase(UnknownArgumentsTest))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
