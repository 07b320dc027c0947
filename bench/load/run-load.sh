#!/bin/sh
# The start-up, level open and peak memory rows. Each round runs the whole demo episode once
# (bench/load/episode.input: logo, intro, loading, a new player, the menu, "Play", the level played
# to its end, the comic, the credits; fixed frame time, fresh data folder) with GAME_TIMELINE, and
# alternately with it the loading floor (vela_bench_loadfloor) on the very images the game read:
#   start-up    process start -> first presented logo frame, against the floor's empty first
#               frame + its decoding and uploading of the images read before the logo frame
#   level open  the "Play" click -> first presented level frame, against the floor's decoding and
#               uploading of the images read in between, in a floor that has loaded them once
#               before (--warm: its heap in place, as the game's is when it opens the level)
#   peak memory the game's peak resident memory, against 1.5 x the decoded size of every image
#               the episode read (each file once, width x height x 4) + 64 MB; beside it the floor's
#               own peak with every image loaded (what the OpenGL driver alone holds is in it)
# Prints each round, the medians of ROUNDS rounds (default 5) and the ratios game / floor.
# Usage: bench/load/run-load.sh BUILD_DIR
set -eu
build=${1:?usage: $0 BUILD_DIR}
rounds=${ROUNDS:-5}
root=$(cd "$(dirname "$0")/../.." && pwd)
game="$build/src/game"
floor="$build/bench/load/vela_bench_loadfloor"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# One episode into $work/timeline.
run_game() {
  rm -rf "$work/home"
  mkdir "$work/home"
  status=0
  env XDG_DATA_HOME="$work/home" GAME_CONTENT_ROOT="$root" GAME_FIXED_DT=0.0166666667 GAME_DESKTOP_SIZE=1280x1024 \
    GAME_NONINTERACTIVE=1 GAME_INPUT="$root/bench/load/episode.input" GAME_MAX_FRAMES=3000 \
    GAME_TIMELINE="$work/timeline" "$game" 2>"$work/stderr" || status=$?
  if [ "$status" -ne 0 ] || ! grep -q '^level ' "$work/timeline"; then
    cat "$work/stderr" >&2
    echo "the episode did not run through (exit status $status)" >&2
    exit 1
  fi
}

# The value of the event's second field in the last timeline.
event() { awk -v e="$1" '$1 == e { print $2; exit }' "$work/timeline"; }

# The floor on a list of images (after its options): prints "first-frame <ms> images <ms> files <n>
# bytes <n>".
run_floor() {
  "$floor" "$@" 2>"$work/stderr" || {
    cat "$work/stderr" >&2
    echo "the loading floor failed: $*" >&2
    exit 1
  }
}
field() { echo "$2" | awk -v f="$1" '{ for (i = 1; i < NF; ++i) if ($i == f) print $(i + 1) }'; }

# The floor runs for this round's lists: appends to the floor's figures.
floors() {
  logo=$(run_floor --images "$work/logo.list")
  level=$(run_floor --warm --images "$work/level.list")
  awk -v f="$(field first-frame "$logo")" -v i="$(field images "$logo")" 'BEGIN { print f + i }' >>"$work/floor.startup"
  field images "$level" >>"$work/floor.level"
}

. "$root/bench/median.sh"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); LP_NUM_THREADS=${LP_NUM_THREADS:-default}"
# The lists come from a first episode, so that every round's floor runs on them, whichever goes first.
run_game
# The images read from the start to the logo frame, and from the click to the level's frame.
images_between() {
  awk -v from="$1" -v to="$2" '$1 == "image" && $2 >= from && $2 <= to { print $3 }' "$work/timeline"
}
images_between 0 "$(event logo)" >"$work/logo.list"
images_between "$(event play)" "$(event level)" >"$work/level.list"
awk '$1 == "image" { print $3 }' "$work/timeline" >"$work/all.list"
round=1
while [ "$round" -le "$rounds" ]; do
  # Alternate which goes first, so a change of load hits both alike.
  [ $((round % 2)) -eq 0 ] && floors
  run_game
  [ $((round % 2)) -eq 1 ] && floors
  logo=$(event logo)
  open=$(awk -v p="$(event play)" -v l="$(event level)" 'BEGIN { printf "%.1f", l - p }')
  peak=$(awk '$1 == "peak" { printf "%.1f", $3 / 1024 }' "$work/timeline")
  echo "$logo" >>"$work/game.startup"
  echo "$open" >>"$work/game.level"
  echo "$peak" >>"$work/game.peak"
  echo "round $round: start-up $logo ms, floor $(tail -n1 "$work/floor.startup") ms;" \
    "level open $open ms, floor $(tail -n1 "$work/floor.level") ms; peak $peak MB"
  round=$((round + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

all=$(run_floor --images "$work/all.list")
textures=$(awk -v b="$(field bytes "$all")" 'BEGIN { printf "%.1f", b / 1048576 }')
count() { sort -u "$1" | grep -c . || true; }
echo "images: $(count "$work/logo.list") files before the logo frame ($(grep -c . "$work/logo.list") reads)," \
  "$(count "$work/level.list") opening the level ($(grep -c . "$work/level.list") reads)," \
  "$(count "$work/all.list") in the episode ($(grep -c . "$work/all.list") reads)"
row() {
  g=$(median <"$work/game.$1")
  f=$(median <"$work/floor.$1")
  awk -v n="$2" -v g="$g" -v f="$f" -v u="$3" 'BEGIN { printf "%-12s game %8.1f %s  floor %8.1f %s  ratio %.3f\n", n, g, u, f, u, g / f }'
}
row startup "start-up" ms
row level "level open" ms
pm=$(median <"$work/game.peak")
awk -v p="$pm" -v t="$textures" -v l="$(field peak-kb "$all")" 'BEGIN {
  printf "%-12s game %8.1f MB  textures %.1f MB, floor 1.5 x textures + 64 = %.1f MB  ratio %.3f\n",
    "peak memory", p, t, 1.5 * t + 64, p / (1.5 * t + 64)
  printf "%-12s loading floor with every image: %.1f MB  ratio %.3f\n", "", l / 1024, p / (l / 1024) }'
