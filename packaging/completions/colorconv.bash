# bash completion for colorconv: its options; the value is the user's own.
_colorconv() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  COMPREPLY=()
  if [[ $cur == --depth=* ]]; then
    COMPREPLY=($(compgen -P --depth= -W '24bit 256 16 8' -- "${cur#--depth=}"))
  elif [[ $cur == --bsd=* ]]; then
    COMPREPLY=($(compgen -P --bsd= -W 'freebsd macos' -- "${cur#--bsd=}"))
  elif [[ $cur == -?* ]]; then
    COMPREPLY=($(compgen -W '-d -h -n -s --database --nearest --show --bsd --depth --help --version' -- "$cur"))
  fi
}
complete -F _colorconv colorconv
