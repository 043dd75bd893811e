"""Writes swatch sheets the way paint programs save them when not as a 24-bit BMP, for the page's
tests: PNG from Pillow and ImageMagick (which writes gamma and chromaticity chunks), a PNG that
declares gamma 1.0, a 32-bit BMP with alpha, 8-bit BMPs, beside the 24-bit BMP of the same
pixels; and sheets the page must refuse (JPEG, a swatch not fully opaque, 65 wide, 16 bits per
channel). Prints what it could not write on standard error and exits 77 then.
Usage: make_sheet_files.py FOLDER"""

import os
import struct
import subprocess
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


def convert(picture, name, folder, *options):
    source = os.path.join(folder, "picture.ppm")
    with open(source, "wb") as f:
        f.write(real.ppm(picture))
    subprocess.run([real.CONVERT, source, *options, name], cwd=folder, check=True)
    os.remove(source)


def main(folder):
    missing = [what for what, there in (("ImageMagick", real.CONVERT), ("Pillow", real.Image))
               if there is None]
    if missing:
        print("missing: " + ", ".join(missing), file=sys.stderr)
        return 77
    sheet = real.sheet_picture()
    few_table, few_indices = few_colours()
    few = real.indexed_picture(few_table, few_indices)
    gamma_one = PngImagePlugin.PngInfo()
    gamma_one.add(b"gAMA", struct.pack(">I", 100000))

    pillow(sheet, "sheet24.bmp", folder)
    pillow(sheet, "pil_sheet.png", folder)
    pillow(sheet, "pil_sheet_rgba.png", folder, mode="RGBA")
    pillow(sheet, "pil_gamma_one.png", folder, pnginfo=gamma_one)
    convert(sheet, "im_sheet.png", folder)
    convert(sheet, "BMP:im_sheet32.bmp", folder, "-alpha", "set", "-type", "TrueColorAlpha")
    pillow(few, "few24.bmp", folder)
    real.pillow_prototype(types.SimpleNamespace(path=folder), few_table, few_indices,
                          "pil_few8.bmp")
    convert(few, "BMP3:im_few8.bmp", folder, "-type", "Palette")

    pillow(sheet, "pil_sheet.jpg", folder, quality=100)
    pillow(sheet, "pil_clear_swatch.png", folder, mode="RGBA", alpha=(CLEAR_SWATCH, 128))
    pillow(sheet, "pil_wide.png", folder, size=(65, 34))
    convert(sheet, "PNG48:im_sheet16.png", folder, "-depth", "16")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
