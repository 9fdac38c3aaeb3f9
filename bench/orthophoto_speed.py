"""Compares the orthophoto's pixel loop with OpenCV's cv2.warpPerspective on the same nearest-pixel work,
white outside the photo, for a 24-megapixel photo (6000 x 4000) and a 46-megapixel one (8304 x 5536), each
3 bytes a pixel:

  straight on   the photo seen nearly square (its corners moved by a few percent), resampled into an
                orthophoto of the photo's size;
  perspective   a facade 20 m x 11 m photographed about 20 degrees from the side (a 42-degree lens aimed at
                its middle from 30 m), resampled into the frame the rectification takes by default: the
                whole photo's rectified extent, as many pixels across as the photo has (6000 x 4289 from the
                24-megapixel photo).

OpenCV is timed here (on one thread, then on its default threads); the program's loop is BM_OrthophotoFile
of build/bin/zorvix_bench, which reads the same photo and job from the files this script writes (one thread,
then every core). The two are timed in turns, a few rounds of `runs` runs each. Prints the best times, their
ratios, and how many pixels of the two pictures differ: none but those whose point lies exactly on an edge
between two photo pixels, where the program rounds down and OpenCV rounds half to even.

    python3 bench/orthophoto_speed.py [zorvix_bench] [runs] [--keep DIR | --against DIR]

(default: build/bin/zorvix_bench 3, for 9 runs of each). --keep DIR writes the program's pictures into DIR;
--against DIR counts, for each picture, the pixels that differ from the one kept there (by another build of
the program, say): a change of the loop must leave every pixel as it was.

OpenCV comes from the Debian package python3-opencv.
"""
import json
import math
import os
import subprocess
import sys
import tempfile
import time

import cv2
import numpy as np

PHOTOS = ((6000, 4000), (8304, 5536))  # 24 and 46 megapixels
ROUNDS = 3  # each timed `runs` times in a round, the two in turns


def make_photo(w, h):
    """A photo with detail in every pixel (blue, green, red planes of a fixed pattern)."""
    x = np.arange(w, dtype=np.int64)[None, :]
    y = np.arange(h, dtype=np.int64)[:, None]
    photo = np.empty((h, w, 3), np.uint8)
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


def straight_on(w, h):
    """The photo seen nearly square: the homography from the rectified drawing to the photo's drawing (the
    photo centred on the origin, one unit a pixel, y up) and the output grid (pixel (0, 0), one column
    right, one row down) and size, the photo's own."""
    a, b = w / 2.0, h / 2.0
    corners = [(-a, -b), (a, -b), (a, b), (-a, b)]
    seen = [(-a * 0.92, -b * 0.80), (a * 0.97, -b * 1.05), (a * 1.10, b * 0.95), (-a * 0.85, b * 0.90)]
    return homography(corners, seen), (-a + 0.5, b - 0.5, 1.0, 0.0, 0.0, -1.0), w, h


def perspective(w, h):
    """A facade 20 m x 11 m (the rectified drawing in metres, centred on the facade) photographed from 30 m,
    20 degrees to the side of its axis, by a camera aimed at its middle whose focal length is 1.2913 times
    the photo's width; the frame is the whole photo's rectified extent at the pixel that makes it as many
    pixels across, in its larger dimension, as the photo (as the rectification does by default)."""
    turn, distance, focal = math.radians(20.0), 30.0, 1.2913 * w
    camera = np.array([distance * math.sin(turn), 0.0, distance * math.cos(turn)])
    forward = -camera / np.linalg.norm(camera)
    right = np.array([math.cos(turn), 0.0, -math.sin(turn)])
    up = np.array([0.0, 1.0, 0.0])
    # A plane point (X, Y, 0) seen at focal * ((P - camera) . right, (P - camera) . up) / ((P - camera) . forward).
    rows = [s * np.array([axis[0], axis[1], -camera @ axis])
            for s, axis in ((focal, right), (focal, up), (1, forward))]
    hds = np.array(rows)
    hds /= hds[2, 2]
    facade = [(-10, -5.5), (10, -5.5), (10, 5.5), (-10, 5.5)]
    for X, Y in facade:
        x, y, d = hds @ (X, Y, 1.0)
        assert abs(x / d) < w / 2 and abs(y / d) < h / 2 and d > 0, 'the facade lies in the photo'
    seen = []
    for x, y in ((-w / 2, -h / 2), (-w / 2, h / 2), (w / 2, h / 2), (w / 2, -h / 2)):
        X, Y, d = np.linalg.solve(hds, (x, y, 1.0))
        assert d > 0, 'the whole photo shows the plane in front of the camera'
        seen.append((X / d, Y / d))
    (x1, y1), (x2, y2) = np.min(seen, axis=0), np.max(seen, axis=0)
    pix = max(x2 - x1, y2 - y1) / max(w, h)
    W, H = math.ceil((x2 - x1) / pix), math.ceil((y2 - y1) / pix)
    return hds, (x1 + 0.5 * pix, y2 - 0.5 * pix, pix, 0.0, 0.0, -pix), W, H


def job(hds, grid, w, h, W, H):
    """The program's job as BM_OrthophotoFile reads it, and the same mapping as OpenCV's matrix from an
    output pixel to a photo pixel."""
    x0, y0, ux, uy, vx, vy = grid
    to_drawing = np.array([[ux, vx, x0], [uy, vy, y0], [0, 0, 1]])     # output pixel (j, i) -> drawing
    to_photo = np.array([[1, 0, w / 2.0], [0, -1, h / 2.0], [0, 0, 1]])  # drawing -> photo, continuous
    # OpenCV rounds to the nearest pixel centre, the program rounds the continuous position down: half a
    # pixel apart.
    half = np.array([[1, 0, -0.5], [0, 1, -0.5], [0, 0, 1]])
    m = half @ to_photo @ hds @ to_drawing
    numbers = list(hds.ravel()[:8]) + list(grid) + [W, H]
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


def time_opencv(photo, m, size, runs):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        out = cv2.warpPerspective(photo, m, size, flags=cv2.INTER_NEAREST | cv2.WARP_INVERSE_MAP,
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
    keep = against = None
    for flag in ('--keep', '--against'):
        if flag in args:
            at = args.index(flag)
            if at + 1 >= len(args):
                sys.exit(flag + ' needs a folder')
            if flag == '--keep':
                keep = args[at + 1]
                os.makedirs(keep, exist_ok=True)
            else:
                against = args[at + 1]
            del args[at:at + 2]
    bench = 'build/bin/zorvix_bench'
    if args and not args[0].isdigit():
        bench = args.pop(0)
    runs = int(args[0]) if args else 3
    folder = tempfile.mkdtemp(prefix='zorvix_ortho_speed_')
    photo_file = os.path.join(folder, 'photo.ppm')
    out_file = os.path.join(folder, 'ortho.raw')
    rows = []
    try:
        for w, h in PHOTOS:
            photo = make_photo(w, h)
            cv2.imwrite(photo_file, photo)
            for name, case in (('straight on', straight_on), ('perspective', perspective)):
                hds, grid, W, H = case(w, h)
                text, m = job(hds, grid, w, h, W, H)
                env = dict(os.environ, ZORVIX_ORTHO_PHOTO=photo_file, ZORVIX_ORTHO_JOB=text,
                           ZORVIX_ORTHO_OUT=out_file)
                for threads, cv_threads in ((1, 1), (0, -1)):
                    cv2.setNumThreads(cv_threads)
                    # In turns, so that a burst of other work on the machine touches both alike.
                    cv_time = ours = float('inf')
                    for _ in range(ROUNDS):
                        elapsed, cv_out = time_opencv(photo, m, (W, H), runs)
                        cv_time = min(cv_time, elapsed)
                        ours = min(ours, time_program(bench, env, threads, runs))
                    ours_out = np.fromfile(out_file, np.uint8).reshape(H, W, 3)
                    picture = '%dx%d-%s-%d.raw' % (W, H, name.replace(' ', '-'), threads)
                    if keep:
                        ours_out.tofile(os.path.join(keep, picture))
                    changed = ''
                    if against:
                        kept = np.fromfile(os.path.join(against, picture), np.uint8).reshape(H, W, 3)
                        changed = int(np.count_nonzero(np.any(kept != ours_out, axis=2)))
                    rows.append((w * h / 1e6, name, W, H, threads, ours, cv_time)
                                + differences(ours_out, cv_out, m) + (changed,))
        print('orthophoto, nearest pixel, 3 bytes a pixel, best of %d runs (%d rounds of %d, in turns)'
              % (ROUNDS * runs, ROUNDS, runs))
        print('%-6s %-12s %-12s %-16s %10s %10s %6s %11s %9s%s'
              % ('photo', 'view', 'orthophoto', 'threads', 'program ms', 'OpenCV ms', 'ratio', 'pixels diff',
                 'on edges', '  changed' if against else ''))
        for mp, name, W, H, threads, ours, cv_time, mismatches, edges, changed in rows:
            who = 'one' if threads == 1 else 'every core (%d)' % os.cpu_count()
            print('%-6s %-12s %-12s %-16s %10.1f %10.1f %6.2f %11d %9d%s'
                  % ('%.0f MP' % mp, name, '%dx%d' % (W, H), who, ours * 1e3, cv_time * 1e3, ours / cv_time,
                     mismatches, edges, '  %7d' % changed if against else ''))
    finally:
        for f in (photo_file, out_file):
            if os.path.exists(f):
                os.remove(f)
        os.rmdir(folder)


if __name__ == '__main__':
    main()
