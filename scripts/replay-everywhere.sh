#!/usr/bin/env bash
# Builds voidrift-replay in every way the game must compute alike: for arm64
# and i386 with Debian's cross compilers and Debian's packaging flags (run
# under qemu-user), and natively at -O0, -O2, -Os (the level the desktop
# game and its package are built at) and at -O3 for x86-64-v3 CPUs, with g++
# and with clang. Each build replays every demo of DEMO_DIR
# (default tests/golden) and must end with status 0 and print exactly the
# recorded summary <name>.summary beside <name>.demo, and with --cues the
# recorded cue list <name>.cues, which pins the sounds' samples too. Prints
# a table of build x demo -> status; exits 1 if any replay differs.
#
# Usage: scripts/replay-everywhere.sh [--build-only | --no-build] [DEMO_DIR]
# VOIDRIFT_REPLAY_BUILDS="arm64 i386 ..." picks some of the builds.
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
all_builds="gcc-O0 clang-O0 clang-O2 gcc-Os gcc-O3-v3 clang-O3-v3 arm64 i386"
read -r -a builds <<<"${VOIDRIFT_REPLAY_BUILDS:-$all_builds}"

shopt -s nullglob
demos=("$demo_dir"/*.demo)
if [ ${#demos[@]} -eq 0 ]; then
  echo "replay-everywhere: no demos in $demo_dir" >&2
  exit 1
fi

# Debian's packaging flags for the architecture the build is for.
debian_flags() {
  local arch=$1 kind=$2
  DEB_HOST_ARCH="$arch" DEB_BUILD_OPTIONS="" dpkg-buildflags --get "$kind"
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

# Sets compiler, flags, linker flags and runner for one build.
describe() {
  local build=$1
  compiler=g++ system=() flags="" link_flags="" runner=""
  case $build in
    gcc-O0) flags="-O0" ;;
    clang-O0) compiler=clang++ flags="-O0" ;;
    clang-O2) compiler=clang++ flags="-O2" ;;
    gcc-Os) flags="-Os" ;;
    gcc-O3-v3) flags="-O3 -march=x86-64-v3" runner="$(v3_runner)" ;;
    clang-O3-v3) compiler=clang++ flags="-O3 -march=x86-64-v3" runner="$(v3_runner)" ;;
    arm64)
      compiler=aarch64-linux-gnu-g++
      system=(-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64)
      flags="$(debian_flags arm64 CPPFLAGS) $(debian_flags arm64 CXXFLAGS)"
      link_flags="$(debian_flags arm64 LDFLAGS)"
      runner="qemu-aarch64 -L /usr/aarch64-linux-gnu"
      ;;
    i386)
      compiler=i686-linux-gnu-g++
      system=(-DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=i686)
      flags="$(debian_flags i386 CPPFLAGS) $(debian_flags i386 CXXFLAGS)"
      link_flags="$(debian_flags i386 LDFLAGS)"
      runner="qemu-i386 -L /usr/i686-linux-gnu"
      ;;
    *)
      echo "replay-everywhere: unknown build $build" >&2
      exit 1
      ;;
  esac
}

# Only the replay tool and the libraries under it are built, each library as
# one source including all of its own (a unity build): the compilers read
# the standard library's headers once a library, not once a source, and the
# code means the same.
build_replay() {
  local build=$1 dir=$2
  describe "$build"
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE= \
    -DCMAKE_CXX_COMPILER="$compiler" "${system[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
    -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
    -DVOIDRIFT_QT=OFF -DVOIDRIFT_TESTS=OFF -DVOIDRIFT_BENCH=OFF >"$dir.configure.log" 2>&1 || {
    cat "$dir.configure.log" >&2
    return 1
  }
  cmake --build "$dir" -j "$jobs" --target voidrift-replay >"$dir.build.log" 2>&1 || {
    tail -n 60 "$dir.build.log" >&2
    return 1
  }
}

mkdir -p "$builds_root"
if [[ " $steps " == *" build "* ]]; then
  for build in "${builds[@]}"; do
    dir="$builds_root/$build"
    started=$SECONDS
    if ! build_replay "$build" "$dir"; then
      echo "replay-everywhere: the $build build failed; its log is $dir.build.log" >&2
      exit 1
    fi
    echo "$build: built in $((SECONDS - started)) s"
  done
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

# Each replay is one process: as many builds replay at once as there are
# processors.
replaying=()
stop_replays() {
  local pid
  for pid in "${replaying[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_replays EXIT
for build in "${builds[@]}"; do
  dir="$builds_root/$build"
  rm -f "$dir.results" "$dir.results.partial" "$dir.problems" "$dir.took"
  if ! [ -x "$dir/app/voidrift-replay" ]; then
    echo "replay-everywhere: $dir holds no voidrift-replay; build it first" >&2
    exit 1
  fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  replay_all "$build" "$dir" &
  replaying+=($!)
done
for pid in "${replaying[@]}"; do wait "$pid" || true; done
replaying=()

declare -A result
failures=0
for build in "${builds[@]}"; do
  dir="$builds_root/$build"
  for demo in "${demos[@]}"; do
    result[$build,$(basename "$demo" .demo)]="not replayed"
  done
  if [ -f "$dir.results" ]; then
    while read -r name outcome; do
      result[$build,$name]=$outcome
    done <"$dir.results"
  fi
  for demo in "${demos[@]}"; do
    [ "${result[$build,$(basename "$demo" .demo)]}" = 0 ] || failures=$((failures + 1))
  done
  if [ -s "$dir.problems" ]; then cat "$dir.problems" >&2; fi
  if [ -f "$dir.took" ]; then echo "$build: replayed in $(cat "$dir.took") s"; fi
done

echo
printf '%-14s' "build"
for demo in "${demos[@]}"; do
  printf ' %-18s' "$(basename "$demo" .demo)"
done
echo
for build in "${builds[@]}"; do
  printf '%-14s' "$build"
  for demo in "${demos[@]}"; do
    printf ' %-18s' "${result[$build,$(basename "$demo" .demo)]}"
  done
  echo
done

if [ "$failures" -ne 0 ]; then
  echo "replay-everywhere: $failures replays differ from their recording" >&2
  exit 1
fi
