"""Both programs with each system call they make failing in turn, and killed at each in turn.

The calls are those of one traced successful run; strace's fault injection then makes the Nth
call of each kind fail (or kills the process there), one run for each. After a failed call the
run either succeeds with the new output whole, or fails with one line naming the right file and
leaves the earlier output untouched; it never dies of a signal and never leaves a scratch file.
After a kill, the earlier or the new output is there whole, and the next run works.
"""

import collections
import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

from harness import (BINARY, EXTRACT, OUTPUT, PROGRESS, SANITIZED, WINDOWS, Folder, ToolTestCase,
                     expected_output, prototype, swatch_sheet)

STRACE = shutil.which("strace")
EARLIER = b"an earlier output"
SHEET_OUT = "swatch_NEW.bmp"

# The error each kind of call fails with: what a full disk or a refused permission would give.
ERRORS = collections.defaultdict(lambda: "EIO", {
    "write": "ENOSPC", "pwrite64": "ENOSPC", "writev": "ENOSPC",
    "open": "EACCES", "openat": "EACCES", "rename": "EACCES", "renameat": "EACCES",
    "renameat2": "EACCES",
})
CALL = re.compile(r"^([a-z_0-9]+)\(")
# The tools' first act is to ignore SIGPIPE. The calls before it are the C runtime's start, which
# ends the process when they fail, before any of the tool's code runs.
FIRST_OWN_CALL = "rt_sigaction(SIGPIPE"
# The call that ends the process does not come back to fail.
NOT_INJECTED = {"exit_group"}


def calls_of(command, cwd, stdout):
    """Each kind of system call the tool's own code makes, each with the numbers (counted from
    the start of the process, as strace counts) of its own calls of that kind."""
    trace = stdout + ".trace"
    with open(stdout, "wb") as out:
        subprocess.run([STRACE, "-qq", "-o", trace, *command], cwd=cwd, check=True,
                       stdin=subprocess.DEVNULL, stdout=out, timeout=60)
    with open(trace) as f:
        lines = f.read().splitlines()
    os.remove(trace)
    start = next(i for i, line in enumerate(lines) if line.startswith(FIRST_OWN_CALL))
    seen = collections.Counter()
    own = collections.defaultdict(list)
    for i, line in enumerate(lines):
        match = CALL.match(line)
        if not match:
            continue
        seen[match.group(1)] += 1
        if i >= start and match.group(1) not in NOT_INJECTED:
            own[match.group(1)].append(seen[match.group(1)])
    return own


def injected(command, cwd, stdout, call, when, tamper):
    """Runs `command` with the `when`th call of `call` tampered with. Standard output goes to a
    file, as in the traced run: the C library's calls depend on what kind of file it is."""
    with open(stdout, "wb") as out:
        completed = subprocess.run(
            [STRACE, "-qq", "-o", "/dev/null", "-e", f"trace={call}",
             "-e", f"inject={call}:{tamper}:when={when}", *command],
            cwd=cwd, stdin=subprocess.DEVNULL, stdout=out, timeout=60)
    with open(stdout, "rb") as out:
        return completed.returncode, out.read().decode("utf-8", "replace").splitlines()


@unittest.skipIf(WINDOWS, "strace traces Linux processes")
@unittest.skipIf(SANITIZED, "the sanitizers' runtime makes and checks system calls of its own")
class SystemCallFailures(ToolTestCase):
    def setUp(self):
        self.need(STRACE, "strace (apt-get install strace)")

    def test_counterpal(self):
        sheet, proto = swatch_sheet(), prototype()
        self.check_every_call(
            BINARY, {"s.bmp": sheet, "p.bmp": proto}, ["s.bmp", "p.bmp"], OUTPUT,
            expected_output(sheet, proto), PROGRESS,
            {"Cannot open input file: s.bmp", "Cannot open prototype file: p.bmp",
             "Cannot open output file: " + OUTPUT, "Error occured while reading file 1: s.bmp",
             "Error occured while reading file 2: p.bmp",
             "Error occured while writing the output file"})

    def test_counterpal_extract(self):
        proto = prototype()
        folder = Folder(self)
        folder.put({"p.bmp": proto})
        subprocess.run([EXTRACT, "p.bmp"], cwd=folder.path, check=True, stdout=subprocess.DEVNULL)
        with open(os.path.join(folder.path, SHEET_OUT), "rb") as f:
            sheet = f.read()
        self.check_every_call(
            EXTRACT, {"p.bmp": proto}, ["p.bmp"], SHEET_OUT, sheet,
            ["Swatch sheet written: " + SHEET_OUT],
            {"Cannot open input file: p.bmp", "Cannot open output file: " + SHEET_OUT,
             "Error occured while reading file 1: p.bmp",
             "Error occured while writing the output file"})

    def check_every_call(self, program, inputs, args, output, new_output, success_lines,
                         failure_lines):
        before = {**inputs, output: EARLIER}
        folder = Folder(self)
        folder.put(before)
        # Outside the case's folder, which must hold only what the program left.
        stdout = os.path.join(tempfile.gettempdir(), f"counterpal-strace-{os.getpid()}")
        self.addCleanup(lambda: os.path.exists(stdout) and os.remove(stdout))
        calls = calls_of([program, *args], folder.path, stdout)
        self.assertIn("openat", calls, "the trace shows the program's own calls")
        for call, numbers in sorted(calls.items()):
            for when in numbers:
                with self.subTest(call=call, when=when, fails_with=ERRORS[call]):
                    folder = Folder(self)
                    folder.put(before)
                    code, lines = injected([program, *args], folder.path, stdout, call, when,
                                           f"error={ERRORS[call]}")
                    after = folder.contents()
                    if code == 0:
                        # A failed console line loses that line and the ones after it, no more.
                        self.assertEqual(success_lines[:len(lines)], lines)
                        self.assertEqual({**inputs, output: new_output}, after)
                    else:
                        self.assertEqual(1, code, "ends with 1, never by a signal")
                        self.assertIn(lines[-1] if lines else None, failure_lines)
                        self.assertEqual(success_lines[:len(lines) - 1], lines[:-1])
                        self.assertEqual(before, after, "earlier output kept, no scratch file")

                with self.subTest(call=call, when=when, killed=True):
                    folder = Folder(self)
                    folder.put(before)
                    code, _ = injected([program, *args], folder.path, stdout, call, when,
                                       "signal=SIGKILL")
                    self.assertEqual(-signal.SIGKILL, code)
                    after = folder.contents()
                    self.assertIn(after.get(output), (EARLIER, new_output), "whole, either one")
                    rerun = subprocess.run([program, *args], cwd=folder.path, timeout=60,
                                           stdin=subprocess.DEVNULL, stdout=subprocess.PIPE)
                    self.assertEqual(0, rerun.returncode, "the next run works")
                    self.assertEqual(new_output, folder.contents()[output])


if __name__ == "__main__":
    unittest.main()
