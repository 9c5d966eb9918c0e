#!/usr/bin/env bash
# Builds voidrift-replay in every way the game must compute alike: for arm64,
# armhf, i386, ppc64el and s390x (the one big-endian machine among them) with
# Debian's cross compilers and Debian's packaging flags (run under
# qemu-user), and natively at -O0, -O2, -Os (the level the desktop game and
# its package are built at) and at -O3 for x86-64-v3 CPUs, with g++ and with
# clang. Each build replays every demo of DEMO_DIR (default tests/golden) and
# must end with status 0 and print exactly the recorded summary
# <name>.summary beside <name>.demo, and with --cues the recorded cue list
# <name>.cues, which pins the sounds' samples too. The s390x build also runs
# journal_tests, the unit tests of the demos' recorder, reader, float text
# and checksums. Prints a table of build x demo -> status; exits 1 if any
# replay or test fails.
#
# Usage: scripts/replay-everywhere.sh [--build-only | --no-build] [DEMO_DIR]
# VOIDRIFT_REPLAY_BUILDS="arm64 s390x ..." picks some of the builds.
# --build-only builds and replays nothing; --no-build replays with the builds
# a --build-only run left (test.sh builds them while other tests play).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
steps="build replay"
case ${1:-} in
  --build-only) steps="build" && shift ;;
  --no-build) steps="replay" && shift ;;
esac
demo_dir="$(realpath "${1:-$root/tests/golden}")"
builds_root="$root/build/everywhere"
jobs="$(nproc)"
all_builds="gcc-O0 clang-O0 clang-O2 gcc-Os gcc-O3-v3 clang-O3-v3 arm64 armhf i386 ppc64el s390x"
read -r -a builds <<<"${VOIDRIFT_REPLAY_BUILDS:-$all_builds}"

shopt -s nullglob
demos=("$demo_dir"/*.demo)
if [ ${#demos[@]} -eq 0 ]; then
  echo "replay-everywhere: no demos in $demo_dir" >&2
  exit 1
fi

# Debian's packaging flags for the architecture the build is for, but for
# -g: debugging information changes no instruction, serves only a debugger,
# and cost the cross builds a third of their processor time.
debian_flags() {
  local arch=$1 kind=$2
  DEB_HOST_ARCH="$arch" DEB_BUILD_OPTIONS="" DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get "$kind"
}

# x86-64-v3 code needs AVX2 and FMA; on an older CPU it runs in QEMU's
# emulation of the newest one.
v3_runner() {
  if grep -qw avx2 /proc/cpuinfo && grep -qw fma /proc/cpuinfo; then
    echo ""
  else
    echo "qemu-x86_64 -cpu max"
  fi
}

# Sets compiler, flags and linker flags for a build for Debian's
# architecture $1, whose cross compiler and libraries are named by the GNU
# triplet $2, whose processor CMake names $3 and QEMU $4; and its runner.
cross() {
  local arch=$1 triplet=$2 processor=$3 emulator=$4
  compiler=$triplet-g++
  system=(-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$processor")
  flags="$(debian_flags "$arch" CPPFLAGS) $(debian_flags "$arch" CXXFLAGS)"
  link_flags="$(debian_flags "$arch" LDFLAGS)"
  runner="qemu-$emulator -L /usr/$triplet"
}

# Sets compiler, flags, linker flags and runner for one build, and the test
# programs it builds and runs beside the replay tool.
describe() {
  local build=$1
  compiler=g++ system=() flags="" link_flags="" runner="" tests=()
  case $build in
    gcc-O0) flags="-O0" ;;
    clang-O0) compiler=clang++ flags="-O0" ;;
    clang-O2) compiler=clang++ flags="-O2" ;;
    gcc-Os) flags="-Os" ;;
    gcc-O3-v3) flags="-O3 -march=x86-64-v3" runner="$(v3_runner)" ;;
    clang-O3-v3) compiler=clang++ flags="-O3 -march=x86-64-v3" runner="$(v3_runner)" ;;
    arm64) cross arm64 aarch64-linux-gnu aarch64 aarch64 ;;
    armhf) cross armhf arm-linux-gnueabihf armv7l arm ;;
    i386) cross i386 i686-linux-gnu i686 i386 ;;
    ppc64el) cross ppc64el powerpc64le-linux-gnu ppc64le ppc64le ;;
    # Big-endian: the demos' text, the checksums and the sounds' samples must
    # come out the same whichever way round a machine stores its bytes.
    s390x) cross s390x s390x-linux-gnu s390x s390x && tests=(journal_tests) ;;
    *)
      echo "replay-everywhere: unknown build $build" >&2
      exit 1
      ;;
  esac
}

# Only the replay tool and the libraries under it are built, each library as
# one source including all of its own (a unity build): the compilers read
# the standard library's headers once a library, not once a source, and the
# code means the same. A build's test programs share those libraries. What
# went wrong is left in <build dir>.configure.log or .build.log; a build
# that ends well writes how long it took to <build dir>.built.
build_replay() {
  local build=$1 dir=$2 started=$SECONDS with_tests=OFF
  describe "$build"
  [ ${#tests[@]} -eq 0 ] || with_tests=ON
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE= \
    -DCMAKE_CXX_COMPILER="$compiler" "${system[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
    -DVOIDRIFT_QT=OFF -DVOIDRIFT_TESTS="$with_tests" -DVOIDRIFT_BENCH=OFF \
    >"$dir.configure.log" 2>&1 || return 1
  cmake --build "$dir" -j "$build_jobs" --target voidrift-replay "${tests[@]}" \
    >"$dir.build.log" 2>&1 || return 1
  echo "$((SECONDS - started))" >"$dir.built"
}

# The builds go side by side, as many at once as there are processors, each
# compiling two sources at a time: alone, a build keeps one processor busy
# while it configures, and most of the rest compiling the one source of its
# largest library.
build_jobs=2
building=()
stop_builds() {
  local pid
  for pid in "${building[@]}"; do kill "$pid" 2>/dev/null || true; done
}

mkdir -p "$builds_root"
if [[ " $steps " == *" build "* ]]; then
  trap stop_builds EXIT
  for build in "${builds[@]}"; do
    dir="$builds_root/$build"
    rm -f "$dir.built" "$dir.configure.log" "$dir.build.log"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    build_replay "$build" "$dir" &
    building+=($!)
  done
  for pid in "${building[@]}"; do wait "$pid" || true; done
  building=()
  trap - EXIT
  build_failures=0
  for build in "${builds[@]}"; do
    dir="$builds_root/$build"
    if [ -f "$dir.built" ]; then
      echo "$build: built in $(cat "$dir.built") s"
      continue
    fi
    build_failures=$((build_failures + 1))
    log="$dir.configure.log"
    [ -f "$dir.build.log" ] && log="$dir.build.log"
    if [ -f "$log" ]; then tail -n 60 "$log" >&2; fi
    echo "replay-everywhere: the $build build failed; its log is $log" >&2
  done
  [ "$build_failures" -eq 0 ] || exit 1
fi
[[ " $steps " == *" replay "* ]] || exit 0

# Replays every demo with one build. Writes a "<demo> <result>" line per demo
# to <build dir>.results, what went wrong to <build dir>.problems, and how
# long it took to <build dir>.took.
replay_all() {
  local build=$1 dir=$2 started=$SECONDS demo name summary output status outcome
  describe "$build"
  for demo in "${demos[@]}"; do
    name="$(basename "$demo" .demo)"
    summary="$demo_dir/$name.summary"
    output="$dir/$name.replay"
    status=0
    # shellcheck disable=SC2086 # the runner is a command with its options
    $runner "$dir/app/voidrift-replay" "$demo" >"$output" 2>"$output.errors" || status=$?
    # shellcheck disable=SC2086
    $runner "$dir/app/voidrift-replay" --cues "$demo" >"$output.cues" 2>>"$output.errors" || true
    if [ "$status" -ne 0 ]; then
      outcome="status $status"
    elif ! [ -f "$summary" ]; then
      outcome="no summary"
    elif ! cmp -s "$output" "$summary"; then
      outcome="summary differs"
    elif ! cmp -s "$output.cues" "$demo_dir/$name.cues"; then
      outcome="cues differ"
    else
      outcome="0"
    fi
    echo "$name $outcome" >>"$dir.results.partial"
    if [ "$outcome" != 0 ]; then
      {
        echo "replay-everywhere: $build, $name: $outcome"
        head -n 5 "$output.errors" "$output" || true
      } >>"$dir.problems"
    fi
  done
  echo "$((SECONDS - started))" >"$dir.took"
  mv "$dir.results.partial" "$dir.results"
}

# Runs one build's test programs, each under the build's runner. Writes a
# "<program> <result>" line per program to <build dir>.tested, the failed
# tests to <build dir>.problems.tests and how long they took to
# <build dir>.tests.took.
test_all() {
  local build=$1 dir=$2 started=$SECONDS program log status outcome
  describe "$build"
  for program in "${tests[@]}"; do
    log="$dir/$program.log"
    status=0
    # The tests make their scratch directories under the working directory.
    # shellcheck disable=SC2086 # the runner is a command with its options
    (cd "$dir/tests" && $runner "./$program") >"$log" 2>&1 || status=$?
    outcome=0
    if [ "$status" -ne 0 ]; then
      outcome="status $status"
      {
        echo "replay-everywhere: $build, $program: $outcome; its log is $log"
        grep -E '^\[  FAILED  \]|Failure$' "$log" | head -n 20 || tail -n 5 "$log"
      } >>"$dir.problems.tests"
    fi
    echo "$program $outcome" >>"$dir.tested.partial"
  done
  echo "$((SECONDS - started))" >"$dir.tests.took"
  mv "$dir.tested.partial" "$dir.tested"
}

# Each replay and each test program is one process: as many builds replay,
# and test, at once as there are processors. The tests start first, as
# one build's take longer than its replays.
replaying=()
stop_replays() {
  local pid
  for pid in "${replaying[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_replays EXIT
programs=()
for build in "${builds[@]}"; do
  dir="$builds_root/$build"
  rm -f "$dir.results" "$dir.results.partial" "$dir.problems" "$dir.took" \
    "$dir.tested" "$dir.tested.partial" "$dir.problems.tests" "$dir.tests.took"
  if ! [ -x "$dir/app/voidrift-replay" ]; then
    echo "replay-everywhere: $dir holds no voidrift-replay; build it first" >&2
    exit 1
  fi
  describe "$build"
  for program in "${tests[@]}"; do
    if ! [ -x "$dir/tests/$program" ]; then
      echo "replay-everywhere: $dir holds no $program; build it first" >&2
      exit 1
    fi
    [[ " ${programs[*]} " == *" $program "* ]] || programs+=("$program")
  done
  if [ ${#tests[@]} -gt 0 ]; then
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    test_all "$build" "$dir" &
    replaying+=($!)
  fi
done
for build in "${builds[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  replay_all "$build" "$builds_root/$build" &
  replaying+=($!)
done
for pid in "${replaying[@]}"; do wait "$pid" || true; done
replaying=()

columns=()
for demo in "${demos[@]}"; do columns+=("$(basename "$demo" .demo)"); done
columns+=("${programs[@]}")
declare -A result
failures=0
for build in "${builds[@]}"; do
  dir="$builds_root/$build"
  describe "$build"
  for column in "${columns[@]}"; do result[$build,$column]="-"; done
  for demo in "${demos[@]}"; do
    result[$build,$(basename "$demo" .demo)]="not replayed"
  done
  for program in "${tests[@]}"; do result[$build,$program]="not run"; done
  for file in "$dir.results" "$dir.tested"; do
    [ -f "$file" ] || continue
    while read -r name outcome; do
      result[$build,$name]=$outcome
    done <"$file"
  done
  for column in "${columns[@]}"; do
    case ${result[$build,$column]} in
      0 | -) ;;
      *) failures=$((failures + 1)) ;;
    esac
  done
  for file in "$dir.problems" "$dir.problems.tests"; do
    if [ -s "$file" ]; then cat "$file" >&2; fi
  done
  if [ -f "$dir.took" ]; then echo "$build: replayed in $(cat "$dir.took") s"; fi
  if [ -f "$dir.tests.took" ]; then echo "$build: tested in $(cat "$dir.tests.took") s"; fi
done

echo
printf '%-14s' "build"
for column in "${columns[@]}"; do printf ' %-18s' "$column"; done
echo
for build in "${builds[@]}"; do
  printf '%-14s' "$build"
  for column in "${columns[@]}"; do printf ' %-18s' "${result[$build,$column]}"; done
  echo
done

if [ "$failures" -ne 0 ]; then
  echo "replay-everywhere: $failures replays or test programs failed" >&2
  exit 1
fi
