#!/bin/sh
# Installs what is missing, builds the optimised game and its benchmarks, and measures on Mesa's
# software renderer with two render threads: the frame tick against a bare frame at four window
# sizes, the teapot alone, a texture load, and then the real game's pace in a maximised
# 1920 x 1080 window over 20 seconds, from outside its process.
set -eu
cd "$(dirname "$0")/.."
. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES $QUORRIN_TEST_PACKAGES
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target quorrin_bench quorrin_pace
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
echo "== benchmarks (LP_NUM_THREADS=$LP_NUM_THREADS)"
QUORRIN_SCREEN=3840x2160x24 tools/with-display.sh build/bin/quorrin_bench --benchmark_min_time=2 "$@"
echo "== pace of the real game, maximised at 1920 x 1080 (LP_NUM_THREADS=$LP_NUM_THREADS)"
QUORRIN_SCREEN=1920x1080x24 tools/with-display.sh build/bin/quorrin_pace 20
