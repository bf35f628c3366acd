#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs one target, or each in
# turn, for a number of seconds (default 120).
#   scripts/fuzz.sh [target] [seconds]      target: crd, vcard, delimited, ...
# Findings land in build-fuzz/findings/<target>/; the corpus grows in
# build-fuzz/corpus/<target>/ and is kept between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/deps.sh --fuzz
target=${1:-all}
seconds=${2:-120}
jobs=${FUZZ_BUILD_JOBS:-2}

sanitize="-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=undefined"
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G "Unix Makefiles" -DBREVANN_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-O1 -fno-omit-frame-pointer $sanitize -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize" >/dev/null
fi

all_targets=$(cd fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')
if [ "$target" = all ]; then
  targets=$all_targets
else
  target=${target#fuzz_}
  if ! grep -qx "$target" <<<"$all_targets"; then
    echo "unknown target $target; known: $(echo $all_targets)" >&2
    exit 2
  fi
  targets=$target
fi
cmake --build build-fuzz -j"$jobs" --target brevann-fuzz-seeds $(for t in $targets; do echo "fuzz_$t"; done) \
  -- --no-print-directory >/dev/null

# Seeds: the generated ones and the sample files of the matching format.
# A folder of this run's own, so two runs of the script can fuzz side by side.
seeds=$(mktemp -d "$root/build-fuzz/seeds.XXXXXX")
trap 'rm -rf "$seeds"' EXIT
ASAN_OPTIONS=detect_leaks=0 build-fuzz/bin/brevann-fuzz-seeds "$seeds"
seed_files() {
  local dirs=("$root/tests/data")
  case $1 in
    vcard) find "${dirs[@]}" -name '*.vcf' -size -64k 2>/dev/null ;;
    delimited) find "${dirs[@]}" \( -name '*.csv' -o -name '*.tsv' -o -name '*.txt' \) -size -64k 2>/dev/null ;;
    rtf) find "${dirs[@]}" -name '*.rtf' -size -64k 2>/dev/null ;;
    settings) find "$root/resources" \( -name '*.ini' -o -name '*.styles' \) 2>/dev/null ;;
    *) find "${dirs[@]}" -path "*/$1/*" -type f -size -64k 2>/dev/null ;;
  esac
  [ -d "$seeds/fuzz_$1" ] && find "$seeds/fuzz_$1" -type f
  return 0
}

# Temporary files of the targets stay inside the build folder, also after a crash.
export TMPDIR=$root/build-fuzz/tmp
mkdir -p "$TMPDIR"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
for t in $targets; do
  corpus=build-fuzz/corpus/$t
  findings=build-fuzz/findings/$t
  mkdir -p "$corpus" "$findings"
  seed_files "$t" | while read -r f; do cp -n "$f" "$corpus/" 2>/dev/null || true; done
  echo "== fuzz_$t for ${seconds}s (corpus $corpus)"
  if ! build-fuzz/bin/fuzz_$t "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
       2>&1 | tee "build-fuzz/fuzz_$t.log" | grep -E "^(==|SUMMARY|stat::|Done|INFO: (Loaded|seed corpus))|ERROR|crash-|timeout-|leak-|oom-" ; then
    :
  fi
  if [ -n "$(ls -A "$findings")" ]; then
    echo "fuzz_$t: findings in $findings (log build-fuzz/fuzz_$t.log)"
    status=1
  fi
done
exit $status
