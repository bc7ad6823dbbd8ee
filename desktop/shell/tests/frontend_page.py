"""The program's page as a WebDriver test sees it: what is shown, and the user's actions on it."""
import time

from webdriver_client import WebDriverError

SHIFT = "\ue008"
CONTROL = "\ue009"
ENTER = "\ue007"
END = "\ue010"
HOME = "\ue011"
BACKSPACE = "\ue003"

# Everything the assertions look at, read in one call.
SNAPSHOT = """
const q = (css) => document.querySelector(css);
const all = (css) => [...document.querySelectorAll(css)];
const textOf = (css) => { const e = q(css); return e ? e.textContent : null; };
const button = (command) => { const b = q(`[data-ribbon-command="${command}"]`); return b ? !b.disabled : null; };
return {
  status: textOf(".status-line"),
  ribbonStatus: textOf(".ribbon-status"),
  tab: textOf(".ribbon-tab.active"),
  readingMode: q(".app-shell").classList.contains("reading-mode"),
  subtitle: textOf(".source-panel .panel-title span"),
  pageCount: q('[data-option="pageCount"]').value,
  selectedCount: textOf(".source-pages-header small"),
  selected: all(".source-page-cell.selected").map((c) => +c.dataset.pageIndex + 1),
  cells: all(".source-page-cell").length,
  thumbnails: all(".source-page-image").length,
  emptyPreview: textOf(".preview-panel .empty-preview strong"),
  sideTabs: all(".preview-side-tab").map((t) => t.textContent + (t.classList.contains("active") ? "*" : "")),
  sheets: all(".sheet-card").map((card) => [card.querySelector("header strong").textContent,
    card.querySelector("header span").textContent, ...[...card.querySelectorAll(".cell")].map((c) => c.textContent)]),
  diagnostics: all(".diagnostics, .diagnostics .diagnostic").map((d) => d.textContent),
  explanation: textOf(".layout-explanation"),
  notice: textOf(".settings-panel .notice"),
  settingsPanel: q(".settings-panel") !== null,
  canOpen: button("open-pdf"),
  canExport: button("export"),
};
"""

READER = """
const q = (css) => document.querySelector(css);
const canvas = q(".reader-canvas");
const field = q("[data-reader-page]");
const button = (command) => !q(`[data-ribbon-command="${command}"]`).disabled;
const cards = [...document.querySelectorAll(".reader-page")];
const active = q(".reader-page.active");
return {
  empty: (q(".reader-panel .empty-preview") || {}).textContent || null,
  page: field.value,
  pageField: !field.disabled,
  zoom: q("[data-reader-zoom]").value,
  zoomList: !q("[data-reader-zoom]").disabled,
  prev: button("reader-prev"), next: button("reader-next"),
  zoomOut: button("reader-zoom-out"), zoomIn: button("reader-zoom-in"),
  cards: cards.length,
  active: active ? +active.dataset.readingPageIndex + 1 : null,
  loaded: cards.filter((c) => c.querySelector(".reader-page-image")).map((c) => +c.dataset.readingPageIndex + 1),
  requested: cards.filter((c) => c.querySelector(".reader-page-image, .reader-page-placeholder:is(.loading, .error)"))
    .map((c) => +c.dataset.readingPageIndex + 1),
  imageWidth: (q(".reader-page-image") || { style: {} }).style.width || null,
  activeOffset: canvas && active ? active.getBoundingClientRect().top - canvas.getBoundingClientRect().top : null,
  activeInWindow: active ? 0 <= active.getBoundingClientRect().top && active.getBoundingClientRect().top < innerHeight : null,
  canvasHeight: canvas ? canvas.clientHeight : null,
  canvasScrolls: canvas ? canvas.scrollHeight > canvas.clientHeight : null,
  scrollsSideways: canvas ? canvas.scrollWidth > canvas.clientWidth : null,
};
"""

# Records every text the status line shows from now on, in window.__statusLog.
WATCH_STATUS = """
const log = window.__statusLog = [];
const read = () => { const e = document.querySelector(".status-line"); return e ? e.textContent : null; };
if (window.__statusObserver) window.__statusObserver.disconnect();
window.__statusObserver = new MutationObserver(() => {
  const text = read();
  if (text !== log[log.length - 1]) log.push(text);
});
window.__statusObserver.observe(document.getElementById("app"), { subtree: true, childList: true, characterData: true });
"""


class Page:
    def __init__(self, session, timeout=20):
        self.session = session
        self.timeout = timeout

    def snapshot(self):
        return self.session.execute(SNAPSHOT)

    def reader(self):
        return self.session.execute(READER)

    def eventually(self, read, want):
        """Polls `read` until it returns `want`, within the timeout; returns the last value read."""
        deadline = time.time() + self.timeout
        while True:
            value = read()
            if value == want or time.time() > deadline:
                return value
            time.sleep(0.05)

    def wait(self, condition, what):
        deadline = time.time() + self.timeout
        while True:
            value = condition()
            if value:
                return value
            if time.time() > deadline:
                raise AssertionError(f"timed out waiting for {what}")
            time.sleep(0.05)

    def shown(self, **want):
        """The snapshot's fields named in `want`, once they all have those values (or at the timeout)."""
        def read():
            snapshot = self.snapshot()
            return {key: snapshot[key] for key in want}
        return self.eventually(read, want)

    def find(self, css):
        return self.session.find(css)

    def click(self, css):
        self.session.click(self.find(css))

    def click_with(self, key, css):
        """A mouse click on the element while `key` is held."""
        element = self.find(css)
        self.session.actions([
            {"type": "key", "id": "keyboard", "actions": [
                {"type": "keyDown", "value": key}, {"type": "pause"}, {"type": "pause"}, {"type": "pause"},
                {"type": "keyUp", "value": key}]},
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
                {"type": "pause"}, {"type": "pointerMove", "origin": element, "x": 0, "y": 0},
                {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]}])

    def press_with_control(self, key):
        self.session.actions([{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": CONTROL}, {"type": "keyDown", "value": key},
            {"type": "keyUp", "value": key}, {"type": "keyUp", "value": CONTROL}]}])

    def press(self, key):
        """One key press, to whatever holds the focus."""
        self.session.actions([{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]}])

    def choose(self, key, value):
        """Picks an option of the settings list `key`, as a click on the option does."""
        self.click(f'select[data-option="{key}"] option[value="{value}"]')

    def type_into(self, css, text):
        """Replaces a field's text by typing, then commits it with Enter."""
        field = self.find(css)
        self.session.send_keys(field, END + BACKSPACE * 12 + text + ENTER)

    def resize(self, width, height):
        """Gives the page a viewport of that size and waits until the page has it."""
        self.session.window_rect({"width": width, "height": height})
        self.wait(lambda: self.session.execute("return [innerWidth, innerHeight]") == [width, height],
                  f"a {width} x {height} viewport")
        self.next_frame()

    def next_frame(self):
        """Waits for the page's next frame, which delivers its pending resize and scroll events."""
        self.session.execute_async("const done = arguments[arguments.length - 1];"
                                   "requestAnimationFrame(() => requestAnimationFrame(() => done(null)));")

    def scroll_reader_to_card(self, page_index, below_top=24):
        """Scrolls the reader as the user does, until the card's top stands `below_top` px below its top."""
        self.session.execute("""
            const canvas = document.querySelector(".reader-canvas");
            const card = document.querySelector(`[data-reading-page-index="${arguments[0]}"]`);
            canvas.scrollTop += card.getBoundingClientRect().top - canvas.getBoundingClientRect().top - arguments[1];""",
            page_index, below_top)
        self.next_frame()

    def watch_status(self):
        self.session.execute(WATCH_STATUS)

    def status_log(self):
        return self.session.execute("return window.__statusLog")

    def screenshot(self, path):
        try:
            # The painted picture can lag the page; two frames later it shows what the page holds.
            self.next_frame()
            self.session.screenshot(path)
            print(f"screenshot: {path}", flush=True)
        except (WebDriverError, OSError) as e:
            print(f"no screenshot {path}: {e}", flush=True)
