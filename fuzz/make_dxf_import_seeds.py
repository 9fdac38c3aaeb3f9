"""Writes the seed files of the DXF import fuzz target (fuzz/dxf_import_corpus): small DXF files written by
hand, group by group, one or a few entity kinds each, so that every conversion of the import and the export
of what it made are reached from the first run: lines, arcs, circles, ellipses, points, solids, traces, 3D
faces, construction lines, texts, multi-line texts (one with an embedded object), attribute definitions,
block references with attributes, polylines (bulges, widths, a tilted one, 3D, a polyface mesh), light
polylines, splines of every form the import tells apart, hatches (solid, pattern, the three island styles,
edge loops of lines, arcs, ellipses and splines, polyline loops with bulges, more loops than one engine hatch
holds, coordinates near the largest a double holds, tiles sharing corners), dimensions of every kind, and the
linetype, layer, text style and dimension style tables.

usage: python3 fuzz/make_dxf_import_seeds.py  (rewrites the folder's files)"""
import os

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'dxf_import_corpus')


class Dxf:
    def __init__(self):
        self.lines = []
        self.handle = 0x100

    def g(self, code, value):
        self.lines.append(str(code))
        self.lines.append(str(value))

    def groups(self, *pairs):
        for code, value in pairs:
            self.g(code, value)

    def point(self, base, p):
        self.g(base, p[0])
        self.g(base + 10, p[1])
        if len(p) > 2:
            self.g(base + 20, p[2])

    def entity(self, kind, layer='0'):
        self.g(0, kind)
        self.g(5, '%X' % self.handle)
        self.handle += 1
        self.g(100, 'AcDbEntity')
        self.g(8, layer)

    def header(self, version='AC1015'):
        self.groups((0, 'SECTION'), (2, 'HEADER'), (9, '$ACADVER'), (1, version), (0, 'ENDSEC'))

    def section(self, name):
        self.groups((0, 'SECTION'), (2, name))

    def end_section(self):
        self.g(0, 'ENDSEC')

    def text(self):
        return '\n'.join(self.lines + ['0', 'EOF', ''])


def entities_file(write_entities, version='AC1015'):
    d = Dxf()
    d.header(version)
    d.section('ENTITIES')
    write_entities(d)
    d.end_section()
    return d.text()


def basic(d):
    d.entity('LINE')
    d.point(10, (0, 0, 0))
    d.point(11, (10, 5, 0))
    d.entity('LINE')
    d.groups((39, 2.5), (62, 3))
    d.point(10, (1, 1, 1))
    d.point(11, (4, 2, 3))
    d.entity('ARC')
    d.point(10, (5, 5, 0))
    d.groups((40, 2), (50, 30), (51, 250))
    d.entity('ARC')  # seen from below
    d.point(10, (5, 5, 0))
    d.groups((40, 1), (50, 10), (51, 80))
    d.point(210, (0, 0, -1))
    d.entity('CIRCLE')
    d.point(10, (-3, 4, 0))
    d.g(40, 1.5)
    d.entity('CIRCLE')  # in a tilted plane
    d.point(10, (1, 2, 3))
    d.g(40, 2)
    d.point(210, (0.6, 0, 0.8))
    d.entity('ELLIPSE')
    d.point(10, (0, 0, 0))
    d.point(11, (4, 1, 0))
    d.groups((40, 0.5), (41, 0), (42, 6.283185307179586))
    d.entity('ELLIPSE')
    d.point(10, (3, -2, 0))
    d.point(11, (0, 2, 0))
    d.groups((40, 0.25), (41, 0.5), (42, 2.5))
    d.entity('POINT')
    d.point(10, (7, 8, 9))
    d.entity('SOLID')
    d.point(10, (0, 0, 0))
    d.point(11, (2, 0, 0))
    d.point(12, (0, 2, 0))
    d.point(13, (2, 2, 0))
    d.entity('SOLID')  # a triangle: the fourth point is the third
    d.point(10, (5, 0, 0))
    d.point(11, (7, 0, 0))
    d.point(12, (6, 2, 0))
    d.point(13, (6, 2, 0))
    d.entity('TRACE')
    d.point(10, (0, 5, 0))
    d.point(11, (0, 6, 0))
    d.point(12, (4, 5, 0))
    d.point(13, (4, 6, 0))
    d.entity('3DFACE')
    d.point(10, (0, 0, 0))
    d.point(11, (1, 0, 1))
    d.point(12, (1, 1, 2))
    d.point(13, (0, 1, 1))
    d.g(70, 5)
    d.entity('XLINE')
    d.point(10, (1, 1, 0))
    d.point(11, (0.6, 0.8, 0))
    d.entity('RAY')
    d.point(10, (2, 2, 0))
    d.point(11, (1, 0, 0))


def texts(d):
    d.entity('TEXT')
    d.point(10, (1, 2, 0))
    d.groups((40, 0.5), (1, 'Plan %%c 12 %%d'), (50, 15), (41, 0.8), (51, 10), (7, 'STANDARD'))
    d.entity('TEXT')  # aligned between two points
    d.point(10, (0, 0, 0))
    d.point(11, (6, 1, 0))
    d.groups((40, 0.4), (1, 'Aligned'), (72, 3))
    d.entity('TEXT')  # middle centre
    d.point(10, (0, 0, 0))
    d.point(11, (3, 3, 0))
    d.groups((40, 0.4), (1, 'Centre'), (72, 1), (73, 2))
    d.entity('MTEXT')
    d.groups((100, 'AcDbMText'))
    d.point(10, (2, 8, 0))
    d.groups((40, 0.5), (41, 12), (71, 5), (72, 1), (3, 'First part \\P{\\fArial|b1;bold} '),
             (1, '\\H2x;big\\~text \\S1^2; end'), (50, 30))
    d.entity('MTEXT')  # with its columns given as an embedded object
    d.groups((100, 'AcDbMText'))
    d.point(10, (2, 12, 0))
    d.groups((40, 0.5), (41, 20), (71, 1), (1, 'Two columns of text'), (11, 1), (21, 0), (31, 0))
    d.groups((101, 'Embedded Object'), (70, 1), (10, 1), (20, 0), (30, 0), (11, 2), (21, 12), (31, 0),
             (40, 20), (41, 5), (42, 20), (43, 5), (71, 2), (72, 2), (44, 9), (45, 1), (73, 0), (74, 0),
             (46, 5), (46, 5), (1, 'x'), (62, 3))
    d.entity('LINE')
    d.point(10, (0, 0, 0))
    d.point(11, (1, 0, 0))


def blocks_file():
    d = Dxf()
    d.header()
    d.section('BLOCKS')
    d.groups((0, 'BLOCK'), (8, '0'), (2, 'DOOR'), (70, 2))
    d.point(10, (0.5, 0.25, 0))
    d.entity('LINE')
    d.point(10, (0, 0, 0))
    d.point(11, (1, 0, 0))
    d.entity('ARC')
    d.point(10, (0, 0, 0))
    d.groups((40, 1), (50, 0), (51, 90))
    d.entity('ATTDEF')
    d.point(10, (0.2, 0.3, 0))
    d.groups((40, 0.25), (1, 'D-0'), (3, 'Door number'), (2, 'NUMBER'), (70, 0))
    d.entity('ATTDEF')  # aligned, hidden
    d.point(10, (0, -1, 0))
    d.point(11, (1, -1, 0))
    d.groups((40, 0.2), (1, ''), (3, 'Width'), (2, 'WIDTH'), (70, 1), (72, 5))
    d.groups((0, 'ENDBLK'), (8, '0'))
    d.groups((0, 'BLOCK'), (8, '0'), (2, 'FRAME'), (70, 0))
    d.point(10, (0, 0, 0))
    d.entity('INSERT')  # a block placing another
    d.groups((2, 'DOOR'), (41, 0.5), (42, 0.5))
    d.point(10, (1, 1, 0))
    d.entity('LWPOLYLINE')
    d.g(100, 'AcDbPolyline')
    d.groups((90, 4), (70, 1))
    for x, y in ((0, 0), (3, 0), (3, 3), (0, 3)):
        d.point(10, (x, y))
    d.groups((0, 'ENDBLK'), (8, '0'))
    d.end_section()
    d.section('ENTITIES')
    d.entity('INSERT')
    d.groups((66, 1), (2, 'DOOR'), (41, 2), (42, 2), (43, 1), (50, 30))
    d.point(10, (10, 20, 0))
    d.entity('ATTRIB')
    d.point(10, (10.5, 20.5, 0))
    d.groups((40, 0.5), (1, 'D-17'), (2, 'NUMBER'), (70, 0), (50, 30))
    d.entity('ATTRIB')
    d.point(10, (10, 18, 0))
    d.point(11, (12, 18, 0))
    d.groups((40, 0.4), (1, '90'), (2, 'WIDTH'), (70, 0), (72, 4))
    d.entity('SEQEND')
    d.entity('INSERT')  # mirrored, seen from below
    d.groups((2, 'FRAME'), (41, -1), (42, 1))
    d.point(10, (30, 0, 0))
    d.point(210, (0, 0, -1))
    d.entity('INSERT')  # an array of columns and rows
    d.groups((2, 'DOOR'), (70, 3), (71, 2), (44, 2), (45, 3))
    d.point(10, (0, 40, 0))
    d.end_section()
    return d.text()


def polylines(d):
    # A closed 2D polyline with bulges and widths.
    d.entity('POLYLINE')
    d.groups((66, 1), (70, 1), (40, 0.1), (41, 0.2))
    d.point(10, (0, 0, 0))
    for x, y, bulge, w0, w1 in ((0, 0, 0.5, 0.1, 0.3), (10, 0, 0, 0.3, 0.3), (10, 5, -1, 0, 0), (0, 5, 0, 0.2, 0)):
        d.entity('VERTEX')
        d.point(10, (x, y, 0))
        d.groups((42, bulge), (40, w0), (41, w1))
    d.entity('SEQEND')
    # A tilted one: its vertices in the object coordinates of its extrusion, at its elevation.
    d.entity('POLYLINE')
    d.groups((66, 1), (70, 0))
    d.point(10, (0, 0, 2.5))
    d.point(210, (0.577350269, 0.577350269, 0.577350269))
    for x, y, bulge in ((0, 0, 0.25), (10, 0, 1e-17), (10, 10, -0.4), (0, 10, 0)):
        d.entity('VERTEX')
        d.point(10, (x, y, 2.5))
        d.g(42, bulge)
    d.entity('SEQEND')
    # A 3D polyline.
    d.entity('POLYLINE')
    d.groups((66, 1), (70, 8))
    d.point(10, (0, 0, 0))
    for p in ((0, 0, 0), (1, 2, 3), (4, 1, -2)):
        d.entity('VERTEX')
        d.point(10, p)
        d.g(70, 32)
    d.entity('SEQEND')
    # A polyface mesh: four vertices and two faces.
    d.entity('POLYLINE')
    d.groups((66, 1), (70, 64), (71, 4), (72, 2))
    d.point(10, (0, 0, 0))
    for p in ((0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 0)):
        d.entity('VERTEX')
        d.point(10, p)
        d.g(70, 192)
    for a, b, c in ((1, 2, 3), (1, 3, -4)):
        d.entity('VERTEX')
        d.point(10, (0, 0, 0))
        d.groups((70, 128), (71, a), (72, b), (73, c))
    d.entity('SEQEND')


def lwpolylines(d):
    d.entity('LWPOLYLINE')
    d.g(100, 'AcDbPolyline')
    d.groups((90, 4), (70, 1), (43, 0.2))
    for x, y, bulge in ((0, 0, 0), (5, 0, 0.4142), (5, 5, 0), (0, 5, -0.2)):
        d.point(10, (x, y))
        d.g(42, bulge)
    d.entity('LWPOLYLINE')
    d.g(100, 'AcDbPolyline')  # widths of its own per vertex
    d.groups((90, 3), (70, 0))
    for x, y, w0, w1 in ((0, 10, 0, 0.5), (5, 10, 0.5, 0), (8, 12, 0, 0)):
        d.point(10, (x, y))
        d.groups((40, w0), (41, w1))
    d.entity('LWPOLYLINE')
    d.g(100, 'AcDbPolyline')  # one full circle: two half-circle bulges
    d.groups((90, 2), (70, 1))
    d.point(10, (20, 0))
    d.g(42, 1)
    d.point(10, (24, 0))
    d.g(42, 1)
    d.entity('LWPOLYLINE')
    d.g(100, 'AcDbPolyline')  # tilted, at an elevation, a bulge of rounding noise
    d.groups((90, 3), (70, 0), (38, 1.5))
    d.point(210, (0, -0.6, 0.8))
    for x, y, bulge in ((0, 0, 1e-17), (10, 0, 0.5), (10, 10, 0)):
        d.point(10, (x, y))
        d.g(42, bulge)


def spline(d, degree, controls, knots, flags, weights=(), fits=()):
    d.entity('SPLINE')
    d.groups((100, 'AcDbSpline'))
    d.point(210, (0, 0, 1))
    d.groups((70, flags), (71, degree), (72, len(knots)), (73, len(controls)), (74, len(fits)))
    for k in knots:
        d.g(40, k)
    for w in weights:
        d.g(41, w)
    for p in controls:
        d.point(10, p)
    for p in fits:
        d.point(11, p)


SQUARE = [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0), (-2, 5, 0), (2, 2, 0)]


def splines_clamped(d):
    spline(d, 3, SQUARE[:5], [0, 0, 0, 0, 1, 2, 2, 2, 2], 8)
    spline(d, 2, SQUARE[:4], [0, 0, 0, 0.5, 1, 1, 1], 8)  # quadratic
    spline(d, 3, [(0, 0, 0), (1, 2, 3), (2, 0, 1), (4, 1, 5)], [0, 0, 0, 0, 1, 1, 1, 1], 0)  # not planar


def splines_unclamped(d):
    spline(d, 3, [(0, 0, 0), (10, 25, 0), (20, 25, 0), (30, 0, 0)], list(range(8)), 8)
    spline(d, 3, SQUARE[:5], [0, 1, 2, 3, 4, 5, 6, 7, 8], 8)


def splines_periodic(d):
    pts = [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0), (0, 0, 0), (10, 0, 0), (10, 10, 0)]
    spline(d, 3, pts, list(range(-3, 8)), 11)  # closed, periodic, planar


def splines_rational(d):
    s = 0.7071067811865476
    spline(d, 2, [(1, 0, 0), (1, 1, 0), (0, 1, 0)], [0, 0, 0, 1, 1, 1], 12, weights=[1, s, 1])
    spline(d, 3, SQUARE[:4], [0, 0, 0, 0, 1, 1, 1, 1], 12, weights=[1, 3, 0.5, 1])


def splines_bezier(d):
    # A chain of two Bezier segments: 8 control points, every inner knot four times, equal joint points.
    chain = [(0, 0, 0), (1, 2, 0), (3, 2, 0), (4, 0, 0), (4, 0, 0), (5, -2, 0), (7, -2, 0), (8, 0, 0)]
    spline(d, 3, chain, [0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2], 8)
    # The same counts and joint, but knots that are no chain's: a corner in a B-spline.
    spline(d, 3, chain, [0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5], 8)
    # A straight chain.
    line = [(0, 10, 0), (1, 10, 0), (2, 10, 0), (3, 10, 0)]
    spline(d, 3, line, [0, 0, 0, 0, 1, 1, 1, 1], 8)


def splines_fit(d):
    # Fit points only, with their tangents.
    spline(d, 3, [], [], 8, fits=[(0, 0, 0), (3, 4, 0), (6, 0, 0), (9, 4, 0)])
    d.point(12, (1, 0, 0))
    d.point(13, (1, 0, 0))
    spline(d, 3, [(5, 5, 0)], [], 8)  # one control point


def hatch_start(d, pattern, solid, style, loops, pattern_type=1):
    d.entity('HATCH')
    d.groups((100, 'AcDbHatch'))
    d.point(10, (0, 0, 0))
    d.point(210, (0, 0, 1))
    d.groups((2, pattern), (70, 1 if solid else 0), (71, 0), (91, loops))


def hatch_end(d, style, pattern_type, angle=0, scale=1, lines=()):
    d.groups((75, style), (76, pattern_type))
    if lines:
        d.groups((52, angle), (41, scale), (77, 0), (78, len(lines)))
        for a, base, offset, dashes in lines:
            d.groups((53, a), (43, base[0]), (44, base[1]), (45, offset[0]), (46, offset[1]), (79, len(dashes)))
            for dash in dashes:
                d.g(49, dash)
    d.g(98, 0)


def square_loop(d, x, y, size, flags, bulge=0):
    d.groups((92, flags | 2), (72, 1 if bulge else 0), (73, 1), (93, 4))
    for px, py in ((x, y), (x + size, y), (x + size, y + size), (x, y + size)):
        d.point(10, (px, py))
        if bulge:
            d.g(42, bulge)
    d.g(97, 0)


def hatch_solid(d):
    hatch_start(d, 'SOLID', True, 0, 1)
    square_loop(d, 0, 0, 10, 1, bulge=0.25)
    hatch_end(d, 0, 1)


def hatch_islands(d):
    ansi31 = [(45, (0, 0), (-2.245, 2.245), [])]
    for style in (0, 1, 2):
        hatch_start(d, 'ANSI31', False, style, 3)
        square_loop(d, 0, 0, 30, 1)
        square_loop(d, 5, 5, 20, 16)
        square_loop(d, 10, 10, 10, 16)
        hatch_end(d, style, 1, 0, 1, ansi31)
    # A dashed pattern of two line families, rotated and scaled.
    hatch_start(d, 'NET', False, 0, 1)
    square_loop(d, 40, 0, 10, 1)
    hatch_end(d, 0, 1, 30, 2, [(0, (0, 0), (0, 3.175), [2, -1]), (90, (0, 0), (-3.175, 0), [])])


def hatch_edges(d):
    hatch_start(d, 'SOLID', True, 0, 2)
    # A loop of edges: a line, an arc, an elliptic arc, a line and a spline back to the start.
    d.groups((92, 1), (93, 5))
    d.groups((72, 1))
    d.point(10, (0, 0))
    d.point(11, (10, 0))
    d.groups((72, 2))
    d.point(10, (10, 5))
    d.groups((40, 5), (50, 270), (51, 90), (73, 1))
    d.groups((72, 3))
    d.point(10, (5, 10))
    d.point(11, (5, 0))
    d.groups((40, 0.5), (50, 0), (51, 180), (73, 1))
    d.groups((72, 1))
    d.point(10, (0, 10))
    d.point(11, (0, 6))
    d.groups((72, 4), (94, 3), (73, 0), (74, 0), (95, 8), (96, 4))
    for k in (0, 0, 0, 0, 1, 1, 1, 1):
        d.g(40, k)
    for p in ((0, 6), (-2, 4), (-2, 2), (0, 0)):
        d.point(10, p)
    d.g(97, 0)
    # A hole of one circle given as an arc edge.
    d.groups((92, 16), (93, 1), (72, 2))
    d.point(10, (5, 5))
    d.groups((40, 1), (50, 0), (51, 360), (73, 1), (97, 0))
    hatch_end(d, 1, 1)


def hatch_many_loops(d):
    """More loops than one engine hatch holds (1,000): 1,000 triangles, islands of the outline given after
    them, written as tersely as the groups allow so that the seed stays within the fuzzer's input size."""
    hatch_start(d, 'SOLID', True, 1, 1001)
    for k in range(1000):
        x, y = 2 * (k % 32), 2 * (k // 32)
        d.groups((92, 2), (93, 3))
        for px, py in ((x, y), (x + 1, y), (x, y + 1)):
            d.groups((10, px), (20, py))
    d.groups((92, 3), (93, 4))
    for px, py in ((-1, -1), (64, -1), (64, 64), (-1, 64)):
        d.groups((10, px), (20, py))
    hatch_end(d, 1, 1)


def hatch_extreme(d):
    """Coordinates near the largest a double holds, whose differences and products overflow: a solid hatch of
    two triangles reaching 1e308, a square of the largest numbers, and a unit square with one damaged corner;
    then tiles each starting where the one before ended."""
    hatch_start(d, 'SOLID', True, 0, 2)
    for loop in (((1e308, -1e308), (123456789.123, 1e308), (1e-308, -1e308)),
                 ((-1e308, 1e308), (-123456789.123, -1e308), (-1e-308, 1e308))):
        d.groups((92, 2), (72, 0), (73, 1), (93, len(loop)))
        for x, y in loop:
            d.groups((10, repr(x)), (20, repr(y)))
        d.g(97, 0)
    hatch_end(d, 0, 1)
    largest = 1.7976931348623157e308
    hatch_start(d, 'SOLID', True, 0, 2)
    for loop in (((-largest, -largest), (largest, -largest), (largest, largest), (-largest, largest)),
                 ((0, 0), (1, 0), (1e308, 1e308), (0, 1))):
        d.groups((92, 2), (72, 0), (73, 1), (93, len(loop)))
        for x, y in loop:
            d.groups((10, repr(x)), (20, repr(y)))
        d.g(97, 0)
    hatch_end(d, 0, 1)
    hatch_start(d, 'SOLID', True, 0, 6)
    for column in range(2):
        for row in range(3):
            square_loop(d, column, row, 1, 2)
    hatch_end(d, 0, 1)


def dimensions_file():
    d = Dxf()
    d.header()
    d.section('TABLES')
    d.groups((0, 'TABLE'), (2, 'DIMSTYLE'), (70, 1))
    d.groups((0, 'DIMSTYLE'), (105, 'A0'), (2, 'ISO'), (70, 0), (3, ''), (40, 1), (41, 2.5), (42, 0.625),
             (44, 1.25), (140, 2.5), (141, 2.5), (147, 0.625), (77, 1), (271, 2), (176, 1), (178, 3))
    d.groups((0, 'ENDTAB'))
    d.end_section()
    d.section('BLOCKS')
    d.groups((0, 'BLOCK'), (8, '0'), (2, '*D1'), (70, 1))
    d.point(10, (0, 0, 0))
    d.entity('LINE')
    d.point(10, (0, 0, 0))
    d.point(11, (10, 0, 0))
    d.entity('SOLID')
    d.point(10, (0, 0, 0))
    d.point(11, (1, 0.2, 0))
    d.point(12, (1, -0.2, 0))
    d.point(13, (1, -0.2, 0))
    d.entity('MTEXT')
    d.g(100, 'AcDbMText')
    d.point(10, (5, 0.5, 0))
    d.groups((40, 2.5), (1, '10'))
    d.groups((0, 'ENDBLK'), (8, '0'))
    d.end_section()
    d.section('ENTITIES')
    # Linear, aligned, angular, diameter, radius, 3-point angular and ordinate: (type, points).
    kinds = [
        (0, {10: (0, 5, 0), 13: (0, 0, 0), 14: (10, 0, 0)}, '*D1'),
        (1, {10: (0, 5, 0), 13: (0, 0, 0), 14: (10, 3, 0)}, ''),
        (2, {10: (5, 5, 0), 13: (0, 0, 0), 14: (10, 0, 0), 15: (0, 0, 0), 16: (8, 8, 0)}, ''),
        (3, {10: (-5, 0, 0), 15: (5, 0, 0)}, ''),
        (4, {10: (0, 0, 0), 15: (5, 0, 0)}, ''),
        (5, {10: (5, 5, 0), 13: (10, 0, 0), 14: (0, 10, 0), 15: (0, 0, 0)}, ''),
        (6, {10: (0, 0, 0), 13: (5, 5, 0), 14: (8, 9, 0)}, ''),
    ]
    for kind, points, block in kinds:
        d.entity('DIMENSION')
        if block:
            d.g(2, block)
        d.groups((3, 'ISO'), (70, kind | 32))
        d.point(11, (5, 6, 0))
        for code, p in points.items():
            d.point(code, p)
        d.g(50, 15 if kind == 0 else 0)
        if kind in (3, 4):
            d.g(40, 1)
    d.entity('DIMENSION')  # its own text
    d.groups((3, 'ISO'), (70, 0), (1, '<> mm'), (53, 10))
    d.point(10, (0, -5, 0))
    d.point(13, (0, 0, 0))
    d.point(14, (4, 0, 0))
    d.entity('LEADER')
    d.groups((100, 'AcDbLeader'), (3, 'ISO'), (71, 1), (72, 0), (76, 3))
    for p in ((0, 0, 0), (3, 3, 0), (6, 3, 0)):
        d.point(10, p)
    d.end_section()
    return d.text()


def tables_file():
    d = Dxf()
    d.groups((0, 'SECTION'), (2, 'HEADER'), (9, '$ACADVER'), (1, 'AC1015'), (9, '$DWGCODEPAGE'), (3, 'ANSI_1252'),
             (9, '$INSUNITS'), (70, 6), (9, '$LTSCALE'), (40, 2), (9, '$CLAYER'), (8, 'Murs'),
             (9, '$DIMSTYLE'), (2, 'COTES'), (9, '$TEXTSTYLE'), (7, 'NOTES'), (0, 'ENDSEC'))
    d.section('TABLES')
    d.groups((0, 'TABLE'), (2, 'LTYPE'), (70, 3))
    d.groups((0, 'LTYPE'), (5, '14'), (2, 'CONTINUOUS'), (70, 0), (3, 'Solid line'), (72, 65), (73, 0), (40, 0))
    d.groups((0, 'LTYPE'), (5, '15'), (2, 'DASHDOT'), (70, 0), (3, '__ . __'), (72, 65), (73, 4), (40, 1.4),
             (49, 0.8), (74, 0), (49, -0.2), (74, 0), (49, 0), (74, 0), (49, -0.2), (74, 0))
    d.groups((0, 'LTYPE'), (5, '16'), (2, 'GAS'), (70, 0), (3, 'Gas --GAS--'), (72, 65), (73, 3), (40, 1.5),
             (49, 1), (74, 0), (49, -0.5), (74, 2), (75, 0), (340, '17'), (46, 0.1), (50, 0), (44, -0.1),
             (45, -0.05), (9, 'GAS'), (49, 0), (74, 0))
    d.groups((0, 'ENDTAB'))
    d.groups((0, 'TABLE'), (2, 'STYLE'), (70, 2))
    d.groups((0, 'STYLE'), (5, '17'), (2, 'STANDARD'), (70, 0), (40, 0), (41, 1), (50, 0), (71, 0), (42, 2.5),
             (3, 'txt'), (4, ''))
    d.groups((0, 'STYLE'), (5, '18'), (2, 'NOTES'), (70, 0), (40, 0.35), (41, 0.8), (50, 12), (71, 2),
             (42, 2.5), (3, 'arial.ttf'), (4, ''))
    d.groups((0, 'ENDTAB'))
    d.groups((0, 'TABLE'), (2, 'LAYER'), (70, 3))
    d.groups((0, 'LAYER'), (5, '10'), (2, '0'), (70, 0), (62, 7), (6, 'CONTINUOUS'))
    d.groups((0, 'LAYER'), (5, '11'), (2, 'Murs'), (70, 0), (62, 1), (6, 'DASHDOT'), (370, 35))
    d.groups((0, 'LAYER'), (5, '12'), (2, 'Cachés'), (70, 4), (62, -5), (6, 'GAS'))
    d.groups((0, 'ENDTAB'))
    d.groups((0, 'TABLE'), (2, 'DIMSTYLE'), (70, 2))
    d.groups((0, 'DIMSTYLE'), (105, '1A'), (2, 'STANDARD'), (70, 0))
    d.groups((0, 'DIMSTYLE'), (105, '1B'), (2, 'COTES'), (70, 0), (40, 100), (41, 0.18), (42, 0.0625),
             (43, 0.38), (44, 0.18), (140, 0.18), (141, 0.09), (147, 0.09), (73, 0), (74, 1), (77, 1), (78, 8),
             (171, 2), (172, 1), (271, 2), (272, 2), (176, 256), (177, 3), (178, 5), (340, '18'))
    d.groups((0, 'ENDTAB'))
    d.end_section()
    d.section('ENTITIES')
    d.entity('LINE', 'Murs')
    d.groups((6, 'DASHDOT'), (48, 0.5), (62, 256))
    d.point(10, (0, 0, 0))
    d.point(11, (20, 0, 0))
    d.entity('CIRCLE', 'Cachés')
    d.groups((6, 'GAS'), (420, 0x123456))
    d.point(10, (5, 5, 0))
    d.g(40, 3)
    d.entity('TEXT', 'Murs')
    d.point(10, (0, 2, 0))
    d.groups((40, 0), (1, 'Façade Nord'), (7, 'NOTES'))
    d.end_section()
    return d.text()


def r2007_file():
    # A release 2007 file (UTF-8): block records owning their blocks by handle, escaped and plain non-Latin
    # names, a viewport and a wipeout.
    d = Dxf()
    d.groups((0, 'SECTION'), (2, 'HEADER'), (9, '$ACADVER'), (1, 'AC1021'), (9, '$HANDSEED'), (5, '400'),
             (0, 'ENDSEC'))
    d.section('TABLES')
    d.groups((0, 'TABLE'), (2, 'LAYER'), (70, 1))
    d.groups((0, 'LAYER'), (5, '10'), (2, 'Étage \\U+0421\\U+0442 ключ'), (70, 0), (62, 2), (6, 'Continuous'))
    d.groups((0, 'ENDTAB'))
    d.groups((0, 'TABLE'), (2, 'BLOCK_RECORD'), (70, 3))
    d.groups((0, 'BLOCK_RECORD'), (5, '1F'), (2, '*Model_Space'))
    d.groups((0, 'BLOCK_RECORD'), (5, '1B'), (2, '*Paper_Space'))
    d.groups((0, 'BLOCK_RECORD'), (5, '30'), (2, 'Fenêtre'))
    d.groups((0, 'ENDTAB'))
    d.end_section()
    d.section('BLOCKS')
    d.groups((0, 'BLOCK'), (5, '31'), (330, '30'), (8, '0'), (2, 'Fenêtre'), (70, 0))
    d.point(10, (0, 0, 0))
    d.entity('CIRCLE')
    d.g(330, '30')
    d.point(10, (0, 0, 0))
    d.g(40, 1)
    d.groups((0, 'ENDBLK'), (5, '32'), (330, '30'), (8, '0'))
    d.groups((0, 'BLOCK'), (5, '33'), (330, '1B'), (8, '0'), (2, '*Paper_Space'), (70, 0))
    d.point(10, (0, 0, 0))
    d.entity('VIEWPORT')
    d.point(10, (5, 5, 0))
    d.groups((40, 10), (41, 8), (68, 1), (69, 1))
    d.groups((0, 'ENDBLK'), (5, '34'), (330, '1B'), (8, '0'))
    d.end_section()
    d.section('ENTITIES')
    d.entity('INSERT', 'Étage \\U+0421\\U+0442 ключ')
    d.groups((330, '1F'), (2, 'Fenêtre'))
    d.point(10, (3, 4, 0))
    d.entity('WIPEOUT')
    d.g(100, 'AcDbRasterImage')
    d.point(10, (0, 0, 0))
    d.point(11, (4, 0, 0))
    d.point(12, (0, 3, 0))
    d.groups((13, 1), (23, 1), (70, 7), (280, 1), (71, 2), (91, 2), (14, -0.5), (24, -0.5), (14, 0.5), (24, 0.5))
    d.entity('TEXT')
    d.point(10, (0, 5, 0))
    d.groups((40, 1), (1, 'Ø 12 \\U+00B0 – 漢字'))
    d.end_section()
    return d.text()


def codepage_file():
    # A release 2000 file of a double-byte code page, with a text that escapes its bytes.
    d = Dxf()
    d.groups((0, 'SECTION'), (2, 'HEADER'), (9, '$ACADVER'), (1, 'AC1015'), (9, '$DWGCODEPAGE'), (3, 'ANSI_936'),
             (0, 'ENDSEC'))
    d.section('ENTITIES')
    d.entity('TEXT', 'x\\M+5B0A1')
    d.point(10, (0, 0, 0))
    d.groups((40, 1), (1, 'a\\M+5C4E3b\\M+1A1'))
    d.entity('MTEXT')
    d.groups((100, 'AcDbMText'))
    d.point(10, (0, 3, 0))
    d.groups((40, 1), (1, '\\M+5B0A1\\P%%u%%o'))
    d.end_section()
    return d.text()


def r12_file():
    # A release 12 file: no handles, no classes, names only.
    lines = ['0', 'SECTION', '2', 'HEADER', '9', '$ACADVER', '1', 'AC1009', '0', 'ENDSEC',
             '0', 'SECTION', '2', 'ENTITIES',
             '0', 'POLYLINE', '8', '0', '66', '1', '70', '1',
             '0', 'VERTEX', '8', '0', '10', '0', '20', '0', '42', '0.5',
             '0', 'VERTEX', '8', '0', '10', '4', '20', '0',
             '0', 'VERTEX', '8', '0', '10', '4', '20', '3',
             '0', 'SEQEND', '8', '0',
             '0', 'TEXT', '8', '0', '10', '1', '20', '1', '40', '0.3', '1', 'R12',
             '0', 'ENDSEC', '0', 'EOF', '']
    return '\n'.join(lines)


FILES = {
    'basic.dxf': entities_file(basic),
    'texts.dxf': entities_file(texts),
    'blocks.dxf': blocks_file(),
    'polylines.dxf': entities_file(polylines),
    'lwpolylines.dxf': entities_file(lwpolylines),
    'spline_clamped.dxf': entities_file(splines_clamped),
    'spline_unclamped.dxf': entities_file(splines_unclamped),
    'spline_periodic.dxf': entities_file(splines_periodic),
    'spline_rational.dxf': entities_file(splines_rational),
    'spline_bezier.dxf': entities_file(splines_bezier),
    'spline_fit.dxf': entities_file(splines_fit),
    'hatch_solid.dxf': entities_file(hatch_solid),
    'hatch_islands.dxf': entities_file(hatch_islands),
    'hatch_edges.dxf': entities_file(hatch_edges),
    'hatch_many_loops.dxf': entities_file(hatch_many_loops),
    'hatch_extreme.dxf': entities_file(hatch_extreme),
    'dimensions.dxf': dimensions_file(),
    'tables.dxf': tables_file(),
    'r12.dxf': r12_file(),
    'r2007.dxf': r2007_file(),
    'codepage.dxf': codepage_file(),
}


# The files that name their code page in their header, and the files of release 2007 and later: UTF-8.
ENCODINGS = {'codepage.dxf': 'gb2312', 'r2007.dxf': 'utf-8'}


def main():
    os.makedirs(FOLDER, exist_ok=True)
    for name, text in FILES.items():
        with open(os.path.join(FOLDER, name), 'w', encoding=ENCODINGS.get(name, 'cp1252'), newline='\n') as f:
            f.write(text)


if __name__ == '__main__':
    main()
