"""The real file dialogs read in the user's language, and the front/back export asks before it
replaces the files it writes.

usage: dialog_words_test.py APP --fixtures DIR

Launches of the program with --automation only, under Xvfb with openbox, GTK's own chooser
answered through xdotool as a person does: one in C.UTF-8, where GTK speaks English, and one in
each of zh_CN.UTF-8, zh_TW.UTF-8 and de_DE.UTF-8, locales this test makes with localedef. The
window titles are read from X, the labels and buttons through the accessibility tree (AT-SPI on
buses of the test's own).
  C:     the open and save dialogs are titled "Open" and "Save", with GTK's English buttons. With
         book-front.pdf and book-back.pdf there and book.pdf typed, the question names both; No
         goes back to the chooser and leaves them, Replace writes both. With only book.pdf there,
         nothing is asked and both files are written beside it.
  zh_CN, zh_TW: the titles and buttons are GTK's Chinese of that place, and so is the question
         about two files.
  de_DE: the titles and buttons are GTK's German, and GTK's German question is asked for each
         file in turn; No to either goes back to the chooser and leaves them, Replace to both
         writes both.
"""
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dialog_close_test import EXPORT, OPEN, Run, arguments, finish, gtk_criticals, no_pdfium_download  # noqa: E402
from dialog_hold_stress import press, wait_for_dialog, xdotool  # noqa: E402

# Roles whose subtrees hold files and places, not the dialog's words.
LISTS = {"table", "tree table", "list", "list box", "tree"}
TIMEOUT_S = 20

# What each language shows: the dialogs' titles, their buttons as the accessibility tree names
# them (the mnemonic's underscore dropped), the questions asked in turn about two files, and the
# key of their Replace button.
GERMAN_IN_FOLDER = "Die Datei existiert bereits in »{folder}«. Durch ihr Ersetzen wird sämtlicher Inhalt überschrieben."
WORDS = {
    "C.UTF-8": {
        "open": ("Open", ["Cancel", "Open"]),
        "save": ("Save", ["Cancel", "Save"]),
        "questions": [["Files named “book-front.pdf” and “book-back.pdf” already exist.  Do you want to replace them?",
                       "The files already exist in “{folder}”.  Replacing them will overwrite their contents.",
                       "Cancel", "Replace"]],
        "replace": "alt+r",
    },
    "zh_CN.UTF-8": {
        "open": ("打开", ["取消(C)", "打开(O)"]),
        "save": ("保存", ["取消(C)", "保存(S)"]),
        "questions": [["已经存在名为“book-front.pdf”和“book-back.pdf”的文件。您想要替换它们吗？",
                       "文件已经在“{folder}”中了。替换这些文件将覆盖它们的内容。", "取消(C)", "替换(R)"]],
        "replace": "alt+r",
    },
    "zh_TW.UTF-8": {
        "open": ("開啟", ["取消(C)", "開啟(O)"]),
        "save": ("儲存", ["取消(C)", "儲存(S)"]),
        "questions": [["已存在名為「book-front.pdf」和「book-back.pdf」的檔案。您想要取代它們嗎？",
                       "這些檔案已存在於「{folder}」。取代它們會覆蓋它們的內容。", "取消(C)", "取代(R)"]],
        "replace": "alt+r",
    },
    "de_DE.UTF-8": {
        "open": ("Öffnen", ["Abbrechen", "Öffnen"]),
        "save": ("Speichern", ["Abbrechen", "Speichern"]),
        "questions": [[f"Eine Datei namens »book-{side}.pdf« existiert bereits. Möchten Sie diese ersetzen?",
                       GERMAN_IN_FOLDER, "Abbrechen", "Ersetzen"] for side in ("front", "back")],
        "replace": "alt+e",
    },
}


class Accessibility:
    """A session bus of the test's own, through which GTK and this process find the accessibility
    bus (it starts with the first that asks), and the dialogs' words read from it."""

    def __init__(self, runtime_dir):
        # The accessibility bus's socket goes into the runtime folder: one of its own per run.
        os.makedirs(runtime_dir, mode=0o700)
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    env=dict(os.environ, XDG_RUNTIME_DIR=runtime_dir),
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        address = self.bus.stdout.readline().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.env = {"DBUS_SESSION_BUS_ADDRESS": address, "NO_AT_BRIDGE": "0"}
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        a = self.a = ctypes.CDLL("libatspi.so.0")
        self.g = ctypes.CDLL("libglib-2.0.so.0")
        self.gobject = ctypes.CDLL("libgobject-2.0.so.0")
        a.atspi_get_desktop.restype = ctypes.c_void_p
        a.atspi_get_desktop.argtypes = [ctypes.c_int]
        a.atspi_accessible_get_child_count.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        a.atspi_accessible_get_child_at_index.restype = ctypes.c_void_p
        a.atspi_accessible_get_child_at_index.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p]
        for f in (a.atspi_accessible_get_name, a.atspi_accessible_get_role_name):
            f.restype = ctypes.c_void_p
            f.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        a.atspi_accessible_clear_cache.argtypes = [ctypes.c_void_p]
        self.g.g_free.argtypes = [ctypes.c_void_p]
        self.gobject.g_object_unref.argtypes = [ctypes.c_void_p]
        if a.atspi_init() not in (0, 1):
            raise RuntimeError("AT-SPI did not start")

    def close(self):
        self.a.atspi_exit()
        self.bus.terminate()
        self.bus.wait()

    def _text(self, getter, accessible):
        text = getter(accessible, None)
        if not text:
            return ""
        try:
            return ctypes.string_at(text).decode()
        finally:
            self.g.g_free(text)

    def _children(self, accessible):
        for i in range(max(0, self.a.atspi_accessible_get_child_count(accessible, None))):
            child = self.a.atspi_accessible_get_child_at_index(accessible, i, None)
            if child:
                yield child

    def _words(self, accessible, found):
        role = self._text(self.a.atspi_accessible_get_role_name, accessible)
        if role in ("label", "push button"):
            name = self._text(self.a.atspi_accessible_get_name, accessible)
            if name:
                found.append(name)
        if role not in LISTS:
            for child in self._children(accessible):
                self._words(child, found)
                self.gobject.g_object_unref(child)

    def windows(self, role):
        """The labels and buttons of each top-level window of that role ("file chooser", "alert"),
        in the tree's order."""
        desktop = self.a.atspi_get_desktop(0)
        self.a.atspi_accessible_clear_cache(desktop)
        shown = []
        for app in self._children(desktop):
            for window in self._children(app):
                if self._text(self.a.atspi_accessible_get_role_name, window) == role:
                    words = []
                    self._words(window, words)
                    shown.append(words)
                self.gobject.g_object_unref(window)
            self.gobject.g_object_unref(app)
        self.gobject.g_object_unref(desktop)
        return shown


def eventually(read, what, timeout=TIMEOUT_S):
    end = time.time() + timeout
    while True:
        value = read()
        if value or time.time() > end:
            if not value:
                raise AssertionError(f"timed out waiting for {what}")
            return value
        time.sleep(0.1)


def make_locales(folder):
    """The languages other than C compiled into `folder`, for LOCPATH."""
    os.makedirs(folder)
    made = [subprocess.Popen(["localedef", "-i", language.split(".")[0], "-f", "UTF-8", os.path.join(folder, language)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for language in WORDS if language != "C.UTF-8"]
    for localedef in made:
        if localedef.wait() != 0:
            raise RuntimeError(f"localedef failed: {localedef.args}")


class Session:
    """One launch of the program in one language."""

    def __init__(self, app, language, temp, accessibility):
        self.language = language
        self.words = WORDS[language]
        self.failures = []
        self.a11y = accessibility
        env = dict(accessibility.env, LC_ALL=language, LANGUAGE="")
        if language != "C.UTF-8":
            env["LOCPATH"] = os.path.join(temp, "locales")
        self.run = Run(app, os.path.join(temp, f"stderr-{language}.txt"), env)
        self.env = self.run.env

    def close(self):
        self.run.close()

    def check(self, what, case, *args):
        """Runs one case; a failure is noted and the next case goes on."""
        try:
            case(self, *args)
            print(f"{self.language}: {what}", flush=True)
        except AssertionError as e:
            self.failures.append(f"{what}: {e}")

    def dialog(self, click, kind):
        """Opens a dialog from the page and checks its title and buttons; its window."""
        self.run.session.execute(click)
        window = wait_for_dialog(self.env)
        xdotool(self.env, "windowactivate", "--sync", window)
        title, buttons = self.words[kind]
        shown = eventually(lambda: self.a11y.windows("file chooser"), "the chooser in the accessibility tree")
        got = (xdotool(self.env, "getwindowname", window), [b for b in buttons if b in shown[0]])
        # Noted, not raised: the flow goes on to its own checks.
        if got != (title, buttons):
            self.failures.append(f"the {kind} dialog reads {got[0]!r} with {got[1]}, not {title!r} with {buttons}; "
                                 f"its words: {shown[0]}")
        time.sleep(0.5)  # the chooser lists its folder
        return window

    def type_path(self, path, select="ctrl+a"):
        """Types `path` into the chooser's name field and presses Return. The field completes names
        as they are typed, a moment later under load; a Return that comes first takes the
        completion and not the path, so the keys go at a typist's pace and Return once it settled."""
        press(self.env, select)
        time.sleep(0.3)  # Ctrl+L shows the field first
        xdotool(self.env, "type", "--delay", "30", path)
        time.sleep(1.0)
        press(self.env, "Return")

    def question(self, folder, turn=0):
        """Waits for the language's question of that turn to be up."""
        want = [w.format(folder=os.path.basename(folder)) for w in self.words["questions"][turn]]
        shown = []
        end = time.time() + TIMEOUT_S
        while not any(all(w in words for w in want) for words in shown):
            if time.time() > end:
                if not shown:
                    raise AssertionError("timed out waiting for the question whether to replace")
                raise AssertionError(f"the question reads {shown[0]}, not {want}")
            time.sleep(0.1)
            shown = self.a11y.windows("alert")

    def no_question(self, until):
        """Nothing is asked before `until()` holds."""
        end = time.time() + TIMEOUT_S
        while not until():
            if self.a11y.windows("alert"):
                raise AssertionError("a question came up")
            if time.time() > end:
                raise AssertionError("the export did not end")
            time.sleep(0.1)

    def open_document(self, path):
        xdotool(self.env, "windowactivate", "--sync", self.dialog(OPEN, "open"))
        self.type_path(path, select="ctrl+l")
        self.run.shown(subtitle=os.path.basename(path), status="排版计划已生成")

    def export_status(self, folder, stem):
        front, back = (os.path.join(folder, f"{stem}-{side}.pdf") for side in ("front", "back"))
        return {"status": f"已导出两个 PDF。正面文件：{front}；背面文件：{back}。请先打印正面文件，翻面后打印背面文件。"}


def contents(folder):
    return {name: open(os.path.join(folder, name), "rb").read() for name in sorted(os.listdir(folder))}


def fill(folder, names):
    os.makedirs(folder)
    for name in names:
        with open(os.path.join(folder, name), "w") as f:
            f.write(f"the user's {name}")
    return contents(folder)


def written(folder, before, replaced):
    """Checks that the folder holds `before` with book-front.pdf and book-back.pdf new PDFs."""
    now = contents(folder)
    for name in ("book-front.pdf", "book-back.pdf"):
        if not now.get(name, b"").startswith(b"%PDF-"):
            raise AssertionError(f"{name} was not written")
    kept = {k: v for k, v in now.items() if k not in ("book-front.pdf", "book-back.pdf")}
    if kept != {k: v for k, v in before.items() if k not in replaced}:
        raise AssertionError(f"the other files changed: {sorted(kept)} of {sorted(before)}")


def prepare(s, document):
    s.open_document(document)
    s.run.page.choose("printWorkflow", "manualSimplex")
    s.run.shown(status="排版计划已生成")


def both_exist(s, out):
    """The files written exist, the name typed does not. No to each question in turn, the ones
    before it answered Replace, goes back to the chooser; then Replace to every one."""
    folder = os.path.join(out, "both")
    before = fill(folder, ["book-front.pdf", "book-back.pdf"])
    chooser = s.dialog(EXPORT, "save")
    s.type_path(os.path.join(folder, "book.pdf"))
    turns = len(s.words["questions"])
    for declined in range(turns):
        if declined:
            press(s.env, "Return")
        for turn in range(declined):
            s.question(folder, turn)
            press(s.env, s.words["replace"])
        s.question(folder, declined)
        press(s.env, "Escape")
        eventually(lambda: not s.a11y.windows("alert") and wait_for_dialog(s.env) == chooser, "the chooser again")
        if contents(folder) != before:
            raise AssertionError(f"No to question {declined + 1} changed the files")
    press(s.env, "Return")
    for turn in range(turns):
        s.question(folder, turn)
        press(s.env, s.words["replace"])
    s.run.shown(**s.export_status(folder, "book"))
    written(folder, before, {"book-front.pdf", "book-back.pdf"})


def typed_exists(s, out):
    """Only the name typed exists."""
    folder = os.path.join(out, "typed")
    before = fill(folder, ["book.pdf"])
    s.dialog(EXPORT, "save")
    s.type_path(os.path.join(folder, "book.pdf"))
    s.no_question(lambda: s.run.page.snapshot()["status"] == s.export_status(folder, "book")["status"])
    written(folder, before, set())


def asked_then_cancelled(s, out):
    folder = os.path.join(out, "zh")
    before = fill(folder, ["book-front.pdf", "book-back.pdf"])
    s.dialog(EXPORT, "save")
    s.type_path(os.path.join(folder, "book.pdf"))
    s.question(folder)
    press(s.env, "Escape")
    eventually(lambda: not s.a11y.windows("alert"), "the question to go")
    press(s.env, "Escape")
    s.run.shown(status="已取消导出")
    if contents(folder) != before:
        raise AssertionError("the files changed")


def english(s, document, out):
    prepare(s, document)
    s.check("the question named both files; No went back to the chooser and left them, Replace wrote both",
            both_exist, out)
    s.check("with only book.pdf there nothing was asked, both files were written, book.pdf kept", typed_exists, out)


def chinese(s, document, out):
    prepare(s, document)
    s.check("the question about two files in GTK's Chinese", asked_then_cancelled, out)


def german(s, document, out):
    prepare(s, document)
    s.check("GTK's German question for each file; No to either went back to the chooser and left them, "
            "Replace to both wrote both", both_exist, out)


def main():
    args = arguments(("localedef", "dbus-daemon"))
    failures = []
    with tempfile.TemporaryDirectory(prefix="pagora-dialog-words-") as temp:
        make_locales(os.path.join(temp, "locales"))
        document = shutil.copy(os.path.join(args.fixtures, "text-12.pdf"), temp)
        no_pdfium_download(temp)
        a11y = Accessibility(os.path.join(temp, "runtime"))
        try:
            for language, steps in (("C.UTF-8", english), ("zh_CN.UTF-8", chinese), ("zh_TW.UTF-8", chinese),
                                    ("de_DE.UTF-8", german)):
                out = os.path.join(temp, f"out-{language}")
                s = Session(os.path.abspath(args.app), language, temp, a11y)
                try:
                    steps(s, document, out)
                except AssertionError as e:
                    s.failures.append(str(e))
                finally:
                    s.close()
                for failure in s.failures:
                    print(f"{language}: FAILED: {failure}", flush=True)
                failures += [language] * bool(s.failures)
                if not s.failures:
                    print(f"{language}: the dialogs' titles and buttons are GTK's own", flush=True)
        finally:
            a11y.close()
        criticals = gtk_criticals([os.path.join(temp, f"stderr-{language}.txt") for language in WORDS])
    finish(failures, criticals, "the dialogs read right and asked right")


if __name__ == "__main__":
    main()
