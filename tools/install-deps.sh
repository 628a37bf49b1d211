#!/usr/bin/env bash
# Installs the Debian packages of packages.txt that are not installed yet.
# Uses sudo when not root; installs nothing that is already present.
# With --arm64 it also installs the "arm64:" lines (the cross compiler, the emulator and the
# arm64 libraries), adding arm64 to dpkg's architectures first when it is not there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
list="$here/packages.txt"

arm64=false
case "${1:-}" in
  "") ;;
  --arm64) arm64=true ;;
  *) echo "usage: $0 [--arm64]" >&2; exit 2 ;;
esac

native=$(dpkg --print-architecture)

# "name" means the machine's own architecture (or an architecture-independent package);
# "name:arch" that architecture. Once a second architecture is added, dpkg-query reports every
# installed copy of a name, so the copies are told apart by their architecture.
installed() {
  local name=${1%%:*} want=$native
  [[ $1 == *:* ]] && want=${1#*:}
  dpkg-query -W -f='${Architecture} ${Status}\n' "$name" 2>/dev/null |
    grep -Eqx "($want|all) install ok installed"
}

missing=()
while read -r pkg; do
  pkg=${pkg%%#*}
  pkg=$(echo "$pkg" | xargs)
  [ -z "$pkg" ] && continue
  if [[ $pkg == arm64:* ]]; then
    $arm64 || continue
    pkg=$(echo "${pkg#arm64:}" | xargs)
  fi
  installed "$pkg" || missing+=("$pkg")
done < "$list"

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
if $arm64 && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding arm64 to dpkg's architectures (multiarch) for the arm64 libraries"
  $sudo dpkg --add-architecture arm64
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
