#!/bin/sh
# Runs the engine benchmark and its raw OpenGL floor alternately, ROUNDS times (default 5), checks
# that both drew the same frame 0 (every byte within 1/255), and prints each run's median frame
# time, the median of the medians and the ratio engine / floor. Extra arguments go to both programs
# (e.g. --frames 500). llvmpipe's thread count comes from the environment (LP_NUM_THREADS).
# Usage: bench/run-bench.sh BUILD_DIR [program arguments...]
set -eu
build=${1:?usage: $0 BUILD_DIR [--frames N] [--warmup N]}
shift
rounds=${ROUNDS:-5}
engine="$build/bench/vela_bench_engine"
floor="$build/bench/vela_bench_rawgl"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}

# One run: prints its median in milliseconds.
median_of() {
  "$@" 2>"$work/stderr" | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' | grep . || {
    cat "$work/stderr" >&2
    echo "benchmark failed: $*" >&2
    exit 1
  }
}

. "$(dirname "$0")/median.sh"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg); LP_NUM_THREADS=${LP_NUM_THREADS:-default}"
round=1
while [ "$round" -le "$rounds" ]; do
  # Alternate which program goes first, so a change of load hits both alike.
  if [ $((round % 2)) -eq 1 ]; then
    e=$(median_of "$engine" --dump "$work/engine.rgba" "$@")
    f=$(median_of "$floor" --dump "$work/floor.rgba" "$@")
  else
    f=$(median_of "$floor" --dump "$work/floor.rgba" "$@")
    e=$(median_of "$engine" --dump "$work/engine.rgba" "$@")
  fi
  echo "$e" >>"$work/engine.times"
  echo "$f" >>"$work/floor.times"
  echo "round $round: engine $e ms, floor $f ms"
  round=$((round + 1))
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# cmp -l lists each differing byte as: offset, octal value, octal value.
if [ "$(wc -c <"$work/engine.rgba")" -ne "$(wc -c <"$work/floor.rgba")" ]; then
  echo "frame 0 dumps differ in size" >&2
  exit 1
fi
cmp -l "$work/engine.rgba" "$work/floor.rgba" | awk '
  function octal(text,   i, n) { n = 0; for (i = 1; i <= length(text); ++i) n = n * 8 + substr(text, i, 1); return n }
  { d = octal($2) - octal($3); if (d < 0) d = -d; if (d > worst) worst = d; ++count }
  END {
    printf "frame 0: %d bytes differ, by at most %d/255\n", count, worst
    exit worst > 1
  }' || { echo "frame 0 differs by more than 1/255" >&2; exit 1; }

em=$(median <"$work/engine.times")
fm=$(median <"$work/floor.times")
echo "engine medians: $(tr '\n' ' ' <"$work/engine.times")-> median $em ms"
echo "floor medians:  $(tr '\n' ' ' <"$work/floor.times")-> median $fm ms"
awk -v e="$em" -v f="$fm" 'BEGIN { printf "ratio engine / floor: %.3f\n", e / f }'

# The level frame: the game against the floor replaying its recorded frame.
"$(dirname "$0")/frame/run-frame.sh" "$build"

# Start-up, level open and peak memory: the demo episode against the loading floor.
"$(dirname "$0")/load/run-load.sh" "$build"
