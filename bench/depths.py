#!/usr/bin/env python3
"""How near colorenv's --depth keeps colours, and how readable it keeps pairs.

    bench/depths.py [COLORENV]

Runs COLORENV (build-bench/bin/colorenv by default) on generated databases
at --depth=256, 16 and 8 and measures what it wrote against what was given,
with its own CIEDE2000 (the maths library's functions, checked against
Sharma, Wu and Dalal's published pairs):

- 5,000 colours: Python's random.Random(20240519), 5,000 triples of
  randint(0, 255), each a front colour alone (.eNNNN 38;2;R;G;B);
- pairs of eight public themes' colours, as listings draw them (.pNNNN
  38;2;...;48;2;...): each colour of a theme on its background and on its
  second darkest colour, and its background on each of its other colours
  (as dark names on a coloured field, like GNU ls's other-writable
  directories).

For each depth, a Markdown table row: mean, 95th percentile and worst
difference; the share of colours given the nearest the depth has (of
16-255 at 256, of the 16 at 16 and 8); the share that keep their hue
family; the worst leaving out the colours whose nearest of the 16 is black,
which a front colour never takes on a dark terminal; and the pairs below
3:1 before and after.
"""
import math
import os
import random
import re
import subprocess
import sys

# --- colour science ---------------------------------------------------------


def linear(c):
    v = c / 255
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4


def lab(rgb):
    r, g, b = (linear(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = f(x), f(y), f(z)
    return (116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz))


def luminance(rgb):
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def ciede2000(c1, c2):
    l1, a1, b1 = c1
    l2, a2, b2 = c2
    cb = (math.hypot(a1, b1) + math.hypot(a2, b2)) / 2
    g = 0.5 * (1 - math.sqrt(cb ** 7 / (cb ** 7 + 25 ** 7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360 if (a1p or b1) else 0
    h2p = math.degrees(math.atan2(b2, a2p)) % 360 if (a2p or b2) else 0
    dl, dc = l2 - l1, c2p - c1p
    dh = 0
    if c1p * c2p:
        dh = h2p - h1p
        dh = dh - 360 if dh > 180 else dh + 360 if dh < -180 else dh
    dhh = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    lm, cm = (l1 + l2) / 2, (c1p + c2p) / 2
    if c1p * c2p == 0:
        hm = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hm = (h1p + h2p) / 2
    else:
        hm = (h1p + h2p + 360) / 2 if h1p + h2p < 360 else (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hm - 30)) + 0.24 * math.cos(math.radians(2 * hm))
         + 0.32 * math.cos(math.radians(3 * hm + 6)) - 0.20 * math.cos(math.radians(4 * hm - 63)))
    dtheta = 30 * math.exp(-(((hm - 275) / 25) ** 2))
    rc = 2 * math.sqrt(cm ** 7 / (cm ** 7 + 25 ** 7))
    sl = 1 + 0.015 * (lm - 50) ** 2 / math.sqrt(20 + (lm - 50) ** 2)
    sc, sh = 1 + 0.045 * cm, 1 + 0.015 * cm * t
    rt = -math.sin(math.radians(2 * dtheta)) * rc
    return math.sqrt((dl / sl) ** 2 + (dc / sc) ** 2 + (dhh / sh) ** 2 + rt * (dc / sc) * (dhh / sh))


SHARMA = [((50, 2.6772, -79.7751), (50, 0, -82.7485), 2.0425),
          ((50, 0, 0), (50, -1, 2), 2.3669),
          ((50, 2.5, 0), (73, 25, -18), 27.1492),
          ((50, 2.5, 0), (61, -5, 29), 22.8977),
          ((50, 2.5, 0), (56, -27, -3), 31.9030),
          ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644),
          ((2.0776, 0.0795, -1.1350), (0.9033, -0.0636, -0.5514), 0.9082)]
for _x, _y, _want in SHARMA:
    assert abs(ciede2000(_x, _y) - _want) < 5e-5, (_x, _y)

XTERM16 = [(0, 0, 0), (205, 0, 0), (0, 205, 0), (205, 205, 0), (0, 0, 238), (205, 0, 205),
           (0, 205, 205), (229, 229, 229), (127, 127, 127), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (92, 92, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def palette(n):
    if n < 16:
        return XTERM16[n]
    if n < 232:
        levels = (0, 95, 135, 175, 215, 255)
        i = n - 16
        return (levels[i // 36], levels[i // 6 % 6], levels[i % 6])
    grey = 8 + 10 * (n - 232)
    return (grey, grey, grey)


PALETTE_LAB = [lab(palette(n)) for n in range(256)]

# The hue families, as colorenv(1) names them: by the CIELAB hue angle,
# grey under a chroma of 12.
FAMILY_OF_ENTRY = ['grey', 'red', 'green', 'yellow', 'blue', 'magenta', 'cyan', 'grey']


def family(c):
    if math.hypot(c[1], c[2]) < 12:
        return 'grey'
    h = math.degrees(math.atan2(c[2], c[1])) % 360
    for bound, name in ((4, 'magenta'), (65, 'red'), (120, 'yellow'), (166, 'green'),
                        (251, 'cyan'), (317, 'blue')):
        if h < bound:
            return name
    return 'magenta'


# --- what colorenv wrote ------------------------------------------------------

def shown_sides(value, depth):
    """The palette entries a terminal of the depth shows in front and behind."""
    tokens = [int(t) if t else 0 for t in value.split(';')]
    front = back = None
    bold = False
    i = 0
    while i < len(tokens):
        n = tokens[i]
        if n in (38, 48) and i + 2 < len(tokens) and tokens[i + 1] == 5:
            if n == 38:
                front = tokens[i + 2]
            else:
                back = tokens[i + 2]
            i += 3
            continue
        if n == 1:
            bold = True
        elif 30 <= n <= 37:
            front = n - 30
        elif 40 <= n <= 47:
            back = n - 40
        elif 90 <= n <= 97:
            front = n - 90 + 8
        elif 100 <= n <= 107:
            back = n - 100 + 8
        i += 1
    if depth == '8' and bold and front is not None and front < 8:
        front += 8
    return front, back


def run(colorenv, depth, lines):
    text = ''.join(lines)
    out = subprocess.run([colorenv, '--depth=' + depth, '-'], input=text.encode(),
                         stdout=subprocess.PIPE, check=True).stdout.decode()
    value = re.search(r"LS_COLORS='([^']*)'", out).group(1)
    return dict(entry.split('=', 1) for entry in value.split(':') if '=' in entry)


THEMES = {
    'dracula': '282a36 44475a f8f8f2 6272a4 8be9fd 50fa7b ffb86c ff79c6 bd93f9 ff5555 f1fa8c',
    'nord': '2e3440 3b4252 434c5e 4c566a d8dee9 eceff4 8fbcbb 88c0d0 81a1c1 5e81ac bf616a d08770 '
            'ebcb8b a3be8c b48ead',
    'gruvbox': '282828 3c3836 665c54 928374 ebdbb2 fb4934 b8bb26 fabd2f 83a598 d3869b 8ec07c '
               'fe8019',
    'solarized': '002b36 073642 586e75 839496 eee8d5 b58900 cb4b16 dc322f d33682 6c71c4 268bd2 '
                 '2aa198 859900',
    'one dark': '282c34 5c6370 abb2bf e06c75 98c379 e5c07b 61afef c678dd 56b6c2 d19a66',
    'monokai': '272822 75715e f8f8f2 f92672 a6e22e f4bf75 66d9ef ae81ff a1efe4 fd971f',
    'tokyo night': '1a1b26 414868 a9b1d6 c0caf5 f7768e 9ece6a e0af68 7aa2f7 bb9af7 7dcfff ff9e64',
    'catppuccin mocha': '1e1e2e 45475a cdd6f4 f38ba8 a6e3a1 f9e2af 89b4fa f5c2e7 94e2d5 fab387 '
                        'cba6f7',
}


def hex_rgb(h):
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    colorenv = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(here), 'build-bench', 'bin', 'colorenv')
    rng = random.Random(20240519)
    colours = [(rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255)) for _ in range(5000)]
    labs = [lab(c) for c in colours]
    pairs = []
    for names in THEMES.values():
        theme = [hex_rgb(h) for h in names.split()]
        fields = sorted(theme, key=luminance)[:2]
        pairs += [(f, b) for b in fields for f in theme if f != b]
        pairs += [(fields[0], b) for b in theme if b not in fields]
    colour_lines = ['.e%04d 38;2;%d;%d;%d\n' % ((i,) + c) for i, c in enumerate(colours)]
    pair_lines = ['.p%04d 38;2;%d;%d;%d;48;2;%d;%d;%d\n' % ((i,) + f + b)
                  for i, (f, b) in enumerate(pairs)]
    below_before = sum(contrast(f, b) < 3 for f, b in pairs)
    print('| Depth | mean ΔE00 | 95th percentile | worst | nearest picked | hue family kept '
          '| worst, black left out | pairs below 3:1 (of %d; %d before) |' % (len(pairs), below_before))
    print('| --- | --- | --- | --- | --- | --- | --- | --- |')
    for depth in ('256', '16', '8'):
        first = 16 if depth == '256' else 0
        values = run(colorenv, depth, colour_lines)
        differences, nearest, kept, worst_lit = [], 0, 0, 0.0
        for i, c in enumerate(labs):
            entry, _ = shown_sides(values['*.e%04d' % i], depth)
            d = ciede2000(c, PALETTE_LAB[entry])
            differences.append(d)
            best = min(range(first, 256 if depth == '256' else 16),
                       key=lambda n: (ciede2000(c, PALETTE_LAB[n]), n))
            nearest += entry == best
            if depth != '256':
                kept += family(c) == FAMILY_OF_ENTRY[entry % 8]
                nearest16 = min(range(16), key=lambda n: ciede2000(c, PALETTE_LAB[n]))
                if nearest16 != 0:
                    worst_lit = max(worst_lit, d)
        differences.sort()
        mapped = run(colorenv, depth, pair_lines)
        below = 0
        for i, (f, b) in enumerate(pairs):
            fe, be = shown_sides(mapped['*.p%04d' % i], depth)
            below += contrast(palette(fe), palette(be)) < 3
        n = len(differences)
        print('| %s | %.2f | %.2f | %.2f | %.1f%% | %s | %s | %d |' % (
            depth, sum(differences) / n, differences[int(0.95 * n)], differences[-1],
            100 * nearest / n, '%.1f%%' % (100 * kept / n) if depth != '256' else '',
            '%.2f' % worst_lit if depth != '256' else '', below))


if __name__ == '__main__':
    main()
