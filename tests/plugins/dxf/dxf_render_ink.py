"""Draws DXF files with ezdxf's drawing add-on (matplotlib), an independent reader and renderer, and prints
how much of each picture is ink: the fraction of pixels that differ from the background.

    dxf_render_ink.py [--pixels N] [--hide-layer NAME] PICTURES FILE ...

Every file is drawn over the same area, the model space extents of the first file, on a white background in
black, so that pictures of one drawing before and after a round trip compare. --hide-layer leaves a layer's
entities out of every picture (a layer whose entities the original file gives in a form ezdxf does not draw,
such as dimensions without their picture blocks). PICTURES is a folder the
pictures are saved in as <file name>.png, or "-" for none. One row a file: INK <path> <fraction>; a file
ezdxf cannot read gives FAILED <path> <message>.
"""
import logging
import os
import sys

import matplotlib

matplotlib.use('Agg')
import matplotlib.pyplot as plt
import numpy as np

import ezdxf
from ezdxf import bbox
from ezdxf.addons.drawing import Frontend, RenderContext
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend
from ezdxf.addons.drawing.properties import LayoutProperties

from dxf_read_any import read

PIXELS = 800
HIDDEN = []
# Fonts the drawings name that this machine lacks: matplotlib falls back on its own, saying so each time.
logging.getLogger('matplotlib.font_manager').setLevel(logging.ERROR)


def draw(doc, area, picture):
    fig = plt.figure(figsize=(PIXELS / 100, PIXELS / 100), dpi=100)
    ax = fig.add_axes([0, 0, 1, 1])
    msp = doc.modelspace()
    for name in HIDDEN:
        if name in doc.layers:
            doc.layers.get(name).off()
    ctx = RenderContext(doc)
    props = LayoutProperties.from_layout(msp)
    props.set_colors('#ffffff', '#000000')
    Frontend(ctx, MatplotlibBackend(ax)).draw_layout(msp, finalize=True, layout_properties=props)
    fig.set_size_inches(PIXELS / 100, PIXELS / 100)  # the back end fits the figure to the drawing's shape
    (x1, y1), (x2, y2) = area
    side = max(x2 - x1, y2 - y1) * 1.02 or 1.0
    cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
    ax.set_xlim(cx - side / 2, cx + side / 2)
    ax.set_ylim(cy - side / 2, cy + side / 2)
    ax.set_aspect('equal')
    ax.axis('off')
    fig.canvas.draw()
    pixels = np.asarray(fig.canvas.buffer_rgba())[:, :, :3].astype(int)
    if picture:
        fig.savefig(picture, dpi=100, facecolor='white')
    plt.close(fig)
    return float((pixels.sum(axis=2) < 600).mean())


def main():
    global PIXELS
    arguments = sys.argv[1:]
    while arguments[:1] in (['--pixels'], ['--hide-layer']):
        if arguments[0] == '--pixels':
            PIXELS = int(arguments[1])
        else:
            HIDDEN.append(arguments[1])
        arguments = arguments[2:]
    folder = arguments[0]
    area = None
    for path in arguments[1:]:
        try:
            doc = read(path)
            if area is None:
                box = bbox.extents(doc.modelspace(), fast=True)
                area = ((box.extmin.x, box.extmin.y), (box.extmax.x, box.extmax.y))
            picture = None if folder == '-' else os.path.join(folder, os.path.basename(path) + '.png')
            print(f'INK\t{path}\t{draw(doc, area, picture):.6f}')
        except Exception as error:  # any failure of the reader or the renderer is the test's to report
            print(f'FAILED\t{path}\t{error}')
        sys.stdout.flush()


if __name__ == '__main__':
    main()
