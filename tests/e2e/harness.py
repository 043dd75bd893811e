"""What the end-to-end cases share: counter files built from scratch, a fresh folder per case,
and running a program of the tool in it as its own process.

The programs come from the COUNTERPAL and COUNTERPAL_EXTRACT environment variables. A Windows
build (.exe) runs under the launcher named by COUNTERPAL_LAUNCHER (Wine): a copy of each program
is put into each case's folder, because Windows starts a program with its full path, so its
output lands beside it. Cases that need what only POSIX offers are marked posix_only.
"""

import os
import random
import resource
import shutil
import signal
import struct
import subprocess
import tempfile
import unittest

BINARY = os.path.abspath(os.environ["COUNTERPAL"])
EXTRACT = os.path.abspath(os.environ["COUNTERPAL_EXTRACT"])
PROGRAMS = (BINARY, EXTRACT)
WINDOWS = BINARY.lower().endswith(".exe")
LAUNCHER = os.environ.get("COUNTERPAL_LAUNCHER", "")
# A sanitized build reserves terabytes of address space, so it cannot start under a memory limit.
SANITIZED = os.environ.get("COUNTERPAL_SANITIZED") == "1"

PROGRESS = (["OK So far2!3"]
            + [f"OK So far{grid}!{row}" for row in range(4, 13) for grid in (1, 2)]
            + ["OK So far!"])
ARGUMENTS = "Too many arguments or missing input files"
NO_SWATCH_SHEET = "A 24bit bitmap counter is needed as input"
NO_PROTOTYPE = ("A 8bit bitmap prototype counter e.g. counter.bmp in [GameDir]\\gfx\\palette\\ "
                "is needed as input")
OUTPUT = "counter_NEW.bmp"

posix_only = unittest.skipIf(WINDOWS, "needs a POSIX process: a chosen argv[0], resource limits, "
                                      "signals or a pseudo-terminal")


# --- Counter files, built from scratch --------------------------------------------------------

def bitmap_header(bits, palette_entries, height=34, info_size=40, gap=0, compression=0,
                  image_size=None):
    """A file header and an information header of `info_size` bytes: 40 is the classic one, and
    52, 56, 108 and 124 extend it (their extra fields zero here, but the colour space: sRGB)."""
    pixel_offset = 14 + info_size + 4 * palette_entries + gap
    if image_size is None:
        image_size = 64 * bits // 8 * 34
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", pixel_offset + image_size, 0, 0,
                         pixel_offset, info_size, 64, height, 1, bits, compression, image_size,
                         2835, 2835, palette_entries, 0)
    extra = bytearray(info_size - 40)
    if info_size >= 108:
        extra[16:20] = b"BGRs"  # LCS_sRGB, little-endian
    return header + bytes(extra)


def swatch_sheet(seed=1, **layout):
    gap = b"\xEE" * layout.get("gap", 0)
    return bitmap_header(24, 0, **layout) + gap + random.Random(seed).randbytes(64 * 34 * 3)


def prototype(seed=2, entries=256, **layout):
    """An 8-bit counter with random colours, fourth palette bytes included."""
    rng = random.Random(seed)
    gap = layout.get("gap", 0)
    return (bitmap_header(8, entries, **layout) + rng.randbytes(entries * 4) + b"\xEE" * gap
            + rng.randbytes(64 * 34))


def with_bytes(data, offset, values):
    return data[:offset] + bytes(values) + data[offset + len(values):]


# Where each recoloured palette entry takes its pixel from: (column, stored row), rows counted
# from the bottom of the picture.
def swatch_places():
    places = {}
    for entry in range(2, 128):
        i = entry - 2
        places[entry] = (4 + i % 14, 12 - i // 14)
    for entry in range(144, 244):
        i = entry - 144
        places[entry] = (35 + i % 10, 12 - i // 10)
    for entry, place in zip(range(251, 256), [(2, 1), (1, 2), (7, 17), (6, 18), (2, 19)]):
        places[entry] = place
    return places


def pixel_start(counter):
    """Where a counter's pixels begin, as its header says."""
    return struct.unpack_from("<I", counter, 10)[0]


def palette_start(counter):
    """Where a counter's colour table begins: right after its information header."""
    return 14 + struct.unpack_from("<I", counter, 14)[0]


def expected_output(sheet, proto):
    out = bytearray(proto)
    for entry, (column, row) in sorted(swatch_places().items()):
        pixel = pixel_start(sheet) + 192 * row + 3 * column
        at = palette_start(proto) + 4 * entry
        out[at:at + 4] = sheet[pixel:pixel + 3] + b"\0"  # a short prototype grows here
    return bytes(out)


# --- Running the tool -------------------------------------------------------------------------

class Folder:
    """A fresh temporary folder: the program's working folder for one case."""

    def __init__(self, test):
        self._temp = tempfile.TemporaryDirectory(prefix="counterpal-e2e-")
        test.addCleanup(self._temp.cleanup)
        self.path = self._temp.name
        if WINDOWS:
            for program in PROGRAMS:
                shutil.copy(program, self.path)

    def path_as_the_program_sees_it(self):
        """Wine shows the Unix file system as drive Z:."""
        return "Z:" + self.path.replace("/", "\\") if WINDOWS else self.path

    def put(self, files):
        for name, content in files.items():
            full = os.path.join(self.path, name)
            if content is None:
                os.makedirs(full, exist_ok=True)
            else:
                with open(full, "wb") as f:
                    f.write(content)

    def contents(self):
        """Every file and folder below, by relative name; folders map to None, symbolic links
        to ("symlink", their text), other files that are not regular (a pipe) to ("special",)."""
        found = {}
        for top, folders, files in os.walk(self.path):
            for name in folders + files:
                full = os.path.join(top, name)
                relative = os.path.relpath(full, self.path)
                if os.path.islink(full):
                    found[relative] = ("symlink", os.readlink(full))
                elif name in folders:
                    found[relative] = None
                elif not os.path.isfile(full):
                    found[relative] = ("special",)
                elif not (WINDOWS and name.endswith(".exe")):
                    with open(full, "rb") as f:  # not the programs' copies: files they left
                        found[relative] = summary(f.read(LARGE + 1), full)
        return found


LARGE = 1 << 20


def summary(content, path):
    """Small files whole; a large one by its length and first bytes, to keep the cases quick."""
    if len(content) <= LARGE:
        return content
    return ("large file", os.path.getsize(path), content[:4096])


class Run:
    def __init__(self, code, stdout):
        self.code = code
        self.stdout = stdout
        self.lines = stdout.decode("utf-8", "replace").splitlines()


# Wine takes the Windows code page from the locale, and garbles non-ASCII arguments without one.
# C.UTF-8 gives code page 1252, as on a Western Windows.
WINE_LOCALE = {"LANG": "C.UTF-8"}


def run_tool(folder, args, argv0=None, preexec=None, stdout=None, program=BINARY,
             program_path=None, locale=None):
    """Runs a program of the tool (counterpal unless told) in `folder`; standard output goes
    through a file, standard input is empty. On Windows the program runs from its copy in the
    folder, or from `program_path` (a copy made there, relative to the folder), under the locale
    given (environment variables) or C.UTF-8."""
    capture_path = os.path.join(tempfile.gettempdir(), f"counterpal-stdout-{os.getpid()}")
    env = None
    if WINDOWS:
        assert argv0 is None and preexec is None, "not on Windows: mark the case posix_only"
        started = os.path.join(folder.path, os.path.basename(program))
        if program_path is not None:
            started = os.path.join(folder.path, program_path)
            os.makedirs(os.path.dirname(started), exist_ok=True)
            shutil.copy(program, started)
        command = [LAUNCHER, started, *args]
        executable = None
        env = {key: value for key, value in os.environ.items() if not key.startswith("LC_")}
        env.update(locale or WINE_LOCALE)
    else:
        command, executable = [argv0 or program, *args], program
    with open(capture_path, "wb") as capture:
        completed = subprocess.run(command, executable=executable, cwd=folder.path, env=env,
                                   stdin=subprocess.DEVNULL,
                                   stdout=capture if stdout is None else stdout,
                                   stderr=subprocess.DEVNULL if WINDOWS else None,
                                   preexec_fn=preexec, timeout=120)
    with open(capture_path, "rb") as capture:
        printed = capture.read()
    os.remove(capture_path)
    return Run(completed.returncode, printed)


def set_file_size_limit():
    """For a child process: no file it writes grows past 2000 bytes, and a write beyond fails
    rather than ending the process."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)  # stays ignored across exec
    resource.setrlimit(resource.RLIMIT_FSIZE, (2000, 2000))


# Set (as CI does) where every case must run: a case whose tool is missing fails, not skips.
REQUIRE_ALL = os.environ.get("COUNTERPAL_REQUIRE_ALL") == "1"
# What cases of this run were skipped for, so that the run as a whole shows as skipped.
MISSING = set()


class ToolTestCase(unittest.TestCase):
    def need(self, available, what):
        """Skips the case, with what it needs, when that is not on the machine; fails it
        instead where every case must run."""
        if available:
            return
        if REQUIRE_ALL:
            self.fail(f"needs {what}, which is missing")
        MISSING.add(what)
        self.skipTest(f"needs {what}")

    def assertFailure(self, run, line, after_progress=False):
        """The failure line and nothing after it: with standard output a file, nobody could
        see a pause's prompt, so there is none (on Windows too)."""
        self.assertEqual((PROGRESS if after_progress else []) + [line], run.lines)
        self.assertEqual(1, run.code)

    def assertSuccess(self, run):
        self.assertEqual(PROGRESS, run.lines)
        self.assertEqual(0, run.code)
