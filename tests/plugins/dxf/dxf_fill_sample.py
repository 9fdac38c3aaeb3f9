"""Writes with ezdxf a DXF file of filled areas that are hard to cut into pieces: solid hatches of concave,
self-touching, holed, self-crossing and degenerate boundaries and of a comb whose teeth all end at heights
of their own, SOLID records of three and four corners (one of them crossed, a bow tie, one in a mirrored plane), a TRACE, and a block
holding a SOLID placed twice.

    dxf_fill_sample.py VERSION OUT
"""
import sys

import ezdxf


def comb(teeth, x0, y0):
    points = [(x0, y0 - 5), (x0 + 2.0 * teeth, y0 - 5)]
    for i in range(teeth - 1, -1, -1):
        points.append((x0 + 2.0 * i + 2, y0))
        points.append((x0 + 2.0 * i + 1, y0 + 20 + 0.37 * i))
    points.append((x0, y0))
    return points


def box(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def main():
    version, out = sys.argv[1:3]
    doc = ezdxf.new(version)
    msp = doc.modelspace()
    hatches = [
        [comb(60, 0, 0)],
        [box(200, 0, 210, 10), box(204, 4, 206, 6)],  # a hole
        [[(220, 0), (224, 0), (222, 2), (224, 4), (220, 4), (222, 2)]],  # touching itself
        [[(230, 0), (240, 10), (240, 0), (230, 10)]],  # crossing itself
        [box(250, 0, 254, 4), box(254, 0, 258, 4), box(252, 0, 256, 2)],  # sides on each other
        [[(260, 0), (270, 0), (270, 10), (265, 1e-7), (260, 10)]],  # a spike almost to the base
        [[(280, 0), (290, 0), (290, 0), (285, 0), (290, 5), (280, 5)]],  # repeated and flat points
    ]
    for color, loops in enumerate(hatches, start=1):
        hatch = msp.add_hatch(color=color, dxfattribs={'hatch_style': 0})
        for loop in loops:
            hatch.paths.add_polyline_path(loop, is_closed=True)
    msp.add_solid([(0, 40), (4, 40), (0, 43), (4, 44)], dxfattribs={'color': 1})
    msp.add_solid([(10, 40), (14, 40), (12, 44)], dxfattribs={'color': 2})
    msp.add_solid([(20, 40), (24, 40), (24, 44), (20, 44)], dxfattribs={'color': 3})  # a bow tie
    msp.add_trace([(30, 40), (34, 40), (30, 42), (34, 43)], dxfattribs={'color': 4})
    # In a mirrored plane: the drawing has it at x -60 to -64.
    msp.add_solid([(60, 40), (64, 40), (60, 44)], dxfattribs={'color': 5, 'extrusion': (0, 0, -1)})
    arrow = doc.blocks.new('ARROW')
    arrow.add_solid([(0, 0), (3, 0.5), (3, -0.5)])
    arrow.add_line((3, 0), (8, 0))
    msp.add_blockref('ARROW', (40, 40))
    msp.add_blockref('ARROW', (50, 40), dxfattribs={'rotation': 30, 'xscale': 2, 'yscale': 2})
    doc.saveas(out)


if __name__ == '__main__':
    main()
