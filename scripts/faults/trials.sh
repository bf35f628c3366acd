# The runs of one case: the measured complete run, the interrupted runs,
# the run beside a second writer, the run on a full file system and the
# runs onto the open card file. Sourced by scripts/faults.sh.

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A fresh trial folder: the card file, the sources, the old target and an
# empty temporary folder; no backups of earlier trials.
prepare_trial() {
  rm -rf "$T/files" "$T/in" "$T/tmp" "$HOME/Documents"
  mkdir -p "$T/files" "$T/in" "$T/tmp"
  cp "$FIXTURES/$C_FIXTURE.qvmdb" "$T/files/cards.qvmdb"
  local input
  for input in "${C_INPUTS[@]}"; do cp "$FIXTURES/$input" "$T/in/"; done
  case $C_OLD in
    none) ;;
    text) printf 'An older export of these cards.\r\n' >"$C_TARGET" ;;
    *) cp "$FIXTURES/$C_OLD" "$C_TARGET" ;;
  esac
  # The phone's copy counts as newer than the card file only when it is.
  touch -d '-1 hour' "$T/files/cards.qvmdb"
}

# start_run ARGS...: brevann-cli in the background, with the default action
# for the signals a background job of a script would otherwise ignore. A
# small shell waits for it and keeps its exit status, so this shell never
# reports the killed job itself.
start_run() {
  rm -f "$W/run.pid" "$W/run.rc"
  sh -c '"$@" >"$0.out" 2>"$0.err" </dev/null & echo $! >"$0.pid"; wait $!; echo $? >"$0.rc"' \
    "$W/run" env --default-signal=INT,TERM,HUP "$CLI" "$@" 2>/dev/null &
  RUN_WAITER=$!
  until [ -s "$W/run.pid" ]; do sleep 0.005; done
  RUN_PID=$(cat "$W/run.pid")
  RUN_START=$(now_ms)
}

# wait_run LIMIT_MS: waits for the run, killing it after LIMIT_MS; sets
# RUN_RC, RUN_MS and RUN_HUNG.
wait_run() {
  local limit=$1
  RUN_HUNG=
  while kill -0 "$RUN_WAITER" 2>/dev/null; do
    if [ -z "$RUN_HUNG" ] && [ $(($(now_ms) - RUN_START)) -gt "$limit" ]; then
      RUN_HUNG=1
      kill -KILL "$RUN_PID" 2>/dev/null
    fi
    sleep 0.02
  done
  wait "$RUN_WAITER"
  RUN_RC=$(cat "$W/run.rc" 2>/dev/null || echo 255)
  RUN_MS=$(($(now_ms) - RUN_START))
}

# The case's command line with the target in place of @TARGET@.
run_args() {
  local target=${1:-$C_TARGET}
  RUN_ARGS=("${C_ARGS[@]//@TARGET@/$target}")
}

# The run's last words on stderr, for a failure line.
last_words() { grep -v '^QStandardPaths' "$W/run.err" | tail -2 | tr '\r\n' '  ' | cut -c1-160; }

# A line of the per-case outcome tally: "rc 0" is "done", a death by signal
# its name, any other exit "exitN".
outcome_of() {
  if [ -n "$RUN_HUNG" ]; then echo hung
  elif [ "$RUN_RC" = 0 ]; then echo "done"
  elif [ "$RUN_RC" -gt 128 ]; then kill -l $((RUN_RC - 128)) 2>/dev/null || echo "sig$((RUN_RC - 128))"
  else echo "exit$RUN_RC"
  fi
}

# Ends a trial: its failures go to the case's list.
end_trial() {
  local what=$1 message
  for message in "${TRIAL_FAILS[@]}"; do
    FAILURES+=("$CASE: $what: $message")
    CASE_FAILED=1
  done
  TRIAL_FAILS=()
}

# The complete run: its length, its result (the after state the other runs
# are judged by), and the files it leaves. False when there is nothing to
# judge the other runs by.
reference_run() {
  local card=$T/files/cards.qvmdb file journal count_before count_after size_before
  prepare_trial
  size_before=$(du -sk "$T" | cut -f1)
  (cd "$T" && find . \( -type f -o -type l \) | sed 's|^\./||') >"$CASE_DIR/allowed.list"
  [ -e "$C_TARGET" ] && cp "$C_TARGET" "$CASE_DIR/target.old"
  run_args
  start_run "${RUN_ARGS[@]}"
  wait_run $((RUN_LIMIT_S * 1000))
  REF_MS=$RUN_MS
  REF_GROWTH_K=$(($(du -sk "$T" | cut -f1) - size_before))
  if [ "$RUN_RC" != 0 ]; then
    fail "the complete run failed ($(outcome_of)): $(last_words)"
    end_trial "complete run"
    return 1
  fi
  NOW_PROTECTION=$(protection_of "$card")
  [ "$NOW_PROTECTION" = "$C_END" ] || fail "the complete run left the card file $NOW_PROTECTION"
  [ "$(integrity_of "$card" "$NOW_PROTECTION")" = ok ] || fail "the complete run left a damaged card file"
  AFTER_DUMP=$CASE_DIR/after.tsv
  dump_cards "$card" "$NOW_PROTECTION" >"$AFTER_DUMP"
  AFTER_SUM=$(cards_sum "$AFTER_DUMP")
  count_before=$(wc -l <"$BEFORE_DUMP") count_after=$(wc -l <"$AFTER_DUMP")
  case $C_EXPECT in
    same) [ "$AFTER_SUM" = "$BEFORE_SUM" ] ||
            fail "the complete run changed the cards ($count_before before, $count_after after):" \
                 "$(diff <(cut -f2 "$BEFORE_DUMP") <(cut -f2 "$AFTER_DUMP") | grep '^[<>]' | head -3 | tr '\n' ' ')" ;;
    grow) [ "$count_after" -gt "$count_before" ] || fail "the complete run added no card" ;;
    changed) if [ "$AFTER_SUM" = "$BEFORE_SUM" ] || [ "$count_after" != "$count_before" ]; then
               fail "the complete run did not change the cards in place"
             fi ;;
  esac
  if [ -n "$C_TARGET" ]; then
    if [ -e "$C_TARGET" ]; then
      cp "$C_TARGET" "$CASE_DIR/target.ref"
      echo "${C_TARGET#"$T/"}" >>"$CASE_DIR/allowed.list"
    else
      fail "the complete run wrote no target"
    fi
  fi
  # Files a complete run leaves on purpose (the pictures of an HTML
  # export); anything else new is left behind.
  (cd "$T" && find . \( -type f -o -type l \) | sed 's|^\./||') |
    grep -vxFf "$CASE_DIR/allowed.list" >"$W/new.list"
  while IFS= read -r file; do
    # shellcheck disable=SC2254
    case ${file#files/} in $C_EXTRA) echo "$file" >>"$CASE_DIR/allowed.list" ;; esac
  done <"$W/new.list"
  for journal in -journal -wal -shm; do echo "files/cards.qvmdb$journal" >>"$CASE_DIR/allowed.list"; done
  LC_ALL=C sort -u -o "$CASE_DIR/allowed.list" "$CASE_DIR/allowed.list"
  check_leftovers
  end_trial "complete run"
  return 0
}

# kill_run SIGNAL FRACTION: the run stopped by SIGNAL after FRACTION of the
# complete run's length. After a kill -9 the next run on the same file or
# target comes first: it may remove what the killed one left.
kill_run() {
  local signal=$1 fraction=$2 delay rc
  delay=$(awk -v ms="$REF_MS" -v f="$fraction" 'BEGIN { printf "%.3f", ms * f / 1000 }')
  prepare_trial
  run_args
  start_run "${RUN_ARGS[@]}"
  sleep "$delay"
  kill -s "$signal" "$RUN_PID" 2>/dev/null
  wait_run $((2 * REF_MS + HANG_LIMIT_MS))
  [ -n "$RUN_HUNG" ] && fail "still running ${HANG_LIMIT_MS} ms after SIG$signal"
  OUTCOMES+=("$(outcome_of)")
  KILLS=$((KILLS + 1))
  rc=$RUN_RC
  check_cards "$rc"
  check_target "$rc"
  LOST_TOTAL=$((LOST_TOTAL + LOST))
  if [ "$signal" = KILL ]; then
    if [ "$C_NEXT" = again ]; then
      run_args
      start_run "${RUN_ARGS[@]}"
    else
      start_run list "$T/files/cards.qvmdb" --password-file "$FIXTURES/password"
    fi
    wait_run $((RUN_LIMIT_S * 1000))
    [ "$RUN_RC" = 0 ] || fail "the next run after the kill failed ($(outcome_of)): $(last_words)"
    NOW_PROTECTION=$(protection_of "$T/files/cards.qvmdb")
  fi
  check_leftovers
  end_trial "SIG$signal at ${delay}s"
}

# The second writer: adds cards, one brevann-cli add after the other, until
# told to stop; the uid of every add that exits 0 goes to writer.uids.
writer_loop() {
  local n=0 uid
  while [ ! -e "$W/writer.stop" ]; do
    n=$((n + 1))
    if uid=$("$CLI" add "$T/files/cards.qvmdb" "Added $MARK_ADD$n" --text "$MARK_ADD$n from the second writer" \
               --password-file "$FIXTURES/password" 2>>"$W/writer.err" </dev/null); then
      [ -n "$uid" ] && echo "$uid" >>"$W/writer.uids"
    fi
    echo "$n" >"$W/writer.count"
  done
}

# The run while a second program adds cards to the same file.
writer_run() {
  local wpid
  prepare_trial
  rm -f "$W/writer.stop" "$W/writer.err"
  : >"$W/writer.uids"
  echo 0 >"$W/writer.count"
  writer_loop &
  wpid=$!
  sleep 0.2
  run_args
  start_run "${RUN_ARGS[@]}"
  wait_run $((RUN_LIMIT_S * 1000))
  # One more add after the run, into whatever file it left.
  sleep 0.3
  touch "$W/writer.stop"
  wait "$wpid"
  WRITER="$(wc -l <"$W/writer.uids")/$(cat "$W/writer.count") adds, run $(outcome_of)"
  if [ "$RUN_RC" != 0 ]; then
    fail "the run failed beside the second writer ($(outcome_of)): $(last_words)"
  fi
  check_cards "$RUN_RC" any
  check_adds
  check_target "$RUN_RC" any
  LOST_TOTAL=$((LOST_TOTAL + LOST))
  check_leftovers
  [ ${#TRIAL_FAILS[@]} -eq 0 ] && WRITER="ok $WRITER" || WRITER="FAIL $WRITER"
  end_trial "second writer"
}

# The run on a file system that fills up halfway through what the complete
# run wrote (at least 64 KiB free). Skipped when no tmpfs can be mounted.
full_run() {
  local used room stage=$W/stage
  if [ -n "$NO_MOUNT" ]; then FULLFS=skipped; return; fi
  prepare_trial
  used=$(du -sk "$T" | cut -f1)
  room=$(( (REF_GROWTH_K / 2) > 64 ? REF_GROWTH_K / 2 : 64 ))
  rm -rf "$stage" && mv "$T" "$stage" && mkdir -p "$T"
  if ! mount -t tmpfs -o size=$((used + room + 32))k brevann-faults "$T" 2>/dev/null; then
    NO_MOUNT=1 FULLFS=skipped
    rm -rf "$T" && mv "$stage" "$T"
    return
  fi
  cp -a "$stage/." "$T/"
  rm -rf "$stage"
  run_args
  start_run "${RUN_ARGS[@]}"
  wait_run $((RUN_LIMIT_S * 1000))
  FULLFS="$(outcome_of)"
  [ -n "$RUN_HUNG" ] && fail "hung on a full file system"
  if [ "$RUN_RC" != 0 ]; then
    grep -q 'Unknown error' "$W/run.err" && fail "a full disk reported as: $(grep -m1 'Unknown error' "$W/run.err")"
    [ -n "$(last_words)" ] || fail "exit $RUN_RC without a message"
  fi
  check_cards "$RUN_RC"
  check_target "$RUN_RC"
  LOST_TOTAL=$((LOST_TOTAL + LOST))
  check_leftovers
  umount "$T" || umount -l "$T"
  [ ${#TRIAL_FAILS[@]} -eq 0 ] && FULLFS="ok $FULLFS" || FULLFS="FAIL $FULLFS"
  end_trial "full file system (${room} KiB free)"
}

# The run with the open card file as its target, by its own name or a
# symbolic link: refused before anything is written.
onto_run() {
  local target=$1 name=${1#"$T/"}
  prepare_trial
  [ "$target" = "$T/files/cards.qvmdb" ] || ln -s cards.qvmdb "$target"
  echo "$name" >>"$CASE_DIR/allowed.list"
  LC_ALL=C sort -u -o "$CASE_DIR/allowed.list" "$CASE_DIR/allowed.list"
  run_args "$target"
  start_run "${RUN_ARGS[@]}"
  wait_run $((RUN_LIMIT_S * 1000))
  [ "$RUN_RC" = 0 ] && fail "not refused (exit 0)"
  check_untouched
  if [ "$target" != "$T/files/cards.qvmdb" ] && [ ! -L "$target" ]; then
    fail "the link $name to the card file was replaced by a file"
  fi
  LOST_TOTAL=$((LOST_TOTAL + LOST))
  # What an export that was not refused wrote is told above already.
  [ "$RUN_RC" = 0 ] || check_leftovers
  ONTO_RUNS=$((ONTO_RUNS + 1))
  [ ${#TRIAL_FAILS[@]} -eq 0 ] && ONTO_OK=$((ONTO_OK + 1))
  end_trial "export onto the open card file as $name"
}
