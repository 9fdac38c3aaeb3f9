"""Writes with ezdxf (release 2004, the first with true colours) the DXF files of the tests of line patterns
and true colours.

    dxf_line_pattern_sample.py linetypes OUT
        $LTSCALE 2 and lines drawn in a dashed linetype at scales of their own (group 48): in the linetype
        itself, following a dashed layer, twice at one scale, at a scale that the drawing's makes 1, on a
        continuous layer; a linetype already named as the writer names a scaled one, with another pattern.
    dxf_line_pattern_sample.py small OUT
    dxf_line_pattern_sample.py large OUT
        $LTSCALE 0.01 (small) or 2000 (large) and dashed lines at scales of their own of 0.05, 1 and 10 (small)
        or 0.25 and 1 (large): the products of some lie beyond what a drawing of the engine holds (0.001 to
        1000).
    dxf_line_pattern_sample.py truecolor OUT
        SOLID and TRACE records of a true colour (group 420) on a layer of another colour, and a SOLID of a
        palette colour, in that order."""
import sys

import ezdxf


def linetypes(doc):
    doc.header['$LTSCALE'] = 2.0
    doc.linetypes.add('TIRETS', pattern=[1.5, 1.0, -0.5], description='Tirets')
    # The name the writer would give TIRETS at scale 0.5 (0.25 times the drawing's 2).
    doc.linetypes.add('TIRETS_X0.5', pattern=[3.0, 2.0, -1.0], description='Autre')
    doc.layers.add('COUCHE_TIRETS', linetype='TIRETS')
    doc.layers.add('COUCHE_PLEINE', linetype='CONTINUOUS')
    msp = doc.modelspace()
    lines = [
        ('TIRETS', '0', 0.25),
        ('TIRETS', '0', 0.25),
        ('BYLAYER', 'COUCHE_TIRETS', 3.0),
        ('TIRETS', '0', 0.5),  # times the drawing's 2: drawn at 1
        ('TIRETS', '0', 1.0),
        ('BYLAYER', 'COUCHE_PLEINE', 7.0),
        ('TIRETS_X0.5', '0', 1.0),
    ]
    for i, (linetype, layer, scale) in enumerate(lines):
        msp.add_line((0, 2 * i), (40, 2 * i), dxfattribs={'linetype': linetype, 'layer': layer, 'ltscale': scale})


def bounds(doc, global_scale, scales):
    doc.header['$LTSCALE'] = global_scale
    doc.linetypes.add('TIRETS', pattern=[1.5, 1.0, -0.5], description='Tirets')
    msp = doc.modelspace()
    for i, scale in enumerate(scales):
        msp.add_line((0, 2 * i), (40, 2 * i), dxfattribs={'linetype': 'TIRETS', 'ltscale': scale})


def truecolor(doc):
    doc.layers.add('BLEU', color=5)
    msp = doc.modelspace()
    msp.add_solid([(0, 0), (10, 0), (0, 10), (10, 10)], dxfattribs={'layer': 'BLEU', 'true_color': 0xC81E3C})
    msp.add_solid([(20, 0), (30, 0), (25, 8)], dxfattribs={'layer': 'BLEU', 'true_color': 0x10A040})
    msp.add_trace([(40, 0), (50, 0), (40, 4), (50, 4)], dxfattribs={'layer': 'BLEU', 'true_color': 0x2050F0})
    msp.add_solid([(60, 0), (70, 0), (60, 10), (70, 10)], dxfattribs={'layer': 'BLEU', 'color': 3})


def main():
    mode, out = sys.argv[1:3]
    doc = ezdxf.new('R2004')
    {
        'linetypes': linetypes,
        'small': lambda d: bounds(d, 0.01, [0.05, 1.0, 10.0]),
        'large': lambda d: bounds(d, 2000.0, [0.25, 1.0]),
        'truecolor': truecolor,
    }[mode](doc)
    doc.saveas(out)


if __name__ == '__main__':
    main()
