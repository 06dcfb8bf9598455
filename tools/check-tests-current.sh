#!/bin/sh
# Checks, after a build, that the tests ctest would run in a build folder are the current ones: the
# folder is configured to build its tests (BUILD_TESTING=ON) and has some, and every test program
# of the build is newer than each of the project's sources and headers it is compiled from and
# each of the build's libraries it links. A folder once configured without its tests keeps the old
# test list and programs, and ctest would run those, stale, and pass.
# usage: check-tests-current.sh <build folder> [ctest selection, e.g. -L 'unit|gl']
# With a selection, only the programs of the tests it selects are checked (a build of only those).
set -eu
[ $# -ge 1 ] || { echo "usage: $0 <build folder> [ctest selection]" >&2; exit 2; }
build=$(cd "$1" && pwd -P)
shift
cache=$build/CMakeCache.txt
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")
status=0
fail() { echo "stale tests in $build: $*" >&2; status=1; }

grep -qx 'BUILD_TESTING:BOOL=ON' "$cache" || fail "it is configured with BUILD_TESTING off"
# The programs of the build that the tests run (the first word of each test's command).
programs=$(cd "$build" && ctest -N -V "$@" | sed -n 's/^[0-9]*: Test command: \([^ ]*\).*/\1/p' | sort -u)
[ -n "$programs" ] || fail "ctest finds no tests"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for program in $programs; do
  case $program in "$build"/*) ;; *) continue ;; esac
  if [ ! -x "$program" ]; then
    fail "$program is missing"
    continue
  fi
  # The target's folder of objects (Makefile and Ninja generators alike: <dir>/CMakeFiles/<name>.dir).
  target_dir=$(find "$build" -type d -path "*/CMakeFiles/$(basename "$program").dir" | head -n 1)
  if [ -z "$target_dir" ]; then
    fail "$program is built by no target of this folder"
    continue
  fi
  # Its dependency files, the build's libraries on its link line, and their dependency files.
  link_base=$(dirname "$(dirname "$target_dir")")
  tr ' ' '\n' <"$target_dir/link.txt" 2>/dev/null | grep '\.a$' | while read -r word; do
    case $word in /*) library=$word ;; *) library=$link_base/$word ;; esac
    case $library in "$build"/*) echo "$library" ;; esac
  done >"$scratch/libraries"
  : >"$scratch/depfiles"
  for depfile in "$target_dir"/*.o.d; do echo "$depfile"; done >>"$scratch/depfiles"
  while read -r library; do
    name=$(basename "$library" .a)
    for depfile in "$(dirname "$library")/CMakeFiles/${name#lib}.dir"/*.o.d; do echo "$depfile"; done
  done <"$scratch/libraries" >>"$scratch/depfiles"
  { cat "$scratch/libraries"
    xargs -r cat <"$scratch/depfiles" 2>/dev/null | tr ' ' '\n' | grep -e "^$source_dir/" -e "^$build/" | grep -v ':$' || true
  } | sort -u >"$scratch/inputs"
  # shellcheck disable=SC2016  # $0 and $@ belong to the inner shell
  newer=$(xargs -r sh -c 'find "$@" -prune -newer "$0"' "$program" <"$scratch/inputs" 2>/dev/null || true)
  if [ -n "$newer" ]; then
    fail "$program is older than what it is built from: $(echo "$newer" | head -n 5 | tr '\n' ' ')"
  fi
done
[ $status -eq 0 ] && echo "the test programs of $build are built from the current sources"
exit $status
