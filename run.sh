#!/usr/bin/env bash
# Builds Brevann and runs it. Until the main window lands, this lists the
# cards of the sample card file with brevann-cli.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/build.sh
if [ $# -gt 0 ]; then
  exec build/bin/brevann-cli list "$1"
fi
sample=$(build/bin/brevann-cli sample-path)
exec build/bin/brevann-cli list "$sample"
