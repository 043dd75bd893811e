"""Writes swatch sheets the way paint programs save them when not as a 24-bit BMP, for the page's
tests: PNG from Pillow and ImageMagick (which writes gamma and chromaticity chunks), a PNG that
declares gamma 1.0, 32-bit BMPs with alpha (Pillow's plain one, ImageMagick's with bit fields),
8-bit BMPs and ImageMagick's 4-bit one, beside the 24-bit BMP of the same pixels; and sheets the
page must refuse (JPEG, a swatch not fully opaque, 65 wide, 16 bits per channel). Prints what
it could not write on standard error and exits 77 then.
Usage: make_sheet_files.py FOLDER"""

import os
import struct
import sys
import types

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
os.environ.setdefault("COUNTERPAL", "counterpal")  # the harness names the programs; none runs
os.environ.setdefault("COUNTERPAL_EXTRACT", "counterpal-extract")

import test_real_encoders as real  # noqa: E402

try:
    from PIL import PngImagePlugin
except ImportError:
    PngImagePlugin = None

CLEAR_SWATCH = (1, 31)  # the single swatch of palette entry 252: column, row from the top


def few_colours():
    """A sheet of 200 colours, which paint programs save as an 8-bit BMP: its colour table, and
    which colour each pixel shows."""
    colours, _ = real.prototype_colours(seed=11)
    indices = [[(column * 3 + row * 7) % 200 for column in range(64)] for row in range(34)]
    return colours[:200] + colours[:56], indices


def pillow(picture, name, folder, mode="RGB", alpha=None, size=(64, 34), **options):
    image = real.Image.new("RGB", size)
    pixels = [pixel for row in picture for pixel in row]
    pixels += pixels[:size[0] * size[1] - len(pixels)]
    image.putdata(pixels[:size[0] * size[1]])
    if mode == "RGBA":
        image = image.convert("RGBA")
        if alpha:
            image.putpixel(alpha[0], tuple(image.getpixel(alpha[0])[:3]) + (alpha[1],))
    image.save(os.path.join(folder, name), **options)


def main(folder):
    missing = real.missing_encoders()
    if missing:
        print("missing: " + ", ".join(missing), file=sys.stderr)
        return 77
    sheet = real.sheet_picture()
    few_table, few_indices = few_colours()
    few = real.indexed_picture(few_table, few_indices)
    sixteen = real.indexed_picture(few_table[:16], [[i % 16 for i in row] for row in few_indices])
    gamma_one = PngImagePlugin.PngInfo()
    gamma_one.add(b"gAMA", struct.pack(">I", 100000))
    at = types.SimpleNamespace(path=folder)

    pillow(sheet, "sheet24.bmp", folder)
    pillow(sheet, "pil_sheet.png", folder)
    pillow(sheet, "pil_sheet_rgba.png", folder, mode="RGBA")
    pillow(sheet, "pil_sheet32.bmp", folder, mode="RGBA")  # 32 bits, alpha in the fourth byte
    pillow(sheet, "pil_gamma_one.png", folder, pnginfo=gamma_one)
    real.imagemagick(at, sheet, "im_sheet.png")
    real.imagemagick(at, sheet, "im_sheet32.bmp", "-alpha", "set", "-type", "TrueColorAlpha",
                     prefix="BMP:")
    pillow(few, "few24.bmp", folder)
    real.pillow_prototype(at, few_table, few_indices, "pil_few8.bmp")
    real.imagemagick(at, few, "im_few8.bmp", "-type", "Palette", prefix="BMP3:")
    pillow(sixteen, "sixteen24.bmp", folder)
    real.imagemagick(at, sixteen, "im_sixteen4.bmp", "-type", "Palette", prefix="BMP3:")

    pillow(sheet, "pil_sheet.jpg", folder, quality=100)
    pillow(sheet, "pil_clear_swatch.png", folder, mode="RGBA", alpha=(CLEAR_SWATCH, 128))
    pillow(sheet, "pil_wide.png", folder, size=(65, 34))
    real.imagemagick(at, sheet, "im_sheet16.png", "-depth", "16", prefix="PNG48:")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
