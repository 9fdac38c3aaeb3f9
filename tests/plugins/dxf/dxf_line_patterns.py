"""Reads DXF files with ezdxf, an independent DXF library, and prints how their entities are drawn along
their lines: the dash pattern each one is drawn with (its linetype's dashes, its layer's when it follows the
layer, times its own scale, group 48, times the drawing's, $LTSCALE), and the heights of the vertices of each
POLYLINE. One item a line, tab-separated fields; reals printed with repr.

    dxf_line_patterns.py FILE

Rows:
    ENT     handle  type  linetype  factor  pattern
            (the linetype drawn, its layer's for one following the layer; the factor its dashes are
            stretched by, the entity's scale times the drawing's; the comma-separated lengths of the dashes
            drawn, '-' when drawn without dashes)
    PLINE   handle  3d (1 or 0)  heights (comma-separated)
    LTYPE   name  pattern  shapes (the number of elements that draw a shape or a text)
    LTSCALE the drawing's scale ($LTSCALE)
Entities following their block reference's linetype are left out: what they are drawn with is the
reference's."""
import sys

from dxf_read_any import read


def r(v):
    return repr(float(v))


def dashes(linetype):
    """The dash lengths of a LTYPE record (group 49) and how many of its elements draw a shape or a text
    (group 74 not 0)."""
    lengths, shapes = [], 0
    tags = linetype.pattern_tags.tags if linetype.pattern_tags else []
    for tag in tags:
        if tag.code == 49:
            lengths.append(float(tag.value))
        elif tag.code == 74 and int(tag.value) != 0:
            shapes += 1
    return lengths, shapes


def main():
    doc = read(sys.argv[1])
    global_scale = float(doc.header.get('$LTSCALE', 1.0))
    print('LTSCALE', r(global_scale), sep='\t')
    patterns = {}
    for lt in doc.linetypes:
        lengths, shapes = dashes(lt)
        patterns[lt.dxf.name.upper()] = lengths
        print('LTYPE', lt.dxf.name, ','.join(r(v) for v in lengths) or '-', shapes, sep='\t')
    # The model space and the block definitions: the layouts are no part of a release 10 file.
    layouts = [doc.modelspace()] + [b for b in doc.blocks if not b.block_record.is_any_layout]
    for layout in layouts:
        for e in layout:
            if not e.dxf.hasattr('handle'):
                continue
            name = e.dxf.get('linetype', 'BYLAYER').upper()
            if name == 'BYBLOCK':
                continue
            if name == 'BYLAYER':
                layer_name = e.dxf.get('layer', '0')
                layer = doc.layers.get(layer_name) if doc.layers.has_entry(layer_name) else None
                name = (layer.dxf.get('linetype', 'CONTINUOUS') if layer else 'CONTINUOUS').upper()
            scale = float(e.dxf.get('ltscale', 1.0)) if e.dxf.is_supported('ltscale') else 1.0
            lengths = [v * scale * global_scale for v in patterns.get(name, [])]
            print('ENT', e.dxf.handle, e.dxftype(), name, r(scale * global_scale),
                  ','.join(r(v) for v in lengths) or '-', sep='\t')
            if e.dxftype() == 'POLYLINE':
                heights = [v.dxf.location[2] for v in e.vertices]
                print('PLINE', e.dxf.handle, 1 if e.is_3d_polyline else 0, ','.join(r(z) for z in heights), sep='\t')


if __name__ == '__main__':
    main()
