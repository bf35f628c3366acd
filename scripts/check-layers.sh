#!/usr/bin/env bash
# Fails, naming the file and the line, when a source file includes a header of
# a layer its own layer may not use, or when a file below gui/ and app/
# includes a Qt Widgets header. The link lines enforce the same at build time,
# but only for the libraries that happen to be linked; this names the line.
#
#   scripts/check-layers.sh [--root DIR] [--widgets-dir DIR]
#
# --root: the source tree (default: the one this script is in).
# --widgets-dir: Qt's include/QtWidgets folder (default: found below
#   /usr/include); the header names in it are the ones refused.
set -euo pipefail

# Which layers each layer may include, besides itself. A folder that is not
# listed is not checked; a layer named here need not exist yet.
layer_table='
services:
settings: services
store:    settings services
document: services
formats:  document store settings services
export:   formats document store settings services
import:   formats document store settings services
session:  import export formats document store settings services
gui:      session import export formats document store settings services
app:      *
bench:    *
fuzz:     *
resources: *
tests:    *
'
# Layers that may use Qt Widgets.
widget_layers='gui app bench fuzz resources tests'

root="$(cd "$(dirname "$0")/.." && pwd)"
widgets_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --root) root="$2"; shift 2 ;;
    --widgets-dir) widgets_dir="$2"; shift 2 ;;
    *) echo "usage: $0 [--root DIR] [--widgets-dir DIR]" >&2; exit 2 ;;
  esac
done

if [ -z "$widgets_dir" ]; then
  for d in /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets; do
    if [ -d "$d" ]; then widgets_dir="$d"; break; fi
  done
fi
if [ ! -d "$widgets_dir" ]; then
  echo "check-layers: no Qt Widgets include folder found (give --widgets-dir)" >&2
  exit 2
fi

# A Widgets header is a name in QtWidgets/ that QtGui/ and QtCore/ do not also
# have: Qt 6 keeps forwarding headers there for classes that moved to QtGui
# (QAction, QShortcut, ...), and those are fine below gui/.
qt_dir="$(dirname "$widgets_dir")"
widget_headers="$(
  comm -23 <(ls "$widgets_dir" | sort) \
           <(ls "$qt_dir/QtGui" "$qt_dir/QtCore" 2>/dev/null | sort -u)
)"

cd "$root"
layers="$(awk -F: 'NF > 1 { print $1 }' <<<"$layer_table")"
folders=()
for layer in $layers; do
  [ -d "$layer" ] && folders+=("$layer")
done

# Every include line of the checked folders, as FILE:LINE:TEXT, read by one
# grep so the check stays fast however large the tree grows.
includes="$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.in' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${folders[@]}" || true)"

awk -v table="$layer_table" -v widgetLayers="$widget_layers" -v widgetHeaders="$widget_headers" '
BEGIN {
  n = split(table, rows, "\n")
  for (i = 1; i <= n; i++) {
    if (rows[i] !~ /:/) continue
    split(rows[i], parts, ":")
    layer = parts[1]; gsub(/[[:space:]]/, "", layer)
    known[layer] = 1
    m = split(parts[2], deps, " ")
    for (j = 1; j <= m; j++) allowed[layer, deps[j]] = 1
  }
  m = split(widgetLayers, w, " ")
  for (j = 1; j <= m; j++) widgetsOk[w[j]] = 1
  m = split(widgetHeaders, h, "\n")
  for (j = 1; j <= m; j++) if (h[j] != "") widget[h[j]] = 1
  bad = 0
}
{
  # FILE:LINE:TEXT; the text may hold colons itself.
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  line = rest; sub(/:.*/, "", line)
  text = substr(rest, length(line) + 2)
  own = file; sub(/\/.*/, "", own)

  if (match(text, /"[^"]*"/)) {
    target = substr(text, RSTART + 1, RLENGTH - 2)
    if (target !~ /\//) next
    used = target; sub(/\/.*/, "", used)
    if (!(used in known) || used == own || allowed[own, "*"] || allowed[own, used]) next
    printf "%s:%s: %s/ may not include %s (a header of %s/)\n", file, line, own, target, used
    bad = 1
  } else if (match(text, /<[^>]*>/)) {
    if (own in widgetsOk) next
    target = substr(text, RSTART + 1, RLENGTH - 2)
    name = target; sub(/^QtWidgets\//, "", name)
    if (target == "QtWidgets" || target ~ /^QtWidgets\// || (name in widget)) {
      printf "%s:%s: %s/ may not include the Qt Widgets header <%s>\n", file, line, own, target
      bad = 1
    }
  }
}
END { exit bad }
' <<<"$includes"
