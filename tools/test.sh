#!/bin/sh
# Installs what is missing, builds everything and runs every test headless: the unit and OpenGL
# tests under AddressSanitizer + UndefinedBehaviorSanitizer, the whole suite (real windows under
# Xvfb and openbox included) on the optimised build, the Debian package, a short fuzzing run of
# the bitmap reader and a one-minute soak of the sanitizer build.
set -eu
cd "$(dirname "$0")/.."
. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES $QUORRIN_TEST_PACKAGES
jobs=$(nproc)

echo "== sanitizer build: unit and OpenGL tests"
# BUILD_TESTING=ON each time: a build folder configured without its tests would keep that, and
# ctest would run the old test programs; the check after each build makes sure it did not.
cmake --preset asan -DBUILD_TESTING=ON >/dev/null
cmake --build --preset asan -j"$jobs"
tools/check-tests-current.sh build-asan
ctest --preset asan -L unit -j"$jobs"
# Mesa and the X libraries keep allocations until exit; leaks are checked on the unit tests above.
ASAN_OPTIONS=detect_leaks=0 tools/with-display.sh ctest --preset asan -L gl -j"$jobs"

echo "== optimised build: every test, real windows included"
cmake --preset default -DBUILD_TESTING=ON >/dev/null
cmake --build --preset default -j"$jobs"
tools/check-tests-current.sh build
tools/with-display.sh ctest --preset default -j"$jobs" -LE package

echo "== the Debian package: built, installed (with apt in CI, else only unpacked), started, removed"
tools/with-display.sh ctest --preset default -L package

echo "== fuzzing the bitmap reader"
tools/fuzz.sh 20

echo "== a one-minute soak: the sanitizer build played with random input"
tools/soak.sh 1
