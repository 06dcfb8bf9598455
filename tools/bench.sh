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
# - the pace of both games side by side (build/bin/quorrin_pace side-by-side): each maximised on an
#   X server of its own, both pinned to the same processors (2 and 4, on screens of 1920 x 1080 and
#   2560 x 1440), spells of both players turning alternating earlier, this, earlier, this, so that
#   both see the same machine; frames counted from outside with X DAMAGE: frames a second, the 99th
#   percentile of the intervals between frames and the processor time a frame, and the ratio this /
#   earlier of the spells side by side;
# - a time profile of both games by the clock (perf, cpu-clock) at 2560 x 1440 on 4 processors and
#   1920 x 1080 on 2, both turning: each thread's share of the samples by place (fills, compiled
#   shaders, the rasteriser; the main thread's renderer, swap and X), so that a cost bound by memory,
#   which an instruction count weighs like any other, shows (tools/time-profile.sh;
#   QUORRIN_BENCH_PROFILE=0 leaves it out);
# - the processor use and wake-ups of both when idle after a shot (window shown, nothing held, the
#   shot's ball let fly), taking turns too, and this version's under a win message, minimised and
#   wholly covered;
# - the instructions per frame of both games, main thread and render threads, counted by callgrind
#   over 10 whole frames of the real game, maximised, both players turning, with two render threads,
#   on screens of 1920 x 1080 and 2560 x 1440 (tools/frame-instructions.sh): the machine's load does
#   not move them, so a change's cost shows there whatever the wall figures do
#   (QUORRIN_BENCH_INSTRUCTIONS=0 leaves them out).
# Each table gives the median of the spells or runs and their range, and the ratio this / earlier of
# the ones side by side.
#
# Knobs: QUORRIN_BENCH_RUNS (spells of each game per case, default 8), QUORRIN_BENCH_SECONDS (length
# of one spell, default 6), QUORRIN_BENCH_CPUS4 and QUORRIN_BENCH_CPUS2 (taskset lists, by default
# the last processors). With the defaults a run takes about 20 minutes; QUORRIN_BENCH_RUNS=4
# QUORRIN_BENCH_SECONDS=5 QUORRIN_BENCH_MICRO=0 QUORRIN_BENCH_INSTRUCTIONS=0 about 6. The render
# threads are Mesa's own choice (one per processor the game may run on; each pace run says how many
# it found) unless LP_NUM_THREADS is set. The machine's load average is printed at each case.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd -P)
only_instructions=0
if [ "${1:-}" = --instructions ]; then
  only_instructions=1
  shift
fi
rev=${1:-HEAD~1}
runs=${QUORRIN_BENCH_RUNS:-8}
seconds=${QUORRIN_BENCH_SECONDS:-6}
micro=${QUORRIN_BENCH_MICRO:-1}
instructions=${QUORRIN_BENCH_INSTRUCTIONS:-1}
profile=${QUORRIN_BENCH_PROFILE:-1}
[ "$only_instructions" = 0 ] || { micro=0; instructions=1; }
last=$(($(nproc) - 1))
cpus4="${QUORRIN_BENCH_CPUS4:-$((last - 3))-$last}"
cpus2="${QUORRIN_BENCH_CPUS2:-$((last - 1))-$last}"

. tools/package-lists.sh
# shellcheck disable=SC2086
tools/packages.sh $QUORRIN_BUILD_PACKAGES $QUORRIN_TEST_PACKAGES linux-perf binutils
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

# Both games side by side on one case: "CASE BUILD SPELL TICKS P99 CPU" lines for each spell.
side_by_side() {
  name=$1 cpus=$2 screen=$3
  out="$logs/$name"
  echo "  $name"
  if build/bin/quorrin_pace side-by-side "$runs" "$seconds" "$cpus" "$screen" "$previous_game" "$this_game" \
    >"$out" 2>&1; then
    sed 's/^/    /' "$out"
    sed 's|/s||g' "$out" | awk -v c="$name" '/^spell / { sub(/:/, "", $2)
      print c, "previous", $2, $4, $6, $9; print c, "this", $2, $12, $14, $17 }' >>"$results"
  else
    echo "  $name failed:" && cat "$out"
  fi
}

# A time profile of one game on one case: GAME CPUS SCREEN.
time_profile() {
  game=$1 cpus=$2 screen=$3
  data="$logs/profile.data"
  if QUORRIN_PACE_PROFILE=$data QUORRIN_PACE_GAME=$game QUORRIN_SCREEN="${screen}x24" taskset -c "$cpus" \
    tools/with-display.sh build/bin/quorrin_pace turning 6 >"$logs/profile.out" 2>&1; then
    grep -E '^(ticks per second|cpu per tick|render threads)' "$logs/profile.out" | sed 's/^/    /'
    tools/time-profile.sh "$data" | sed 's/^/    /'
  else
    echo "    failed:" && cat "$logs/profile.out"
  fi
  rm -f "$data"
}

idle_pair() {
  run=$1
  if [ $((run % 2)) -eq 1 ]; then order="this previous"; else order="previous this"; fi
  for build in $order; do
    if [ "$build" = this ]; then game=$this_game; else game=$previous_game; fi
    out="$logs/idle-$build-$run"
    if pace "$game" "$cpus2" 1920x1080 idle 10 shown >"$out" 2>&1; then
      load=$(sed -n 's/.*cpu load \([0-9.]*\) %.*/\1/p' "$out")
      wakeups=$(awk '/^idle wake-ups/ { print $3 }' "$out")
      echo "idle $build $run $load $wakeups" >>"$results"
      printf '  %-22s %-8s run %d: %5.2f %% of one processor, %s wake-ups a second\n' idle "$build" "$run" "$load" \
        "$wakeups"
    else
      echo "  idle $build run $run failed:" && cat "$out"
    fi
  done
}

cases="4cpu-2560x1440:$cpus4:2560x1440 2cpu-1920x1080:$cpus2:1920x1080 4cpu-1920x1080:$cpus4:1920x1080
2cpu-2560x1440:$cpus2:2560x1440"
echo "== pace side by side, both players turning, $runs spells of $seconds s of each game; this tree against $rev"
echo "   (4 processors: $cpus4; 2 processors: $cpus2; LP_NUM_THREADS=${LP_NUM_THREADS:-Mesa's choice})"
for c in $cases; do
  IFS=: read -r name cpus screen <<EOF
$c
EOF
  side_by_side "$name" "$cpus" "$screen"
done
if [ "$profile" != 0 ]; then
  echo "== time profile (perf, cpu-clock, 6 s of both players turning; the game, X server and window manager pinned)"
  for c in "4cpu-2560x1440:$cpus4:2560x1440" "2cpu-1920x1080:$cpus2:1920x1080"; do
    IFS=: read -r name cpus screen <<EOF
$c
EOF
    for build in this previous; do
      if [ "$build" = this ]; then game=$this_game; else game=$previous_game; fi
      echo "  $name, $build"
      time_profile "$game" "$cpus" "$screen"
    done
  done
fi
[ "$instructions" = 0 ] || count_instructions
idle_runs=$(( runs < 3 ? runs : 3 ))
echo "== idle after a shot, window shown, nothing held, 10 s a run, $idle_runs runs of each game, 2 processors ($cpus2)"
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
# This - earlier of COLUMN, spell by spell.
differences() {
  awk -v c="$1" -v k="$2" '$1 == c { v[$2 "," $3] = $k; r[$3] = 1 }
    END { for (i in r) if (("this," i) in v && ("previous," i) in v) print v["this," i] - v["previous," i] }' "$results"
}

echo
echo "== summary: median (range) of the spells; this version against $rev (${commit%"${commit#???????}"})"
printf '%-15s | %-19s | %-19s | %-19s | %-19s | %-19s | %-20s | %s\n' case "this frames/s" "earlier frames/s" \
  "ratio frames/s" "this p99 ms" "earlier p99 ms" "p99 this-earlier ms" "cpu ms a frame, this / earlier"
for c in $cases; do
  name=${c%%:*}
  printf '%-15s | %-19s | %-19s | %-19s | %-19s | %-19s | %-20s | %s / %s\n' "$name" \
    "$(values "$name" this 4 | spread %.1f)" "$(values "$name" previous 4 | spread %.1f)" \
    "$(ratios "$name" 4 | spread %.3f)" "$(values "$name" this 5 | spread %.2f)" \
    "$(values "$name" previous 5 | spread %.2f)" "$(differences "$name" 5 | spread %+.2f)" \
    "$(values "$name" this 6 | spread %.2f)" "$(values "$name" previous 6 | spread %.2f)"
done
printf '%-15s | %-19s | %-19s  (%% of one processor, after a shot)\n' idle "$(values idle this 4 | spread %.2f)" \
  "$(values idle previous 4 | spread %.2f)"
printf '%-15s | %-19s | %-19s  (a second)\n' "idle wake-ups" "$(values idle this 5 | spread %.1f)" \
  "$(values idle previous 5 | spread %.1f)"
if [ "$instructions" != 0 ]; then
  echo
  instruction_summary
fi

echo
echo "== idle processor use of this version, 2 processors ($cpus2)"
for how in box minimised covered; do
  pace "$this_game" "$cpus2" 1920x1080 idle 10 "$how" || true
done
