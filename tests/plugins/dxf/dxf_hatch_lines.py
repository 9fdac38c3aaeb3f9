"""Compares the pattern lines of the hatches of a DXF file, as ezdxf's own hatching computes them, with the
lines a round trip of the file wrote for each hatch (a block of lines placed by an INSERT that keeps the
hatch's handle).

    dxf_hatch_lines.py ORIGINAL EXPORT

One row a pattern hatch of the original's model space:
    HATCH <handle> <pattern> <length ezdxf draws> <length written> <share of the written length on ezdxf's
    lines> <share of ezdxf's length on the written lines> <solids written>
A point counts as on a line when it lies within a thousandth of the hatch's size of it; a dot weighs as a
dash of that length. A file ezdxf cannot
read gives FAILED <message>.
"""
import math
import sys
from collections import defaultdict

import ezdxf
from ezdxf import bbox
from ezdxf.math import Vec2
from ezdxf.render import hatching

from dxf_read_any import read_original_and_export


class SegmentGrid:
    """Segments binned by the cells of a square grid they pass through, to find those near a point. Plain
    floats: the comparisons run millions of times on a large drawing."""

    def __init__(self, segments, cell):
        self.cell = cell
        self.bins = defaultdict(list)
        for a, b in segments:
            steps = max(1, int(a.distance(b) / cell) + 1)
            cells = set()
            for i in range(steps + 1):
                p = a.lerp(b, i / steps)
                cells.add((math.floor(p.x / cell), math.floor(p.y / cell)))
            segment = (a.x, a.y, b.x, b.y)
            for c in cells:
                self.bins[c].append(segment)

    def near(self, px, py, tolerance):
        cx, cy = math.floor(px / self.cell), math.floor(py / self.cell)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for segment in self.bins.get((cx + dx, cy + dy), ()):
                    if distance_to_segment(px, py, segment) <= tolerance:
                        return True
        return False


def distance_to_segment(px, py, segment):
    ax, ay, bx, by = segment
    abx, aby = bx - ax, by - ay
    length2 = abx * abx + aby * aby
    t = 0.0 if length2 == 0.0 else max(0.0, min(1.0, ((px - ax) * abx + (py - ay) * aby) / length2))
    return math.hypot(px - ax - abx * t, py - ay - aby * t)


def share_on(segments, grid, tolerance):
    """The share of the segments' length whose sample points (five a segment) lie on the grid's lines; a dot
    weighs as much as a dash of the tolerance's length."""
    total = on = 0.0
    for a, b in segments:
        length = max(a.distance(b), tolerance)
        dx, dy = b.x - a.x, b.y - a.y
        hits = sum(1 for i in range(5)
                   if grid.near(a.x + dx * (i + 0.5) / 5, a.y + dy * (i + 0.5) / 5, tolerance))
        total += length
        on += length * hits / 5
    return on / total if total else 1.0


def written_lines(doc):
    """The lines and the solids each INSERT of the model space draws, by the INSERT's handle."""
    lines = {}
    for insert in doc.modelspace().query('INSERT'):
        segments, solids = [], 0
        for e in insert.virtual_entities():
            if e.dxftype() == 'LINE':
                segments.append((Vec2(e.dxf.start), Vec2(e.dxf.end)))
            elif e.dxftype() == 'POINT':
                segments.append((Vec2(e.dxf.location), Vec2(e.dxf.location)))
            elif e.dxftype() == 'SOLID':
                solids += 1
        lines[insert.dxf.handle.upper()] = (segments, solids)
    return lines


def main():
    both = read_original_and_export(sys.argv[1:3])
    if both is None:
        return
    original, export = both
    written = written_lines(export)
    for hatch in original.modelspace().query('HATCH'):
        if hatch.dxf.solid_fill:
            continue
        box = bbox.extents([hatch], fast=True)
        size = max(box.size.x, box.size.y) or 1.0
        tolerance = size / 1000
        drawn = [(Vec2(a), Vec2(b)) for a, b in hatching.hatch_entity(hatch)]
        mine, solids = written.get(hatch.dxf.handle.upper(), ([], 0))
        length = sum(max(a.distance(b), tolerance) for a, b in drawn)
        my_length = sum(max(a.distance(b), tolerance) for a, b in mine)
        on_theirs = share_on(mine, SegmentGrid(drawn, size / 50), tolerance) if mine else 0.0
        on_mine = share_on(drawn, SegmentGrid(mine, size / 50), tolerance) if drawn else 1.0
        print(f'HATCH\t{hatch.dxf.handle.upper()}\t{hatch.dxf.pattern_name}\t{length:.6g}\t{my_length:.6g}\t'
              f'{on_theirs:.4f}\t{on_mine:.4f}\t{solids}')


if __name__ == '__main__':
    main()
