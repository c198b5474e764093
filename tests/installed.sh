#!/bin/sh
# Installs a build into a staging root, as a packager does, and checks what
# a user of the installed copy meets: the files in their places, the man
# pages clean under mandoc's lint and naming the installed sample, and the
# installed colorenv on the installed sample setting both variables in sh
# and in tcsh, and the completions found by bash, fish and zsh. An install
# under another --prefix names its own sample.
# Exits 77 (skipped) when mandoc or tcsh is missing, unless
# COLORS_REQUIRE_CLIENTS=1.
#
#   tests/installed.sh BUILD_DIR CMAKE BINDIR MANDIR DATADIR
# (the last three as CMAKE_INSTALL_BINDIR, _MANDIR and _DATADIR give them)
set -eu

build=$1 cmake=$2 bindir=$3 mandir=$4 datadir=$5
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage "$cmake" --install "$build" >/dev/null
root=$stage$prefix
failed=0
fail() {
  echo "installed.sh: $*" >&2
  failed=1
}
missing_tool() {
  if [ "${COLORS_REQUIRE_CLIENTS:-0}" = 1 ]; then
    fail "$1 is required but not installed"
  else
    echo "installed.sh: $1 is not installed: skipped" >&2
    exit 77
  fi
}

for file in "$bindir/colorconv" "$bindir/colorenv" "$mandir/man1/colorconv.1" \
            "$mandir/man1/colorenv.1" "$datadir/colorenv/colors.db"; do
  [ -f "$root/$file" ] || fail "$file is not installed under $prefix"
done
[ -x "$root/$bindir/colorenv" ] || fail "$bindir/colorenv is not executable"

grep -q "^\.It Pa $prefix/$datadir/colorenv/colors.db\$" \
  "$root/$mandir/man1/colorenv.1" ||
  fail "colorenv.1 does not name $prefix/$datadir/colorenv/colors.db"
if command -v mandoc >/dev/null 2>&1; then
  mandoc -Tlint -Wwarning "$root/$mandir/man1/colorconv.1" \
    "$root/$mandir/man1/colorenv.1" || fail "the man pages have lint"
else
  missing_tool mandoc
fi

# Another prefix at install time, as packagers and users give it.
other=$stage/elsewhere
"$cmake" --install "$build" --prefix "$other" >/dev/null
grep -q "^\.It Pa $other/$datadir/colorenv/colors.db\$" "$other/$mandir/man1/colorenv.1" ||
  fail "after --prefix $other, colorenv.1 does not name $other/$datadir/colorenv/colors.db"

colorenv=$root/$bindir/colorenv
colorconv=$root/$bindir/colorconv
sample=$root/$datadir/colorenv/colors.db
# The values the sample gives, and what a child of the shell sees.
expected_lscolors=ExGxFxdaCxDaDahbadacec
check_shell_result() {  # SHELL_NAME OUTPUT
  lscolors=$(printf '%s\n' "$2" | sed -n 1p)
  ls_colors=$(printf '%s\n' "$2" | sed -n 2p)
  [ "$lscolors" = "$expected_lscolors" ] ||
    fail "$1: LSCOLORS is '$lscolors', not '$expected_lscolors'"
  case $ls_colors in
    'no=00:fi=00:rs=0:di=01;34:'*'*README=04;33:'*':') ;;
    *) fail "$1: LS_COLORS is '$ls_colors'" ;;
  esac
  # The two variables agree.
  converted=$(printf '%s\n' "$ls_colors" | "$colorconv" -)
  [ "$converted" = "$lscolors" ] ||
    fail "$1: LS_COLORS converts to '$converted', not '$lscolors'"
}

out=$(env -u LS_COLORS -u LSCOLORS sh -c \
  'eval "$("$1" "$2")" && printenv LSCOLORS && printenv LS_COLORS' \
  sh "$colorenv" "$sample") || fail "sh: the commands failed"
check_shell_result sh "$out"

if command -v tcsh >/dev/null 2>&1; then
  out=$(env -u LS_COLORS -u LSCOLORS COLORENV="$colorenv" SAMPLE="$sample" \
    tcsh -f -c 'eval "`$COLORENV:q -c $SAMPLE:q`" && printenv LSCOLORS && printenv LS_COLORS') ||
    fail "tcsh: the commands failed"
  check_shell_result tcsh "$out"
else
  missing_tool tcsh
fi

# The completions, installed as the README's ~/.local install has them,
# found by the real shells: bash through bash-completion's loader, fish by
# itself, zsh with the README's fpath line.
home=$stage/home
"$cmake" --install "$build" --prefix "$home/.local" >/dev/null
loader=/usr/share/bash-completion/bash_completion
if command -v bash >/dev/null 2>&1 && [ -f "$loader" ]; then
  found=$(env -i HOME="$home" PATH="$home/.local/bin:/usr/bin:/bin" bash --norc -c \
    ". $loader; __load_completion colorenv; complete -p colorenv" 2>&1) ||
    fail "bash: no completion for colorenv under ~/.local: $found"
else
  missing_tool bash-completion
fi
if command -v fish >/dev/null 2>&1; then
  found=$(env -i HOME="$home" PATH="$home/.local/bin:/usr/bin:/bin" fish -c 'complete -C "colorenv --che"')
  case $found in
    --check*) ;;
    *) fail "fish: no completion for colorenv under ~/.local: '$found'" ;;
  esac
else
  missing_tool fish
fi
if command -v zsh >/dev/null 2>&1; then
  found=$(env -i HOME="$home" PATH="$home/.local/bin:/usr/bin:/bin" zsh -f -c \
    'fpath=(~/.local/share/zsh/site-functions $fpath); autoload -Uz compinit; compinit -u -D; print -r -- $_comps[colorenv]')
  [ "$found" = _colorenv ] || fail "zsh: no completion for colorenv under ~/.local: '$found'"
else
  missing_tool zsh
fi

# Under the prefix /usr, where Debian's zsh reads vendor-completions.
usr_build=$stage/usr-build
"$cmake" -S "$(dirname "$0")/.." -B "$usr_build" -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
  >/dev/null
zsh_dir=$(sed -n 's/^COLORS_ZSH_COMPLETION_DIR:[A-Z]*=//p' "$usr_build/CMakeCache.txt")
[ "$zsh_dir" = "$datadir/zsh/vendor-completions" ] ||
  fail "under /usr the zsh completions go to '$zsh_dir', not $datadir/zsh/vendor-completions"

exit "$failed"
