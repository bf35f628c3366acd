#!/usr/bin/env bash
# Builds Brevann and runs the whole test suite headless, with HOME and the
# XDG folders in a temporary folder so no real user file is touched.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh

scratch=$(mktemp -d "${TMPDIR:-/tmp}/brevann-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home/.config" "$scratch/home/.local/share" "$scratch/home/.cache" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
export QT_QPA_PLATFORM=offscreen

ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
