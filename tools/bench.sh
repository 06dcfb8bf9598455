#!/bin/sh
# Installs what is missing, builds the optimised game and its benchmarks, and measures on Mesa's
# software renderer: the frame tick against a bare frame at four window sizes, the teapot alone and
# a texture load (two render threads); then the real game in a maximised 1920 x 1080 window, from
# outside its process: its pace with both players turning, pinned to 4 and to 2 processors with as
# many render threads, and its processor use when idle (shown, under a win message, minimised,
# wholly covered). QUORRIN_BENCH_CPUS4 and QUORRIN_BENCH_CPUS2 pick the processors (taskset lists).
set -eu
cd "$(dirname "$0")/.."
. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES $QUORRIN_TEST_PACKAGES
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target quorrin_bench quorrin_pace

last=$(($(nproc) - 1))
cpus4="${QUORRIN_BENCH_CPUS4:-$((last - 3))-$last}"
cpus2="${QUORRIN_BENCH_CPUS2:-$((last - 1))-$last}"

echo "== benchmarks (LP_NUM_THREADS=2)"
LP_NUM_THREADS=2 QUORRIN_SCREEN=3840x2160x24 tools/with-display.sh build/bin/quorrin_bench --benchmark_min_time=1 \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"

# The game, the X server and the window manager all run on the pinned processors.
pace() {
  LP_NUM_THREADS=$1 QUORRIN_SCREEN=1920x1080x24 taskset -c "$2" tools/with-display.sh build/bin/quorrin_pace "$3" "$4" ${5:+"$5"}
}
echo "== pace, both players turning, 4 processors ($cpus4), LP_NUM_THREADS=4"
pace 4 "$cpus4" turning 20
echo "== pace, both players turning, 2 processors ($cpus2), LP_NUM_THREADS=2"
pace 2 "$cpus2" turning 20
echo "== idle processor use, 2 processors ($cpus2), LP_NUM_THREADS=2"
for how in shown box minimised covered; do
  pace 2 "$cpus2" idle 10 "$how"
done
