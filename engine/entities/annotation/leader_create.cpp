// The block's leader creators.
#include "database/block.h"
#include "database/entity_create.h"
#include "entities/annotation/leader.h"

// Gives the new leader the current dimension style at once, since Draw() leaves out the text of a
// leader without a style. Null when no entity could be made.
VzDbLeader* VzDbBlock::NewLeader() {
    auto* leader = static_cast<VzDbLeader*>(NewEntityOfType(this, kEntTypeLeader));
    if (leader)
        leader->StoreCurrentDimStyle();
    return leader;
}

VzDbLeader* VzDbBlock::AddLeader(std::u16string_view text, const CGePoint& textPoint, double landingDistance,
                                 const CGePoint& arrowPoint) {
    VzDbLeader* leader = nullptr;
    {
        // Quiet only inside the braces: the setters' single reports are dropped, and
        // AnnounceEntity() below runs after the scope has ended, with every value in place.
        VzQuietSetterScope quiet(this);
        leader = NewLeader();
        if (!leader)
            return nullptr;
        leader->SetStartPoint(arrowPoint);
        leader->SetLandingDist(landingDistance);
        leader->SetTextPoint(textPoint);
        leader->SetText(text);
    }
    AnnounceEntity(leader);
    return leader;
}
