#!/usr/bin/python3
"""Delaunay triangulation of points by scipy (Qhull), for the triangulation tests.

Usage: scipy_delaunay.py <points file> <triangles file> [shift]
The points file holds x, y pairs as little-endian float64; the triangles file receives, per triangle, the
coordinates of its three corners (six float64). Exits 2 when Qhull refuses the points.
With "shift", Qhull gets the points less their smallest coordinates: far from the origin (survey
coordinates) it loses points to its rounding, while the difference of two such coordinates is exact.
"""
import sys

import numpy as np
from scipy.spatial import Delaunay, QhullError


def main(points_file, triangles_file, shift=None):
    xy = np.fromfile(points_file, dtype="<f8").reshape(-1, 2)
    try:
        tri = Delaunay(xy - xy.min(axis=0) if shift == "shift" else xy)
    except (QhullError, ValueError):
        return 2
    xy[tri.simplices].reshape(-1, 6).astype("<f8").tofile(triangles_file)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
