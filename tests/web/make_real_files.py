"""Writes counters the way ImageMagick and Pillow save them, for the page's tests, with the same
pictures and commands as the end-to-end cases on real encoders. Prints what it could not write
(a missing encoder) on standard error and exits 77 then.
Usage: make_real_files.py FOLDER    (writes im_sheet.bmp, im_proto.bmp, pil_sheet.bmp,
pil_proto.bmp, pil_proto_200.bmp)"""

import os
import sys
import types

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
os.environ.setdefault("COUNTERPAL", "counterpal")  # the harness names the programs; none runs
os.environ.setdefault("COUNTERPAL_EXTRACT", "counterpal-extract")

import test_real_encoders as real  # noqa: E402


def main(path):
    missing = real.missing_encoders()
    if missing:
        print("missing: " + ", ".join(missing), file=sys.stderr)
        return 77
    folder = types.SimpleNamespace(path=os.path.abspath(path))
    colours, indices = real.prototype_colours()
    real.imagemagick(folder, real.sheet_picture(), "im_sheet.bmp", "-type", "TrueColor")
    real.imagemagick(folder, real.indexed_picture(colours, indices), "im_proto.bmp", "-type",
                     "Palette")
    real.pillow_sheet(folder, real.sheet_picture(), "pil_sheet.bmp")
    real.pillow_prototype(folder, colours, indices, "pil_proto.bmp")
    real.pillow_prototype(folder, colours[:200], [[i % 200 for i in row] for row in indices],
                          "pil_proto_200.bmp")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
