#!/bin/sh
# Makes the README's pictures from the real escape sequences GNU ls prints
# for a folder that holds one file of each kind the databases colour:
#   docs/sample.svg    under the sample database, through colorenv;
#   docs/theme256.svg  under the 256-colour theme, then under the nearest
#                      LSCOLORS that colorenv -n gives, which GNU ls reads
#                      through colorconv's translation back;
#   docs/show.svg      colorenv --show on the sample database, and on the
#                      256-colour theme with -n;
#   docs/depths.svg    the 256-colour theme at --depth=256, 16 and 8, as
#                      GNU ls draws it;
#   docs/background.svg  the 256-colour theme, made for dark terminals, on a
#                      light one: as it is, and with --background=light.
#
#   docs/make-picture.sh [BIN_DIR]    (default: build/bin)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
bin=${1:-$top/build/bin}
colorenv=$bin/colorenv
colorconv=$bin/colorconv
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cd "$scratch"
mkdir src shared drop
chmod 1777 shared
chmod 0777 drop
printf '#!/bin/sh\n' >build.sh
chmod 0755 build.sh
: >setup && chmod 4755 setup
: >README : >Makefile : >notes.md : >main.c : >main.h : >report.pdf
: >backup.tar : >logs.gz : >photo.png : >logo.svg : >song.flac : >clip.mp4
: >notes.md~
ln -s src current
ln -s gone stale
mkfifo events

listing() {
  LC_ALL=C COLUMNS=64 TERM=xterm ls --color=always -C
}
prompt() {
  printf '\033[01;32m$\033[0m %s\n' "$1"
}

# Draws the terminal text on standard input as an SVG on standard output,
# with the given palette for the sixteen colours: "theme" (a dark theme's)
# or "xterm" (xterm's defaults, which colorenv -n measures against), on a
# dark terminal or, where the second word is "light", on white.
draw() {
awk -v esc="$(printf '\033')" -v palette="$1" -v ground="${2:-dark}" '
# Each run of text with one set of attributes becomes a tspan at its
# column, with a rectangle behind it when it has a background.
function reset() { fg = ""; bg = ""; bold = 0; under = 0; reverse = 0 }
function xml(s) {
  gsub(/&/, "\\&amp;", s); gsub(/</, "\\&lt;", s); gsub(/>/, "\\&gt;", s)
  return s
}
function flush(   f, b, x, attrs) {
  if (run == "") return
  f = reverse ? (bg == "" ? paper : bg) : (fg == "" ? ink : fg)
  b = reverse ? (fg == "" ? ink : fg) : bg
  if (bold && !reverse && f in bright) f = bright[f]
  x = pad + column * cw
  if (b != "")
    rects = rects sprintf("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%d\" fill=\"%s\"/>\n", x, top + row * lh - lh + 5, length(run) * cw, lh, b)
  attrs = sprintf("x=\"%.1f\" fill=\"%s\"", x, f)
  if (bold) attrs = attrs " font-weight=\"bold\""
  if (under) attrs = attrs " text-decoration=\"underline\""
  texts = texts sprintf("<tspan %s>%s</tspan>", attrs, xml(run))
  column += length(run)
  run = ""
}
function apply(codes,   n, i, c, part, x) {
  n = split(codes, part, ";")
  if (n == 0) reset()
  for (i = 1; i <= n; i++) {
    c = part[i] + 0
    if (c == 0) reset()
    else if (c == 1) bold = 1
    else if (c == 4) under = 1
    else if (c == 7) reverse = 1
    else if (c >= 30 && c <= 37) fg = colour[c - 30]
    else if (c == 39) fg = ""
    else if (c >= 40 && c <= 47) bg = colour[c - 40]
    else if (c == 49) bg = ""
    else if (c >= 90 && c <= 97) fg = bright[colour[c - 90]]
    else if (c >= 100 && c <= 107) bg = bright[colour[c - 100]]
    else if ((c == 38 || c == 48) && part[i + 1] == 5 && i + 2 <= n) {
      if (c == 38) fg = indexed(part[i + 2] + 0); else bg = indexed(part[i + 2] + 0)
      i += 2
    } else if ((c == 38 || c == 48) && part[i + 1] == 2 && i + 4 <= n) {
      x = sprintf("#%02x%02x%02x", part[i + 2], part[i + 3], part[i + 4])
      if (c == 38) fg = x; else bg = x
      i += 4
    }
  }
}
# An entry of the 256-colour palette: the sixteen, the 6x6x6 cube, greys.
function indexed(n,   v) {
  if (n < 8) return colour[n]
  if (n < 16) return bright[colour[n - 8]]
  if (n < 232) {
    n -= 16
    return sprintf("#%02x%02x%02x", level[int(n / 36)], level[int(n / 6) % 6], level[n % 6])
  }
  v = 8 + 10 * (n - 232)
  return sprintf("#%02x%02x%02x", v, v, v)
}
BEGIN {
  if (palette == "xterm") {
    split("#000000 #cd0000 #00cd00 #cdcd00 #0000ee #cd00cd #00cdcd #e5e5e5", c8, " ")
    split("#7f7f7f #ff0000 #00ff00 #ffff00 #5c5cff #ff00ff #00ffff #ffffff", b8, " ")
  } else {
    split("#1d1f21 #cc6666 #b5bd68 #f0c674 #81a2be #b294bb #8abeb7 #c5c8c6", c8, " ")
    split("#666666 #ff7b7b #d7e38a #ffe08a #a3c4e6 #d6b4e0 #a8e0d8 #ffffff", b8, " ")
  }
  split("0 95 135 175 215 255", lv, " ")
  for (i = 0; i < 6; i++) level[i] = lv[i + 1]
  for (i = 0; i < 8; i++) { colour[i] = c8[i + 1]; bright[c8[i + 1]] = b8[i + 1] }
  paper = ground == "light" ? "#ffffff" : "#1d1f21"
  ink = ground == "light" ? "#1d1f21" : "#c5c8c6"
  cw = 8.4; lh = 20; pad = 16; top = 30; row = 0; width = 0
  reset()
}
{
  column = 0; run = ""; texts = ""
  line = $0
  while (line != "") {
    if (substr(line, 1, 2) == esc "[") {
      match(line, /^.\[[0-9;]*[A-Za-z]/)
      seq = substr(line, 3, RLENGTH - 3)
      final = substr(line, RLENGTH, 1)
      line = substr(line, RLENGTH + 1)
      if (final == "m") { flush(); apply(seq) }
      continue
    }
    run = run substr(line, 1, 1)
    line = substr(line, 2)
  }
  flush()
  if (column > width) width = column
  lines = lines sprintf("<text y=\"%d\" xml:space=\"preserve\">%s</text>\n", top + row * lh, texts)
  row++
}
END {
  w = int(2 * pad + width * cw + 0.5); h = top + (row - 1) * lh + 18
  printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n", w, h, w, h
  printf "<rect width=\"100%%\" height=\"100%%\" rx=\"6\" fill=\"%s\"/>\n", paper
  printf "%s", rects
  printf "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"14\">\n%s</g>\n</svg>\n", lines
}'
}

(
  eval "$("$colorenv" "$top/examples/colors.db")"
  {
    prompt 'eval "$(colorenv examples/colors.db)"'
    prompt ls
    listing
  } | draw theme >"$here/sample.svg"
)
echo "wrote $here/sample.svg"

(
  eval "$("$colorenv" -n "$top/examples/theme256.db")"
  nearest=$("$colorconv" "$LSCOLORS")
  {
    prompt 'eval "$(colorenv -n examples/theme256.db)"'
    prompt 'ls             # GNU ls, the theme itself'
    listing
    prompt 'ls -G          # BSD ls, the nearest LSCOLORS: '"$LSCOLORS"
    LS_COLORS=$nearest listing
  } | draw xterm >"$here/theme256.svg"
)
echo "wrote $here/theme256.svg"

{
  prompt 'colorenv --show examples/colors.db'
  COLUMNS=96 "$colorenv" --show "$top/examples/colors.db"
  prompt 'colorenv --show -n examples/theme256.db'
  COLUMNS=96 "$colorenv" --show -n "$top/examples/theme256.db"
} | draw xterm >"$here/show.svg"
echo "wrote $here/show.svg"

{
  for depth in 256 16 8; do
    (
      eval "$("$colorenv" --depth=$depth "$top/examples/theme256.db")"
      prompt "eval \"\$(colorenv --depth=$depth examples/theme256.db)\"; ls"
      listing
    )
  done
} | draw xterm >"$here/depths.svg"
echo "wrote $here/depths.svg"

{
  for background in "" " --background=light"; do
    (
      eval "$("$colorenv"$background "$top/examples/theme256.db")"
      prompt "eval \"\$(colorenv$background examples/theme256.db)\"; ls"
      listing
    )
  done
} | draw xterm light >"$here/background.svg"
echo "wrote $here/background.svg"
