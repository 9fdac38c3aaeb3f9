#pragma once

// What dragging a box grip of a single-line text asks of its height and width factor. The box grips are
// numbered as the texts give them: 2, 4, 6, 8 the corners and 3, 5, 7, 9 the side middles from the lower
// left, counter-clockwise. Distances are measured from two axes through the insertion point: the baseline
// (along the rotation) and the upright axis across it.

#include "foundation/geometry/ge_point.h"

struct VzTextGripScale {
    enum Kind {
        kUnchanged,  // the move asks for nothing (taken)
        kRefused,    // the move cannot be applied
        kWidth,      // 3 and 7: the width factor follows the point
        kHeight,     // corners: the height scales by the larger of the two stretches
        kBoth,       // 5 and 9: the height follows and the width factor shrinks by as much
    };
    Kind kind = kUnchanged;
    double height = 0.0;
    double widthFactor = 0.0;
};

// The change of moving box grip `index` from `from` to `to` for a text at `position` turned by `rotation`
// with the height and width factor in effect and its text width. A width factor outside
// [minWidth, maxWidth] or a height that is not finite is refused.
VzTextGripScale TextBoxGripScale(int index, const CGePoint& from, const CGePoint& to, const CGePoint& position,
                                 double rotation, double height, double widthFactor, double textWidth,
                                 double minWidth, double maxWidth);
