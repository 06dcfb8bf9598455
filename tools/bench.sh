#!/bin/sh
# Measures the game on Mesa's software renderer against an earlier version of it, in one run.
#
#   tools/bench.sh [REV]                 REV: the version to compare with (a git revision; default HEAD~1)
#   tools/bench.sh --instructions [REV]  only the instructions per frame (below), in a few minutes
#
# Installs what is missing, builds this tree's optimised game and its benchmarks, and builds REV's
# game alone from `git archive` into build/bench-previous/COMMIT/ (kept for the next run). Then:
# - the frame tick against a bare frame at four window sizes, the teapot alone and a texture load
#   (Google Benchmark, two render threads, on the 4 processors; QUORRIN_BENCH_MICRO=0 leaves it out);
# - the pace of both games, maximised, both players turning, from outside the process: ticks per
#   second and the 99th percentile of the intervals between frames, pinned to 2 and to 4
#   processors, on screens of 1920 x 1080 and 2560 x 1440; the two games take turns, run after run
#   (this, earlier; earlier, this; ...), so that a change in the machine's load falls on both;
# - the processor use of both when idle (window shown, nothing held, nothing in flight), taking
#   turns too, and this version's under a win message, minimised and wholly covered;
# - the instructions per frame of both games, main thread and render threads, counted by callgrind
#   over 10 whole frames of the real game, maximised, both players turning, with two render threads,
#   on screens of 1920 x 1080 and 2560 x 1440 (tools/frame-instructions.sh): the machine's load does
#   not move them, so a change's cost shows there whatever the wall figures do
#   (QUORRIN_BENCH_INSTRUCTIONS=0 leaves them out).
# Each table gives the median of the runs and their range, and the ratio this / earlier of the
# runs side by side.
#
# Knobs: QUORRIN_BENCH_RUNS (runs of each game per case, default 5), QUORRIN_BENCH_SECONDS (length
# of one pace run, default 8), QUORRIN_BENCH_CPUS4 and QUORRIN_BENCH_CPUS2 (taskset lists, by
# default the last processors). With the defaults a run takes about 15 minutes; QUORRIN_BENCH_RUNS=3
# QUORRIN_BENCH_SECONDS=5 QUORRIN_BENCH_MICRO=0 about 5. The render threads are Mesa's own choice (one
# per processor the game may run on) unless LP_NUM_THREADS is set.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd -P)
only_instructions=0
if [ "${1:-}" = --instructions ]; then
  only_instructions=1
  shift
fi
rev=${1:-HEAD~1}
runs=${QUORRIN_BENCH_RUNS:-5}
seconds=${QUORRIN_BENCH_SECONDS:-8}
micro=${QUORRIN_BENCH_MICRO:-1}
instructions=${QUORRIN_BENCH_INSTRUCTIONS:-1}
[ "$only_instructions" = 0 ] || { micro=0; instructions=1; }
last=$(($(nproc) - 1))
cpus4="${QUORRIN_BENCH_CPUS4:-$((last - 3))-$last}"
cpus2="${QUORRIN_BENCH_CPUS2:-$((last - 1))-$last}"

. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES $QUORRIN_TEST_PACKAGES
cmake --preset default >/dev/null
cmake --build --preset default -j"$(nproc)" --target quorrin_bench quorrin_pace quorrin_frame_counter

commit=$(git rev-parse --verify "$rev^{commit}")
previous="$root/build/bench-previous/$commit"
if [ ! -x "$previous/build/game/quorrin" ]; then
  echo "== building the game of $rev ($commit) in $previous"
  rm -rf "$previous"
  mkdir -p "$previous/src"
  git archive "$commit" | tar -x -C "$previous/src"
  cmake -S "$previous/src" -B "$previous/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DQUORRIN_BENCHMARKS=OFF >/dev/null
  cmake --build "$previous/build" -j"$(nproc)" --target quorrin textures >/dev/null
fi
this_game="$root/build/game/quorrin"
previous_game="$previous/build/game/quorrin"

if [ "$micro" != 0 ]; then
  echo "== benchmarks of this version (LP_NUM_THREADS=2, 4 processors: $cpus4)"
  LP_NUM_THREADS=2 QUORRIN_SCREEN=3840x2160x24 taskset -c "$cpus4" tools/with-display.sh build/bin/quorrin_bench \
    --benchmark_min_time=0.5 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
fi

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT INT TERM
results="$logs/results"
: >"$results"

# The instructions per frame of both games on each screen: "instructions SCREEN BUILD MAIN RENDER".
instruction_screens="1920x1080 2560x1440"
count_instructions() {
  echo "== instructions per frame (callgrind, 10 whole frames after 20, both players turning, LP_NUM_THREADS=2)"
  for screen in $instruction_screens; do
    for build in this previous; do
      if [ "$build" = this ]; then game=$this_game; else game=$previous_game; fi
      out="$logs/instructions-$screen-$build"
      if LP_NUM_THREADS=2 QUORRIN_SCREEN="${screen}x24" taskset -c "$cpus2" tools/with-display.sh \
        tools/frame-instructions.sh "$game" 10 >"$out" 2>&1; then
        line=$(grep '^instructions per frame' "$out")
        main=$(echo "$line" | sed 's/.*main thread \([0-9.]*\) M.*/\1/')
        render=$(echo "$line" | sed 's/.*render threads \([0-9.]*\) M.*/\1/')
        echo "instructions $screen $build $main $render" >>"$results"
        printf '  %-10s %-8s %s\n' "$screen" "$build" "${line#instructions per frame: }"
      else
        echo "  $screen $build failed:" && cat "$out"
      fi
    done
  done
}
# The table of the counts: this, earlier and this / earlier.
instruction_summary() {
  printf '%-16s | %-30s | %-30s | %s\n' "instructions" "this: main + render = all, M" \
    "earlier: main + render = all" "ratio main, render, all"
  for screen in $instruction_screens; do
    awk -v s="$screen" '$1 == "instructions" && $2 == s { m[$3] = $4; r[$3] = $5 }
      END {
        if (!("this" in m) || !("previous" in m)) { printf "%-16s | -\n", s; exit }
        printf "%-16s | %6.2f + %6.2f = %7.2f     | %6.2f + %6.2f = %7.2f     | x%.3f, x%.3f, x%.3f\n", s,
          m["this"], r["this"], m["this"] + r["this"], m["previous"], r["previous"],
          m["previous"] + r["previous"], m["this"] / m["previous"], r["this"] / r["previous"],
          (m["this"] + r["this"]) / (m["previous"] + r["previous"])
      }' "$results"
  done
}

if [ "$only_instructions" = 1 ]; then
  count_instructions
  echo
  echo "== summary: this version against $rev (${commit%"${commit#???????}"}), millions of instructions a frame"
  instruction_summary
  exit 0
fi

# One run of quorrin_pace on a game: GAME CPUS SCREEN MODE SECONDS [HOW]. The game, the X server and
# the window manager all run on the pinned processors.
pace() {
  game=$1 cpus=$2 screen=$3
  shift 3
  QUORRIN_PACE_GAME=$game QUORRIN_SCREEN="${screen}x24" taskset -c "$cpus" tools/with-display.sh \
    build/bin/quorrin_pace "$@"
}

# Runs both games in turn on one case and records "CASE BUILD RUN VALUE..." lines.
turning() {
  name=$1 cpus=$2 screen=$3 run=$4
  if [ $((run % 2)) -eq 1 ]; then order="this previous"; else order="previous this"; fi
  for build in $order; do
    if [ "$build" = this ]; then game=$this_game; else game=$previous_game; fi
    out="$logs/$name-$build-$run"
    if pace "$game" "$cpus" "$screen" turning "$seconds" >"$out" 2>&1; then
      ticks=$(awk '/^ticks per second/ {print $4}' "$out")
      p99=$(awk '/^interval p99/ {print $3}' "$out")
      echo "$name $build $run $ticks $p99" >>"$results"
      printf '  %-22s %-8s run %d: %6.2f ticks/s, p99 %6.2f ms\n' "$name" "$build" "$run" "$ticks" "$p99"
    else
      echo "  $name $build run $run failed:" && cat "$out"
    fi
  done
}

idle_pair() {
  run=$1
  if [ $((run % 2)) -eq 1 ]; then order="this previous"; else order="previous this"; fi
  for build in $order; do
    if [ "$build" = this ]; then game=$this_game; else game=$previous_game; fi
    out="$logs/idle-$build-$run"
    if pace "$game" "$cpus2" 1920x1080 idle 10 shown >"$out" 2>&1; then
      load=$(sed -n 's/.*cpu load \([0-9.]*\) %.*/\1/p' "$out")
      echo "idle $build $run $load 0" >>"$results"
      printf '  %-22s %-8s run %d: %5.2f %% of one processor\n' idle "$build" "$run" "$load"
    else
      echo "  idle $build run $run failed:" && cat "$out"
    fi
  done
}

cases="2cpu-1920x1080:$cpus2:1920x1080 4cpu-1920x1080:$cpus4:1920x1080 4cpu-2560x1440:$cpus4:2560x1440
2cpu-2560x1440:$cpus2:2560x1440"
echo "== pace, both players turning, $seconds s a run, $runs runs of each game; this tree against $rev"
echo "   (4 processors: $cpus4; 2 processors: $cpus2; LP_NUM_THREADS=${LP_NUM_THREADS:-Mesa's choice})"
run=1
while [ "$run" -le "$runs" ]; do
  for c in $cases; do
    IFS=: read -r name cpus screen <<EOF
$c
EOF
    turning "$name" "$cpus" "$screen" "$run"
  done
  run=$((run + 1))
done
[ "$instructions" = 0 ] || count_instructions
idle_runs=$(( runs < 3 ? runs : 3 ))
echo "== idle, window shown, nothing held, 10 s a run, $idle_runs runs of each game, 2 processors ($cpus2)"
run=1
while [ "$run" -le "$idle_runs" ]; do
  idle_pair "$run"
  run=$((run + 1))
done

# "median (lowest-highest)" of the numbers on standard input.
spread() {
  sort -g | awk -v f="$1" '{ v[NR] = $1 }
    END {
      if (NR == 0) { print "-"; exit }
      m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf f " (" f "-" f ")\n", m, v[1], v[NR]
    }'
}
# Column COLUMN of the results of CASE and BUILD.
values() { awk -v c="$1" -v b="$2" -v k="$3" '$1 == c && $2 == b { print $k }' "$results"; }
# This / earlier of COLUMN, run by run.
ratios() {
  awk -v c="$1" -v k="$2" '$1 == c { v[$2 "," $3] = $k; r[$3] = 1 }
    END { for (i in r) if (("this," i) in v && ("previous," i) in v && v["previous," i] > 0)
            print v["this," i] / v["previous," i] }' "$results"
}

echo
echo "== summary: median (range) of the runs; this version against $rev (${commit%"${commit#???????}"})"
printf '%-16s | %-22s | %-22s | %-20s | %-22s | %-22s | %-20s\n' case "this ticks/s" "earlier ticks/s" \
  "ratio ticks/s" "this p99 ms" "earlier p99 ms" "ratio p99"
for c in $cases; do
  name=${c%%:*}
  printf '%-16s | %-22s | %-22s | %-20s | %-22s | %-22s | %-20s\n' "$name" \
    "$(values "$name" this 4 | spread %.1f)" "$(values "$name" previous 4 | spread %.1f)" \
    "$(ratios "$name" 4 | spread %.3f)" "$(values "$name" this 5 | spread %.2f)" \
    "$(values "$name" previous 5 | spread %.2f)" "$(ratios "$name" 5 | spread %.3f)"
done
printf '%-16s | %-22s | %-22s  (%% of one processor)\n' idle "$(values idle this 4 | spread %.2f)" \
  "$(values idle previous 4 | spread %.2f)"
if [ "$instructions" != 0 ]; then
  echo
  instruction_summary
fi

echo
echo "== idle processor use of this version, 2 processors ($cpus2)"
for how in box minimised covered; do
  pace "$this_game" "$cpus2" 1920x1080 idle 10 "$how" || true
done
