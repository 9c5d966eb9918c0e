#!/usr/bin/env bash
# Runs the whole test run as CI does, RUNS times in a row (5 by default), each
# on a fresh clone of this checkout's HEAD while a second fresh clone builds
# and tests the main stage over and over beside it, at the same priority: the
# load a maintainer's machine has with another build going. Stops at the
# first run that fails, and prints each run's time and status. Commit first:
# the clones take HEAD, not the working tree.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=${1:-5}
work="$(mktemp -d "${TMPDIR:-/tmp}/voidrift-under-load.XXXXXX")"
echo "Runs under load in $work (each run's log: run-N.log)"

load_pid=""
stop_load() {
  if [ -n "$load_pid" ]; then
    kill -- "-$load_pid" 2>/dev/null || true
    wait "$load_pid" 2>/dev/null || true
    load_pid=""
  fi
}
trap stop_load EXIT

git clone -q "$root" "$work/beside"
for run in $(seq 1 "$runs"); do
  rm -rf "$work/run"
  git clone -q "$root" "$work/run"
  # A build from nothing, again and again, for as long as the run lasts.
  set -m
  (cd "$work/beside" && while true; do
    rm -rf build
    ./test.sh main >"$work/beside.log" 2>&1 || true
  done) &
  load_pid=$!
  set +m
  started=$SECONDS
  status=0
  (cd "$work/run" && CI=true bash .ci/run) >"$work/run-$run.log" 2>&1 || status=$?
  stop_load
  echo "run $run of $runs: status $status after $((SECONDS - started)) s"
  if [ "$status" -ne 0 ]; then
    tail -n 30 "$work/run-$run.log"
    exit "$status"
  fi
done
echo "All $runs runs passed under load."
