// Extend of arcs and elliptic arcs along their own curve.

#include "database/block.h"

bool VzDbBlock::ExtendArc(VzDbArc* arc, const CGePoint& pick) {
    (void)arc;
    (void)pick;
    return false;
}

bool VzDbBlock::ExtendEllipse(VzDbEllipse* ellipse, const CGePoint& pick) {
    (void)ellipse;
    (void)pick;
    return false;
}
