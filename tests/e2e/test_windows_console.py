"""The Windows build in a console, the way a drop onto the .exe runs it: Wine's console host in a
tmux pane, its screen read with capture-pane and keys typed with send-keys.

A successful run shows the twenty lines and no prompt. A failure shows its line, then the
command interpreter's prompt, and waits; a key or Ctrl-C ends it with exit code 1 and nothing
more on the screen. Wine's terminal draws some characters its own way, so a name is compared with
what Wine's own `cmd /c echo` draws in the same console.
"""

import os
import shlex
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness import (BINARY, LAUNCHER, PROGRESS, WINDOWS, Folder, ToolTestCase, prototype,
                     swatch_sheet)

TMUX = shutil.which("tmux")
PROMPT = "Press any key to continue"
PROGRAM_FOLDER = "Мои программы"
INPUT_FOLDER = "входные файлы"
MISSING = "Łódź 色 🎨.bmp"


@unittest.skipUnless(WINDOWS, "about the Windows build, run under Wine")
class WindowsConsole(ToolTestCase):
    def setUp(self):
        self.need(TMUX, "tmux (apt-get install tmux)")
        self.scratch = tempfile.mkdtemp(prefix="counterpal-console-")
        self.addCleanup(shutil.rmtree, self.scratch, ignore_errors=True)
        self.server = f"counterpal-{os.getpid()}-{id(self)}"

    def tmux(self, *args):
        return subprocess.run([TMUX, "-u", "-L", self.server, *args], check=True,
                              capture_output=True, text=True, timeout=30).stdout

    def start(self, folder, commands):
        """Runs `commands` (bash) in a new pane of a console 160 wide and 40 high, in the case's
        folder; the program's exit code is written to a file of the scratch folder."""
        script = os.path.join(self.scratch, "run.sh")
        self.code_file = os.path.join(self.scratch, "code")
        if os.path.exists(self.code_file):
            os.remove(self.code_file)
        with open(script, "w", encoding="utf-8") as f:
            f.write("cd " + shlex.quote(folder.path) + "\n" + commands
                    + f"\necho $? > {shlex.quote(self.code_file)}\nsleep 600\n")
        environment = dict(os.environ, LANG="C.UTF-8")
        subprocess.run([TMUX, "-u", "-L", self.server, "new-session", "-d", "-x", "160", "-y",
                        "40", "bash", script], check=True, env=environment, timeout=30)
        pane = int(self.tmux("display-message", "-p", "#{pane_pid}"))
        server = int(self.tmux("display-message", "-p", "#{pid}"))
        self.addCleanup(self.stop, pane, server)

    def stop(self, pane, server):
        """Ends what the case started, by its ids: the pane's processes, then tmux."""
        for group, pid in ((True, pane), (False, server)):
            try:
                (os.killpg if group else os.kill)(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def screen(self):
        return [line.rstrip() for line in self.tmux("capture-pane", "-p").splitlines()
                if line.strip()]

    def wait_for(self, done, what):
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if done():
                return
            time.sleep(0.2)
        self.fail(f"no {what}; the screen: {self.screen()}")

    def exit_code(self):
        if not os.path.exists(self.code_file):
            return None
        with open(self.code_file) as f:
            text = f.read().strip()
        return int(text) if text else None

    def run_program(self, args):
        program = os.path.join(PROGRAM_FOLDER, os.path.basename(BINARY))
        return shlex.join([LAUNCHER, program, *args])

    def folder_with_program(self, inputs):
        folder = Folder(self)
        folder.put({PROGRAM_FOLDER: None, INPUT_FOLDER: None, **inputs})
        shutil.copy(BINARY, os.path.join(folder.path, PROGRAM_FOLDER))
        return folder

    def test_success_shows_the_twenty_lines_and_no_prompt(self):
        inputs = {os.path.join(INPUT_FOLDER, "s.bmp"): swatch_sheet(),
                  os.path.join(INPUT_FOLDER, "p.bmp"): prototype()}
        folder = self.folder_with_program(inputs)
        self.start(folder, self.run_program(list(inputs)))
        self.wait_for(lambda: self.exit_code() is not None, "end of the run")
        self.assertEqual(0, self.exit_code())
        self.assertEqual(PROGRESS, self.screen())
        self.assertIn(os.path.join(PROGRAM_FOLDER, "counter_NEW.bmp"), folder.contents())

    def test_a_failure_shows_its_line_and_waits_for_a_key_or_ctrl_c(self):
        line = f"Cannot open prototype file: {MISSING}"
        for key in ("x", "C-c"):
            with self.subTest(key=key):
                inputs = {os.path.join(INPUT_FOLDER, "p.bmp"): prototype()}
                folder = self.folder_with_program(inputs)
                before = folder.contents()
                # What Wine's terminal draws for the line, from Wine's own interpreter.
                echo = shlex.join([LAUNCHER, "cmd", "/d", "/c", "echo", *line.split(" ")])
                self.start(folder, echo + "\n"
                           + self.run_program([os.path.join(INPUT_FOLDER, "p.bmp"), MISSING]))
                self.wait_for(lambda: any(PROMPT in row for row in self.screen()), "prompt")
                time.sleep(0.5)
                self.assertIsNone(self.exit_code(), "it waits for a key")
                drawn, shown, prompt = self.screen()
                self.assertEqual(drawn, shown)
                self.assertTrue(shown.startswith("Cannot open prototype file: Łódź 色 "), shown)
                self.assertTrue(prompt.startswith(PROMPT), prompt)

                self.tmux("send-keys", key)
                self.wait_for(lambda: self.exit_code() is not None, "end after the key")
                self.assertEqual(1, self.exit_code())
                self.assertEqual([drawn, shown, prompt], self.screen(), "nothing more printed")
                self.assertEqual(before, folder.contents())
                self.tmux("kill-server")


if __name__ == "__main__":
    unittest.main()
