#!/usr/bin/env bash
# Interrupts every long run of brevann-cli and proves that no card is lost
# and no card text is left behind.
#
#   scripts/faults.sh [--only NAME[,NAME...]] [--list] [BREVANN_CLI]
#
# BREVANN_CLI defaults to build/bin/brevann-cli; nothing is built here. For
# each run (see --list) it measures one complete run, then stops the run with
# SIGKILL, SIGTERM and SIGINT at moments spread over that length, runs it
# beside a second program adding cards, on a full file system (a small tmpfs;
# needs root, skipped otherwise) and, for the exports, onto the open card
# file. After each it checks the card file (integrity_check, every card of
# before there, all or nothing), the target (the old one byte for byte or
# the complete new one) and the files left behind (card text outside the
# target, anything in the temporary folder).
#
# Prints one line per run and a table; exit 0 when every check holds, 1 when
# any fails (listed at the end), 2 for a wrong command line.
#   FAULTS_LONG=1   10,000 cards and five moments per signal (default 2,000
#                   and two)
#   FAULTS_KEEP=1   keep the private work folder for a look afterwards
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
source "$here/faults/fixtures.sh"
source "$here/faults/cases.sh"
source "$here/faults/checks.sh"
source "$here/faults/trials.sh"

usage() {
  echo "usage: scripts/faults.sh [--only NAME[,NAME...]] [--list] [BREVANN_CLI]" >&2
  echo "runs: ${CASES[*]}" >&2
  exit 2
}

ONLY=()
CLI=
while [ $# -gt 0 ]; do
  case $1 in
    --only) [ $# -ge 2 ] || usage; IFS=, read -r -a more <<<"$2"; ONLY+=("${more[@]}"); shift 2 ;;
    --only=*) IFS=, read -r -a more <<<"${1#--only=}"; ONLY+=("${more[@]}"); shift ;;
    --list) printf '%s\n' "${CASES[@]}"; exit 0 ;;
    -h | --help) usage ;;
    -*) usage ;;
    *) [ -z "$CLI" ] || usage; CLI=$1; shift ;;
  esac
done
for name in "${ONLY[@]}"; do
  printf '%s\n' "${CASES[@]}" | grep -qxF -- "$name" || { echo "unknown run: $name" >&2; usage; }
done
[ ${#ONLY[@]} -gt 0 ] && SELECTED=("${ONLY[@]}") || SELECTED=("${CASES[@]}")

CLI=$(realpath "${CLI:-$root/build/bin/brevann-cli}" 2>/dev/null || echo "${CLI:-$root/build/bin/brevann-cli}")
[ -x "$CLI" ] || { echo "faults: no brevann-cli at $CLI (build it first)" >&2; exit 2; }
for tool in sqlcipher unzip gzip od awk; do
  command -v "$tool" >/dev/null || { echo "faults: $tool is missing (scripts/deps.sh installs it)" >&2; exit 2; }
done

if [ "${FAULTS_LONG:-0}" = 1 ]; then
  CARDS=10000 FRACTIONS=(0.1 0.3 0.5 0.7 0.9)
else
  CARDS=2000 FRACTIONS=(0.2 0.6)
fi
SIGNALS=(KILL TERM INT)
RUN_LIMIT_S=600     # a complete run that takes longer counts as hung
HANG_LIMIT_MS=15000 # a stopped run must be gone this long after the signal

# Everything in one private folder: HOME, the settings, the temporary
# folder of the runs ($T/tmp, on the full file system with the rest).
W=$(mktemp -d "${TMPDIR:-/tmp}/brevann-faults.XXXXXX")
T=$W/trial
FIXTURES=$W/fixtures
cleanup() {
  touch "$W/writer.stop" 2>/dev/null
  mountpoint -q "$T" 2>/dev/null && { umount "$T" 2>/dev/null || umount -l "$T"; }
  if [ "${FAULTS_KEEP:-0}" = 1 ]; then echo "work folder kept: $W"; else rm -rf "$W"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir -p "$W/home" "$W/runtime" "$W/tmp" "$T" "$FIXTURES" "$W/dumps"
chmod 700 "$W/runtime"
export HOME=$W/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$W/runtime QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
export TMPDIR=$W/tmp
BACKUPS="$HOME/Documents/Brevann Files/Brevann Backups"
NO_MOUNT=
[ "$(id -u)" = 0 ] || NO_MOUNT=1

cli() { "$CLI" "$@"; }
sql() { sqlcipher -batch "$1"; }

echo "faults: $CLI, $CARDS cards, SIG${SIGNALS[*]} at ${FRACTIONS[*]} of each run's length"
started=$(now_ms)
if ! make_fixtures "$CARDS" ||
   ! cli android-export "$FIXTURES/base.qvmdb" --to "$FIXTURES/phone.qvmdbs" >/dev/null 2>&1 ||
   ! cli options set e_androiddir "$T/files/" >/dev/null; then
  echo "faults: the fixtures could not be made" >&2
  exit 1
fi
rm -rf "$HOME/Documents"
for fixture in base protected; do
  [ $fixture = base ] && protection=plain || protection=protected
  dump_cards "$FIXTURES/$fixture.qvmdb" "$protection" >"$W/dumps/$fixture.tsv"
done
echo "faults: fixtures made in $(( ($(now_ms) - started) / 1000 )) s"
# The runs' own temporary folder, inside the trial folder.
export TMPDIR=$T/tmp
[ -n "$NO_MOUNT" ] && echo "faults: note: not root, so no tmpfs: the full file system runs are skipped"

FAILURES=()
SUMMARY=()
tally() {
  [ $# -gt 0 ] || { echo -; return; }
  printf '%s\n' "$@" | sort | uniq -c | awk '{ printf "%s%s %s", sep, $2, $1; sep = ", " }'
}

run_case() {
  CASE=$1
  CASE_DIR=$W/cases/$CASE
  mkdir -p "$CASE_DIR"
  case_define "$CASE"
  [ "$C_FIXTURE" = base ] && C_START=plain || C_START=protected
  BEFORE_DUMP=$W/dumps/$C_FIXTURE.tsv
  BEFORE_SUM=$(cards_sum "$BEFORE_DUMP")
  BEFORE_COUNT=$(wc -l <"$BEFORE_DUMP")
  KILLS=0 OUTCOMES=() LEFTOVERS=0 LOST_TOTAL=0 WRITER=- FULLFS=- ONTO_RUNS=0 ONTO_OK=0
  CASE_FAILED=0 TRIAL_FAILS=() REF_MS=0
  local fraction signal target onto line
  if reference_run; then
    for fraction in "${FRACTIONS[@]}"; do
      for signal in "${SIGNALS[@]}"; do kill_run "$signal" "$fraction"; done
    done
    writer_run
    full_run
  fi
  for target in "${C_ONTO[@]}"; do onto_run "$target"; done
  if [ "$ONTO_RUNS" = 0 ]; then onto=-
  elif [ "$ONTO_OK" = "$ONTO_RUNS" ]; then onto="refused $ONTO_RUNS"
  else onto="FAIL $((ONTO_RUNS - ONTO_OK))/$ONTO_RUNS"
  fi
  line=$(printf '%-17s %6s %5s  %-30s %9s %5s  %-27s %-11s %-10s %s' "$CASE" "$REF_MS" "$KILLS" \
           "$(tally "${OUTCOMES[@]}")" "$LEFTOVERS" "$LOST_TOTAL" "$WRITER" "$FULLFS" "$onto" \
           "$([ "$CASE_FAILED" = 0 ] && echo PASS || echo FAIL)")
  SUMMARY+=("$line")
  echo "$line"
}

header=$(printf '%-17s %6s %5s  %-30s %9s %5s  %-27s %-11s %-10s %s' run ms kills outcomes leftovers lost \
           "second writer" "full fs" onto result)
echo "$header"
for name in "${SELECTED[@]}"; do run_case "$name"; done

echo
echo "== fault script: ${#SELECTED[@]} runs, $CARDS cards, $(( ($(now_ms) - started) / 1000 )) s"
echo "$header"
printf '%s\n' "${SUMMARY[@]}"
if [ ${#FAILURES[@]} -gt 0 ]; then
  echo
  echo "== ${#FAILURES[@]} failed checks"
  printf '  %s\n' "${FAILURES[@]}"
  exit 1
fi
echo "== every check holds"
