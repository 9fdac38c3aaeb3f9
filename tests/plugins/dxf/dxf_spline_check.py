"""The splines of a DXF file against what a round trip through the engine made of them, read with ezdxf, an
independent DXF library, and evaluated with scipy's B-splines, one item a line with tab-separated fields.

    dxf_spline_check.py make FILE               writes a small release 2000 file of splines the engine has no
                                                curve of its own for (degrees 2 and 5, a 3D one, a rational
                                                one) and one it draws itself (a planar cubic)
    dxf_spline_check.py compare ORIGINAL EXPORT for each SPLINE of the original (model space and blocks):
        SPLINE handle kind count controls deviation size
            kind and count: the export's entity of that handle and its vertices ('-' and 0 when there is none);
            deviation: the larger of the farthest export vertex from the curve and the farthest point of the
            curve from the export's polyline, in three dimensions; size: the largest side of the control
            points' box
        VTX handle x y z        each vertex of that entity
"""
import math
import sys

import ezdxf
import numpy as np
from scipy.interpolate import BSpline


def clamped_knots(degree, n):
    return [0.0] * (degree + 1) + [float(i) for i in range(1, n - degree)] + [float(n - degree)] * (degree + 1)


def curve_points(spline, samples=4000):
    """Points of the curve the spline defines, evaluated by scipy (a rational curve in homogeneous
    coordinates)."""
    controls = np.array([list(p) for p in spline.control_points], dtype=float)
    n = len(controls)
    degree = spline.dxf.degree
    knots = list(spline.knots)
    if len(knots) != n + degree + 1:
        degree = max(1, min(degree, n - 1))
        knots = clamped_knots(degree, n)
    weights = np.array(list(spline.weights), dtype=float) if len(spline.weights) == n else np.ones(n)
    homogeneous = np.column_stack([controls * weights[:, None], weights])
    curve = BSpline(np.array(knots), homogeneous, degree, extrapolate=False)
    u = np.linspace(knots[degree], knots[n], samples)
    h = curve(u)
    return h[:, :3] / h[:, 3:4]


def distances(points, chain):
    """The distance of each point from the polyline `chain` (3D)."""
    if len(chain) == 1:
        return np.linalg.norm(points - chain[0], axis=1)
    a = chain[:-1]
    d = chain[1:] - a
    length2 = np.maximum((d * d).sum(axis=1), 1e-300)
    best = np.full(len(points), np.inf)
    for start in range(0, len(points), 512):
        p = points[start:start + 512]
        t = np.clip(((p[:, None, :] - a[None, :, :]) * d[None, :, :]).sum(axis=2) / length2[None, :], 0.0, 1.0)
        foot = a[None, :, :] + t[:, :, None] * d[None, :, :]
        best[start:start + 512] = np.linalg.norm(p[:, None, :] - foot, axis=2).min(axis=1)
    return best


def exported_points(doc, entity):
    t = entity.dxftype()
    if t == 'POLYLINE':
        points = [list(v.dxf.location) for v in entity.vertices]
        if entity.is_closed and points:
            points.append(points[0])
        return points
    if t == 'LWPOLYLINE':
        return [[x, y, entity.dxf.elevation] for x, y in entity.get_points('xy')]
    if t == 'LINE':
        return [list(entity.dxf.start), list(entity.dxf.end)]
    return []


def compare(original, export):
    source = ezdxf.readfile(original)
    target = ezdxf.readfile(export)
    out = []
    for spline in source.entitydb.values():
        if spline.dxftype() != 'SPLINE' or spline.is_alive is False or len(spline.control_points) == 0:
            continue
        handle = spline.dxf.handle.upper()
        controls = np.array([list(p) for p in spline.control_points], dtype=float)
        size = float((controls.max(axis=0) - controls.min(axis=0)).max())
        entity = target.entitydb.get(handle)
        points = np.array(exported_points(target, entity), dtype=float) if entity is not None else np.zeros((0, 3))
        kind = entity.dxftype() if entity is not None else '-'
        deviation = math.inf
        if len(points):
            curve = curve_points(spline)
            deviation = float(max(distances(points, curve).max(), distances(curve, points).max()))
        out.append(['SPLINE', handle, kind, str(len(points)), str(len(controls)), repr(deviation), repr(size)])
        for p in points:
            out.append(['VTX', handle] + [repr(float(c)) for c in p])
    sys.stdout.write(''.join('\t'.join(fields) + '\n' for fields in out))


def make(path):
    doc = ezdxf.new('R2000')
    msp = doc.modelspace()
    planar = 8
    # Degree 2, planar: a curve the engine has no polyline of its own for.
    s = msp.add_open_spline([(0, 0), (10, 20), (20, -10), (30, 15)], degree=2)
    s.dxf.flags = planar
    # Degree 3 in space: no planar flag, each point of the curve with its own z.
    msp.add_open_spline([(0, 30, 0), (5, 40, 10), (15, 25, -5), (25, 45, 8), (35, 30, 2)], degree=3).dxf.flags = 0
    # A quarter of a circle of radius 10 about (50, 0): rational, degree 2.
    r = msp.add_rational_spline([(60, 0), (60, 10), (50, 10)], [1, math.sqrt(0.5), 1], degree=2)
    r.dxf.flags = planar | 4
    # Degree 5, planar.
    msp.add_open_spline([(70, 0), (72, 12), (80, -6), (86, 14), (92, -2), (96, 10), (100, 0)], degree=5).dxf.flags = planar
    # A planar cubic at a height of 4: the engine's own B-spline polyline, exported as the engine draws it.
    msp.add_open_spline([(0, -30, 4), (5, -20, 4), (10, -40, 4), (15, -20, 4), (20, -40, 4), (25, -30, 4)],
                        degree=3).dxf.flags = planar
    doc.saveas(path)


if __name__ == '__main__':
    if sys.argv[1] == 'make':
        make(sys.argv[2])
    else:
        compare(sys.argv[2], sys.argv[3])
