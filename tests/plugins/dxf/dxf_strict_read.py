"""Reads each DXF file named on the command line with ezdxf as strictly as it reads (no recovery): a row
FILE, path, OK and the number of model space entities, or FILE, path, REFUSED and ezdxf's message."""
import logging
import sys

import ezdxf

logging.disable(logging.CRITICAL)
for path in sys.argv[1:]:
    try:
        doc = ezdxf.readfile(path)
        print(f'FILE\t{path}\tOK\t{len(doc.modelspace())}')
    except Exception as error:
        message = ' '.join(str(error).split())
        print(f'FILE\t{path}\tREFUSED\t{type(error).__name__}: {message}')
