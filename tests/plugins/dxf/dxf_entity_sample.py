"""Writes a DXF file holding every entity kind the plug-in reads, with ezdxf (an independent DXF library), in
the version given, then reads it back with ezdxf and prints the values of each entity, one item a line:
handle, key, values (tab-separated; reals with repr, angles in degrees as ezdxf gives them), so that the
entity reader tests compare their records with a second reading of the same file.

usage: dxf_entity_sample.py FILE VERSION"""
import math
import sys

import ezdxf
import ezdxf.path


def r(v):
    return repr(float(v))


def pt(p):
    return [r(p[0]), r(p[1]), r(p[2]) if len(p) > 2 else '0.0']


def build(path, version):
    doc = ezdxf.new(version)
    doc.layers.add('Walls', color=3)
    doc.styles.add('Notes', font='arial.ttf')
    block = doc.blocks.new('Door')
    block.add_line((0, 0), (1, 0))
    block.add_attdef('WIDTH', (0, 0), dxfattribs={'height': 0.5, 'prompt': 'Width?'})
    msp = doc.modelspace()

    line = msp.add_line((1.5, 2.25, 0.125), (3, -4), dxfattribs={
        'layer': 'Walls', 'color': 5, 'linetype': 'Continuous', 'lineweight': 35, 'ltscale': 0.5,
        'thickness': 2.5})
    line.rgb = (0x12, 0x34, 0x56)
    msp.add_line((0, 0), (1, 1), dxfattribs={'layer': 'NewLayer', 'color': 0, 'extrusion': (0, 0, -1)})
    msp.add_point((7, 8, 9))
    msp.add_circle((1, 2), 3.5)
    msp.add_arc((1, 1), 2, 30, 300)
    msp.add_ellipse((5, 5), major_axis=(3, 1), ratio=0.5, start_param=0.25, end_param=2.5)
    msp.add_ellipse((0, 0), major_axis=(0, 2), ratio=1.0)
    msp.add_text('Hello', dxfattribs={'insert': (1, 2), 'height': 2.5, 'rotation': 30, 'style': 'Notes',
                                      'width': 0.8, 'oblique': 15, 'text_generation_flag': 2})
    msp.add_text('Aligned', dxfattribs={'insert': (0, 0), 'align_point': (4, 0), 'halign': 2, 'valign': 1,
                                        'height': 1.5})
    long_text = ''.join('Line %03d of a long text\\P' % i for i in range(40))
    msp.add_mtext(long_text, dxfattribs={'insert': (2, 3), 'char_height': 2.5, 'width': 30,
                                         'attachment_point': 5, 'text_direction': (1, 1, 0), 'style': 'Notes'})
    msp.add_mtext('short', dxfattribs={'text_direction': (-1, 0, 0)})
    ref = msp.add_blockref('Door', (1, 2), dxfattribs={'xscale': 2, 'yscale': 3, 'zscale': 4, 'rotation': 30})
    ref.add_attrib('WIDTH', '90', (1, 2))
    ref.add_attrib('MAKER', 'ACME', (1, 3))
    msp.add_blockref('Door', (5, 5))
    msp.add_solid([(0, 0), (1, 0), (1, 1)])
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_trace([(0, 0), (2, 0), (0, 1), (2, 1)])
    msp.add_3dface([(0, 0, 0), (1, 0, 1), (1, 1, 2)])
    msp.add_xline((1, 1), (0, 1))
    msp.add_ray((2, 2), (1, 0))
    msp.add_lwpolyline([(0, 0, 0.1, 0.2, 0.5), (4, 0, 0, 0, 0), (4, 3, 0, 0, -1), (0, 3, 0, 0, 0)],
                       format='xyseb', close=True, dxfattribs={'const_width': 0.0, 'elevation': 1.5})
    msp.add_polyline2d([(0, 0), (1, 0), (1, 1)], close=True)
    msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2)])
    msp.add_open_spline([(0, 0), (1, 2), (3, 2), (4, 0), (6, 1)], degree=3)
    msp.add_rational_spline([(0, 0), (1, 2), (3, 2), (4, 0)], weights=[1, 2, 2, 1], degree=3)
    msp.add_spline(fit_points=[(0, 0), (2, 1), (4, 0), (6, 2)])
    hatch = msp.add_hatch(color=2)
    hatch.set_pattern_fill('ANSI31', scale=2.0, angle=30)
    hatch.paths.add_polyline_path([(0, 0, 0.5), (4, 0, 0), (4, 3, 0), (0, 3, 0)], is_closed=True)
    edges = hatch.paths.add_edge_path()
    edges.add_line((10, 0), (12, 0))
    edges.add_arc((12, 0.5), 0.5, -90, 90)
    edges.add_line((12, 1), (10, 1))
    edges.add_arc((10, 0.5), 0.5, 90, 270)
    solid = msp.add_hatch(color=3)
    solid.paths.add_edge_path().add_line((0, 0), (1, 0))
    round_hatch = msp.add_hatch(color=4)
    round_hatch.paths.add_edge_path().add_arc((3, 4), 2.5, 0, 360)
    quarter = round_hatch.paths.add_edge_path()
    quarter.add_line((1, 0), (0, 0))
    quarter.add_line((0, 0), (0, 1))
    quarter.add_arc((0, 0), 1, 0, 90, ccw=False)
    oval = msp.add_hatch(color=5)
    oval.paths.add_edge_path().add_ellipse((2, 3), (3, 4), 0.4, 0, 360)
    cut = oval.paths.add_edge_path()
    cut.add_ellipse((20, 0), (-2, 1), 0.5, 30, 200)
    cut.add_line(cut.edges[0].construction_tool().end_point, cut.edges[0].construction_tool().start_point)
    back = oval.paths.add_edge_path()
    back.add_ellipse((40, 0), (0, 3), 0.25, 10, 120, ccw=False)
    back.add_line(back.edges[0].construction_tool().end_point, back.edges[0].construction_tool().start_point)
    curved = msp.add_hatch(color=6)
    leaf = curved.paths.add_edge_path()
    leaf.add_line((0, 0), (4, 0))
    leaf.add_spline(control_points=[(4, 0), (5, 1), (5, 2), (4, 3)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
    leaf.add_line((4, 3), (0, 0))
    wave = curved.paths.add_edge_path()
    wave.add_spline(control_points=[(10, 0), (11, 2), (13, -1), (14, 1), (16, 0)],
                    knot_values=[0, 0, 0, 1, 2, 3, 3, 3], degree=2, weights=[1, 2, 0.5, 1, 1])
    wave.add_line((16, 0), (10, 0))
    bay = round_hatch.paths.add_edge_path()
    bay.add_line((10, 0), (14, 0))
    bay.add_arc((14, 2), 2, 270, 45)
    bay.add_line((14 + 2 ** 0.5, 2 + 2 ** 0.5), (10, 0))
    dim = msp.add_linear_dim(base=(0, 2), p1=(0, 0), p2=(5, 0))
    dim.render()
    msp.add_wipeout([(0, 0), (4, 0), (4, 2), (0, 2)])
    doc.saveas(path)


def angle(v):
    a = math.atan2(v[1], v[0])
    return a + 2 * math.pi if a < 0 else a


def rows(e):
    t = e.dxftype()
    d = e.dxf
    yield ['type', t]
    yield ['layer', d.layer]
    yield ['color', str(d.get('color', 256))]
    if d.hasattr('lineweight'):
        yield ['lineweight', str(d.lineweight)]
    if d.hasattr('true_color'):
        yield ['truecolor', str(d.true_color)]
    if d.hasattr('ltscale'):
        yield ['ltscale', r(d.ltscale)]
    if d.hasattr('thickness'):
        yield ['thickness', r(d.thickness)]
    if d.hasattr('extrusion'):
        yield ['extrusion'] + pt(d.extrusion)
    if t == 'LINE':
        yield ['start'] + pt(d.start)
        yield ['end'] + pt(d.end)
    elif t == 'POINT':
        yield ['location'] + pt(d.location)
    elif t in ('CIRCLE', 'ARC'):
        yield ['center'] + pt(d.center)
        yield ['radius', r(d.radius)]
        if t == 'ARC':
            yield ['angles', r(d.start_angle), r(d.end_angle)]
    elif t == 'ELLIPSE':
        yield ['center'] + pt(d.center)
        yield ['major'] + pt(d.major_axis)
        yield ['ratio', r(d.ratio)]
        yield ['params', r(d.start_param), r(d.end_param)]
    elif t == 'TEXT':
        yield ['insert'] + pt(d.insert)
        yield ['text', d.text]
        yield ['height', r(d.height)]
        yield ['rotation', r(d.get('rotation', 0))]
        yield ['width', r(d.get('width', 1))]
        yield ['oblique', r(d.get('oblique', 0))]
        yield ['style', d.get('style', 'Standard')]
        yield ['align', str(d.get('halign', 0)), str(d.get('valign', 0))]
        yield ['generation', str(d.get('text_generation_flag', 0))]
        if d.hasattr('align_point'):
            yield ['alignpoint'] + pt(d.align_point)
    elif t == 'MTEXT':
        yield ['insert'] + pt(d.insert)
        yield ['text', e.text]
        yield ['height', r(d.char_height)]
        yield ['refwidth', r(d.get('width', 0))]
        yield ['attach', str(d.get('attachment_point', 1))]
        yield ['mrotation', r(angle(d.text_direction))]
        yield ['style', d.style if d.hasattr('style') else '-']  # the reader gives an MTEXT no default style
    elif t == 'INSERT':
        yield ['name', d.name]
        yield ['insert'] + pt(d.insert)
        yield ['scale', r(d.get('xscale', 1)), r(d.get('yscale', 1)), r(d.get('zscale', 1))]
        yield ['rotation', r(d.get('rotation', 0))]
        yield ['attribs'] + [x for a in e.attribs for x in (a.dxf.tag, a.dxf.text)]
    elif t in ('SOLID', 'TRACE', '3DFACE'):
        corners = []
        for name in ('vtx0', 'vtx1', 'vtx2', 'vtx3'):
            corners += pt(d.get(name)) if d.hasattr(name) else ['-', '-', '-']
        yield ['corners'] + corners
    elif t in ('XLINE', 'RAY'):
        yield ['base'] + pt(d.start)
        yield ['dir'] + pt(d.unit_vector)
    elif t == 'LWPOLYLINE':
        values = []
        for x, y, s, w, b in e.get_points('xyseb'):
            values += [r(x), r(y), r(s), r(w), r(b)]
        yield ['lwpoints'] + values
        yield ['closed', str(int(e.closed))]
        yield ['elevation', r(d.get('elevation', 0))]
        yield ['count', str(len(e))]
    elif t == 'POLYLINE':
        values = []
        for v in e.vertices:
            values += pt(v.dxf.location) + [r(v.dxf.get('bulge', 0))]
        yield ['vertices'] + values
        yield ['flags', str(d.flags)]
    elif t == 'SPLINE':
        yield ['degree', str(d.degree)]
        yield ['knots'] + [r(k) for k in e.knots]
        yield ['ctrl'] + [x for p in e.control_points for x in pt(p)]
        yield ['fit'] + [x for p in e.fit_points for x in pt(p)]
        yield ['weight', r(e.weights[-1]) if len(e.weights) else '0.0']
        yield ['splineflags', str(d.flags)]
    elif t == 'HATCH':
        yield ['pattern', d.pattern_name]
        yield ['solid', str(d.solid_fill)]
        yield ['hatchpattern', r(d.get('pattern_angle', 0)), r(d.get('pattern_scale', 1))]
        yield ['loopcount', str(len(e.paths))]
        for path in e.paths:
            if hasattr(path, 'vertices'):  # a polyline path
                values = []
                for x, y, b in path.vertices:
                    values += [r(x), r(y), r(b)]
                yield ['loop', str(int(path.is_closed))] + values
            else:
                # the shape of an edge path as ezdxf draws it, within 0.001
                shape = ezdxf.path.from_hatch_boundary_path(path)
                yield ['loopshape'] + [x for v in shape.flattening(0.001) for x in (r(v.x), r(v.y))]
    elif t == 'DIMENSION':
        yield ['dimblock', d.geometry]
        yield ['dimtype', str(d.dimtype)]
    elif t == 'WIPEOUT':
        yield ['insert'] + pt(d.insert)
        yield ['u'] + pt(d.u_pixel)
        yield ['v'] + pt(d.v_pixel)
        yield ['imagesize', r(d.image_size[0]), r(d.image_size[1])]
        yield ['clip'] + [x for p in e.boundary_path for x in (r(p[0]), r(p[1]))]
    elif t == 'VIEWPORT':
        yield ['center'] + pt(d.center)


def main():
    path, version = sys.argv[1], sys.argv[2]
    build(path, version)
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        for row in rows(e):
            out.append([e.dxf.handle] + row)
    sys.stdout.buffer.write(''.join('\t'.join(fields) + '\n' for fields in out).encode('utf-8'))


main()
