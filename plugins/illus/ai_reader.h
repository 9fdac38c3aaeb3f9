#pragma once

// Reads the paths of an Adobe Illustrator file (its PostScript-based text form, Illustrator 1 to 8) into
// polylines: a run of straight segments gives a line polyline, a run of curve segments a Bezier polyline
// (its control polygon), in the colour the path is painted with. Pattern definitions become blocks. What
// the file defines before its drawing (the prolog's procedures, the setup's brushes and plug-in objects)
// is no part of the drawing and is skipped; text, images, fills as areas and transformations are not read.
// Coordinates are points, 0.352777778 mm each; the y axis points up as in the file.

#include <string_view>

class VectorSink;

void ReadAiPaths(std::string_view bytes, VectorSink& sink);
