#!/usr/bin/env bash
# Installs the Debian packages Brevann needs to build, run and test.
# Packages already present are skipped; the package index is refreshed only
# when something has to be installed. With --fuzz it also installs clang and
# its libFuzzer runtime for scripts/fuzz.sh.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache lld clang-format
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlcipher-dev sqlcipher
  libzip-dev zlib1g-dev unzip
  libhunspell-dev hunspell-en-us
  googletest libgtest-dev
  xvfb xauth x11-utils imagemagick
  fonts-dejavu-core
  oxygen-icon-theme
  libreoffice-writer-nogui poppler-utils
)
if [ "${1:-}" = --fuzz ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
else
  SUDO=(sudo)
fi
echo "Installing: ${missing[*]}" >&2
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
