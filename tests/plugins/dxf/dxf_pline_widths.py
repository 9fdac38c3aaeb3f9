"""Compares the widths of the polylines of a DXF file with those of its round trip, both read with ezdxf.

    dxf_pline_widths.py ORIGINAL EXPORT

A vertex's widths in the original are its own where it gives them, else its POLYLINE's default widths (groups
40 and 41), or the constant width (43) of a LWPOLYLINE. One row a polyline of the original's model space
that is neither a mesh nor drawn as a fitted curve:
    PLINE <handle> <widest width of the original> <vertices> <vertices whose widths the export gives back>
The export's polyline is the one of the same handle (none: 0 given back). An export that holds more vertices
(the arcs of a polyline in a tilted plane go out as points along them) gives a vertex's widths back when its
vertex at the same place starts with the start width and the vertex before the next one's place ends with
the end width. A file ezdxf cannot read gives FAILED <message>.
"""
import sys

import ezdxf
from ezdxf.math import Vec3

from dxf_read_any import read_original_and_export


def widths(e, defaults):
    """The (start, end) widths of each vertex of a polyline."""
    if e.dxftype() == 'LWPOLYLINE':
        constant = e.dxf.get('const_width', 0.0)
        return [(s or constant, w or constant) if not (s or w) else (s, w)
                for _, _, s, w, _ in e.get_points('xyseb')]
    start = e.dxf.get('default_start_width', 0.0) if defaults else 0.0
    end = e.dxf.get('default_end_width', 0.0) if defaults else 0.0
    return [(v.dxf.get('start_width', start), v.dxf.get('end_width', end)) for v in e.vertices]


def places(e):
    """Where the vertices of a polyline lie, seen from above."""
    if e.dxftype() == 'LWPOLYLINE':
        return [(p.x, p.y) for p in e.vertices_in_wcs()]
    if e.get_mode() == 'AcDb2dPolyline':
        ocs, z = e.ocs(), e.dxf.elevation.z
        return [(p.x, p.y) for p in (Vec3(ocs.to_wcs((v.dxf.location.x, v.dxf.location.y, z))) for v in e.vertices)]
    return [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]


def same_through_more(e, mine, other, theirs):
    """The vertices of `e` whose widths `other`, which holds more vertices, gives back."""
    where, there = places(e), places(other)
    at, found = 0, []
    for x, y in where:
        while at < len(there) and abs(there[at][0] - x) + abs(there[at][1] - y) > 1e-6 * (1 + abs(x) + abs(y)):
            at += 1
        found.append(at)
    same = 0
    for i, j in enumerate(found):
        if j >= len(there):
            break
        last = (found[i + 1] if i + 1 < len(found) else len(there) if e.is_closed else j + 1) - 1
        same += abs(theirs[j][0] - mine[i][0]) <= 1e-9 and abs(theirs[last][1] - mine[i][1]) <= 1e-9
    return same


def main():
    both = read_original_and_export(sys.argv[1:3])
    if both is None:
        return
    original, export = both
    written = {e.dxf.handle.upper(): e for e in export.modelspace().query('POLYLINE LWPOLYLINE')}
    for e in original.modelspace().query('POLYLINE LWPOLYLINE'):
        if e.dxftype() == 'POLYLINE' and (e.is_poly_face_mesh or e.is_polygon_mesh or e.dxf.flags & 6):
            continue
        mine = widths(e, True)
        other = written.get(e.dxf.handle.upper())
        theirs = widths(other, False) if other is not None else []
        if len(theirs) == len(mine):
            same = sum(1 for a, b in zip(mine, theirs) if abs(a[0] - b[0]) <= 1e-9 and abs(a[1] - b[1]) <= 1e-9)
        else:
            same = same_through_more(e, mine, other, theirs) if len(theirs) > len(mine) else 0
        widest = max((max(a) for a in mine), default=0.0)
        print(f'PLINE\t{e.dxf.handle.upper()}\t{widest:.6g}\t{len(mine)}\t{same}')


if __name__ == '__main__':
    main()
