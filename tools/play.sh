#!/bin/sh
# Installs what is missing, builds the game and starts it. It builds in a folder of its own
# (build-play/, without tests or benchmarks), apart from the test command's build/.
set -eu
cd "$(dirname "$0")/.."
. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES
cmake --preset play >/dev/null
cmake --build --preset play -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # The game reads its textures from the folder it is started in: the hint starts it from its own,
  # by a path that works from anywhere (quoted for the shell when it needs to be).
  game=$(pwd -P)/build-play/game
  case $game in
    *[!A-Za-z0-9_./+-]*) game="'$(printf '%s' "$game" | sed "s/'/'\\\\''/g")'" ;;
  esac
  echo "No display: from a desktop session, start the game in its own folder: cd $game && ./quorrin" >&2
  exit 1
fi
# Started as a child, not exec'd: the game times its start from its process's creation, which an
# exec would put back to the start of this script and its build.
cd build-play/game && ./quorrin
