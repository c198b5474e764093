# bash completion for colorenv: its options, and file names for FILE.
_colorenv() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  if [[ $cur == -?* ]]; then
    COMPREPLY=($(compgen -W '-b -c -f -h -j -n -p -s --bourne-shell --sh --csh --c-shell --fish --json --show
                             --nearest --check --print-database --help --version' -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -o filenames -F _colorenv colorenv
