"""Compares the orthophoto's pixel loop with OpenCV's cv2.warpPerspective on the same nearest-pixel work: a
24-megapixel photo (6000 x 4000, 3 bytes a pixel) resampled into a 24-megapixel orthophoto through a
perspective homography, white outside the photo. OpenCV is timed here (on one thread, then on its default
threads); the program's loop is BM_OrthophotoFile of build/bin/zorvix_bench, which reads the same photo and
job from the files this script writes (one thread, then every core). Prints the best times, their ratios,
and how many pixels of the two pictures differ: none but those whose point lies exactly on an edge between
two photo pixels, where the program rounds down and OpenCV rounds half to even.

    python3 bench/orthophoto_speed.py [zorvix_bench] [runs]      (default: build/bin/zorvix_bench 5)

OpenCV comes from the Debian package python3-opencv.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import cv2
import numpy as np

W, H = 6000, 4000


def make_photo():
    """A photo with detail in every pixel (blue, green, red planes of a fixed pattern)."""
    y, x = np.mgrid[0:H, 0:W].astype(np.int64)
    photo = np.empty((H, W, 3), np.uint8)
    photo[..., 0] = (x * 7 + y * 3) & 0xFF
    photo[..., 1] = (x ^ y) & 0xFF
    photo[..., 2] = (x // 5 + y // 3) & 0xFF
    return photo


def homography(src, dst):
    """The 3 x 3 matrix (last entry 1) that maps the four points src onto dst."""
    a, b = [], []
    for (X, Y), (x, y) in zip(src, dst):
        a.append([X, Y, 1, 0, 0, 0, -x * X, -x * Y]); b.append(x)
        a.append([0, 0, 0, X, Y, 1, -y * X, -y * Y]); b.append(y)
    return np.append(np.linalg.solve(np.array(a, float), np.array(b, float)), 1.0).reshape(3, 3)


def job():
    """The program's job (homography from the rectified drawing to the photo's drawing, output grid) and
    the same mapping as OpenCV's matrix from an output pixel to a photo pixel."""
    a, b = W / 2.0, H / 2.0
    corners = [(-a, -b), (a, -b), (a, b), (-a, b)]
    seen = [(-a * 0.92, -b * 0.80), (a * 0.97, -b * 1.05), (a * 1.10, b * 0.95), (-a * 0.85, b * 0.90)]
    hds = homography(corners, seen)
    x0, y0, ux, uy, vx, vy = -a + 0.5, b - 0.5, 1.0, 0.0, 0.0, -1.0
    grid = np.array([[ux, vx, x0], [uy, vy, y0], [0, 0, 1]])          # output pixel (j, i) -> drawing
    to_photo = np.array([[1, 0, W / 2.0], [0, -1, H / 2.0], [0, 0, 1]])  # drawing -> photo, continuous
    # OpenCV rounds to the nearest pixel centre, the program rounds the continuous position down: half a
    # pixel apart.
    half = np.array([[1, 0, -0.5], [0, 1, -0.5], [0, 0, 1]])
    m = half @ to_photo @ hds @ grid
    numbers = list(hds.ravel()[:8]) + [x0, y0, ux, uy, vx, vy, W, H]
    return ' '.join(repr(float(v)) for v in numbers), m


def differences(ours, theirs, m):
    """The pixels that differ, as (count, count of those whose point lies on a pixel edge): there the
    program's rule (round down) and OpenCV's (round half to even) take the two sides of the edge."""
    where = np.argwhere(np.any(ours != theirs, axis=2))
    if len(where) == 0:
        return 0, 0
    q = m @ np.stack([where[:, 1], where[:, 0], np.ones(len(where))]).astype(float)
    u, v = q[0] / q[2], q[1] / q[2]
    on_edge = (np.abs(u - np.floor(u) - 0.5) < 1e-9) | (np.abs(v - np.floor(v) - 0.5) < 1e-9)
    return len(where), int(np.count_nonzero(on_edge))


def time_opencv(photo, m, runs):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        out = cv2.warpPerspective(photo, m, (W, H), flags=cv2.INTER_NEAREST | cv2.WARP_INVERSE_MAP,
                                  borderMode=cv2.BORDER_CONSTANT, borderValue=(255, 255, 255))
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best, out


def time_program(bench, env, threads, runs):
    out = subprocess.run([bench, '--benchmark_filter=BM_OrthophotoFile/threads:%d/' % threads,
                          '--benchmark_format=json', '--benchmark_repetitions=%d' % runs,
                          '--benchmark_min_time=0.000001'],
                         env=env, check=True, capture_output=True, text=True).stdout
    times = []
    for b in json.loads(out)['benchmarks']:
        if b.get('run_type', 'iteration') != 'iteration':
            continue
        if 'error_message' in b:
            sys.exit('zorvix_bench: ' + b['error_message'])
        unit = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[b['time_unit']]
        times.append(b['real_time'] * unit)
    return min(times)


def main():
    args = sys.argv[1:]
    bench = 'build/bin/zorvix_bench'
    if args and not args[0].isdigit():
        bench = args.pop(0)
    runs = int(args[0]) if args else 5
    photo = make_photo()
    text, m = job()
    folder = tempfile.mkdtemp(prefix='zorvix_ortho_speed_')
    photo_file = os.path.join(folder, 'photo.ppm')
    out_file = os.path.join(folder, 'ortho.raw')
    try:
        cv2.imwrite(photo_file, photo)
        env = dict(os.environ, ZORVIX_ORTHO_PHOTO=photo_file, ZORVIX_ORTHO_JOB=text, ZORVIX_ORTHO_OUT=out_file)
        rows = []
        for threads, cv_threads in ((1, 1), (0, -1)):
            cv2.setNumThreads(cv_threads)
            cv_time, cv_out = time_opencv(photo, m, runs)
            ours = time_program(bench, env, threads, runs)
            rows.append((threads, ours, cv_time))
            ours_out = np.fromfile(out_file, np.uint8).reshape(H, W, 3)
            rows[-1] += differences(ours_out, cv_out, m)
        print('24-megapixel orthophoto, nearest pixel (%d x %d from a %d x %d photo), best of %d'
              % (W, H, W, H, runs))
        print('%-18s %11s %10s %6s %12s %14s' % ('', 'program ms', 'OpenCV ms', 'ratio', 'pixels diff',
                                                  'of which edges'))
        for threads, ours, cv_time, mismatches, edges in rows:
            name = 'one thread' if threads == 1 else 'every core (%d)' % os.cpu_count()
            print('%-18s %11.1f %10.1f %6.2f %12d %14d' % (name, ours * 1e3, cv_time * 1e3, ours / cv_time,
                                                          mismatches, edges))
    finally:
        for f in (photo_file, out_file):
            if os.path.exists(f):
                os.remove(f)
        os.rmdir(folder)


if __name__ == '__main__':
    main()
