// The block's linear dimension creators.
#include <cmath>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/entity_edit.h"
#include "entities/annotation/dim_lin.h"

VzDbDimLin* VzDbBlock::NewDimLin() {
    auto* dim = static_cast<VzDbDimLin*>(NewEntityOfType(this, kEntTypeDimLin));
    VzDrawing* drawing = GetDrawing();
    if (dim && drawing) {
        VzDbDimStyleTable& styles = drawing->DimStyles();
        auto* style = static_cast<VzDbDimStyle*>(styles.GetCurrent());
        dim->StoreDimStyle(style ? style : static_cast<VzDbDimStyle*>(styles.First()));
    }
    return dim;
}

VzDbDimLin* VzDbBlock::AddDimLin(const CGePoint& p1, const CGePoint& p2, const CGePoint& textPoint, double angle,
                                 std::u16string_view textOverride) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !IsFinitePoint(textPoint) || !std::isfinite(angle))
        return nullptr;
    VzDbDimLin* dim = nullptr;
    {
        VzQuietSetterScope quiet(this);
        dim = NewDimLin();
        if (!dim)
            return nullptr;
        dim->SetPoint1(p1);
        dim->SetPoint2(p2);
        dim->SetAngle(angle);
        // The line first goes through the text point, so that the placement only decides whether the text
        // is centred, rather than pulling a point near the new dimension's line at the origin onto it.
        dim->SetLinePoint(textPoint, 0.0, false);
        dim->SetLinePoint(textPoint, -1.0, false);
        dim->SetTextOverride(textOverride);
    }
    // A host procedure that hears the addition may free the dimension.
    const VzEntityWatch watch(dim);
    AnnounceEntity(dim);
    return RecomputeIfAlive(watch) ? dim : nullptr;
}
