# bash completion for colorenv: its options, and file names for FILE.
_colorenv() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  if [[ $cur == --depth=* ]]; then
    COMPREPLY=($(compgen -P --depth= -W '24bit 256 16 8 auto' -- "${cur#--depth=}"))
  elif [[ $cur == --background=* ]]; then
    COMPREPLY=($(compgen -P --background= -W 'dark light auto' -- "${cur#--background=}"))
  elif [[ $cur == --bsd=* ]]; then
    COMPREPLY=($(compgen -P --bsd= -W 'freebsd macos' -- "${cur#--bsd=}"))
  elif [[ $cur == -?* ]]; then
    COMPREPLY=($(compgen -W '-b -c -f -h -j -n -p -s --bourne-shell --sh --csh --c-shell --fish --json --show
                             --nearest --case-twins --bsd --depth --background --check --print-database --help --version' -- "$cur"))
  else
    COMPREPLY=($(compgen -f -- "$cur"))
  fi
}
complete -o filenames -F _colorenv colorenv
