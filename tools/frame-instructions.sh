#!/bin/sh
# Counts the instructions of whole frames of the real game, thread by thread, with callgrind: the
# game runs maximised with both players turning (so that every tick draws both views), under
# valgrind with instrumentation off until a given swap; build/lib/quorrin_frame_counter.so, loaded
# into it, counts the swaps, has callgrind count FRAMES whole frames after the warm-up and ends it.
#
#   tools/frame-instructions.sh GAME [FRAMES]    GAME: a build's game executable (its textures
#                                                beside it); FRAMES: default 10
#
# Runs on the display of DISPLAY, which should be one of its own (tools/with-display.sh): it turns
# off the keyboard's auto-repeat there, so that held keys send no stream of events, which at
# callgrind's pace would fall on few frames. Prints one line:
#   instructions per frame: main thread M, render threads R (N threads), total T (millions)
# The render threads are every thread but the main one (llvmpipe's own; the game starts none).
# LP_NUM_THREADS is passed on as it is set; the counts depend a little on it.
set -eu
[ $# -ge 1 ] || { echo "usage: $0 GAME [FRAMES]" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd -P)
folder=$(cd "$(dirname "$1")" && pwd -P)
game="$folder/$(basename "$1")"
frames=${2:-10}
counter="$root/build/lib/quorrin_frame_counter.so"
[ -f "$counter" ] || { echo "$counter is missing: build the target quorrin_frame_counter" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; exit 2; }

out=$(mktemp -d)
pid=""
trap 'xdotool keyup Left a 2>/dev/null || true; [ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$out"' EXIT INT TERM

xset r off
(cd "$folder" && QUORRIN_FRAMES=$frames QUORRIN_FRAMES_WARMUP=20 LD_PRELOAD="$counter" \
  exec valgrind --tool=callgrind --separate-threads=yes --instr-atstart=no \
    --callgrind-out-file="$out/frames" "$game") >"$out/log" 2>&1 &
pid=$!

# The window, once shown; then both players hold a turn key until the counter ends the game.
window=""
tries=0
while [ -z "$window" ]; do
  kill -0 "$pid" 2>/dev/null || { echo "the game ended before its window showed:" >&2; cat "$out/log" >&2; exit 1; }
  tries=$((tries + 1))
  [ $tries -lt 600 ] || { echo "the game's window did not show" >&2; exit 1; }
  sleep 0.5
  window=$(xdotool search --onlyvisible --name '^Quorrin V0\.2b$' 2>/dev/null | head -n 1 || true)
done
sleep 1
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 0.3
xdotool keydown --delay 0 Left a
tries=0
while kill -0 "$pid" 2>/dev/null; do
  tries=$((tries + 1))
  [ $tries -lt 1800 ] || { echo "the game did not end within 15 minutes" >&2; exit 1; }
  sleep 0.5
done
status=0
wait "$pid" || status=$?
pid=""
xdotool keyup Left a
grep -q '^frames counted' "$out/log" || { echo "no frames counted (exit $status):" >&2; cat "$out/log" >&2; exit 1; }

# One file per thread, FILE-01 the main thread's; "totals:" is its count of instructions.
for f in "$out"/frames-*; do
  printf '%s %s\n' "${f##*-}" "$(awk '/^totals:/ {print $2}' "$f")"
done | awk -v frames="$frames" '
  $1 == "01" { main = $2; next }
  { render += $2; if ($2 > 0) threads++ }
  END {
    printf "instructions per frame: main thread %.2f M, render threads %.2f M (%d threads), total %.2f M\n",
      main / frames / 1e6, render / frames / 1e6, threads, (main + render) / frames / 1e6
  }'
