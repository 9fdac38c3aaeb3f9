#!/usr/bin/env python3
"""Checks the layering of the engine and of the main program: a source includes only from its own layer
and the layers below it. Prints every breach; exits 1 when there is one.

The layers are the top folders of the tree. In the engine the font engine (fonts) sits below the drawing
database: the database may use the fonts, never the entity classes (entities/...), which stand on the
database; geometry editing stands on the entity classes; only the platform layer includes Qt. In the main
program the stateless utilities and the entity wrappers (base) sit below the engine client layer (cadlink),
which sits below the rectification (rectify), which sits below the windows (ui). A folder without a rule is
a breach too, so that a new folder gets its place in the order.

Usage: check_layers.py <engine folder> [<program folder>]
"""
import os
import re
import sys

# Each layer with the layers its sources may include from (besides its own).
BELOW_SERVICE = {"foundation", "tin", "fonts", "database", "entities", "editing"}
ENGINE = {
    "foundation": set(),
    # The triangulated surfaces (model, triangulation, searches): below the database, whose TIN entity uses them.
    "tin": {"foundation"},
    # The font engine: vector fonts, TrueType outlines, text placement. The database's text styles use it.
    "fonts": {"foundation"},
    # The drawing database reaches the entity classes only through the entity slots and registered hooks.
    "database": {"foundation", "tin", "fonts"},
    # The entity classes and the block operations over concrete kinds.
    "entities": {"foundation", "tin", "fonts", "database"},
    # Geometry editing works on every pair of entity kinds: it sits above the entity classes.
    "editing": {"foundation", "tin", "fonts", "database", "entities"},
    "service": BELOW_SERVICE,
    "platform": BELOW_SERVICE | {"service"},
    "view": BELOW_SERVICE | {"service", "platform"},
    "dialogs": BELOW_SERVICE | {"service", "platform", "view"},
    "commands": BELOW_SERVICE | {"service", "platform", "view", "dialogs"},
    "api": BELOW_SERVICE | {"service", "platform", "view", "dialogs", "commands", "tin"},
}
# The main program. It reaches the engine through its exported API headers (api/...), which are no layer of
# its own tree and may be included anywhere; Qt is everywhere.
PROGRAM = {
    "base": set(),
    "cadlink": {"base"},
    "rectify": {"base", "cadlink"},
    "ui": {"base", "cadlink", "rectify"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT = re.compile(r'^Q[A-Za-z]+$|^Qt[A-Za-z]*/')


def layer_of(path):
    """The layer of a path relative to the tree ("fonts/qy_font.h" is in "fonts")."""
    return path.replace(os.sep, "/").split("/")[0]


def check(tree, rules=None):
    """The breaches of the tree under the rules (the engine's unless told)."""
    rules = ENGINE if rules is None else rules
    qt_only_in_platform = rules is ENGINE
    breaches = []
    for folder in sorted(os.listdir(tree)):
        top = os.path.join(tree, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, tree)
                layer = layer_of(rel)
                allowed = rules.get(layer)
                if allowed is None:
                    breaches.append(f"{rel}: folder {folder} has no place in the layer order")
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(2)
                        if qt_only_in_platform and QT.match(target) and layer != "platform":
                            breaches.append(f"{rel}:{number}: includes Qt ({target}) outside engine/platform")
                        if m.group(1) != '"' or "/" not in target:
                            continue
                        if target.split("/", 1)[0] not in rules:
                            continue
                        to = layer_of(target)
                        if to != layer and to not in allowed:
                            breaches.append(f"{rel}:{number}: {layer} includes from a layer it may not use ({target})")
    return breaches


def main(engine, program=None):
    breaches = check(engine)
    if program:
        breaches += [f"{os.path.basename(program)}/{b}" for b in check(program, PROGRAM)]
    for b in breaches:
        print(b)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
