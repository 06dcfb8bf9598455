#!/bin/sh
# Installs what is missing, builds everything and runs every test headless: the unit and OpenGL
# tests under AddressSanitizer + UndefinedBehaviorSanitizer (a Clang build, which also holds the
# bitmap reader's fuzz target), a one-minute soak of that build (beside the optimised build), the
# whole suite (real windows under Xvfb and openbox included) on the optimised build with a fuzzing
# run of the bitmap reader beside it, and the Debian package.
#
# Each stage ends with one line and its time; the full output of each is kept in
# build/test-logs/ and printed when the stage fails. The runs of ctest show their closing lines
# (the count of tests passed and failed) and the reason of each skipped test. The exit status is
# that of the first stage that failed, else 0.
set -eu
cd "$(dirname "$0")/.."
. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES $QUORRIN_TEST_PACKAGES
jobs=$(nproc)
logs=build/test-logs
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.status
started=$(date +%s)
soak_pid=""
fuzz_pid=""

# Ends the run after a failed stage, once the soak and the fuzzing run (when they run) have ended.
failed() {
  [ -z "$soak_pid" ] || wait "$soak_pid" 2>/dev/null || true
  [ -z "$fuzz_pid" ] || wait "$fuzz_pid" 2>/dev/null || true
  echo "== test command: FAILED after $(($(date +%s) - started)) s (logs in $logs)"
  exit "$1"
}

# ctest's closing lines from a log, and why each test that did not run was skipped: GoogleTest's
# reason, else the test's last line of output (from the build folder's record of the last run).
tests_summary() {
  sed -n '/tests passed, .* tests failed out of/,/^Total Test time/p' "$1" |
    grep -v -e '^$' -e '^Label Time Summary' -e 'sec\*proc' || true
  awk '
    FNR == NR && /^[0-9]+\/[0-9]+ Testing: / { name = $3; output = 0; next }
    FNR == NR && /^<end of output>/ { output = 0; next }
    FNR == NR && output && NF { if (!(name in reason)) last[name] = $0 }
    FNR == NR && expect { reason[name] = $0; expect = 0 }
    FNR == NR && /: Skipped$/ { expect = 1 }
    FNR == NR && /^Output:/ { output = 1 }
    FNR == NR { next }
    /^The following tests did not run:/ { listed = 1; next }
    listed && /^\t/ {
      test = $3
      print "   skipped " test ": " (test in reason ? reason[test] : last[test])
    }
  ' "$2/Testing/Temporary/LastTest.log" "$1"
}

# stage NAME LOG [BUILD] -- COMMAND...: runs COMMAND with its output in $logs/LOG; while it runs,
# its latest line every 20 s. A run of ctest in BUILD then shows its closing lines. One line with
# the time ends the stage; a failure prints the whole log and ends the run.
stage() {
  name=$1 log=$logs/$2 tests=""
  shift 2
  [ "$1" = -- ] || { tests=$1; shift; }
  shift
  stage_start=$(date +%s)
  ("$@") >"$log" 2>&1 &
  pid=$!
  (
    while sleep 20 >/dev/null 2>&1; do  # a sleep left after the ticker ends holds no output open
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
    failed "$status"
  fi
  [ -z "$tests" ] || tests_summary "$log" "$tests"
  echo "== $name: passed in $took s"
}

# beside NAME COMMAND...: starts COMMAND beside the stages, its output both on the terminal and in
# $logs/NAME.log, its exit status in $logs/NAME.status; $! is then its process.
beside() {
  beside_name=$1
  shift
  { status=0; "$@" 2>&1 || status=$?; echo "$status" >"$logs/$beside_name.status"; } | tee "$logs/$beside_name.log" &
}

# beside_ended TITLE NAME PID START NOTE: waits for what `beside` started and ends it with one line
# and its time (NOTE follows the time); a failure ends the run.
beside_ended() {
  wait "$3" || true
  status=$(cat "$logs/$2.status" 2>/dev/null || echo 1)
  if [ "$status" -ne 0 ]; then
    echo "== $1: FAILED (status $status); log: $logs/$2.log"
    failed "$status"
  fi
  echo "== $1: passed in $(($(date +%s) - $4)) s$5"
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

stage "sanitizer build (Clang, ASan + UBSan)" sanitizer-build.log -- sanitizer_build
# Leaks are checked on the unit tests; the OpenGL tests run without (see tests/CMakeLists.txt).
stage "sanitizer build: unit and OpenGL tests" sanitizer-tests.log build-asan -- \
  tools/with-display.sh ctest --preset asan -L '^(unit|gl)$' -j"$jobs"

# The soak speaks for itself, a line at least every 10 s, while the optimised build compiles. On
# two processors the build slows its play to about half the ticks; QUORRIN_TEST_SOAK_ALONE=1 runs
# it on its own first instead (about a minute longer).
soak_start=$(date +%s)
beside soak tools/soak.sh 1
soak_pid=$!
if [ -n "${QUORRIN_TEST_SOAK_ALONE:-}" ]; then
  wait "$soak_pid" || true
fi
stage "optimised build" optimised-build.log -- optimised_build
beside=" (beside the optimised build)"
[ -z "${QUORRIN_TEST_SOAK_ALONE:-}" ] || beside=""
beside_ended "a one-minute soak of the sanitizer build" soak "$soak_pid" "$soak_start" "$beside"
soak_pid=""

# The fuzzing run speaks for itself, a line every 10 s. It runs beside the optimised build's tests,
# at the lowest priority: the real-window tests leave much of the processors idle, which it takes,
# for 60 s in place of 20 s on its own.
fuzz_start=$(date +%s)
beside fuzz nice -n 19 tools/fuzz.sh 60
fuzz_pid=$!
stage "optimised build: every test, real windows included" optimised-tests.log build -- \
  tools/with-display.sh ctest --preset default -j"$jobs" -LE package
beside_ended "fuzzing the bitmap reader" fuzz "$fuzz_pid" "$fuzz_start" " (beside the optimised build's tests)"
fuzz_pid=""

stage "the Debian package: built, installed (with apt in CI, else only unpacked), started, removed" \
  package.log build -- tools/with-display.sh ctest --preset default -L package

echo "== test command: everything passed in $(($(date +%s) - started)) s"
