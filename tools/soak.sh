#!/usr/bin/env bash
# Soak run: the autopilot plays many short levels with bonuses and robots across a theme change; the run must end
# cleanly (no sanitizer report when the game is built with them) and the memory held at each level's start must
# not keep growing. Leak detection is on: a leak in the game fails the run.
# With --game it plays a whole game instead: every level of missions 1 to 3 in order on the game's own missions.
# Usage: tools/soak.sh TREVOX_BINARY GAME_DIR WORK_DIR [LEVELS]
#        tools/soak.sh --game TREVOX_BINARY GAME_DIR WORK_DIR [FRAMES_PER_RUN]
set -euo pipefail
whole=0
if [ "${1:-}" = --game ]; then whole=1; shift; fi
game=$1 data=$2 work=$3 levels=${4:-14}
rm -rf "$work" && mkdir -p "$work/Levels"
# The runs happen inside $work: every path given is made absolute first, so relative ones work as well.
work=$(cd "$work" && pwd)
data=$(cd "$data" && pwd)
case $game in */*) game="$(cd "$(dirname "$game")" && pwd)/$(basename "$game")" ;; esac
# Libraries stay mapped until exit, so the leak check sees the memory the GL driver still holds in its globals.
${CC:-cc} -shared -fPIC -o "$work/keep_libraries_loaded.so" "$(dirname "$0")/keep_libraries_loaded.c"
for entry in Graphics Sound Resources language.ini; do ln -s "$(cd "$data" && pwd)/$entry" "$work/$entry"; done
printf '[GAMEPLAY]\nDeviceFlyAway=1\nIntermission=0.5\n' > "$work/config.ini"

# Runs the game in $work with the given arguments and the trace in $work/$1; any sanitizer report fails the soak.
run_game() {
  local trace=$1 status
  shift
  set +e
  (cd "$work" && LD_PRELOAD="$work/keep_libraries_loaded.so" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=8 UBSAN_OPTIONS=print_stacktrace=1 \
    "$game" --data "$work" --headless --fixed-step 0.03 --seed 11 --autopilot --trace "$trace" "$@" \
    > "$work/output.txt" 2>&1)
  status=$?
  set -e
  if [ $status -ne 0 ] || grep -qE 'AddressSanitizer|runtime error|LeakSanitizer' "$work/output.txt"; then
    echo "soak: the game failed (exit $status) in a run with $*"; tail -40 "$work/output.txt"; exit 1
  fi
}

# Memory steps up while caches fill (fonts, shaders, the driver, each new theme); a leak grows with every level.
# So the second half of the run must hold what the middle of it held, within what the allocator keeps.
judge_memory() {
  local middle=${memory[$(( ${#memory[@]} / 2 ))]} last=${memory[$(( ${#memory[@]} - 1 ))]}
  if [ $(( last - middle )) -gt 16384 ]; then
    echo "soak: memory grew by $(( last - middle )) kB over the second half of the run"; exit 1
  fi
}

if [ $whole = 1 ]; then
  # The autopilot does not clear every level in reasonable time, so the game is played in runs of a bounded
  # number of frames: each starts at the first level not yet reached and goes on as far as the autopilot wins,
  # so every level is loaded and played in order, with its bricks, bonuses and robots.
  budget=${4:-1000}
  # A level's first 375 frames show it before the ball is served; fewer frames a run would never play.
  if [ "$budget" -lt 500 ]; then echo "soak: at least 500 frames a run are needed to play"; exit 2; fi
  rm -rf "$work/Levels" && ln -s "$(cd "$data" && pwd)/Levels" "$work/Levels"
  runs=0 won=0 released=0 robotShots=0
  for mission in 1 2 3; do
    level=1 memory=()
    while [ $level -le 30 ]; do
      run_game "trace-$mission-$level.jsonl" --play $mission $level 0 --frames "$budget"
      t="$work/trace-$mission-$level.jsonl"
      k=$(grep -c '"type":"levelComplete"' "$t" || true)
      mapfile -t -O "${#memory[@]}" memory < <(grep -o '"memoryKb":[0-9]*' "$t" | cut -d: -f2)
      released=$(( released + $(grep -c '"type":"bonusReleased"' "$t" || true) ))
      robotShots=$(( robotShots + $(grep '"type":"shot"' "$t" | grep -c '"by":"robot"' || true) ))
      runs=$(( runs + 1 )) won=$(( won + k ))
      echo "soak: mission $mission from level $level: $k levels won"
      # A run that won into the next mission has played all of this one.
      level=$(( level + k + 1 ))
    done
    # Each run ends with the leak check; across a mission's runs (one theme) the memory a level start holds must
    # stay level too, so no level's loading piles up memory.
    echo "soak: mission $mission, memory at each level start (kB): ${memory[*]}"
    judge_memory
  done
  echo "soak: the whole game in $runs runs; $won levels won; $released bonuses released, $robotShots robot shots"
  if [ "$released" -eq 0 ] || [ "$robotShots" -eq 0 ]; then echo "soak: no bonus fell or no robot fired"; exit 1; fi
  echo "soak: passed"
  exit 0
fi

# Thirty small levels of four bricks each, all inside the walls (level x 2 to 13): one of them a surprise brick,
# its bonus kind changing from level to level, and one robot, its kind changing too, so bonuses fall and robots
# travel, shoot, bomb and are destroyed all through the run; quick fly-away and intermission so levels follow fast.
surprises=(Life Slow Fast 3 7 Small Big UsualBall Plasma FireBall Bullet Missile SuperMissile Magnet Shield Wall)
robots=('Robots s 0.15 1 (2,14)-(13,14)' 'RobotFires s 0.12 1 (13,14)-(2,14) 150'
        'RobotOkrs s 0.12 1 (2,13)-(12,13)-(7,15)' 'RobotBombs s 0.2 1 (4,21)-(5,21) 150')
{
  for n in $(seq 1 30); do
    x=$(( (n * 5) % 9 + 2 ))
    printf 'LEVEL (%d)\n{\nBrick (%d, 18) - (%d, 18) Usual\nBrick (%d, 17) - (%d, 17) Hard\n' \
      "$n" "$x" $((x + 1)) $((x + 3)) $((x + 3))
    printf 'Brick (%d, 17) - (%d, 17) %sSurprise\n%s\n}\n' $((x + 2)) $((x + 2)) "${surprises[n % 16]}" "${robots[n % 4]}"
  done
} > "$work/Levels/mission1.txt"

frames=$(( levels * 1400 ))
run_game trace.jsonl --play 1 9 1 --frames "$frames"
trace=$work/trace.jsonl
won=$(grep -c '"type":"levelComplete"' "$trace" || true)
mapfile -t memory < <(grep -o '"memoryKb":[0-9]*' "$trace" | cut -d: -f2)
released=$(grep -c '"type":"bonusReleased"' "$trace" || true)
robotShots=$(grep '"type":"shot"' "$trace" | grep -c '"by":"robot"' || true)
destroyed=$(grep -c '"type":"robotDestroyed"' "$trace" || true)
echo "soak: $won levels won; $released bonuses released, $robotShots robot shots, $destroyed robots destroyed"
echo "soak: memory at each level start (kB): ${memory[*]}"
if [ "$won" -lt "$levels" ]; then echo "soak: fewer than $levels levels won"; exit 1; fi
if [ "$released" -eq 0 ] || [ "$robotShots" -eq 0 ]; then echo "soak: no bonus fell or no robot fired"; exit 1; fi
judge_memory
echo "soak: passed"
