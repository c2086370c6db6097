#!/usr/bin/env bash
# Takes the AppStream screenshots with the built game, headless and at a fixed step, so that every build of the
# same sources makes the same pictures. Usage: take-screenshots.sh TREVOX GAME_DIR SCRIPT OUT_DIR
set -euo pipefail
trevox=$1 game=$2 script=$3 out=$4
# The run keeps its settings, records and log in a scratch folder of its own, never in the game folder.
run=$out/run
rm -rf "$run" && mkdir -p "$run"
for item in Graphics Sound Levels Resources language.ini; do ln -s "$game/$item" "$run/$item"; done
cp "$script" "$run/screenshots.txt"
if ! env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 HOME="$run" \
     "$trevox" --data "$run" --headless --fixed-step 0.02 --seed 1 --autopilot --script screenshots.txt \
     > "$run/output.txt" 2>&1; then
  cat "$run/output.txt" >&2
  echo "take-screenshots: the game failed; its log is $run/app.log" >&2
  exit 1
fi
for shot in $(sed -n "s/^[0-9]* screenshot \([^ ]*\).*/\1/p" "$script"); do
  [ -s "$run/$shot" ] || { echo "take-screenshots: $shot was not taken" >&2; exit 1; }
  mv "$run/$shot" "$out/$shot"
done
rm -rf "$run"
