#!/bin/sh
# Both pages under groff, as man(1) renders them on most Linux systems:
# no warning, and every row of colorenv(1)'s keyword table with its key in
# the key column.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
status=0
for page in "$here/colorconv/colorconv.1" "$here/colorenv/colorenv.1"; do
  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  if [ -n "$warnings" ]; then
    printf '%s: %s\n' "$page" "$warnings"
    status=1
  fi
done
# A keyword row: keywords, a two-letter key, a position or a dash, and the
# text; each column starts where it does in every other row.
columns=$(groff -man -Tascii -P-c -P-b -P-u "$here/colorenv/colorenv.1" 2>/dev/null |
  awk '/^ +[A-Z_]+(, [A-Z_]+)* +[a-z][a-z] / {
         match($0, /  [a-z][a-z] +/); key = RSTART; rest = substr($0, RSTART + RLENGTH)
         match(rest, /^([0-9]+|--) +/); print key, RLENGTH }' | sort -u)
rows=$(printf '%s\n' "$columns" | grep -c . || true)
if [ "$rows" -ne 1 ]; then
  echo "colorenv(1): the keyword table's key column starts at columns: $columns"
  status=1
fi
exit $status
