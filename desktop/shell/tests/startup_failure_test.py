"""Start-up failures end the program with exit code 101 and one line on standard error.

usage: startup_failure_test.py APP
"""
import os
import subprocess
import sys
import tempfile
import unittest

APP = None


class StartupFailureTest(unittest.TestCase):
    def run_app(self, *args, **env_changes):
        with tempfile.TemporaryDirectory(prefix="pagora-startup-test-") as home:
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "GDK_BACKEND")}
            env.update(HOME=home, XDG_RUNTIME_DIR=home, GSETTINGS_BACKEND="memory")
            env.update(env_changes)
            return subprocess.run([APP, *args], env=env, capture_output=True, text=True, timeout=60)

    def test_no_display_ends_with_101_and_the_message(self):
        # The displays tried and the variables that name them; DISPLAY is not tried for wayland.
        for env, detail in (
                ({}, "cannot open an X11 or a Wayland display (DISPLAY unset, WAYLAND_DISPLAY unset)"),
                ({"GDK_BACKEND": "wayland", "DISPLAY": ":0"},
                 "cannot open a display for GDK_BACKEND=wayland (DISPLAY=:0, WAYLAND_DISPLAY unset)")):
            with self.subTest(env=env):
                result = self.run_app(**env)
                self.assertEqual(result.returncode, 101, result.stderr)
                self.assertEqual(result.stderr.strip().splitlines(), [
                    "error while running pagora desktop app: failed to initialise the window system: " + detail])

    def test_unknown_arguments_are_ignored_with_one_line_each(self):
        # Start-up goes on to the window, which fails here only for want of a display.
        result = self.run_app("--remote-debugging", "book.pdf")
        self.assertEqual(result.returncode, 101, result.stderr)
        lines = result.stderr.strip().splitlines()
        self.assertEqual(lines[:2], ["pagora_desktop: ignoring unknown argument: --remote-debugging",
                                     "pagora_desktop: ignoring unknown argument: book.pdf"], result.stderr)
        self.assertEqual(len(lines), 3, result.stderr)
        self.assertTrue(lines[2].startswith("error while running pagora desktop app: "), lines[2])

    def test_scripted_dialogs_are_refused_without_automation_or_with_a_bad_file(self):
        with tempfile.TemporaryDirectory(prefix="pagora-startup-test-") as folder:
            answers = os.path.join(folder, "answers")
            with open(answers, "w") as f:
                f.write("open relative.pdf\n")
            for args, text in ((["--scripted-dialogs=" + answers], "--automation"),
                               (["--automation", "--scripted-dialogs=" + answers], "line 1: the path must be absolute"),
                               (["--automation", "--scripted-dialogs=" + folder + "/missing"], "missing")):
                with self.subTest(args=args):
                    result = self.run_app(*args)
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertIn(text, result.stderr)


if __name__ == "__main__":
    APP = sys.argv.pop(1)
    unittest.main(verbosity=2)
