#!/bin/sh
# tools/fuzz.sh [SECONDS [JOBS]]: builds the bitmap reader's libFuzzer target with clang and runs it
# for SECONDS (default 20) in JOBS parallel jobs (default: the cores, at most 4), from a seed corpus
# drawn by the tests' own bitmap writer. Each input is written to a scratch file and read back, so
# the scratch folder sits on a tmpfs (/dev/shm, else one mounted for the run when that is allowed,
# else the disk, where runs are some 20 times slower). Prints the executions of all jobs; fails on
# any crash, leak, timeout or memory blow-up, whose inputs stay in build-asan/fuzz-artifacts. Skipped
# without clang.
set -eu
cd "$(dirname "$0")/.."
usage() { echo "usage: $0 [SECONDS [JOBS]] (whole numbers from 1)" >&2; exit 2; }
# A whole number from 1: anything else would never end the run (a word) or divide by zero (0).
counting() { case $1 in '' | *[!0-9]* | 0*) return 1 ;; esac; }
[ $# -le 2 ] || usage
seconds=20
jobs=$(nproc)
[ $# -lt 1 ] || seconds=$1
[ $# -lt 2 ] || jobs=$2
counting "$seconds" || usage
counting "$jobs" || usage
[ $# -ge 2 ] || [ "$jobs" -le 4 ] || jobs=4
if ! command -v clang++ >/dev/null 2>&1; then
  echo "clang++ not found: no fuzzing run"
  exit 0
fi
# The target belongs to the sanitizer build (Clang), which the test command has built already.
build="build-asan"
cmake --preset asan >/dev/null
build_jobs=$(nproc)
[ "$build_jobs" -le 8 ] || build_jobs=8
echo "fuzz: building the fuzz target"
cmake --build --preset asan -j"$build_jobs" --target fuzz_read_bitmap make_bmp_seeds >"$build/fuzz-build.log" 2>&1 ||
  { cat "$build/fuzz-build.log"; exit 1; }
fuzzer=$(pwd)/$build/bin/fuzz_read_bitmap
artifacts=$(pwd)/$build/fuzz-artifacts

# A scratch folder on a tmpfs when one can be had.
on_tmpfs() { [ "$(stat -f -c %T "$1" 2>/dev/null)" = tmpfs ]; }
mounted=""
scratch=""
if [ -d /dev/shm ] && [ -w /dev/shm ] && on_tmpfs /dev/shm; then
  scratch=$(mktemp -d /dev/shm/quorrin-fuzz-XXXXXX)
else
  scratch=$(mktemp -d)
  if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=256m,mode=0700 quorrin-fuzz "$scratch" 2>/dev/null; then
    mounted=$scratch
  elif ! on_tmpfs "$scratch"; then
    echo "fuzz: no tmpfs for the scratch files; running on $(stat -f -c %T "$scratch") (slower)"
  fi
fi
trap 'cd /; [ -z "$mounted" ] || umount "$mounted"; rm -rf "$scratch"' EXIT INT TERM
echo "fuzz: $jobs jobs for $seconds s, scratch files in $scratch ($(stat -f -c %T "$scratch"))"

"$build/bin/make_bmp_seeds" "$scratch/seeds" >/dev/null
mkdir "$scratch/found" "$scratch/tmp" "$scratch/artifacts"
cd "$scratch"
# Every job gets the whole time; their logs (fuzz-N.log) land in the scratch folder. The jobs share
# the corpus folder and take up each other's finds.
# A line every 10 s while the jobs run.
(
  elapsed=0
  while sleep 10 >/dev/null 2>&1; do  # a sleep left after this loop ends holds no output open
    elapsed=$((elapsed + 10))
    echo "fuzz: $elapsed s of $seconds, $(find found -type f | wc -l) inputs found so far"
  done
) &
ticker=$!
status=0
TMPDIR="$scratch/tmp" "$fuzzer" -jobs="$jobs" -workers="$jobs" -reload=1 \
  -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$scratch/artifacts/" \
  found seeds >"$scratch/fuzz.log" 2>&1 || status=$?
kill "$ticker" 2>/dev/null || true
wait "$ticker" 2>/dev/null || true

executions=$(cat fuzz-*.log 2>/dev/null | awk -F': *' '/^stat::number_of_executed_units/ { n += $NF } END { print n + 0 }')
finds=$(find found -type f | wc -l)
problems=$(find artifacts -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
echo "fuzz: $executions executions in $seconds s across $jobs jobs ($((executions / seconds / jobs)) per second per job), $finds inputs found, $problems problem inputs"
if [ "$status" -ne 0 ] || [ "$problems" -ne 0 ]; then
  for log in fuzz-*.log; do
    grep -q -E 'ERROR|SUMMARY|crash|deadly' "$log" && { echo "== $log"; tail -40 "$log"; }
  done
  mkdir -p "$artifacts"
  cp artifacts/* "$artifacts/" 2>/dev/null || true
  echo "fuzz: failed (status $status); inputs in $artifacts" >&2
  exit 1
fi
