"""Writes, with ezdxf (an independent DXF library), a drawing holding a dimension whose picture ezdxf draws
into an anonymous block, and a block of the user's that bears the name the picture would take without its
'*':

    python3 dxf_dim_picture_sample.py out.dxf

It prints the dimension's handle and the name of its picture block, tab-separated.
"""
import sys

import ezdxf

doc = ezdxf.new('R2000')
msp = doc.modelspace()
user = doc.blocks.new('D1')
user.add_circle((0, 0), 1)
msp.add_blockref('D1', (50, 50))
dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(12, 0), dimstyle='EZDXF')
dim.render()
msp.add_line((0, -3), (12, -3))
doc.saveas(sys.argv[1])
print('%s\t%s' % (dim.dimension.dxf.handle, dim.dimension.dxf.geometry))
