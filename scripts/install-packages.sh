#!/usr/bin/env bash
# Installs, from Debian's archive, whichever of the named packages are missing.
# Used by run.sh and test.sh so that a fresh Debian 12 machine needs nothing
# done by hand. Installs nothing when every package is present.
set -euo pipefail

missing=()
for package in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine often runs unattended-upgrades at first boot: wait for
# its lock rather than fail at once, and say so, since the wait is long.
lock_wait=(-o DPkg::Lock::Timeout=600)
if command -v fuser >/dev/null 2>&1 &&
  fuser /var/lib/dpkg/lock-frontend /var/lib/apt/lists/lock >/dev/null 2>&1; then
  echo "Another package manager is running; waiting for it to finish (up to 10 minutes)"
fi
if ! "${as_root[@]}" apt-get "${lock_wait[@]}" update ||
  ! "${as_root[@]}" apt-get "${lock_wait[@]}" install -y "${missing[@]}"; then
  echo "FAILED: the packages could not be installed: ${missing[*]}" >&2
  exit 1
fi
