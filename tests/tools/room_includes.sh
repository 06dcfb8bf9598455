#!/bin/sh
# tools/room-includes.sh --check, on a small tree of rooms of its own: an include of forms/ from a
# room under it is refused however it is written (the name from src/, a path from the including
# file's folder, in <>, a space after the #, an empty comment), each named by its file and line, and
# one whose line says why passes, as do forms/' own includes and those of other rooms.
# usage: room_includes.sh <tools/room-includes.sh>
set -u
script=$1
failed=0
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
p=$tree/src/platform
mkdir -p "$p/forms" "$p/opengl" "$p/devices" "$p/process" "$p/window_system/x11"
printf '#pragma once\n' >"$p/forms/boxes.h"
printf '#pragma once\n' >"$p/process/clock.h"
printf '#include "platform/forms/boxes.h"\n#include "platform/process/clock.h"\n' >"$p/forms/form.cpp"
printf '#include "platform/process/clock.h"\n#include "platform/forms/boxes.h"  // the count of boxes\n' >"$p/opengl/ok.cpp"
printf '#include <map>\n\n#include "platform/forms/boxes.h"\n' >"$p/devices/by_name.cpp"
printf '#include "../../forms/boxes.h"\n' >"$p/window_system/x11/by_path.cpp"
printf '#include <platform/forms/boxes.h>\n' >"$p/process/in_angles.cpp"
printf '  #  include "platform/forms/boxes.h"\n' >"$p/opengl/spaced.h"
printf '#include "platform/forms/boxes.h" //\n' >"$p/opengl/empty_reason.cpp"

out=$(sh "$script" --check "$tree/src")
status=$?
if [ "$status" -ne 1 ]; then
  echo "FAIL: status $status with includes of forms/ that give no reason, not 1"
  failed=1
fi
for refused in devices/by_name.cpp:3 window_system/x11/by_path.cpp:1 process/in_angles.cpp:1 opengl/spaced.h:1 \
  opengl/empty_reason.cpp:1; do
  case $out in
    *"platform/$refused: "*) ;;
    *) echo "FAIL: platform/$refused is not named"; failed=1 ;;
  esac
done
case $out in
  *ok.cpp* | *form.cpp*) echo "FAIL: an include with a reason, or forms/' own, is refused: $out"; failed=1 ;;
esac
[ "$(printf '%s\n' "$out" | wc -l)" -eq 5 ] || { echo "FAIL: not five lines refused: $out"; failed=1; }

rm "$p/devices/by_name.cpp" "$p/window_system/x11/by_path.cpp" "$p/process/in_angles.cpp" "$p/opengl/spaced.h" \
  "$p/opengl/empty_reason.cpp"
out=$(sh "$script" --check "$tree/src")
status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: status $status when every include of forms/ from below gives its reason: $out"
  failed=1
fi
[ $failed -eq 0 ] && echo "room-includes.sh --check refuses every include of forms/ from below without a reason"
exit $failed
