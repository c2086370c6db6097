#!/usr/bin/env bash
# trevox --version, the metainfo's newest release, debian/changelog and NEWS.md name one version, and the three
# release records one date. Usage: release_versions_test.sh TREVOX SOURCE
set -euo pipefail
trevox=$1 source=$2
fail() { echo "release_versions: $*"; exit 1; }
program=$("$trevox" --version | sed -n 's/^trevox \([^ ]*\)$/\1/p')
[ -n "$program" ] || fail "trevox --version printed no version: $("$trevox" --version)"

release=$(grep -m1 '<release ' "$source/dist/io.github.trevox.Trevox.metainfo.xml")
metainfo=$(sed -n 's/.*version="\([^"]*\)".*/\1/p' <<< "$release")
metainfo_date=$(sed -n 's/.*date="\([^"]*\)".*/\1/p' <<< "$release")

changelog=$(sed -n '1s/^trevox (\([^)]*\)).*/\1/p' "$source/debian/changelog")
trailer=$(grep -m1 '^ -- ' "$source/debian/changelog" | sed 's/.*>  //')
changelog_date=$(date -u -d "$trailer" +%F) || fail "debian/changelog: unreadable date \"$trailer\""

heading=$(grep -m1 '^## ' "$source/NEWS.md")
news=$(sed -n 's/^## \([^ ]*\) (\([0-9-]*\))$/\1/p' <<< "$heading")
news_date=$(sed -n 's/^## \([^ ]*\) (\([0-9-]*\))$/\2/p' <<< "$heading")
[ -n "$news" ] || fail "NEWS.md: the newest entry's heading is not \"## VERSION (YYYY-MM-DD)\": $heading"

for pair in "metainfo:$metainfo" "debian/changelog:$changelog" "NEWS.md:$news"; do
  [ "${pair#*:}" = "$program" ] || fail "${pair%%:*} names version ${pair#*:}, trevox --version $program"
done
for pair in "debian/changelog:$changelog_date" "NEWS.md:$news_date"; do
  [ "${pair#*:}" = "$metainfo_date" ] || fail "${pair%%:*} dates the release ${pair#*:}, the metainfo $metainfo_date"
done
echo "release_versions: $program of $metainfo_date everywhere"
