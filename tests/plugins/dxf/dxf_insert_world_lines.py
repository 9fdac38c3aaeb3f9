"""The lines a DXF drawing shows through its block references, in drawing coordinates as ezdxf places them
(its own handling of each reference's extrusion, rotation and scales), rounded to 1e-6:

    dxf_insert_world_lines.py write FILE        writes the sample: references seen from above and from below
    dxf_insert_world_lines.py mirrored FILE     NAME <block>: the blocks that references seen from below place
    dxf_insert_world_lines.py FILE [BLOCK ...]  LINE x1 y1 x2 y2, one row a line, sorted, of the references to
                                                the blocks named (any case), or of every reference
Any failure: FAILED <message>.
"""
import sys

import ezdxf

from dxf_read_any import read


def write(path):
    doc = ezdxf.new('R2000')
    block = doc.blocks.new('MARK')
    block.add_line((0, 0), (10, 0))
    block.add_line((0, 0), (0, 5))
    msp = doc.modelspace()
    # Seen from above, then from below (mirrored in x) with a rotation and unequal scales, as programs
    # write a mirrored copy of a fixture.
    msp.add_blockref('MARK', (100, 50), dxfattribs={'rotation': 30})
    msp.add_blockref('MARK', (20, 5), dxfattribs={'rotation': 30, 'xscale': 2, 'yscale': 1.5,
                                                  'extrusion': (0, 0, -1)})
    msp.add_blockref('MARK', (-40, 8), dxfattribs={'extrusion': (0, 0, -1)})
    doc.saveas(path)


def mirrored(path):
    names = {i.dxf.name for i in read(path).modelspace().query('INSERT') if i.dxf.extrusion.z < 0}
    return ['NAME\t%s' % name for name in sorted(names)]


def lines(path, blocks):
    wanted = {name.upper() for name in blocks}
    rows = []
    for insert in read(path).modelspace().query('INSERT'):
        if wanted and insert.dxf.name.upper() not in wanted:
            continue
        for e in insert.virtual_entities():
            if e.dxftype() == 'LINE':
                a, b = e.dxf.start, e.dxf.end
                ends = sorted([(round(a.x, 6) + 0.0, round(a.y, 6) + 0.0), (round(b.x, 6) + 0.0, round(b.y, 6) + 0.0)])
                rows.append('LINE\t%r\t%r\t%r\t%r' % (ends[0][0], ends[0][1], ends[1][0], ends[1][1]))
    return sorted(rows)


def main():
    try:
        if sys.argv[1] == 'write':
            write(sys.argv[2])
        elif sys.argv[1] == 'mirrored':
            print('\n'.join(mirrored(sys.argv[2])))
        else:
            print('\n'.join(lines(sys.argv[1], sys.argv[2:])))
    except Exception as error:  # the test reports whatever went wrong
        print('FAILED\t%s' % error)


if __name__ == '__main__':
    main()
