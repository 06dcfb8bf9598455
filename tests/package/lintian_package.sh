#!/bin/sh
# Debian's package checker on the package that install_package.sh built: no tag at all, down to
# the pedantic and informational ones (those tell, for instance, of a binary built without the
# hardening flags or stripped only in part). Skipped (77) without lintian.
# usage: lintian_package.sh <folder with the .deb>
set -eu
set -- "$1"/quorrin_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then echo "expected one quorrin_*.deb" >&2; exit 1; fi
if ! command -v lintian >/dev/null 2>&1; then
  echo "lintian is not installed: not checked"
  exit 77
fi
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$1"
echo "lintian: no tag on $(basename "$1"): no error, warning, informational or pedantic note"
