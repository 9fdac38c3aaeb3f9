#pragma once

#include <cstddef>

#include "foundation/geometry/hatch_scan.h"

class PolygonList;
class VzDrawBuffer;

// Zigzag outlines that sweep a hatched area: the hatch lines of the draw buffer's closed runs
// (GenerateHatchLines) joined, alternately at one side and at the other, by the pieces of the boundary
// between them. Each outline is appended to `outlines` as one CItemPline in the drawing's frame; items
// already in the list are left as they are. Returns the number of outlines made.
size_t BuildOutlinesFromSegments(const CGeHatchParams& params, const VzDrawBuffer& buffer, PolygonList& outlines);
