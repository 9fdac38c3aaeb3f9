#!/usr/bin/env python3
"""Generates the engine's three built-in stroke fonts, "simplex", "complex" and "monotxt", in the engine's
vector font format (.vzf) from the public-domain Hershey fonts (Debian's hershey-fonts-data).

    tools/gen_vector_fonts.py [--hershey /usr/share/hershey-fonts] [--out data/fonts]

The output is committed under data/fonts; run this again only to change the fonts.

Coverage:
  simplex  (350 glyphs)  printable ASCII, Latin-1, the extra characters of Windows-1252, Greek, Cyrillic and
                         a few technical symbols, drawn with single strokes (Hershey Roman Simplex and
                         Greek Simplex; accented and Cyrillic letters are put together from their strokes);
  complex  (380 glyphs)  the same in Hershey's duplex style (Roman Duplex, Greek and Cyrillic Complex) plus
                         the Central European letters of Latin Extended-A;
  monotxt  (284 glyphs)  simplex without Cyrillic, every character in a cell of the same width.

Hershey coordinates have y pointing down, the base line at y = 9 and capitals 21 units high (top at
y = -12). The engine's glyph units make the capital height 1; the files store them times 10000.
"""

import argparse
import math
import os
import struct
import sys

UNITS = 10000
CAP = 21.0            # capital height in Hershey units
BASE = 9.0            # base line
SPACE_ADVANCE = 9050  # advance of the space in file units
MONO_ADVANCE = 9050   # cell width of the monospaced font in file units


# ---------------------------------------------------------------------------------------------- glyphs

class Glyph:
    """Strokes (lists of (x, y) points, Hershey coordinates) and the cell's left and right bounds."""

    def __init__(self, strokes, left, right):
        self.strokes = [list(s) for s in strokes]
        self.left = left
        self.right = right

    def copy(self):
        return Glyph(self.strokes, self.left, self.right)

    def ink(self):
        pts = [p for s in self.strokes for p in s]
        if not pts:
            return None
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)

    def centre_x(self):
        box = self.ink()
        return (box[0] + box[2]) / 2.0 if box else (self.left + self.right) / 2.0

    def map(self, fn, bounds=None):
        g = Glyph([[fn(x, y) for x, y in s] for s in self.strokes], self.left, self.right)
        if bounds:
            g.left, g.right = bounds
        return g

    def shifted(self, dx, dy=0.0):
        return Glyph([[(x + dx, y + dy) for x, y in s] for s in self.strokes], self.left + dx, self.right + dx)

    def plus(self, *others):
        g = self.copy()
        for o in others:
            g.strokes += [list(s) for s in o.strokes]
        return g


def strokes(*lines, left=None, right=None):
    """A glyph made of the given strokes; bounds default to the ink with 2 units on each side."""
    g = Glyph(lines, 0, 0)
    box = g.ink()
    g.left = box[0] - 2 if left is None else left
    g.right = box[2] + 2 if right is None else right
    return g


def parse_jhf(path):
    """The glyphs of a Hershey .jhf file in file order (ASCII 32 onwards)."""
    with open(path, 'rb') as f:
        text = f.read().decode('latin-1').replace('\r', '')
    records, buf = [], ''
    for line in text.split('\n'):
        if not line:
            continue
        buf += line
        count = int(buf[5:8])
        if len(buf) - 8 >= 2 * count:
            records.append(buf)
            buf = ''
    glyphs = []
    for r in records:
        count = int(r[5:8])
        body = r[8:8 + 2 * count]
        left, right = ord(body[0]) - 82, ord(body[1]) - 82
        lines, cur = [], []
        for k in range(1, count):
            a, b = body[2 * k], body[2 * k + 1]
            if a == ' ' and b == 'R':
                if cur:
                    lines.append(cur)
                cur = []
            else:
                cur.append((ord(a) - 82, ord(b) - 82))
        if cur:
            lines.append(cur)
        glyphs.append(Glyph(lines, left, right))
    return glyphs


class HersheySet:
    def __init__(self, folder, name):
        self.glyphs = parse_jhf(os.path.join(folder, name + '.jhf'))

    def __getitem__(self, ch):
        i = (ord(ch) if isinstance(ch, str) else ch) - 32
        return self.glyphs[i].copy()


# ---------------------------------------------------------------------------------------------- transforms

def scale_about_base(g, sx, sy, cx=None):
    """Scales about the base line (and about x = cx, the ink centre by default)."""
    if cx is None:
        cx = g.centre_x()
    return g.map(lambda x, y: (cx + (x - cx) * sx, BASE + (y - BASE) * sy),
                 (cx + (g.left - cx) * sx, cx + (g.right - cx) * sx))


def small(g):
    """A lower-case letter from a capital: two thirds high (x-height), a little narrower."""
    return scale_about_base(g, 0.8, 14.0 / 21.0)


def mirror_x(g):
    c = (g.left + g.right) / 2.0
    return g.map(lambda x, y: (2 * c - x, y))


def flip_y(g, mid=-1.5):
    return g.map(lambda x, y: (x, 2 * mid - y))


def rotate_180(g, mid_y=-1.5):
    c = (g.left + g.right) / 2.0
    return g.map(lambda x, y: (2 * c - x, 2 * mid_y - y))


def superscript(g, raise_to=-12.0, factor=0.5):
    """A smaller copy whose top lies at `raise_to` (superscript digits, ordinal letters)."""
    s = scale_about_base(g, factor, factor)
    box = s.ink()
    return s.shifted(0, raise_to - box[1]) if box else s


def circle(cx, cy, r, n=16):
    return [(cx + r * math.cos(2 * math.pi * k / n), cy + r * math.sin(2 * math.pi * k / n)) for k in range(n + 1)]


def dot(cx, cy, r=1.0):
    return [(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy), (cx, cy - r)]


def without_dot(g):
    """i and j without their dot (the small closed stroke above the x-height)."""
    g = g.copy()
    g.strokes = [s for s in g.strokes if not (len(s) == 5 and s[0] == s[-1] and max(p[1] for p in s) < -6)]
    return g


# Accents for lower-case letters, centred on x = 0, lying between y = -10 and -7; capitals take them 6 units
# higher.
ACCENTS = {
    'grave': [[(-2, -10), (1, -7)]],
    'acute': [[(2, -10), (-1, -7)]],
    'circumflex': [[(-3, -7), (0, -10), (3, -7)]],
    'caron': [[(-3, -10), (0, -7), (3, -10)]],
    'tilde': [[(-4, -7), (-3, -9), (-1, -9), (1, -7), (3, -7), (4, -9)]],
    'diaeresis': [dot(-3, -8.5), dot(3, -8.5)],
    'ring': [circle(0, -8.5, 1.6, 10)],
    'breve': [[(-3, -10), (-2, -8), (0, -7), (2, -8), (3, -10)]],
    'dot': [dot(0, -8.5)],
    'macron': [[(-4, -8.5), (4, -8.5)]],
}


def accented(base, accent, capital):
    dy = -6 if capital else 0
    cx = base.centre_x()
    return base.plus(Glyph([[(x + cx, y + dy) for x, y in s] for s in ACCENTS[accent]], 0, 0))


def cedilla(base):
    cx = base.centre_x()
    return base.plus(Glyph([[(cx, 9), (cx, 11), (cx + 2, 11.5), (cx + 2, 13), (cx - 2, 13.5)]], 0, 0))


def ogonek(base):
    box = base.ink()
    x = box[2] - 1
    return base.plus(Glyph([[(x, 9), (x - 2, 11), (x - 1.5, 13), (x + 1, 13)]], 0, 0))


def barred(base, y, x0, x1):
    return base.plus(Glyph([[(x0, y), (x1, y)]], 0, 0))


def slashed(base):
    box = base.ink()
    return base.plus(Glyph([[(box[0] - 1, box[3] + 1), (box[2] + 1, box[1] - 1)]], 0, 0))


def side_by_side(a, b, overlap=0.0):
    """b after a, its left bound at a's right bound less the overlap."""
    shifted = b.shifted(a.right - b.left - overlap)
    g = a.plus(shifted)
    g.right = shifted.right
    return g


def apostrophe_after(base):
    box = base.ink()
    x = box[2] + 2
    g = base.plus(Glyph([[(x + 1, -12), (x, -9)]], 0, 0))
    g.right = max(g.right, x + 3)
    return g


# ---------------------------------------------------------------------------------------------- sets

def latin_set(R, M, S):
    """Printable ASCII, Latin-1 and the Windows-1252 extras from the Roman set R, with symbols from the
    math set M and the symbol set S."""
    g = {}
    for c in range(32, 127):
        g[c] = R[c]
    A = lambda ch, acc: accented(R[ch], acc, ch.isupper())
    i_plain = without_dot(R['i'])
    hyphen_y = R['-'].ink()[1]

    g[0xA0] = R[' ']
    g[0xA1] = rotate_180(R['!']).shifted(0, 7)
    g[0xA2] = R['c'].plus(Glyph([[(R['c'].centre_x(), -8), (R['c'].centre_x(), 12)]], 0, 0))
    g[0xA3] = strokes([(5, -10), (4, -11), (2, -12), (0, -12), (-2, -11), (-3, -9), (-3, 6), (-4, 8), (-6, 9), (6, 9)],
                      [(-7, -2), (3, -2)], left=-9, right=9)
    g[0xA4] = strokes(circle(0, -1.5, 4.5, 16), [(-7, -8.5), (-3.2, -4.7)], [(7, -8.5), (3.2, -4.7)],
                      [(-7, 5.5), (-3.2, 1.7)], [(7, 5.5), (3.2, 1.7)])
    g[0xA5] = barred(barred(R['Y'], 1, -5, 5), 4, -5, 5)
    g[0xA6] = strokes([(0, -12), (0, -4)], [(0, 1), (0, 9)], left=-4, right=4)
    g[0xA7] = S[105]
    g[0xA8] = Glyph(ACCENTS['diaeresis'], -6, 6)
    g[0xA9] = strokes(circle(0, -1.5, 10.5, 32), *superscript(R['C'], -7, 0.5).shifted(-R['C'].centre_x() * 0.5).strokes)
    g[0xAA] = barred(superscript(R['a'], -12, 0.6), -2, -4, 4)
    g[0xAB] = side_by_side(scale_about_base(R['<'], 0.5, 0.5).shifted(0, -5),
                           scale_about_base(R['<'], 0.5, 0.5).shifted(0, -5), 4)
    g[0xAC] = strokes([(-8, -2), (8, -2), (8, 3)])
    g[0xAD] = R['-']
    g[0xAE] = strokes(circle(0, -1.5, 10.5, 32), *superscript(R['R'], -7, 0.5).shifted(-R['R'].centre_x() * 0.5).strokes)
    g[0xAF] = Glyph([[(-5, -14), (5, -14)]], -7, 7)
    g[0xB0] = M[96]
    g[0xB1] = M[33]
    g[0xB2] = superscript(R['2'])
    g[0xB3] = superscript(R['3'])
    g[0xB4] = Glyph(ACCENTS['acute'], -4, 4).shifted(0, -2)
    g[0xB6] = strokes([(2, -12), (2, 12)], [(6, -12), (6, 12)],
                      [(7, -12), (-1, -12), (-4, -11), (-5, -9), (-5, -5), (-4, -3), (-1, -2), (2, -2)])
    g[0xB7] = Glyph([dot(0, -1.5)], -4, 4)
    g[0xB8] = cedilla(Glyph([], -4, 4))
    g[0xB9] = superscript(R['1'])
    g[0xBA] = barred(superscript(R['o'], -12, 0.6), -2, -4, 4)
    g[0xBB] = side_by_side(scale_about_base(R['>'], 0.5, 0.5).shifted(0, -5),
                           scale_about_base(R['>'], 0.5, 0.5).shifted(0, -5), 4)
    for code, top, bottom in ((0xBC, '1', '4'), (0xBD, '1', '2'), (0xBE, '3', '4')):
        t = superscript(R[top], -12, 0.45).shifted(-6)
        b = superscript(R[bottom], -1, 0.45).shifted(6)
        g[code] = strokes(*t.strokes, *b.strokes, [(-8, 9), (8, -12)], left=-12, right=12)
    g[0xBF] = rotate_180(R['?']).shifted(0, 7)

    for code, ch, acc in ((0xC0, 'A', 'grave'), (0xC1, 'A', 'acute'), (0xC2, 'A', 'circumflex'),
                          (0xC3, 'A', 'tilde'), (0xC4, 'A', 'diaeresis'), (0xC5, 'A', 'ring'),
                          (0xC8, 'E', 'grave'), (0xC9, 'E', 'acute'), (0xCA, 'E', 'circumflex'),
                          (0xCB, 'E', 'diaeresis'), (0xCC, 'I', 'grave'), (0xCD, 'I', 'acute'),
                          (0xCE, 'I', 'circumflex'), (0xCF, 'I', 'diaeresis'), (0xD1, 'N', 'tilde'),
                          (0xD2, 'O', 'grave'), (0xD3, 'O', 'acute'), (0xD4, 'O', 'circumflex'),
                          (0xD5, 'O', 'tilde'), (0xD6, 'O', 'diaeresis'), (0xD9, 'U', 'grave'),
                          (0xDA, 'U', 'acute'), (0xDB, 'U', 'circumflex'), (0xDC, 'U', 'diaeresis'),
                          (0xDD, 'Y', 'acute'), (0xE0, 'a', 'grave'), (0xE1, 'a', 'acute'),
                          (0xE2, 'a', 'circumflex'), (0xE3, 'a', 'tilde'), (0xE4, 'a', 'diaeresis'),
                          (0xE5, 'a', 'ring'), (0xE8, 'e', 'grave'), (0xE9, 'e', 'acute'),
                          (0xEA, 'e', 'circumflex'), (0xEB, 'e', 'diaeresis'), (0xF1, 'n', 'tilde'),
                          (0xF2, 'o', 'grave'), (0xF3, 'o', 'acute'), (0xF4, 'o', 'circumflex'),
                          (0xF5, 'o', 'tilde'), (0xF6, 'o', 'diaeresis'), (0xF9, 'u', 'grave'),
                          (0xFA, 'u', 'acute'), (0xFB, 'u', 'circumflex'), (0xFC, 'u', 'diaeresis'),
                          (0xFD, 'y', 'acute'), (0xFF, 'y', 'diaeresis')):
        g[code] = A(ch, acc)
    for code, acc in ((0xEC, 'grave'), (0xED, 'acute'), (0xEE, 'circumflex'), (0xEF, 'diaeresis')):
        g[code] = accented(i_plain, acc, False)
    E = R['E']
    e_stem = E.ink()[0]
    g[0xC6] = strokes([(-10, 9), (1, -12), (11, -12)], [(1, -12), (1, 9), (11, 9)], [(1, -2), (9, -2)],
                      [(-6, 2), (1, 2)], left=-12, right=13)
    g[0xC7] = cedilla(R['C'])
    D = R['D']
    g[0xD0] = barred(D, -1.5, D.ink()[0] - 3, D.ink()[0] + 4)
    g[0xD7] = M[35]
    g[0xD8] = slashed(R['O'])
    P = R['P']
    bowl = [s for s in P.strokes if not (len(s) == 2 and s[0][0] == s[1][0])]
    g[0xDE] = Glyph([s for s in P.strokes if len(s) == 2 and s[0][0] == s[1][0]] +
                    [[(x, y + 4) for x, y in s] for s in bowl], P.left, P.right)
    g[0xDF] = strokes([(-6, 9), (-6, -6), (-5, -10), (-3, -12), (0, -12), (2, -11), (3, -9), (3, -7), (1, -4), (-1, -3)],
                      [(-1, -3), (2, -3), (4, -1), (5, 2), (5, 5), (3, 8), (1, 9), (-2, 9)])
    g[0xE6] = side_by_side(R['a'], R['e'], 5)
    g[0xE7] = cedilla(R['c'])
    g[0xF0] = R['o'].plus(Glyph([[(-3, -12), (1, -9), (5, -4), (6, 1)], [(-2, -8), (4, -12)]], 0, 0))
    g[0xF7] = M[120]
    g[0xF8] = slashed(R['o'])
    p = R['p']
    stem = [s for s in p.strokes if len(s) == 2 and s[0][0] == s[1][0]]
    rest = [s for s in p.strokes if s not in stem]
    g[0xFE] = Glyph([[(stem[0][0][0], -12), (stem[0][0][0], 16)]] + rest, p.left, p.right) if stem else p

    # Windows-1252 extras.
    comma = R[',']
    period = R['.']
    g[0x20AC] = barred(barred(R['C'], -4, -9, 3), 1, -9, 1)
    g[0x201A] = comma
    g[0x0192] = strokes([(5, -12), (3, -12), (1, -11), (0, -8), (-2, 12), (-3, 15), (-5, 16), (-7, 16)], [(-4, -5), (4, -5)])
    g[0x201E] = side_by_side(comma, comma, 3)
    g[0x2026] = side_by_side(side_by_side(period, period, 2), period, 2)
    g[0x2020] = strokes([(0, -12), (0, 9)], [(-5, -6), (5, -6)])
    g[0x2021] = strokes([(0, -12), (0, 9)], [(-5, -6), (5, -6)], [(-5, 4), (5, 4)])
    g[0x02C6] = Glyph(ACCENTS['circumflex'], -6, 6).shifted(0, -2)
    pct = R['%']
    box = pct.ink()
    g[0x2030] = pct.plus(Glyph([circle(box[2] + 5, 6, 2.5, 12)], 0, 0))
    g[0x2030].right = pct.right + 7
    g[0x0160] = A('S', 'caron')
    g[0x2039] = scale_about_base(R['<'], 0.5, 0.5).shifted(0, -5)
    o_narrow = scale_about_base(R['O'], 0.75, 1.0)
    e_shift = E.shifted(o_narrow.ink()[2] - E.ink()[0])  # the E's stem closes the O on the right
    g[0x0152] = o_narrow.plus(e_shift)
    g[0x0152].right = e_shift.right
    g[0x017D] = A('Z', 'caron')
    g[0x2018] = R['`']
    g[0x2019] = R["'"]
    g[0x201C] = side_by_side(R['`'], R['`'], 4)
    g[0x201D] = side_by_side(R["'"], R["'"], 4)
    g[0x2022] = strokes(circle(0, -1.5, 2.5, 12), circle(0, -1.5, 1.5, 10), circle(0, -1.5, 0.6, 6))
    g[0x2013] = Glyph([[(-9, hyphen_y), (9, hyphen_y)]], -10, 10)
    g[0x2014] = Glyph([[(-15, hyphen_y), (15, hyphen_y)]], -16, 16)
    g[0x02DC] = Glyph(ACCENTS['tilde'], -6, 6).shifted(0, -2)
    tm_t = superscript(R['T'], -12, 0.4)
    tm_m = superscript(R['M'], -12, 0.4)
    g[0x2122] = side_by_side(tm_t, tm_m, 2)
    g[0x0161] = A('s', 'caron')
    g[0x203A] = scale_about_base(R['>'], 0.5, 0.5).shifted(0, -5)
    g[0x0153] = side_by_side(R['o'], R['e'], 5)
    g[0x017E] = A('z', 'caron')
    g[0x0178] = A('Y', 'diaeresis')
    return g


def greek_set(G):
    g = {}
    uppers = [0x391, 0x392, 0x393, 0x394, 0x395, 0x396, 0x397, 0x398, 0x399, 0x39A, 0x39B, 0x39C, 0x39D,
              0x39E, 0x39F, 0x3A0, 0x3A1, 0x3A3, 0x3A4, 0x3A5, 0x3A6, 0x3A7, 0x3A8, 0x3A9]
    for k, code in enumerate(uppers):
        g[code] = G[65 + k]
        g[code + 0x20] = G[97 + k]   # the lower-case letters lie 0x20 higher (sigma included)
    return g


def symbol_set(M, G):
    g = {}
    g[0x2205] = Glyph([circle(0, -1.5, 7, 24), [(-9, 9.5), (9, -12.5)]], -11, 11)
    g[0x2264] = M[38]
    g[0x2265] = M[39]
    g[0x2260] = M[63]
    tilde = M[127]
    g[0x2248] = tilde.shifted(0, -3).plus(tilde.shifted(0, 3))
    g[0x221E] = M[95]
    g[0x221A] = M[98]
    g[0x2211] = G[ord('R')]    # Sigma
    g[0x220F] = G[ord('P')]    # Pi
    g[0x222B] = M[112]
    g[0x2202] = M[109]
    g[0x2207] = M[110]
    g[0x2206] = G[ord('D')]    # Delta
    g[0x2126] = G[ord('X')]    # Omega
    g[0x2192] = M[105]
    g[0x2190] = M[107]
    g[0x2191] = M[106]
    g[0x2193] = M[108]
    return g


def cyrillic_strokes(R, G):
    """Cyrillic letters put together from the single-stroke Roman and Greek letters."""
    u = {}
    soft = flip_y(R['P'])                                 # the soft sign: P upside down
    stem_x = soft.ink()[0]
    i_letter = mirror_x(R['N'])
    u['А'] = R['A']
    u['Б'] = soft.plus(Glyph([[(stem_x, -12), (stem_x + 11, -12)]], 0, 0))
    u['В'] = R['B']
    u['Г'] = G[ord('C')]
    u['Д'] = strokes([(-4, 9), (-2, -12), (6, -12), (6, 9)], [(-8, 9), (10, 9)], [(-8, 9), (-8, 13)], [(10, 9), (10, 13)])
    u['Е'] = R['E']
    u['Ё'] = accented(R['E'], 'diaeresis', True)
    u['Ж'] = strokes([(0, -12), (0, 9)], [(-9, -12), (0, -1.5), (-9, 9)], [(9, -12), (0, -1.5), (9, 9)])
    u['З'] = R['3']
    u['И'] = i_letter
    u['Й'] = accented(i_letter, 'breve', True)
    u['К'] = R['K']
    u['Л'] = strokes([(-8, 9), (-6, 8), (-5, 5), (-3, -12), (6, -12), (6, 9)])
    u['М'] = R['M']
    u['Н'] = R['H']
    u['О'] = R['O']
    u['П'] = G[ord('P')]
    u['Р'] = R['P']
    u['С'] = R['C']
    u['Т'] = R['T']
    u['У'] = strokes([(-7, -12), (0, 2)], [(7, -12), (0, 2), (-2, 7), (-4, 9), (-6, 9)])
    u['Ф'] = G[ord('U')]
    u['Х'] = R['X']
    u['Ц'] = strokes([(-6, -12), (-6, 9), (8, 9), (8, 13)], [(6, -12), (6, 9)])
    u['Ч'] = strokes([(-6, -12), (-6, -4), (-4, -1), (6, -1)], [(6, -12), (6, 9)])
    u['Ш'] = strokes([(-8, -12), (-8, 9), (8, 9), (8, -12)], [(0, -12), (0, 9)])
    u['Щ'] = strokes([(-8, -12), (-8, 9), (10, 9), (10, 13)], [(0, -12), (0, 9)], [(8, -12), (8, 9)])
    hard = soft.shifted(4).plus(Glyph([[(stem_x, -12), (stem_x + 4, -12)]], 0, 0))
    hard.left = soft.left
    u['Ъ'] = hard
    yery = soft.plus(Glyph([[(soft.ink()[2] + 4, -12), (soft.ink()[2] + 4, 9)]], 0, 0))
    yery.right = soft.right + 5
    u['Ы'] = yery
    u['Ь'] = soft
    e_rev = mirror_x(R['C'])
    box = e_rev.ink()
    u['Э'] = barred(e_rev, -1.5, box[0] + 3, box[2])
    o_narrow = scale_about_base(R['O'], 0.7, 1.0).shifted(4)
    u['Ю'] = strokes([(-9, -12), (-9, 9)], [(-9, -1.5), (o_narrow.ink()[0], -1.5)], *o_narrow.strokes)
    u['Я'] = mirror_x(R['R'])

    g = {}
    for k, ch in enumerate(u):
        g[ord(ch)] = u[ch]
    lower_from_upper = 'вгджзийклмнптцчшщъыьэюя'
    for ch in lower_from_upper:
        g[ord(ch)] = small(u[ch.upper()])
    g[ord('а')] = R['a']
    g[ord('б')] = R['6']
    g[ord('е')] = R['e']
    g[ord('ё')] = accented(R['e'], 'diaeresis', False)
    g[ord('о')] = R['o']
    g[ord('р')] = R['p']
    g[ord('с')] = R['c']
    g[ord('у')] = R['y']
    g[ord('х')] = R['x']
    o = R['o']
    g[ord('ф')] = o.plus(Glyph([[(o.centre_x(), -12), (o.centre_x(), 16)]], 0, 0))
    return g


def cyrillic_complex(C, X):
    """Cyrillic letters of the complex style: C (cyrilc_1) holds A..Shcha in alphabetical order, X (cyrillic)
    the remaining six."""
    g = {}
    upper = 'АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩ'
    for k, ch in enumerate(upper):
        g[ord(ch)] = C[65 + k]
        g[ord(ch.lower())] = C[97 + k]
    for ch, up, low in (('Ъ', 93, 124), ('Ы', 36, 38), ('Ь', 95, 126), ('Э', 67, 99), ('Ю', 85, 117), ('Я', 94, 125)):
        g[ord(ch)] = X[up]
        g[ord(ch.lower())] = X[low]
    g[ord('Ё')] = accented(C[65 + 5], 'diaeresis', True)
    g[ord('ё')] = accented(C[97 + 5], 'diaeresis', False)
    return g


def central_european(R):
    g = {}
    A = lambda ch, acc: accented(R[ch], acc, ch.isupper())
    for code, ch in ((0x104, 'A'), (0x105, 'a'), (0x118, 'E'), (0x119, 'e')):
        g[code] = ogonek(R[ch])
    for code, ch, acc in ((0x106, 'C', 'acute'), (0x107, 'c', 'acute'), (0x143, 'N', 'acute'), (0x144, 'n', 'acute'),
                          (0x15A, 'S', 'acute'), (0x15B, 's', 'acute'), (0x179, 'Z', 'acute'), (0x17A, 'z', 'acute'),
                          (0x17B, 'Z', 'dot'), (0x17C, 'z', 'dot'), (0x10C, 'C', 'caron'), (0x10D, 'c', 'caron'),
                          (0x10E, 'D', 'caron'), (0x11A, 'E', 'caron'), (0x11B, 'e', 'caron'), (0x147, 'N', 'caron'),
                          (0x148, 'n', 'caron'), (0x158, 'R', 'caron'), (0x159, 'r', 'caron'), (0x164, 'T', 'caron'),
                          (0x16E, 'U', 'ring'), (0x16F, 'u', 'ring')):
        g[code] = A(ch, acc)
    g[0x10F] = apostrophe_after(R['d'])
    g[0x165] = apostrophe_after(R['t'])
    L = R['L']
    stem = L.ink()[0]
    g[0x141] = L.plus(Glyph([[(stem - 3, 0), (stem + 4, -5)]], 0, 0))
    l = R['l']
    g[0x142] = l.plus(Glyph([[(l.centre_x() - 3, 0), (l.centre_x() + 3, -4)]], 0, 0))
    return g


# ---------------------------------------------------------------------------------------------- output

def to_units(v):
    return int(round(v * UNITS / CAP))


def monospaced(g):
    """The glyph centred in a cell of MONO_ADVANCE, squeezed when its ink is wider than the cell allows."""
    cell = MONO_ADVANCE * CAP / UNITS
    box = g.ink()
    if not box:
        return Glyph([], 0, cell)
    width = box[2] - box[0]
    room = cell - 2.0
    sx = min(1.0, room / width) if width > 0 else 1.0
    cx = (box[0] + box[2]) / 2.0
    out = g.map(lambda x, y: (cell / 2.0 + (x - cx) * sx, y), (0, cell))
    return out


def glyph_record(g, code, space_advance):
    """Version 2 glyph record: right, advance, ink top, contour count, name length 0, contour table,
    four-byte points."""
    box = g.ink()
    contours = []
    for s in g.strokes:
        pts = [(to_units(x - g.left), to_units(BASE - y)) for x, y in s]
        # Strokes longer than a contour can hold are split, the cut point starting the next piece.
        while len(pts) > 255:
            contours.append(pts[:255])
            pts = pts[254:]
        if pts:
            contours.append(pts)
    if len(contours) > 255:
        raise ValueError('glyph U+%04X has too many strokes' % code)
    right = to_units(box[2] - g.left) if box else 0
    advance = space_advance if (code == 32 and space_advance) else to_units(g.right - g.left)
    top = max(p[1] for c in contours for p in c) if contours else 0
    out = struct.pack('<hhhBB', right, advance, top, len(contours), 0)
    out += bytes(len(c) for c in contours)
    for c in contours:
        for x, y in c:
            out += struct.pack('<hh', x, y)
    return out


def write_font(path, name, glyphs, space_advance):
    codes = sorted(glyphs)
    records = []
    offsets = []
    pos = 0
    for code in codes:
        rec = glyph_record(glyphs[code], code, space_advance)
        offsets.append(pos)
        records.append(rec)
        pos += len(rec)
    n = len(codes)
    base = 100 + 6 * n
    header = b'TMFONT02'
    header += name.encode('cp1252').ljust(48, b'\0')
    header += struct.pack('<HHII', n, UNITS, 0, base)
    header += bytes([1])          # four-byte points
    header = header.ljust(100, b'\0')
    index = b''.join(struct.pack('<HI', code, off) for code, off in zip(codes, offsets))
    data = header + index + b''.join(records)
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)
    return n


def build(hershey):
    H = lambda name: HersheySet(hershey, name)
    rowmans, rowmand = H('rowmans'), H('rowmand')
    greeks, greekc = H('greeks'), H('greekc')
    mathlow, symbolic = H('mathlow'), H('symbolic')
    cyr_c, cyr_x = H('cyrilc_1'), H('cyrillic')

    simplex = latin_set(rowmans, mathlow, symbolic)
    simplex[0xB5] = greeks[ord('l')]      # micro sign: Greek mu
    simplex.update(greek_set(greeks))
    simplex.update(symbol_set(mathlow, greeks))
    monotxt = {code: monospaced(g) for code, g in simplex.items()}
    simplex.update(cyrillic_strokes(rowmans, greeks))

    complex_ = latin_set(rowmand, mathlow, symbolic)
    complex_[0xB5] = greekc[ord('l')]
    complex_.update(greek_set(greekc))
    complex_.update(symbol_set(mathlow, greekc))
    complex_.update(cyrillic_complex(cyr_c, cyr_x))
    complex_.update(central_european(rowmand))
    return {'simplex': simplex, 'complex': complex_, 'monotxt': monotxt}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--hershey', default='/usr/share/hershey-fonts')
    ap.add_argument('--out', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data', 'fonts'))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    fonts = build(args.hershey)
    for name in ('simplex', 'complex', 'monotxt'):
        glyphs = fonts[name]
        missing = [hex(c) for c, g in glyphs.items() if g is None]
        if missing:
            sys.exit('%s: no glyph for %s' % (name, ', '.join(missing)))
        space = SPACE_ADVANCE if name != 'monotxt' else MONO_ADVANCE
        n = write_font(os.path.join(args.out, name + '.vzf'), name, glyphs, space)
        print('%s.vzf: %d glyphs' % (name, n))


if __name__ == '__main__':
    main()
