#pragma once

// The entity kinds that count as plain curves: lines, polylines, circles, arcs, ellipses and rectangles.
// Breaking takes only these, and a selection made of only these is a selection of curves (what the hatch
// commands ask before they offer its entities as boundaries).

#include <cstdint>

#include "database/entity.h"

inline bool IsPlainCurveType(int16_t type) {
    switch (type) {
    case kEntTypeLine:
    case kEntTypePolyline:
    case kEntTypeCircle:
    case kEntTypeArc:
    case kEntTypeEllipse:
    case kEntTypeRect:
        return true;
    default:
        return false;
    }
}
