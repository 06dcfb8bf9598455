#!/bin/sh
# Installs what is missing, builds the optimised game and its benchmarks, and measures on Mesa's
# software renderer with two render threads: the frame tick against a bare frame at four window
# sizes, the teapot alone, a texture load, and then the real game's pace in a maximised
# 1920 x 1080 window over 20 seconds, from outside its process (with two render threads, then
# with as many as llvmpipe picks itself).
set -eu
cd "$(dirname "$0")/.."
. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES $QUORRIN_TEST_PACKAGES
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target quorrin_bench quorrin_pace
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
echo "== benchmarks (LP_NUM_THREADS=$LP_NUM_THREADS)"
QUORRIN_SCREEN=3840x2160x24 tools/with-display.sh build/bin/quorrin_bench --benchmark_min_time=1 \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
echo "== pace of the real game, maximised at 1920 x 1080 (LP_NUM_THREADS=$LP_NUM_THREADS)"
QUORRIN_SCREEN=1920x1080x24 tools/with-display.sh build/bin/quorrin_pace 20
echo "== the same with llvmpipe's own choice of render threads ($(nproc) processors)"
env -u LP_NUM_THREADS QUORRIN_SCREEN=1920x1080x24 tools/with-display.sh build/bin/quorrin_pace 20
