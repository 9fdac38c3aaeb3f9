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


def read_original_and_export(arguments):
    """The original and its round trip named by the script's two arguments, or None after printing the row
    FAILED <message> when ezdxf cannot read one of them."""
    try:
        return read(arguments[0]), read(arguments[1])
    except Exception as error:
        print(f'FAILED\t{error}')
        return None
