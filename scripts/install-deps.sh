#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need.
# Idempotent: only missing packages are installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache mold clang
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins qt6-translations-l10n
  libsqlcipher-dev libicu-dev libpq-dev libssl-dev
  libkainjow-mustache-dev libminizip-dev zlib1g-dev
  mdbtools-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  postgresql
  poppler-utils fonts-dejavu-core fonts-liberation2 cups-client xdg-utils
  xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
