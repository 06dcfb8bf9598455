#!/bin/sh
# Runs a command on headless X displays of its own (Xvfb), each with the openbox window manager,
# then takes them down again. DISPLAY names the first; QUORRIN_TEST_DISPLAYS names them all, in the
# order of the ids in tests/test-display.json, from which ctest gives each real-window and OpenGL
# test one (tests/support/test_display.cpp). The screen size comes from QUORRIN_SCREEN (default
# 1280x720x24), how many displays from QUORRIN_TEST_DISPLAY_COUNT (default 2, as many as
# tests/test-display.json lists).
set -eu
[ $# -gt 0 ] || { echo "usage: $0 command [args...]" >&2; exit 2; }

workdir=$(mktemp -d)
pids=""
trap 'kill $pids 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$workdir"' EXIT INT TERM

# openbox's own settings, but for its animation of minimising and restoring: it draws a title bar
# into the window it restores, which stays there until the program draws its window again.
config=""
if [ -r /etc/xdg/openbox/rc.xml ]; then
  sed 's|<animateIconify>yes</animateIconify>|<animateIconify>no</animateIconify>|' /etc/xdg/openbox/rc.xml \
    >"$workdir/rc.xml"
  config="--config-file $workdir/rc.xml"  # mktemp's folder: no spaces
fi

# start_display N: starts Xvfb and openbox as display N of this run; $display is then its name.
# -noreset: an X server resets when its last client leaves, closing the connections being opened
# then; the check for the window manager (a client that comes and goes) would otherwise reset a
# server whose openbox, slow to start on a busy machine, is still connecting, and openbox fails.
start_display() {
  mkfifo "$workdir/displayfd$1"
  Xvfb -displayfd 3 -noreset -screen 0 "${QUORRIN_SCREEN:-1280x720x24}" -nolisten tcp +extension DAMAGE \
    3>"$workdir/displayfd$1" >"$workdir/xvfb$1.log" 2>&1 &
  pids="$pids $!"
  read -r number <"$workdir/displayfd$1"
  display=":$number"
  # shellcheck disable=SC2086
  DISPLAY=$display openbox --sm-disable $config >"$workdir/openbox$1.log" 2>&1 &
  pids="$pids $!"
}

# openbox is ready once it has claimed the root window.
wait_for_window_manager() {
  tries=0
  until DISPLAY=$1 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ $tries -lt 200 ] || { echo "openbox did not start on $1" >&2; cat "$workdir"/openbox*.log >&2; exit 1; }
    sleep 0.05
  done
}

displays=""
n=0
while [ $n -lt "${QUORRIN_TEST_DISPLAY_COUNT:-2}" ]; do
  start_display $n
  displays="$displays $display"
  n=$((n + 1))
done
for display in $displays; do wait_for_window_manager "$display"; done
QUORRIN_TEST_DISPLAYS=${displays# }
DISPLAY=${QUORRIN_TEST_DISPLAYS%% *}
export DISPLAY QUORRIN_TEST_DISPLAYS

status=0
"$@" || status=$?
exit $status
