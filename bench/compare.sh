#!/bin/bash
# The cost of a play frame against the frames it is judged by: the level-1 autopilot of the built game (and any
# other levels named) against an empty frame (clear and present), a frame of one full-screen bilinear textured
# quad and a frame that only copies a kept picture (the floor of a frame whose still layers come from one), of
# the same GL set-up, headless at 1152 x 864. The levels after the first are set against the first: by default
# two of mission 3, one with moving bricks (24) and one with animated bricks and robots (29). Runs are
# interleaved and repeated; medians are printed.
#
#   bench/compare.sh [BUILD_DIR] [MISSION:LEVEL ...]      (default: build 1:1 3:24 3:29)
#
# Environment: REPS (5) repetitions; CORES ("0,1") the cores the runs are pinned to, empty for no pinning;
# SHORT and LONG (600, 1800) the two lengths of a game run: the play frame is the difference of the two runs
# divided by the difference of their frames, so start-up and the level's preparation cancel out.
set -euo pipefail

build=${1:-build}
[ $# -gt 0 ] && shift
levels=("$@")
[ ${#levels[@]} -eq 0 ] && levels=(1:1 3:24 3:29)
reps=${REPS:-5}
cores=${CORES-0,1}
short=${SHORT:-600}
long=${LONG:-1800}

game="$(cd "$build/game" && pwd)"
baseline="$(cd "$build/bench/frame" && pwd)/baseline_frames"
[ -x "$game/trevox" ] || { echo "compare.sh: no $game/trevox (build first)" >&2; exit 2; }
[ -x "$baseline" ] || { echo "compare.sh: no $baseline (build first)" >&2; exit 2; }

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
pin=()
if [ -n "$cores" ]; then
  pin=(taskset -c "$cores")
  # The software rasterizer starts one thread per core it can see; as many as the cores it is pinned to.
  export LP_NUM_THREADS=$(awk -F, '{print NF}' <<<"$cores")
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for f in Graphics Levels Resources Sound language.ini; do ln -s "$game/$f" "$work/$f"; done

# Prints the run's total measured CPU milliseconds: cpu time per frame times the frames measured.
total_cpu() {
  awk '/^cpu time per frame/ { for (i = 1; i <= NF; ++i) if ($i == "over") n = $(i + 1)
                             printf "%.3f\n", $5 * n }'
}
per_frame() { awk '/^cpu time per frame/ { print $5 }'; }

play() {  # mission level frames
  (cd "$work" && "${pin[@]}" "$game/trevox" --data "$work" --headless --fixed-step 0.02 --seed 5 --play "$1" "$2" 1 \
     --autopilot --frames "$3" --stats) | total_cpu
}

declare -A samples
for ((r = 1; r <= reps; ++r)); do
  samples[empty]+="$("${pin[@]}" "$baseline" --frames 1000 | per_frame) "
  for spec in "${levels[@]}"; do
    m=${spec%%:*} l=${spec##*:}
    a=$(play "$m" "$l" "$short")
    b=$(play "$m" "$l" "$long")
    samples[$spec]+="$(awk -v a="$a" -v b="$b" -v s="$short" -v l="$long" 'BEGIN { printf "%.3f", (b - a) / (l - s) }') "
  done
  samples[quad]+="$("${pin[@]}" "$baseline" --frames 1000 --quad | per_frame) "
  samples[copy]+="$("${pin[@]}" "$baseline" --frames 1000 --copy | per_frame) "
  echo "run $r of $reps done" >&2
done

median() { tr ' ' '\n' <<<"$1" | grep . | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

empty=$(median "${samples[empty]}")
quad=$(median "${samples[quad]}")
copy=$(median "${samples[copy]}")
first=$(median "${samples[${levels[0]}]}")
printf "%-28s %10s   %s\n" "frame" "CPU ms" "runs"
printf "%-28s %10.3f   %s\n" "empty (clear, present)" "$empty" "${samples[empty]}"
printf "%-28s %10.3f   %s\n" "one full-screen quad" "$quad" "${samples[quad]}"
printf "%-28s %10.3f   %s\n" "a kept picture copied" "$copy" "${samples[copy]}"
for spec in "${levels[@]}"; do
  printf "%-28s %10.3f   %s\n" "play, mission ${spec%%:*} level ${spec##*:}" "$(median "${samples[$spec]}")" "${samples[$spec]}"
done
awk -v f="$first" -v e="$empty" -v q="$quad" -v c="$copy" -v name="${levels[0]}" 'BEGIN {
  printf "ratio play %s / empty frame: %.2f\n", name, f / e
  printf "ratio play %s / one-quad frame: %.2f\n", name, f / q
  printf "ratio play %s / kept-picture frame: %.2f\n", name, f / c
  printf "ratio kept-picture frame / one-quad frame: %.2f\n", c / q }'
for spec in "${levels[@]:1}"; do
  awk -v a="$(median "${samples[$spec]}")" -v f="$first" -v n="$spec" -v m="${levels[0]}" \
    'BEGIN { printf "ratio play %s / play %s: %.2f\n", n, m, a / f }'
done
