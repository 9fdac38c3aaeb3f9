"""Times ezdxf writing a drawing of N lines (the lines of bench/dxf_write_bench.cpp) as a DXF R12 file, to
compare with the plug-in's writer (build/bin/vz_bench --benchmark_filter=DxfWriteLinesToFile).

    python3 bench/dxf_write_compare.py 100000
"""
import os
import sys
import tempfile
import time

import ezdxf

count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
start = time.perf_counter()
doc = ezdxf.new('R12')
msp = doc.modelspace()
for i in range(count):
    x, y = (i % 1000) * 1.5, (i // 1000) * 0.75
    msp.add_line((x, y), (x + 1.25, y + 0.5))
built = time.perf_counter()
path = os.path.join(tempfile.gettempdir(), 'vz_dxf_compare_%d.dxf' % os.getpid())
doc.saveas(path)
done = time.perf_counter()
print('ezdxf: %d lines built in %.0f ms, written in %.0f ms (%d bytes)'
      % (count, (built - start) * 1000, (done - built) * 1000, os.path.getsize(path)))
os.remove(path)
