#!/usr/bin/env bash
# The manual page lists the options of trevox --help, in the same order and with the same words, and renders
# without a warning. Usage: manual_test.sh TREVOX TREVOX.6 WORK
set -euo pipefail
trevox=$1 page=$2 work=$3
fail() { echo "manual: $*"; exit 1; }
rm -rf "$work" && mkdir -p "$work"
"$trevox" --help > "$work/help.txt"
# --help: "  --name VALUE        help", or the help alone on the next line when the left column is full.
awk '{ line[NR] = $0 }
     END { for (i = 1; i <= NR; ++i) {
             if (line[i] !~ /^  --/) continue
             if (line[i + 1] ~ /^                       [^ ]/) { left = line[i]; help = substr(line[i + 1], 24); ++i }
             else { left = substr(line[i], 1, 22); help = substr(line[i], 24) }
             sub(/^ +/, "", left); sub(/ +$/, "", left); print left "\t" help } }' "$work/help.txt" \
  > "$work/help-options.txt"
# trevox.6: ".TP", then ".B --name" or ".BI --name " VALUE"", then the help line.
awk '/^\.TP$/ { getline; if ($0 !~ /^\.BI? \\-\\-/) next; left = $2
                 if ($1 == ".BI") { value = $0; sub(/^[^"]*" /, "", value); sub(/"$/, "", value); left = left " " value }
                 getline; print left "\t" $0 }' "$page" |
  sed 's/\\-/-/g; s/\\e/\\/g; s/\\&//g' > "$work/man-options.txt"
[ -s "$work/help-options.txt" ] || fail "trevox --help lists no options"
diff -u "$work/help-options.txt" "$work/man-options.txt" || fail "trevox.6 and trevox --help list other options"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -qx "\.SH \"\?$section\"\?" "$page" || fail "trevox.6 has no $section section"
done
if command -v man > /dev/null; then
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" > /dev/null 2> "$work/warnings.txt"
  [ ! -s "$work/warnings.txt" ] || fail "trevox.6 renders with warnings: $(cat "$work/warnings.txt")"
fi
echo "manual: $(wc -l < "$work/man-options.txt") options, as --help lists them"
