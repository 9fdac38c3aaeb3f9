"""Shapely's area of what the solid hatches of DXF files fill by their island styles, as ezdxf reads them: the
loops' sides noded into faces, a face filled by the count of loops that hold a point of it (an odd count in
the normal style, one in the outer style, one or more in the ignore style).

    dxf_hatch_style_area.py FILE...

One row a file, in the order given:
    AREA <index> <filled area of the solid hatches of the model space>
"""
import sys

from shapely.geometry import LineString
from shapely.ops import polygonize, unary_union

from ezdxf import path as ezpath

from dxf_fill_area import boxes_around
from dxf_read_any import read


def holding(loops, x, y):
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


def filled(style, count):
    return count == 1 if style == 1 else count >= 1 if style == 2 else count % 2 == 1


def style_fill(loops, style):
    loops = [loop for loop in loops if len(loop) >= 3]
    if not loops:
        return None
    lines = unary_union([LineString(list(loop) + [loop[0]]) for loop in loops])
    around = boxes_around(loops)
    faces = []
    for face in polygonize(lines):
        p = face.representative_point()
        if filled(style, holding(around(p.x, p.y), p.x, p.y)):
            faces.append(face)
    return unary_union(faces) if faces else None


def main():
    for index, file in enumerate(sys.argv[1:]):
        regions = []
        for hatch in read(file).modelspace().query('HATCH'):
            if not hatch.dxf.solid_fill:
                continue
            loops = []
            for p in ezpath.from_hatch(hatch):
                points = [(q.x, q.y) for q in p.flattening(0.001)]
                if len(points) > 1 and points[0] == points[-1]:
                    points.pop()
                loops.append(points)
            region = style_fill(loops, hatch.dxf.hatch_style)
            if region is not None:
                regions.append(region)
        print(f'AREA\t{index}\t{unary_union(regions).area if regions else 0.0!r}')


if __name__ == '__main__':
    main()
