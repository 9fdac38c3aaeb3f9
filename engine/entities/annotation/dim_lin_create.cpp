// The block's creators of linear and aligned dimensions.
#include <cmath>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/entity_edit.h"
#include "entities/annotation/dim_ali.h"
#include "entities/annotation/dim_lin.h"

namespace {

// A new dimension of the kind with the drawing's current dimension style (its first when none is current).
template <class Dim>
Dim* NewDimOfKind(VzDbBlock* block, int16_t kind) {
    auto* dim = static_cast<Dim*>(NewEntityOfType(block, kind));
    if (dim)
        dim->StoreCurrentDimStyle();
    return dim;
}

// Fills a new dimension quietly at measuring angle 0 and announces it; then, heard by the host, sets the
// measuring angle and the override, and updates it, each while it outlives what the host did before.
template <class Dim>
Dim* FillAndAnnounce(VzDbBlock* block, Dim* dim, const CGePoint& p1, const CGePoint& p2, const CGePoint& textPoint,
                     double angle, std::u16string_view textOverride) {
    {
        VzQuietSetterScope quiet(block);
        if (!dim)
            return nullptr;
        dim->SetPoint1(p1);
        dim->SetPoint2(p2);
        // The text is placed against the line the dimension is going to have, so that centring is decided
        // on it. The line first goes through the text point, so that the placement only decides whether the
        // text is centred, rather than pulling a point near the new dimension's line at the origin onto it.
        dim->SetAngle(angle);
        dim->SetLinePoint(textPoint, 0.0, false);
        dim->SetLinePoint(textPoint, -1.0, false);
        dim->SetAngle(0.0);
    }
    // A host procedure that hears the addition or a change may free the dimension.
    const VzEntityWatch watch(dim);
    block->AnnounceEntity(dim);
    if (watch.Entity())
        dim->SetAngle(angle);  // the aligned dimension's angle follows its points whatever is set
    if (watch.Entity() && !textOverride.empty())
        dim->SetTextOverride(textOverride);
    return RecomputeIfAlive(watch) ? dim : nullptr;
}

}  // namespace

VzDbDimLin* VzDbBlock::NewDimLin() { return NewDimOfKind<VzDbDimLin>(this, kEntTypeDimLin); }

VzDbDimAli* VzDbBlock::NewDimAli() { return NewDimOfKind<VzDbDimAli>(this, kEntTypeDimAli); }

VzDbDimLin* VzDbBlock::AddDimLin(const CGePoint& p1, const CGePoint& p2, const CGePoint& textPoint, double angle,
                                 std::u16string_view textOverride) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !IsFinitePoint(textPoint) || !std::isfinite(angle))
        return nullptr;
    return FillAndAnnounce(this, NewDimLin(), p1, p2, textPoint, angle, textOverride);
}

VzDbDimAli* VzDbBlock::AddDimAli(const CGePoint& p1, const CGePoint& p2, const CGePoint& textPoint,
                                 std::u16string_view textOverride) {
    if (!IsFinitePoint(p1) || !IsFinitePoint(p2) || !IsFinitePoint(textPoint))
        return nullptr;
    // The aligned dimension's angle follows its points whatever is set.
    return FillAndAnnounce(this, NewDimAli(), p1, p2, textPoint, 0.0, textOverride);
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
