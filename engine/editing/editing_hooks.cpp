// What the entity classes reach of the geometry editing through hooks.
#include "editing/editing_hooks.h"

#include "database/entity.h"
#include "entities/blockref/block_ref.h"

void RegisterEditingHooks() {
    SetBlockRefIntersectionFinder([](const VzDbEntity& a, const VzDbEntity& b, const CGeLine& pick, CGePoint& out) {
        return a.NearestIntersection(b, pick, out);
    });
}
