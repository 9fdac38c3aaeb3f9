"""Counts the dashes two independent readers draw for the entities of a DXF file drawn at linetype scales of
their own, in the original and in its export: LibreCAD (`librecad dxf2pdf`, which draws a linetype by its
name from its own table and ignores an entity's scale) and ezdxf's drawing add-on (which draws the file's
linetype stretched by the entity's scale, group 48, times the drawing's, $LTSCALE).

    dxf_dash_counts.py ORIGINAL WRITTEN FOLDER

The entities counted are those of the model space that the original draws with dashes at a factor other
than 1 and that the export holds under the same handle. Each file is cut down to them (the other records of
its ENTITIES section are dropped, every other section kept byte for byte) into FOLDER, and each cut file is
drawn by both readers, LibreCAD printing both on the same paper at the same scale, large enough that the
dashes show. A piece is one stroke of the picture: a dash, or a whole line drawn solid.

Rows:
    ENTITIES  count
    LIBRECAD  original pieces  written pieces
    EZDXF     original pieces  written pieces
A reader that fails makes the script fail."""
import os
import re
import subprocess
import sys
import zlib

import ezdxf
from ezdxf import bbox
from ezdxf.addons.drawing import Frontend, RenderContext
from ezdxf.addons.drawing.backend import Backend
from ezdxf.addons.drawing.config import Configuration, LinePolicy
from ezdxf.tools.fonts import FontMeasurements

from dxf_read_any import read

DRAWN_KINDS = {'LINE', 'ARC', 'CIRCLE', 'POLYLINE', 'LWPOLYLINE', 'SPLINE', 'ELLIPSE'}


def scaled_handles(doc):
    """The handles of the model space entities drawn with dashes at a factor other than 1."""
    global_scale = float(doc.header.get('$LTSCALE', 1.0))
    handles = set()
    for e in doc.modelspace():
        if e.dxftype() not in DRAWN_KINDS or not e.dxf.hasattr('handle'):
            continue
        name = e.dxf.get('linetype', 'BYLAYER').upper()
        if name == 'BYLAYER':
            layer = e.dxf.get('layer', '0')
            name = doc.layers.get(layer).dxf.get('linetype', 'CONTINUOUS').upper() if doc.layers.has_entry(layer) else ''
        if name in ('', 'BYBLOCK', 'CONTINUOUS') or name not in doc.linetypes:
            continue
        lt = doc.linetypes.get(name)
        if not lt.pattern_tags or not any(t.code == 49 and float(t.value) != 0 for t in lt.pattern_tags.tags):
            continue
        scale = float(e.dxf.get('ltscale', 1.0)) * global_scale
        if scale != 1.0:
            handles.add(e.dxf.handle.upper())
    return handles


def pairs(data):
    lines = data.split(b'\n')
    return [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]


def cut(path, keep, out):
    """The file with only the entities of `keep` in its ENTITIES section (a POLYLINE with its vertices) and
    its blocks emptied: LibreCAD draws what the blocks of a paper space hold, and the entities counted are
    no block's. Lineweights (group 370) go too, and the drawing's units ($INSUNITS) become none: LibreCAD
    stretches its dashes by the line's width and prints by the units, which a release 10 file lacks."""
    items = pairs(open(path, 'rb').read())
    result, record, in_entities, kept = [], [], False, True
    section = b''

    def flush():
        nonlocal record, kept
        if not record:
            return
        kind = record[0][1].strip()
        if kind not in (b'VERTEX', b'SEQEND', b'ATTRIB'):
            handle = next((v.strip().upper() for c, v in record if c == b'5'), b'')
            kept = handle.decode('latin-1') in keep
        if kept:
            result.extend(record)
        record = []

    dropping = False  # inside an entity of a block
    for i, (code, value) in enumerate(items):
        if code == b'2' and i > 0 and items[i - 1][1].strip() == b'SECTION':
            section = value.strip()
            in_entities = section == b'ENTITIES'
        if code == b'370' and section != b'HEADER':
            continue
        if section == b'HEADER' and i > 0 and items[i - 1][1].strip() == b'$INSUNITS':
            value = b'0'  # LibreCAD prints a drawing in metres a thousand times larger
        if section == b'BLOCKS' and code == b'0':
            dropping = value.strip() not in (b'BLOCK', b'ENDBLK', b'ENDSEC', b'SECTION', b'EOF')
        if section == b'BLOCKS' and dropping:
            continue
        if in_entities and code == b'0':
            flush()
            if value.strip() == b'ENDSEC':
                in_entities = False
                result.append((code, value))
                continue
            record = [(code, value)]
            continue
        if in_entities and record:
            record.append((code, value))
        else:
            result.append((code, value))
    flush()
    with open(out, 'wb') as f:
        for code, value in result:
            f.write(code + b'\r\n' + value.rstrip(b'\r') + b'\r\n')


# The longer side of the drawing on LibreCAD's paper, in millimetres: LibreCAD gives its dashes lengths on the
# paper and draws a dash shorter than a dot as a solid line, so that a drawing fitted to a sheet shows few.
PAPER_SIDE = 5000.0


def print_settings(dxf):
    """LibreCAD's options that print the drawing of `dxf` with its longer side PAPER_SIDE long, centred."""
    (x1, y1, _), (x2, y2, _) = bbox.extents(read(dxf).modelspace())
    side = max(x2 - x1, y2 - y1) or 1.0
    scale = PAPER_SIDE / side
    width, height = (x2 - x1) * scale + 20, (y2 - y1) * scale + 20
    return ['-c', '-s', repr(scale), '-p', f'{width:.0f}x{height:.0f}']


def librecad_pieces(dxf, folder, settings):
    # LibreCAD names the picture after the file, in the folder given.
    pdf = os.path.join(folder, os.path.splitext(os.path.basename(dxf))[0] + '.pdf')
    if os.path.exists(pdf):
        os.remove(pdf)
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    subprocess.run(['librecad', 'dxf2pdf', *settings, '-t', folder, dxf], env=env, check=True, timeout=300,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    data = open(pdf, 'rb').read()
    pieces = 0
    for m in re.finditer(rb'stream\r?\n(.*?)\r?\nendstream', data, re.S):
        content = m.group(1)
        try:
            content = zlib.decompress(content)
        except zlib.error:
            pass
        # Subpaths of stroked paths: each "m" starts one, each "S" strokes those since the last painting.
        starts = 0
        for token in content.split():
            if token == b'm':
                starts += 1
            elif token in (b'S', b's'):
                pieces += starts
                starts = 0
            elif token in (b'f', b'f*', b'F', b'B', b'B*', b'b', b'b*', b'n'):
                starts = 0
    return pieces


class Counter(Backend):
    """A back end that counts the strokes ezdxf's front end draws, a linetype's dashes each one."""

    def __init__(self):
        super().__init__()
        self.pieces = 0

    def draw_point(self, pos, properties):
        pass

    def draw_line(self, start, end, properties):
        self.pieces += 1

    def draw_solid_lines(self, lines, properties):
        self.pieces += len(list(lines))

    def draw_path(self, path, properties):
        self.pieces += 1

    def draw_filled_paths(self, paths, holes, properties):
        pass

    def draw_filled_polygon(self, points, properties):
        pass

    def draw_text(self, text, transform, properties, cap_height):
        pass

    def get_font_measurements(self, cap_height, font=None):
        return FontMeasurements(baseline=0, cap_height=cap_height, x_height=cap_height / 2, descender_height=0)

    def get_text_line_width(self, text, cap_height, font=None):
        return 0.0

    def set_background(self, color):
        pass

    def clear(self):
        pass

    def finalize(self):
        pass


def ezdxf_pieces(dxf):
    doc = read(dxf)
    counter = Counter()
    config = Configuration.defaults().with_changes(line_policy=LinePolicy.ACCURATE)
    Frontend(RenderContext(doc), counter, config=config).draw_layout(doc.modelspace(), finalize=True)
    return counter.pieces


def main():
    original, written, folder = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    keep = scaled_handles(read(original))
    keep &= {e.dxf.handle.upper() for e in read(written).modelspace() if e.dxf.hasattr('handle')}
    cuts = []
    for tag, path in (('original', original), ('written', written)):
        out = os.path.join(folder, tag + '_scaled.dxf')
        cut(path, keep, out)
        cuts.append(out)
    print('ENTITIES', len(keep), sep='\t')
    # Both files on the same paper at the same scale, the original's.
    settings = print_settings(cuts[0])
    print('LIBRECAD', *(librecad_pieces(c, folder, settings) for c in cuts), sep='\t')
    print('EZDXF', *(ezdxf_pieces(c) for c in cuts), sep='\t')


if __name__ == '__main__':
    main()
