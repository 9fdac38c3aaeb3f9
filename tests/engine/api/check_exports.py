#!/usr/bin/env python3
"""Checks that a shared library exports no function or object whose name does not begin with vz."""
import subprocess
import sys

lib = sys.argv[1]
out = subprocess.run(["nm", "-D", "--defined-only", lib], check=True, capture_output=True, text=True).stdout
bad = []
for line in out.splitlines():
    parts = line.split()
    if len(parts) < 3:
        continue
    kind, name = parts[1], parts[2]
    if kind in "TDBRVWiu" and not name.startswith("vz"):
        bad.append(name)
if bad:
    print("exported names that are not part of the engine API:")
    for name in sorted(bad)[:50]:
        print("  " + name)
    sys.exit(1)
print("ok: every exported name begins with vz")
