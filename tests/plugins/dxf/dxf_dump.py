"""Reads a DXF file with ezdxf, an independent DXF library, and prints what it finds, one item a line with
tab-separated fields, so that the plug-in tests compare the writer's files with a second reading of the
format. Reals are printed with repr (they read back exactly)."""
import io
import re
import sys

import ezdxf
from ezdxf import bbox


ESCAPE = re.compile(r'\\U\+([0-9A-Fa-f]{4})')


def unescaped(text):
    """The text as CAD programs read it: each escape \\U+XXXX of a file before release 2007 is the UTF-16 code
    XXXX (two of them the halves of a character beyond the first 65,536). ezdxf 0.18 leaves them as written."""
    if not text or '\\U+' not in text:
        return text
    units = ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)
    return units.encode('utf-16-le', 'surrogatepass').decode('utf-16-le', 'replace')


def read_decoded(path):
    """The file as a CAD program reads it: its Windows-1252 text with the escapes decoded in every value,
    names included (ezdxf would take an escaped layer name for one that holds a backslash)."""
    with open(path, 'rb') as f:
        text = f.read().decode('cp1252', 'replace')
    lines = [unescaped(line) for line in text.splitlines()]
    return ezdxf.read(io.StringIO('\n'.join(lines) + '\n'))


def r(v):
    return repr(float(v))


def attr(e, name):
    return str(e.dxf.get(name)) if e.dxf.hasattr(name) else '-'


def entity_lines(tag, owner, e):
    t = e.dxftype()
    head = [tag, owner, t, e.dxf.handle or '-', e.dxf.layer, attr(e, 'linetype'), attr(e, 'color')]
    if t == 'LINE':
        s, f = e.dxf.start, e.dxf.end
        yield head + [r(s.x), r(s.y), r(s.z), r(f.x), r(f.y), r(f.z)]
    elif t == 'CIRCLE':
        c = e.dxf.center
        yield head + [r(c.x), r(c.y), r(c.z), r(e.dxf.radius)]
    elif t == 'ARC':
        c = e.dxf.center
        yield head + [r(c.x), r(c.y), r(c.z), r(e.dxf.radius), r(e.dxf.start_angle), r(e.dxf.end_angle)]
    elif t == 'POINT':
        p = e.dxf.location
        yield head + [r(p.x), r(p.y), r(p.z)]
    elif t == 'INSERT':
        p = e.dxf.insert
        yield head + [e.dxf.name, r(p.x), r(p.y), r(p.z), attr(e, 'xscale'), attr(e, 'yscale'),
                      attr(e, 'rotation')]
    elif t == 'TEXT':
        p = e.dxf.insert
        a = e.dxf.get('align_point') if e.dxf.hasattr('align_point') else None
        yield head + [e.dxf.text, r(p.x), r(p.y), r(p.z), r(e.dxf.height), attr(e, 'rotation'),
                      attr(e, 'width'), attr(e, 'oblique'), attr(e, 'style'), attr(e, 'halign'),
                      attr(e, 'valign'), attr(e, 'text_generation_flag'),
                      r(a.x) if a else '-', r(a.y) if a else '-']
    elif t == 'POLYLINE':
        vertices = list(e.vertices)
        yield head + [str(e.dxf.flags), str(int(e.is_closed)), str(len(vertices)), r(e.dxf.elevation.z)]
        for v in vertices:
            p = v.dxf.location
            yield ['VERTEX', owner, v.dxf.handle or '-', v.dxf.layer, r(p.x), r(p.y), r(p.z),
                   attr(v, 'start_width'), attr(v, 'end_width'), attr(v, 'bulge')]
        seqend = e.seqend
        yield ['SEQEND', owner, (seqend.dxf.handle if seqend is not None else None) or '-',
               seqend.dxf.layer if seqend is not None else '-']
    elif t == 'DIMENSION':
        points = []
        for name in ('defpoint', 'text_midpoint', 'defpoint2', 'defpoint3', 'defpoint4'):
            p = e.dxf.get(name) if e.dxf.hasattr(name) else None
            points += [r(p.x), r(p.y)] if p is not None else ['-', '-']
        yield head + [e.dxf.geometry, str(e.dxf.dimtype)] + points + [attr(e, 'text')]
    elif t in ('SOLID', '3DFACE'):
        corners = []
        for name in ('vtx0', 'vtx1', 'vtx2', 'vtx3'):
            p = e.dxf.get(name)
            corners += [r(p.x), r(p.y), r(p.z)]
        yield head + corners + [attr(e, 'invisible_edge')]
    else:
        yield head


def main():
    doc = read_decoded(sys.argv[1])
    auditor = doc.audit()
    out = [['VERSION', doc.dxfversion, doc.encoding]]
    out.append(['AUDIT', str(len(auditor.errors))])
    for error in auditor.errors:
        out.append(['AUDITMSG', str(error.message)])
    for name in ('$ACADVER', '$PDMODE', '$PDSIZE', '$HANDSEED'):
        out.append(['HEADER', name, str(doc.header.get(name, '-'))])
    for lt in doc.linetypes:
        tags = [str(t.value) for t in lt.pattern_tags.tags if t.code == 49] if lt.pattern_tags else []
        out.append(['LTYPE', lt.dxf.name, lt.dxf.get('description', '')] + tags)
    for layer in doc.layers:
        out.append(['LAYER', layer.dxf.name, str(layer.dxf.color), layer.dxf.linetype, str(layer.dxf.flags)])
    for style in doc.styles:
        out.append(['STYLE', style.dxf.name, style.dxf.get('font', ''), r(style.dxf.get('width', 1)),
                    r(style.dxf.get('oblique', 0)), r(style.dxf.get('height', 0)), r(style.dxf.get('last_height', 0)),
                    str(style.dxf.get('generation_flags', 0))])
    for block in doc.blocks:
        if block.block_record.is_any_layout:
            continue
        base = block.block.dxf.base_point
        out.append(['BLOCK', block.name, r(base.x), r(base.y), str(len(block))])
        for e in block:
            out.extend(entity_lines('ENT', block.name, e))
    for e in doc.modelspace():
        out.extend(entity_lines('ENT', '*MODEL', e))
    # What ezdxf measures of each dimension from its definition points: a length, or an angle in degrees.
    for e in doc.modelspace().query('DIMENSION'):
        try:
            value = e.get_measurement()
        except (TypeError, ValueError, ZeroDivisionError):
            continue
        if isinstance(value, (int, float)):
            out.append(['MEASURE', e.dxf.handle or '-', r(value)])
    # The box of what each entity of the model space shows, blocks of references and dimensions included.
    for e in doc.modelspace():
        box = bbox.extents([e])
        if box.has_data:
            out.append(['BOX', e.dxf.handle or '-', r(box.extmin.x), r(box.extmin.y), r(box.extmax.x),
                        r(box.extmax.y)])
    sys.stdout.buffer.write(''.join('\t'.join(fields) + '\n' for fields in out).encode('utf-8'))


main()
