#!/bin/sh
# Checks what tools/release made: the four files and nothing else, their checksums, the Windows
# zip and the Linux archive holding what a user looks for, the same page in all three places, and
# the Linux programs from the archive recolouring its own samples.
# Usage: check_release.sh RELEASE_FOLDER
set -eu
cd "$1"
status=0
fail() { echo "release: $1"; status=1; }
zip=$(ls counterpal-*-win64.zip)
archive=$(ls counterpal-*-linux-*.tar.gz)
[ "$(ls | wc -l)" -eq 4 ] || fail "not the four files: $(ls | tr '\n' ' ')"
[ -f counterpal.html ] || fail "missing: counterpal.html"
sha256sum --quiet -c SHA256SUMS || fail "a checksum does not match"
[ "$(wc -l < SHA256SUMS)" -eq 3 ] || fail "SHA256SUMS does not list the three files"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 - "$zip" "$archive" "$scratch" <<'PY' || status=1
import sys, tarfile, zipfile
zip_path, archive_path, scratch = sys.argv[1:]
failed = False
def check(names, wanted, what):
    global failed
    for name in wanted:
        if not any(n.endswith("/" + name) for n in names):
            print(f"release: {what} lacks {name}")
            failed = True
page = open("counterpal.html", "rb").read()
with zipfile.ZipFile(zip_path) as z:
    names = z.namelist()
    check(names, ["counterpal.exe", "counterpal-extract.exe", "counterpal.html", "guide.html",
                  "LICENSE.txt", "examples/prototype.bmp", "examples/swatch_sheet.bmp",
                  "examples/swatch_template.bmp", "docs/swatch_layout.png"], zip_path)
    inside = [n for n in names if n.endswith("/counterpal.html")]
    if inside and z.read(inside[0]) != page:
        print(f"release: the page in {zip_path} is not counterpal.html"); failed = True
with tarfile.open(archive_path) as t:
    names = t.getnames()
    check(names, ["bin/counterpal", "bin/counterpal-extract", "share/man/man1/counterpal.1",
                  "share/man/man1/counterpal-extract.1", "share/doc/counterpal/counterpal.html",
                  "share/doc/counterpal/README.md", "share/doc/counterpal/LICENSE",
                  "share/doc/counterpal/examples/prototype.bmp",
                  "share/doc/counterpal/examples/swatch_sheet.bmp"], archive_path)
    inside = [n for n in names if n.endswith("/counterpal.html")]
    if inside and t.extractfile(inside[0]).read() != page:
        print(f"release: the page in {archive_path} is not counterpal.html"); failed = True
    t.extractall(scratch, filter="data")
sys.exit(1 if failed else 0)
PY
top=$(ls "$scratch")
samples="$scratch/$top/share/doc/counterpal/examples"
(cd "$scratch" && "$scratch/$top/bin/counterpal" "$samples/swatch_sheet.bmp" "$samples/prototype.bmp" \
  >/dev/null) || fail "the archive's counterpal does not run on its samples"
[ -s "$scratch/counter_NEW.bmp" ] || fail "the archive's counterpal wrote no counter_NEW.bmp"
exit $status
