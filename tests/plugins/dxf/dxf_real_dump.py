"""Reads DXF files with ezdxf, an independent DXF library, and prints what the import tests compare, one item a
line with tab-separated fields. Texts are printed as the hexadecimal digits of their UTF-8 bytes, so that
tabs and line breaks inside them cannot split a line.

    dxf_real_dump.py source FILE ...   every entity of every block and layout: its handle, its kind and whether
                                       the import makes an engine entity of it; texts, multi-line texts
                                       (with their insertion point, height and angle in degrees) and the
                                       attributes of block references
    dxf_real_dump.py export FILE ...   how many entities of each kind the file holds, and what ezdxf's audit
                                       finds

Each file's rows follow a row FILE <path>; a file ezdxf cannot read gives a row FAILED <message>. A file that
readfile refuses is read with the recover module, as a user of ezdxf would.
"""
import re
import sys

import ezdxf

from dxf_read_any import read

# What the import turns into engine entities. Viewports, leaders, multileaders and solids have no conversion.
CONVERTED = {'POINT', 'LINE', 'LWPOLYLINE', 'POLYLINE', 'CIRCLE', 'ARC', 'ELLIPSE', 'TEXT', 'MTEXT', 'INSERT',
             'SOLID', 'TRACE', 'XLINE', 'RAY', 'WIPEOUT', 'DIMENSION', 'SPLINE', 'HATCH', 'ATTDEF', '3DFACE'}


def hexed(text):
    return (text or '').encode('utf-8').hex()


class Arrival:
    """Whether an entity becomes an engine entity: its kind is converted and it can stand (a polyline has a
    vertex, a spline has control points, a reference's block holds something that arrives)."""

    def __init__(self, doc):
        self.doc = doc
        self.blocks = {}  # block name (upper case) -> whether something of it arrives; None while open

    def block_arrives(self, name):
        key = (name or '').upper()
        if key in self.blocks:
            return bool(self.blocks[key])
        self.blocks[key] = None  # a reference back to an open block adds nothing
        block = self.doc.blocks.get(name)
        result = block is not None and any(self.arrives(e) for e in block)
        self.blocks[key] = result
        return result

    def arrives(self, e):
        t = e.dxftype()
        if t not in CONVERTED:
            return False
        if t == 'LWPOLYLINE':
            return len(e) > 0
        if t == 'POLYLINE':
            return not (e.is_poly_face_mesh or e.is_polygon_mesh) and len(e.vertices) > 0
        if t == 'SPLINE':
            return len(e.control_points) > 0
        if t == 'ARC':
            return e.dxf.radius > 0
        if t == 'TEXT':
            return e.dxf.text != ''  # the engine keeps no text without characters
        if t == 'INSERT':
            return self.block_arrives(e.dxf.name)
        if t == 'DIMENSION':
            # A reference to its block when the file holds the block, else the engine's own dimension of
            # its kind.
            if e.dxf.hasattr('geometry') and self.doc.blocks.get(e.dxf.geometry) is not None:
                return self.block_arrives(e.dxf.geometry)
            return (e.dxf.dimtype & 15) <= 6
        return True


def file_names(path, encoding):
    """The handles (upper case) and the block names (upper case) the file itself gives: ezdxf gives handles
    to entities that have none and adds blocks of its own to files of some releases."""
    with open(path, 'rb') as f:
        lines = f.read().split(b'\n')
    handles, blocks, record = set(), set(), None
    for i in range(0, len(lines) - 1, 2):
        code, value = lines[i].strip(), lines[i + 1].rstrip(b'\r')
        if code == b'0':
            record = value.strip()
        elif code == b'5':
            handles.add(value.strip().decode('latin-1').upper())
        elif code == b'2' and record == b'BLOCK':
            for codec in (encoding, 'utf-8'):
                blocks.add(value.decode(codec, errors='replace').upper())
    return handles, blocks


UNICODE_ESCAPE = re.compile(r'\\U\+([0-9A-Fa-f]{4})')


def decoded(text):
    """The text with its "\\U+XXXX" escapes replaced by their characters, as the format defines them (ezdxf
    leaves some as they stand)."""
    return UNICODE_ESCAPE.sub(lambda m: chr(int(m.group(1), 16)) if int(m.group(1), 16) else m.group(0), text or '')


def defined_tags(doc, name):
    block = doc.blocks.get(name)
    return {d.dxf.tag.upper() for d in block if d.dxftype() == 'ATTDEF'} if block is not None else set()


def source_rows(doc, path):
    """ENT rows: handle ('-' when the file gave none, or gave it to an earlier entity), kind, whether it
    arrives. Entities of the blocks ezdxf adds are left out."""
    arrival = Arrival(doc)
    handles, blocks = file_names(path, doc.encoding)
    seen = set()
    for block in doc.blocks:
        name = block.name.upper()
        if not (name in blocks or name.startswith('*MODEL_SPACE') or name.startswith('*PAPER_SPACE')):
            continue
        for e in block:
            t = e.dxftype()
            handle = (e.dxf.handle or '').upper()
            own = handle in handles and handle not in seen
            seen.add(handle)
            yield ['ENT', handle if own else '-', t, '1' if arrival.arrives(e) else '0']
            if not own:
                continue
            if t == 'TEXT':
                yield ['TEXT', handle, hexed(decoded(e.dxf.text))]
            elif t == 'MTEXT':
                x, y = e.dxf.insert[0], e.dxf.insert[1]
                yield ['MTEXT', handle, hexed(decoded(e.text)), repr(x), repr(y), repr(e.dxf.char_height),
                       repr(e.get_rotation())]
            elif t == 'INSERT':
                # The engine keeps the attributes its block defines (an attribute without a definition
                # has nothing to stand on there).
                defined = defined_tags(doc, e.dxf.name)
                for a in e.attribs:
                    if a.dxf.tag.upper() in defined:
                        yield ['ATTRIB', handle, hexed(a.dxf.tag), hexed(decoded(a.dxf.text))]


def export_rows(doc):
    auditor = doc.audit()
    yield ['AUDIT', str(len(auditor.errors))]
    for error in auditor.errors:
        yield ['AUDITMSG', str(error.message)]
    # The entities of the model space and the named blocks by kind; the anonymous blocks (what entities
    # without a record of their kind draw) each by its size.
    counts = {}
    for block in doc.blocks:
        if block.block.dxf.flags & 1 and not block.block_record.is_any_layout:
            yield ['ANONYMOUS', block.name, str(len(block))]
            continue
        for e in block:
            counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
    for kind, n in sorted(counts.items()):
        yield ['COUNT', kind, str(n)]


def main():
    mode, paths = sys.argv[1], sys.argv[2:]
    out = sys.stdout.buffer
    for path in paths:
        out.write(('FILE\t%s\n' % path).encode('utf-8'))
        try:
            doc = read(path)
            rows = list(source_rows(doc, path) if mode == 'source' else export_rows(doc))
        except Exception as error:  # what ezdxf refuses is reported, the next file is read
            rows = [['FAILED', repr(error).replace('\t', ' ').replace('\n', ' ')]]
        out.write(''.join('\t'.join(r) + '\n' for r in rows).encode('utf-8'))


main()
