"""Shapely's area of what the solid hatches of DXF files fill by their island styles, as ezdxf reads them: the
loops' sides noded into faces, a face filled by the count of loops that hold a point of it (an odd count in
the normal style, one in the outer style, one or more in the ignore style).

    dxf_hatch_style_area.py FILE...

One row a file, in the order given:
    AREA <index> <filled area of the solid hatches of the model space>
"""
import sys

from shapely.ops import unary_union

from dxf_fill_area import faces_filled, hatch_loops
from dxf_read_any import read


def filled(style, count):
    return count == 1 if style == 1 else count >= 1 if style == 2 else count % 2 == 1


def main():
    for index, file in enumerate(sys.argv[1:]):
        regions = []
        for hatch in read(file).modelspace().query('HATCH'):
            if not hatch.dxf.solid_fill:
                continue
            style = hatch.dxf.hatch_style
            region = faces_filled(hatch_loops(hatch), lambda count: filled(style, count))
            if not region.is_empty:
                regions.append(region)
        print(f'AREA\t{index}\t{unary_union(regions).area if regions else 0.0!r}')


if __name__ == '__main__':
    main()
