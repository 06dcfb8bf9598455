#!/bin/sh
# Test clean-up: takes the package installed by install_package.sh away again, and checks that it
# is gone.
# usage: remove_package.sh <work folder> ci|local <the installed launcher, in ci>
set -eu
# System-wide changes need root: sudo when the tests do not run as root.
if [ "$(id -u)" -eq 0 ]; then as_root=""; else as_root="sudo"; fi
work=$1 mode=$2 launcher=${3:-}

installed() { dpkg-query -W -f='${Status}' quorrin 2>/dev/null | grep -q ' installed$'; }

case $mode in
  ci)
    [ "${CI:-}" = true ] || { echo "this build folder installs system-wide, but CI is not set" >&2; exit 1; }
    if installed; then
      $as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y quorrin
    fi
    if installed || { [ -n "$launcher" ] && [ -e "$launcher" ]; }; then
      echo "quorrin is still installed" >&2
      exit 1
    fi
    ;;
  local)
    rm -rf "$work/root"
    ;;
  *)
    echo "unknown mode: $mode" >&2
    exit 2
    ;;
esac
