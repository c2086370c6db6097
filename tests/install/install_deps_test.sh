#!/usr/bin/env bash
# tools/install-deps.sh with stand-ins for dpkg, apt-get, id and sudo: as root it installs directly, as a user
# through sudo, and without sudo it names what to do and installs nothing. Usage: install_deps_test.sh SOURCE WORK
set -euo pipefail
script=$1/tools/install-deps.sh work=$2
fail() { echo "install_deps_test: $*"; exit 1; }
rm -rf "$work" && mkdir -p "$work/bin"
for tool in bash grep cat; do ln -s "$(command -v $tool)" "$work/bin/$tool"; done
stub() { printf '#!%s\n%s\n' "$(command -v bash)" "$2" > "$work/bin/$1"; chmod +x "$work/bin/$1"; }
stub dpkg-query 'case "$*" in *libsdl2-dev*) echo "install ok installed";; *) echo "not-installed";; esac'
stub apt-get 'echo "apt-get $*" >> "$LOG"'
run() {  # run UID WITH_SUDO [ARGS]: the script's exit status; its output in $work/out, the installs in $work/log
  local uid=$1 with_sudo=$2; shift 2
  stub id "echo $uid"
  rm -f "$work/bin/sudo" "$work/log"
  [ "$with_sudo" = 1 ] && stub sudo 'echo "sudo $1" >> "$LOG"; "$@"'
  touch "$work/log"
  set +e
  env -i PATH="$work/bin" LOG="$work/log" "$work/bin/bash" "$script" "$@" > "$work/out" 2>&1
  status=$?
  set -e
}

run 0 0
[ $status -eq 0 ] || fail "as root: exit $status: $(cat "$work/out")"
grep -q '^apt-get install .*libgtest-dev' "$work/log" || fail "as root: nothing installed: $(cat "$work/log")"
grep -q libsdl2-dev "$work/log" && fail "as root: an installed package installed again"
grep -q sudo "$work/log" && fail "as root: sudo used"

run 1000 1 --player
[ $status -eq 0 ] || fail "with sudo: exit $status: $(cat "$work/out")"
grep -q '^sudo apt-get' "$work/log" || fail "with sudo: not through sudo: $(cat "$work/log")"
grep -q 'libsdl2-mixer-dev' "$work/log" || fail "with sudo: the game's packages not installed"
grep -q 'libgtest-dev\|clang-14' "$work/log" && fail "--player installs test tools"

run 0 0 --package
[ $status -eq 0 ] || fail "--package: exit $status: $(cat "$work/out")"
grep -q '^apt-get install .*debhelper.*lintian' "$work/log" || fail "--package: no packaging tools: $(cat "$work/log")"
grep -q 'libgtest-dev' "$work/log" && fail "--package installs test tools"

run 1000 0
[ $status -ne 0 ] || fail "neither root nor sudo: exit 0"
[ ! -s "$work/log" ] || fail "neither root nor sudo: something ran: $(cat "$work/log")"
grep -q "su -c 'bash tools/install-deps.sh'" "$work/out" || fail "no plain advice: $(cat "$work/out")"
grep -q 'libgtest-dev' "$work/out" || fail "the missing packages are not named"
grep -q 'command not found' "$work/out" && fail "a shell error reached the user: $(cat "$work/out")"

run 0 0 --nonsense
[ $status -eq 2 ] || fail "an unknown option: exit $status"
echo "install_deps_test: root, sudo and neither behave"
