#!/usr/bin/python3
"""Times the surface triangulation against scipy's Delaunay triangulation (Qhull) on the same points.

Usage: bench/tin_vs_scipy.py [build folder] [point count ...]
Writes random points (and a grid of about as many) to a scratch file, times scipy.spatial.Delaunay on them
here, and the engine's triangulator through the benchmark program (build/bin/vz_bench, its file-driven
benchmarks BM_TinDelaunayFile and BM_TinTriangulateFile), then prints both times and their ratio. The
engine's time should be at most twice scipy's.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy.spatial import Delaunay


def scipy_seconds(xy, runs=3):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        Delaunay(xy)
        best = min(best, time.perf_counter() - start)
    return best


def engine_seconds(bench, points_file):
    env = dict(os.environ, TIN_BENCH_POINTS=points_file)
    out = subprocess.run([bench, "--benchmark_filter=BM_Tin(Delaunay|Triangulate)File", "--benchmark_format=json"],
                         env=env, check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        scale = {"ms": 1e-3, "us": 1e-6, "ns": 1e-9, "s": 1.0}[b["time_unit"]]
        times[b["name"].split("/")[0]] = b["real_time"] * scale
    return times["BM_TinDelaunayFile"], times["BM_TinTriangulateFile"]


def main(build="build", *counts):
    bench = os.path.join(build, "bin", "vz_bench")
    counts = [int(c) for c in counts] or [100000, 1000000]
    rng = np.random.default_rng(1)
    print(f"{'points':>10} {'kind':>7} {'scipy s':>9} {'engine s':>9} {'ratio':>6} {'surface s':>10}")
    worst = 0.0
    for n in counts:
        side = int(np.sqrt(n))
        gx, gy = np.meshgrid(np.arange(side) * 2.5, np.arange(side) * 2.5)
        sets = {"random": rng.uniform(0, 1000, (n, 2)),
                "grid": np.column_stack([gx.ravel(), gy.ravel()]).astype(float)}
        for kind, xy in sets.items():
            with tempfile.NamedTemporaryFile(suffix=".bin", delete=False) as f:
                xy.astype("<f8").tofile(f)
                name = f.name
            try:
                theirs = scipy_seconds(xy)
                ours, surface = engine_seconds(bench, name)
            finally:
                os.unlink(name)
            worst = max(worst, ours / theirs)
            print(f"{len(xy):>10} {kind:>7} {theirs:>9.3f} {ours:>9.3f} {ours / theirs:>6.2f} {surface:>10.3f}")
    print(f"worst ratio {worst:.2f} (aim: at most 2)")
    return 0 if worst <= 2 else 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
