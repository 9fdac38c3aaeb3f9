#!/usr/bin/env python3
"""Checks the engine's layering: a source includes only from its own layer and the layers below it, and
only the platform layer includes Qt. Prints every breach; exits 1 when there is one.

The layers are the engine's folders, except that the font engine (entities/fonts) is a layer of its own
below the drawing database: the database may use the fonts, never the entity classes (entities/linear,
entities/raster, entities/block_ops), which stand on the database; geometry editing stands on the entity
classes. A folder without a rule here is a breach too, so that a new folder gets its place in the order.

Usage: check_layers.py <engine folder>
"""
import os
import re
import sys

# Each layer with the layers its sources may include from (besides its own).
BELOW_SERVICE = {"foundation", "fonts", "database", "entities", "editing"}
ALLOWED = {
    "foundation": set(),
    # The font engine: vector fonts, TrueType outlines, text placement. The database's text styles use it.
    "fonts": {"foundation"},
    # The drawing database reaches the entity classes only through the entity slots and registered hooks.
    "database": {"foundation", "fonts"},
    # The entity classes and the block operations over concrete kinds.
    "entities": {"foundation", "fonts", "database"},
    # Geometry editing works on every pair of entity kinds: it sits above the entity classes.
    "editing": {"foundation", "fonts", "database", "entities"},
    "service": BELOW_SERVICE,
    "platform": BELOW_SERVICE | {"service"},
    "view": BELOW_SERVICE | {"service", "platform"},
    "dialogs": BELOW_SERVICE | {"service", "platform", "view"},
    "commands": BELOW_SERVICE | {"service", "platform", "view", "dialogs"},
    "tin": {"foundation", "fonts", "database", "entities"},
    "api": BELOW_SERVICE | {"service", "platform", "view", "dialogs", "commands", "tin"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT = re.compile(r'^Q[A-Za-z]+$|^Qt[A-Za-z]*/')


def layer_of(path):
    """The layer of a path relative to the engine folder ("entities/fonts/qy_font.h" is in "fonts")."""
    parts = path.replace(os.sep, "/").split("/")
    if len(parts) > 2 and parts[0] == "entities" and parts[1] == "fonts":
        return "fonts"
    return parts[0]


def check(engine):
    breaches = []
    for folder in sorted(os.listdir(engine)):
        top = os.path.join(engine, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, engine)
                layer = layer_of(rel)
                allowed = ALLOWED.get(layer)
                if allowed is None:
                    breaches.append(f"{rel}: folder {folder} has no place in the layer order")
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(2)
                        if QT.match(target) and layer != "platform":
                            breaches.append(f"{rel}:{number}: includes Qt ({target}) outside engine/platform")
                        if m.group(1) != '"' or "/" not in target:
                            continue
                        if target.split("/", 1)[0] not in ALLOWED:
                            continue
                        to = layer_of(target)
                        if to != layer and to not in allowed:
                            breaches.append(f"{rel}:{number}: {layer} includes from a layer it may not use ({target})")
    return breaches


def main(engine):
    breaches = check(engine)
    for b in breaches:
        print(b)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
