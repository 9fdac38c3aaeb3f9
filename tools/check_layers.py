#!/usr/bin/env python3
"""Checks the engine's layering: a source includes only from its own folder and the folders below it, and
only the platform layer includes Qt. Prints every breach; exits 1 when there is one.

Usage: check_layers.py <engine folder>
"""
import os
import re
import sys

# Each folder with the folders its sources may include from (besides its own).
ALLOWED = {
    "foundation": set(),
    # The drawing database and the entity classes are one library: blocks make and query their entities.
    "database": {"foundation", "entities"},
    "entities": {"foundation", "database"},
    # Geometry editing works on every pair of entity kinds: it sits above the entity classes.
    "editing": {"foundation", "database", "entities"},
    "service": {"foundation", "database", "entities", "editing"},
    "platform": {"foundation", "database", "entities", "editing", "service"},
    "view": {"foundation", "database", "entities", "editing", "service", "platform"},
    "dialogs": {"foundation", "database", "entities", "editing", "service", "platform", "view"},
    "commands": {"foundation", "database", "entities", "editing", "service", "platform", "view", "dialogs"},
    "tin": {"foundation", "database", "entities"},
    "api": {"foundation", "database", "entities", "editing", "service", "platform", "view", "dialogs", "commands",
            "tin"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT = re.compile(r'^Q[A-Za-z]+$|^Qt[A-Za-z]*/')


def main(engine):
    breaches = []
    for folder in sorted(os.listdir(engine)):
        top = os.path.join(engine, folder)
        if not os.path.isdir(top):
            continue
        allowed = ALLOWED.get(folder)
        for dirpath, _, files in os.walk(top):
            for name in files:
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, engine)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(2)
                        if QT.match(target) and folder != "platform":
                            breaches.append(f"{rel}:{number}: includes Qt ({target}) outside engine/platform")
                        if m.group(1) == '"' and "/" in target and allowed is not None:
                            first = target.split("/", 1)[0]
                            if first in ALLOWED and first != folder and first not in allowed:
                                breaches.append(f"{rel}:{number}: {folder} includes from the layer above it ({target})")
    for b in breaches:
        print(b)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
