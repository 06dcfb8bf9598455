#!/bin/sh
# tools/fuzz.sh refuses arguments that are not whole numbers from 1 (a word would make the run never
# end, a zero divide by zero): each is answered with the usage on stderr and status 2, at once and
# without building anything.
# usage: fuzz_arguments.sh <tools/fuzz.sh>
set -u
fuzz=$1
failed=0
check() {
  err=$(timeout 10 sh "$fuzz" "$@" 2>&1 >/dev/null)
  status=$?
  if [ "$status" -ne 2 ]; then
    echo "FAIL: fuzz.sh $*: status $status, not 2"
    failed=1
  fi
  case $err in
    usage:*) ;;
    *) echo "FAIL: fuzz.sh $*: no usage on stderr, but: $err"; failed=1 ;;
  esac
}
check abc
check 5 0
check 0
check -1
check 1.5
check ""
check 5 x
check 5 ""
check 1 2 3
[ $failed -eq 0 ] && echo "fuzz.sh refuses every bad argument with its usage and status 2"
exit $failed
