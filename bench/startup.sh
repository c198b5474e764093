#!/bin/sh
# Counts the instructions of colorconv's start-up against the C floor built
# with the given C compiler, and fails when it takes more than 1.1 times as
# many; colorenv on an empty database is shown beside it, as it also opens,
# reads and allocates. Instruction counts repeat exactly, so this is a test,
# not a timing.
#
#   bench/startup.sh BIN_DIR [CC [CFLAGS...]]
set -eu
bin=$1
cc=${2:-cc}
shift $(($# < 2 ? $# : 2))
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
env=$(count "$bin/colorenv" /dev/null)
awk -v f="$floor" -v c="$conv" -v e="$env" 'BEGIN {
  printf "start-up: colorconv %d, colorenv on an empty database %d, the C floor %d: %.3f and %.3f times\n",
    c, e, f, c / f, e / f
  exit !(c <= 1.1 * f)
}'
