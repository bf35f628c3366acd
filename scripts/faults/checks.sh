# What the fault script checks after a run: the card file, the target and
# the files left behind. Sourced by scripts/faults.sh; each check reports
# through fail() and leaves its findings in globals for the summary line.

MARKERS=(-e "$MARK_BASE" -e "$MARK_NEW" -e "$MARK_ADD")

fail() { TRIAL_FAILS+=("$*"); }

# The sqlcipher shell on FILE, SQL from stdin; the key first for a
# protected file, as the README tells.
sq() {
  local file=$1 protection=$2
  {
    if [ "$protection" = protected ]; then
      printf "PRAGMA key='%s';\nPRAGMA cipher_page_size=4096;\n" "$PASSWORD"
    fi
    cat
  } | sqlcipher -batch -noheader -separator $'\t' "$file" 2>&1
}

# plain, protected, empty or missing: a plain SQLite file starts with its
# format string, a protected one with random bytes.
protection_of() {
  if [ ! -e "$1" ]; then echo missing
  elif [ ! -s "$1" ]; then echo empty
  elif cmp -s -n 16 "$1" <(printf 'SQLite format 3\0'); then echo plain
  else echo protected
  fi
}

# The first bytes of a file, printable, for a message.
first_bytes() { head -c 24 "$1" | tr -c '[:print:]' '.'; }

# uid, title and stored body of every card but the second writer's, in an
# order that does not depend on the uids (an import gives new ones).
dump_cards() {
  sq "$1" "$2" <<SQL
SELECT uid, title, hex(cardB) FROM cards WHERE title NOT LIKE '%$MARK_ADD%' ORDER BY title, cardB, uid;
SQL
}

# A state of the cards without the uids: the same cards give the same sum.
cards_sum() { cut -f2- "$1" | md5sum | cut -d' ' -f1; }

# The phone's copy without its times, which every export sets anew, and
# without the uids, as dump_cards.
dump_phone() {
  sq "$1" plain <<SQL
SELECT title, hex(cardB), cardT, cardX FROM cards ORDER BY title, cardB, cardT, cardX;
SQL
}

integrity_of() { echo 'PRAGMA integrity_check;' | sq "$1" "$2" | tr '\n' ' ' | sed 's/ $//'; }

# count_lost: the cards of before the run (by uid) that now.tsv lacks or
# holds in neither the state before nor the one after a complete run.
count_lost() {
  awk -F'\t' '
    FILENAME == ARGV[1] { before[$1] = $0; next }
    FILENAME == ARGV[2] { after[$1] = $0; next }
    { now[$1] = $0 }
    END {
      for (u in before) if (!(u in now) || (now[u] != before[u] && now[u] != after[u])) lost++
      print lost + 0
    }' "$BEFORE_DUMP" "$AFTER_DUMP" "$W/now.tsv"
}

# read_card_file: NOW_PROTECTION, the integrity check and now.tsv of the
# card file; false (and LOST is every card) when it is no card file any more.
read_card_file() {
  local card=$T/files/cards.qvmdb integrity
  NOW_PROTECTION=$(protection_of "$card")
  case $NOW_PROTECTION in
    missing | empty)
      fail "the card file is $NOW_PROTECTION"
      LOST=$BEFORE_COUNT
      return 1 ;;
  esac
  if [ "$NOW_PROTECTION" != "$C_START" ] && [ "$NOW_PROTECTION" != "$C_END" ]; then
    fail "the card file was overwritten: it starts with \"$(first_bytes "$card")\""
    LOST=$BEFORE_COUNT
    return 1
  fi
  integrity=$(integrity_of "$card" "$NOW_PROTECTION")
  [ "$integrity" = ok ] || fail "integrity_check: ${integrity:0:160}"
  dump_cards "$card" "$NOW_PROTECTION" >"$W/now.tsv"
}

# check_cards RC [any]: the card file after a run that ended with RC. It is
# whole, in the state before the run or after the complete run (nothing
# between), and in that after state when the run said it succeeded; with
# "any" (another writer ran meanwhile) either state is right. Sets LOST (the
# cards of before the run missing or changed to neither state) and
# NOW_PROTECTION.
check_cards() {
  local rc=$1 any=${2:-} state
  LOST=0
  read_card_file || return 0
  if [ "$rc" = 0 ] && [ "$NOW_PROTECTION" != "$C_END" ] && [ -z "$any" ]; then
    fail "exit 0 but the card file is still $NOW_PROTECTION"
  fi
  case $(cards_sum "$W/now.tsv") in
    "$BEFORE_SUM") state=before ;;
    "$AFTER_SUM") state=after ;;
    *) state=between ;;
  esac
  if [ "$state" = between ]; then
    LOST=$(count_lost)
    fail "not all or nothing: $(wc -l <"$BEFORE_DUMP") cards before, $(wc -l <"$W/now.tsv") now," \
         "$(wc -l <"$AFTER_DUMP") after a complete run; $LOST cards of before lost or changed"
  elif [ "$rc" = 0 ] && [ "$state" = before ] && [ "$BEFORE_SUM" != "$AFTER_SUM" ] && [ -z "$any" ]; then
    fail "exit 0 but the cards are as before the run"
  fi
}

# check_untouched: the card file holds exactly the cards of before the run.
check_untouched() {
  LOST=0
  read_card_file || return 0
  [ "$NOW_PROTECTION" = "$C_START" ] || fail "the card file is $NOW_PROTECTION now"
  if [ "$(cards_sum "$W/now.tsv")" != "$BEFORE_SUM" ]; then
    LOST=$(count_lost)
    fail "the card file changed: $(wc -l <"$W/now.tsv") cards of $BEFORE_COUNT, $LOST lost or changed"
  fi
}

# check_adds: every add of the second writer that exited 0 is in the file,
# found by the uid it printed. Adds to LOST.
check_adds() {
  local card=$T/files/cards.qvmdb missing
  sq "$card" "$NOW_PROTECTION" <<<"SELECT uid FROM cards WHERE title LIKE '%$MARK_ADD%';" >"$W/adds.present"
  missing=$(grep -cvxFf "$W/adds.present" "$W/writer.uids")
  if [ "$missing" -gt 0 ]; then
    fail "$missing of $(wc -l <"$W/writer.uids") cards added meanwhile (exit 0) are not in the file:" \
         "$(grep -vxFf "$W/adds.present" "$W/writer.uids" | head -3 | tr '\n' ' ')"
    LOST=$((LOST + missing))
  fi
}

# target_complete FILE: FILE is what a complete run writes.
target_complete() {
  local file=$1 ref=$CASE_DIR/target.ref
  case $C_KIND in
    docx)
      # Zip entries carry the time they were written.
      unzip -tqq "$file" >/dev/null 2>&1 &&
        [ "$(unzip -p "$file" | md5sum)" = "$(unzip -p "$ref" | md5sum)" ] ;;
    android)
      [ "$(protection_of "$file")" = plain ] && [ "$(integrity_of "$file" plain)" = ok ] &&
        [ "$(dump_phone "$file" | md5sum)" = "$(dump_phone "$ref" | md5sum)" ] ;;
    *) cmp -s "$file" "$ref" ;;
  esac
}

# check_target RC [any]: the target is the old one, byte for byte, or the
# complete new one (the new one when the run said it succeeded). With "any"
# (cards were added meanwhile) a new target only has to differ from the old.
check_target() {
  local rc=$1 any=${2:-}
  [ -n "$C_TARGET" ] || return 0
  if [ ! -e "$C_TARGET" ]; then
    if [ -e "$CASE_DIR/target.old" ]; then fail "the old target is gone"
    elif [ "$rc" = 0 ]; then fail "exit 0 but no target"
    fi
  elif [ -e "$CASE_DIR/target.old" ] && cmp -s "$C_TARGET" "$CASE_DIR/target.old"; then
    [ "$rc" = 0 ] && fail "exit 0 but the target is the old one"
  elif [ -n "$any" ]; then
    :
  elif ! target_complete "$C_TARGET"; then
    fail "the target is neither the old one nor complete ($(stat -c %s "$C_TARGET") bytes," \
         "a complete one has $(stat -c %s "$CASE_DIR/target.ref"))"
  fi
}

# find_leftovers: prints one line per file a run left that it should not
# have: a file in the trial folder that a complete run does not leave
# (anything in the temporary folder), card text in the home folder outside
# the backups, and, while the card file is protected, its text in the clear
# anywhere (backups of a file that was plain at first excepted).
find_leftovers() {
  local file
  (cd "$T" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$W/present.list"
  LC_ALL=C comm -23 "$W/present.list" "$CASE_DIR/allowed.list" | while IFS= read -r file; do
    if grep -qaF "${MARKERS[@]}" "$T/$file" 2>/dev/null; then echo "$file (card text)"; else echo "$file"; fi
  done
  grep -rlaF "${MARKERS[@]}" --exclude-dir='Brevann Backups' "$HOME" 2>/dev/null | sed "s|^$HOME|~|; s|$| (card text)|"
  if [ "$NOW_PROTECTION" = protected ]; then
    LC_ALL=C comm -12 "$W/present.list" "$CASE_DIR/allowed.list" | while IFS= read -r file; do
      [ "$T/$file" = "$C_TARGET" ] && continue
      grep -qaF "${MARKERS[@]}" "$T/$file" 2>/dev/null && echo "$file (card text in the clear)"
    done
    if [ "$C_START" = protected ] && [ -d "$BACKUPS" ]; then
      grep -rlaF "${MARKERS[@]}" "$BACKUPS" | sed "s|^$HOME|~|; s|$| (card text in the clear)|"
    fi
  fi
  return 0
}

# check_leftovers: adds the leftovers to LEFTOVERS and reports them.
check_leftovers() {
  local found
  found=$(find_leftovers)
  [ -n "$found" ] || return 0
  LEFTOVERS=$((LEFTOVERS + $(wc -l <<<"$found")))
  fail "left behind: $(head -4 <<<"$found" | tr '\n' ';' | sed 's/;$//; s/;/; /g')"
}
