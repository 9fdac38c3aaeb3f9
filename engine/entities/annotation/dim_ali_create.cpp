// The block's aligned dimension creators.
#include <cmath>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/entity_edit.h"
#include "entities/annotation/dim_ali.h"

VzDbDimAli* VzDbBlock::NewDimAli() {
    auto* dim = static_cast<VzDbDimAli*>(NewEntityOfType(this, kEntTypeDimAli));
    VzDrawing* drawing = GetDrawing();
    if (dim && drawing) {
        VzDbDimStyleTable& styles = drawing->DimStyles();
        auto* style = static_cast<VzDbDimStyle*>(styles.GetCurrent());
        dim->StoreDimStyle(style ? style : static_cast<VzDbDimStyle*>(styles.First()));
    }
    return dim;
}

VzDbDimAli* VzDbBlock::AddDimAli(const CGePoint& p1, const CGePoint& p2, const CGePoint& textPoint,
                                 std::u16string_view textOverride) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !IsFinitePoint(textPoint))
        return nullptr;
    VzDbDimAli* dim = nullptr;
    {
        VzQuietSetterScope quiet(this);
        dim = NewDimAli();
        if (!dim)
            return nullptr;
        dim->SetPoint1(p1);
        dim->SetPoint2(p2);
        // The line first goes through the text point, so that the placement only decides whether the text
        // is centred, rather than pulling a point near the new dimension's line at the origin onto it.
        dim->SetTextPos(textPoint, 0.0, false);
        dim->SetTextPos(textPoint, -1.0, false);
        dim->SetTextOverride(textOverride);
    }
    // A host procedure that hears the addition may free the dimension.
    const VzEntityWatch watch(dim);
    AnnounceEntity(dim);
    return RecomputeIfAlive(watch) ? dim : nullptr;
}

VzDbDimAli* VzDbBlock::AddDimAli2(const CGePoint& p1, const CGePoint& p2, double offset,
                                  std::u16string_view textOverride) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !std::isfinite(offset))
        return nullptr;
    // The middle of the points moved by the offset to the left of the direction from the first to the second.
    const double dx = p2.x - p1.x, dy = p2.y - p1.y;
    const double length = std::hypot(dx, dy);
    const double nx = length > 0.0 ? -dy / length : 0.0, ny = length > 0.0 ? dx / length : 1.0;
    const CGePoint textPoint{(p1.x + p2.x) / 2.0 + offset * nx, (p1.y + p2.y) / 2.0 + offset * ny};
    return AddDimAli(p1, p2, textPoint, textOverride);
}
