#!/bin/sh
# tools/soak.sh MINUTES: builds the game with AddressSanitizer + UndefinedBehaviorSanitizer and
# plays it for MINUTES under Xvfb and openbox (a screen of 640 x 480, QUORRIN_SOAK_SCREEN) with
# random input from both players (tests/window/soak_player.cpp), sampling (and printing) its
# resident memory and open files every 10 s. Fails on any sanitizer report, on resident memory
# growing more than QUORRIN_SOAK_GROWTH_MB (default 64) beyond the first sample, or on an exit
# status other than 0. Ends with a short summary.
set -eu
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 MINUTES" >&2; exit 2; }
minutes=$1

if [ -z "${QUORRIN_SOAK_ON_DISPLAY:-}" ]; then
  jobs=$(nproc)
  [ "$jobs" -le 8 ] || jobs=8
  cmake --preset asan >/dev/null
  echo "soak: building the sanitizer build's game"
  cmake --build --preset asan -j"$jobs" --target quorrin textures soak_player >build-asan/soak-build.log 2>&1 ||
    { cat build-asan/soak-build.log; exit 1; }
  export QUORRIN_SOAK_ON_DISPLAY=1
  # One display, and a small one: the game plays the same at any size, and the drawing of a large
  # frame a tick only takes the processors from the builds and tests that run beside the soak.
  QUORRIN_TEST_DISPLAY_COUNT=1 QUORRIN_SCREEN=${QUORRIN_SOAK_SCREEN:-640x480x24} exec tools/with-display.sh "$0" "$@"
fi

growth_mb=${QUORRIN_SOAK_GROWTH_MB:-64}
seed=${QUORRIN_SOAK_SEED:-$(date +%s)}
work=$(mktemp -d)
game_pid=""
trap '[ -z "$game_pid" ] || kill -9 "$game_pid" 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

# Mesa and the X libraries keep allocations until exit, so leaks are not checked here (the unit tests
# check them); a small quarantine keeps freed memory from showing as growth.
(cd build-asan/game &&
  ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16:abort_on_error=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 exec ./quorrin) 2>"$work/game.err" &
game_pid=$!

# One line per sample: resident kB, open files; each also shown as the run goes.
(
  elapsed=0
  while sleep 10 >/dev/null 2>&1; do  # a sleep left after this loop ends holds no output open
    elapsed=$((elapsed + 10))
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$game_pid/status" 2>/dev/null) || break
    [ -n "$rss" ] || break
    fds=$(find "/proc/$game_pid/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    echo "$rss $fds" >>"$work/samples"
    echo "soak: $elapsed s of $((minutes * 60)), resident memory $((rss / 1024)) MiB, $fds open files"
  done
) &
sampler_pid=$!

# The player ends by itself after MINUTES; the time-out only guards against a hang.
player_status=0
timeout $((minutes * 60 + 300)) build-asan/bin/soak_player "$game_pid" $((minutes * 60)) "$seed" >"$work/player.out" 2>&1 || player_status=$?

# The player has pressed Escape; give the game (slow under the sanitizers) time to end by itself.
status=""
tries=0
while kill -0 "$game_pid" 2>/dev/null && [ $tries -lt 600 ]; do
  sleep 0.1
  tries=$((tries + 1))
done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "soak: the game did not end after Escape" >&2
  kill -9 "$game_pid"
fi
wait "$game_pid" && status=0 || status=$?
game_pid=""
kill "$sampler_pid" 2>/dev/null || true
wait "$sampler_pid" 2>/dev/null || true
touch "$work/samples"

cat "$work/player.out"
summary=$(awk -v growth="$growth_mb" '
  NR == 1 { first = $1; minfd = $2; maxfd = $2 }
  { last = $1; if ($1 > max) max = $1; if ($2 < minfd) minfd = $2; if ($2 > maxfd) maxfd = $2 }
  END {
    if (NR == 0) { print "0 samples"; exit }
    printf "%d samples, resident memory %.1f MiB first, %.1f MiB last, %.1f MiB at most; %d to %d open files",
      NR, first / 1024, last / 1024, max / 1024, minfd, maxfd
    if (max - first > growth * 1024) printf "; GROWTH beyond %d MiB", growth
  }' "$work/samples")
echo "soak: $minutes min, seed $seed: $summary; exit status $status"

failed=0
if grep -Eq 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer' "$work/game.err"; then
  echo "soak: sanitizer report:" >&2
  cat "$work/game.err" >&2
  failed=1
fi
case "$summary" in *GROWTH*) echo "soak: resident memory grew past the bound" >&2; failed=1 ;; esac
case "$summary" in "0 samples") echo "soak: no memory samples" >&2; failed=1 ;; esac
[ "$status" -eq 0 ] || { echo "soak: the game exited with $status" >&2; cat "$work/game.err" >&2; failed=1; }
[ "$player_status" -eq 0 ] || { echo "soak: the player failed ($player_status)" >&2; failed=1; }
exit $failed
