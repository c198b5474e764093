#!/bin/sh
# Runs every fuzz target from its seed corpus for a bounded time, all at
# once. Usage: fuzz/run.sh BUILD_DIR [SECONDS]
# New inputs go to a scratch folder; a finding is saved in it and fails the
# run; copy it into fuzz/corpus/<name>/ with the fix.
set -u
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS]}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/fuzz.XXXXXX")
pids=""
for seeds in "$here"/corpus/*/; do
  name=$(basename "$seeds")
  mkdir -p "$work/$name"
  "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/$name/finding-" -print_final_stats=1 \
    "$work/$name" "$seeds" >"$work/$name.log" 2>&1 &
  pids="$pids $!:$name"
done
status=0
for entry in $pids; do
  pid=${entry%%:*} name=${entry#*:}
  if wait "$pid"; then
    echo "fuzz_$name: $(grep -m1 'stat::number_of_executed_units' "$work/$name.log" | awk '{print $2}') runs, no finding"
  else
    echo "fuzz_$name: FINDING"; tail -n 30 "$work/$name.log"; ls "$work/$name"/finding-* 2>/dev/null
    status=1
  fi
done
[ "$status" -eq 0 ] && rm -rf "$work"
exit "$status"
