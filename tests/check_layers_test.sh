#!/usr/bin/env bash
# Runs scripts/check-layers.sh on a tiny tree of its own and checks that it
# names every bad include by file and line, and lets the good ones pass.
set -euo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/scripts/check-layers.sh"
tree="$(mktemp -d "${TMPDIR:-/tmp}/check-layers.XXXXXX")"
trap 'rm -rf "$tree"' EXIT

put() {  # put FILE LINE...
  mkdir -p "$tree/$(dirname "$1")"
  local file="$tree/$1"
  shift
  printf '%s\n' "$@" >"$file"
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Includes every layer may have.
put services/Text.h '#pragma once' '#include <QString>'
put settings/Look.h '#include "services/Text.h"' '#include <QAction>' '#include <QtGui/QShortcut>'
put store/File.cpp '#include "store/File.h"' '#include "settings/Look.h"' '#include "support/Local.h"'
put formats/Model.cpp '#include "document/Doc.h"' '#include "store/File.h"'
put export/Writer.cpp '#include "formats/Model.h"' '#include "document/Doc.h"' '#include "store/File.h"'
put import/Reader.cpp '#include "formats/Model.h"' '#include "session/Nope.h" // in a comment: "gui/X.h"'
put gui/Window.cpp '#include "session/Session.h"' '#include <QWidget>' '#include <QtWidgets/QDialog>'
put tests/any_test.cpp '#include "gui/Window.h"' '#include "app/Main.h"' '#include <QApplication>'
put scripts/unlisted.cpp '#include "gui/Window.h"'

out="$("$script" --root "$tree" 2>&1)" && status=0 || status=$?
[ "$status" -eq 1 ] || fail "the tree with one bad include passed (status $status): $out"
expected='import/Reader.cpp:2: import/ may not include session/Nope.h (a header of session/)'
[ "$out" = "$expected" ] || fail "expected only \"$expected\", got: $out"

# Each kind of bad include on its own, named by file and line.
cases=(
  'services/Bad.h|#include "settings/Look.h"|services/Bad.h:2: services/ may not include settings/Look.h (a header of settings/)'
  'store/Bad.cpp|#include "document/Doc.h"|store/Bad.cpp:2: store/ may not include document/Doc.h (a header of document/)'
  'export/Bad.cpp|#include "import/Reader.h"|export/Bad.cpp:2: export/ may not include import/Reader.h (a header of import/)'
  'import/Bad.cpp|#include "export/Writer.h"|import/Bad.cpp:2: import/ may not include export/Writer.h (a header of export/)'
  'formats/Bad.cpp|#include "export/Writer.h"|formats/Bad.cpp:2: formats/ may not include export/Writer.h (a header of export/)'
  'formats/Bad.h|#include "import/Reader.h"|formats/Bad.h:2: formats/ may not include import/Reader.h (a header of import/)'
  'session/Bad.cpp|  #  include "gui/Window.h"|session/Bad.cpp:2: session/ may not include gui/Window.h (a header of gui/)'
  'document/Bad.cpp|#include <QTextEdit>|document/Bad.cpp:2: document/ may not include the Qt Widgets header <QTextEdit>'
  'session/Bad.h|#include <QtWidgets/QLabel>|session/Bad.h:2: session/ may not include the Qt Widgets header <QtWidgets/QLabel>'
  'store/Bad.h|#include <QtWidgets>|store/Bad.h:2: store/ may not include the Qt Widgets header <QtWidgets>'
  'import/Bad.cpp|#include <qmessagebox.h>|import/Bad.cpp:2: import/ may not include the Qt Widgets header <qmessagebox.h>'
)
rm -f "$tree/import/Reader.cpp"
"$script" --root "$tree" >/dev/null || fail "the good tree did not pass: $("$script" --root "$tree" 2>&1)"
for c in "${cases[@]}"; do
  IFS='|' read -r file line want <<<"$c"
  put "$file" '// one bad line below' "$line"
  got="$("$script" --root "$tree" 2>&1)" && status=0 || status=$?
  rm -f "$tree/$file"
  [ "$status" -eq 1 ] || fail "$file passed: $line"
  [ "$got" = "$want" ] || fail "$file: expected \"$want\", got \"$got\""
done
echo "check-layers catches every bad include of the fake tree"
