#!/usr/bin/env bash
# Installs what the build and the tests need, builds, and runs every test
# headless, in stages:
#
#   web         the browser build: its unit tests and the golden demos under node
#   browser     the page in headless Chromium, and demos crossing between page and desktop
#   main        the main build's tests: unit, Qt driver, soak, sine and cosine, golden demos
#   e2e         the player's-eye tests: the real game in Xvfb, played with xdotool
#   everywhere  the golden demos replayed on arm64, armhf, i386, ppc64el and s390x under
#               QEMU, and natively at -O0, -O2, -Os and -O3 -march=x86-64-v3 with g++ and
#               clang; the demos' recorder, reader and checksums tested on s390x
#   deb         the Debian package through the validators, and installed as a player does
#   asan        unit tests, soak and golden demos under AddressSanitizer and UBSan
#   fuzz        the outline loader and demo reader under libFuzzer, 30 s each
#
# ./test.sh runs every stage; ./test.sh STAGE... runs the ones named, building
# only what they need; ./test.sh --list prints the stages. Each part of a
# stage prints its time when it ends, and a table of them closes the run. Any
# failure fails the run, and the last lines name the stage it came from.
#
# The browser and player's-eye tests play in real time and leave the
# processors mostly idle. So the run builds the browser build and runs its
# tests, then plays those two stages in the background, one after the
# other, while the foreground compiles every other stage's build at a lower
# priority; no other test runs beside them. Their output is printed whole,
# under their own heading, once each ends. The other stages' tests follow.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"

all_stages=(web browser main e2e everywhere deb asan fuzz)
declare -A stage_titles=(
  [web]="The browser build: unit tests and golden demos under node"
  [browser]="The page in headless Chromium, and demos crossing between page and desktop"
  [main]="Main build: unit, Qt driver, soak, sine and cosine, and golden demo tests"
  [e2e]="Player's-eye tests: the real game in Xvfb"
  [everywhere]="Golden demos replayed on arm64, armhf, i386, ppc64el and big-endian s390x under QEMU, and natively at -O0, -O2, -Os and -O3 -march=x86-64-v3 with g++ and clang; the demos' unit tests on s390x"
  [deb]="Debian package, desktop entry and metainfo"
  [asan]="Unit tests, soak and golden demos under AddressSanitizer and UndefinedBehaviorSanitizer"
  [fuzz]="Outline loader and demo reader under libFuzzer for 30 s each"
)

usage() {
  echo "Usage: ./test.sh [STAGE...]   (no stage: every one)"
  echo "The stages, in the order a full run takes them:"
  local stage
  for stage in "${all_stages[@]}"; do
    printf '  %-11s %s\n' "$stage" "${stage_titles[$stage]}"
  done
}

declare -A wanted=()
if [ $# -eq 0 ]; then
  for stage in "${all_stages[@]}"; do wanted[$stage]=1; done
else
  for stage in "$@"; do
    case $stage in
      -l | --list | -h | --help)
        usage
        exit 0
        ;;
    esac
    if [ -z "${stage_titles[$stage]+set}" ]; then
      echo "test.sh: no stage named \"$stage\"" >&2
      usage >&2
      exit 2
    fi
    wanted[$stage]=1
  done
fi
wants() { [ -n "${wanted[$1]+set}" ]; }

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

# em++ runs JavaScript tools that look for their modules (acorn) in Debian's
# node folder, which a node from elsewhere on the PATH does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

logs="$root/build/test-logs"
mkdir -p "$logs"
rm -f "$logs"/*

# ---------------------------------------------------------------------------
# Parts of stages, and their times.

current_stage="" current_part="" part_started=0 part_processor=0 failed_stage=""
declare -A stage_times=()
stage_order=()

# Sets processor_ms to the processor time of the commands this shell
# has run and waited for: unlike the time on the clock, it hardly grows on a
# machine busy with other work. Run in this shell, not in $(...), where times
# would report the subshell's.
processor_ms=0
note_processor_ms() {
  local user system file="$logs/times.$BASHPID"
  times >"$file"
  { read -r _ && read -r user system; } <"$file"
  rm -f "$file"
  processor_ms=$(awk -v u="$user" -v s="$system" 'function sec(t, p) {
      split(t, p, "m"); sub("s", "", p[2]); return p[1] * 60 + p[2] }
    BEGIN { printf "%d\n", (sec(u) + sec(s)) * 1000 }')
}

begin() {
  current_stage=$1 current_part=$2 part_started=$SECONDS
  note_processor_ms
  part_processor=$processor_ms
  echo
  if [ "$2" = Tests ]; then
    echo "=== [$1] Tests: ${stage_titles[$1]} (${SECONDS} s since start)"
  else
    echo "=== [$1] $2 (${SECONDS} s since start)"
  fi
}

note_time() {
  if [ -n "${stage_times[$1]+set}" ]; then
    stage_times[$1]+=", $2"
  else
    stage_order+=("$1")
    stage_times[$1]=$2
  fi
}

end() {
  local took=$((SECONDS - part_started)) verb=passed
  note_processor_ms
  local processor=$(((processor_ms - part_processor + 500) / 1000))
  [ "$current_part" = Tests ] || verb=done
  echo "--- [$current_stage] ${current_part,,} $verb in $took s, $processor s of processor time (${SECONDS} s since start)"
  note_time "$current_stage" "${current_part,,} $took s ($processor s of processor)"
  current_stage="" current_part=""
}

# ---------------------------------------------------------------------------
# The real-time stages in the background. They run one after the other in a
# process group of their own, each into its log; a file per stage tells the
# foreground when it started and how it ended.

lane_pid=""
lane_stages=()

lane_running() {
  [ -n "$lane_pid" ] && kill -0 "$lane_pid" 2>/dev/null
}

# Whether a background stage plays, or is about to (not waiting for its
# build).
lane_playing() {
  local stage
  for stage in "${lane_stages[@]}"; do
    if [ -e "$logs/$stage.ready" ] && ! [ -e "$logs/$stage.ended" ]; then
      lane_running
      return
    fi
  done
  return 1
}

# Compiling while the background plays yields the processors to it. Tests
# never run beside it.
yielding() {
  if lane_playing; then
    nice -n 10 "$@"
  else
    "$@"
  fi
}

build() {
  yielding cmake --build "$@"
}

# Runs in the background: each stage named, after the ones before it
# passed. A stage waits for the file $logs/STAGE.ready, which the foreground
# writes once what the stage plays is built.
run_lane() {
  local stage status processor
  for stage in "$@"; do
    until [ -e "$logs/$stage.ready" ]; do sleep 1; done
    echo "$SECONDS" >"$logs/$stage.started"
    note_processor_ms
    processor=$processor_ms
    status=0
    # Apart, so that the first command to fail ends the stage.
    "${stage}_tests" >"$logs/$stage.log" 2>&1 </dev/null &
    wait $! || status=$?
    note_processor_ms
    echo "$status $SECONDS $(((processor_ms - processor + 500) / 1000))" >"$logs/$stage.ended"
    [ "$status" -eq 0 ] || return "$status"
  done
}

start_lane() {
  [ $# -gt 0 ] || return 0
  lane_stages=("$@")
  echo
  echo "--- [$*] will play in the background; the output of each follows once it ends"
  set -m
  run_lane "$@" &
  lane_pid=$!
  set +m
}

ready() {
  touch "$logs/$1.ready"
}

# One line on the background stage playing now: how long it has played,
# and how many of its tests have passed (unittest's "... ok", CTest's
# "Passed").
lane_progress() {
  local stage started passed
  for stage in "${lane_stages[@]}"; do
    [ -e "$logs/$stage.started" ] && ! [ -e "$logs/$stage.ended" ] || continue
    started=$(cat "$logs/$stage.started")
    passed=$(grep -cE '\.\.\. ok$|  Passed +[0-9.]+ sec' "$logs/$stage.log" 2>/dev/null || true)
    echo "--- [$stage] still playing: ${passed:-0} tests passed in $((SECONDS - started)) s (${SECONDS} s since start)"
  done
}

# Prints the background stages that ended, in order; with "all", waits for
# every one. The first that failed fails the run.
collect_lane() {
  local wait_all=${1:-} stage status started ended processor
  while [ ${#lane_stages[@]} -gt 0 ]; do
    stage=${lane_stages[0]}
    if ! [ -e "$logs/$stage.ended" ]; then
      [ "$wait_all" = all ] || break
      if ! lane_running; then
        echo "test.sh: the background stages ended before [$stage] did" >&2
        exit 1
      fi
      echo
      echo "--- waiting for [${lane_stages[*]}] in the background (${SECONDS} s since start)"
      local waited=0
      until [ -e "$logs/$stage.ended" ] || ! lane_running; do
        sleep 1
        waited=$((waited + 1))
        # A wait of minutes with no word looks like a hang.
        [ $((waited % 30)) -ne 0 ] || lane_progress
      done
      continue
    fi
    read -r status ended processor <"$logs/$stage.ended"
    started=$(cat "$logs/$stage.started")
    echo
    echo "=== [$stage] Tests: ${stage_titles[$stage]} (played in the background from $started s to $ended s since start)"
    cat "$logs/$stage.log"
    lane_stages=("${lane_stages[@]:1}")
    if [ "$status" -ne 0 ]; then
      echo "--- [$stage] tests FAILED with status $status after $((ended - started)) s" >&2
      current_stage="" failed_stage=$stage
      exit 1
    fi
    echo "--- [$stage] tests passed in $((ended - started)) s in the background, $processor s of processor time"
    note_time "$stage" "tests $((ended - started)) s in the background ($processor s of processor)"
  done
  if [ -n "$lane_pid" ] && ! lane_running; then
    wait "$lane_pid" || true
    lane_pid=""
  fi
}

on_exit() {
  local status=$?
  if lane_running; then
    kill -- "-$lane_pid" 2>/dev/null || true
    echo "test.sh: stopped the background stages [${lane_stages[*]}]; their logs are in $logs" >&2
  fi
  [ "$status" -ne 0 ] || return 0
  if [ -n "$current_stage" ]; then
    failed_stage=$current_stage
    echo "--- [$current_stage] ${current_part,,} FAILED after $((SECONDS - part_started)) s" >&2
  fi
  echo >&2
  case $status in
    130 | 143) echo "test.sh: STOPPED by a signal${failed_stage:+ in [$failed_stage]} (${SECONDS} s since start)" >&2 ;;
    *) echo "test.sh: FAILED${failed_stage:+ in [$failed_stage]} (${SECONDS} s since start)" >&2 ;;
  esac
}
trap on_exit EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# ---------------------------------------------------------------------------
# The builds, each configured once. A stage builds only what it runs.

declare -A configured=()

# Each target compiles as a few sources, each including up to eight of its
# own (a unity build): the compilers read the standard library's, Qt's and
# Google Test's headers once a batch, not once a source, and the code means
# the same (the golden demos replay exactly from it). Eight, not all of a
# target in one: the unit tests would be one source compiling on one
# processor while the other waits.
unity=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=8)

# Not the browser build's libraries: the functions Asyncify instruments in
# the page are listed by name, and a unity build names the lambdas and
# inlines otherwise. Its unit tests are unity-built as everywhere.
configure_web() {
  [ -z "${configured[web]+set}" ] || return 0
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DVOIDRIFT_TESTS=ON \
    -DVOIDRIFT_WERROR="$werror"
  configured[web]=1
}

# The main build: the game with its Qt window, every test and benchmark.
# Its debugging information is -g1's, as the sanitizers' build's (below):
# functions, files and lines; the rest of -g (variables, types) serves only
# a debugger, changes no instruction, and cost a quarter of the time
# compiling the Qt driver took.
configure_main() {
  [ -z "${configured[main]+set}" ] || return 0
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" "${unity[@]}" \
    -DVOIDRIFT_WERROR="$werror"
  configured[main]=1
}

# ---------------------------------------------------------------------------
# The stages: STAGE_build builds what STAGE_tests runs.

web_build() {
  configure_web
  build build/web -j "$jobs" --target voidrift-page voidrift-replay unit_tests
}

web_tests() {
  # The golden demos replay under WebAssembly exactly as natively: status 0
  # and the very summary and cue list (the sounds' checksums among them)
  # recorded beside each. Each node is one process: the demos replay beside
  # the unit tests.
  local golden_log="$logs/web-golden.log" golden_status=0
  (
    if [ -d tests/golden ]; then
      for demo in tests/golden/*.demo; do
        expected="${demo%.demo}.summary"
        if ! node build/web/app/voidrift-replay.js "$demo" | diff -u "$expected" - ||
          ! node build/web/app/voidrift-replay.js --cues "$demo" | diff -u "${demo%.demo}.cues" -; then
          echo "The golden demo $demo replays differently under WebAssembly." >&2
          exit 1
        fi
        echo "$demo: replayed exactly under WebAssembly"
      done
    else
      echo "tests/golden is absent: no golden demo to replay under WebAssembly yet"
    fi
  ) >"$golden_log" 2>&1 &
  local golden_pid=$!
  local unit_status=0
  ctest --test-dir build/web --output-on-failure || unit_status=$?
  wait "$golden_pid" || golden_status=$?
  cat "$golden_log"
  [ "$unit_status" -eq 0 ] && [ "$golden_status" -eq 0 ]
}

# The page, and the demos that cross between the page and a native replay:
# the main build's, which the main build's own golden tests hold to the
# recorded summaries.
browser_build() {
  if ! wants web; then
    configure_web
    build build/web -j "$jobs" --target voidrift-page
  fi
  configure_main
  build build/test -j "$jobs" --target voidrift-replay
}

browser_tests() {
  # Debian's selenium belongs to Debian's python.
  cd "$root/tests/web"
  VOIDRIFT_WEB_SITE="$root/build/web/site" \
    VOIDRIFT_NATIVE_REPLAY="$root/build/test/app/voidrift-replay" \
    /usr/bin/python3 -B -m unittest -v test_page test_page_sound test_page_storage test_page_devices \
    test_cross_replay test_page_faults test_page_offline
}

# Everything, the benchmarks and the golden demo recorder among them, so
# that each still compiles.
main_build() {
  configure_main
  build build/test -j "$jobs"
}

# The player's-eye tests are the e2e stage.
main_tests() {
  ctest --test-dir build/test -LE e2e --output-on-failure -j "$jobs"
}

e2e_build() {
  configure_main
  build build/test -j "$jobs" --target test_programs
}

# The player's-eye tests watch the real frame rate: CTest runs them one at a
# time (RUN_SERIAL), and no other test runs beside them.
e2e_tests() {
  ctest --test-dir "$root/build/test" -L e2e --output-on-failure
}

everywhere_build() {
  yielding scripts/replay-everywhere.sh --build-only
}

everywhere_tests() {
  scripts/replay-everywhere.sh --no-build
}

deb_build() {
  yielding scripts/build-deb.sh
}

deb_tests() {
  deb="$(ls "$root"/build/package/voidrift_*.deb)"
  lintian --fail-on error,warning "$deb"
  # The game loads OpenAL at run time, which dpkg-shlibdeps cannot see.
  if ! dpkg-deb -f "$deb" Depends | grep -qw libopenal1; then
    echo "the package does not depend on libopenal1" >&2
    return 1
  fi
  unpacked="$root/build/package/unpacked"
  rm -rf "$unpacked"
  dpkg-deb -x "$deb" "$unpacked"
  application_id="$(sed -nE 's/^set\(VOIDRIFT_APPLICATION_ID ([^ )]+)\)$/\1/p' CMakeLists.txt)"
  # desktop-file-validate reports warnings on its output with a status of 0.
  entry_problems="$(desktop-file-validate "$unpacked/usr/share/applications/$application_id.desktop")"
  if [ -n "$entry_problems" ]; then
    echo "$entry_problems" >&2
    return 1
  fi
  appstreamcli validate --no-net --strict "$unpacked/usr/share/metainfo/$application_id.metainfo.xml"
  # The installed game, started by its desktop entry's command, plays in a
  # scratch data directory and reports the project's version.
  project_version="$(sed -nE 's/^project\(voidrift VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)"
  (cd tests/install && VOIDRIFT_INSTALLED_ROOT="$unpacked" VOIDRIFT_VERSION="$project_version" \
    python3 -B -m unittest -v test_installed_game)
}

# Only the programs its tests run: the sanitizers check the game as the tests
# drive it.
asan_build() {
  # GCC leaves float-to-integer overflow out of -fsanitize=undefined; the game
  # converts floats to 16-bit numbers all over, so it is asked for here.
  # A sanitizer's report names functions, files and lines, inlined calls
  # among them, all of which -g1 keeps; the rest of -g (variables, types)
  # serves only a debugger, changes no instruction and costs a fifth of
  # this build's time. -O1 is what the sanitizers' authors advise: every
  # access is still checked, and the compiler spends a fraction of -O2's
  # time; -O2's code is the main build's, and -O0 to -O3 replay the golden
  # demos in the everywhere stage.
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" "${unity[@]}" \
    -DVOIDRIFT_SANITIZE=ON -DVOIDRIFT_QT=OFF -DVOIDRIFT_BENCH=OFF \
    -DVOIDRIFT_WERROR="$werror" -DCMAKE_CXX_FLAGS=-fsanitize=float-cast-overflow
  build build/asan -j "$jobs" --target test_programs
}

asan_tests() {
  ctest --test-dir build/asan --output-on-failure -j "$jobs"
}

fuzz_build() {
  CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${unity[@]}" \
    -DVOIDRIFT_FUZZ=ON -DVOIDRIFT_QT=OFF -DVOIDRIFT_BENCH=OFF
  build build/fuzz -j "$jobs" --target outline_loader_fuzz demo_reader_fuzz
}

# New inputs go to build/fuzz/<target>/corpus; the seeds under tests/fuzz
# stay as they are. A crash, hang, sanitizer report or growth past 256 MB
# leaves its input in the target's artifacts/. AddressSanitizer keeps
# freed memory aside to catch its use, 256 MB of it by default: a smaller
# store leaves the limit to measure what the target itself holds (about
# 60 MB at its peak). The paths are absolute because the targets work
# in scratch directories.
fuzz_one() {
  local target=$1 seeds=$2
  local fuzz_dir="$root/build/fuzz/$target"
  mkdir -p "$fuzz_dir/corpus" "$fuzz_dir/artifacts"
  ASAN_OPTIONS="$ASAN_OPTIONS:quarantine_size_mb=16" \
    "$root/build/fuzz/tests/$target" -max_total_time=30 -timeout=5 -rss_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix="$fuzz_dir/artifacts/" \
    "$fuzz_dir/corpus" "$seeds" >"$fuzz_dir/fuzz.log" 2>&1
}

fuzz_report() {
  local target=$1 status=$2
  local fuzz_dir="$root/build/fuzz/$target"
  echo "$target:"
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$fuzz_dir/fuzz.log"
    echo "The fuzzer failed: its input is in $fuzz_dir/artifacts/, its log in $fuzz_dir/fuzz.log." >&2
    return 1
  fi
  grep -E '^(#[0-9]+[[:space:]]+DONE|Done|stat::number_of_executed_units|stat::peak_rss_mb)' \
    "$fuzz_dir/fuzz.log"
}

# Each fuzzer is one process: with two processors they run side by side,
# each on a processor of its own for its 30 s.
fuzz_tests() {
  local outline_status=0 demo_status=0
  if [ "$jobs" -ge 2 ]; then
    fuzz_one outline_loader_fuzz "$root/tests/fuzz/corpus" &
    local outline_pid=$!
    fuzz_one demo_reader_fuzz "$root/tests/fuzz/demo_corpus" || demo_status=$?
    wait "$outline_pid" || outline_status=$?
  else
    fuzz_one outline_loader_fuzz "$root/tests/fuzz/corpus" || outline_status=$?
    fuzz_one demo_reader_fuzz "$root/tests/fuzz/demo_corpus" || demo_status=$?
  fi
  fuzz_report outline_loader_fuzz "$outline_status"
  fuzz_report demo_reader_fuzz "$demo_status"
}

# ---------------------------------------------------------------------------
# The run.

part() {
  local stage=$1 part=$2 function=$3
  collect_lane
  begin "$stage" "$part"
  "$function"
  end
}

if wants web; then
  part web Build web_build
  part web Tests web_tests
fi

# The background: the page, then the player's-eye tests once the main build
# is there.
lane=()
if wants browser; then
  part browser Build browser_build
  lane+=(browser)
fi
if wants browser; then ready browser; fi
wants e2e && lane+=(e2e)
start_lane "${lane[@]}"

if wants main; then
  part main Build main_build
elif wants e2e; then
  part e2e Build e2e_build
fi
if wants e2e; then ready e2e; fi

for stage in everywhere deb asan fuzz; do
  if wants "$stage"; then part "$stage" Build "${stage}_build"; fi
done

# Tests load the processors: the background plays out first.
collect_lane all

for stage in main everywhere deb asan fuzz; do
  if wants "$stage"; then part "$stage" Tests "${stage}_tests"; fi
done

echo
echo "=== Times"
for stage in "${stage_order[@]}"; do
  printf '%-11s %s\n' "$stage" "${stage_times[$stage]}"
done
note_processor_ms
echo "All stages passed in ${SECONDS} s, $(((processor_ms + 500) / 1000)) s of processor time."
