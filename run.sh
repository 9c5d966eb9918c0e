#!/usr/bin/env bash
# Builds Voidrift II and starts it in play/, next to the shipped outline files.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVOIDRIFT_BENCH=OFF -DVOIDRIFT_TESTS=OFF >/dev/null
cmake --build build/release --target voidrift

mkdir -p play
for outline in data/ship.txt data/asteroid.txt; do
  cp -n "$outline" play/ 2>/dev/null || true
done
cd play
exec ../build/release/app/voidrift "$@"
