"""Reads the groups of a DXF file with ezdxf's tag reader (an independent reading of the format, quick enough
for files of hundreds of thousands of strokes) and prints the extent of what each block draws, so that a test
compares what a file draws of an entity with the engine's box of it without printing every stroke.

    dxf_block_extents.py FILE

One row a block: BLOCK <name> <entities> <xmin> <ymin> <xmax> <ymax>, the box of the points of its entities
(groups 10/20 and 11/21: points, line ends, vertices, but not a polyline's own elevation point; "-" for a block without any); one row a block reference
of the model space: INSERT <handle> <block> <x> <y> <x scale> <y scale> <rotation>."""
import sys

from ezdxf.lldxf.tagger import ascii_tags_loader

POINT_X = (10, 11)
POINT_Y = (20, 21)


def records(path):
    """The file's records in order: (section, record type, [(code, value), ...])."""
    section, record = None, None
    with open(path, 'rt', encoding='cp1252', errors='replace') as f:
        for tag in ascii_tags_loader(f):
            if tag.code == 0:
                if record is not None:
                    yield section, record[0], record[1]
                record = (tag.value, [])
            elif record is not None:
                record[1].append((tag.code, tag.value))
                if record[0] == 'SECTION' and tag.code == 2:
                    section = tag.value
    if record is not None:
        yield section, record[0], record[1]


def value(groups, code, default='-'):
    return next((v for c, v in groups if c == code), default)


def main():
    out = []
    block = None
    for section, kind, groups in records(sys.argv[1]):
        if section == 'BLOCKS' and kind == 'BLOCK':
            block = [value(groups, 2), 0, [], []]
        elif section == 'BLOCKS' and kind == 'ENDBLK' and block is not None:
            name, count, xs, ys = block
            box = [repr(min(xs)), repr(min(ys)), repr(max(xs)), repr(max(ys))] if xs else ['-'] * 4
            out.append(['BLOCK', name, str(count)] + box)
            block = None
        elif block is not None:
            if kind not in ('VERTEX', 'SEQEND'):
                block[1] += 1
            if kind == 'POLYLINE':
                continue  # its 10/20 is its elevation, not a point it draws
            block[2].extend(float(v) for c, v in groups if c in POINT_X)
            block[3].extend(float(v) for c, v in groups if c in POINT_Y)
        elif section == 'ENTITIES' and kind == 'INSERT':
            out.append(['INSERT', value(groups, 5), value(groups, 2), value(groups, 10), value(groups, 20),
                        value(groups, 41, '1'), value(groups, 42, '1'), value(groups, 50, '0')])
    sys.stdout.write(''.join('\t'.join(fields) + '\n' for fields in out))


main()
