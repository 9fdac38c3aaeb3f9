"""The splines of a DXF file against what a round trip through the engine made of them, read with ezdxf, an
independent DXF library, and evaluated with scipy's B-splines, one item a line with tab-separated fields.

    dxf_spline_check.py make FILE               writes a small release 2000 file of splines the engine has no
                                                curve of its own for (degrees 2 and 5, a 3D one, a rational
                                                one) and planar cubics it draws as its own curves (clamped
                                                with even and uneven knots, unclamped, periodic)
    dxf_spline_check.py knots FILE              writes a small release 2000 file of planar cubics whose
                                                counts are those of a chain of Bezier segments (4k control
                                                points, 4k + 4 knots) but whose knots are not, beside true
                                                chains, and closed ones
    dxf_spline_check.py compare ORIGINAL EXPORT [DRAWN]
                                                for each SPLINE of the original (model space and blocks):
        SPLINE handle kind count controls deviation size own drawn closed closedexport
            kind and count: the export's entity of that handle and its vertices ('-' and 0 when there is none);
            deviation: the larger of the farthest export vertex from the curve and the farthest point of the
            curve from the export's polyline, in three dimensions; size: the largest side of the control
            points' box; own: 1 for a planar cubic that is not rational, else 0; drawn: the same deviation,
            seen from above, of the points of that handle in DRAWN (rows 'handle x y', tab-separated), inf
            when there are none; closed: 1 when the spline is marked closed and its curve ends where it
            starts, else 0; closedexport: 1 when the export's entity is marked closed, else 0
        VTX handle x y z        each vertex of that entity
    dxf_spline_check.py spans ORIGINAL EXPORT DRAWN [ORIGINAL EXPORT DRAWN ...]
                                                for each SPLINE of each original, its curve span by span:
        SPANS handle drawn saved length drawnlength savedlength
            drawn and saved: the farthest that the points in DRAWN (rows 'handle x y') and the export's entity of
            that handle (read with ezdxf's tag reader) lie from the curve, and the curve from their chain, seen from above,
            each distance as a share of the size of the span it is nearest to (the largest side of the box of
            the curve over that span), inf when there is nothing; length: the curve's length seen from above; drawnlength and
            savedlength: those of the two chains
    dxf_spline_check.py chain CONTROLS EXPORT HANDLE DRAWN
        SPANS chain drawn saved length drawnlength savedlength xmin ymin xmax ymax
            the same for the cubic Bezier chain of CONTROLS (rows 'x y': 3k + 1 points) against the entity of
            that handle in EXPORT and every point of DRAWN, with the box of the curve
    dxf_spline_check.py bumps FILE COUNT        writes a release 2000 file of one planar cubic SPLINE, a chain of
                                                COUNT Bezier segments, each a bump 3 wide and 1.5 high
    dxf_spline_check.py wave FILE DEGREE        writes a release 2000 file of one planar SPLINE of one span of
                                                DEGREE (9 or more): x = 1000 t, y wandering 100 either side of
                                                its chord, which it crosses at t = k / 8
    dxf_spline_check.py fold FILE               writes a release 2000 file of one planar cubic SPLINE of one span
                                                (the engine's Bezier curve) whose control points lie nearly on a
                                                line in an order that folds it: it runs past its end and back
    dxf_spline_check.py random DIR CASE...      writes DIR/NAME.dxf for each CASE 'NAME:DEGREE:COUNT:SHAPE:PLANAR:
                                                WEIGHTS:SEED[:chain]', a release 2000 file of one SPLINE of COUNT
                                                control points drawn with that seed: SHAPE wander (a random walk),
                                                zigzag, scatter (anywhere in a square, or a cube) or strip (the
                                                same a hundred times thinner across x: curves that fold back
                                                along themselves); PLANAR 1 for
                                                the planar flag and z 0; WEIGHTS 1 for weights from 0.1 to 50
                                                (evenly spread in their logarithm), 0 for none; knots clamped,
                                                evenly spaced for an even seed, else uneven with some repeated;
                                                with chain, each inner knot DEGREE times: the control points are
                                                those of a chain of Bezier pieces (COUNT made one more than a
                                                multiple of DEGREE)
    dxf_spline_check.py bezier FILE             for each case of FILE (rows 'CASE name', 'KNOTS k...', 'CTRL x y
                                                z' and 'AT u x y z', tab-separated: a cubic B-spline and points
                                                said to be on it at u):
        CASE name error size    the farthest of those points from the B-spline's point at u; size: the largest
                                side of the control points' box
"""
import math
import sys

import ezdxf
import numpy as np
from ezdxf.lldxf.tagger import ascii_tags_loader
from scipy.interpolate import BSpline
from scipy.spatial import cKDTree

from dxf_read_any import read


def clamped_knots(degree, n):
    return [0.0] * (degree + 1) + [float(i) for i in range(1, n - degree)] + [float(n - degree)] * (degree + 1)


def is_own(spline):
    """A planar cubic that is not rational: the engine's own curve."""
    flags = spline.dxf.flags
    weights = list(spline.weights)
    rational = bool(flags & 4) and any(w != 1.0 for w in weights)
    return spline.dxf.degree == 3 and bool(flags & 8) and not rational


def read_rows(path):
    with open(path, encoding='utf-8') as f:
        return [line.rstrip('\n').split('\t') for line in f if line.strip()]


def curve_points(spline, samples=4000):
    """Points of the curve the spline defines, evaluated by scipy (a rational curve in homogeneous
    coordinates)."""
    controls = np.array([list(p) for p in spline.control_points], dtype=float)
    n = len(controls)
    degree = spline.dxf.degree
    knots = list(spline.knots)
    if len(knots) != n + degree + 1:
        degree = max(1, min(degree, n - 1))
        knots = clamped_knots(degree, n)
    weights = np.array(list(spline.weights), dtype=float) if len(spline.weights) == n else np.ones(n)
    homogeneous = np.column_stack([controls * weights[:, None], weights])
    curve = BSpline(np.array(knots), homogeneous, degree, extrapolate=False)
    u = np.linspace(knots[degree], knots[n], samples)
    h = curve(u)
    return h[:, :3] / h[:, 3:4]


def distances(points, chain, step):
    """The distance of each point from the polyline `chain`: from the nearest of the segments that hold the
    four points nearest to it among points `step` apart along the chain (never more than step / 2 above the
    true distance, and the true one unless more segments than those lie within step / 2 of it)."""
    if len(chain) < 2:
        return np.linalg.norm(points - chain[0], axis=1)
    d = np.diff(chain, axis=0)
    counts = np.clip(np.ceil(np.linalg.norm(d, axis=1) / step), 1, 100000).astype(int)
    segment = np.repeat(np.arange(len(d)), counts)
    first = np.repeat(np.cumsum(counts) - counts, counts)
    along = (np.arange(counts.sum()) - first) / np.repeat(counts, counts)
    dense = chain[segment] + along[:, None] * d[segment]
    near = segment[cKDTree(dense).query(points, k=min(4, len(dense)))[1].reshape(len(points), -1)]
    a = chain[near]
    ad = d[near]
    offset = points[:, None, :] - a
    t = np.clip((offset * ad).sum(axis=2) / np.maximum((ad * ad).sum(axis=2), 1e-300), 0.0, 1.0)
    return np.linalg.norm(offset - t[:, :, None] * ad, axis=2).min(axis=1)


def exported_chains(path, handles, closed=None):
    """The points of the LINE, LWPOLYLINE and POLYLINE entities of those handles in the file, as ezdxf's tag
    reader reads them (the whole document is not needed): a closed polyline ends on its start again. With
    them the entities' kinds, and in `closed` when given whether each polyline is marked closed."""
    chains = {}
    kinds = {}
    closed = {} if closed is None else closed
    entity = None  # the type, handle, flags, elevation and points of the entity being read
    polyline = None  # the POLYLINE whose vertices follow

    def close(e):
        nonlocal polyline
        if e is None:
            return
        if e['type'] == 'POLYLINE':
            polyline = e
        elif e['type'] == 'VERTEX' and polyline is not None:
            polyline['points'].append(e['at'][10])
        elif e['type'] == 'SEQEND' and polyline is not None:
            if polyline['handle'] in handles:
                points = polyline['points']
                if polyline['flags'] & 1 and points:
                    points.append(points[0])
                chains[polyline['handle']] = points
                kinds[polyline['handle']] = 'POLYLINE'
                closed[polyline['handle']] = bool(polyline['flags'] & 1)
            polyline = None
        elif e['handle'] in handles and e['type'] == 'LINE':
            chains[e['handle']] = [e['at'][10], e['at'][11]]
            kinds[e['handle']] = 'LINE'
        elif e['handle'] in handles and e['type'] == 'LWPOLYLINE':
            points = [[x, y, e['elevation']] for x, y in e['xy']]
            if e['flags'] & 1 and points:
                points.append(points[0])
            chains[e['handle']] = points
            kinds[e['handle']] = 'LWPOLYLINE'
            closed[e['handle']] = bool(e['flags'] & 1)
        elif e['handle'] in handles:
            chains[e['handle']] = []
            kinds[e['handle']] = e['type']

    with open(path, encoding='cp1252', errors='replace') as f:
        for code, value in ascii_tags_loader(f):
            if code == 0:
                close(entity)
                entity = {'type': value, 'handle': None, 'flags': 0, 'elevation': 0.0, 'xy': [], 'points': [],
                          'at': {10: [0.0, 0.0, 0.0], 11: [0.0, 0.0, 0.0]}}
            elif entity is None:
                continue
            elif code == 5:
                entity['handle'] = value.upper()
            elif code == 70:
                entity['flags'] = int(value)
            elif code == 38:
                entity['elevation'] = float(value)
            elif entity['type'] == 'LWPOLYLINE' and code in (10, 20):
                if code == 10:
                    entity['xy'].append([float(value), 0.0])
                elif entity['xy']:
                    entity['xy'][-1][1] = float(value)
            elif code in (10, 20, 30, 11, 21, 31):
                entity['at'][10 + code % 10][code // 10 - 1] = float(value)
    return chains, kinds


def span_curve(controls, knots, degree, weights):
    """scipy's B-spline of the curve in homogeneous coordinates, its knots and degree (evenly spaced clamped
    knots, and a degree the points can carry, when the file's do not fit), and the spans of non-zero length."""
    controls = np.asarray(controls, dtype=float)
    n = len(controls)
    if len(knots) != n + degree + 1:
        degree = max(1, min(degree, n - 1))
        knots = clamped_knots(degree, n)
    weights = np.asarray(weights, dtype=float) if len(weights) == n else np.ones(n)
    homogeneous = np.column_stack([controls * weights[:, None], weights])
    curve = BSpline(np.array(knots, dtype=float), homogeneous, degree, extrapolate=False)
    starts = [s for s in range(degree, n) if knots[s] < knots[s + 1]]
    a = np.array([knots[s] for s in starts])
    b = np.array([knots[s + 1] for s in starts])
    return curve, a, b, np.nextafter(knots[n], -math.inf)


def span_samples(controls, knots, degree, weights):
    """Points of a B-spline's curve span by span (each span of non-zero length, its ends included): 32 a span,
    4 for each degree above 8, and more wherever the curve strays from their chain by more than a 4,000th of
    the span's size or two of them lie more than a 16th of it apart; the span of each point, the size of each span (the largest
    side of the box of the curve over it), and the length of the curve seen from above (Gauss-Legendre
    quadrature of its speed over eighths of each span)."""
    curve, a, b, end = span_curve(controls, knots, degree, weights)

    def at(u):
        # The very end of the last span is the curve's end, which scipy leaves out of its domain.
        h = curve(np.minimum(u, end))
        return h[:, :3] / h[:, 3:4]

    per_span = max(32, 4 * curve.k)
    u = a[:, None] + (b - a)[:, None] * np.linspace(0.0, 1.0, per_span)[None, :]
    points = at(u.reshape(-1)).reshape(len(a), per_span, 3)
    sizes = np.maximum((points.max(axis=1) - points.min(axis=1)).max(axis=1), 1e-12)
    # Each step between two points halved while its middle point lies more than a 4,000th of the span's size
    # off their chord or they lie more than a 16th of it apart.
    low, high = u[:, :-1].reshape(-1), u[:, 1:].reshape(-1)
    span = np.repeat(np.arange(len(a)), per_span - 1)
    p_low, p_high = points[:, :-1].reshape(-1, 3), points[:, 1:].reshape(-1, 3)
    for _ in range(16):
        middle = (low + high) / 2.0
        p_middle = at(middle)
        chord = p_high - p_low
        length2 = np.maximum((chord * chord).sum(axis=1), 1e-300)
        t = np.clip(((p_middle - p_low) * chord).sum(axis=1) / length2, 0.0, 1.0)
        off = np.linalg.norm(p_middle - p_low - t[:, None] * chord, axis=1)
        halve = (off > 2.5e-4 * sizes[span]) | (length2 > (sizes[span] / 16.0) ** 2)
        if not halve.any():
            break
        keep = ~halve
        low = np.concatenate([low[keep], low[halve], middle[halve]])
        high = np.concatenate([high[keep], middle[halve], high[halve]])
        p_low = np.concatenate([p_low[keep], p_low[halve], p_middle[halve]])
        p_high = np.concatenate([p_high[keep], p_middle[halve], p_high[halve]])
        span = np.concatenate([span[keep], span[halve], span[halve]])
    fine = np.concatenate([low, b])
    span = np.concatenate([span, np.arange(len(a))])
    order = np.lexsort((fine, span))
    span = span[order]
    points = np.concatenate([p_low, at(b)])[order]
    nodes, gauss = np.polynomial.legendre.leggauss(16)
    eighths = np.linspace(0.0, 1.0, 9)
    low = (a[:, None] + (b - a)[:, None] * eighths[None, :-1]).reshape(-1)
    high = (a[:, None] + (b - a)[:, None] * eighths[None, 1:]).reshape(-1)
    u = np.minimum((low[:, None] + (high - low)[:, None] * (nodes[None, :] + 1.0) / 2.0).reshape(-1), end)
    h = curve(u)
    dh = curve(u, nu=1)
    # The derivative of x / w: (x' w - x w') / w^2, seen from above.
    speed = np.linalg.norm((dh[:, :2] * h[:, 3:4] - h[:, :2] * dh[:, 3:4]) / h[:, 3:4] ** 2, axis=1)
    length = float((speed.reshape(len(low), -1) * gauss[None, :]).sum(axis=1).dot((high - low) / 2.0))
    return points, span, sizes, length


def chain_distances(points, chain):
    """The distance of each point from the chain of points: the least from the segments whose middles lie
    within reach of it (its distance from the nearest vertex and half the longest segment, the segments
    longer than twice the median cut into pieces first), which hold the nearest point of the chain."""
    chain = np.asarray(chain, dtype=float)
    if len(chain) == 1:
        return np.linalg.norm(points - chain[0], axis=1)
    d = np.diff(chain, axis=0)
    lengths = np.linalg.norm(d, axis=1)
    longest = max(2.0 * float(np.median(lengths)), 1e-300)
    pieces = np.clip(np.ceil(lengths / longest), 1, 1000000).astype(int)
    segment = np.repeat(np.arange(len(d)), pieces)
    first = np.repeat(np.cumsum(pieces) - pieces, pieces)
    along = (np.arange(pieces.sum()) - first) / np.repeat(pieces, pieces)
    starts = chain[segment] + along[:, None] * d[segment]
    steps = d[segment] / np.repeat(pieces, pieces)[:, None]
    ends = np.vstack([starts, chain[-1:]])
    best = cKDTree(ends).query(points)[0]
    reach = best + 0.5 * float(np.linalg.norm(steps, axis=1).max())
    middles = cKDTree(starts + 0.5 * steps)
    for first_point in range(0, len(points), 20000):
        rows = slice(first_point, first_point + 20000)
        near = middles.query_ball_point(points[rows], reach[rows])
        counts = np.array([len(n) for n in near])
        which = np.concatenate([np.asarray(n, dtype=int) for n in near] + [np.zeros(0, dtype=int)])
        owner = np.repeat(np.arange(len(counts)), counts) + first_point
        offset = points[owner] - starts[which]
        t = np.clip((offset * steps[which]).sum(axis=1) / np.maximum((steps[which] ** 2).sum(axis=1), 1e-300), 0.0, 1.0)
        np.minimum.at(best, owner, np.linalg.norm(offset - t[:, None] * steps[which], axis=1))
    return best


def span_deviation(chain, curve, span, sizes):
    """The farthest the chain lies from the curve and the curve from the chain, each distance as a share of
    the size of the span nearest to it (for a point of the chain, the largest of that span and its two
    neighbours: a point where a span meets a far smaller one belongs to either)."""
    if len(chain) == 0:
        return math.inf
    chain = np.asarray(chain, dtype=float)
    from_curve = chain_distances(curve, chain) / sizes[span]
    nearest = span[cKDTree(curve).query(chain)[1]]
    around = np.maximum(sizes[nearest], np.maximum(sizes[np.maximum(nearest - 1, 0)],
                                                   sizes[np.minimum(nearest + 1, len(sizes) - 1)]))
    from_chain = chain_distances(chain, curve) / around
    return float(max(from_curve.max(), from_chain.max()))


def chain_length(chain):
    return float(np.linalg.norm(np.diff(np.asarray(chain, dtype=float), axis=0), axis=1).sum()) if len(chain) > 1 else 0.0


def span_row(name, samples, seen, chain):
    curve, span, sizes, length = samples
    flat = curve[:, :2]
    return ['SPANS', name, repr(span_deviation(seen, flat, span, sizes)), repr(span_deviation(chain, flat, span, sizes)),
            repr(length), repr(chain_length(seen)), repr(chain_length(chain))]


def drawn_rows(drawn_file):
    drawn = {}
    for row in read_rows(drawn_file):
        drawn.setdefault(row[0], []).append([float(row[1]), float(row[2])])
    return drawn


def saved_chain(chains, handle):
    return [p[:2] for p in chains.get(handle, [])]


def spans(original, export, drawn_file):
    out = []
    source = read(original)
    splines = [e for e in source.entitydb.values()
               if e.dxftype() == 'SPLINE' and e.is_alive and len(e.control_points) > 0]
    chains, _ = exported_chains(export, {spline.dxf.handle.upper() for spline in splines})
    drawn = drawn_rows(drawn_file)
    for spline in splines:
        handle = spline.dxf.handle.upper()
        samples = span_samples([list(p) for p in spline.control_points], list(spline.knots), spline.dxf.degree,
                               list(spline.weights))
        out.append(span_row(handle, samples, drawn.get(handle, []), saved_chain(chains, handle)))
    sys.stdout.write(''.join('\t'.join(fields) + '\n' for fields in out))


def wave(path, degree):
    """One span of `degree`: x = 1000 t, y = c (t - 0) (t - 1/8) ... (t - 1) times factors without a root
    between 0 and 1, scaled to wander 100 either side of the x axis."""
    t = np.linspace(0.0, 1.0, 4001)
    roots = [k / 8 for k in range(9)] + [(1.5 + k // 2) if k % 2 == 0 else -(0.5 + k // 2) for k in range(degree - 9)]
    power = np.polynomial.polynomial.polyfromroots(roots)
    power *= 100.0 / np.abs(np.polynomial.polynomial.polyval(t, power)).max()
    # The Bernstein coefficients of a polynomial of power coefficients a: b_i = sum over k <= i of
    # C(i, k) / C(degree, k) a_k.
    y = [sum(math.comb(i, k) / math.comb(degree, k) * power[k] for k in range(i + 1)) for i in range(degree + 1)]
    doc = ezdxf.new('R2000')
    spline = doc.modelspace().add_spline()
    spline.control_points = [(1000.0 * i / degree, y[i], 0.0) for i in range(degree + 1)]
    spline.knots = [0.0] * (degree + 1) + [1.0] * (degree + 1)
    spline.dxf.degree = degree
    spline.dxf.flags = 8
    doc.saveas(path)


def fold(path):
    doc = ezdxf.new('R2000')
    spline = doc.modelspace().add_spline()
    spline.control_points = [(893.2472106542685, 3.666597764015815), (939.4673495257887, 2.312581153755301),
                             (88.16778799082702, 2.352297226440336), (491.6942012797346, 0.5408380009869866)]
    spline.knots = [0.0] * 4 + [1.0] * 4
    spline.dxf.degree = 3
    spline.dxf.flags = 8
    doc.saveas(path)


def random_splines(folder, cases):
    for case in cases:
        name, degree, count, shape, planar, weighted, seed = case.split(':')[:7]
        degree, count, planar, weighted, seed = int(degree), int(count), planar == '1', weighted == '1', int(seed)
        chain = case.endswith(':chain')
        if chain:
            count -= (count - 1) % degree
        rng = np.random.default_rng(seed)
        axes = 2 if planar else 3
        if shape == 'wander':
            points = np.cumsum(rng.normal(size=(count, axes)), axis=0)
        elif shape == 'zigzag':
            points = rng.uniform(-0.2, 0.2, size=(count, axes))
            points[:, 0] += np.arange(count)
            points[:, 1] += np.where(np.arange(count) % 2 == 0, -5.0, 5.0)
        elif shape == 'strip':
            points = rng.uniform(0.0, 1000.0, size=(count, axes))
            points[:, 1:] /= 100.0
        else:
            points = rng.uniform(0.0, 1000.0, size=(count, axes))
        if planar:
            points = np.column_stack([points, np.zeros(count)])
        inner = count - degree - 1
        if chain:
            gaps = (np.arange(inner + 1) % degree == 0).astype(float)
        elif seed % 2 == 0:
            gaps = np.ones(inner + 1)
        else:
            # Uneven gaps, one in ten of the inner knots repeated (up to the degree, the curve kept whole).
            gaps = rng.uniform(0.05, 3.0, size=inner + 1)
            k = 1
            while k < inner:
                repeats = min(int(rng.integers(1, degree)), inner - k) if rng.random() < 0.1 else 0
                gaps[k : k + repeats] = 0.0
                k += repeats + 1
        inner_knots = list(np.cumsum(gaps)[:-1])
        end = float(np.sum(gaps))
        doc = ezdxf.new('R2000')
        spline = doc.modelspace().add_spline()
        spline.control_points = [tuple(float(c) for c in p) for p in points]
        spline.knots = [0.0] * (degree + 1) + [float(k) for k in inner_knots] + [end] * (degree + 1)
        spline.dxf.degree = degree
        spline.dxf.flags = 8 if planar else 0
        if weighted:
            spline.weights = [float(w) for w in np.exp(rng.uniform(math.log(0.1), math.log(50.0), size=count))]
            spline.dxf.flags |= 4
        doc.saveas(f'{folder}/{name}.dxf')


def chain(controls_file, export, handle, drawn_file):
    """The cubic Bezier chain of CONTROLS (rows 'x y': 3k + 1 points, each segment's last the next one's
    first) against the entity of that handle in EXPORT and every point of DRAWN (rows 'name x y')."""
    controls = [[float(r[0]), float(r[1]), 0.0] for r in read_rows(controls_file)]
    segments = (len(controls) - 1) // 3
    knots = [0.0] * 4 + [float(k) for k in range(1, segments) for _ in range(3)] + [float(segments)] * 4
    samples = span_samples(controls[:3 * segments + 1], knots, 3, [])
    chains, _ = exported_chains(export, {handle.upper()})
    seen = [p for points in drawn_rows(drawn_file).values() for p in points]
    row = span_row('chain', samples, seen, saved_chain(chains, handle.upper()))
    # The box of the curve.
    curve = samples[0]
    row += [repr(float(v)) for v in (curve[:, 0].min(), curve[:, 1].min(), curve[:, 0].max(), curve[:, 1].max())]
    sys.stdout.write('\t'.join(row) + '\n')


def bumps(path, count):
    """A chain of Bezier segments, each from (3k, 0) to (3k + 3, 0) over control points at height 2: a bump
    1.5 high."""
    doc = ezdxf.new('R2000')
    spline = doc.modelspace().add_spline()
    controls = []
    for k in range(count):
        controls += [(3 * k, 0), (3 * k + 1, 2), (3 * k + 2, 2), (3 * k + 3, 0)]
    spline.control_points = controls
    spline.knots = [float(k) for k in range(count + 1) for _ in range(4)]
    spline.dxf.degree = 3
    spline.dxf.flags = 8
    doc.saveas(path)


def compare(original, export, drawn_file=None):
    source = read(original)
    splines = [e for e in source.entitydb.values()
               if e.dxftype() == 'SPLINE' and e.is_alive and len(e.control_points) > 0]
    handles = {spline.dxf.handle.upper() for spline in splines}
    closed = {}
    chains, kinds = exported_chains(export, handles, closed)
    drawn = {}
    for row in read_rows(drawn_file) if drawn_file else []:
        if row[0] in handles:
            drawn.setdefault(row[0], []).append([float(row[1]), float(row[2])])
    out = []
    for spline in splines:
        handle = spline.dxf.handle.upper()
        controls = np.array([list(p) for p in spline.control_points], dtype=float)
        size = float((controls.max(axis=0) - controls.min(axis=0)).max())
        step = max(size * 1e-3, 1e-12)
        points = np.array(chains.get(handle, []), dtype=float).reshape(-1, 3)
        kind = kinds.get(handle, '-')
        curve = curve_points(spline)
        deviation = math.inf
        if len(points):
            deviation = float(max(distances(points, curve, step).max(), distances(curve, points, step).max()))
        drawn_deviation = math.inf
        if handle in drawn:
            seen = np.array(drawn[handle], dtype=float)
            flat = curve[:, :2]
            drawn_deviation = float(max(distances(seen, flat, step).max(), distances(flat, seen, step).max()))
        closes = bool(spline.dxf.flags & 1) and float(np.abs(curve[0] - curve[-1]).max()) <= max(1e-7, 1e-9 * size)
        out.append(['SPLINE', handle, kind, str(len(points)), str(len(controls)), repr(deviation), repr(size),
                    '1' if is_own(spline) else '0', repr(drawn_deviation), '1' if closes else '0',
                    '1' if closed.get(handle, False) else '0'])
        for p in points:
            out.append(['VTX', handle] + [repr(float(c)) for c in p])
    sys.stdout.write(''.join('\t'.join(fields) + '\n' for fields in out))


def make(path):
    doc = ezdxf.new('R2000')
    msp = doc.modelspace()
    planar = 8
    # Degree 2, planar: a curve the engine has no polyline of its own for.
    s = msp.add_open_spline([(0, 0), (10, 20), (20, -10), (30, 15)], degree=2)
    s.dxf.flags = planar
    # Degree 3 in space: no planar flag, each point of the curve with its own z.
    msp.add_open_spline([(0, 30, 0), (5, 40, 10), (15, 25, -5), (25, 45, 8), (35, 30, 2)], degree=3).dxf.flags = 0
    # A quarter of a circle of radius 10 about (50, 0): rational, degree 2.
    r = msp.add_rational_spline([(60, 0), (60, 10), (50, 10)], [1, math.sqrt(0.5), 1], degree=2)
    r.dxf.flags = planar | 4
    # Degree 5, planar.
    msp.add_open_spline([(70, 0), (72, 12), (80, -6), (86, 14), (92, -2), (96, 10), (100, 0)], degree=5).dxf.flags = planar
    # Planar cubics, the engine's own curves, exported as the engine draws them: at a height of 4 with even
    # knots; with uneven knots, one of them three times over (a corner); unclamped, drawn between its fourth
    # knot and its fourth from last; periodic with uneven knots, its first three control points again at its
    # end.
    msp.add_open_spline([(0, -30, 4), (5, -20, 4), (10, -40, 4), (15, -20, 4), (20, -40, 4), (25, -30, 4)],
                        degree=3).dxf.flags = planar
    uneven = msp.add_spline()
    uneven.control_points = [(40, -30), (42, -18), (50, -22), (55, -40), (60, -25), (66, -38), (70, -20), (78, -30)]
    uneven.knots = [0, 0, 0, 0, 0.4, 3, 3, 3, 7.5, 8, 8, 8, 8]
    uneven.dxf.degree = 3
    uneven.dxf.flags = planar
    unclamped = msp.add_spline()
    unclamped.control_points = [(0, -60), (6, -45), (14, -70), (20, -50), (28, -66), (34, -52)]
    unclamped.knots = [0, 0.5, 2, 3, 3.2, 5, 6.5, 7, 9, 10]
    unclamped.dxf.degree = 3
    unclamped.dxf.flags = planar
    ring = [(50, -60), (60, -50), (70, -60), (66, -72), (54, -74)]
    periodic = msp.add_spline()
    periodic.control_points = ring + ring[:3]
    gaps = [1.0, 2.0, 1.5, 0.7, 1.2]  # uneven, and again the same way round the ring
    periodic.knots = [sum(gaps[i % len(gaps)] for i in range(k)) for k in range(len(ring) + 3 + 4)]
    periodic.dxf.degree = 3
    periodic.dxf.flags = planar | 2 | 1
    doc.saveas(path)


def planar_cubic(msp, controls, knots, flags=0):
    spline = msp.add_spline()
    spline.control_points = controls
    spline.knots = knots
    spline.dxf.degree = 3
    spline.dxf.flags = 8 | flags
    return spline


def knots(path):
    """Planar cubics of 4k control points and 4k + 4 knots: chains of Bezier segments by their knots, and
    curves whose knots say otherwise."""
    doc = ezdxf.new('R2000')
    msp = doc.modelspace()
    # Unclamped even knots: the curve runs from (10, 8.33) to (20, 8.33), not from the first control point
    # to the last.
    planar_cubic(msp, [(0, 0), (10, 10), (20, 10), (30, 0)], list(range(8)))
    # Clamped even knots, the fourth and fifth points equal (a corner of the control polygon, not a joint).
    planar_cubic(msp, [(40, 0), (44, 10), (50, 12), (55, 4), (55, 4), (60, -6), (66, 2), (70, 10)],
                 [0, 0, 0, 0, 1, 2, 3, 4, 5, 5, 5, 5])
    # Chains: each inner knot four times, exactly and within the knot tolerance.
    chain = [(80, 0), (82, 8), (88, 8), (90, 0), (90, 0), (92, -8), (98, -8), (100, 0)]
    planar_cubic(msp, chain, [0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2])
    planar_cubic(msp, [(x, y + 20) for x, y in chain], [0, 0, 0, 0, 1, 1, 1 + 1e-12, 1 + 1e-12, 2, 2, 2, 2 + 1e-12])
    # Closed: a periodic ring of even knots, its first three control points again at its end (eight points
    # and twelve knots, the counts of a chain), and a closed chain ending where it starts.
    ring = [(0, -40), (10, -30), (20, -40), (16, -52), (4, -54)]
    planar_cubic(msp, ring + ring[:3], list(range(12)), flags=2 | 1)
    loop = [(40, -40), (44, -30), (56, -30), (60, -40), (60, -40), (56, -50), (44, -50), (40, -40)]
    planar_cubic(msp, loop, [0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2], flags=1)
    doc.saveas(path)


def bezier(path):
    """Points said to lie on cubic B-splines, against scipy's evaluation of each."""
    cases = []
    for row in read_rows(path):
        if row[0] == 'CASE':
            cases.append({'name': row[1], 'knots': [], 'controls': [], 'at': []})
        elif row[0] == 'KNOTS':
            cases[-1]['knots'] = [float(k) for k in row[1:]]
        elif row[0] == 'CTRL':
            cases[-1]['controls'].append([float(c) for c in row[1:4]])
        elif row[0] == 'AT':
            cases[-1]['at'].append([float(c) for c in row[1:5]])
    out = []
    for case in cases:
        controls = np.array(case['controls'], dtype=float)
        size = float((controls.max(axis=0) - controls.min(axis=0)).max())
        error = math.inf
        if case['at']:
            at = np.array(case['at'], dtype=float)
            curve = BSpline(np.array(case['knots']), controls, 3, extrapolate=False)
            error = float(np.linalg.norm(curve(at[:, 0]) - at[:, 1:4], axis=1).max())
        out.append(['CASE', case['name'], repr(error), repr(size)])
    sys.stdout.write(''.join('\t'.join(fields) + '\n' for fields in out))


if __name__ == '__main__':
    if sys.argv[1] == 'make':
        make(sys.argv[2])
    elif sys.argv[1] == 'knots':
        knots(sys.argv[2])
    elif sys.argv[1] == 'bezier':
        bezier(sys.argv[2])
    elif sys.argv[1] == 'spans':
        for k in range(2, len(sys.argv) - 2, 3):
            spans(sys.argv[k], sys.argv[k + 1], sys.argv[k + 2])
    elif sys.argv[1] == 'wave':
        wave(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1] == 'fold':
        fold(sys.argv[2])
    elif sys.argv[1] == 'random':
        random_splines(sys.argv[2], sys.argv[3:])
    elif sys.argv[1] == 'chain':
        chain(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    elif sys.argv[1] == 'bumps':
        bumps(sys.argv[2], int(sys.argv[3]))
    else:
        compare(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else None)
