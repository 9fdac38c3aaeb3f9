"""The even-odd area of closed loops as shapely measures it: the loops' sides noded and polygonized into the
faces of the plane they part, a face counted when a point inside it lies within an odd number of the loops.

    hatch_even_odd_area.py FILE

FILE holds one case a line: the loops as `x y x y ... ;` one after the other. One area a case is printed.
"""
import sys

import numpy as np
from shapely.geometry import LineString
from shapely.ops import polygonize, unary_union


def even_odd_area(loops):
    sides = unary_union([LineString(loop + [loop[0]]) for loop in loops])
    faces = list(polygonize(sides))
    if not faces:
        return 0.0
    inside = np.array([f.representative_point().coords[0] for f in faces])
    odd = np.zeros(len(faces), bool)
    for loop in loops:
        a = np.array(loop)
        b = np.roll(a, -1, axis=0)
        for (x0, y0), (x1, y1) in zip(a, b):
            if y0 == y1:
                continue
            spans = (y0 > inside[:, 1]) != (y1 > inside[:, 1])
            x = x0 + (inside[:, 1] - y0) * (x1 - x0) / (y1 - y0)
            odd ^= spans & (inside[:, 0] < x)
    return sum(f.area for f, o in zip(faces, odd) if o)


for line in open(sys.argv[1]):
    loops = []
    for text in line.split(";"):
        v = [float(t) for t in text.split()]
        if len(v) >= 6:
            loops.append(list(zip(v[0::2], v[1::2])))
    print(repr(even_odd_area(loops)))
