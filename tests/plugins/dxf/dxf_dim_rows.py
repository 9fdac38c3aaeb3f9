"""Reads a DXF file with ezdxf, an independent DXF library, without its audit (which drops dimensions that
lack their picture block), and prints what the dimension tests compare, one item a line, tab-separated:

    BLOCK <name> <70 flags> <entities>
    DIM <handle> <owner> <picture block or -> <70> <x y of 10, 11, 13, 14, 15> <text or -> <measure or ->
    INSERT <handle> <owner> <block> <x> <y>
    LINE <owner> <x1> <y1> <x2> <y2>

Reals are printed with repr (they read back exactly).
"""
import sys

import ezdxf

from dxf_read_any import read


def r(v):
    return repr(float(v))


def rows(doc):
    for block in doc.blocks:
        owner = '*MODEL' if block.block_record.is_modelspace else block.name
        if not block.block_record.is_any_layout:
            yield ['BLOCK', block.name, str(block.block.dxf.flags), str(len(block))]
        for e in block:
            t = e.dxftype()
            if t == 'DIMENSION':
                points = []
                for name in ('defpoint', 'text_midpoint', 'defpoint2', 'defpoint3', 'defpoint4'):
                    p = e.dxf.get(name)
                    points += [r(p.x), r(p.y)] if p is not None else ['-', '-']
                try:
                    measure = e.get_measurement()
                    measure = r(measure) if isinstance(measure, (int, float)) else '-'
                except Exception:
                    measure = '-'
                yield (['DIM', e.dxf.handle, owner, e.dxf.get('geometry') or '-', str(e.dxf.dimtype)] + points +
                       [e.dxf.get('text') or '-', measure])
            elif t == 'INSERT':
                p = e.dxf.insert
                yield ['INSERT', e.dxf.handle, owner, e.dxf.name, r(p.x), r(p.y)]
            elif t == 'LINE':
                s, f = e.dxf.start, e.dxf.end
                yield ['LINE', owner, r(s.x), r(s.y), r(f.x), r(f.y)]


doc = read(sys.argv[1])
sys.stdout.buffer.write(''.join('\t'.join(row) + '\n' for row in rows(doc)).encode('utf-8'))
