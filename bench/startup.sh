#!/bin/sh
# Counts the instructions of colorconv's start-up against the C floor built
# with the given C compiler, and fails when it takes more than LIMIT times
# as many (1.1 by default; a static build is held to far less); colorenv on
# the sample database is shown beside it. Instruction counts repeat
# exactly, so this is a test, not a timing.
#
#   [LIMIT=0.05] bench/startup.sh BIN_DIR [CC [CFLAGS...]]
set -eu
bin=$1
cc=${2:-cc}
shift $(($# < 2 ? $# : 2))
limit=${LIMIT:-1.1}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$cc" -O2 "$@" -o "$work/floor" "$here/floor.c"
count() {
  env -i PATH=/usr/bin:/bin valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
    2>&1 >/dev/null </dev/null | sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}
argument=Exfxcxdxbxegedabagacad
floor=$(count "$work/floor" "$argument")
conv=$(count "$bin/colorconv" "$argument")
env=$(count "$bin/colorenv" "$(dirname "$here")/examples/colors.db")
awk -v f="$floor" -v c="$conv" -v e="$env" -v limit="$limit" -v bin="$bin" 'BEGIN {
  printf "%s: colorconv start-up %d, colorenv on the sample database %d, the C floor %d: %.3f and %.3f times (colorconv at most %s)\n",
    bin, c, e, f, c / f, e / f, limit
  exit !(c <= limit * f)
}'
