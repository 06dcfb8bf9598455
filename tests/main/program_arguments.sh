#!/bin/sh
# The built program's arguments: --help and --version are answered with the installed launcher's
# very words and status 0, anything else is refused as the launcher refuses it (the usage on stderr,
# status 2), and none of them opens a window or needs a display: the program runs with no display
# at all, where starting the game would end in "cannot open the display" and status 1.
# usage: program_arguments.sh <program> <launcher> <version>
set -eu
program=$1 launcher=$2 version=$3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# run <command> <arguments...>: runs it from an unrelated folder with no display; sets code, out, err.
run() {
  code=0
  (cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$@") \
    >"$scratch/out" 2>"$scratch/err" || code=$?
  out=$(cat "$scratch/out") err=$(cat "$scratch/err")
}

run "$launcher" --help
usage=$out
printf '%s\n' "$usage" | grep -q "^Usage: quorrin" || fail "the launcher's --help gives no usage: $usage"
run "$program" --help
[ $code -eq 0 ] || fail "--help: status $code ($err)"
[ -z "$err" ] || fail "--help wrote to stderr: $err"
[ "$out" = "$usage" ] || fail "--help printed other words than the launcher's:
$out"

run "$program" --version
[ $code -eq 0 ] || fail "--version: status $code ($err)"
[ -z "$err" ] || fail "--version wrote to stderr: $err"
[ "$out" = "quorrin $version (Quorrin V0.2b)" ] || fail "--version printed \"$out\", not \"quorrin $version (Quorrin V0.2b)\""

# Refused: unknown options, a stray word, an empty argument, the answered ones with more after them.
for arguments in "-h" "--helpx" "--versio" "play" "" "--help --version" "--version x" "--"; do
  # shellcheck disable=SC2086  # the cases are split into words on purpose ("" stays one empty argument)
  if [ -z "$arguments" ]; then set -- ""; else set -- $arguments; fi
  run "$launcher" "$@"
  refusal=$err
  run "$program" "$@"
  [ $code -eq 2 ] || fail "\"$arguments\": status $code, not 2 ($err)"
  [ -z "$out" ] || fail "\"$arguments\" wrote to stdout: $out"
  [ "$err" = "$refusal" ] || fail "\"$arguments\": stderr differs from the launcher's refusal:
$err"
  printf '%s\n' "$err" | grep -qF "$usage" || fail "\"$arguments\": the usage is not on stderr"
done

[ $status -eq 0 ] && echo "the program answers --help and --version as the launcher does, and refuses other arguments"
exit $status
