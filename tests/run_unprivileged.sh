#!/bin/sh
# Usage: run_unprivileged.sh TEST_PROGRAM [ARGUMENTS...]
#
# Runs a GoogleTest program as a user the file system holds to its
# permissions. Root may write anywhere, so a test of a file that cannot be
# written skips itself under root; run as root (as CI is), this runs the
# program as nobody instead, from a copy in a scratch directory that user
# can reach. It fails unless at least one test ran and none was skipped, so
# the path under test cannot quietly go untested.
set -eu

if [ "$(id -u)" -eq 0 ]; then
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  chmod 0755 "$scratch"
  mkdir "$scratch/tmp"
  chown nobody:nogroup "$scratch/tmp"
  cp "$1" "$scratch/program"
  shift
  set -- setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env TMPDIR="$scratch/tmp" "$scratch/program" "$@"
  cd "$scratch/tmp"
fi

status=0
output="$("$@" 2>&1)" || status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
  exit "$status"
fi
if printf '%s\n' "$output" | grep -q '^\[  SKIPPED \]'; then
  echo "A test was skipped: it did not run as an unprivileged user." >&2
  exit 1
fi
if ! printf '%s\n' "$output" | grep -q '^\[  PASSED  \] [1-9]'; then
  echo "No test ran." >&2
  exit 1
fi
