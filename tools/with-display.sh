#!/bin/sh
# Runs a command on a headless X display of its own (Xvfb) with the openbox window manager, then
# takes both down again. The screen size comes from QUORRIN_SCREEN (default 1280x720x24).
set -eu
[ $# -gt 0 ] || { echo "usage: $0 command [args...]" >&2; exit 2; }

workdir=$(mktemp -d)
trap 'kill $wm_pid $xvfb_pid 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$workdir"' EXIT INT TERM
wm_pid=""
mkfifo "$workdir/displayfd"
Xvfb -displayfd 3 -screen 0 "${QUORRIN_SCREEN:-1280x720x24}" -nolisten tcp +extension DAMAGE \
  3>"$workdir/displayfd" >"$workdir/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r display_number <"$workdir/displayfd"
export DISPLAY=":$display_number"

# openbox's own settings, but for its animation of minimising and restoring: it draws a title bar
# into the window it restores, which stays there until the program draws its window again.
config=""
if [ -r /etc/xdg/openbox/rc.xml ]; then
  sed 's|<animateIconify>yes</animateIconify>|<animateIconify>no</animateIconify>|' /etc/xdg/openbox/rc.xml \
    >"$workdir/rc.xml"
  config="--config-file $workdir/rc.xml"  # mktemp's folder: no spaces
fi
# shellcheck disable=SC2086
openbox --sm-disable $config >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
# openbox is ready once it has claimed the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  tries=$((tries + 1))
  [ $tries -lt 200 ] || { echo "openbox did not start" >&2; cat "$workdir/openbox.log" >&2; exit 1; }
  sleep 0.05
done

status=0
"$@" || status=$?
exit $status
