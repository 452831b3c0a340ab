#!/usr/bin/env bash
# The README's pictures of the main window in a language: each rule set a few turns into a game
# (two bookings greyed, the hints of the third throw in bold, two dice held).
#   tools/screenshots.sh BUILD_DIR LANGUAGE [DISPLAY_NUMBER]   e.g. tools/screenshots.sh build sv 120
# Writes docs/screenshots/<rules>_<language>.png. Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1 language=$2 display=:${3:-$((120 + RANDOM % 50))}
out=docs/screenshots
config=$(mktemp -d)
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$config"' EXIT
sleep 1
export DISPLAY=$display

# name, Rules value, card total's top, dice top, first die's left, die pitch, Throw's left and top,
# client height: where the window's layout puts them.
while read -r name rules total dice_top die_left die_pitch throw_left throw_top client_height; do
  printf '[Settings]\nSound=0\nHints=1\nRules=%s\n' "$rules" >"$config/Velkaro.ini"
  (cd "$build" && XDG_CONFIG_HOME=$config LANGUAGE=$language exec ./velkaro) >/dev/null 2>&1 &
  program=$!
  sleep 1.5
  window=$(xdotool search --sync --onlyvisible --pid "$program" --name 'Velkaro 2.2' | head -1)
  height=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p')
  menu=$((height - client_height))
  click() { xdotool mousemove --window "$window" "$1" $(($2 + menu)) click 1; sleep 0.3; }
  throw() { click $((throw_left + 76)) $((throw_top + 12)); }
  cell_column=$((rules == 4 ? 164 : 124))
  throw; click "$cell_column" $((total - 30))   # Chance
  throw; click 124 18                           # Ones
  throw; click $((die_left + 13)) $((dice_top + 13)); click $((die_left + 2 * die_pitch + 13)) $((dice_top + 13))
  xdotool mousemove --window "$window" 0 0
  sleep 0.5
  import -window "$window" "$out/${name}_${language}.png"
  kill "$program"
  wait "$program" 2>/dev/null || true
done <<'TABLE'
swedish  0 352 381  7 32  7 415 442
american 1 312 341  7 32  7 375 402
kismet   2 372 401  7 32  7 435 462
maxi     3 452 481  4 27  7 515 542
triple   4 352 405 39 32 39 439 467
TABLE
echo "pictures in $out"
