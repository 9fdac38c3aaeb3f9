"""Writes a DXF file with ezdxf, an independent DXF library, holding layers, linetypes, text styles, blocks
and header variables, then reads it back with ezdxf and prints what ezdxf finds, one record a line with
tab-separated fields, for the reader tests to compare with their own reading.

Usage: dxf_read_tables.py VERSION OUTPUT.dxf      (VERSION: R12, R2000, R2007, R2010 ...)"""
import sys

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode


def main():
    version, path = sys.argv[1], sys.argv[2]
    doc = ezdxf.new(version)
    if version == 'R2000':
        doc.header['$DWGCODEPAGE'] = 'ANSI_1251'
    doc.header['$INSUNITS'] = 6
    doc.header['$LTSCALE'] = 2.5
    doc.header['$TEXTSIZE'] = 3.5
    doc.header['$EXTMIN'] = (-1.25, 2.5, 0)
    doc.header['$EXTMAX'] = (100.5, 200.25, 0)

    doc.linetypes.add('MYDASH', pattern=[1.5, 1.0, -0.5], description='dash __ __')
    doc.linetypes.add('DOTDASH', pattern=[2.0, 1.25, -0.25, 0.0, -0.5], description='dot dash')
    doc.styles.add('Notes', font='arial.ttf').dxf.width = 0.8
    doc.styles.get('Notes').dxf.oblique = 15

    walls = doc.layers.add('Walls', color=1)
    doors = doc.layers.add('Doors', color=3, linetype='MYDASH')
    off = doc.layers.add('Hidden', color=5)
    off.off()
    if version != 'R12':
        doc.layers.add('Red', color=7).rgb = (255, 0, 0)
        doc.layers.add('Locked', color=4).lock()
    doc.layers.add('W\u00e4nde' if version != 'R2000' else '\u0421\u0442\u0435\u043d\u0430', color=2)

    door = doc.blocks.new('Door', base_point=(1, 2, 0))
    door.add_line((0, 0), (1, 0), dxfattribs={'layer': 'Doors'})
    window = doc.blocks.new('Window', base_point=(0, 0, 0))
    window.add_circle((0, 0), 1)
    msp = doc.modelspace()
    msp.add_blockref('Door', (5, 5))
    msp.add_line((0, 0), (10, 0), dxfattribs={'layer': 'Walls'})
    doc.saveas(path)

    doc = ezdxf.readfile(path)
    h = doc.header
    print('\t'.join(['HEADER', h['$ACADVER'], str(h.get('$INSUNITS', 0)), repr(float(h['$LTSCALE'])),
                     repr(float(h['$TEXTSIZE']))] + [repr(float(v)) for v in h['$EXTMIN']]))
    for layer in doc.layers:
        rgb = layer.rgb
        true_color = '-' if rgb is None else str(rgb[0] | rgb[1] << 8 | rgb[2] << 16)
        print('\t'.join(['LAYER', decode_dxf_unicode(layer.dxf.name), layer.dxf.handle or '-', str(abs(layer.dxf.color)),
                         '1' if layer.is_off() else '0', true_color, layer.dxf.linetype,
                         '1' if layer.is_locked() else '0']))
    for ltype in doc.linetypes:
        tags = ltype.pattern_tags.tags
        lengths = [repr(float(t.value)) for t in tags if t.code == 49] if tags else []
        print('\t'.join(['LTYPE', ltype.dxf.name, ltype.dxf.handle or '-', str(len(lengths))] + lengths))
    for style in doc.styles:
        print('\t'.join(['STYLE', style.dxf.name, style.dxf.handle or '-', style.dxf.get('font', ''),
                         repr(float(style.dxf.get('width', 1.0))), repr(float(style.dxf.get('oblique', 0.0)))]))
    for block in doc.blocks:
        base = block.block.dxf.base_point
        print('\t'.join(['BLOCK', block.name, block.block_record_handle or '-', repr(float(base.x)),
                         repr(float(base.y)), str(len(block))]))


if __name__ == '__main__':
    main()
