// Trim of circles, arcs and ellipses: the pieces that stay are arcs and elliptic arcs.

#include "database/block.h"

bool VzDbBlock::TrimCircle(VzDbCircle* circle, const CGePoint& pick) {
    (void)circle;
    (void)pick;
    return false;
}

bool VzDbBlock::TrimArc(VzDbArc* arc, const CGePoint& pick) {
    (void)arc;
    (void)pick;
    return false;
}

bool VzDbBlock::TrimEllipse(VzDbEllipse* ellipse, const CGePoint& pick) {
    (void)ellipse;
    (void)pick;
    return false;
}
