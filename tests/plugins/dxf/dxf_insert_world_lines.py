"""The lines a DXF drawing shows through its block references, in drawing coordinates as ezdxf places them
(its own handling of each reference's extrusion, rotation and scales), rounded to 1e-6:

    dxf_insert_world_lines.py write FILE        writes the sample: references seen from above and from below
    dxf_insert_world_lines.py mirrored FILE     NAME <block>: the blocks that references seen from below place
    dxf_insert_world_lines.py FILE [BLOCK ...]  LINE x1 y1 x2 y2, one row a line, sorted, of the references to
                                                the blocks named (any case), or of every reference
    dxf_insert_world_lines.py write-flipped FILE
                                                writes a sample of a filled arrow placed flipped by its scales'
                                                signs, half turns and views from below
    dxf_insert_world_lines.py extents FILE [HANDLE ...]
                                                BOX handle xmin ymin xmax ymax: what the references given (or
                                                every one of the model space) draw, their fills included
Any failure: FAILED <message>.
"""
import sys

import ezdxf
from ezdxf import bbox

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


def write_flipped(path):
    doc = ezdxf.new('R2000')
    # An arrow pointing along +x, filled between a notch of two bulged edges and its tip, with a tail on its
    # +y side only: a reference flipped in x or in y draws it elsewhere within the same size.
    block = doc.blocks.new('ARROW')
    block.add_line((0, 0.2), (0, 0.3))
    block.add_line((0, 0.3), (0.3, 0))
    block.add_line((0, -0.3), (0.3, 0))
    block.add_line((0, 0.3), (-0.4, 0.3))
    hatch = block.add_hatch(color=1)
    hatch.paths.add_polyline_path([(0, 0.3, 0), (0, 0.2, -0.4142135623730951), (0.2, 0, -0.4142135623730951),
                                   (0, -0.2, 0), (0, -0.3, 0), (0.3, 0, 0)], is_closed=True)
    msp = doc.modelspace()
    # The group values of flipped references found in real plans: a negative x scale with a half turn, the
    # same seen from below, a negative y scale with a turn of 225 degrees.
    for at, x, y, rotation, z in [((0, 0), -128, 128, 180, 1), ((100, 0), -128, 128, 180, -1),
                                  ((0, 100), 128, -128, 225, 1), ((100, 100), -36, 36, 45, -1),
                                  ((200, 0), 128, 128, 180, 1), ((200, 100), -2, -3, 30, 1)]:
        msp.add_blockref('ARROW', at, dxfattribs={'xscale': x, 'yscale': y, 'zscale': abs(x), 'rotation': rotation,
                                                  'extrusion': (0, 0, z)})
    doc.saveas(path)


def boxes(path, handles):
    doc = read(path)
    inserts = [doc.entitydb.get(h) for h in handles] if handles else doc.modelspace().query('INSERT')
    rows = []
    for insert in inserts:
        if insert is None or insert.dxftype() != 'INSERT':
            continue
        box = bbox.extents([insert])
        if box.has_data:
            rows.append('BOX\t%s\t%r\t%r\t%r\t%r' % (insert.dxf.handle, box.extmin.x, box.extmin.y, box.extmax.x,
                                                     box.extmax.y))
    return rows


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
        elif sys.argv[1] == 'write-flipped':
            write_flipped(sys.argv[2])
        elif sys.argv[1] == 'extents':
            print('\n'.join(boxes(sys.argv[2], sys.argv[3:])))
        elif sys.argv[1] == 'mirrored':
            print('\n'.join(mirrored(sys.argv[2])))
        else:
            print('\n'.join(lines(sys.argv[1], sys.argv[2:])))
    except Exception as error:  # the test reports whatever went wrong
        print('FAILED\t%s' % error)


if __name__ == '__main__':
    main()
