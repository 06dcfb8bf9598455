#!/bin/sh
# Test set-up: builds the Debian package from this build folder with CPack, then installs it. In CI
# it is installed with apt, system-wide; anywhere else it is only unpacked into <work>/root, so
# that a contributor's machine is left as it was.
# usage: install_package.sh <cpack> <build folder> <work folder> ci|local
set -eu
# System-wide changes need root: sudo when the tests do not run as root.
if [ "$(id -u)" -eq 0 ]; then as_root=""; else as_root="sudo"; fi
cpack=$1 build=$2 work=$3 mode=$4
# A build folder configured in CI installs system-wide: it refuses to on a machine that is not CI's.
if [ "$mode" = ci ] && [ "${CI:-}" != true ]; then
  echo "this build folder installs system-wide, but CI is not set" >&2
  exit 1
fi

rm -rf "$work"
mkdir -p "$work/deb"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb"
set -- "$work"/deb/quorrin_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then echo "expected one quorrin_*.deb in $work/deb" >&2; exit 1; fi
deb=$1

case $mode in
  ci)
    # --reinstall: a package of the same version left by an earlier run is replaced all the same.
    $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall "$deb"
    ;;
  local)
    dpkg-deb -x "$deb" "$work/root"
    ;;
  *)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac
