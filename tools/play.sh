#!/bin/sh
# Installs what is missing, builds the game and starts it.
set -eu
cd "$(dirname "$0")/.."
. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES
cmake --preset default -DBUILD_TESTING=OFF -DQUORRIN_BENCHMARKS=OFF >/dev/null
cmake --build --preset default -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start the game from a desktop session (build/game/quorrin)." >&2
  exit 1
fi
cd build/game && exec ./quorrin
