# bash completion for colorconv: its options; the value is the user's own.
_colorconv() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  if [[ $cur == -?* ]]; then
    COMPREPLY=($(compgen -W '-h -n -s --nearest --show --help --version' -- "$cur"))
  fi
}
complete -F _colorconv colorconv
