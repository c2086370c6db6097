#!/usr/bin/env bash
# Lists a built trevox .deb with dpkg-deb -c and checks that it installs exactly the game's files: the program in
# /usr/games, the data, the screenshots, the menu entry, the metainfo, the icons, the manual page and the papers
# in /usr/share/doc/trevox, and the overrides lintian reads from the package.
# Usage: bash tools/check-deb.sh trevox_VERSION_amd64.deb
set -euo pipefail
deb=${1:?usage: check-deb.sh trevox_VERSION_amd64.deb}
id=io.github.trevox.Trevox
fail() { echo "check-deb: $*" >&2; exit 1; }
listing=$(dpkg-deb -c "$deb") || fail "$deb is no Debian package"
# Every entry but the folders, as absolute paths.
files=$(awk '$1 !~ /^d/ { print $6 }' <<< "$listing" | sed 's|^\./|/|')
allowed="^(/usr/games/trevox\
|/usr/share/games/trevox/language\.ini\
|/usr/share/games/trevox/(Graphics|Sound|Levels|Resources)/.+\
|/usr/share/games/trevox/screenshots/(menu|welcome|play)\.png\
|/usr/share/applications/$id\.desktop\
|/usr/share/metainfo/$id\.metainfo\.xml\
|/usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/$id\.png\
|/usr/share/man/man6/trevox\.6\.gz\
|/usr/share/doc/trevox/(copyright|changelog\.gz|changelog\.Debian\.gz)\
|/usr/share/lintian/overrides/trevox)$"
stray=$(grep -Ev "$allowed" <<< "$files" || true)
[ -z "$stray" ] || fail "files that are not the game's: $stray"
for want in /usr/games/trevox /usr/share/games/trevox/language.ini /usr/share/games/trevox/Levels/mission1.txt \
            /usr/share/games/trevox/Sound/maintheme.xm /usr/share/games/trevox/screenshots/menu.png \
            /usr/share/games/trevox/screenshots/welcome.png /usr/share/games/trevox/screenshots/play.png \
            /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml \
            /usr/share/icons/hicolor/48x48/apps/$id.png /usr/share/man/man6/trevox.6.gz \
            /usr/share/doc/trevox/copyright /usr/share/doc/trevox/changelog.gz \
            /usr/share/doc/trevox/changelog.Debian.gz; do
  grep -qx "$want" <<< "$files" || fail "$want is missing"
done
grep -q '^-rwxr-xr-x root/root .* ./usr/games/trevox$' <<< "$listing" || fail "/usr/games/trevox is not an executable of root's"
echo "check-deb: $(wc -l <<< "$files") files, each where it belongs"
