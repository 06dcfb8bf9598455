#!/bin/sh
# Debian's package checker on the package that install_package.sh built: no error, warning or
# pedantic tag. Informational tags are shown, not counted. Skipped (77) without lintian.
# usage: lintian_package.sh <folder with the .deb>
set -eu
set -- "$1"/quorrin_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then echo "expected one quorrin_*.deb" >&2; exit 1; fi
if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed: not checked"
  exit 77
fi
# --fail-on: also a warning or a pedantic tag fails; -I shows informational tags too.
lintian --pedantic -I --fail-on error,warning,pedantic "$1"
echo "lintian: no error, warning or pedantic tag"
