#!/usr/bin/env bash
# Builds Trevox and runs every test headless: the unit and end-to-end tests (g++), then short fuzz runs (clang-14,
# AddressSanitizer + UndefinedBehaviorSanitizer).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# Warnings fail the build here, so a new one is mended when it comes rather than piling up.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600

if [ "${TREVOX_SKIP_FUZZ:-0}" != 1 ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTREVOX_FUZZ=ON -DTREVOX_TESTS=OFF -DTREVOX_BENCHMARKS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
  cmake --build build-fuzz -j "$jobs"
  ctest --test-dir build-fuzz --output-on-failure -j "$jobs" --timeout 300
fi
