"""The boundary loops of the hatches of a DXF file as ezdxf reads them, and the small drawing of the island
style tests, written with ezdxf (release 2000).

    dxf_hatch_islands.py loops FILE
    dxf_hatch_islands.py sample OUT

loops: one row a boundary loop of a hatch of the model space, its curves flattened to within a thousandth of
the hatch's size: LOOP <handle> <island style> <solid 0/1> <x> <y> <x> <y> ...
sample: three squares nested in one another (0 to 60, 10 to 50, 20 to 40), hatched with lines of 45 degrees
1.5 apart in the style 0 (hatch 100), 1 (hatch 101) and 2 (hatch 102), each 100 to the right of the one
before; hatch 103, solid in the style 1, has the three squares 300 to the right of the first and a
rectangle (5 to 15, 25 to 35 there) across the middle square's left side.
"""
import sys

import ezdxf
from ezdxf import bbox, path


def loops(file):
    doc = ezdxf.readfile(file)
    for hatch in doc.modelspace().query('HATCH'):
        box = bbox.extents([hatch], fast=True)
        size = max(box.size.x, box.size.y) if box.has_data else 0.0
        distance = (size or 1.0) / 1000
        for p in path.from_hatch(hatch):
            points = [f'{v.x!r}\t{v.y!r}' for v in p.flattening(distance)]
            print(f'LOOP\t{hatch.dxf.handle.upper()}\t{hatch.dxf.hatch_style}\t{int(hatch.dxf.solid_fill)}\t'
                  + '\t'.join(points))


def sample(out):
    doc = ezdxf.new('R2000')
    msp = doc.modelspace()

    def square(x, lo, hi):
        return [(x + lo, lo), (x + hi, lo), (x + hi, hi), (x + lo, hi)]

    def hatch(handle, x):
        h = msp.add_hatch()
        doc.entitydb.reset_handle(h, handle)
        h.paths.add_polyline_path(square(x, 0, 60), is_closed=True, flags=1)
        h.paths.add_polyline_path(square(x, 10, 50), is_closed=True, flags=0)
        h.paths.add_polyline_path(square(x, 20, 40), is_closed=True, flags=0)
        return h

    for i in range(3):
        lines = hatch(f'{100 + i}', 100 * i)
        lines.set_pattern_fill('LINES', definition=[[45, (0, 0), (-1.5 / 2 ** 0.5, 1.5 / 2 ** 0.5), []]])
        lines.dxf.hatch_style = i
    solid = hatch('103', 300)
    solid.dxf.hatch_style = 1
    solid.paths.add_polyline_path([(305, 25), (315, 25), (315, 35), (305, 35)], is_closed=True, flags=0)
    doc.saveas(out)


if __name__ == '__main__':
    {'loops': loops, 'sample': sample}[sys.argv[1]](sys.argv[2])
