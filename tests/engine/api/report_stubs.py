#!/usr/bin/env python3
"""Compares the functions a built engine library exports with the declaration list.

Fails when the library exports a vz... name that the list lacks or lacks one that the list holds. Then
prints how many exports are still served by their failure stub (weak symbols, kind 'W' in nm -D) and
names them, in binding order; that part never fails.
"""
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]


def main():
    lib = sys.argv[1]
    listed = subprocess.run([sys.executable, str(ROOT / "tools" / "gen_exports.py"), "--list"],
                            check=True, capture_output=True, text=True).stdout.split()
    out = subprocess.run(["nm", "-D", "--defined-only", lib], check=True, capture_output=True, text=True).stdout
    kinds = {}
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[2].startswith("vz"):
            kinds[parts[2]] = parts[1]
    missing = [name for name in listed if name not in kinds]
    extra = sorted(set(kinds) - set(listed))
    ok = True
    if missing:
        ok = False
        print(f"{len(missing)} listed exports are missing from the library: " + ", ".join(missing[:20]))
    if extra:
        ok = False
        print(f"{len(extra)} exported vz names are not in the list: " + ", ".join(extra[:20]))
    stubs = [name for name in listed if kinds.get(name) in ("W", "V")]
    print(f"{len(listed) - len(stubs)} of {len(listed)} exports are built; {len(stubs)} are still stubs:")
    for name in stubs:
        print("  " + name)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
