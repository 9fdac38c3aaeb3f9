#pragma once

#include "foundation/geometry/ge_point.h"

class CGePolyline;

// Where the height label of an isoline goes: the point, the angle of its base line (turned so that the
// text never reads upside down) and how the text stands at the point: 0 its start (left on the base
// line), 2 its end (right on the base line), 1 centred above the point.
struct TinLabelPlace {
    CGePoint at;
    double angle = 0;
    int align = 1;
};

// The label places of an isoline, 1 to 3 of them; 0 for a polyline without vertices. An open line gets one
// beyond each end (standing away from the line) and, from 6 vertices, one at its middle segment; a closed
// line one on its closing segment and, from 8 vertices, one at its middle segment.
int TinIsolineLabelPlaces(const CGePolyline& line, TinLabelPlace (&out)[3]);
