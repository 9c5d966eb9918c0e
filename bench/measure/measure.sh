#!/usr/bin/env bash
# Builds the game, the toolkit's floor (bench/baseline_window) and the
# per-tick benchmark as run.sh builds the game, then measures them under Xvfb
# with bench/measure/measure.py: the figures of docs/PERFORMANCE.md. Takes
# about two minutes; extra arguments go to measure.py (e.g. --seconds 60).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

cmake -S . -B build/measure -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/measure --target voidrift baseline_window frame_tick_bench
exec python3 -B bench/measure/measure.py build/measure "$@"
