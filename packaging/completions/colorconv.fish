# fish completion for colorconv: its options; the value is the user's own.
complete -c colorconv -f
complete -c colorconv -s n -l nearest -d 'Extended colours as the nearest of the eight'
complete -c colorconv -l bsd -x -a 'freebsd macos' -d 'LSCOLORS as this ls reads and draws it'
complete -c colorconv -l depth -x -a '24bit 256 16 8' -d 'With --show, the colours of this depth'
complete -c colorconv -s s -l show -d 'Draw the value beside its conversion'
complete -c colorconv -s d -l database -d 'Print a colour database that gives the value back'
complete -c colorconv -s h -l help -d 'Print the help'
complete -c colorconv -l version -d 'Print the version'
