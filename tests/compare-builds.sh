#!/bin/sh
# Runs two builds of the programs over the same inputs and fails on any
# difference in standard output, standard error or exit status: the fuzz
# corpora, the sample database and a generated database of 20,000 lines.
# The second build may be for another machine, run through an emulator.
#
#   tests/compare-builds.sh REFERENCE_BIN OTHER_BIN [RUNNER...]
#   e.g. tests/compare-builds.sh build/bin build-s390x/bin qemu-s390x -L /usr/s390x-linux-gnu
set -u
reference=$1
other=$2
shift 2
runner=$*  # words without blanks in them
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
work=$(mktemp -d "${TMPDIR:-/tmp}/compare.XXXXXX")
trap 'rm -rf "$work"' EXIT

${CXX:-c++} -std=c++17 -O2 -o "$work/gen_inputs" "$top/bench/gen_inputs.cc" || exit 1
"$work/gen_inputs" db 20000 20261218 >"$work/generated.db"
"$work/gen_inputs" ls_colors 20000 20261218 >"$work/generated.ls_colors"

compared=0
differed=0
# INPUT PROGRAM ARGS...: the program reads INPUT on its standard input.
compare() {
  input=$1 program=$2
  shift 2
  "$reference/$program" "$@" <"$input" >"$work/ref.out" 2>"$work/ref.err"
  echo "status $?" >>"$work/ref.out"
  # shellcheck disable=SC2086 # the runner's words
  $runner "$other/$program" "$@" <"$input" >"$work/other.out" 2>"$work/other.err"
  echo "status $?" >>"$work/other.out"
  compared=$((compared + 1))
  if ! cmp -s "$work/ref.out" "$work/other.out" || ! cmp -s "$work/ref.err" "$work/other.err"; then
    differed=$((differed + 1))
    echo "compare-builds.sh: $program $* < $input differs" >&2
  fi
}

for db in "$top"/fuzz/corpus/read_color_db/* "$top/examples/colors.db" "$work/generated.db"; do
  compare "$db" colorenv -
  compare "$db" colorenv -c -
done
for value in "$top"/fuzz/corpus/*_to_*/* \
             "$work/generated.ls_colors" "$top/examples/colors.db"; do
  compare "$value" colorconv -
done
compare /dev/null colorconv Exfxcxdxbxegedabagacad
compare /dev/null colorenv "$top/examples/colors.db"

echo "compare-builds.sh: $compared runs, $differed differ"
[ "$differed" -eq 0 ]
