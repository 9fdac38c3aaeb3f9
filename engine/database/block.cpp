/*
 * Keeps the entities of one block in an ordered list, together with indexes by id, by user key and
 * for attribute definitions, and works out the block's extents and unit scale from them. Adding
 * runs through LinkEntity, which stamps the list position and fills the indexes; every physical
 * deletion runs through DestroyMembers, which clears outside pointers before freeing. The key and
 * attribute indexes depend on list order, so a reorder marks them stale and the next look-up
 * rebuilds them. Erased entities stay in the list until they are destroyed, so look-ups and totals
 * have to test for them.
 */
#include "database/block.h"

#include <algorithm>
#include <unordered_set>

#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/filling.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/notify.h"
#include "database/undo.h"
#include "foundation/geometry/ge_box.h"

VzDbBlock::VzDbBlock(VzDrawing* drawing, uint8_t blockKind)
    : VzDbTableRecord(drawing, kVzRecBlock),
      liveMark_(this, VzLiveKind::Block),
      kind(blockKind),
      selection(this) {
    if (kind == kVzBlockModel || kind == kVzBlockLayout)
        page = new VzLayoutPage(kind == kVzBlockLayout);
    // A layout shows its sheet until it holds anything.
    if (kind == kVzBlockLayout) {
        // The view rectangle is set along with the extents, so a new layout opens on its whole
        // sheet.
        extents = page->GetPaperRect();
        viewRect = extents;
    }
}

VzDbBlock::~VzDbBlock() {
    // The entities go first, while the selection, the drawing's undo records and the block's own
    // indexes can still be told to forget them.
    DestroyAllEntities();
    selection.Clear();
    if (VzDrawing* drawing = GetDrawing())
        drawing->undo.ForgetBlock(this);
    ForgetEventObject(this);
    delete page;
}

bool IsBlockHandle(const CQyObject* object) {
    return object && object->tag == kQyTagTableRecord && object->type == kVzRecBlock;
}

// ---- adding ----

void VzDbBlock::LinkEntity(VzDbEntity* e) {
    entities_.Append(e);
    e->listed_ = true;
    // The stamp must be set before IndexKey, which uses it as the map key. Stamps rise along the
    // list, so a new entity belongs at the end of each ordered index.
    e->orderStamp_ = nextStamp_++;
    ++entityCount_;
    if (e->type == kEntTypeClipRect)
        ++clipRectCount_;
    IndexId(e);
    IndexKey(e);
    NoteEntityChanged(e);  // the spatial index tests it until its next rebuild
}

// Returns null without taking the entity when it is null, already listed, owned by another block
// or would make the block contain itself; it then stays with the caller. On success the block owns
// it and deletes it later.
VzDbEntity* VzDbBlock::AddEntity(VzDbEntity* e) {
    if (!e || e->listed_ || (e->owner && e->owner != this))
        return nullptr;
    if (VzDbBlock* referenced = e->ReferencedBlock()) {
        if (!CanReferenceBlock(referenced))
            return nullptr;  // the block would draw itself
        referenced->MarkReferenced();
    }
    e->owner = this;
    VzDrawing* drawing = GetDrawing();
    if (!drawing) {
        // A temporary block of a dialog preview: no ids, no current settings to stamp.
        LinkEntity(e);
        e->flags |= kEntChanged;
        return e;
    }
    // The id is taken before linking because LinkEntity files the entity under its key.
    e->key = drawing->TakeNextId();
    LinkEntity(e);

    VzEventsOffScope eventsOff;
    e->SetLayer(drawing->Layers().CurrentLayer());
    e->SetLinetype(static_cast<VzDbLinetype*>(drawing->Linetypes().GetCurrent()));
    // A scale outside this range is not stamped, and the entity keeps the one it was created with.
    // The line weight below is handled the same way, and its limits also keep the cast to 16 bits
    // from overflowing.
    if (drawing->ltScale >= 0.001 && drawing->ltScale <= 1000.0)
        e->ltScale = static_cast<float>(drawing->ltScale);
    // The current settings are stamped as the entity's first values: no change to announce or undo.
    e->color = drawing->color;
    if (drawing->lineWeight >= -3 && drawing->lineWeight <= 32500)
        e->lineWeight = static_cast<int16_t>(drawing->lineWeight);
    e->fillColor = drawing->fillColor;
    VzDbFillingTable& fillings = drawing->Fillings();
    // Only closed entities take the current filling; open ones get the table's none style.
    e->SetFilling(static_cast<VzDbFilling*>((e->flags & kEntClosed) ? fillings.GetCurrent() : fillings.NoneStyle()));
    if (e->type == kEntTypeBlockRef)
        flags |= kVzBlockHasRefs;
    else if (e->type == kEntTypeAttdef)
        flags |= kVzBlockHasAttdefs;
    e->flags |= kEntChanged;
    return e;
}

// Unlike AddEntity, this keeps the entity's own id, layer and other properties, and sets neither
// the changed flag nor the block's reference and attribute flags. Ids may therefore repeat, which
// IndexId allows for.
VzDbEntity* VzDbBlock::AppendLoadedEntity(VzDbEntity* e) {
    if (!e || e->listed_ || (e->owner && e->owner != this))
        return nullptr;
    e->owner = this;
    LinkEntity(e);
    return e;
}

void VzDbBlock::AnnounceEntity(VzDbEntity* e) {
    // EditMark is a one-shot switch: it silences the announcement of one entity and clears itself.
    if (EditMark) {
        EditMark = false;
        return;
    }
    if (!IsMember(e))
        return;
    NotifyEntityAdded(GetDrawing(), e, false);
}

// ---- indexes ----

void VzDbBlock::IndexId(VzDbEntity* e) {
    // The index holds one entity per id, and duplicateIds_ counts the further holders: three
    // entities with the same id make one index entry and a count of 2.
    if (!idIndex_.Insert(e))
        ++duplicateIds_[e->key];
}

// The id is passed separately because the entity's key may already have changed. When the indexed
// holder of a shared id leaves, the id goes into rescan so that the caller can find a successor
// with RescanIds.
void VzDbBlock::UnindexId(VzDbEntity* e, uint64_t id, std::vector<uint64_t>& rescan) {
    const auto dup = duplicateIds_.find(id);
    if (idIndex_.Erase(id, e)) {
        // Another holder of the id takes its place in the index.
        if (dup != duplicateIds_.end())
            rescan.push_back(id);
        return;
    }
    // `e` is one of the extra holders the index does not hold.
    if (dup != duplicateIds_.end() && --dup->second == 0)
        duplicateIds_.erase(dup);
}

void VzDbBlock::RescanIds(const std::vector<uint64_t>& ids) {
    // One walk of the list serves all the ids. The first holder in list order that is not doomed
    // moves into the index, so the count of further holders drops by one and its entry goes at
    // zero.
    if (ids.empty())
        return;
    std::unordered_set<uint64_t> wanted(ids.begin(), ids.end());
    for (CQyObject* item = entities_.GetFirst(); item && !wanted.empty(); item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->doomed_ || !wanted.count(e->key))
            continue;
        wanted.erase(e->key);
        idIndex_.Assign(e);
        const auto dup = duplicateIds_.find(e->key);
        if (dup != duplicateIds_.end() && --dup->second == 0)
            duplicateIds_.erase(dup);
    }
}

void VzDbBlock::IndexKey(VzDbEntity* e) {
    if (orderStale_)
        return;  // a stale key index is rebuilt as a whole at its next use
    if (e->type == kEntTypeAttdef)
        attdefIndex_.emplace_hint(attdefIndex_.end(), e->orderStamp_, e);
    if (e->userKey == 0)
        return;
    KeyBucket& bucket = keyIndex_[e->userKey];
    // The hint suits the usual append. When an entity from the middle of the list changes its key,
    // the map still places it by its stamp.
    bucket.emplace_hint(bucket.end(), e->orderStamp_, e);
}

void VzDbBlock::UnindexKey(VzDbEntity* e) {
    if (orderStale_)
        return;
    if (e->type == kEntTypeAttdef)
        attdefIndex_.erase(e->orderStamp_);
    if (e->userKey == 0)
        return;
    const auto it = keyIndex_.find(e->userKey);
    if (it == keyIndex_.end())
        return;
    it->second.erase(e->orderStamp_);
    if (it->second.empty())
        keyIndex_.erase(it);
}

// The entity must already carry its new key: the rescan for the old id would otherwise pick this
// same entity as the successor.
void VzDbBlock::OnEntityIdChanged(VzDbEntity* e, uint64_t oldId) {
    std::vector<uint64_t> rescan;
    UnindexId(e, oldId, rescan);
    RescanIds(rescan);
    IndexId(e);
}

void VzDbBlock::OnUserKeyChanged(VzDbEntity* e, int32_t oldKey) {
    if (orderStale_)
        return;
    const int32_t now = e->userKey;
    // UnindexKey finds the bucket through userKey, so the old key is put back for that call and
    // the new one restored before indexing again.
    e->userKey = oldKey;
    UnindexKey(e);
    e->userKey = now;
    IndexKey(e);
}

// Const because it only rebuilds derived data. Stamps restart at 1 in list order, so three
// entities get 1, 2 and 3 and nextStamp_ becomes 4.
void VzDbBlock::RefreshOrder() const {
    keyIndex_.clear();
    attdefIndex_.clear();
    uint64_t stamp = 1;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        e->orderStamp_ = stamp++;
        if (e->type == kEntTypeAttdef)
            attdefIndex_.emplace_hint(attdefIndex_.end(), e->orderStamp_, e);
        if (e->userKey != 0) {
            KeyBucket& bucket = keyIndex_[e->userKey];
            bucket.emplace_hint(bucket.end(), e->orderStamp_, e);
        }
    }
    nextStamp_ = stamp;
    orderStale_ = false;
}

// The indexes are dropped before the caller touches the order, and while they are stale IndexKey
// and UnindexKey do nothing. Any later look-up that needs them calls RefreshOrder, so the
// reordering has to be finished before one is made.
CQyList& VzDbBlock::EntitiesForReorder() {
    orderStale_ = true;
    keyIndex_.clear();
    attdefIndex_.clear();
    return entities_;
}

const std::map<uint64_t, VzDbEntity*>& VzDbBlock::AttdefsInListOrder() const {
    if (orderStale_)
        RefreshOrder();
    return attdefIndex_;
}

// ---- look-ups ----

bool VzDbBlock::IsMember(const VzDbEntity* e) const { return e && e->owner == this && e->listed_; }

VzDbEntity* VzDbBlock::FindEntityById(uint64_t id) const {
    if (!duplicateIds_.empty() && duplicateIds_.count(id)) {
        // Several entities carry the id (a damaged file): the first in list order, as a walk finds it.
        for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
            if (item->key == id)
                return static_cast<VzDbEntity*>(item);
        }
        return nullptr;
    }
    return idIndex_.Find(id);
}

VzDbEntity* VzDbBlock::FindEntityByKey(int32_t key) const {
    // Entities without a user key are not in keyIndex_, so key 0 is answered by walking the list
    // to the first live one.
    if (key == 0) {
        for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
            auto* e = static_cast<VzDbEntity*>(item);
            if (e->userKey == 0 && !e->IsErased())
                return e;
        }
        return nullptr;
    }
    if (orderStale_)
        RefreshOrder();
    const auto it = keyIndex_.find(key);
    if (it == keyIndex_.end())
        return nullptr;
    // A bucket is sorted by stamp, so the first live entity found is also the first in list order.
    for (const auto& [stamp, e] : it->second) {
        if (!e->IsErased())
            return e;
    }
    return nullptr;
}

VzDbEntity* VzDbBlock::FirstEntity() const { return static_cast<VzDbEntity*>(entities_.GetFirst()); }

VzDbEntity* VzDbBlock::LastEntity() const { return static_cast<VzDbEntity*>(entities_.GetLast()); }

VzDbEntity* VzDbBlock::NextEntity(const VzDbEntity* e) const {
    return static_cast<VzDbEntity*>(entities_.GetNext(e));
}

// Walks the whole list, since entityCount_ includes erased entities. HasLiveEntity stops at the
// first hit and is cheaper for a yes or no.
size_t VzDbBlock::LiveEntityCount() const {
    size_t n = 0;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        if (!static_cast<VzDbEntity*>(item)->IsErased())
            ++n;
    }
    return n;
}

bool VzDbBlock::HasLiveEntity() const {
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem())
        if (!static_cast<VzDbEntity*>(item)->IsErased())
            return true;
    return false;
}

// AddEntity only ever sets this flag. Here it is worked out afresh, so it clears once the last
// live block reference is gone.
void VzDbBlock::MarkHeldReferences() {
    bool held = false;
    for (CQyObject* item = entities_.GetFirst(); item && !held; item = item->GetNextItem()) {
        const auto* e = static_cast<const VzDbEntity*>(item);
        held = e->type == kEntTypeBlockRef && !e->IsErased();
    }
    flags = held ? (flags | kVzBlockHasRefs) : (flags & ~kVzBlockHasRefs);
}

// ---- the one physical deletion path ----

size_t VzDbBlock::DestroyMembers(std::span<VzDbEntity* const> members) {
    if (members.empty())
        return 0;
    DropPickIndex();  // the spatial index holds entity pointers
    entityGrid.Free();  // and so does the entity grid
    // Nothing may keep a pointer to what is freed: the undo records (and through them the event records),
    // the selection and the block's own links forget the entities first.
    if (VzDrawing* drawing = GetDrawing())
        drawing->undo.ForgetEntities(members);
    else
        ForgetEventEntities(members);
    selection.ForgetEntities(members);

    std::vector<uint64_t> rescan;
    VzDrawing* owningDrawing = GetDrawing();
    // When every member goes (a cleared block), the indexes are emptied at once: taking each entity out
    // of them one by one would touch the whole of each table in a scattered order.
    const bool all = members.size() == entityCount_;
    for (VzDbEntity* e : members) {
        if (e == currentTin)
            currentTin = nullptr;
        if (owningDrawing && e == owningDrawing->CurrentClipRect())  // the active clip rectangle
            owningDrawing->SetCurrentClipRect(nullptr);
        if (all)
            continue;
        UnindexId(e, e->key, rescan);
        UnindexKey(e);
    }
    if (all) {
        idIndex_.Empty();
        duplicateIds_.clear();
        keyIndex_.clear();
        attdefIndex_.clear();
    }
    // The doomed entities are still in the list at this point and are skipped by their mark. After
    // a full clear there is nothing to rescan and the call returns at once.
    RescanIds(rescan);
    for (VzDbEntity* e : members) {
        entities_.Detach(e);
        e->listed_ = false;
        --entityCount_;
        if (e->type == kEntTypeClipRect)
            --clipRectCount_;
        delete e;
    }
    return members.size();
}

size_t VzDbBlock::DestroyEntities(std::span<VzDbEntity* const> doomed) {
    std::vector<VzDbEntity*> members;
    members.reserve(doomed.size());
    for (VzDbEntity* e : doomed) {
        // Strangers and nulls are skipped, and the mark also removes repeats: {a, a, b} yields two
        // members, because the second a is already doomed. The entities are read here, so the
        // pointers must still be valid.
        if (IsMember(e) && !e->doomed_) {
            e->doomed_ = true;
            members.push_back(e);
        }
    }
    return DestroyMembers(members);
}

// Null or an entity of another block destroys nothing and gives false.
bool VzDbBlock::DestroyEntity(VzDbEntity* e) {
    VzDbEntity* one[1] = {e};
    return DestroyEntities(one) == 1;
}

// Takes erased entities too, so the member count equals entityCount_ and DestroyMembers empties
// the indexes in one go.
size_t VzDbBlock::DestroyAllEntities() {
    std::vector<VzDbEntity*> members;
    members.reserve(entityCount_);
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        e->doomed_ = true;
        members.push_back(e);
    }
    return DestroyMembers(members);
}

size_t VzDbBlock::DestroyErasedEntities() {
    std::vector<VzDbEntity*> members;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->IsErased()) {
            e->doomed_ = true;
            members.push_back(e);
        }
    }
    return DestroyMembers(members);
}

bool VzDbBlock::RemoveLastEntity() {
    VzDbEntity* last = LastEntity();
    if (!last)
        return false;
    // The id is copied first, because the entity is freed by the time it is compared. If the
    // entity had id 42 and nextId is still 42, nextId goes back to 41.
    const uint64_t id = last->key;
    if (!DestroyEntity(last))
        return false;
    // The id goes back only when it was the last one given out; otherwise a later object would take an id
    // that is still in use.
    VzDrawing* drawing = GetDrawing();
    if (drawing && drawing->nextId > 0 && drawing->nextId == id)
        --drawing->nextId;
    return true;
}

// ---- extents ----

namespace {

// Clip rectangles and construction lines never stretch the extents, and erased entities no longer
// count.
bool CountsForExtents(const VzDbEntity* e) {
    return !e->IsErased() && e->type != kEntTypeClipRect && e->type != kEntTypeXline;
}

bool SameBox(const CGeLine& a, const CGeLine& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

}  // namespace

CGeLine VzDbBlock::GetDisplayExtents() const {
    // An empty box would give a view nothing to show, so a square of 100 by 100 units at the
    // origin stands in; extents itself stays zero.
    return extents.IsAllZero() ? CGeLine{0.0, 0.0, 100.0, 100.0} : extents;
}

// Recomputes changed entities and gathers the extents from nothing. Hidden entities and layers
// that are off are counted here, unlike in the full pass of UpdateExtents.
void VzDbBlock::Update() {
    const CGeLine before = extents;
    extents = CGeLine{};
    upToDate = true;
    bool first = true;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (!CountsForExtents(e))
            continue;
        if (e->IsChanged()) {
            e->Update();
            // An entity may still be marked changed after its own update, and then the block does
            // not count as up to date either.
            if (e->IsChanged())
                upToDate = false;
        }
        BoxGather(extents, e->extents, first);
    }
    VzDrawing* drawing = GetDrawing();
    if (!SameBox(before, extents))
        FireExtents(drawing, this);
    if (!HasViewRect())
        viewRect = GetDisplayExtents();
}

// With an entity, only its box is brought in and the list is not walked. With null, the extents
// are gathered again from the boxes the entities already hold, without updating any of them.
void VzDbBlock::UpdateExtents(const VzDbEntity* entity) {
    const CGeLine before = extents;
    VzDrawing* drawing = GetDrawing();
    if (entity) {
        if (entity->type != kEntTypeClipRect && entity->type != kEntTypeXline) {
            if (extents.IsAllZero() || entities_.IsEmpty() || entity == FirstEntity())
                extents = entity->extents;
            else
                BoxMerge(extents, entity->extents);
        }
    } else {
        const bool offLayersCount = drawing && drawing->extentsWithOffLayers;
        extents = CGeLine{};
        bool first = true;
        for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
            auto* e = static_cast<VzDbEntity*>(item);
            if (!CountsForExtents(e) || (e->flags & kEntHidden))
                continue;
            // Entities on a layer that is off are left out unless the drawing asks for them; one
            // without a layer always counts.
            if (!offLayersCount && e->GetLayer() && !e->GetLayer()->IsOn())
                continue;
            BoxGather(extents, e->extents, first);
        }
    }
    if (!SameBox(before, extents))
        FireExtents(drawing, this);
    if (!HasViewRect())
        viewRect = GetDisplayExtents();
    // The model centre is set only while its scale is not positive, and setting the scale to 1
    // keeps later calls from moving it. Extents from (0, 0) to (200, 100) give the centre (100,
    // 50).
    if (kind == kVzBlockModel && drawing && !(drawing->modelCentreScale > 0.0)) {
        drawing->modelCentre = CGePoint{(extents.x1 + extents.x2) / 2.0, (extents.y1 + extents.y2) / 2.0};
        drawing->modelCentreScale = 1.0;
    }
}

// ---- units ----

namespace {

// Metres per unit of the length unit codes 0..20 (0: unitless, never used in a ratio).
constexpr double kMetresPerUnit[21] = {0.0,    0.0254,  0.3048, 1609.344, 0.001,      0.01,    1.0,
                                       1000.0, 2.54e-8, 2.54e-5, 0.914,   1e-10,      1e-9,    1e-6,
                                       0.1,    10.0,    100.0,  1e9,      1.49598e11, 9.461e15, 3.0857e16};

}  // namespace

// Only a definition has units of its own: the model follows the drawing, and a layout is fixed at
// code 4, which is 0.001 metres in the table above. Other kinds are unitless.
int32_t VzDbBlock::GetUnits() const {
    switch (kind) {
    case kVzBlockDefinition:
        return units;
    case kVzBlockModel: {
        const VzDrawing* drawing = GetDrawing();
        return drawing ? drawing->units.drawingUnits : 0;
    }
    case kVzBlockLayout:
        return 4;
    default:
        return 0;
    }
}

void VzDbBlock::SetUnits(int32_t code) {
    // Other kinds of block and codes outside the table are ignored, and the old value stays.
    if (kind == kVzBlockDefinition && code >= 0 && code <= 20)
        units = code;
}

double VzDbBlock::GetUnitsFactor() const {
    const VzDrawing* drawing = GetDrawing();
    const int32_t d = drawing ? drawing->units.drawingUnits : 0;
    const int32_t b = units;
    // Equal, unitless or out-of-range codes scale by 1, which also keeps the zero entry of the
    // table out of the division.
    if (b == d || b <= 0 || d <= 0 || b > 20 || d > 20)
        return 1.0;
    // Block code 1 in a drawing of code 4 gives 0.0254 / 0.001 = 25.4.
    return kMetresPerUnit[b] / kMetresPerUnit[d];
}

int32_t VzDbBlock::MaxClipRectNumber() const {
    // Numbers below 0 (set through the property or read from a file) do not count: the numbers handed out
    // start at 1, and a negative one must not make the next number wrap round to 0 or below.
    int32_t highest = 0;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        const auto* e = static_cast<const VzDbEntity*>(item);
        // With live rectangles numbered 3 and 5 and an erased one numbered 9, the result is 5;
        // with none it is 0.
        if (e->type == kEntTypeClipRect && !e->IsErased())
            highest = std::max(highest, e->GetClipNumber());
    }
    return highest;
}
