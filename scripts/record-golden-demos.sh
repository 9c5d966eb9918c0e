#!/usr/bin/env bash
# Records every golden demo under tests/golden again, and the summary and
# the cue list beside each: the scripted courses on the headless driver (the same build records
# the same bytes), and one game played in the real window under Xvfb (never
# twice the same). Run it after a change that alters the gameplay or the
# demo format on purpose, and say so in the commit that holds the new demos.
#
# The build goes to build/golden, or to the directory VOIDRIFT_BUILD_DIR
# names (an existing build of the Qt game saves the time of another).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${VOIDRIFT_BUILD_DIR:-$root/build/golden}")"
cd "$root"
golden="$root/tests/golden"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOIDRIFT_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target golden_recorder voidrift-replay voidrift

# Demos left from courses that are gone would keep being replayed.
rm -f "$golden"/*.demo "$golden"/*.summary "$golden"/*.cues

"$build/tests/golden_recorder" --list | while IFS=$'\t' read -r course _; do
  "$build/tests/golden_recorder" "$course" "$golden/$course.demo"
done
python3 -B "$golden/record_in_window.py" "$build/app/voidrift" "$root/data" \
  "$golden/real_window.demo"

# The summary is what the replay prints, run where the demo lies, as the
# golden tests run it; a demo that does not replay exactly is no golden demo.
for demo in "$golden"/*.demo; do
  name="$(basename "$demo" .demo)"
  status=0
  (cd "$golden" && "$build/app/voidrift-replay" "$name.demo") >"$golden/$name.summary" || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$golden/$name.summary" >&2
    echo "$name.demo does not replay exactly (status $status)" >&2
    exit 1
  fi
  # What the game sounds like: its sounds' checksums, and its cues frame by
  # frame, pinned as the summary is.
  (cd "$golden" && "$build/app/voidrift-replay" --cues "$name.demo") >"$golden/$name.cues"
  echo "$name.demo: $(wc -c <"$demo") bytes, $(grep -c '^frame ' "$golden/$name.cues") cues"
  cat "$golden/$name.summary"
done
