#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs every test
# headless: first the unit tests and an hour-long soak under AddressSanitizer
# and UndefinedBehaviorSanitizer, then the outline loader under libFuzzer, then
# the Debian package through the validators and as a player installs it, then
# the golden demos replayed by every architecture and build, then the main
# build's tests. The last thing printed is CTest's summary of the
# main build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
  "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"

jobs="$(nproc)"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON

export QT_QPA_PLATFORM=offscreen

# A sanitizer report ends the process that made it, which fails its test.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

stage() {
  echo
  echo "=== $1 (${SECONDS} s since start)"
}

stage "Unit tests and soak under AddressSanitizer and UndefinedBehaviorSanitizer"
# GCC leaves float-to-integer overflow out of -fsanitize=undefined; the game
# converts floats to 16-bit numbers all over, so it is asked for here.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVOIDRIFT_SANITIZE=ON -DVOIDRIFT_QT=OFF -DVOIDRIFT_BENCH=OFF \
  -DVOIDRIFT_WERROR="$werror" -DCMAKE_CXX_FLAGS=-fsanitize=float-cast-overflow
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

stage "Outline loader and demo reader under libFuzzer for 30 s each"
CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVOIDRIFT_FUZZ=ON -DVOIDRIFT_QT=OFF -DVOIDRIFT_BENCH=OFF
cmake --build build/fuzz -j "$jobs" --target outline_loader_fuzz demo_reader_fuzz
# New inputs go to build/fuzz/<target>/corpus; the seeds under tests/fuzz
# stay as they are. A crash, hang or sanitizer report leaves its input in
# the target's artifacts/. The paths are absolute because the targets work
# in scratch directories.
fuzz() {
  local target=$1 seeds=$2
  local fuzz_dir="$root/build/fuzz/$target"
  mkdir -p "$fuzz_dir/corpus" "$fuzz_dir/artifacts"
  local fuzz_log="$fuzz_dir/fuzz.log"
  if ! "$root/build/fuzz/tests/$target" -max_total_time=30 -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$fuzz_dir/artifacts/" \
    "$fuzz_dir/corpus" "$seeds" >"$fuzz_log" 2>&1; then
    tail -n 80 "$fuzz_log"
    echo "The fuzzer failed: its input is in $fuzz_dir/artifacts/, its log in $fuzz_log." >&2
    exit 1
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|Done|stat::number_of_executed_units|stat::peak_rss_mb)' \
    "$fuzz_log"
}
fuzz outline_loader_fuzz "$root/tests/fuzz/corpus"
fuzz demo_reader_fuzz "$root/tests/fuzz/demo_corpus"

stage "The browser build: unit tests and golden demos under node, the page in headless Chromium"
# em++ runs JavaScript tools that look for their modules (acorn) in Debian's
# node folder, which a node from elsewhere on the PATH does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOIDRIFT_TESTS=ON \
  -DVOIDRIFT_WERROR="$werror"
cmake --build build/web -j "$jobs" --target voidrift-page voidrift-replay unit_tests
ctest --test-dir build/web --output-on-failure
# The golden demos replay under WebAssembly exactly as natively: status 0
# and the very summary recorded beside each.
if [ -d tests/golden ]; then
  for demo in tests/golden/*.demo; do
    expected="${demo%.demo}.summary"
    if ! node build/web/app/voidrift-replay.js "$demo" | diff -u "$expected" -; then
      echo "The golden demo $demo replays differently under WebAssembly." >&2
      exit 1
    fi
    echo "$demo: replayed exactly under WebAssembly"
  done
else
  echo "tests/golden is absent: no golden demo to replay under WebAssembly yet"
fi
# A native replay tool, for the demos that cross between page and desktop.
cmake -S . -B build/web-native -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOIDRIFT_QT=OFF \
  -DVOIDRIFT_TESTS=OFF -DVOIDRIFT_BENCH=OFF -DVOIDRIFT_WERROR="$werror"
cmake --build build/web-native -j "$jobs" --target voidrift-replay
# Debian's selenium belongs to Debian's python.
(cd tests/web && VOIDRIFT_WEB_SITE="$root/build/web/site" \
  VOIDRIFT_NATIVE_REPLAY="$root/build/web-native/app/voidrift-replay" \
  /usr/bin/python3 -B -m unittest -v test_page test_cross_replay)

stage "Debian package, desktop entry and metainfo"
scripts/build-deb.sh
deb="$(ls "$root"/build/package/voidrift_*.deb)"
lintian --fail-on error,warning "$deb"
unpacked="$root/build/package/unpacked"
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
application_id="$(sed -nE 's/^set\(VOIDRIFT_APPLICATION_ID ([^ )]+)\)$/\1/p' CMakeLists.txt)"
# desktop-file-validate reports warnings on its output with a status of 0.
entry_problems="$(desktop-file-validate "$unpacked/usr/share/applications/$application_id.desktop")"
if [ -n "$entry_problems" ]; then
  echo "$entry_problems" >&2
  exit 1
fi
appstreamcli validate --no-net --strict "$unpacked/usr/share/metainfo/$application_id.metainfo.xml"
# The installed game, started by its desktop entry's command, plays in a
# scratch data directory and reports the project's version.
project_version="$(sed -nE 's/^project\(voidrift VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)"
(cd tests/install && VOIDRIFT_INSTALLED_ROOT="$unpacked" VOIDRIFT_VERSION="$project_version" \
  python3 -B -m unittest -v test_installed_game)

stage "Golden demos replayed on arm64 and i386 under QEMU, and natively at -O0, -O2 and -O3 -march=x86-64-v3 with g++ and clang"
scripts/replay-everywhere.sh

stage "Main build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVOIDRIFT_WERROR="$werror"
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
