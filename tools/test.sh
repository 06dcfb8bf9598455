#!/bin/sh
# Installs what is missing, builds everything and runs every test headless: the unit and OpenGL
# tests under AddressSanitizer + UndefinedBehaviorSanitizer (a Clang build, which also holds the
# bitmap reader's fuzz target), the whole suite (real windows under Xvfb and openbox included) on
# the optimised build, the Debian package, a short fuzzing run of the bitmap reader and a
# one-minute soak of the sanitizer build.
#
# Each stage ends with one line and its time; the full output of each is kept in
# build/test-logs/, and printed when the stage fails. The runs of ctest show their closing lines
# (the count of tests passed and failed) and the reason of each skipped test.
set -eu
cd "$(dirname "$0")/.."
. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES $QUORRIN_TEST_PACKAGES
jobs=$(nproc)
logs=build/test-logs
mkdir -p "$logs"
rm -f "$logs"/*.log
started=$(date +%s)

# stage NAME LOG COMMAND...: runs COMMAND with its output in $logs/LOG; while it runs, its latest
# line every 20 s; then one line with its time. A failure prints the whole log and ends the run.
stage() {
  name=$1 log=$logs/$2
  shift 2
  stage_start=$(date +%s)
  ("$@") >"$log" 2>&1 &
  pid=$!
  (
    while sleep 20; do
      line=$(tail -n 1 "$log" 2>/dev/null | cut -c 1-110)
      echo "   ... $name, $(($(date +%s) - stage_start)) s: $line"
    done
  ) &
  ticker=$!
  status=0
  wait "$pid" || status=$?
  kill "$ticker" 2>/dev/null || true
  wait "$ticker" 2>/dev/null || true
  took=$(($(date +%s) - stage_start))
  if [ "$status" -ne 0 ]; then
    cat "$log"
    echo "== $name: FAILED (status $status) after $took s; log: $log"
    echo "== test command: FAILED after $(($(date +%s) - started)) s"
    exit "$status"
  fi
  echo "== $name: done in $took s"
}

# ctest's closing lines from a log, and why each skipped test was skipped (from the build folder's
# record of the last run).
tests_summary() {
  sed -n '/tests passed, .* tests failed out of/,/^Total Test time/p' "$1" | grep -v -e '^$' -e '^Label Time Summary' -e 'sec\*proc'
  awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $3 }
    reason == 1 { print "   skipped " name ": " $0; reason = 0 }
    /: Skipped$/ { reason = 1 }
  ' "$2/Testing/Temporary/LastTest.log"
}

sanitizer_build() {
  # BUILD_TESTING=ON each time: a build folder configured without its tests would keep that, and
  # ctest would run the old test programs; the check after the build makes sure it did not.
  cmake --preset asan -DBUILD_TESTING=ON
  # What this build runs: the unit and OpenGL tests, the fuzz target and the game for the soak.
  cmake --build --preset asan -j"$jobs" --target quorrin_tests_unit quorrin_tests_gl quorrin textures soak_player \
    fuzz_read_bitmap make_bmp_seeds
  tools/check-tests-current.sh build-asan -L '^(unit|gl)$'
}
optimised_build() {
  cmake --preset default -DBUILD_TESTING=ON
  cmake --build --preset default -j"$jobs"
  tools/check-tests-current.sh build
}

stage "sanitizer build (Clang, ASan + UBSan)" sanitizer-build.log sanitizer_build
stage "sanitizer build: unit tests" sanitizer-unit.log ctest --preset asan -L unit -j"$jobs"
tests_summary "$logs/sanitizer-unit.log" build-asan
# Mesa and the X libraries keep allocations until exit; leaks are checked on the unit tests above.
stage "sanitizer build: OpenGL tests" sanitizer-gl.log \
  env ASAN_OPTIONS=detect_leaks=0 tools/with-display.sh ctest --preset asan -L gl -j"$jobs"
tests_summary "$logs/sanitizer-gl.log" build-asan

stage "optimised build" optimised-build.log optimised_build
stage "optimised build: every test, real windows included" optimised-tests.log \
  tools/with-display.sh ctest --preset default -j"$jobs" -LE package
tests_summary "$logs/optimised-tests.log" build

stage "the Debian package: built, installed (with apt in CI, else only unpacked), started, removed" \
  package.log tools/with-display.sh ctest --preset default -L package
tests_summary "$logs/package.log" build

# talking NAME LOG COMMAND...: like stage, for commands that report as they go (a line at least
# every 10 s): their output is shown and kept in $logs/LOG.
talking() {
  name=$1 log=$logs/$2
  shift 2
  stage_start=$(date +%s)
  { status=0; "$@" 2>&1 || status=$?; echo "$status" >"$log.status"; } | tee "$log"
  status=$(cat "$log.status")
  took=$(($(date +%s) - stage_start))
  if [ "$status" -ne 0 ]; then
    echo "== $name: FAILED (status $status) after $took s; log: $log"
    echo "== test command: FAILED after $(($(date +%s) - started)) s"
    exit "$status"
  fi
  echo "== $name: done in $took s"
}
talking "fuzzing the bitmap reader" fuzz.log tools/fuzz.sh 20
talking "a one-minute soak of the sanitizer build" soak.log tools/soak.sh 1

echo "== test command: everything passed in $(($(date +%s) - started)) s"
