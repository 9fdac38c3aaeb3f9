"""The bulged 2D polylines of a DXF file whose plane is tilted against the drawing's, seen from above, against
what the engine draws of them and what the export of the drawing holds, read with ezdxf, an independent DXF
library (its paths take each arc in the polyline's own plane to the drawing's coordinates). One item a line
with tab-separated fields.

    dxf_pline_arcs.py ORIGINAL DRAWN EXPORT
        DRAWN: the points the engine draws, one a line: handle x y
        ARCS handle size drawn exported
            size: the largest side of the curve's box seen from above; drawn and exported: the larger of the
            farthest point from the curve and the farthest point of the curve from the points joined, seen
            from above ('inf' when there are none); the export's entity is the one of the original's handle
"""
import math
import sys

import numpy as np
from ezdxf import path

from dxf_read_any import read_original_and_export
from dxf_spline_check import distances, exported_chains


def deviation(points, curve, size):
    if len(points) == 0:
        return math.inf
    step = max(size, 1e-9) * 1e-4
    return float(max(distances(points, curve, step).max(), distances(curve, points, step).max()))


def main(arguments):
    docs = read_original_and_export([arguments[0], arguments[2]])
    if docs is None:
        return
    source = docs[0]
    drawn = {}
    with open(arguments[1], encoding='ascii') as lines:
        for line in lines:
            handle, x, y = line.split()
            drawn.setdefault(handle, []).append([float(x), float(y), 0.0])
    curves = []
    for entity in source.entitydb.values():
        if entity.dxftype() not in ('POLYLINE', 'LWPOLYLINE') or entity.is_alive is False:
            continue
        if entity.dxftype() == 'POLYLINE' and entity.get_mode() != 'AcDb2dPolyline':
            continue
        extrusion = entity.dxf.extrusion
        bulges = [v.dxf.bulge for v in entity.vertices] if entity.dxftype() == 'POLYLINE' else \
            [b for _, _, b in entity.get_points('xyb')]
        if abs(extrusion[0]) + abs(extrusion[1]) == 0 or not any(bulges):
            continue
        handle = entity.dxf.handle.upper()
        curve = np.array([[p.x, p.y, 0.0] for p in path.make_path(entity).flattening(1e-5)], dtype=float)
        curves.append((handle, curve))
    chains, _ = exported_chains(arguments[2], {handle for handle, _ in curves})
    out = []
    for handle, curve in curves:
        size = float((curve.max(axis=0) - curve.min(axis=0)).max())
        saved = np.array(chains.get(handle, []), dtype=float).reshape(-1, 3)
        saved[:, 2] = 0.0
        seen = np.array(drawn.get(handle, []), dtype=float).reshape(-1, 3)
        out.append(['ARCS', handle, repr(size), repr(deviation(seen, curve, size)),
                    repr(deviation(saved, curve, size))])
    sys.stdout.write(''.join('\t'.join(fields) + '\n' for fields in out))


if __name__ == '__main__':
    main(sys.argv[1:])
