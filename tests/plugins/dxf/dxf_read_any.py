"""Reads a DXF file with ezdxf as strictly as it allows, falling back on its recovering reader for the files
written by programs that bend the format (the test scripts beside this one import it)."""
import ezdxf
from ezdxf import recover


def read(path):
    try:
        return ezdxf.readfile(path)
    except (ezdxf.DXFStructureError, ezdxf.DXFValueError):
        doc, _ = recover.readfile(path)
        return doc
