#!/bin/sh
# Installs a Windows build into a scratch folder, as the release zip holds it, and checks what a
# Windows user finds there: both programs, the browser page, the guide as a page whose pictures are there and whose
# first lines say to extract the zip and how to run an unsigned program, the license, the sample
# files, and every text file with CRLF line ends. Usage: check_package.sh BUILD_FOLDER
set -eu
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# The zip cannot be made without the page; where it is not built, the case cannot run.
page=$(sed -n 's/^COUNTERPAL_PAGE:FILEPATH=//p' "$1/CMakeCache.txt")
if [ ! -e "$page" ] && [ "${COUNTERPAL_REQUIRE_ALL:-}" != 1 ]; then
  echo "skipped: $page is not built (cmake --workflow --preset web)"
  exit 77
fi
cmake --install "$1" --prefix "$root" >/dev/null
status=0
fail() { echo "$1"; status=1; }
for file in counterpal.exe counterpal-extract.exe guide.html LICENSE.txt examples/prototype.bmp \
  examples/swatch_sheet.bmp examples/swatch_template.bmp; do
  [ -f "$root/$file" ] || fail "missing: $file"
done
[ ! -e "$root/README.md" ] || fail "the developers' README.md is in the package"
grep -q "Content-Security-Policy" "$root/counterpal.html" 2>/dev/null ||
  fail "missing: counterpal.html (the web preset makes it)"
for text in guide.html LICENSE.txt; do
  # Every line ends in CR LF: no LF without a CR before it.
  if tr -d '\r' < "$root/$text" | cmp -s - "$root/$text"; then fail "LF line ends: $text"; fi
  [ "$(grep -c "$(printf '\r')\$" "$root/$text")" -eq "$(wc -l < "$root/$text")" ] ||
    fail "a line without CR: $text"
done
head -c 3000 "$root/guide.html" | grep -q "Extract the zip first" || fail "guide: extract first?"
head -c 3000 "$root/guide.html" | grep -q "Run anyway" || fail "guide: unsigned program?"
head -c 3000 "$root/guide.html" | grep -q "cmake" && fail "guide: opens with build commands"
for picture in $(grep -o 'src="[^"]*"' "$root/guide.html" | sed 's/src="//; s/"$//'); do
  [ -f "$root/$picture" ] || fail "guide: picture missing: $picture"
done
grep -q 'href="LICENSE.txt"' "$root/guide.html" || fail "guide: no link to LICENSE.txt"
exit $status
