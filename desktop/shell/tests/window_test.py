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

FRAME_CALL = """
const done = arguments[arguments.length - 1];
const frame = document.createElement("iframe");
frame.setAttribute("sandbox", "allow-scripts");
frame.srcdoc = `<script>
  const message = JSON.stringify({ id: 1, command: ${JSON.stringify(arguments[0])}, args: {}, token: "" });
  window.webkit.messageHandlers.pagora.postMessage(message).then(
    (reply) => parent.postMessage(reply, "*"), (e) => parent.postMessage("rejected " + e, "*"));
<\\/script>`;
window.addEventListener("message", (e) => { frame.remove(); done(e.data); }, { once: true });
document.body.appendChild(frame);
"""


class WindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop()
        try:
            cls.session = cls.desktop.start(ARGS.app)
            cls.session.timeouts(20000)
            deadline = time.time() + 30
            while cls.session.execute("return document.readyState") != "complete":
                if time.time() > deadline:
                    raise RuntimeError("the page did not finish loading")
                time.sleep(0.1)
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

    def test_page_runs_its_module_script_and_style(self):
        self.assertEqual(self.session.url(), "pagora://localhost/index.html")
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
        reply = json.loads(self.session.execute_async(FRAME_CALL, "document_state"))
        self.assertEqual(reply, {"id": 1, "error": "pagora-command-not-allowed: document_state"})

    def test_navigation_and_new_windows_are_refused(self):
        self.session.execute("location.href = 'https://example.invalid/'")
        time.sleep(0.5)
        self.assertEqual(self.session.url(), "pagora://localhost/index.html")
        self.assertIsNone(self.session.execute("return window.open('pagora://localhost/index.html')"))
        self.assertEqual(self.invoke("document_state")["ok"]["status"], "empty")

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
        reply = json.loads(self.session.execute_async(FRAME_CALL, "echo"))
        self.assertEqual(reply["error"], "pagora-command-not-allowed: echo")
        after = self.invoke("log")["ok"]
        self.assertEqual(after[before:], ["end log", "begin log"])  # nothing between the two log calls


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
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
