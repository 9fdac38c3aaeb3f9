"""Writes the sample drawing of the import tests with ezdxf, an independent DXF library, in the DXF version
given (R12, R2000, R2004, R2007, R2010, R2013):

    python3 dxf_make_sample.py R2000 out.dxf

The values are fixed: tests/plugins/dxf/dxf_import_files_test.cpp checks the imported drawing against them.
"""
import math
import sys

import ezdxf

version, path = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
doc.linetypes.add('DASHED2', pattern=[0.75, 0.5, -0.25], description='Dashed __ __')
doc.layers.add('Walls', color=1, linetype='DASHED2')
doc.layers.add('Doors', color=3)
doc.layers.add('Hidden', color=5).off()
msp = doc.modelspace()

# A block with an attribute definition, placed once with an attribute.
door = doc.blocks.new('DOOR', base_point=(0.5, 0.25))
door.add_line((0, 0), (1, 0), dxfattribs={'layer': 'Doors'})
door.add_arc((0, 0), 1, 0, 90)
door.add_attdef('NUMBER', (0.2, 0.3), dxfattribs={'height': 0.25, 'prompt': 'Door number'})
ref = msp.add_blockref('DOOR', (10, 20), dxfattribs={'xscale': 2, 'yscale': 2, 'rotation': 30})
ref.add_attrib('NUMBER', 'D-17', (10.5, 20.5), dxfattribs={'height': 0.5})

msp.add_line((1.25, 2.5, 0), (3.75, -4.5, 0), dxfattribs={'layer': 'Walls'})
msp.add_circle((5, 6), 2.5, dxfattribs={'color': 4})
msp.add_arc((7, 8), 1.5, 30, 120)
msp.add_point((9, 10, 0.5))
msp.add_text('Hello', dxfattribs={'insert': (1, 1), 'height': 0.75, 'rotation': 15})
outline = [(0, 0, 0, 0, 0.5), (4, 0, 0, 0, 0), (4, 3, 0, 0, 0)]
if version == 'R12':
    msp.add_polyline2d(outline, format='xyseb', close=True, dxfattribs={'layer': 'Walls'})
else:
    msp.add_lwpolyline(outline, format='xyseb', close=True, dxfattribs={'layer': 'Walls'})
msp.add_polyline3d([(0, 0, 1), (1, 0, 2), (1, 1, 3)])
msp.add_solid([(0, 0), (2, 0), (0, 2)])
msp.add_trace([(0, 0), (1, 0), (0, 1), (1, 1)])
if version != 'R12':
    msp.add_ellipse((3, 3), major_axis=(4, 0), ratio=0.5, start_param=0, end_param=math.pi)
    msp.add_mtext('Two\\Plines', dxfattribs={'insert': (2, 7), 'char_height': 0.5})
    msp.add_xline((1, 1), (1, 1))
    msp.add_ray((2, 2), (0, 1))
    spline = msp.add_spline(dxfattribs={'flags': 8})
    spline.dxf.degree = 3
    spline.control_points = [(0, 0, 0), (1, 2, 0), (3, 2, 0), (4, 0, 0)]
    spline.knots = [0, 0, 0, 0, 1, 1, 1, 1]
    hatch = msp.add_hatch()
    hatch.set_pattern_fill('ANSI31', color=2, scale=2.0, angle=45.0)
    hatch.paths.add_polyline_path([(0, 0), (5, 0), (5, 5), (0, 5)], is_closed=True)
    # A dimension with its picture block: the import places the block.
    msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(5, 0)).render()
doc.saveas(path)
