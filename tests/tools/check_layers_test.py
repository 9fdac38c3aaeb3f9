#!/usr/bin/env python3
"""Cases of the layer check (tools/check_layers.py) on a small engine tree of its own: the includes it must
refuse and those it must let through. Exits 1 on the first case it gets wrong."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_layers  # noqa: E402

# (source file, included header, whether the check must refuse it)
CASES = [
    ("database/block.cpp", "entities/linear/line.h", True),
    ("database/block.cpp", "entities/raster/image_ref.h", True),
    ("database/block.cpp", "entities/block_ops/entity_kinds.h", True),
    ("database/block.cpp", "editing/entity_measure.h", True),
    ("database/text_style.cpp", "fonts/qy_font.h", False),
    ("database/block.cpp", "foundation/qy_list.h", False),
    ("fonts/qy_font.cpp", "database/drawing.h", True),
    ("fonts/qy_font.cpp", "foundation/qy_list.h", False),
    ("entities/linear/line.cpp", "database/block.h", False),
    ("entities/linear/line.cpp", "fonts/qy_font.h", False),
    ("entities/linear/line.cpp", "editing/entity_measure.h", True),
    ("entities/block_ops/block_join.cpp", "entities/linear/polyline.h", False),
    ("entities/block_ops/block_join.cpp", "editing/entity_measure.h", True),
    ("editing/block_break.cpp", "entities/linear/line.h", False),
    ("editing/block_break.cpp", "service/engine_globals.h", True),
    ("service/engine_attach.cpp", "editing/entity_measure.h", False),
    ("api/api_start.cpp", "platform/window.h", False),
    ("database/block.cpp", "QWidget", True),
    ("newfolder/thing.cpp", "foundation/qy_list.h", True),
]

# The same for the main program's tree.
PROGRAM_CASES = [
    ("rectify/zorv.cpp", "ui/main_form.h", True),
    ("cadlink/cad.cpp", "ui/main_form.h", True),
    ("cadlink/cad.cpp", "rectify/zorv.h", True),
    ("base/cent_entity.cpp", "cadlink/cad.h", True),
    ("rectify/zorv.cpp", "cadlink/cad.h", False),
    ("rectify/zorv.cpp", "base/tools.h", False),
    ("cadlink/cad.cpp", "base/tools.h", False),
    ("ui/main_form.cpp", "rectify/zorv.h", False),
    ("ui/main_form.cpp", "QWidget", False),
    ("base/tools.cpp", "api/vizenta.h", False),
    ("newfolder/thing.cpp", "base/tools.h", True),
]


def breaches_for(source, header, rules=None):
    with tempfile.TemporaryDirectory() as engine:
        path = os.path.join(engine, source)
        os.makedirs(os.path.dirname(path))
        quote = "<QWidget>" if header == "QWidget" else f'"{header}"'
        with open(path, "w", encoding="utf-8") as f:
            f.write(f"#include {quote}\n")
        return check_layers.check(engine, rules)


def main():
    failures = 0
    cases = [(c, None) for c in CASES] + [(c, check_layers.PROGRAM) for c in PROGRAM_CASES]
    for (source, header, refused), rules in cases:
        found = breaches_for(source, header, rules)
        if bool(found) != refused:
            failures += 1
            print(f"{source} including {header}: expected {'a breach' if refused else 'none'}, got {found}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
