"""Writes, with ezdxf, the small drawing of the hatch pattern and polyline width tests (release 2000):

    dxf_pattern_width_sample.py OUT

- hatch 100: the pattern "MOTIF_ESSAI", which the engine's pattern file does not hold, at scale 2 and angle
  30 over a rectangle with a square island: a continuous family, a family of eight dashes and a family of
  dots whose next line lies to the right;
- hatch 101: a solid fill;
- hatch 102: the pattern "LINE" of lines 1.25 apart, which the engine's pattern file holds with lines 3.175
  apart: at the hatch's scale of 10 the engine's own would not cross the hatch once;
- hatch 103: the pattern "NET", which the engine's pattern file holds, by its name alone (no lines);
- hatch 104: the pattern "MOTIF_INCONNU", which the engine's pattern file does not hold, by its name alone:
  not solid, it covers nothing;
- polyline 200: default widths 0.5 and 0.25; its second vertex has the widths 1 and 2, the others none;
- light polyline 201: the constant width 0.3.
"""
import sys

import ezdxf

doc = ezdxf.new('R2000')
msp = doc.modelspace()


def hatch(handle, corners, islands=()):
    h = msp.add_hatch()
    doc.entitydb.reset_handle(h, handle)
    h.paths.add_polyline_path(corners, is_closed=True, flags=1)
    for island in islands:
        h.paths.add_polyline_path(island, is_closed=True, flags=0)
    return h


def box(x1, y1, x2, y2):
    return [(x1, y1), (x2, y1), (x2, y2), (x1, y2)]


pattern = hatch('100', box(0.37, 0.41, 12.37, 9.41), [box(4.37, 3.41, 7.37, 6.41)])
pattern.set_pattern_fill('MOTIF_ESSAI', definition=[
    [45, (0, 0), (0, 0.75), []],
    [0, (0.2, 0.1), (0.4, 1.2), [0.6, -0.2, 0.1, -0.2, 0, -0.2, 0.3, -0.1]],
    [90, (0.05, 0), (0.3, -0.9), [0, -0.5]],
], scale=2, angle=30)
pattern.dxf.hatch_style = 0  # the island is left out by the parity of the loops, as ezdxf's hatching reads it
hatch('101', box(20.3, 0.3, 24.3, 4.3)).set_solid_fill(color=1)
hatch('102', box(30.3, 0.3, 34.3, 4.3)).set_pattern_fill('LINE', definition=[[0, (0, 0), (0, 0.125), []]],
                                                         scale=10)
net = hatch('103', box(40.3, 0.3, 60.3, 20.3))
net.set_pattern_fill('NET', definition=[[0, (0, 0), (0, 1), []]])
net.pattern.lines.clear()  # the name alone
unknown = hatch('104', box(70.3, 0.3, 74.3, 4.3))
unknown.set_pattern_fill('MOTIF_INCONNU', definition=[[0, (0, 0), (0, 1), []]])
unknown.pattern.lines.clear()

pline = msp.add_polyline2d([], dxfattribs={'default_start_width': 0.5, 'default_end_width': 0.25})
doc.entitydb.reset_handle(pline, '200')
pline.append_vertex((0, 20))
pline.append_vertex((5, 20), dxfattribs={'start_width': 1.0, 'end_width': 2.0})
pline.append_vertex((10, 22))
pline.append_vertex((15, 20))
light = msp.add_lwpolyline([(0, 30), (5, 30), (10, 32)], dxfattribs={'const_width': 0.3})
doc.entitydb.reset_handle(light, '201')
doc.saveas(sys.argv[1])
