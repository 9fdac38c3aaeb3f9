"""Compares the DXF plug-in's import with ezdxf.readfile on the same files: writes a file of N mixed entities
(lines, circles, arcs, light polylines, texts on ten layers) with ezdxf for each N, times ezdxf.readfile on it
and the plug-in's import of it (BM_DxfImportFile of build/bin/vz_bench, which reads the file that
VZ_DXF_IMPORT_FILE names), and prints both times and their ratio, and how the time grows with N.

    python3 bench/dxf_import_speed.py [vz_bench] [N ...]        (default: build/bin/vz_bench 10000 100000 200000)

Given DXF files instead of counts, it compares the opening of each file as the program opens it (the engine
library hands the file to the plug-in, then fixes the drawing up: BM_DxfOpenFile of zorvix_bench, beside
vz_bench, in a fresh process for each run) with ezdxf.readfile, and prints the process's memory peak above
the engine's base (the peak of opening a file of one line) beside three times the file's size:

    python3 bench/dxf_import_speed.py [vz_bench] FILE.dxf ...

Beside it, the drawing alone: each file's drawing saved in the engine's own format and opened from there,
with its peak above the same base (the file of one line saved so), shows what the engine's entities of
that file cost, whatever the reading of the DXF file costs.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import ezdxf


def write_file(path, count):
    doc = ezdxf.new('R2000')
    for layer in range(10):
        doc.layers.add('L%d' % layer, color=layer + 1)
    msp = doc.modelspace()
    for i in range(count):
        x, y = (i % 1000) * 1.5, (i // 1000) * 0.75
        attribs = {'layer': 'L%d' % (i % 10)}
        kind = i % 5
        if kind == 0:
            msp.add_line((x, y), (x + 1.25, y + 0.5), dxfattribs=attribs)
        elif kind == 1:
            msp.add_circle((x, y), 0.5, dxfattribs=attribs)
        elif kind == 2:
            msp.add_arc((x, y), 0.5, 15, 200, dxfattribs=attribs)
        elif kind == 3:
            msp.add_lwpolyline([(x, y, 0, 0, 0.5), (x + 1, y), (x + 1, y + 0.5)], dxfattribs=attribs)
        else:
            msp.add_text('T%d' % i, dxfattribs=dict(attribs, insert=(x, y), height=0.25))
    doc.saveas(path)


def time_ezdxf(path, runs=3):
    best = None
    for _ in range(runs):
        start = time.perf_counter()
        ezdxf.readfile(path)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def time_plugin(bench, path, runs=3):
    """The best of `runs` imports, each the one import of a fresh process into a new drawing, as a user's
    first import is: every size is measured the same way, so the times compare across sizes."""
    env = dict(os.environ, VZ_DXF_IMPORT_FILE=path)
    best, entities = None, 0
    for _ in range(runs):
        # The file named in the environment is imported whatever the benchmark's own size argument.
        out = subprocess.run([bench, '--benchmark_filter=BM_DxfImportFile/10000$', '--benchmark_format=json',
                              '--benchmark_min_time=0.000001'],
                             env=env, check=True, capture_output=True, text=True).stdout
        b = json.loads(out)['benchmarks'][0]
        unit = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[b['time_unit']]
        elapsed = b['real_time'] * unit
        entities = b.get('entities', 0)
        best = elapsed if best is None else min(best, elapsed)
    return best, entities


def open_file(open_bench, path, save_as=None):
    """One opening of the file in a fresh process: its time in seconds, the entities of the drawing and the
    process's memory peak in bytes. With `save_as`, the drawing is saved there after it is opened."""
    env = dict(os.environ, VZ_DXF_OPEN_FILE=os.path.abspath(path), QT_QPA_PLATFORM='offscreen')
    env.pop('VZ_DXF_OPEN_SAVE_AS', None)
    if save_as:
        env['VZ_DXF_OPEN_SAVE_AS'] = os.path.abspath(save_as)
    child = subprocess.Popen([open_bench, '--benchmark_filter=BM_DxfOpenFile$', '--benchmark_format=json',
                              '--benchmark_min_time=0.000001'], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    out = child.stdout.read()
    _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        raise RuntimeError('%s failed on %s' % (open_bench, path))
    b = json.loads(out)['benchmarks'][0]
    if b.get('error_occurred'):
        raise RuntimeError('%s: %s' % (path, b.get('error_message')))
    unit = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}[b['time_unit']]
    return b['real_time'] * unit, int(b.get('entities', 0)), usage.ru_maxrss * 1024


def compare_files(bench, files, runs=3):
    open_bench = os.path.join(os.path.dirname(bench) or '.', 'zorvix_bench')
    tiny = os.path.join(tempfile.gettempdir(), 'vz_dxf_open_base_%d.dxf' % os.getpid())
    with open(tiny, 'w') as f:
        f.write('0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nENDSEC\n0\nEOF\n')
    own = os.path.join(tempfile.gettempdir(), 'vz_dxf_open_own_%d.vzd' % os.getpid())
    try:
        base = min(open_file(open_bench, tiny)[2] for _ in range(runs))
        open_file(open_bench, tiny, own)
        own_base = min(open_file(open_bench, own)[2] for _ in range(runs))
    finally:
        os.remove(tiny)
    print('engine base (a file of one line): peak %.1f MB; its drawing alone %.1f MB' % (base / 1e6, own_base / 1e6))
    try:
        for path in files:
            size = os.path.getsize(path)
            ez = time_ezdxf(path, runs)
            results = [open_file(open_bench, path) for _ in range(runs)]
            plug = min(r[0] for r in results)
            peak = min(r[2] for r in results)
            open_file(open_bench, path, own)
            own_peak = min(open_file(open_bench, own)[2] for _ in range(runs))
            print('%s (%d bytes, %d entities): ezdxf.readfile %.0f ms, opened %.1f ms, ezdxf / open = %.1f; '
                  'peak above the base %.1f MB (%.1f times the file), 3 times the file %.1f MB; '
                  'the drawing alone %.1f MB (%.1f times the file)'
                  % (os.path.basename(path), size, results[0][1], ez * 1000, plug * 1000, ez / plug,
                     (peak - base) / 1e6, (peak - base) / size, 3 * size / 1e6,
                     (own_peak - own_base) / 1e6, (own_peak - own_base) / size))
    finally:
        if os.path.exists(own):
            os.remove(own)


def main():
    args = sys.argv[1:]
    bench = 'build/bin/vz_bench'
    if args and not args[0].isdigit() and not args[0].lower().endswith('.dxf'):
        bench = args.pop(0)
    files = [a for a in args if a.lower().endswith('.dxf')]
    if files:
        compare_files(bench, files)
        return
    counts = [int(a) for a in args] or [10000, 100000, 200000]
    results = []
    for count in counts:
        path = os.path.join(tempfile.gettempdir(), 'vz_dxf_import_speed_%d_%d.dxf' % (os.getpid(), count))
        try:
            write_file(path, count)
            size = os.path.getsize(path)
            ez = time_ezdxf(path)
            plug, entities = time_plugin(bench, path)
        finally:
            if os.path.exists(path):
                os.remove(path)
        results.append((count, ez, plug))
        print('%7d entities (%d bytes): ezdxf.readfile %.0f ms, plug-in import %.1f ms (%d entities made), '
              'ezdxf / plug-in = %.1f' % (count, size, ez * 1000,
                                          plug * 1000, entities, ez / plug))
    # Linear time shows as a steady time per entity; small files run from the processor's caches, so the
    # step from the smallest size may look steeper than the steps between large ones.
    for (n0, _, t0), (n1, _, t1) in zip(results, results[1:]):
        print('plug-in time grows %.2f times for %.2f times the entities (%d to %d)' % (t1 / t0, n1 / n0, n0, n1))


if __name__ == '__main__':
    main()
