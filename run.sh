#!/usr/bin/env bash
# Builds Brevann and starts the desktop program on the start-up file (or on
# the card file given). Without a display it runs the program under Xvfb,
# saves a screenshot to build/screenshot.png, and closes it again.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh

program=build/bin/brevann
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program" "$@"
fi

display=":$(( 90 + RANDOM % 100 ))"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
DISPLAY="$display" "$program" "$@" &
app=$!
sleep 5
DISPLAY="$display" import -window root build/screenshot.png
# Closing by SIGTERM runs the same steps as the window's close button.
kill -TERM "$app" 2>/dev/null || true
wait "$app" || true
echo "No display here: Brevann ran under Xvfb; its screenshot is build/screenshot.png"
