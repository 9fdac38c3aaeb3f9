"""The area of the SOLID records of DXF files as ezdxf reads them, in every block and the model space: a fill
written as pieces that do not overlap, measured without shapely's union (slow past some thousands of pieces).

    dxf_solids_area.py FILE...

One row a file, in the order given:
    AREA <sum of the areas of its SOLIDs (corners 1, 2, 4, 3)> <number of SOLIDs>
A file ezdxf cannot read gives FAILED <message>.
"""
import sys

import ezdxf


def solid_area(e):
    v = [e.dxf.vtx0, e.dxf.vtx1, e.dxf.vtx3, e.dxf.vtx2]
    twice = 0.0
    for k in range(4):
        twice += v[k].x * v[(k + 1) % 4].y - v[(k + 1) % 4].x * v[k].y
    return abs(twice) / 2.0


def main():
    for path in sys.argv[1:]:
        try:
            doc = ezdxf.readfile(path)
        except Exception as error:  # noqa: BLE001 - any failure to read is reported as such
            print(f'FAILED\t{error}')
            continue
        area, count = 0.0, 0
        # The blocks hold the model space's too.
        for block in doc.blocks:
            for e in block.query('SOLID'):
                area += solid_area(e)
                count += 1
        print(f'AREA\t{area!r}\t{count}')


if __name__ == '__main__':
    main()
