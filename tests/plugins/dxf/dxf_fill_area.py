"""The filled areas of DXF files as ezdxf reads them and shapely measures them: SOLID and TRACE records (corners
1, 2, 4, 3, in the drawing's coordinates), solid HATCH records (their boundary paths filled by the even-odd
rule) and polylines drawn wide (the band of their widths), alone or drawn by the INSERT and DIMENSION records
that place blocks holding them (at any depth).

    dxf_fill_area.py [--blocks] [--scale FACTOR] FILE...

One row a file, in the order given:
    FILE <index> <filled area of the model space> <entities of the model space that fill something>
then one row a file after the first:
    APART <index> <area filled in that file but not in the one before> <area filled in the one before but not
    in it>
and for every fill of the first file's model space (a record of its own, or what an INSERT or DIMENSION
draws) one row:
    FILL <handle> <kind> <its area in the first file> <area of the fill under that handle in each further
    file>...
(-1 where a file has no fill under that handle). With --blocks, after each FILE row, one row a named block
definition of that file that fills something (drawn by a reference or not):
    BLOCK <index> <name in capitals> <filled area of the block>
A file ezdxf cannot read gives FAILED <message>. With --scale, every coordinate is multiplied by FACTOR
before it is measured: a file of coordinates near the largest a double holds is measured in a frame where its
areas are numbers (a power of two changes no digit of them).
"""
import math
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union

import ezdxf
from ezdxf import path as ezpath
from ezdxf.math import Vec3
from ezdxf.render.trace import TraceBuilder

from dxf_read_any import read

# What every coordinate is multiplied by before it is measured (--scale).
SCALE = 1.0


def holding(loops, x, y):
    """How many of the loops hold the point."""
    count = 0
    for loop in loops:
        odd = False
        n = len(loop)
        for i in range(n):
            (x0, y0), (x1, y1) = loop[i], loop[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                odd = not odd
        count += odd
    return count


def boxes_around(loops):
    """A function giving the loops whose boxes hold a point, found through the cells of a grid over the boxes
    (about one cell a loop), so that a point is not tried against every loop."""
    bounds = [(min(x for x, _ in loop), min(y for _, y in loop), max(x for x, _ in loop), max(y for _, y in loop))
              for loop in loops]
    x0, y0 = min(b[0] for b in bounds), min(b[1] for b in bounds)
    x1, y1 = max(b[2] for b in bounds), max(b[3] for b in bounds)
    n = max(1, math.isqrt(len(loops)))
    w, h = (x1 - x0) / n or 1.0, (y1 - y0) / n or 1.0

    def cell(x, y):
        return min(n - 1, max(0, int((x - x0) / w))), min(n - 1, max(0, int((y - y0) / h)))

    cells = {}
    for i, (bx0, by0, bx1, by1) in enumerate(bounds):
        (i0, j0), (i1, j1) = cell(bx0, by0), cell(bx1, by1)
        for ci in range(i0, i1 + 1):
            for cj in range(j0, j1 + 1):
                cells.setdefault((ci, cj), []).append(i)

    def around(x, y):
        return [loops[i] for i in cells.get(cell(x, y), [])
                if bounds[i][0] <= x <= bounds[i][2] and bounds[i][1] <= y <= bounds[i][3]]
    return around


def even_odd(loops):
    """The region the loops enclose by the even-odd rule: their sides noded into faces, a face kept when a
    point of it lies inside an odd number of times."""
    loops = [loop for loop in loops if len(loop) >= 3]
    if not loops:
        return Polygon()
    if len(loops) == 1 and len(loops[0]) <= 4:
        simple = Polygon(loops[0])
        if simple.is_valid:
            return simple
    return faces_filled(loops, lambda count: count % 2 == 1)


def faces_filled(loops, filled):
    """The region of the loops' sides noded into faces, a face kept when `filled` takes the count of loops
    that hold a point of it."""
    loops = [loop for loop in loops if len(loop) >= 3]
    if not loops:
        return Polygon()
    lines = unary_union([LineString(list(loop) + [loop[0]]) for loop in loops])
    around = boxes_around(loops)
    faces = []
    for face in polygonize(lines):
        p = face.representative_point()
        if filled(holding(around(p.x, p.y), p.x, p.y)):
            faces.append(face)
    return unary_union(faces) if faces else Polygon()


def wide(entity):
    """Whether a polyline is drawn wider than a line: by a width of its own or of a vertex."""
    if entity.dxftype() == 'LWPOLYLINE':
        return bool(entity.dxf.get('const_width', 0.0)) or any(s or w for _, _, s, w, _ in entity.get_points('xyseb'))
    if entity.get_mode() != 'AcDb2dPolyline':
        return False
    return (bool(entity.dxf.get('default_start_width', 0.0) or entity.dxf.get('default_end_width', 0.0)) or
            any(v.dxf.get('start_width', 0.0) or v.dxf.get('end_width', 0.0) for v in entity.vertices))


def band(entity):
    """The band a wide polyline covers: the faces of its trace (arcs in 256 pieces a circle), in the drawing's
    coordinates."""
    ocs = entity.ocs()
    z = entity.dxf.elevation if entity.dxftype() == 'LWPOLYLINE' else entity.dxf.elevation.z
    faces = []
    for face in TraceBuilder.from_polyline(entity, segments=256).faces():
        points = [Vec3(ocs.to_wcs(Vec3(p.x, p.y, z))) for p in face]
        polygon = Polygon([(p.x * SCALE, p.y * SCALE) for p in points]).buffer(0)
        if not polygon.is_empty:
            faces.append(polygon)
    return unary_union(faces) if faces else Polygon()


def fill_of(entity):
    """The region one entity fills itself; None for an entity that fills nothing."""
    kind = entity.dxftype()
    if kind in ('LWPOLYLINE', 'POLYLINE') and wide(entity):
        return band(entity)
    if kind in ('SOLID', 'TRACE'):
        # In the drawing's coordinates: a record may lie in a mirrored plane (extrusion 0, 0, -1).
        corners = [(p.x * SCALE, p.y * SCALE) for p in entity.wcs_vertices()]
        if len(corners) == 4 and corners[2] == corners[3]:
            corners = corners[:3]
        return even_odd([corners])
    if kind == 'HATCH' and entity.dxf.solid_fill:
        return even_odd(hatch_loops(entity))
    return None


def hatch_loops(hatch):
    """The boundary paths of a hatch as loops of points, curves flattened, the closing point left out."""
    loops = []
    for p in ezpath.from_hatch(hatch):
        points = [(q.x * SCALE, q.y * SCALE) for q in p.flattening(0.001)]
        if len(points) > 1 and points[0] == points[-1]:
            points.pop()
        loops.append(points)
    return loops


def fills(entity, depth=0):
    """The regions an entity fills, blocks it places unfolded."""
    own = fill_of(entity)
    if own is not None:
        return [own]
    if entity.dxftype() in ('INSERT', 'DIMENSION') and depth < 16:
        out = []
        try:
            parts = list(entity.virtual_entities())
        except Exception:
            return out
        for part in parts:
            out.extend(fills(part, depth + 1))
        return out
    return []


def main():
    global SCALE
    files = sys.argv[1:]
    with_blocks = files[:1] == ['--blocks']
    if with_blocks:
        files = files[1:]
    if files[:1] == ['--scale']:
        SCALE = float(files[1])
        files = files[2:]
    try:
        docs = [read(f) for f in files]
    except Exception as error:
        print(f'FAILED\t{error}')
        return
    by_handle = []
    regions = []
    for index, doc in enumerate(docs):
        mine = {}
        count = 0
        for e in doc.modelspace():
            parts = fills(e)
            if parts:
                count += 1
                mine[e.dxf.handle.upper()] = (e.dxftype(), unary_union(parts))
        region = unary_union([r for _, r in mine.values()]) if mine else Polygon()
        by_handle.append(mine)
        regions.append(region)
        print(f'FILE\t{index}\t{region.area!r}\t{count}')
        if with_blocks:
            for block in doc.blocks:
                if block.name.startswith('*'):
                    continue
                parts = [part for e in block for part in fills(e)]
                if parts:
                    print(f'BLOCK\t{index}\t{block.name.upper()}\t{unary_union(parts).area!r}')
    for index in range(1, len(docs)):
        print(f'APART\t{index}\t{regions[index].difference(regions[index - 1]).area!r}\t'
              f'{regions[index - 1].difference(regions[index]).area!r}')
    for handle, (kind, region) in by_handle[0].items():
        others = [repr(d[handle][1].area) if handle in d else '-1' for d in by_handle[1:]]
        print('\t'.join(['FILL', handle, kind, repr(region.area)] + others))


if __name__ == '__main__':
    main()
