/*
 * Keeps a block's selected entities in the order they were picked, together with the grips shown
 * on them. The node list holds the order, the map leads from an entity to its node, and a flag on
 * the entity says whether it is selected; AddRemove changes all three together. A changed set
 * draws a new stamp from the engine-wide counter, which tells holders of a cursor that their
 * position is void. BuildGrips refills the grip list from scratch, with frame grips or with grips
 * of each entity, as the settings and frame mode decide.
 */
#include "database/selection.h"

#include <limits>
#include <unordered_set>

#include "database/block.h"
#include "database/entity.h"
#include "database/selection_settings.h"

VzEntPtr::VzEntPtr(VzDbEntity* e) : CQyObject(e ? e->key : 0), entity(e) {}

// With kind 2, a grip size of 4 and 0.5 drawing units per pixel, the marker lies (4 + 12) * 0.5 =
// 8 units from the point along `angle`.
CGePoint VzGrip::GetMarkerPoint(double pixelSize, int32_t gripSize) const {
    double pixels = 0.0;
    switch (kind) {
    case 1: pixels = 32.0; break;
    case 2: pixels = gripSize + 12.0; break;
    case 3: pixels = gripSize + 25.0; break;
    case 7: pixels = gripSize + 10.0; break;
    default: return point;
    }
    CGePoint marker = point;
    marker.MovePolar(angle, pixels * pixelSize);
    return marker;
}

namespace {
VzSelectionState g_selectionState;
}

VzSelectionState& EngineSelectionState() { return g_selectionState; }

// Counting starts at 1, so the initial cursor stamp of 0 matches no stamp drawn here.
void VzSelection::Touch() { stamp = EngineSelectionState().nextStamp++; }

const CQyObject* VzSelection::NodeOf(const VzDbEntity* entity) const {
    const auto found = nodes.find(entity);
    return found == nodes.end() ? nullptr : found->second;
}

bool VzSelection::AddRemove(VzDbEntity* entity, bool on) {
    if (!entity)
        return false;
    if (on) {
        if (entity->IsSelected() || !owner || !owner->IsMember(entity))
            return false;
        auto* node = new VzEntPtr(entity);
        entities.Append(node);
        nodes.emplace(entity, node);
        entity->SetSelectedFlag(true);
        Touch();
        return true;
    }
    if (!entity->IsSelected())
        return false;
    entity->SetSelectedFlag(false);
    const auto found = nodes.find(entity);
    if (found == nodes.end())
        return false;
    // Unlinking keeps the other nodes in their selection order.
    entities.Delete(found->second);
    // The map entry goes last because the node's address is read from it for the list deletion.
    nodes.erase(found);
    Touch();
    return true;
}

bool VzSelection::Select(VzDbEntity* entity, bool on) {
    if (!AddRemove(entity, on))
        return false;
    if (!on)
        DropGripsOf(entity);
    return true;
}

void VzSelection::Clear() {
    // The flags are cleared through the nodes, so this has to come before the list frees them. It
    // also reads every selected entity, so entities about to be freed must go through
    // ForgetEntities first.
    for (CQyObject* node = entities.GetFirst(); node; node = node->GetNextItem())
        static_cast<VzEntPtr*>(node)->entity->flags &= ~(kEntSelected | kEntSelState);
    entities.Clear();
    nodes.clear();
    ClearGrips();
    gripsStale = false;
    frameMode = false;
    Touch();
}

void VzSelection::ForgetEntities(std::span<VzDbEntity* const> freed) {
    // Only selected entities have nodes or grips, so entities that are not selected cost one flag test.
    std::unordered_set<const VzDbEntity*> selected;
    for (VzDbEntity* e : freed) {
        if (!e || !e->IsSelected())
            continue;
        e->flags &= ~(kEntSelected | kEntSelState);
        if (const auto found = nodes.find(e); found != nodes.end()) {
            entities.Delete(found->second);
            nodes.erase(found);
        }
        selected.insert(e);
    }
    if (selected.empty())
        return;
    Touch();
    if (gripCount == 0)
        return;
    // Null is not put into `selected`, so frame grips, whose entity is null, stay. The next node
    // is read before the deletion frees the current one.
    for (CQyObject* node = grips.GetFirst(); node;) {
        CQyObject* following = node->GetNextItem();
        if (selected.count(static_cast<VzGrip*>(node)->entity)) {
            grips.Delete(node);
            --gripCount;
        }
        node = following;
    }
}

// A null entity would match the frame grips; Select calls this only after AddRemove has accepted
// the entity, which rules null out.
void VzSelection::DropGripsOf(const VzDbEntity* entity) {
    for (CQyObject* node = grips.GetFirst(); node;) {
        CQyObject* following = node->GetNextItem();
        if (static_cast<VzGrip*>(node)->entity == entity) {
            grips.Delete(node);
            --gripCount;
        }
        node = following;
    }
}

void VzSelection::AppendGrip(VzDbEntity* entity, int32_t index, const VzGrip& record, bool locked) {
    auto* grip = new VzGrip;
    grip->entity = entity;
    grip->index = index;
    grip->point = record.point;
    grip->basePoint = record.basePoint;
    grip->kind = record.kind;
    grip->angle = record.angle;
    grip->value = record.value;
    grip->picked = 0;
    grip->locked = locked ? 1 : 0;
    grip->tag = record.tag;
    grips.Append(grip);
    ++gripCount;
}

void VzSelection::AppendFrameGrips() {
    CGeLine box;
    if (owner)
        owner->GetSelBounds(box);
    const double cx = (box.x1 + box.x2) / 2.0;
    const double cy = (box.y1 + box.y2) / 2.0;
    struct Spot {
        double x, y;
        uint8_t kind;
    };
    // For a box from (0, 0) to (10, 4), grips 0 and 1 both lie at (5, 2), grip 2 at (0, 0), grip 4
    // at (0, 4), grip 6 at (10, 4) and grip 9 at (5, 0). Grip 1 is of kind 1, so its marker is
    // drawn 32 pixels away from grip 0.
    const Spot spots[10] = {
        {cx, cy, 0},          {cx, cy, 1},          {box.x1, box.y1, 0}, {box.x1, cy, 0},
        {box.x1, box.y2, 0},  {cx, box.y2, 0},      {box.x2, box.y2, 0}, {box.x2, cy, 0},
        {box.x2, box.y1, 0},  {cx, box.y1, 0},
    };
    for (int32_t i = 0; i < 10; ++i) {
        VzGrip record;
        record.point = CGePoint{spots[i].x, spots[i].y};
        record.basePoint = record.point;
        record.kind = spots[i].kind;
        AppendGrip(nullptr, i, record, false);
    }
}

void VzSelection::RefreshGrips() {
    if (gripsStale)
        BuildGrips(false);
}

void VzSelection::BuildGrips(bool frameRequest) {
    ClearGrips();
    AppendGrips(frameRequest);
    // An entity brought up to date while its grips were read (its box set again) changed nothing they show.
    gripsStale = false;
}

void VzSelection::AppendGrips(bool frameRequest) {
    const VzSelSettings& settings = EngineSelSettings();
    // A frame request made while grips are off is dropped and does not switch frame mode on.
    if (!settings.enableGrips)
        return;
    if (frameRequest)
        frameMode = true;
    if (frameMode) {
        AppendFrameGrips();
        return;
    }
    // With the default limit of 10, ten selected entities show grips and eleven show none. Frame
    // mode has returned above, so the limit does not apply to it.
    if (nodes.empty() || static_cast<int64_t>(nodes.size()) > settings.gripEntityLimit)
        return;

    // One record serves every call of every entity, zeroed once: an entity writes the fields its grip
    // kinds use.
    VzGrip record;
    for (CQyObject* node = entities.GetFirst(); node; node = node->GetNextItem()) {
        VzDbEntity* entity = static_cast<VzEntPtr*>(node)->entity;
        if (AppendVertexGripsDirect(entity))
            continue;
        const bool locked = entity->IsLayerLocked();
        // The upper bound keeps the index from overflowing if an entity answers true for every
        // number.
        for (int32_t i = 0; i < std::numeric_limits<int32_t>::max() && entity->GetGrip(i, record); ++i)
            AppendGrip(entity, i, record, locked);
    }
}

bool VzSelection::AppendVertexGripsDirect(const VzDbEntity* entity) {
    // A class with very many vertex grips (a large polyline) appends them without a call per grip.
    return entity->AppendGripsDirect(grips, gripCount);
}
