#!/usr/bin/env bash
# Soak run: the autopilot plays many short levels with bonuses and robots across a theme change; the run must end
# cleanly (no sanitizer report when the game is built with them) and the memory held at each level's start must
# not keep growing.
# Leak detection is on: a leak in the game fails the run.
# Usage: tools/soak.sh TREVOX_BINARY GAME_DIR WORK_DIR [LEVELS]
set -euo pipefail
game=$1 data=$2 work=$3 levels=${4:-14}
rm -rf "$work" && mkdir -p "$work/Levels"
# Libraries stay mapped until exit, so the leak check sees the memory the GL driver still holds in its globals.
${CC:-cc} -shared -fPIC -o "$work/keep_libraries_loaded.so" "$(dirname "$0")/keep_libraries_loaded.c"
for entry in Graphics Sound Resources language.ini; do ln -s "$(cd "$data" && pwd)/$entry" "$work/$entry"; done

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
printf '[GAMEPLAY]\nDeviceFlyAway=1\nIntermission=0.5\n' > "$work/config.ini"

frames=$(( levels * 1400 ))
cd "$work"
set +e
LD_PRELOAD="$work/keep_libraries_loaded.so" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=8 UBSAN_OPTIONS=print_stacktrace=1 \
  "$game" --data "$work" --headless --fixed-step 0.03 --seed 11 --play 1 9 1 --autopilot --trace trace.jsonl \
  --frames "$frames" > output.txt 2>&1
status=$?
set -e
if [ $status -ne 0 ] || grep -qE 'AddressSanitizer|runtime error|LeakSanitizer' output.txt; then
  echo "soak: the game failed (exit $status)"; tail -40 output.txt; exit 1
fi
won=$(grep -c '"type":"levelComplete"' trace.jsonl || true)
mapfile -t memory < <(grep -o '"memoryKb":[0-9]*' trace.jsonl | cut -d: -f2)
released=$(grep -c '"type":"bonusReleased"' trace.jsonl || true)
robotShots=$(grep '"type":"shot"' trace.jsonl | grep -c '"by":"robot"' || true)
destroyed=$(grep -c '"type":"robotDestroyed"' trace.jsonl || true)
echo "soak: $won levels won; $released bonuses released, $robotShots robot shots, $destroyed robots destroyed"
echo "soak: memory at each level start (kB): ${memory[*]}"
if [ "$won" -lt "$levels" ]; then echo "soak: fewer than $levels levels won"; exit 1; fi
if [ "$released" -eq 0 ] || [ "$robotShots" -eq 0 ]; then echo "soak: no bonus fell or no robot fired"; exit 1; fi
# Memory steps up while caches fill (fonts, shaders, the driver, each new theme); a leak grows with every level.
# So the second half of the run must hold what the middle of it held, within what the allocator keeps.
middle=${memory[$(( ${#memory[@]} / 2 ))]} last=${memory[$(( ${#memory[@]} - 1 ))]}
if [ $(( last - middle )) -gt 16384 ]; then
  echo "soak: memory grew by $(( last - middle )) kB over the second half of the run"; exit 1
fi
echo "soak: passed"
