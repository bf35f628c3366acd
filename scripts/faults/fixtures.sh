# The fault script's card files and sources, made once per run in $FIXTURES.
# Sourced by scripts/faults.sh; uses cli (brevann-cli in the private
# environment) and sql (the sqlcipher shell).
#
# Every card carries a marker word in its title and its body, so a file left
# behind with card text in it is found by grep; each card file has its own:
#   $MARK_BASE  the cards of the card file every run starts from
#   $MARK_NEW   the cards of the import and merge sources
#   $MARK_ADD   the cards the second writer adds during a run
MARK_BASE=qxbasemarkq
MARK_NEW=qxnewmarkq
MARK_ADD=qxaddmarkq
PASSWORD='fault script secret'

# A 32-bit number as four little-endian bytes.
le32() {
  printf '%b' "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"
  printf '%b' "\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"
}

# The CRC-32 of a file as four little-endian bytes: the one gzip puts in its
# trailer is the zlib CRC the card body stream uses.
crc_of() { gzip -c <"$1" | tail -c 8 | head -c 4; }

# One block of the card body stream: size, data, CRC-32 of the data.
stream_block() {
  le32 "$(stat -c %s "$1")"
  cat "$1"
  crc_of "$1"
}

# A 820 x 4 picture in BMP (no checksum to compute): wider than the
# pictures option's 800 pixels, so "compress pictures" scales it down.
make_bmp() {
  local width=820 height=4 row_bytes=$((820 * 3)) y x
  {
    printf 'BM'; le32 $((54 + row_bytes * height)); le32 0; le32 54
    le32 40; le32 $width; le32 $height; printf '\x01\x00\x18\x00'; le32 0
    le32 $((row_bytes * height)); le32 2835; le32 2835; le32 0; le32 0
    for ((y = 0; y < height; y++)); do
      head -c $row_bytes /dev/zero | tr '\0' "\\$(printf %03o $((40 + y * 50)))"
    done
  } >"$1"
}

# A card body stream (see CardDocument.h) of one line of text and one
# stored picture, written to $2; $1 is the text.
make_picture_body() {
  local text=$1 out=$2 dir
  dir=$(mktemp -d "$FIXTURES/body.XXXXXX")
  printf '%s' "$text" >"$dir/plain"
  printf '<html><body><p>%s</p><p><img src="wide.bmp" /></p></body></html>' "$text" >"$dir/html"
  make_bmp "$dir/bmp"
  { le32 8; printf 'wide.bmp'; le32 3; printf 'bmp'; cat "$dir/bmp"; } >"$dir/picture"
  { stream_block "$dir/plain"; stream_block "$dir/html"; stream_block "$dir/picture"; } >"$dir/payload"
  { printf '\x89BVC'; le32 1; le32 "$(stat -c %s "$dir/payload")"; le32 1; } >"$dir/header"
  { cat "$dir/header"; crc_of "$dir/header"; cat "$dir/payload"; } >"$out"
  rm -rf "$dir"
}

# A text file of $2 cards for the import: a title field and a body field,
# both with the marker $3 and the card's number; every body holds the word
# "zeta" once, which the Replace All run replaces.
make_cards_csv() {
  local out=$1 count=$2 mark=$3
  awk -v n="$count" -v mark="$mark" 'BEGIN {
    print "Title,Body"
    for (i = 1; i <= n; i++) {
      body = ""
      for (j = 0; j < 24; j++) body = body sprintf("word%d alpha beta gamma delta ", (i * 7 + j) % 97)
      printf "Card %s%05d,%s zeta %s%05d end\n", mark, i, body, mark, i
    }
  }' >"$out"
}

# SQL that inserts $2 cards with the stored body in hex $1, each with a
# fresh uid and a title with the base marker and its number from $3 on.
picture_cards_sql() {
  local hex=$1 count=$2 first=$3
  cat <<SQL
WITH RECURSIVE n(i) AS (SELECT $first UNION ALL SELECT i + 1 FROM n WHERE i < $((first + count - 1)))
INSERT INTO cards (uid, title, cardB, created, modified, iconID, locked)
SELECT '{' || hex(randomblob(4)) || '-' || hex(randomblob(2)) || '-' || hex(randomblob(2)) || '-'
       || hex(randomblob(2)) || '-' || hex(randomblob(6)) || '}',
       printf('Picture $MARK_BASE%05d', i), X'$hex',
       '2026.01.02 03:04:05:006', '2026.01.02 03:04:05:006', -1, 0
FROM n;
SQL
}

# base.qvmdb: $1 cards, one in ten with a wide picture, and two cards of one
# title (which the phone synchronisation must tell apart by uid);
# protected.qvmdb: the same, protected with $PASSWORD; incoming.csv and
# merge.qvmdb: $1 other cards for the import and the merge runs.
make_fixtures() {
  local cards=$1 pictures=$(($1 / 10)) hex
  printf '%s\n' "$PASSWORD" >"$FIXTURES/password"
  make_cards_csv "$FIXTURES/base.csv" $((cards - pictures - 2)) "$MARK_BASE"
  printf 'Twin,First twin %s99998 zeta\nTwin,Second twin %s99999 zeta\n' "$MARK_BASE" "$MARK_BASE" \
    >>"$FIXTURES/base.csv"
  cli new "$FIXTURES/base.qvmdb" >/dev/null 2>&1
  cli import "$FIXTURES/base.qvmdb" "$FIXTURES/base.csv" --on-duplicate add >/dev/null 2>&1 || return 1
  make_picture_body "A picture card $MARK_BASE with the word zeta" "$FIXTURES/picture.body"
  hex=$(od -An -v -tx1 "$FIXTURES/picture.body" | tr -d ' \n')
  picture_cards_sql "$hex" "$pictures" 1 | sql "$FIXTURES/base.qvmdb" >/dev/null || return 1
  rm -f "$FIXTURES/base.csv" "$FIXTURES/picture.body"

  cp "$FIXTURES/base.qvmdb" "$FIXTURES/protected.qvmdb"
  cli encrypt "$FIXTURES/protected.qvmdb" --password-file "$FIXTURES/password" >/dev/null 2>&1 || return 1

  make_cards_csv "$FIXTURES/incoming.csv" "$cards" "$MARK_NEW"
  cli new "$FIXTURES/merge.qvmdb" >/dev/null 2>&1
  cli import "$FIXTURES/merge.qvmdb" "$FIXTURES/incoming.csv" >/dev/null 2>&1 || return 1
  # The fixtures' backups are no business of the runs.
  rm -rf "$HOME/Documents"
}
