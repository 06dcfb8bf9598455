#!/bin/sh
# Builds the bitmap reader's libFuzzer target with clang and runs it for a bounded time (seconds,
# default 20) from a seed corpus drawn by the tests' own bitmap writer. Skipped without clang.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-20}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: no fuzzing run"
  exit 0
fi
build="build-fuzz"
CXX=clang++ cmake -S . -B "$build" -DQUORRIN_FUZZ=ON -DBUILD_TESTING=OFF -DQUORRIN_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_read_bitmap make_bmp_seeds
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
"$build/bin/make_bmp_seeds" "$corpus/seeds"
mkdir "$corpus/found"
"$build/bin/fuzz_read_bitmap" \
  -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$corpus/" \
  "$corpus/found" "$corpus/seeds"
