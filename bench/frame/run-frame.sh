#!/bin/sh
# The level frame row: the game playing the demo level (fixed frame time, scripted input, no vsync)
# against the floor replaying one of its frames. A first run of the game records frame RECORD (cup1
# flying to the panel with its particle tail, the panel with its task list, the cursor); then ROUNDS
# times (default 5), alternately, a run of the game that times frames FIRST..LAST (the heart of the
# cup's flight, frames that draw about as much as the recorded one) and the floor replaying the
# record. Prints each run's median frame time, the median of the medians and the ratio game / floor.
# The floor checks that its frame is the game's, every byte within 1/255.
# llvmpipe's thread count comes from the environment (LP_NUM_THREADS).
# Usage: bench/frame/run-frame.sh BUILD_DIR
set -eu
build=${1:?usage: $0 BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game="$build/src/game"
floor="$build/bench/frame/vela_bench_replay"
rounds=${ROUNDS:-5}
record=665
first=652
last=678
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of the game from a fresh data folder up to the end of the flight (the run then stops with
# status 2); extra variables as arguments.
run_game() {
  rm -rf "$work/home"
  mkdir "$work/home"
  status=0
  env XDG_DATA_HOME="$work/home" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null GAME_FIXED_DT=0.0166666667 \
    GAME_DESKTOP_SIZE=1280x1024 GAME_NONINTERACTIVE=1 GAME_INPUT="$here/level-input.txt" \
    GAME_CONTENT_ROOT="$root" GAME_MAX_FRAMES=$((last + 1)) "$@" "$game" 2>"$work/stderr" || status=$?
  if [ "$status" -ne 2 ]; then
    cat "$work/stderr" >&2
    echo "the game's run failed (status $status)" >&2
    exit 1
  fi
}

. "$here/../median.sh"

# Prints the median frame time; keeps the median of the main thread's processor time a frame.
game_median() {
  run_game GAME_FRAME_TIMES="$work/times"
  awk -v a="$first" -v b="$last" '$1 >= a && $1 <= b { print $3 }' "$work/times" | median >>"$work/game.processor"
  awk -v a="$first" -v b="$last" '$1 >= a && $1 <= b { print $2 }' "$work/times" | median
}

floor_median() {
  "$floor" "$work/level.frame" --frames 300 >"$work/floor.out" 2>&1 || {
    cat "$work/floor.out" >&2
    echo "the floor failed" >&2
    exit 1
  }
  sed -n 's/^replay main thread: median \([0-9.]*\) ms.*/\1/p' "$work/floor.out" >>"$work/floor.processor"
  sed -n 's/^replay: median \([0-9.]*\) ms.*/\1/p' "$work/floor.out"
}

echo "level frame: load before: $(cut -d' ' -f1-3 /proc/loadavg); LP_NUM_THREADS=${LP_NUM_THREADS:-default}"
run_game GAME_RECORD_FRAME="$record:$work/level.frame"
[ -s "$work/level.frame" ] || { cat "$work/stderr" >&2; exit 1; }
echo "recorded frame $record: $(wc -c <"$work/level.frame") bytes"
round=1
while [ "$round" -le "$rounds" ]; do
  if [ $((round % 2)) -eq 1 ]; then
    g=$(game_median)
    f=$(floor_median)
  else
    f=$(floor_median)
    g=$(game_median)
  fi
  echo "$g" >>"$work/game.times"
  echo "$f" >>"$work/floor.times"
  echo "round $round: game $g ms, floor $f ms"
  round=$((round + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
sed -n 's/^frame 0/replayed frame/p' "$work/floor.out"
gm=$(median <"$work/game.times")
fm=$(median <"$work/floor.times")
echo "game medians (frames $first-$last): $(tr '\n' ' ' <"$work/game.times")-> median $gm ms"
echo "floor medians (replayed frame):  $(tr '\n' ' ' <"$work/floor.times")-> median $fm ms"
awk -v g="$gm" -v f="$fm" 'BEGIN { printf "ratio level frame / floor: %.3f\n", g / f }'
echo "main thread's processor time a frame: game $(median <"$work/game.processor") ms," \
  "floor $(median <"$work/floor.processor") ms (medians of the runs' medians)"
