"""End-to-end cases on counters that real programs wrote, as artists save them: ImageMagick's
convert (its default, with a 124-byte header, and BMP3: with the classic one) and Pillow.

Every output is decoded again with Pillow: each pixel must keep its palette index, and a reader
must find the sheet's colours in the recoloured palette entries and the prototype's own colours
in the rest. Where ImageMagick or Pillow is missing the cases are skipped with the reason; with
COUNTERPAL_REQUIRE_ALL=1 (as CI runs them) a missing encoder fails them instead.
"""

import os
import random
import shutil
import struct
import subprocess
import unittest

from harness import (NO_SWATCH_SHEET, OUTPUT, EXTRACT, Folder, ToolTestCase, expected_output,
                     run_tool, swatch_places)

try:
    from PIL import Image
except ImportError:
    Image = None

NOT_A_COUNTER = "The {} input file is no Vandor counter"


def find_imagemagick():
    """ImageMagick's convert, and not a stand-in of the same name."""
    for name in ("convert-im6.q16", "convert"):
        path = shutil.which(name)
        if path is None:
            continue
        version = subprocess.run([path, "-version"], capture_output=True, check=False).stdout
        if b"ImageMagick" in version:
            return path
    return None


CONVERT = find_imagemagick()


def missing_encoders():
    """The encoders these cases need that are not on this machine, by name."""
    return [what for what, there in (("ImageMagick", CONVERT), ("Pillow", Image)) if there is None]


# --- Pictures, as an artist paints them ---------------------------------------------------------

def ppm(pixels):
    """A 64x34 picture from its rows, top row first, each a list of (red, green, blue)."""
    body = bytes(channel for row in pixels for pixel in row for channel in pixel)
    return b"P6\n64 34\n255\n" + body


def sheet_picture(seed=7):
    rng = random.Random(seed)
    return [[tuple(rng.randrange(256) for _ in range(3)) for _ in range(64)] for _ in range(34)]


def prototype_colours(seed=8):
    """256 distinct colours, none grey, and which of them each pixel shows (every one shows)."""
    rng = random.Random(seed)
    colours = set()
    while len(colours) < 256:
        colour = tuple(rng.randrange(256) for _ in range(3))
        if len(set(colour)) > 1:
            colours.add(colour)
    colours = sorted(colours)
    rng.shuffle(colours)
    indices = [[(column * 5 + row * 64 + row) % 256 for column in range(64)] for row in range(34)]
    return colours, indices


# --- Encoders -----------------------------------------------------------------------------------

def imagemagick(folder, picture, name, *options, prefix=""):
    source = os.path.join(folder.path, "picture.ppm")
    with open(source, "wb") as f:
        f.write(ppm(picture))
    subprocess.run([CONVERT, source, *options, prefix + name], cwd=folder.path, check=True)
    os.remove(source)


def pillow_sheet(folder, picture, name):
    image = Image.new("RGB", (64, 34))
    image.putdata([pixel for row in picture for pixel in row])
    image.save(os.path.join(folder.path, name))


def pillow_prototype(folder, colours, indices, name):
    image = Image.new("P", (64, 34))
    image.putpalette([channel for colour in colours for channel in colour])
    image.putdata([index for row in indices for index in row])
    image.save(os.path.join(folder.path, name))


def indexed_picture(colours, indices):
    return [[colours[index] for index in row] for row in indices]


def info_header_size(data):
    return struct.unpack_from("<I", data, 14)[0]


# --- Cases --------------------------------------------------------------------------------------

class RealEncoders(ToolTestCase):
    def need_encoders(self, imagemagick=False):
        self.need(Image is not None, "Pillow (Debian: python3-pil)")
        if imagemagick:
            self.need(CONVERT is not None, "ImageMagick (Debian: imagemagick)")

    # Each writer puts the file in the folder and names its information header's size.
    SHEETS = [
        ("ImageMagick, default", "imagemagick", (), "", 124),
        ("ImageMagick, BMP3:", "imagemagick", (), "BMP3:", 40),
        ("Pillow", "pillow", None, None, 40),
    ]
    PROTOTYPES = [
        ("ImageMagick, default (RLE8)", "imagemagick", ("-type", "Palette"), "", 124),
        ("ImageMagick, BMP3: (RLE8)", "imagemagick", ("-type", "Palette"), "BMP3:", 40),
        ("Pillow", "pillow", None, None, 40),
    ]

    def write_sheet(self, folder, writer, options, prefix):
        if writer == "pillow":
            pillow_sheet(folder, sheet_picture(), "sheet.bmp")
        else:
            imagemagick(folder, sheet_picture(), "sheet.bmp", "-type", "TrueColor", *options,
                        prefix=prefix)

    def write_prototype(self, folder, writer, options, prefix):
        colours, indices = prototype_colours()
        if writer == "pillow":
            pillow_prototype(folder, colours, indices, "proto.bmp")
        else:
            imagemagick(folder, indexed_picture(colours, indices), "proto.bmp", *options,
                        prefix=prefix)

    def read(self, folder, name):
        with open(os.path.join(folder.path, name), "rb") as f:
            return f.read()

    def assertDecodesAsRecoloured(self, folder):
        """A reader sees the prototype's pixels, with the sheet's colours in the entries."""
        sheet = Image.open(os.path.join(folder.path, "sheet.bmp")).convert("RGB")
        proto = Image.open(os.path.join(folder.path, "proto.bmp"))
        output = Image.open(os.path.join(folder.path, OUTPUT))
        self.assertEqual(("P", "P"), (proto.mode, output.mode))
        self.assertEqual(list(proto.getdata()), list(output.getdata()), "every pixel's index")
        before, after = proto.getpalette(), output.getpalette()
        places = swatch_places()
        for entry in range(256):
            if entry in places:
                column, stored_row = places[entry]
                expected = sheet.getpixel((column, 33 - stored_row))
            else:
                expected = tuple(before[3 * entry:3 * entry + 3])
            self.assertEqual(expected, tuple(after[3 * entry:3 * entry + 3]), f"entry {entry}")

    def test_sheets_and_prototypes_as_paint_programs_save_them(self):
        for sheet_what, sheet_writer, sheet_options, sheet_prefix, sheet_header in self.SHEETS:
            for proto_what, proto_writer, proto_options, proto_prefix, proto_header in \
                    self.PROTOTYPES:
                with self.subTest(sheet=sheet_what, prototype=proto_what):
                    self.need_encoders(imagemagick="imagemagick" in (sheet_writer, proto_writer))
                    folder = Folder(self)
                    self.write_sheet(folder, sheet_writer, sheet_options, sheet_prefix)
                    self.write_prototype(folder, proto_writer, proto_options, proto_prefix)
                    sheet, proto = self.read(folder, "sheet.bmp"), self.read(folder, "proto.bmp")
                    self.assertEqual((sheet_header, proto_header),
                                     (info_header_size(sheet), info_header_size(proto)),
                                     "the encoder writes the header this case is about")

                    self.assertSuccess(run_tool(folder, ["sheet.bmp", "proto.bmp"]))
                    self.assertEqual({"sheet.bmp": sheet, "proto.bmp": proto,
                                      OUTPUT: expected_output(sheet, proto)}, folder.contents())
                    self.assertDecodesAsRecoloured(folder)

    def test_what_the_tool_cannot_read_right_is_refused(self):
        colours, indices = prototype_colours()
        cases = [
            ("a prototype of 200 colours (Pillow)", lambda folder: (
                self.write_sheet(folder, "pillow", None, None),
                pillow_prototype(folder, colours[:200], [[i % 200 for i in row] for row in indices],
                                 "proto.bmp")),
             NOT_A_COUNTER.format("second"), False),
            # 320 wide: the width's lowest byte is 64, as a counter's.
            ("a sheet five times too wide (ImageMagick)", lambda folder: (
                imagemagick(folder, sheet_picture(), "sheet.bmp", "-scale", "500%x100%",
                            "-type", "TrueColor"),
                self.write_prototype(folder, "pillow", None, None)),
             NOT_A_COUNTER.format("first"), True),
            ("a sheet with an alpha channel (ImageMagick, 32 bits)", lambda folder: (
                imagemagick(folder, sheet_picture(), "sheet.bmp", "-alpha", "set"),
                self.write_prototype(folder, "pillow", None, None)),
             NO_SWATCH_SHEET, True),
        ]
        for what, write, line, needs_imagemagick in cases:
            with self.subTest(what):
                self.need_encoders(imagemagick=needs_imagemagick)
                folder = Folder(self)
                write(folder)
                before = folder.contents()
                self.assertFailure(run_tool(folder, ["sheet.bmp", "proto.bmp"]), line)
                self.assertEqual(before, folder.contents())

    def test_extracted_sheet_gives_back_an_imagemagick_prototype(self):
        self.need_encoders(imagemagick=True)
        folder = Folder(self)
        self.write_prototype(folder, "imagemagick", ("-type", "Palette"), "")
        proto = self.read(folder, "proto.bmp")
        self.assertEqual(0, run_tool(folder, ["proto.bmp"], program=EXTRACT).code)
        self.assertSuccess(run_tool(folder, ["swatch_NEW.bmp", "proto.bmp"]))
        self.assertEqual(proto, folder.contents()[OUTPUT])


if __name__ == "__main__":
    unittest.main()
