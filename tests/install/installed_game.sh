#!/usr/bin/env bash
# Installs the built game into a fresh prefix and plays it from elsewhere, then again moved into a distribution's
# games layout. Usage: installed_game.sh BUILD WORK
set -euo pipefail
build=$1 work=$2
id=io.github.trevox.Trevox
fail() { echo "installed_game: $*"; exit 1; }
rm -rf "$work" && mkdir -p "$work/elsewhere" "$work/home"
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.txt"

for f in bin/trevox share/trevox/language.ini share/trevox/Levels/mission1.txt share/trevox/Resources/icon.tga \
         share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/trevox.6 \
         share/trevox/screenshots/menu.png share/trevox/screenshots/welcome.png share/trevox/screenshots/play.png; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ -d "$prefix/share/trevox/Graphics" ] && [ -d "$prefix/share/trevox/Sound" ] || fail "the data folders are missing"
for size in 16 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  head -c 8 "$icon" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "the ${size}x${size} icon is no PNG"
done
for stray in trevox config.ini players.ini scores.ini app.log; do
  [ ! -e "$prefix/share/trevox/$stray" ] || fail "share/trevox/$stray is installed"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not validate"
grep -q '^Exec=trevox --edit$' "$prefix/share/applications/$id.desktop" || fail "the desktop entry has no Level Editor action"
appstreamcli validate --no-net --strict "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metainfo does not validate"

# A level played by script: serve, steer both ways, fire, quit through the normal close path.
cat > "$work/elsewhere/level.txt" <<'SCRIPT'
60 key down VK_SPACE
62 key up VK_SPACE
80 key down VK_LEFT
140 key up VK_LEFT
150 key down VK_RIGHT
260 key up VK_RIGHT
300 screenshot play.png
320 key down VK_F12
321 key up VK_F12
400 quit
SCRIPT
touch "$work/stamp"
(cd "$work/elsewhere" && env HOME="$work/home" XDG_CONFIG_HOME= XDG_STATE_HOME= XDG_PICTURES_DIR= XDG_DATA_HOME=/nonexistent \
   XDG_DATA_DIRS=/nonexistent timeout 300 "$prefix/bin/trevox" --headless --fixed-step 0.02 --seed 3 --play 1 1 1 \
   --script level.txt --trace trace.jsonl --frames 2000 > output.txt 2>&1) || { cat "$work/elsewhere/output.txt"; fail "the game failed"; }
state=$work/home/.local/state/trevox config=$work/home/.config/trevox
grep -q '^\*\*\* Session finished \*\*\*' "$state/app.log" || fail "no finished session in $state/app.log"
grep -q "Game folder $prefix/share/trevox" "$state/app.log" || fail "the log does not name the game folder"
grep -q 'Name=ENGLISH' "$config/config.ini" || fail "no settings in $config"
grep -q '"type":"mode"' "$work/elsewhere/trace.jsonl" || fail "the level was not played"
[ -s "$work/elsewhere/play.png" ] || fail "no screenshot beside the script"
shots=("$work"/home/Pictures/trevox/trevox-*.png)
[ -s "${shots[0]}" ] || fail "F12 saved no picture in ~/Pictures/trevox"
grep -q "Screenshot saved: $work/home/Pictures/trevox/trevox-" "$state/app.log" || fail "the log does not say where the picture went"
written=$(find "$prefix" -newer "$work/stamp" -type f)
[ -z "$written" ] || fail "the game wrote into its prefix: $written"
for f in config.ini app.log; do [ ! -e "$work/elsewhere/$f" ] || fail "$f written into the start folder"; done

# A distribution's games layout: PREFIX/games/trevox finds PREFIX/share/games/trevox without --data.
games=$work/games-prefix
mkdir -p "$games/games" "$games/share/games" "$work/home-games"
mv "$prefix/bin/trevox" "$games/games/trevox" && mv "$prefix/share/trevox" "$games/share/games/trevox"
(cd "$work/elsewhere" && env HOME="$work/home-games" XDG_CONFIG_HOME= XDG_STATE_HOME= XDG_DATA_HOME=/nonexistent \
   XDG_DATA_DIRS=/nonexistent timeout 120 "$games/games/trevox" --headless --fixed-step 0.02 --frames 5 \
   > games.txt 2>&1) || { cat "$work/elsewhere/games.txt"; fail "the game in PREFIX/games failed"; }
grep -q "Game folder $games/share/games/trevox" "$work/home-games/.local/state/trevox/app.log" ||
  fail "PREFIX/games/trevox did not take its data from PREFIX/share/games/trevox"
echo "installed_game: installed, validated and played from $work/elsewhere, in both layouts"
