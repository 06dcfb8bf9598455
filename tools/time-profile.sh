#!/bin/sh
# Where a game's processor time goes, by the clock: samples of `perf record -e cpu-clock` (a timer,
# so a stall on memory weighs what it costs in time, which an instruction count cannot show), each
# thread's samples sorted by place.
#
#   tools/time-profile.sh PERF_DATA
#
# Render threads (llvmpipe-N):
#   fills          a `rep stos` in the renderer or libc's memset: the clears' per-tile fills
#   shaders        the compiled fragment code ([JIT]): shading, depth tests and texture fetches,
#                  which llvmpipe compiles inline into it (its code has no symbols to tell them apart)
#   rasteriser     the rest of the renderer: edge stepping, tiles, scene handling
#   kernel, other
# Main thread (the game's own name):
#   renderer       Mesa: vertex work, triangle set-up and binning, state
#   compiled       the compiled vertex code ([JIT])
#   swap and X     the X libraries and the kernel: the swap's request to the X server, events
#   game, libc, other
# The X server's copy of each frame to the screen is another process's and is not counted here.
# Shares are of all the samples of the process.
set -eu
data=$1
renderer=$(find /usr/lib -name swrast_dri.so 2>/dev/null | head -1)
[ -n "$renderer" ] || { echo "no swrast_dri.so" >&2; exit 1; }
# Lines "SAMPLES THREAD DSO PLACE", one per place; perf names a thread "TID:COMM" and a place of a
# library without symbols by its address in the file. Shares are counted from the samples, not from
# perf's rounded percentages. The main thread is the one whose id is the process's, the lowest.
perf report -i "$data" -n --no-children --sort pid,dso,sym --stdio -g none 2>/dev/null |
  awk '/^ *[0-9.]+%/ {
    place = $6; for (i = 7; i <= NF; ++i) place = place " " $i
    print $2 "\t" $3 "\t" $4 "\t" place
  }' >"$data.places"
main=$(awk -F'\t' '$2 !~ /:llvmpipe-/ { split($2, t, ":"); print t[1] }' "$data.places" | sort -n | head -1)
samples=$(awk -F'\t' '{ s += $1 } END { print s + 0 }' "$data.places")
[ "$samples" -gt 0 ] || { echo "no samples in $data" >&2; exit 1; }
# The renderer's sampled addresses that hold a `rep stos`.
awk -F'\t' '$3 == "swrast_dri.so" { print $4 }' "$data.places" | sort -u |
  while read -r address; do
    case "$address" in 0x*) ;; *) continue ;; esac
    end=$(printf '0x%x' $((address + 16)))
    if objdump -d --start-address="$address" --stop-address="$end" "$renderer" 2>/dev/null |
      awk '/^ *[0-9a-f]+:\t/ { print; exit }' | grep -q 'rep stos'; then
      echo "$address"
    fi
  done >"$data.fills"
echo "samples: $samples (of the game's threads; cpu-clock)"
awk -F'\t' -v fills="$data.fills" -v samples="$samples" -v main="$main" '
  BEGIN { while ((getline a < fills) > 0) fill[a] = 1 }
  {
    share = 100 * $1 / samples; dso = $3; place = $4; split($2, tc, ":"); tid = tc[1]; comm = tc[2]
    if (comm ~ /^llvmpipe-/) {
      thread = "render"
      if ((dso == "swrast_dri.so" && (place in fill)) || (dso ~ /^libc/ && place ~ /memset/)) what = "fills"
      else if (dso ~ /^\[JIT\]/) what = "shaders"
      else if (dso == "swrast_dri.so") what = "rasteriser"
      else if (dso ~ /kernel/) what = "kernel"
      else what = "other"
    } else if (tid == main) {
      thread = "main"
      if (dso == "swrast_dri.so" || dso ~ /^libgallium|^libGL|^libglapi/) what = "renderer"
      else if (dso ~ /^\[JIT\]/) what = "compiled"
      else if (dso ~ /kernel/ || dso ~ /^libX|^libxcb/) what = "swap and X"
      else if (dso ~ /^quorrin/ || dso ~ /^libSDL/) what = "game"
      else if (dso ~ /^libc/ || dso ~ /^libstdc/ || dso ~ /^libm/) what = "libc"
      else what = "other"
    } else {
      thread = "other threads"
      what = comm
    }
    total[thread] += share; part[thread "\t" what] += share
  }
  END {
    for (t in total) {
      printf "%-14s %5.1f %%:", t, total[t]
      n = 0
      for (k in part) { split(k, tp, "\t"); if (tp[1] == t) key[++n] = k }
      for (i = 1; i <= n; ++i)  # largest first
        for (j = i + 1; j <= n; ++j)
          if (part[key[j]] > part[key[i]]) { x = key[i]; key[i] = key[j]; key[j] = x }
      for (i = 1; i <= n; ++i) {
        split(key[i], tp, "\t")
        printf " %s %.1f %%%s", tp[2], part[key[i]], i < n ? "," : ""
      }
      printf "\n"
    }
  }' "$data.places"
# The hottest single places, all threads together, each fill named.
echo "hottest places (all threads):"
perf report -i "$data" -n --no-children --sort dso,sym --stdio -g none 2>/dev/null |
  awk -v samples="$samples" '/^ *[0-9.]+%/ {
    place = $(NF); if ($3 == "[JIT]") dso = "[JIT]"; else dso = $3
    print 100 * $2 / samples "\t" dso "\t" place
  }' |
  head -6 | while IFS="$(printf '\t')" read -r share dso place; do
    what=""
    grep -qx -- "$place" "$data.fills" 2>/dev/null && what="  (rep stos: a fill)"
    printf '  %6.2f %%  %-20s %s%s\n' "$share" "$dso" "$place" "$what"
  done
rm -f "$data.places" "$data.fills"
