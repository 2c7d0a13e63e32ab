"""The real program as an end-to-end test runs it: its console output and its
standard error kept in files of their own (never a pipe that can fill, never
/dev/null), and the test case that, when it fails, saves what the player
would have seen: each run's console output and standard error and a
screenshot and the window tree of each X display, and where each thread of
a program still running waits, named in the failure message.

The evidence goes to $ZENTROK_E2E_FAILURES, else e2e-failures/ in the build
folder, one folder per failing test."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from xsession import BINARY, game_env, real_home_reached

BUILD_DIR = os.environ.get("ZENTROK_BUILD_DIR") or tempfile.gettempdir()
FAILURES = os.environ.get("ZENTROK_E2E_FAILURES") or os.path.join(BUILD_DIR, "e2e-failures")
# Long enough for a start-up under valgrind on a loaded machine; a start-up
# that fails ends the wait at once.
WINDOW_TIMEOUT = 180


def save_output(argv, target, timeout=60):
    """What argv prints, into target; False, with no file, when it cannot run."""
    if not shutil.which(argv[0]):
        return False
    try:
        with open(target, "wb") as f:
            subprocess.run(argv, stdout=f, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                           timeout=timeout)
        return True
    except (OSError, subprocess.SubprocessError):
        return False


def save_backtraces(pid, target):
    """Where each thread of a program still running waits, for a program that
    never showed what the test waited for (a hang shows itself there)."""
    return save_output(["gdb", "-p", str(pid), "-batch", "-nx", "-ex", "set pagination off",
                        "-ex", "thread apply all bt"], target)


class Game:
    """One run of the program (or of argv_prefix + the program)."""

    def __init__(self, test, xs, args=(), cwd=None, env=None, argv_prefix=(), binary=None,
                 stdin=subprocess.DEVNULL, stdout=None, stderr=None, preexec_fn=None):
        self.test, self.xs = test, xs
        self.dir = tempfile.mkdtemp(prefix="zentrok-run-")
        self.out_path = os.path.join(self.dir, "console.txt")
        self.err_path = os.path.join(self.dir, "stderr.txt")
        self.argv = list(argv_prefix) + [binary or BINARY] + list(args)
        reached = real_home_reached(os.environ if env is None else env)
        if reached:
            test.fail("the program would read a real home: " + reached)
        with open(self.out_path, "wb") as out, open(self.err_path, "wb") as err:
            self.proc = subprocess.Popen(self.argv, cwd=cwd, env=env, stdin=stdin,
                                         stdout=out if stdout is None else stdout,
                                         stderr=err if stderr is None else stderr,
                                         preexec_fn=preexec_fn)
        self.window = None
        test.runs.append(self)

    def out(self):
        with open(self.out_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def err(self):
        with open(self.err_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def poll(self):
        return self.proc.poll()

    def wait_for_window(self, timeout=WINDOW_TIMEOUT):
        """The game's window, focused; the test fails when the program ends
        first or no window comes."""
        xs = self.xs
        xs.wait_for(lambda: xs.windows() != [] or self.proc.poll() is not None, timeout, 0.1)
        if self.proc.poll() is not None:
            self.test.fail("the program ended (status %d) before its window" % self.proc.returncode)
        windows = xs.windows()
        if not windows:
            self.test.fail("no window within %d s" % timeout)
        self.test.assertEqual(len(windows), 1, "one window")
        self.window = windows[0]
        xs.run(["xdotool", "windowactivate", "--sync", str(self.window)])
        return self.window

    def wait(self, timeout=60):
        """The exit status; the test fails when the program is still running."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.test.fail("the program still runs %d s later" % timeout)

    def stop(self, sig=signal.SIGTERM, timeout=60):
        self.proc.send_signal(sig)
        return self.wait(timeout)

    def end(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class GameTest(unittest.TestCase):
    """A test that runs the program. Every failed assertion first saves the
    evidence (while the X servers still run) and names it in its message; an
    error of another kind saves it when the test method ends."""

    def setUp(self):
        self.runs = []
        self.texts = {}
        self.failures_saved = 0
        self.addCleanup(self._end_runs)

    def start(self, xs, args=(), folder=None, cwd=None, env=None, **kw):
        """The program on folder (a GameFolder, its data and the player's
        files) or with the environment given."""
        if env is None:
            env = game_env(xs.env, folder)
        return Game(self, xs, args, cwd=cwd or folder, env=env, **kw)

    def start_with_window(self, xs, args=(), folder=None, **kw):
        game = self.start(xs, args, folder, **kw)
        game.wait_for_window()
        return game

    def run_to_end(self, xs, args=(), folder=None, timeout=300, **kw):
        """A run that ends by itself (a refused option), or a failed start-up,
        which with no terminal (as here) shows its log in a window until a
        key: a key is pressed there."""
        game = self.start(xs, args, folder, **kw)
        if xs is not None:
            xs.wait_for(lambda: game.poll() is not None or xs.windows() != [], timeout, 0.1)
            if game.poll() is None and xs.windows():
                self.answer_log_window(game, timeout)
        game.wait(timeout)
        return game

    def answer_log_window(self, game, timeout=300):
        """The key that the window of a failed start-up's log waits for,
        pressed until the program ends (a slow one may not have read it yet)."""
        xs = game.xs
        end = time.monotonic() + timeout
        while game.poll() is None and time.monotonic() < end:
            windows = xs.windows()
            if windows:
                xs.run(["xdotool", "windowfocus", "--sync", str(windows[0])])
                xs.key("Return")
            xs.wait_for(lambda: game.poll() is not None, 2, 0.1)

    def keep_text(self, name, text):
        """Text the test read itself (a terminal's output), for the evidence."""
        self.texts[name] = text

    def _end_runs(self):
        for game in self.runs:
            game.end()

    # ---- the evidence ------------------------------------------------------------
    def save_evidence(self):
        """Copies each run's files and a screenshot of each display into a
        folder of this failure; returns the lines that name them."""
        self.failures_saved += 1
        folder = os.path.join(FAILURES, self.id(), str(self.failures_saved))
        if self.failures_saved == 1:
            shutil.rmtree(os.path.join(FAILURES, self.id()), ignore_errors=True)
        os.makedirs(folder, exist_ok=True)
        lines = []
        displays = []
        for i, game in enumerate(self.runs, 1):
            status = game.proc.poll()
            lines.append("run %d: %s (%s)" % (i, " ".join(game.argv),
                                              "running" if status is None else "status %d" % status))
            for path, what in ((game.out_path, "console"), (game.err_path, "stderr")):
                target = os.path.join(folder, "run%d-%s.txt" % (i, what))
                if os.path.exists(path):
                    shutil.copy(path, target)
                    lines.append("  %s: %s" % (what, target))
            if status is None:
                target = os.path.join(folder, "run%d-threads.txt" % i)
                if save_backtraces(game.proc.pid, target):
                    lines.append("  where each thread waits: %s" % target)
            if game.xs is not None and game.xs not in displays:
                displays.append(game.xs)
        for name, text in self.texts.items():
            target = os.path.join(folder, name)
            with open(target, "w") as f:
                f.write(text)
            lines.append("text: %s" % target)
        for d, xs in enumerate(displays, 1):
            target = os.path.join(folder, "display%d-windows.txt" % d)
            if save_output(["xwininfo", "-root", "-tree", "-display", xs.display], target):
                lines.append("windows of %s: %s" % (xs.display, target))
            target = os.path.join(folder, "display%d.png" % d)
            try:
                if xs.last_screenshot:
                    shutil.copy(xs.last_screenshot, target)
                else:
                    xs.screenshot(target)
                lines.append("screenshot of %s: %s" % (xs.display, target))
            except (OSError, subprocess.SubprocessError):
                lines.append("no screenshot of %s (its server has ended)" % xs.display)
        return "\n".join(["evidence in " + folder] + lines)

    def _formatMessage(self, msg, standardMsg):
        return super()._formatMessage(msg, standardMsg) + "\n" + self.save_evidence()

    def fail(self, msg=None):
        if msg and "\nevidence in " in msg:  # an assertion's message, which has it
            raise self.failureException(msg)
        raise self.failureException((msg or "") + "\n" + self.save_evidence())

    def _callTestMethod(self, method):
        try:
            method()  # as the base class does; through it the traceback would end here
        except (self.failureException, unittest.SkipTest, KeyboardInterrupt):
            raise
        except Exception as e:
            e.add_note(self.save_evidence())
            raise

