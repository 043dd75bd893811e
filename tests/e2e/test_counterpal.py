"""End-to-end cases of counterpal: the real binary, each run as its own process in a fresh folder.

Every case checks the console lines, the exit code and every file left in the folder. Expected
output counters are computed here, from the swatch layout, never taken from the tool itself.
"""

import ctypes
import os
import pty
import resource
import select
import signal
import subprocess
import termios
import tty
import time
import unittest

from harness import (ARGUMENTS, BINARY, LARGE, NO_PROTOTYPE, NO_SWATCH_SHEET, OUTPUT, PROGRESS,
                     SANITIZED, WINDOWS, Folder, Run, ToolTestCase, expected_output, posix_only,
                     prototype, run_tool, set_file_size_limit, summary, swatch_sheet, with_bytes)


# --- Success ----------------------------------------------------------------------------------

class Success(ToolTestCase):
    def test_either_order_gives_the_prototype_with_the_swatch_colours(self):
        sheet, proto = swatch_sheet(), prototype()
        for args in (["sheet.bmp", "proto.bmp"], ["proto.bmp", "sheet.bmp"]):
            with self.subTest(args=args):
                folder = Folder(self)
                inputs = {"sheet.bmp": sheet, "proto.bmp": proto}
                folder.put(inputs)
                self.assertSuccess(run_tool(folder, args))
                self.assertEqual({**inputs, OUTPUT: expected_output(sheet, proto)},
                                 folder.contents())

    def test_output_differs_from_the_prototype_only_in_the_three_stretches(self):
        sheet, proto = swatch_sheet(seed=3), prototype(seed=4)
        folder = Folder(self)
        folder.put({"s.bmp": sheet, "p.bmp": proto})
        self.assertSuccess(run_tool(folder, ["s.bmp", "p.bmp"]))
        output = folder.contents()[OUTPUT]
        self.assertEqual(len(proto), len(output))
        differing = {i for i in range(len(proto)) if proto[i] != output[i]}
        stretches = set(range(62, 566)) | set(range(630, 1030)) | set(range(1058, 1078))
        self.assertLessEqual(differing, stretches)

    def test_unchecked_header_fields_pass_through(self):
        # A prototype with a wrong file size, 320 wide and 290 high (its pixels are never read),
        # and a sheet of 280 bits (only the depth's lowest byte is compared).
        proto = with_bytes(with_bytes(with_bytes(prototype(), 2, [1, 2, 3, 4]), 19, [1]), 23, [1])
        sheet = with_bytes(swatch_sheet(), 29, [1])
        folder = Folder(self)
        folder.put({"s.bmp": sheet, "p.bmp": proto})
        self.assertSuccess(run_tool(folder, ["s.bmp", "p.bmp"]))
        self.assertEqual(expected_output(sheet, proto), folder.contents()[OUTPUT])

    def test_pixels_and_colour_table_are_where_the_headers_put_them(self):
        cases = [
            ("56-byte headers", {"info_size": 56}, {"info_size": 56}),
            ("108-byte headers", {"info_size": 108}, {"info_size": 108}),
            ("52-byte headers", {"info_size": 52}, {"info_size": 52}),
            ("124-byte headers", {"info_size": 124}, {"info_size": 124}),
            ("gaps before the pixels", {"gap": 84}, {"gap": 5}),
            ("an RLE8 prototype behind a 124-byte header", {},
             {"info_size": 124, "compression": 1}),
        ]
        for what, sheet_layout, proto_layout in cases:
            with self.subTest(what):
                sheet, proto = swatch_sheet(**sheet_layout), prototype(**proto_layout)
                folder = Folder(self)
                inputs = {"s.bmp": sheet, "p.bmp": proto}
                folder.put(inputs)
                self.assertSuccess(run_tool(folder, ["p.bmp", "s.bmp"]))
                self.assertEqual({**inputs, OUTPUT: expected_output(sheet, proto)},
                                 folder.contents())

    def test_prototype_cut_short_in_its_last_entries_grows_to_the_end_of_the_palette(self):
        cases = [("classic header", prototype()[:1060], 1078),
                 ("124-byte header, cut at palette entry 251", prototype(info_size=124)[:1142],
                  1162)]
        sheet = swatch_sheet()
        for what, proto, grown in cases:
            with self.subTest(what):
                folder = Folder(self)
                folder.put({"s.bmp": sheet, "p.bmp": proto})
                self.assertSuccess(run_tool(folder, ["p.bmp", "s.bmp"]))
                output = folder.contents()[OUTPUT]
                self.assertEqual(grown, len(output))
                self.assertEqual(expected_output(sheet, proto), output)

    @posix_only
    def test_inputs_whose_length_is_not_known_beforehand(self):
        # Named pipes, as `counterpal <(cat a) <(cat b)` hands them over: read to their end,
        # not a block more. Large enough that the read takes more than one block.
        sheet, proto = swatch_sheet(), prototype() + bytes(200000)
        folder = Folder(self)
        folder.put({"s.bmp": sheet, "p.bmp": proto})
        for name in ("s.pipe", "p.pipe"):
            os.mkfifo(os.path.join(folder.path, name))
        feeders = [subprocess.Popen(["sh", "-c", f"cat {source} > {pipe}"], cwd=folder.path)
                   for source, pipe in (("s.bmp", "s.pipe"), ("p.bmp", "p.pipe"))]
        run = run_tool(folder, ["s.pipe", "p.pipe"])
        for feeder in feeders:
            feeder.wait(timeout=30)
        self.assertSuccess(run)
        self.assertEqual(expected_output(sheet, proto), folder.contents()[OUTPUT])

    def test_replaces_an_earlier_output_and_can_take_it_as_its_prototype(self):
        sheet, proto = swatch_sheet(), prototype()
        folder = Folder(self)
        folder.put({"s.bmp": sheet, OUTPUT: proto})
        self.assertSuccess(run_tool(folder, ["s.bmp", OUTPUT]))
        self.assertEqual({"s.bmp": sheet, OUTPUT: expected_output(sheet, proto)},
                         folder.contents())

    def test_another_name_for_the_earlier_output_keeps_its_bytes(self):
        # The output is a new file put in place, not the earlier one rewritten.
        sheet, proto = swatch_sheet(), prototype()
        folder = Folder(self)
        folder.put({"s.bmp": sheet, "p.bmp": proto, OUTPUT: b"earlier"})
        os.link(os.path.join(folder.path, OUTPUT), os.path.join(folder.path, "kept.bmp"))
        self.assertSuccess(run_tool(folder, ["s.bmp", "p.bmp"]))
        self.assertEqual({"s.bmp": sheet, "p.bmp": proto, "kept.bmp": b"earlier",
                          OUTPUT: expected_output(sheet, proto)}, folder.contents())

    @posix_only
    def test_a_symlinked_output_updates_the_file_it_names(self):
        sheet, proto = swatch_sheet(), prototype()
        expected = expected_output(sheet, proto)
        cases = [
            # what, links (name -> text), files before, the file that gets the output
            ("into another folder", {OUTPUT: "game/counter.bmp"},
             {"game": None, "game/counter.bmp": b"earlier"}, "game/counter.bmp"),
            ("dangling: the file it names is created", {OUTPUT: "game/counter.bmp"},
             {"game": None}, "game/counter.bmp"),
            ("a chain of links", {OUTPUT: "link2", "link2": "game/counter.bmp"},
             {"game": None, "game/counter.bmp": b"earlier"}, "game/counter.bmp"),
            # The second link's text counts from its own folder, not from the first link's.
            ("a chain through a subfolder", {OUTPUT: "game/link2", "game/link2": "counter.bmp"},
             {"game": None, "game/counter.bmp": b"earlier"}, "game/counter.bmp"),
            # An absolute text stands on its own, wherever the link that holds it lies.
            ("a chain of absolute links", {OUTPUT: "{folder}/game/link2",
                                           "game/link2": "{folder}/game/counter.bmp"},
             {"game": None, "game/counter.bmp": b"earlier"}, "game/counter.bmp"),
        ]
        for what, links, files, target in cases:
            with self.subTest(what):
                folder = Folder(self)
                folder.put({"s.bmp": sheet, "p.bmp": proto, **files})
                links = {name: text.format(folder=folder.path) for name, text in links.items()}
                for name, text in links.items():
                    os.symlink(text, os.path.join(folder.path, name))
                self.assertSuccess(run_tool(folder, ["s.bmp", "p.bmp"]))
                self.assertEqual({"s.bmp": sheet, "p.bmp": proto, "game": None, target: expected,
                                  **{name: ("symlink", text) for name, text in links.items()}},
                                 folder.contents())

    @posix_only
    def test_the_earlier_outputs_permissions_are_kept_whatever_the_umask(self):
        sheet, proto = swatch_sheet(), prototype()
        cases = [(0o600, 0o022, 0o600), (0o640, 0o022, 0o640), (0o644, 0o077, 0o644),
                 (0o444, 0o022, 0o444), (0o1644, 0o022, 0o1644), (0o2644, 0o022, 0o2644),
                 # Without an earlier output, the mode any new file gets under the umask.
                 (None, 0o022, 0o644), (None, 0o002, 0o664), (None, 0o000, 0o666)]
        if os.geteuid() == 0:  # only root keeps a set-user-ID bit on a file it does not own
            cases.append((0o4755, 0o022, 0o4755))
        for earlier_mode, umask, expected_mode in cases:
            with self.subTest(earlier=earlier_mode, umask=umask):
                folder = Folder(self)
                folder.put({"s.bmp": sheet, "p.bmp": proto})
                output = os.path.join(folder.path, OUTPUT)
                if earlier_mode is not None:
                    folder.put({OUTPUT: b"earlier"})
                    os.chmod(output, earlier_mode)
                self.assertSuccess(run_tool(folder, ["s.bmp", "p.bmp"],
                                            preexec=lambda mask=umask: os.umask(mask)))
                self.assertEqual(expected_mode, os.stat(output).st_mode & 0o7777)
                self.assertEqual(expected_output(sheet, proto), folder.contents()[OUTPUT])

    def test_a_file_named_like_its_scratch_file_is_left_alone(self):
        sheet, proto = swatch_sheet(), prototype()
        folder = Folder(self)
        inputs = {"s.bmp": sheet, "p.bmp": proto, OUTPUT + ".0.tmp": b"the user's"}
        folder.put(inputs)
        self.assertSuccess(run_tool(folder, ["s.bmp", "p.bmp"]))
        self.assertEqual({**inputs, OUTPUT: expected_output(sheet, proto)}, folder.contents())

    @posix_only
    def test_output_lands_in_the_program_folder_cut_at_the_last_backslash(self):
        sheet, proto = swatch_sheet(), prototype()
        expected = expected_output(sheet, proto)
        cases = [
            ("bare name", "counterpal", OUTPUT),
            ("forward slashes only", "./tools/counterpal", OUTPUT),
            ("absolute, forward slashes only", BINARY, OUTPUT),
            # A backslash is an ordinary character in POSIX file names: the folder part becomes
            # part of the output's own name.
            ("a drive and no backslash", "C:counterpal", OUTPUT),
            ("backslashes", "C:\\games\\counterpal.exe", "C:\\games\\" + OUTPUT),
            ("a real folder before the backslash", "out/\\counterpal", "out/\\" + OUTPUT),
        ]
        for what, argv0, output_name in cases:
            with self.subTest(what):
                folder = Folder(self)
                inputs = {"s.bmp": sheet, "p.bmp": proto, "out": None}
                folder.put(inputs)
                self.assertSuccess(run_tool(folder, ["s.bmp", "p.bmp"], argv0=argv0))
                self.assertEqual({**inputs, output_name: expected}, folder.contents())

    def test_a_console_whose_reader_has_gone_changes_nothing_else(self):
        # As in `counterpal a b | head -1`, once head has left.
        reader, writer = os.pipe()
        os.close(reader)
        self.addCleanup(os.close, writer)
        self.check_run_without_a_console(stdout=writer)

    @posix_only
    def test_a_closed_standard_output_changes_nothing_else(self):
        self.check_run_without_a_console(preexec=lambda: os.close(1))

    def check_run_without_a_console(self, **how):
        sheet, proto = swatch_sheet(), prototype()
        folder = Folder(self)
        inputs = {"s.bmp": sheet, "p.bmp": proto}
        folder.put(inputs)
        run = run_tool(folder, ["s.bmp", "p.bmp"], **how)
        self.assertEqual(0, run.code)
        self.assertEqual([], run.lines)
        self.assertEqual({**inputs, OUTPUT: expected_output(sheet, proto)}, folder.contents())


# --- Failures ---------------------------------------------------------------------------------

def set_memory_limit():
    resource.setrlimit(resource.RLIMIT_AS, (256 << 20, 256 << 20))


class Failures(ToolTestCase):
    """Each failure prints its one line and exits 1, and leaves every file as it found it."""

    SHEET = swatch_sheet()
    PROTO = prototype()
    PAIR = {"s.bmp": SHEET, "p.bmp": PROTO}

    CASES = [
        # what, files, args, line, options
        ("no file names", PAIR, [], ARGUMENTS, {}),
        ("one file name", PAIR, ["s.bmp"], ARGUMENTS, {}),
        ("three file names", PAIR, ["s.bmp", "p.bmp", "p.bmp"], ARGUMENTS, {}),
        ("both inputs missing", {}, ["gone1.bmp", "gone2.bmp"],
         "Cannot open input file: gone1.bmp", {}),
        ("the second missing, named as typed", {"p.bmp": PROTO}, ["p.bmp", "../x/gone.bmp"],
         "Cannot open prototype file: ../x/gone.bmp", {}),
        ("output folder cannot take a file", PAIR, ["s.bmp", "p.bmp"],
         "Cannot open output file: /proc/\\counter_NEW.bmp", {"argv0": "/proc/\\counterpal"}),
        ("the second input is opened before the output", {"s.bmp": SHEET}, ["s.bmp", "gone.bmp"],
         "Cannot open prototype file: gone.bmp", {"argv0": "/proc/\\counterpal"}),
        # POSIX opens a folder and fails to read it; Windows does not open it at all.
        ("first input is a folder", {"dir": None, "p.bmp": PROTO}, ["dir", "p.bmp"],
         "Cannot open input file: dir" if WINDOWS else "Error occured while reading file 1: dir",
         {}),
        ("second input is a folder", {"dir": None, "s.bmp": SHEET}, ["s.bmp", "dir"],
         "Cannot open prototype file: dir" if WINDOWS
         else "Error occured while reading file 2: dir", {}),
        ("both inputs are folders", {"dir1": None, "dir2": None}, ["dir1", "dir2"],
         "Cannot open input file: dir1" if WINDOWS
         else "Error occured while reading file 1: dir1", {}),
        # The output is opened before either input is read.
        ("a folder as the first input, and no room for the output",
         {"dir": None, "p.bmp": PROTO}, ["dir", "p.bmp"],
         "Cannot open output file: /proc/\\counter_NEW.bmp", {"argv0": "/proc/\\counterpal"}),
        ("first input too large for memory", {"p.bmp": PROTO},
         ["big.bmp", "p.bmp"], "Error occured while reading file 1: big.bmp",
         {"preexec": set_memory_limit, "sparse": "big.bmp"}),
        ("first input is no bitmap", {"a.txt": b"hello", "p.bmp": PROTO}, ["a.txt", "p.bmp"],
         "The first input file is no bitmap", {}),
        ("empty first input", {"e.bmp": b"", "p.bmp": PROTO}, ["e.bmp", "p.bmp"],
         "The first input file is no bitmap", {}),
        ("neither is a bitmap", {"a": b"a", "b": b"b"}, ["a", "b"],
         "The first input file is no bitmap", {}),
        ("second input is no bitmap", {"s.bmp": SHEET, "b": b"PNG"}, ["s.bmp", "b"],
         "The second input file is no bitmap", {}),
        ("signatures are tested before sizes",
         {"s.bmp": with_bytes(SHEET, 22, [35]), "b": b"x"}, ["s.bmp", "b"],
         "The second input file is no bitmap", {}),
        ("first input has the wrong size", {"s.bmp": with_bytes(SHEET, 18, [65]), "p.bmp": PROTO},
         ["s.bmp", "p.bmp"], "The first input file is no Vandor counter", {}),
        ("second input is top-down", {"s.bmp": SHEET, "p.bmp": with_bytes(PROTO, 22, [0xDE, 0xFF])},
         ["s.bmp", "p.bmp"], "The second input file is no Vandor counter", {}),
        ("first input is only a signature", {"bm": b"BM", "p.bmp": PROTO}, ["bm", "p.bmp"],
         "The first input file is no Vandor counter", {}),
        ("swatch sheet too short for its last swatch", {"s.bmp": SHEET[:3710], "p.bmp": PROTO},
         ["s.bmp", "p.bmp"], "The first input file is no Vandor counter", {}),
        ("prototype too short for its last palette entries",
         {"s.bmp": SHEET, "p.bmp": PROTO[:1057]}, ["s.bmp", "p.bmp"],
         "The second input file is no Vandor counter", {}),
        ("both too short", {"s.bmp": SHEET[:100], "p.bmp": PROTO[:100]}, ["p.bmp", "s.bmp"],
         "The first input file is no Vandor counter", {}),
        # Layouts the tool cannot read right are refused, never guessed.
        ("sheet header of an unknown size", {"s.bmp": swatch_sheet(info_size=64), "p.bmp": PROTO},
         ["s.bmp", "p.bmp"], "The first input file is no Vandor counter", {}),
        ("compressed sheet", {"s.bmp": swatch_sheet(compression=3), "p.bmp": PROTO},
         ["p.bmp", "s.bmp"], "The second input file is no Vandor counter", {}),
        ("sheet pixels said to begin inside its headers",
         {"s.bmp": with_bytes(swatch_sheet(info_size=124), 10, [54]), "p.bmp": PROTO},
         ["s.bmp", "p.bmp"], "The first input file is no Vandor counter", {}),
        ("a colour table of 200 entries", {"s.bmp": SHEET, "p.bmp": prototype(entries=200)},
         ["s.bmp", "p.bmp"], "The second input file is no Vandor counter", {}),
        ("a 124-byte header and a colour table of 250 entries",
         {"s.bmp": SHEET, "p.bmp": prototype(entries=250, info_size=124)}, ["s.bmp", "p.bmp"],
         "The second input file is no Vandor counter", {}),
        ("a 124-byte header, cut a byte short of palette entry 251",
         {"s.bmp": SHEET, "p.bmp": prototype(info_size=124)[:1141]}, ["s.bmp", "p.bmp"],
         "The second input file is no Vandor counter", {}),
        ("headers of 128 bytes", {"s.bmp": swatch_sheet(info_size=128),
                                  "p.bmp": prototype(info_size=128)}, ["p.bmp", "s.bmp"],
         "The first input file is no Vandor counter", {}),
        ("a sheet header of 128 bytes", {"s.bmp": swatch_sheet(info_size=128), "p.bmp": PROTO},
         ["p.bmp", "s.bmp"], "The second input file is no Vandor counter", {}),
        ("sheet pixels at 65590", {"s.bmp": with_bytes(SHEET, 12, [1]), "p.bmp": PROTO},
         ["s.bmp", "p.bmp"], "The first input file is no Vandor counter", {}),
        # Its rows would be read as 64 pixels each: every colour from the wrong place.
        ("a sheet 320 wide", {"s.bmp": with_bytes(SHEET, 19, [1]), "p.bmp": PROTO},
         ["s.bmp", "p.bmp"], "The first input file is no Vandor counter", {}),
        ("a sheet 64 + 65536 wide", {"s.bmp": with_bytes(SHEET, 20, [1]), "p.bmp": PROTO},
         ["p.bmp", "s.bmp"], "The second input file is no Vandor counter", {}),
        ("a sheet 290 high", {"s.bmp": with_bytes(SHEET, 23, [1]), "p.bmp": PROTO},
         ["p.bmp", "s.bmp"], "The second input file is no Vandor counter", {}),
        ("two 8-bit counters", PAIR, ["p.bmp", "p.bmp"], NO_SWATCH_SHEET, {}),
        ("a 16-bit counter beside an 8-bit one", {"s.bmp": with_bytes(SHEET, 28, [16]),
                                                  "p.bmp": PROTO}, ["s.bmp", "p.bmp"],
         NO_SWATCH_SHEET, {}),
        ("two 24-bit counters", PAIR, ["s.bmp", "s.bmp"], NO_PROTOTYPE, {}),
        ("output cannot be written whole", PAIR, ["s.bmp", "p.bmp"],
         "Error occured while writing the output file",
         {"preexec": set_file_size_limit, "after_progress": True}),
        # Longer than the stream's buffer, so the file system takes part of it and then no more.
        ("a large output cannot be written whole", {"s.bmp": SHEET, "p.bmp": PROTO + bytes(400000)},
         ["s.bmp", "p.bmp"], "Error occured while writing the output file",
         {"preexec": set_file_size_limit, "after_progress": True}),
    ]

    def test_each_failure_prints_its_line_and_leaves_every_file_as_it_was(self):
        for what, files, args, line, options in self.CASES:
            for earlier in (None, b"an earlier output counter"):
                with self.subTest(what, earlier_output=earlier is not None):
                    if options.get("preexec") is set_memory_limit and SANITIZED:
                        self.skipTest("a sanitized build cannot run under a memory limit")
                    if WINDOWS and ("preexec" in options or "argv0" in options):
                        self.skipTest("needs a chosen argv[0] or a POSIX resource limit")
                    folder = Folder(self)
                    before = dict(files)
                    if earlier is not None:
                        before[OUTPUT] = earlier
                    folder.put(before)
                    if "sparse" in options:
                        # A counter header, then more zeros than the memory limit allows.
                        big = os.path.join(folder.path, options["sparse"])
                        with open(big, "wb") as f:
                            f.write(self.SHEET[:54])
                            f.truncate(300 << 20)
                        with open(big, "rb") as f:
                            before[options["sparse"]] = summary(f.read(LARGE + 1), big)
                    run = run_tool(folder, args, argv0=options.get("argv0"),
                                   preexec=options.get("preexec"))
                    self.assertFailure(run, line, options.get("after_progress", False))
                    self.assertEqual(before, folder.contents())

    @posix_only
    def test_a_symlinked_output_that_cannot_be_replaced_is_left_alone(self):
        cases = [
            # what, link text, line
            ("names a file in a folder that takes none", "/proc/counter.bmp",
             "Cannot open output file: " + OUTPUT),
            ("names a folder", "dir", "Error occured while writing the output file"),
            # A named pipe stands for any file that is not a regular one (a device, a socket):
            # the machine's own devices are no place to find out.
            ("names a pipe", "pipe", "Error occured while writing the output file"),
        ]
        for what, text, line in cases:
            with self.subTest(what):
                folder = Folder(self)
                folder.put({**self.PAIR, "dir": None})
                os.mkfifo(os.path.join(folder.path, "pipe"))
                before = folder.contents()
                os.symlink(text, os.path.join(folder.path, OUTPUT))
                run = run_tool(folder, ["s.bmp", "p.bmp"])
                self.assertFailure(run, line, after_progress=line.startswith("Error"))
                self.assertEqual({**before, OUTPUT: ("symlink", text)}, folder.contents())

    @posix_only
    def test_an_empty_argument_vector_is_the_argument_failure(self):
        # Started with argc 0 (newer kernels turn that into one empty argument).
        folder = Folder(self)
        folder.put(self.PAIR)
        capture = os.path.join(folder.path, "stdout")
        child = os.fork()
        if child == 0:
            try:
                os.chdir(folder.path)
                out = os.open(capture, os.O_WRONLY | os.O_CREAT, 0o600)
                os.dup2(out, 1)
                libc = ctypes.CDLL(None, use_errno=True)
                no_args = (ctypes.c_char_p * 1)(None)
                libc.execve(BINARY.encode(), no_args, no_args)
            finally:
                os._exit(127)
        _, status = os.waitpid(child, 0)
        with open(capture, "rb") as f:
            self.assertFailure(Run(os.waitstatus_to_exitcode(status), f.read()), ARGUMENTS)
        os.remove(capture)
        self.assertEqual(self.PAIR, folder.contents())


# --- The pause on a terminal ------------------------------------------------------------------

@posix_only
class PauseOnATerminal(ToolTestCase):
    PROMPT = "Press any key to continue . . ."

    def start_on_terminal(self, folder, args, keep_side_open=False):
        main, side = pty.openpty()
        self.settings = termios.tcgetattr(side)
        process = subprocess.Popen([BINARY, *args], cwd=folder.path, stdin=side, stdout=side,
                                   stderr=side, start_new_session=True)
        if keep_side_open:
            self.side = side  # as a shell keeps it, to read what the tool left behind
            self.addCleanup(os.close, side)
        else:
            os.close(side)
        self.addCleanup(os.close, main)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        return main, process

    def read_until(self, main, text):
        seen = b""
        deadline = time.monotonic() + 30
        while text.encode() not in seen and time.monotonic() < deadline:
            if select.select([main], [], [], 0.5)[0]:
                seen += os.read(main, 1024)
        return seen.decode("latin-1")

    def test_waits_for_one_key_then_exits_1_having_cleaned_up(self):
        for key, what in ((b"x", "a key"), (b"\x03", "Ctrl-C")):
            with self.subTest(what):
                folder = Folder(self)
                inputs = {"p.bmp": prototype(), OUTPUT: b"earlier"}
                folder.put(inputs)
                main, process = self.start_on_terminal(folder, ["p.bmp", "p.bmp"])
                seen = self.read_until(main, self.PROMPT)
                self.assertEqual([NO_SWATCH_SHEET, self.PROMPT], seen.splitlines())
                time.sleep(0.3)
                self.assertIsNone(process.poll(), "it waits for a key")
                self.assertEqual(inputs, folder.contents(), "cleaned up before the wait")

                os.write(main, key)
                self.assertEqual(1, process.wait(timeout=30))
                self.assertNotIn("x", self.read_until(main, "\n"), "the key is not echoed")
                self.assertEqual(self.settings, termios.tcgetattr(main), "terminal restored")
                self.assertEqual(inputs, folder.contents())

    def test_a_key_of_several_bytes_leaves_nothing_for_the_shell(self):
        folder = Folder(self)
        folder.put({"p.bmp": prototype()})
        main, process = self.start_on_terminal(folder, ["p.bmp", "p.bmp"], keep_side_open=True)
        self.read_until(main, self.PROMPT)
        os.write(main, b"\x1b[A")  # cursor up
        self.assertEqual(1, process.wait(timeout=30))
        tty.setraw(self.side, termios.TCSANOW)  # what is still queued becomes readable at once
        self.assertEqual([], select.select([self.side], [], [], 0.5)[0], "bytes left for the shell")

    def test_no_pause_when_standard_output_is_not_the_terminal(self):
        # As in `counterpal a b > log` typed at a terminal: the prompt would go into the log.
        folder = Folder(self)
        folder.put({"p.bmp": prototype()})
        main, side = pty.openpty()
        self.addCleanup(os.close, main)
        self.addCleanup(os.close, side)
        log_path = os.path.join(folder.path, "log")
        with open(log_path, "wb") as log:
            # Standard input and standard error on the terminal: only standard output decides.
            process = subprocess.Popen([BINARY, "p.bmp", "p.bmp"], cwd=folder.path, stdin=side,
                                       stdout=log, stderr=side, start_new_session=True)
            self.addCleanup(lambda: process.poll() is None and process.kill())
            self.assertEqual(1, process.wait(timeout=10), "ends at once, without a key")
        with open(log_path, "rb") as log:
            self.assertEqual([NO_SWATCH_SHEET], log.read().decode().splitlines())

    def test_a_successful_run_does_not_pause(self):
        folder = Folder(self)
        folder.put({"s.bmp": swatch_sheet(), "p.bmp": prototype()})
        main, process = self.start_on_terminal(folder, ["s.bmp", "p.bmp"])
        self.assertEqual(0, process.wait(timeout=30))
        self.assertEqual(PROGRESS, self.read_until(main, "OK So far!\r\n").splitlines())


if __name__ == "__main__":
    unittest.main()
