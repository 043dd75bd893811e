#!/bin/sh
# Installs a build into a scratch prefix and checks that the programs, the manual pages, the guide,
# the license and the sample files land where a user looks for them, and that each manual page
# opens, installed and from the source tree. Usage: check_install.sh BUILD_FOLDER
set -eu
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
status=0
doc=share/doc/counterpal
for file in bin/counterpal bin/counterpal-extract share/man/man1/counterpal.1 \
  share/man/man1/counterpal-extract.1 $doc/README.md $doc/LICENSE $doc/docs/swatch_layout.png \
  $doc/examples/prototype.bmp $doc/examples/swatch_sheet.bmp $doc/examples/swatch_template.bmp; do
  if [ -e "$prefix/$file" ]; then echo "installed: $file"; else echo "missing: $file"; status=1; fi
done
[ -x "$prefix/bin/counterpal" ] && [ -x "$prefix/bin/counterpal-extract" ] || status=1
if command -v man >/dev/null; then
  source_tree=$(cd "$(dirname "$0")/.." && pwd)
  for page in "$prefix/share/man/man1/counterpal.1" "$prefix/share/man/man1/counterpal-extract.1" \
    "$source_tree/man/counterpal.1" "$source_tree/man/counterpal-extract.1"; do
    text=$(MANWIDTH=80 man -l "$page" 2>&1) || { echo "does not open: $page"; status=1; }
    for section in FILES 'SEE ALSO'; do
      printf '%s\n' "$text" | grep -q "^$section" || { echo "no $section: $page"; status=1; }
    done
  done
fi
exit $status
