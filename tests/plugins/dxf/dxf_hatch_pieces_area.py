"""Whether loops parted into groups fill what the loops fill: shapely's area of the loops filled by the even-odd
rule, of the union of the groups each filled by that rule, and of the area filled by one and not the other.

    dxf_hatch_pieces_area.py FILE

FILE holds one line a loop: its case, its group (-1 for the loops as given) and then its points, x y x y ...,
all separated by tabs. One row a case, in the order of their numbers:
    AREA <area of the loops as given> <area of the groups' union> <area filled by one of the two only>
         <sum of the groups' areas (above the union's where groups overlap)>
"""
import sys

from shapely.geometry import Polygon
from shapely.ops import unary_union

from dxf_fill_area import even_odd


def main():
    cases = {}
    with open(sys.argv[1]) as f:
        for line in f:
            fields = line.split()
            if not fields:
                continue
            values = [float(v) for v in fields[2:]]
            loop = list(zip(values[0::2], values[1::2]))
            whole, groups = cases.setdefault(int(fields[0]), ([], {}))
            (whole if fields[1] == '-1' else groups.setdefault(fields[1], [])).append(loop)
    for case in sorted(cases):
        whole, groups = cases[case]
        given = even_odd(whole)
        parts = [even_odd(loops) for loops in groups.values()]
        joined = unary_union(parts) if parts else Polygon()
        total = sum(part.area for part in parts)
        print(f'AREA\t{given.area!r}\t{joined.area!r}\t{given.symmetric_difference(joined).area!r}\t{total!r}')


if __name__ == '__main__':
    main()
