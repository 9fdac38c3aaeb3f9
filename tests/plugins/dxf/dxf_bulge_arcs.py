"""Bulged segments of light polylines and hatch boundaries against what the engine draws of them, read with
ezdxf, an independent DXF library: its path of each entity (a polyline's arcs taken from its plane to the
drawing's, a hatch's first boundary path) seen from above. One item a line with tab-separated fields.

    dxf_bulge_arcs.py make OUT
        writes, for each bulge of the table below, a light polyline from (0, 0) to (10, 0) in the plane of
        extrusion (0, 0.6, 0.8) with that bulge on its one segment, and a solid hatch of the square (0, 0),
        (10, 0), (10, 10), (0, 10) whose first side carries that bulge:
        BULGE index bulge polyline-handle hatch-handle
    dxf_bulge_arcs.py compare FILE DRAWN
        DRAWN: the points the engine draws, one a line: handle x y (a hatch's loop closed on its start)
        ARC handle size deviation drawn-length file-length
            size: the largest side of the curve's box; deviation: the larger of the farthest drawn point from
            the curve and the farthest point of the curve from the drawn points joined ('nan' when a drawn
            point is not a number, 'inf' when none is drawn); the lengths of both, seen from above
"""
import math
import sys

import ezdxf
import numpy as np
from ezdxf import path

from dxf_spline_check import distances

BULGES = [1e-17, 1e-300, 1e-320, -1e-17, 1e-9, 0.5, 1.0, -1.0, 3.0, 1e6]


def make(out):
    doc = ezdxf.new('R2000')
    msp = doc.modelspace()
    for i, bulge in enumerate(BULGES):
        pline = msp.add_lwpolyline([(0, 0, 0, 0, bulge), (10, 0, 0, 0, 0)], format='xyseb',
                                   dxfattribs={'extrusion': (0, 0.6, 0.8)})
        hatch = msp.add_hatch()
        hatch.paths.add_polyline_path([(0, 0, bulge), (10, 0, 0), (10, 10, 0), (0, 10, 0)], is_closed=True)
        print(f'BULGE\t{i}\t{bulge!r}\t{pline.dxf.handle.upper()}\t{hatch.dxf.handle.upper()}')
    doc.saveas(out)


def length(points):
    return float(np.linalg.norm(np.diff(points, axis=0), axis=1).sum()) if len(points) > 1 else 0.0


def compare(file, drawn_file):
    doc = ezdxf.readfile(file)
    drawn = {}
    with open(drawn_file, encoding='ascii') as lines:
        for line in lines:
            handle, x, y = line.split()
            drawn.setdefault(handle, []).append([float(x), float(y)])
    for entity in doc.modelspace():
        if entity.dxftype() == 'LWPOLYLINE':
            curve_path = path.make_path(entity)
        elif entity.dxftype() == 'HATCH':
            curve_path = next(iter(path.from_hatch(entity)))
        else:
            continue
        rough = np.array([[v.x, v.y] for v in curve_path.flattening(1.0)], dtype=float)
        size = float((rough.max(axis=0) - rough.min(axis=0)).max())
        curve = np.array([[v.x, v.y] for v in curve_path.flattening(size * 1e-7)], dtype=float)
        if entity.dxftype() == 'HATCH':
            curve = np.vstack([curve, curve[:1]])
        handle = entity.dxf.handle.upper()
        seen = np.array(drawn.get(handle, []), dtype=float).reshape(-1, 2)
        if len(seen) == 0:
            deviation = math.inf
        elif not np.isfinite(seen).all():
            deviation = math.nan
        else:
            step = size * 1e-4
            deviation = float(max(distances(seen, curve, step).max(), distances(curve, seen, step).max()))
        print(f'ARC\t{handle}\t{size!r}\t{deviation!r}\t{length(seen)!r}\t{length(curve)!r}')


if __name__ == '__main__':
    {'make': lambda: make(sys.argv[2]), 'compare': lambda: compare(sys.argv[2], sys.argv[3])}[sys.argv[1]]()
