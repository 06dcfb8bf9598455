#!/bin/sh
# The launcher's arguments: --help and --version are answered by the launcher itself, anything else
# is refused with the usage on stderr and status 2, and without arguments it starts the program,
# with no arguments, from the data folder. The launcher runs from a scratch tree with the install
# layout, in which a stand-in program records how it was started.
# usage: launcher_arguments.sh <launcher> <games dir> <program dir> <data dir> <version>
set -eu
launcher=$1 gamesdir=$2 programdir=$3 datadir=$4 version=$5
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/$gamesdir" "$tree/$programdir" "$tree/$datadir"
cp "$launcher" "$tree/$gamesdir/quorrin"
started=$tree/started
cat >"$tree/$programdir/quorrin" <<STANDIN
#!/bin/sh
{ echo "arguments: \$#"; echo "folder: \$(pwd -P)"; } >"$started"
STANDIN
chmod +x "$tree/$programdir/quorrin"

# run <arguments...>: runs the launcher from an unrelated folder; sets code, out and err.
run() {
  rm -f "$started"
  code=0
  (cd /tmp && "$tree/$gamesdir/quorrin" "$@") >"$tree/out" 2>"$tree/err" || code=$?
  out=$(cat "$tree/out") err=$(cat "$tree/err")
}

run
[ $code -eq 0 ] || fail "without arguments: status $code ($err)"
[ "$(cat "$started" 2>/dev/null)" = "arguments: 0
folder: $(cd "$tree/$datadir" && pwd -P)" ] || fail "without arguments the program did not start as expected: $(cat "$started" 2>/dev/null)"

# Started by a relative path with CDPATH naming a folder that holds a folder of the same name: the
# launcher's own changes of folder must not go there.
decoy=$tree/decoy
mkdir -p "$decoy/$gamesdir" "$decoy/$datadir"
rm -f "$started"
code=0
(cd "$tree" && CDPATH=$decoy "$gamesdir/quorrin") >"$tree/out" 2>"$tree/err" || code=$?
[ $code -eq 0 ] || fail "by a relative path under CDPATH: status $code ($(cat "$tree/err"))"
[ "$(cat "$started" 2>/dev/null)" = "arguments: 0
folder: $(cd "$tree/$datadir" && pwd -P)" ] || fail "under CDPATH the program did not start as expected: $(cat "$started" 2>/dev/null)"
[ ! -s "$tree/out" ] || fail "under CDPATH the launcher wrote to stdout: $(cat "$tree/out")"

run --help
[ $code -eq 0 ] || fail "--help: status $code"
[ ! -e "$started" ] || fail "--help started the program"
[ -z "$err" ] || fail "--help wrote to stderr: $err"
for text in "Usage: quorrin" "Up arrow" "Space" "Shift" "joystick" "Escape" "Meet in the middle" "man 6 quorrin"; do
  printf '%s\n' "$out" | grep -qF -- "$text" || fail "--help does not mention \"$text\""
done
usage=$out

run --version
[ $code -eq 0 ] || fail "--version: status $code"
# The release and the caption's version, both.
[ "$out" = "quorrin $version (Quorrin V0.2b)" ] || fail "--version printed \"$out\", not \"quorrin $version (Quorrin V0.2b)\""
[ ! -e "$started" ] || fail "--version started the program"

# Refused: unknown options, a stray word, an empty argument, the answered ones with more after them.
for arguments in "-h" "--helpx" "--versio" "play" "" "--help --version" "--version x" "--"; do
  # shellcheck disable=SC2086  # the cases are split into words on purpose ("" stays one empty argument)
  if [ -z "$arguments" ]; then run ""; else run $arguments; fi
  [ $code -eq 2 ] || fail "\"$arguments\": status $code, not 2"
  [ ! -e "$started" ] || fail "\"$arguments\" started the program"
  [ -z "$out" ] || fail "\"$arguments\" wrote to stdout: $out"
  printf '%s\n' "$err" | grep -qF "$usage" || fail "\"$arguments\": the usage is not on stderr"
done

[ $status -eq 0 ] && echo "the launcher answers --help and --version, refuses other arguments and starts the program"
exit $status
