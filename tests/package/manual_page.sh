#!/bin/sh
# The manual page renders without a single warning from man and groff, and has the sections a
# player and a packager look for.
# usage: manual_page.sh <quorrin.6>
set -eu
page=$1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$scratch/text" 2>"$scratch/warnings" ||
  fail "man failed"
if [ -s "$scratch/warnings" ]; then
  fail "man --warnings:"
  cat "$scratch/warnings" >&2
fi
for section in NAME SYNOPSIS DESCRIPTION OPTIONS CONTROLS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -qx "$section" "$scratch/text" || fail "no section $section"
done
for text in "quorrin - two-player" "--help" "--version" "Up arrow" "Shift" "Joystick" "Escape" \
  "Finding each other" "textures/wall.bmp" "textures/tea.bmp" "DISPLAY" "WAYLAND_DISPLAY" "SDL_VIDEODRIVER" "LP_NUM_THREADS" \
  "LIBGL_DEBUG" "V0.2b" "quorrin: OpenGL is not available:" "quorrin: lost the display:"; do
  grep -qF -- "$text" "$scratch/text" || fail "the page does not mention \"$text\""
done

[ $status -eq 0 ] && echo "the manual page renders cleanly"
exit $status
