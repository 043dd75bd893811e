"""End-to-end cases on file names beyond ASCII and past 260 characters, and on a
counter_NEW.bmp that another program holds for a moment.

Names are given as a user's shell or Explorer gives them: UTF-8 on Linux, where the tool passes
their bytes on unchanged; under Wine as the Windows command line of the locale pinned for the
case. Ru and ja locales are built with localedef into a folder of their own, for code pages
1251 and 932; where that cannot be done the cases that need them are skipped, or fail with
COUNTERPAL_REQUIRE_ALL=1 (as CI runs them).
"""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import (EXTRACT, LAUNCHER, OUTPUT, WINDOWS, Folder, ToolTestCase, expected_output,
                     prototype, run_tool, swatch_sheet)

HOLD_FILE = os.environ.get("COUNTERPAL_HOLD_FILE")
NAMES = ["Цвета.bmp", "色.bmp", "🎨.bmp"]
FOLDERS = ["Цвета", "色", "🎨"]

windows_only = unittest.skipUnless(WINDOWS, "about the Windows build, run under Wine")

_LOCALES = os.path.join(tempfile.gettempdir(), "counterpal-wine-locales")


def wine_locale(name):
    """The environment for Wine in locale `name` (ru_RU.UTF-8, ja_JP.UTF-8), built on first use;
    None where it cannot be built."""
    language = name.split(".")[0]
    path = os.path.join(_LOCALES, name)
    if not os.path.isdir(path):
        os.makedirs(_LOCALES, exist_ok=True)
        built = subprocess.run(["localedef", "-i", language, "-f", "UTF-8", path],
                               capture_output=True, check=False) if shutil.which("localedef") \
            else None
        if built is None or not os.path.isdir(path):
            return None
    return {"LANG": name, "LOCPATH": _LOCALES}


class FileNames(ToolTestCase):
    SHEET = swatch_sheet()
    PROTO = prototype()

    def locale(self, name):
        found = wine_locale(name)
        self.need(found is not None, f"the {name} locale (Debian: locales, for localedef)")
        return found

    def assertTransferred(self, run, folder, inputs, output=OUTPUT, prototype_bytes=None):
        self.assertSuccess(run)
        files = folder.contents()
        expected = expected_output(self.SHEET, prototype_bytes or self.PROTO)
        self.assertEqual(expected, files.pop(output))
        self.assertEqual(inputs, {name: content for name, content in files.items()
                                  if content is not None})

    def test_input_names_beyond_ascii(self):
        for name in NAMES:
            with self.subTest(name):
                folder = Folder(self)
                inputs = {name: self.SHEET, "p.bmp": self.PROTO}
                folder.put(inputs)
                self.assertTransferred(run_tool(folder, [name, "p.bmp"]), folder, inputs)

    def test_a_missing_name_is_shown_as_written(self):
        # Compared as UTF-8 bytes from a redirected standard output.
        for name in ["café.bmp", "Цвета.bmp", "🎨.bmp"]:
            with self.subTest(name):
                folder = Folder(self)
                folder.put({"p.bmp": self.PROTO})
                run = run_tool(folder, ["p.bmp", name])
                self.assertEqual(f"Cannot open prototype file: {name}".encode(),
                                 run.stdout.splitlines()[0])
                self.assertFailure(run, f"Cannot open prototype file: {name}")

    @windows_only
    def test_a_program_folder_beyond_ascii(self):
        for name in FOLDERS:
            with self.subTest(name):
                folder = Folder(self)
                inputs = {"s.bmp": self.SHEET, "p.bmp": self.PROTO}
                folder.put(inputs)
                run = run_tool(folder, ["s.bmp", "p.bmp"],
                               program_path=os.path.join(name, "counterpal.exe"))
                self.assertTransferred(run, folder, inputs, output=os.path.join(name, OUTPUT))

    @windows_only
    def test_a_name_is_never_fitted_to_another_file(self):
        # In code page 1252 'Ł' has no place, and the nearest fit would name Lódz.bmp; in 1251
        # 'é' has none, and café.bmp would become cafe.bmp.
        cases = [("C.UTF-8", "Łódź.bmp", "Lódz.bmp"), ("ru_RU.UTF-8", "café.bmp", "cafe.bmp")]
        for locale, name, neighbour in cases:
            with self.subTest(name, locale=locale):
                environment = None if locale == "C.UTF-8" else self.locale(locale)
                folder = Folder(self)
                inputs = {name: self.PROTO, neighbour: prototype(seed=9), "s.bmp": self.SHEET}
                folder.put(inputs)
                run = run_tool(folder, ["s.bmp", name], locale=environment)
                self.assertTransferred(run, folder, inputs)

    @windows_only
    def test_a_program_renamed_in_japanese(self):
        # In code page 932 the second byte of 'ソ' is 0x5C, a backslash.
        environment = self.locale("ja_JP.UTF-8")
        folder = Folder(self)
        inputs = {"s.bmp": self.SHEET, "p.bmp": self.PROTO}
        folder.put(inputs)
        run = run_tool(folder, ["s.bmp", "p.bmp"], program_path="色変えソフト.exe",
                       locale=environment)
        self.assertTransferred(run, folder, inputs)

    @windows_only
    def test_paths_past_two_hundred_sixty_characters(self):
        folder = Folder(self)
        here = len(folder.path_as_the_program_sees_it()) + 1
        program_folder = os.path.join(*["p" * 40 + str(i) for i in range(6)])[:250 - here]
        input_folder = os.path.join(program_folder, *["i" * 50 + str(i) for i in range(2)])
        inputs = {os.path.join(input_folder, "s.bmp"): self.SHEET,
                  os.path.join(input_folder, "p.bmp"): self.PROTO}
        os.makedirs(os.path.join(folder.path, input_folder))
        folder.put(inputs)
        self.assertGreater(len(folder.path_as_the_program_sees_it()) + 1 + len(input_folder), 300)
        run = run_tool(folder, list(inputs), program_path=os.path.join(program_folder,
                                                                        "counterpal.exe"))
        self.assertTransferred(run, folder, inputs, output=os.path.join(program_folder, OUTPUT))

    @windows_only
    def test_extract_takes_names_beyond_ascii(self):
        for name, where in zip(NAMES, FOLDERS):
            with self.subTest(name):
                folder = Folder(self)
                folder.put({name: self.PROTO})
                run = run_tool(folder, [name], program=EXTRACT,
                               program_path=os.path.join(where, "counterpal-extract.exe"))
                sheet_path = (folder.path_as_the_program_sees_it() + "\\" + where
                              + "\\swatch_NEW.bmp")
                self.assertEqual([f"Swatch sheet written: {sheet_path}".encode()],
                                 run.stdout.splitlines())
                self.assertEqual(0, run.code)
                self.assertIn(os.path.join(where, "swatch_NEW.bmp"), folder.contents())

    @windows_only
    def test_an_output_another_program_holds(self):
        if HOLD_FILE is None:
            self.skipTest("needs the hold_file helper of the Windows build")
        cases = [("held for a moment", 300, True), ("held throughout", 5000, False)]
        for what, milliseconds, succeeds in cases:
            with self.subTest(what):
                folder = Folder(self)
                inputs = {"s.bmp": self.SHEET, "p.bmp": self.PROTO, OUTPUT: b"earlier"}
                folder.put(inputs)
                holder = subprocess.Popen([LAUNCHER, HOLD_FILE, OUTPUT, str(milliseconds)],
                                          cwd=folder.path, stdout=subprocess.PIPE,
                                          stderr=subprocess.DEVNULL)
                self.addCleanup(holder.wait)
                self.assertEqual(b"held", holder.stdout.readline().strip())
                started = time.monotonic()
                run = run_tool(folder, ["s.bmp", "p.bmp"])
                if succeeds:
                    self.assertSuccess(run)
                    self.assertEqual(expected_output(self.SHEET, self.PROTO),
                                     folder.contents()[OUTPUT])
                else:
                    self.assertLess(time.monotonic() - started, 4.5, "gave up while held")
                    self.assertFailure(run, "Error occured while writing the output file",
                                       after_progress=True)
                    self.assertEqual(inputs, folder.contents())
                holder.stdout.close()


if __name__ == "__main__":
    unittest.main()
