#!/usr/bin/python3
"""Independent checks of the surface's boundary, contour lines and fill bands, by shapely and matplotlib.

Every input file holds little-endian float64 values. Results are printed as numbers, one per line.

  hull <points>                       points: x, y pairs. Prints the convex hull's area, its vertex count, then
                                      its vertices as "x y" lines.
  polygon <ring> <points>             ring: x, y pairs of a closed ring. Prints 1/0 for a valid (simple)
                                      polygon, its area, 1/0 for covering every point.
  bands <pieces> <triangles>          pieces: per piece its band, its vertex count n and n x, y pairs;
                                      triangles: six values per triangle. Prints the area of the triangles'
                                      union, of the pieces' union, the sum of the pieces' areas, the area of
                                      the symmetric difference of the two unions, and the largest area shared
                                      by the unions of two different bands.
  cover <cases>                       cases: per case a ring (vertex count m and m x, y pairs) and triangles
                                      (count k and k x 6 values). Per case prints one line: 1/0 for a valid
                                      (simple) ring, the area of the ring's polygon (a ring that touches
                                      itself is first made valid), the area of the triangles' union, the area
                                      of the symmetric difference of the two, and the sum of the triangles'
                                      areas.
  evenodd <cases>                     cases as for cover, the ring allowed to cross and touch itself. Per case
                                      prints one line: the area inside the ring by the even-odd rule (the
                                      faces of its noded segments with an odd number of segments crossed by
                                      a ray from a point inside them), the area of the triangles' union, the
                                      area of that union outside the inside, and the sum of the triangles'
                                      areas.
  contours <points> <triangles> <lines>
                                      points: x, y, z per point; triangles: three point indices per triangle;
                                      lines: per polyline its level, closed flag, vertex count n and n x, y
                                      pairs. For each level met, sorted, prints "level hausdorff our-length
                                      matplotlib-length" comparing with matplotlib's tricontour of the same
                                      triangles at that level.
"""
import sys

import numpy as np
from shapely.geometry import LineString, MultiLineString, MultiPoint, Polygon
from shapely.ops import polygonize, unary_union


def read(path):
    return np.fromfile(path, dtype="<f8")


def hull(points_file):
    xy = read(points_file).reshape(-1, 2)
    h = MultiPoint([tuple(p) for p in xy]).convex_hull
    ring = list(h.exterior.coords)[:-1]
    print(repr(h.area))
    print(len(ring))
    for x, y in ring:
        print(repr(x), repr(y))


def polygon(ring_file, points_file):
    ring = read(ring_file).reshape(-1, 2)
    poly = Polygon([tuple(p) for p in ring])
    xy = read(points_file).reshape(-1, 2)
    print(1 if poly.is_valid else 0)
    print(repr(poly.area))
    print(1 if poly.buffer(1e-9).covers(MultiPoint([tuple(p) for p in xy])) else 0)


def pieces_of(values):
    i, out = 0, []
    while i < len(values):
        band, n = int(values[i]), int(values[i + 1])
        xy = values[i + 2:i + 2 + 2 * n].reshape(-1, 2)
        out.append((band, Polygon([tuple(p) for p in xy])))
        i += 2 + 2 * n
    return out


def bands(pieces_file, triangles_file):
    pieces = pieces_of(read(pieces_file))
    tri = read(triangles_file).reshape(-1, 3, 2)
    surface = unary_union([Polygon([tuple(p) for p in t]) for t in tri])
    covered = unary_union([p for _, p in pieces])
    by_band = {}
    for b, p in pieces:
        by_band.setdefault(b, []).append(p)
    unions = {b: unary_union(ps) for b, ps in by_band.items()}
    keys = sorted(unions)
    overlap = 0.0
    for i, a in enumerate(keys):
        for b in keys[i + 1:]:
            if unions[a].bounds[3] < unions[b].bounds[1] or unions[b].bounds[3] < unions[a].bounds[1]:
                continue
            overlap = max(overlap, unions[a].intersection(unions[b]).area)
    print(repr(surface.area))
    print(repr(covered.area))
    print(repr(sum(p.area for _, p in pieces)))
    print(repr(surface.symmetric_difference(covered).area))
    print(repr(overlap))


def cases_of(cases_file):
    """The (ring, triangles) pairs of a file of cases."""
    values, i = read(cases_file), 0
    while i < len(values):
        m = int(values[i])
        ring = values[i + 1:i + 1 + 2 * m].reshape(-1, 2)
        i += 1 + 2 * m
        k = int(values[i])
        tri = values[i + 1:i + 1 + 6 * k].reshape(-1, 3, 2)
        i += 1 + 6 * k
        yield ring, tri


def cover(cases_file):
    for ring, tri in cases_of(cases_file):
        poly = Polygon([tuple(p) for p in ring])
        valid = poly.is_valid
        if not valid:
            poly = poly.buffer(0)
        triangles = [Polygon([tuple(p) for p in t]) for t in tri]
        union = unary_union(triangles)
        print(1 if valid else 0, repr(poly.area), repr(union.area), repr(poly.symmetric_difference(union).area),
              repr(sum(t.area for t in triangles)))


def even_odd_region(ring):
    pts = [tuple(p) for p in ring]
    segments = [(a, b) for a, b in zip(pts, pts[1:] + pts[:1]) if a != b]
    noded = unary_union([LineString([a, b]) for a, b in segments])

    def odd(point):
        x, y, count = point.x, point.y, 0
        for (ax, ay), (bx, by) in segments:
            if (ay > y) != (by > y) and ax + (y - ay) * (bx - ax) / (by - ay) > x:
                count += 1
        return count % 2 == 1

    faces = [f for f in polygonize(noded) if odd(f.representative_point())]
    return unary_union(faces) if faces else Polygon()


def evenodd(cases_file):
    for ring, tri in cases_of(cases_file):
        region = even_odd_region(ring)
        triangles = [Polygon([tuple(p) for p in t]) for t in tri]
        union = unary_union(triangles) if triangles else Polygon()
        print(repr(region.area), repr(union.area), repr(union.difference(region).area),
              repr(sum(t.area for t in triangles)))


def contours(points_file, triangles_file, lines_file):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from matplotlib.tri import Triangulation

    pts = read(points_file).reshape(-1, 3)
    tris = read(triangles_file).reshape(-1, 3).astype(int)
    values = read(lines_file)
    ours, i = {}, 0
    while i < len(values):
        level, closed, n = values[i], values[i + 1], int(values[i + 2])
        xy = [tuple(p) for p in values[i + 3:i + 3 + 2 * n].reshape(-1, 2)]
        if closed and len(xy) > 1:
            xy.append(xy[0])
        ours.setdefault(level, []).append(LineString(xy))
        i += 3 + 2 * n
    levels = sorted(ours)
    tri = Triangulation(pts[:, 0], pts[:, 1], tris)
    fig, ax = plt.subplots()
    cs = ax.tricontour(tri, pts[:, 2], levels=levels)
    for level, segs in zip(levels, cs.allsegs):
        theirs = MultiLineString([LineString(s) for s in segs if len(s) > 1])
        mine = MultiLineString(ours[level])
        print(repr(level), repr(mine.hausdorff_distance(theirs)), repr(mine.length), repr(theirs.length))


if __name__ == "__main__":
    mode, args = sys.argv[1], sys.argv[2:]
    {"hull": hull, "polygon": polygon, "bands": bands, "cover": cover, "evenodd": evenodd,
     "contours": contours}[mode](*args)
