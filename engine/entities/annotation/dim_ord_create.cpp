// The block's ordinate dimension creators.
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/annotation/dim_ord.h"

// Creates ordinate dimensions in a block: NewDimOrd gives one the current style, and AddDimOrd
// also fills it in and announces it.
VzDbDimOrd* VzDbBlock::NewDimOrd() {
    auto* dim = static_cast<VzDbDimOrd*>(NewEntityOfType(this, kEntTypeDimOrd));
    if (dim)
        dim->StoreCurrentDimStyle();
    return dim;
}

VzDbDimOrd* VzDbBlock::AddDimOrd(const CGePoint& defPoint, const CGePoint& leaderEnd, bool xDatum) {
    VzDbDimOrd* dim = nullptr;
    {
        VzQuietSetterScope quiet(this);
        dim = NewDimOrd();
        if (!dim)
            return nullptr;
        // Axis first, then point, then leader end: the snap is measured from DP along the chosen
        // axis.
        dim->SetAxis(xDatum);
        dim->SetDefPoint(defPoint);
        dim->SetTextPos(leaderEnd, -1.0);
    }
    AnnounceEntity(dim);
    return dim;
}
