#!/bin/sh
# Installs what is missing, builds everything and runs every test headless: the unit and OpenGL
# tests under AddressSanitizer + UndefinedBehaviorSanitizer (a Clang build, which also holds the
# bitmap reader's fuzz target), a one-minute soak of that build (beside the optimised build, and
# its tests where the build is quicker), the whole suite (real windows under Xvfb and openbox
# included) on the optimised build with a fuzzing run of the bitmap reader beside it, and the
# Debian package.
#
# Each stage ends with one line and its time, and so does each run beside them (the soak, the
# fuzzing), where it ends; the full output of each is kept in build/test-logs/ and printed when it
# fails. The runs of ctest show ctest's own closing lines (the count of tests passed and failed,
# the tests that did not run) and why each skipped test was skipped. The exit status is that of
# the first stage that failed, else 0.
set -eu
cd "$(dirname "$0")/.."
. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES $QUORRIN_TEST_PACKAGES
jobs=$(nproc)
logs=$(pwd)/build/test-logs
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.xml
started=$(date +%s)
soak="" fuzz=""  # the runs beside the stages, while they run

# Ends the run with status $1, once the runs beside the stages have ended.
finish() {
  [ -z "$soak" ] || wait "$soak" || true
  [ -z "$fuzz" ] || wait "$fuzz" || true
  echo "== test command: FAILED after $(($(date +%s) - started)) s (logs in $logs)"
  exit "$1"
}

# stage NAME LOG COMMAND...: runs COMMAND with its output in $logs/LOG, showing its latest line
# every 20 s. It ends with one line and its time; a failure prints the whole log and ends the run.
stage() {
  name=$1 log=$logs/$2
  shift 2
  begun=$(date +%s)
  "$@" >"$log" 2>&1 &
  pid=$!
  while sleep 20 >/dev/null 2>&1; do  # a sleep left after the stage holds no output open
    echo "   ... $name, $(($(date +%s) - begun)) s: $(tail -n 1 "$log" | cut -c 1-110)"
  done &
  ticker=$!
  status=0
  wait "$pid" || status=$?
  kill "$ticker" 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    cat "$log"
    echo "== $name: FAILED (status $status) after $(($(date +%s) - begun)) s; log: $log"
    finish "$status"
  fi
  echo "== $name: passed in $(($(date +%s) - begun)) s"
}

# tests PRESET JUNIT CTEST-ARGUMENTS...: a ctest run on the test display (tools/with-display.sh);
# ctest's result is the stage's. Its record of each test goes to JUnit XML in $logs/JUNIT.
tests() {
  preset=$1 junit=$logs/$2
  shift 2
  tools/with-display.sh ctest --preset "$preset" --output-junit "$junit" "$@"
}

# tests_summary LOG JUNIT: ctest's closing lines, then why each test that did not run was skipped,
# from ctest's JUnit record of its output: GoogleTest's reason (the line after "Skipped"), else
# the test's last line of output.
tests_summary() {
  sed -n '/tests passed, .* tests failed out of/,$p' "$logs/$1" |
    grep -v -e '^$' -e '^Label Time Summary' -e 'sec\*proc' || true
  awk '
    /<testcase / { name = $0; sub(/.*<testcase name="/, "", name); sub(/".*/, "", name); skipped = 0; after = 0 }
    /<skipped / { skipped = 1; reason = ""; next }
    !skipped { next }
    /<\/testcase>/ { print "   skipped " name ": " reason; skipped = 0; next }
    after == 1 { reason = $0; after = 2; next }
    /: Skipped$/ { after = 1; next }
    !after && NF && !/^[ \t]*<\/system-out>/ { reason = $0; sub(/^[ \t]*<system-out>/, "", reason) }
  ' "$logs/$2" | sed -e 's/&lt;/</g' -e 's/&gt;/>/g' -e 's/&quot;/"/g' -e "s/&apos;/'/g" -e 's/&amp;/\&/g'
}

# beside NAME TITLE NOTE LINES COMMAND...: starts COMMAND beside the stages, its output in
# $logs/NAME.log; $beside is then its process, whose status is COMMAND's. Where it ends, there and
# then, it says so in one line with the time it took and NOTE, followed by the last LINES lines of
# its log (its own figures), or where its log is if it failed.
beside() {
  name=$1 title=$2 note=$3 lines=$4
  shift 4
  (
    begun=$(date +%s)
    status=0
    "$@" >"$logs/$name.log" 2>&1 </dev/null || status=$?
    took=$(($(date +%s) - begun))
    # One write, so that no line of the stage it ran beside comes in between.
    if [ "$status" -eq 0 ]; then
      printf '%s\n%s\n' "== $title: passed in $took s$note" "$(tail -n "$lines" "$logs/$name.log" | sed 's/^/   /')"
    else
      printf '%s\n' "== $title: FAILED (status $status) after $took s; log: $logs/$name.log"
    fi
    exit "$status"
  ) &
  beside=$!
}

# beside_failed NAME PROCESS: waits for what `beside` started; if it failed, prints its log and
# ends the run.
beside_failed() {
  status=0
  wait "$2" || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$logs/$1.log"
    finish "$status"
  fi
}

# BUILD_TESTING=ON each time: a build folder configured without its tests would keep that, and
# ctest would run the old test programs; the check after each build makes sure it did not.
sanitizer_build() {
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
# Leaks are checked on the unit tests; the OpenGL tests run without (see tests/CMakeLists.txt).
# Two tests more at once than processors: a third of a sanitizer test's time goes to its process's
# start and end in the kernel, and so the processors stay busy (on two processors: 30 s, not 33).
stage "sanitizer build: unit and OpenGL tests" sanitizer-tests.log \
  tests asan sanitizer-tests.xml -L '^(unit|gl)$' -j"$((jobs + 2))"
tests_summary sanitizer-tests.log sanitizer-tests.xml

# The soak plays while the optimised build compiles (and, where the build takes less than its
# minute, while the optimised tests begin: it plays on a display of its own). On two processors
# the build slows its play to about half the ticks; QUORRIN_TEST_SOAK_ALONE=1 runs it on its own
# first instead (about a minute longer).
note=" (beside the optimised build and its tests)"
[ -z "${QUORRIN_TEST_SOAK_ALONE:-}" ] || note=""
beside soak "a one-minute soak of the sanitizer build" "$note" 2 tools/soak.sh 1
soak=$beside
if [ -n "${QUORRIN_TEST_SOAK_ALONE:-}" ]; then
  beside_failed soak "$soak"
  soak=""
fi
stage "optimised build" optimised-build.log optimised_build

# The fuzzing run goes beside the optimised build's tests, at the lowest priority: it takes what
# the tests leave of the processors, for 60 s in place of 20 s on its own.
beside fuzz "fuzzing the bitmap reader" " (beside the optimised build's tests)" 1 nice -n 19 tools/fuzz.sh 60
fuzz=$beside
# Four tests more than processors: the real-window tests take turns on two test displays, and
# many tests wait on the game or on servers of their own (on two processors, 6 at once took 91 s
# where 5 took 99 s).
stage "optimised build: every test, real windows included" optimised-tests.log \
  tests default optimised-tests.xml -LE package -j"$((jobs + 4))"
tests_summary optimised-tests.log optimised-tests.xml
[ -z "$soak" ] || beside_failed soak "$soak"
soak=""
beside_failed fuzz "$fuzz"
fuzz=""

# What the package stage does follows CI: the build folder was configured in this run, with the
# same CI (tests/package/CMakeLists.txt).
if [ "${CI:-}" = true ]; then
  package="built, installed with apt, checked, started and removed"
else
  package="built, unpacked into the build folder (not installed: CI installs it with apt), checked, started from there"
fi
stage "the Debian package: $package" package.log tests default package.xml -L package
tests_summary package.log package.xml
# lintian's verdict, when it ran: the last line of its test's output (a skip says why above).
awk '
  /<testcase name="package_lintian"/ { on = /status="run"/ }
  on && /<\/testcase>/ { exit }
  on { line = $0; sub(/^[ \t]*<system-out>/, "", line); sub(/<\/system-out>.*/, "", line); if (line != "") last = line }
  END { if (last != "") print "   " last }
' "$logs/package.xml"

echo "== test command: everything passed in $(($(date +%s) - started)) s"
