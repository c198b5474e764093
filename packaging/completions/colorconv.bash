# bash completion for colorconv: its options; the value is the user's own.
_colorconv() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  if [[ $cur == -?* ]]; then
    COMPREPLY=($(compgen -W '-d -h -n -s --database --nearest --show --help --version' -- "$cur"))
  fi
}
complete -F _colorconv colorconv
