#!/bin/sh
# Runs both programs under address-space limits from 1 MiB to 8 MiB in steps
# of 64 KiB. At every limit a program either does its work, or ends with a
# message and a status below 128, or is refused by the dynamic loader; it is
# never killed by a signal, and a failure leaves standard output empty.
#
#   tests/memory-limits.sh BIN_DIR
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
sample=$(dirname "$here")/examples/colors.db
work=$(mktemp -d "${TMPDIR:-/tmp}/limits.XXXXXX")
trap 'rm -rf "$work"' EXIT
command -v prlimit >/dev/null 2>&1 || { echo "memory-limits.sh: no prlimit" >&2; exit 77; }

failed=0
tried=0
check() {  # LIMIT INPUT PROGRAM ARGS...
  limit=$1 input=$2
  shift 2
  prlimit --as="$limit" "$@" <"$input" >"$work/out" 2>"$work/err"
  status=$?
  tried=$((tried + 1))
  if [ "$status" -ge 128 ]; then
    echo "memory-limits.sh: $* at $limit bytes: status $status" >&2
    failed=1
  elif [ "$status" -ne 0 ] && [ -s "$work/out" ]; then
    echo "memory-limits.sh: $* at $limit bytes: failed with output" >&2
    failed=1
  elif [ "$status" -ne 0 ] && ! [ -s "$work/err" ]; then
    echo "memory-limits.sh: $* at $limit bytes: status $status without a message" >&2
    failed=1
  fi
}

kib=1024
while [ "$kib" -le 8192 ]; do
  limit=$((kib * 1024))
  check "$limit" /dev/null "$bin/colorenv" "$sample"
  check "$limit" "$sample" "$bin/colorenv" -c -
  check "$limit" /dev/null "$bin/colorconv" Exfxcxdxbxegedabagacad
  check "$limit" "$sample" "$bin/colorconv" -
  kib=$((kib + 64))
done
echo "memory-limits.sh: $tried runs"
exit "$failed"
