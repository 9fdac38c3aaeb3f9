// The block's creators of diametric and radial dimensions.
#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "entities/annotation/dim_radial.h"

namespace {

// Centre, radius point and text point (the text placed without snapping), then the override, quietly;
// then the dimension is recomputed and announced.
template <class Dim>
Dim* FillRadial(VzDbBlock& block, Dim* dim, const CGePoint& center, const CGePoint& radiusPoint,
                const CGePoint& textPoint, std::u16string_view text) {
    {
        // The inner block ends this scope before AnnounceEntity below, so the setters and Update
        // run under it while the announcement runs after it has closed.
        VzQuietSetterScope quiet(&block);
        if (!dim)
            return nullptr;
        // The text point must come last: the centre and radius setters both carry the text along
        // at its old distance from the radius point.
        dim->SetCenter(center);
        dim->SetRadiusPoint(radiusPoint);
        // A snap distance of 0.0 skips the snapping; a negative one would pick the style's
        // default. The radius point turns onto the ray to the text: centre (0,0), radius point
        // (5,0) and text (0,8) leave the radius point at (0,5).
        dim->SetTextPos(textPoint, 0.0);
        if (!text.empty())
            dim->SetTextOverride(text);
        dim->Update();
    }
    block.AnnounceEntity(dim);
    return dim;
}

}  // namespace

VzDbDimDia* VzDbBlock::NewDimDia() {
    auto* dim = static_cast<VzDbDimDia*>(NewEntityOfType(this, kEntTypeDimDia));
    if (dim)
        dim->StoreCurrentDimStyle();
    return dim;
}

VzDbDimRad* VzDbBlock::NewDimRad() {
    auto* dim = static_cast<VzDbDimRad*>(NewEntityOfType(this, kEntTypeDimRad));
    if (dim)
        dim->StoreCurrentDimStyle();
    return dim;
}

VzDbDimDia* VzDbBlock::AddDimDia(const CGePoint& center, const CGePoint& radiusPoint, const CGePoint& textPoint,
                                 std::u16string_view text) {
    // Tested before NewDimDia runs, so a refused point leaves no half-filled dimension in the
    // block.
    if (!IsFinitePoint(center) || !IsFinitePoint(radiusPoint) || !IsFinitePoint(textPoint))
        return nullptr;
    return FillRadial(*this, NewDimDia(), center, radiusPoint, textPoint, text);
}

VzDbDimRad* VzDbBlock::AddDimRad(const CGePoint& center, const CGePoint& radiusPoint, const CGePoint& textPoint,
                                 std::u16string_view text) {
    if (!IsFinitePoint(center) || !IsFinitePoint(radiusPoint) || !IsFinitePoint(textPoint))
        return nullptr;
    return FillRadial(*this, NewDimRad(), center, radiusPoint, textPoint, text);
}
