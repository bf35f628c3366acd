#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the tree is not as clang-format
# (with the tree's .clang-format) would write it. Formats nothing itself:
#   clang-format -i FILE...   formats files in place.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/deps.sh installs it)" >&2
  exit 2
fi
bad=0
while IFS= read -r file; do
  if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "$file: not formatted (clang-format -i $file)"
    bad=1
  fi
done < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
exit $bad
