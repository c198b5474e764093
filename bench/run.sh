#!/usr/bin/env bash
# Builds the programs in Release, generates the inputs from a fixed seed and
# prints, as a Markdown table, every figure beside its target: instruction
# counts from callgrind, which repeat on a noisy machine, peak memory, and
# wall-time ratios from hyperfine when it is installed.
#
#   bench/run.sh [--quick] [BUILD_DIR]
#
# --quick measures small inputs, only to show that everything runs. CXX
# picks the compiler (the system's c++ when unset); the floor is built with
# its C counterpart.
set -euo pipefail

quick=false
if [ "${1:-}" = --quick ]; then
  quick=true
  shift
fi
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=${1:-$source_dir/build-bench}
cxx=${CXX:-c++}
case $cxx in
  *clang++*) cc=${cxx/clang++/clang} ;;
  *g++*) cc=${cxx/g++/gcc} ;;
  *) cc=${CC:-cc} ;;
esac

if $quick; then
  typical=200 big=20000 entries=20000 memory_lines=100000 runs=20 long_mib=8
else
  typical=200 big=200000 entries=200000 memory_lines=1000000 runs=300 long_mib=64
fi
small=$((big / 10)) small_entries=$((entries / 10))
seed=20261218

cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$cxx" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" --target colorconv colorenv >/dev/null
colorconv=$build/bin/colorconv
colorenv=$build/bin/colorenv
# The static builds: glibc's here, musl's from the release script when its
# archives are there (packaging/release.sh, or MUSL_BIN naming a bin dir).
cmake -S "$source_dir" -B "$build-static" -DCMAKE_BUILD_TYPE=Release -DCOLORS_STATIC=ON \
  -DCMAKE_CXX_COMPILER="$cxx" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build-static" --target colorconv colorenv >/dev/null
static_bin=$build-static/bin
musl_bin=${MUSL_BIN:-$source_dir/build-release/colors-$(cat "$build/version")-x86_64-linux-musl/bin}
[ -x "$musl_bin/colorenv" ] || musl_bin=
sample=$source_dir/examples/colors.db

work=$build/bench
mkdir -p "$work"
"$cc" -O2 -o "$work/floor" "$here/floor.c"
"$cxx" -std=c++17 -O2 -o "$work/gen_inputs" "$here/gen_inputs.cc"
gen=$work/gen_inputs
"$gen" db "$typical" "$seed" >"$work/typical.db"
"$gen" db "$small" "$seed" >"$work/small.db"
"$gen" db "$big" "$seed" >"$work/big.db"
"$gen" db "$memory_lines" "$seed" >"$work/memory.db"
"$gen" ls_colors "$small_entries" "$seed" >"$work/small.ls_colors"
"$gen" ls_colors "$entries" "$seed" >"$work/big.ls_colors"
"$gen" ls_colors "$entries" "$seed" 1 >"$work/keys.ls_colors"
"$gen" keywords "$big" "$seed" >"$work/keywords.db"
"$gen" one_shape 7000 >"$work/one_shape.db"

# Instructions of one run reading standard input, in an environment that is
# the same every time. Large databases end in colorenv's refusal of an
# LS_COLORS too long to set, after reading all of them.
count_instructions() {
  { env -i PATH=/usr/bin:/bin valgrind --tool=callgrind \
      --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}
instructions() {  # INPUT COMMAND...
  local input=$1
  shift
  count_instructions "$@" <"$input"
}
# The share of one run's instructions that a function takes, in per cent:
# its own, then with the functions it calls.
share_of() {  # FUNCTION INPUT COMMAND...
  local function=$1 input=$2 out=$work/callgrind.out mode
  shift 2
  env -i PATH=/usr/bin:/bin valgrind --tool=callgrind --callgrind-out-file="$out" "$@" \
    <"$input" >/dev/null 2>&1 || true
  for mode in no yes; do
    callgrind_annotate --inclusive=$mode --threshold=100 "$out" 2>/dev/null |
      awk -v f="$function" 'index($0, f) && match($0, /\( *[0-9.]+%\)/) {
        s = substr($0, RSTART + 1, RLENGTH - 3); gsub(/ /, "", s); printf "%s ", s; exit }'
  done
}
# The same with the input through a pipe, which hands it over in small reads.
piped_instructions() {  # INPUT COMMAND...
  local input=$1
  shift
  cat "$input" | count_instructions "$@"
}

# One extension line whose name is the given number of bytes long.
long_line() {
  { printf '.'; head -c "$1" /dev/zero | tr '\0' n; printf ' 01;31\n'; } >"$2"
}

bytes() { wc -c <"$1" | tr -d ' '; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
thousands() { echo "$1" | sed -e :a -e "s/\([0-9]\)\([0-9]\{3\}\)\($\|,\)/\1,\2\3/;ta"; }
row() { printf '| %s | %s | %s |\n' "$1" "$2" "$3"; }

long_line $(((long_mib << 20) / 10)) "$work/small.line"
long_line $((long_mib << 20)) "$work/big.line"

argument=Exfxcxdxbxegedabagacad
floor=$(instructions /dev/null "$work/floor" "$argument")
startup=$(instructions /dev/null "$colorconv" "$argument")
typical_run=$(instructions "$work/typical.db" "$colorenv" -)
theme=$source_dir/examples/theme256.db
depth_auto=$(instructions "$theme" "$colorenv" --depth=auto -)
depth_none=$(instructions "$theme" "$colorenv" -)
background_light=$(instructions "$theme" "$colorenv" --background=light -)
env_small=$(instructions "$work/small.db" "$colorenv" -)
env_big=$(instructions "$work/big.db" "$colorenv" -)
env_keywords=$(instructions "$work/keywords.db" "$colorenv" -)
env_shape=$(instructions "$work/one_shape.db" "$colorenv" -)
read -r shape_own shape_inclusive <<<"$(share_of keep_last_of_each_key "$work/one_shape.db" "$colorenv" -)"
conv_small=$(instructions "$work/small.ls_colors" "$colorconv" -)
conv_big=$(instructions "$work/big.ls_colors" "$colorconv" -)
conv_keys=$(instructions "$work/keys.ls_colors" "$colorconv" -)
line_small=$(piped_instructions "$work/small.line" "$colorenv" -)
line_big=$(piped_instructions "$work/big.line" "$colorenv" -)
sample_run=$(instructions "$sample" "$colorenv" -)
static_startup=$(instructions /dev/null "$static_bin/colorconv" "$argument")
static_sample=$(instructions "$sample" "$static_bin/colorenv" -)
if [ -n "$musl_bin" ]; then
  musl_startup=$(instructions /dev/null "$musl_bin/colorconv" "$argument")
  musl_sample=$(instructions "$sample" "$musl_bin/colorenv" -)
fi

# Peak resident size in KiB, from GNU time or from the BSD one; empty when
# neither is there.
peak_kib() {
  if /usr/bin/time -f %M true >/dev/null 2>&1; then
    { /usr/bin/time -f %M "$@" 2>&1 >/dev/null || true; } | tail -n 1
  elif /usr/bin/time -l true >/dev/null 2>&1; then
    # macOS gives bytes, FreeBSD KiB.
    { /usr/bin/time -l "$@" 2>&1 >/dev/null || true; } |
      awk -v os="$(uname)" '/maximum resident set size/ { print (os == "Darwin" ? int($1 / 1024) : $1) }'
  fi
}

# A database this large gives an LS_COLORS too long to set, which colorenv
# refuses, naming its length, having kept no more of it than can be set;
# --check keeps a table of the keys it has seen.
held=$({ "$colorenv" "$work/memory.db" 2>&1 >/dev/null || true; } | sed -n 's/.*would be \([0-9]*\) bytes.*/\1/p')
peak=$(peak_kib "$colorenv" "$work/memory.db")
check_peak=$(peak_kib "$colorenv" --check "$work/memory.db")
# A peak is worth nothing from a run that did not finish: 0 and 1 are its
# statuses.
check_status=0
"$colorenv" --check "$work/memory.db" >/dev/null 2>&1 || check_status=$?
if [ "$check_status" -gt 1 ]; then
  check_peak="$check_peak, but it failed with status $check_status"
fi
output_kib=$((held / 1024))

echo "Built with $("$cxx" --version | head -n 1); inputs from seed $seed."
echo
row Figure Measured Target
row --- --- ---
row "Start-up: \`colorconv $argument\`, instructions against the C floor" \
  "$(thousands "$startup") / $(thousands "$floor") = $(ratio "$startup" "$floor")×" "≤ 1.1×"
row "colorenv on a $typical-line database, against the C floor" \
  "$(thousands "$typical_run") / $(thousands "$floor") = $(ratio "$typical_run" "$floor")×" "≤ 1.8×"
row "colorenv --depth=auto on the 256-colour sample, against the C floor (without --depth)" \
  "$(thousands "$depth_auto") / $(thousands "$floor") = $(ratio "$depth_auto" "$floor")× ($(ratio "$depth_none" "$floor")×)" "(no target)"
# What the same took with g++ 12 before the depths picked by CIEDE2000.
depth_auto_before=330594
row "colorenv --depth=auto on the 256-colour sample, against the same before the CIEDE2000 rules ($(thousands $depth_auto_before))" \
  "$(ratio "$depth_auto" "$depth_auto_before")×" "≤ 1.5×"
row "colorenv --background=light on the 256-colour sample, against the same without it" \
  "$(thousands "$background_light") / $(thousands "$depth_none") = $(ratio "$background_light" "$depth_none")×" "≤ 1.5×"
row "colorenv on a $big-line database, instructions a byte" \
  "$(thousands "$env_big") / $(thousands "$(bytes "$work/big.db")") = $(ratio "$env_big" "$(bytes "$work/big.db")")" "≤ 8"
row "colorenv on $big keyword lines, each keyword set again and again, instructions a byte" \
  "$(thousands "$env_keywords") / $(thousands "$(bytes "$work/keywords.db")") = $(ratio "$env_keywords" "$(bytes "$work/keywords.db")")" "≤ 8"
row "colorenv on 7,000 extensions alike but for their middle (.e00000 38;5;0 …): instructions, and the share that dropping repeated keys takes" \
  "$(thousands "$env_shape"), ${shape_own:-?}% (${shape_inclusive:-?}% with the memchr it calls)" "≤ 20%"
row "\`colorconv -\` on a $entries-entry LS_COLORS, instructions a byte" \
  "$(thousands "$conv_big") / $(thousands "$(bytes "$work/big.ls_colors")") = $(ratio "$conv_big" "$(bytes "$work/big.ls_colors")")" "≤ 8"
row "\`colorconv -\` on a $entries-entry LS_COLORS of the eleven keys only, instructions a byte" \
  "$(thousands "$conv_keys") / $(thousands "$(bytes "$work/keys.ls_colors")") = $(ratio "$conv_keys" "$(bytes "$work/keys.ls_colors")")" "≤ 8"
row "colorenv growth, $big lines against $small" \
  "$(ratio "$env_big" "$env_small")×" "≤ 10.5×"
row "colorconv growth, $entries entries against $small_entries" \
  "$(ratio "$conv_big" "$conv_small")×" "≤ 10.5×"
row "colorenv growth on one line through a pipe, $long_mib MiB against a tenth of it" \
  "$(ratio "$line_big" "$line_small")×" "≤ 10.5×"
row "Start-up, static glibc build: \`colorconv $argument\` against the dynamic C floor" \
  "$(thousands "$static_startup") / $(thousands "$floor") = $(ratio "$static_startup" "$floor")×" "≤ 0.25×"
row "colorenv on the sample database: dynamic, static glibc, against the C floor" \
  "$(ratio "$sample_run" "$floor")×, $(ratio "$static_sample" "$floor")×" "(no target)"
if [ -n "$musl_bin" ]; then
  row "Start-up, static musl build: \`colorconv $argument\` against the dynamic C floor" \
    "$(thousands "$musl_startup") / $(thousands "$floor") = $(ratio "$musl_startup" "$floor")×" "≤ 0.05×"
  row "colorenv on the sample database, static musl build, against the C floor" \
    "$(thousands "$musl_sample") / $(thousands "$floor") = $(ratio "$musl_sample" "$floor")×" "(no target)"
fi
if [ -n "$peak" ]; then
  row "colorenv peak resident size refusing a $memory_lines-line database (LS_COLORS $output_kib KiB), KiB" \
    "$peak" "≤ 128 + 4096"
  row "colorenv --check peak resident size on the same, KiB" "$check_peak" "(no target)"
fi

if command -v hyperfine >/dev/null; then
  csv=$work/times.csv
  hyperfine -N --warmup 20 --runs "$runs" --export-csv "$csv" \
    "$work/floor $argument" "$colorconv $argument" \
    "$colorenv $work/typical.db" >/dev/null 2>&1
  # Rows: header, the floor, colorconv, colorenv; column 4 is the median.
  medians=$(awk -F, 'NR > 1 { printf "%s ", $4 }' "$csv")
  read -r t_floor t_conv t_env <<<"$medians"
  row "Wall time, median of $runs: colorconv against the C floor" \
    "$(ratio "$t_conv" "$t_floor")×" "(no target)"
  row "Wall time, median of $runs: colorenv on $typical lines against the C floor" \
    "$(ratio "$t_env" "$t_floor")×" "(no target)"
  if [ -n "$musl_bin" ]; then
    hyperfine -N --warmup 20 --runs "$runs" --export-csv "$csv" \
      "$colorenv $sample" "$static_bin/colorenv $sample" "$musl_bin/colorenv $sample" >/dev/null 2>&1
    read -r t_dynamic t_glibc t_musl <<<"$(awk -F, 'NR > 1 { printf "%s ", $4 }' "$csv")"
    row "Wall time, median of $runs: colorenv on the sample database, static glibc and static musl against the dynamic build" \
      "$(ratio "$t_glibc" "$t_dynamic")×, $(ratio "$t_musl" "$t_dynamic")×" "(no target)"
  fi
fi

# --background=auto's wall time in milliseconds, the median of five runs
# timed from the shell in the terminal: where the terminal answers (tmux),
# where it never does (script's terminal, which passes the questions on),
# and where there is none (setsid).
asking_ms() {  # HOW
  local dir=$work/asking how=$1 i
  mkdir -p "$dir"
  printf 'DIR 01;34\nEXEC 38;5;226\n' >"$dir/bg.db"
  local timed="s=\$(date +%s%N); $colorenv --background=auto $dir/bg.db >/dev/null 2>&1; e=\$(date +%s%N); echo \$(( (e - s) / 1000000 )) >> $dir/ms"
  rm -f "$dir/ms"
  for i in 1 2 3 4 5; do
    case $how in
      tmux)
        tmux -L "colors-bench-$$-$i" -f /dev/null new-session -d -x 80 -y 24 \
          "TERM=xterm-256color; export TERM; $timed; sleep 2" 2>/dev/null
        for _ in $(seq 100); do
          [ -f "$dir/ms" ] && [ "$(wc -l <"$dir/ms")" -ge "$i" ] && break
          sleep 0.05
        done
        tmux -L "colors-bench-$$-$i" kill-server 2>/dev/null || true ;;
      silent) sleep 1 | TERM=xterm script -qec "$timed" /dev/null >/dev/null ;;
      none) TERM=xterm setsid sh -c "$timed" </dev/null ;;
    esac
  done
  sort -n "$dir/ms" | sed -n 3p
}
if command -v tmux >/dev/null && command -v script >/dev/null && command -v setsid >/dev/null; then
  row "colorenv --background=auto, wall time in ms, median of 5: the terminal answers (tmux), none does, no terminal" \
    "$(asking_ms tmux), $(asking_ms silent), $(asking_ms none)" "(no target; the wait is 100 ms at most)"
fi

# How near the depths keep colours, and how readable pairs.
if command -v python3 >/dev/null; then
  echo
  python3 "$here/depths.py" "$colorenv"
fi
