"""The filled areas of DXF files as ezdxf reads them and shapely measures them: SOLID and TRACE records (corners
1, 2, 4, 3, in the drawing's coordinates) and solid HATCH records (their boundary paths filled by the even-odd
rule), alone or drawn by the INSERT and DIMENSION records that place blocks holding them (at any depth).

    dxf_fill_area.py FILE...

One row a file, in the order given:
    FILE <index> <filled area of the model space> <entities of the model space that fill something>
then one row a file after the first:
    APART <index> <area filled in that file but not in the one before> <area filled in the one before but not
    in it>
and for every fill of the first file's model space (a record of its own, or what an INSERT or DIMENSION
draws) one row:
    FILL <handle> <kind> <its area in the first file> <area of the fill under that handle in each further
    file>...
(-1 where a file has no fill under that handle). A file ezdxf cannot read gives FAILED <message>.
"""
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union

import ezdxf
from ezdxf import path as ezpath

from dxf_read_any import read


def odd_inside(loops, x, y):
    odd = False
    for loop in loops:
        n = len(loop)
        for i in range(n):
            (x0, y0), (x1, y1) = loop[i], loop[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                odd = not odd
    return odd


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
    lines = unary_union([LineString(list(loop) + [loop[0]]) for loop in loops])
    faces = []
    for face in polygonize(lines):
        p = face.representative_point()
        if odd_inside(loops, p.x, p.y):
            faces.append(face)
    return unary_union(faces) if faces else Polygon()


def fill_of(entity):
    """The region one entity fills itself; None for an entity that fills nothing."""
    kind = entity.dxftype()
    if kind in ('SOLID', 'TRACE'):
        # In the drawing's coordinates: a record may lie in a mirrored plane (extrusion 0, 0, -1).
        corners = [(p.x, p.y) for p in entity.wcs_vertices()]
        if len(corners) == 4 and corners[2] == corners[3]:
            corners = corners[:3]
        return even_odd([corners])
    if kind == 'HATCH' and entity.dxf.solid_fill:
        loops = []
        for p in ezpath.from_hatch(entity):
            points = [(q.x, q.y) for q in p.flattening(0.001)]
            if len(points) > 1 and points[0] == points[-1]:
                points.pop()
            loops.append(points)
        return even_odd(loops)
    return None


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
    files = sys.argv[1:]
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
    for index in range(1, len(docs)):
        print(f'APART\t{index}\t{regions[index].difference(regions[index - 1]).area!r}\t'
              f'{regions[index - 1].difference(regions[index]).area!r}')
    for handle, (kind, region) in by_handle[0].items():
        others = [repr(d[handle][1].area) if handle in d else '-1' for d in by_handle[1:]]
        print('\t'.join(['FILL', handle, kind, repr(region.area)] + others))


if __name__ == '__main__':
    main()
