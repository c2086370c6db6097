#!/usr/bin/env bash
# The metainfo validates with appstreamcli --pedantic, and each of its screenshots is a picture the build took, of
# the size it declares. Usage: metainfo_test.sh SOURCE SCREENSHOT_DIR (exit 77: no appstreamcli here)
set -euo pipefail
source=$1 shots=$2
metainfo=$source/dist/io.github.trevox.Trevox.metainfo.xml
fail() { echo "metainfo: $*"; exit 1; }
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "no OARS content rating"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" || fail "the project licence is not the code's"
sed -n 's/.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">[^<]*\/\([^/<]*\)<\/image>.*/\3 \1 \2/p' \
  "$metainfo" > "${TMPDIR:-/tmp}/metainfo-shots.$$"
trap 'rm -f "${TMPDIR:-/tmp}/metainfo-shots.$$"' EXIT
count=0
while read -r name width height; do
  png=$shots/$name
  [ -s "$png" ] || fail "the screenshot $name is not one the build takes (not in $shots)"
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  size="$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 )) $(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))"
  [ "$size" = "$width $height" ] || fail "$name is $size, the metainfo says $width $height"
  count=$((count + 1))
done < "${TMPDIR:-/tmp}/metainfo-shots.$$"
[ "$count" -ge 3 ] || fail "only $count screenshots (the menu, the welcome screen and play are wanted)"
command -v appstreamcli > /dev/null || { echo "metainfo: no appstreamcli, validation skipped"; exit 77; }
appstreamcli validate --pedantic --no-net "$metainfo" || fail "appstreamcli validate --pedantic fails"
