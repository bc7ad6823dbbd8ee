"""A plain W3C WebDriver client over urllib, and the Xvfb and WebKitWebDriver processes it needs."""
import base64
import json
import os
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriverError(Exception):
    pass


class Session:
    def __init__(self, base, session_id):
        self.base = base
        self.id = session_id

    def _call(self, method, path, body=None):
        return request(method, f"{self.base}/session/{self.id}{path}", body)

    def execute(self, script, *args):
        return self._call("POST", "/execute/sync", {"script": script, "args": list(args)})

    def execute_async(self, script, *args):
        return self._call("POST", "/execute/async", {"script": script, "args": list(args)})

    def url(self):
        return self._call("GET", "/url")

    def navigate(self, url):
        return self._call("POST", "/url", {"url": url})

    def window_rect(self, rect=None):
        if rect is None:
            return self._call("GET", "/window/rect")
        return self._call("POST", "/window/rect", rect)

    def timeouts(self, script_ms):
        return self._call("POST", "/timeouts", {"script": script_ms})

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self._call("GET", "/screenshot")))

    def find(self, css):
        """The first element matching `css`, as the reference other element calls take."""
        return self._call("POST", "/element", {"using": "css selector", "value": css})

    def click(self, element):
        return self._call("POST", f"/element/{element_id(element)}/click", {})

    def send_keys(self, element, text):
        return self._call("POST", f"/element/{element_id(element)}/value", {"text": text})

    def clear(self, element):
        return self._call("POST", f"/element/{element_id(element)}/clear", {})

    def actions(self, sources):
        """Performs W3C input action sources, then releases every key and button."""
        try:
            return self._call("POST", "/actions", {"actions": sources})
        finally:
            self._call("DELETE", "/actions")

    def close(self):
        try:
            request("DELETE", f"{self.base}/session/{self.id}")
        except (WebDriverError, OSError):
            pass


ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf"


def element_id(element):
    return element[ELEMENT_KEY]


def request(method, url, body=None, timeout=60):
    data = None if body is None else json.dumps(body).encode()
    req = urllib.request.Request(url, data=data, method=method, headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(req, timeout=timeout) as resp:
            payload = json.loads(resp.read() or b"null")
    except urllib.error.HTTPError as e:
        payload = json.loads(e.read() or b"null")
        raise WebDriverError(json.dumps(payload.get("value", payload) if isinstance(payload, dict) else payload))
    return payload.get("value") if isinstance(payload, dict) else payload


def home_env(h):
    """This environment with HOME and the XDG folders under `h`, without a Wayland display or
    an inspector server."""
    env = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "WEBKIT_INSPECTOR_SERVER"):
        env.pop(name, None)
    env.update(HOME=h, XDG_CONFIG_HOME=f"{h}/config", XDG_DATA_HOME=f"{h}/data", XDG_CACHE_HOME=f"{h}/cache",
               XDG_STATE_HOME=f"{h}/state", XDG_RUNTIME_DIR=f"{h}/runtime", GSETTINGS_BACKEND="memory",
               NO_AT_BRIDGE="1")
    return env


def start_driver(env):
    """WebKitWebDriver on a free port with `env`, once it answers: its process and its base URL."""
    port = free_port()
    driver = subprocess.Popen(["WebKitWebDriver", f"--port={port}"], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    base = f"http://127.0.0.1:{port}"
    deadline = time.time() + 20
    while True:
        try:
            request("GET", f"{base}/status", timeout=2)
            return driver, base
        except (OSError, WebDriverError):
            if time.time() > deadline:
                raise RuntimeError("WebKitWebDriver did not answer")
            time.sleep(0.1)


def stop_process(process):
    """Ends a process, killing it when it does not end within 10 s."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def start_session(base, binary, args):
    """A session of the driver at `base` with `binary` started with `args`."""
    caps = {"capabilities": {"alwaysMatch": {
        "webkitgtk:browserOptions": {"binary": binary, "args": list(args)}}}}
    value = request("POST", f"{base}/session", caps, timeout=60)
    return Session(base, value["sessionId"])


class Desktop:
    """Xvfb on a free display with a screen of `screen` (width x height x depth), a clean HOME, and
    WebKitWebDriver on a free port; `extra` adds to or overrides the environment of the driver and
    the program, `xvfb_env` that of Xvfb."""

    def __init__(self, extra=None, screen="1600x1000x24", xvfb_env=None):
        # The web view's helper processes may still write their caches while the folder goes.
        self.home = tempfile.TemporaryDirectory(prefix="pagora-window-test-", ignore_cleanup_errors=True)
        env = home_env(self.home.name)
        env.update(extra or {})
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp"],
                                     pass_fds=(write_fd,), stderr=subprocess.DEVNULL,
                                     env=dict(os.environ, **(xvfb_env or {})))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            display = f.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        env["DISPLAY"] = f":{display}"
        self.env = env
        self.driver, self.base = start_driver(env)

    def start(self, binary, args=("--automation",)):
        return start_session(self.base, binary, args)

    def stop(self):
        for p in (self.driver, self.xvfb):
            stop_process(p)
        self.home.cleanup()
