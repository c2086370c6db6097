#!/usr/bin/env bash
# Installs the Debian 12 packages Trevox needs: everything to build, run and test it, or with --player only what
# building and playing the game takes, or with --package that and the tools that build and check its .deb. Works as root, or through sudo; says what to do when neither is possible.
set -euo pipefail
player=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev libxmp-dev libepoxy-dev libglm-dev libstb-dev
  libfreetype-dev libfontconfig-dev fonts-liberation zlib1g-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
)
tests=(
  git libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream man-db
)
package=(debhelper dpkg-dev lintian)
case "${1:-}" in
  "") packages=("${player[@]}" "${tests[@]}") ;;
  --player) packages=("${player[@]}") ;;
  --package) packages=("${player[@]}" "${package[@]}") ;;
  -h|--help)
    echo "usage: bash tools/install-deps.sh [--player | --package]"
    echo "  --player: only what building and playing takes; --package: that and what building the .deb takes"
    exit 0 ;;
  *) echo "install-deps: unknown option $1 (try --help)" >&2; exit 2 ;;
esac
if ! command -v dpkg-query > /dev/null || ! command -v apt-get > /dev/null; then
  echo "install-deps: this is not a Debian system (no dpkg-query or apt-get)." >&2
  echo "install-deps: install the equivalents of these Debian 12 packages yourself: ${packages[*]}" >&2
  exit 1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo > /dev/null; then
    as_root=(sudo)
  else
    echo "install-deps: these packages are missing: ${missing[*]}" >&2
    echo "install-deps: installing them needs root, and sudo is not installed. Either run this script as root:" >&2
    echo "    su -c 'bash tools/install-deps.sh${1:+ $1}'" >&2
    echo "or install them as root yourself:" >&2
    echo "    su -c 'apt-get install ${missing[*]}'" >&2
    exit 1
  fi
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
