# The long runs of brevann-cli the fault script interrupts, one case each.
# Sourced by scripts/faults.sh. case_define NAME sets, for the trial folder
# $T (card file $T/files/cards.qvmdb, sources in $T/in):
#   C_ARGS     the command line; @TARGET@ stands for the target's path
#   C_FIXTURE  the card file it starts from: base or protected
#   C_END      the card file's protection after a complete run
#   C_INPUTS   fixture files copied into $T/in
#   C_TARGET   the file the run writes beside the card file, if any
#   C_KIND     how a complete target is recognised (see target_complete)
#   C_OLD      what the target holds before the run: none, text, or a
#              fixture file name
#   C_EXTRA    a pattern of further files a complete run leaves in $T/files
#   C_EXPECT   what a complete run does to the cards: same, grow, changed
#   C_NEXT     the run after a kill -9 that opens the same card file or
#              writes the same target (and may clean up): list or again
#   C_ONTO     targets that are the open card file, which the run refuses
#   C_WRITES   1 when the run writes into the card file
CASES=(import merge replace encrypt decrypt cleanup compress-pictures repair
       android-export android-sync export-txt export-html export-rtf export-docx
       export-xml export-qvmx append)

case_define() {
  local files=$T/files
  C_FIXTURE=base C_END=plain C_INPUTS=() C_TARGET='' C_KIND='' C_OLD=none C_EXTRA=''
  C_EXPECT=same C_NEXT=list C_ONTO=() C_WRITES=1
  local card=$files/cards.qvmdb
  case $1 in
    import)
      C_ARGS=(import "$card" "$T/in/incoming.csv") C_INPUTS=(incoming.csv) C_EXPECT=grow ;;
    merge)
      C_ARGS=(import "$card" "$T/in/merge.qvmdb") C_INPUTS=(merge.qvmdb) C_EXPECT=grow ;;
    replace)
      C_ARGS=(replace "$card" zeta eta) C_EXPECT=changed ;;
    encrypt)
      C_ARGS=(encrypt "$card") C_END=protected ;;
    decrypt)
      C_ARGS=(decrypt "$card") C_FIXTURE=protected ;;
    cleanup)
      C_ARGS=(cleanup "$card") ;;
    compress-pictures)
      C_ARGS=(compress-pictures "$card" --yes) C_EXPECT=changed ;;
    repair)
      C_ARGS=(repair "$card" --yes) C_EXPECT=changed ;;
    android-export)
      C_ARGS=(android-export "$card" --to @TARGET@) C_TARGET=$files/phone.qvmdbs C_KIND=android
      C_OLD=phone.qvmdbs C_NEXT=again C_ONTO=("$card" "$files/alias.qvmdb") C_WRITES=0 ;;
    android-sync)
      # The phone's copy is newer and nothing was edited on the phone: the
      # cards stay as they are and the copy is written anew.
      C_ARGS=(android-sync "$card" --yes) C_TARGET=$files/cards.qvmdbs C_KIND=android
      C_OLD=phone.qvmdbs C_NEXT=again ;;
    export-txt | export-html | export-rtf | export-docx | export-xml)
      local ext=${1#export-}
      C_ARGS=(export "$card" @TARGET@) C_TARGET=$files/export.$ext C_KIND=$ext C_OLD=text
      C_NEXT=again C_ONTO=("$files/alias.$ext") C_WRITES=0
      [ "$ext" = html ] && C_EXTRA='img_export_*'
      ;;
    export-qvmx)
      C_ARGS=(export-qvmx "$card" @TARGET@) C_TARGET=$files/export.qvmx C_KIND=qvmx C_OLD=text
      C_NEXT=again C_ONTO=("$card" "$files/alias.qvmx") C_WRITES=0 ;;
    append)
      C_ARGS=(export "$card" @TARGET@ --append) C_TARGET=$files/notes.txt C_KIND=txt C_OLD=text
      C_NEXT=again C_ONTO=("$files/alias.txt") C_WRITES=0 ;;
    *) return 1 ;;
  esac
  # Every command gets the password file: a protected file then opens, and
  # a plain one ignores it.
  C_ARGS+=(--password-file "$FIXTURES/password")
}
