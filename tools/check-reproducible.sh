#!/usr/bin/env bash
# Builds one commit twice, in two folders of different names and depths, and compares every file the build makes
# for the game and its package: textures, models, sounds, the music, the levels and texts, the icons, the
# screenshots and the manual page. Usage: bash tools/check-reproducible.sh [COMMIT] (HEAD by default)
# WORK (default /tmp/trevox-reproducible) holds the two builds; JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
commit=${1:-HEAD}
work=${WORK:-/tmp/trevox-reproducible}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
rm -rf "$work"
sides=("$work/first" "$work/second/in/a/deeper/folder")
for side in "${sides[@]}"; do
  mkdir -p "$side/src"
  git archive "$commit" | tar -x -C "$side/src"
  cmake -S "$side/src" -B "$side/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTREVOX_TESTS=OFF \
    -DTREVOX_BENCHMARKS=OFF > "$side/configure.log"
  cmake --build "$side/build" -j "$jobs" > "$side/build.log" || { tail -20 "$side/build.log"; exit 1; }
  # The generated files, by path below the build folder.
  (cd "$side/build" && find game/Graphics game/Sound game/Levels game/Resources game/icons game/language.ini \
     screenshots trevox.6 -type f -print0 | sort -z | xargs -0 sha256sum) > "$side/made.txt"
done
if diff -u "${sides[0]}/made.txt" "${sides[1]}/made.txt" > "$work/differences.txt"; then
  echo "check-reproducible: $(wc -l < "${sides[0]}/made.txt") files, byte for byte the same in both builds"
else
  echo "check-reproducible: the builds differ (the files marked - and +):" >&2
  grep '^[-+][0-9a-f]' "$work/differences.txt" >&2
  exit 1
fi
