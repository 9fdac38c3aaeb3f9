/*
 * Holds the state that drawing entities share and the rules for changing it: colours, fill, table
 * records, erasing, extended data and copies. A typical property setter compares with the stored
 * value, returns false if nothing changes, stores, and ends in ReportChanges, which tells the host
 * unless the owning block is quiet. The host may free the entity while it hears of a change, so
 * reporting comes last or is guarded by a live watch. Layer, linetype and filling are counted
 * references that change hands through SwapRecordRef. Copying is layered: CopyToBlock makes the
 * object, Clone adds the common state, and CopyToDrawing maps the records into another drawing.
 */
#include "database/entity.h"

#include <cmath>
#include <cstring>
#include <new>

#include "database/block.h"
#include "database/color_text.h"
#include "database/drawing.h"
#include "database/events.h"
#include "database/filling.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/notify.h"
#include "foundation/geometry/ge_box.h"

// One state shared by all entities, built on the first call. Its ownerOverride affects every
// entity constructed while it is set.
VzEntityState& EntityState() {
    static VzEntityState state;
    return state;
}

VzDbEntity::VzDbEntity(VzDbBlock* ownerBlock, uint64_t id, int16_t entityType)
    : CQyObject(id, entityType, kTag), liveMark_(this, VzLiveKind::Entity) {
    // A set override wins over the block passed in, so the new entity may belong to a different
    // block than its creator named.
    owner = EntityState().ownerOverride ? EntityState().ownerOverride : ownerBlock;
    if (entityType == kEntTypeText || entityType == kEntTypeMText || entityType == kEntTypeArcText)
        flags |= kEntTextClass;
}

VzDbEntity::~VzDbEntity() {
    // The records stay alive while entities refer to them; give the references back.
    SwapRecordRef(layer_, nullptr);
    SwapRecordRef(linetype_, nullptr);
    SwapRecordRef(filling_, nullptr);
}

// Moves the counts only; the caller must store the new pointer itself. The new record is held
// before the old one is released, and either may be null. Passing the same record twice leaves its
// count alone.
void VzDbEntity::SwapRecordRef(VzDbTableRecord* old, VzDbTableRecord* now) {
    if (old == now)
        return;
    if (now)
        now->AddRef();
    if (old)
        old->ReleaseRef();
}

VzDrawing* VzDbEntity::GetDrawing() const { return owner ? owner->GetDrawing() : nullptr; }

// An entity without an owner counts as quiet. Code that has seen false here may therefore use
// owner without a null check, as UpdateBoundedHatches does.
bool VzDbEntity::NotificationsSuppressed() const { return !owner || owner->NoNotify; }

// ---- reporting a change ----

bool VzDbEntity::ReportChanges(const VzPropChanges& changes) {
    // True means that the entity still exists, not that anything was sent: an empty list or a
    // quiet block gives true as well.
    if (changes.Empty() || NotificationsSuppressed())
        return true;
    // Fetched before the loop because finding the drawing reads the entity's owner.
    VzDrawing* drawing = GetDrawing();
    // Each notifier answers whether the entity outlived the host's procedure; once it did not, `this` is
    // freed and nothing of it is read again.
    for (size_t i = 0; i < changes.Count(); ++i)
        if (!NotifyEntProp(drawing, this, changes, i))
            return false;
    return true;
}

void VzDbEntity::UpdateBoundedHatches() {
    if ((flags & kEntHatchBoundary) && !NotificationsSuppressed())
        owner->UpdateAssocHatches(this);
}

// ---- slots with a base behaviour ----

VzDbEntity* VzDbEntity::CopyToBlock(VzDbBlock* block) const {
    (void)block;
    // The base has nothing to build a copy from. Clone passes this null on, so an entity class can
    // be cloned only if it supplies its own CopyToBlock.
    return nullptr;
}

bool VzDbEntity::HitTest(const CGeLine& pick, int mode1, int mode2) {
    (void)mode1, (void)mode2;
    // Without geometry of its own an entity is hit where its extents meet the rectangle.
    if (!(extentsSize > 0.0))
        return false;
    // Boxes that merely touch count as a hit: extents from 0 to 10 meet a pick from 10 to 12. The
    // test needs both boxes ordered, with x1 <= x2 and y1 <= y2.
    return extents.x1 <= pick.x2 && extents.x2 >= pick.x1 && extents.y1 <= pick.y2 && extents.y2 >= pick.y1;
}

// Ids below 5100 are the properties common to entities. This base refuses the higher ones, and the
// three property methods that follow split the ids the same way.
bool VzDbEntity::GetPropText(int32_t id, std::u16string& out) const {
    return id < 5100 ? GetBasePropText(id, out) : false;
}

bool VzDbEntity::SetPropText(int32_t id, std::u16string_view text) {
    return id < 5100 ? SetBasePropText(id, text) : false;
}

bool VzDbEntity::GetProp(int32_t id) { return id < 5100 ? GetBaseProp(id) : false; }

bool VzDbEntity::PutProp(int32_t id, int32_t kind) { return id < 5100 ? PutBaseProp(id, kind) : false; }

// ---- colours ----

uint32_t VzDbEntity::ColorFromCode(bool indexed, int32_t code) {
    // A direct colour keeps only its low 24 bits, so a code of -1 becomes 0xFFFFFF.
    if (!indexed)
        return static_cast<uint32_t>(code) & 0xFFFFFFu;
    // Index colours lie directly after kColorByBlock: code 7 gives kColorByBlock + 7.
    if (code >= 1 && code <= 255)
        return kColorByBlock + static_cast<uint32_t>(code);
    if (code == 256)
        return kColorByLayer;
    if (code == 259)
        return kColorBackground;
    // Code 0 ends here, and so does every other code without a meaning above, such as 257, 300 or
    // a negative one.
    return kColorByBlock;
}

// Common end of the colour and fill colour setters. The slot must be a member of this entity, and
// false means that it already held the value.
bool VzDbEntity::StoreColor(uint32_t& slot, uint32_t value, int32_t propId) {
    if (slot == value)
        return false;
    // Saved before the store, because the report needs the old value and slot is a reference into
    // the entity.
    const uint32_t old = slot;
    slot = value;
    // A hatch's colour and fill colour are one value.
    if (type == kEntTypeHatch) {
        color = value;
        fillColor = value;
    }
    flags |= kEntChanged;
    // Last use of the entity: the host may have freed it when this returns, so nothing after it
    // may read a member.
    ReportChanges(VzPropChanges().Int(propId, static_cast<int32_t>(old), static_cast<int32_t>(value)));
    return true;
}

bool VzDbEntity::SetColor(uint32_t value) { return StoreColor(color, value, kPropEntColor); }

bool VzDbEntity::SetColorCode(bool indexed, int32_t code) {
    return StoreColor(color, ColorFromCode(indexed, code), kPropEntColor);
}

bool VzDbEntity::SetColorText(std::u16string_view text) {
    uint32_t value = kColorByBlock;
    // Text that cannot be read leaves the colour untouched. The false is the same answer as for a
    // colour that was already set.
    if (!ColorFromText(value, text, true))
        return false;
    return StoreColor(color, value, kPropEntColor);
}

bool VzDbEntity::SetFillColor(uint32_t value) { return StoreColor(fillColor, value, kPropEntFillColor); }

bool VzDbEntity::SetFillColorCode(bool indexed, int32_t code) {
    return StoreColor(fillColor, ColorFromCode(indexed, code), kPropEntFillColor);
}

bool VzDbEntity::SetFillColorText(std::u16string_view text) {
    uint32_t value = kColorByBlock;
    if (!ColorFromText(value, text, true))
        return false;
    return StoreColor(fillColor, value, kPropEntFillColor);
}

bool VzDbEntity::SetFillAlpha(int32_t alpha) {
    // The value counts as unsigned: anything above 255, negative values included, is opaque 255.
    const uint32_t wide = static_cast<uint32_t>(alpha);
    const uint8_t value = wide > 255 ? 255 : static_cast<uint8_t>(wide);
    if (value == fillAlpha)
        return false;
    const uint8_t old = fillAlpha;
    fillAlpha = value;
    VzDrawing* drawing = GetDrawing();
    // The drawing learns that it holds transparency even while the block is quiet (loading, building).
    if (value != 0 && drawing)
        drawing->transparencyPresent = 1;
    ReportChanges(VzPropChanges().Int(kPropEntFillAlpha, old, value));
    return true;
}

// Writes the fill colour directly, without a report or the changed flag. Switching off acts only
// on a background fill and gives the foreground colour; the colour used before switching on is not
// remembered.
void VzDbEntity::SetFillBackground(bool on) {
    if (on) {
        fillColor = kColorBackground;
    } else if (fillColor == kColorBackground) {
        fillColor = kColorForeground;
    }
}

// ---- table records ----

bool VzDbEntity::SetFilling(VzDbFilling* record) {
    // Setting the same record again answers false, so the lookups by name and by serial return
    // false both for an unknown record and for one already in use.
    if (record == filling_)
        return false;
    SwapRecordRef(filling_, record);
    filling_ = record;
    return true;
}

bool VzDbEntity::SetFillingByName(std::u16string_view name) {
    VzDrawing* drawing = GetDrawing();
    if (name.empty() || !drawing)
        return false;
    auto* record = static_cast<VzDbFilling*>(drawing->Fillings().FindByName(name));
    return record && SetFilling(record);
}

bool VzDbEntity::SetFillingBySerial(int32_t serial) {
    VzDrawing* drawing = GetDrawing();
    if (!drawing)
        return false;
    auto* record = static_cast<VzDbFilling*>(drawing->Fillings().FindBySerial(static_cast<uint64_t>(serial)));
    return record && SetFilling(record);
}

bool VzDbEntity::HasFilling() const { return filling_ && !filling_->IsNone(); }

// Accepts null, which leaves the entity without a layer. Neither this nor SetLinetype reports the
// change or sets the changed flag.
void VzDbEntity::SetLayer(VzDbLayer* record) {
    SwapRecordRef(layer_, record);
    layer_ = record;
}

void VzDbEntity::SetLinetype(VzDbLinetype* record) {
    SwapRecordRef(linetype_, record);
    linetype_ = record;
}

// Unlike SetFillingByName, this answers true whenever the layer is found, even if the entity is
// already on it.
bool VzDbEntity::SetLayerByName(std::u16string_view name) {
    VzDrawing* drawing = GetDrawing();
    VzDbLayer* record = drawing ? drawing->Layers().FindLayer(name) : nullptr;
    if (!record)
        return false;
    SetLayer(record);
    return true;
}

bool VzDbEntity::SetLinetypeByName(std::u16string_view name) {
    VzDrawing* drawing = GetDrawing();
    VzDbLinetype* record = drawing ? drawing->Linetypes().FindLinetype(name) : nullptr;
    if (!record)
        return false;
    SetLinetype(record);
    return true;
}

bool VzDbEntity::SetLayerBySerial(int32_t serial) {
    VzDrawing* drawing = GetDrawing();
    auto* record =
        drawing ? static_cast<VzDbLayer*>(drawing->Layers().FindBySerial(static_cast<uint64_t>(serial))) : nullptr;
    if (!record)
        return false;
    SetLayer(record);
    return true;
}

bool VzDbEntity::SetLinetypeBySerial(int32_t serial) {
    VzDrawing* drawing = GetDrawing();
    auto* record = drawing ? static_cast<VzDbLinetype*>(
                                 drawing->Linetypes().FindBySerial(static_cast<uint64_t>(serial)))
                           : nullptr;
    if (!record)
        return false;
    SetLinetype(record);
    return true;
}

bool VzDbEntity::SetLtScale(double scale) {
    // Written as a positive range test so that NaN fails it too; both limits are accepted.
    if (!(scale >= 0.001 && scale <= 1000.0))
        return false;
    ltScale = static_cast<float>(scale);
    return true;
}

void VzDbEntity::SetKey(int32_t value) {
    if (value == userKey)
        return;
    const int32_t old = userKey;
    userKey = value;
    // The owner is told after the store and gets the old key, so it can find the entity under its
    // former value. An entity that is not listed has nothing to update.
    if (listed_ && owner)
        owner->OnUserKeyChanged(this, old);
}

void VzDbEntity::SetId(uint64_t id) {
    if (id == key)
        return;
    const uint64_t old = key;
    key = id;
    if (listed_ && owner)
        owner->OnEntityIdChanged(this, old);
    // Id 0 is not passed on to the drawing. Any other id is, even when the entity is not yet
    // listed in its block.
    if (VzDrawing* drawing = GetDrawing(); drawing && id != 0)
        drawing->ComputeNextId(id);
}

// ---- erasing ----

bool VzDbEntity::SetNoErase(bool on) {
    // An entity marked as not erasable should not stay erased, so switching the mark on restores
    // it first. SetErased in turn refuses to erase while the mark is set.
    const bool old = (flags & kEntNoErase) != 0;
    if (old == on)
        return false;
    if (on && IsErased()) {
        // Restored first, with reports of its own: the host may free the entity while it hears of them.
        const VzLiveWatch<VzDbEntity> watch(this, VzLiveKind::Entity);
        SetErased(false);
        // The restore did happen, so the answer is true although the entity is gone and the mark
        // can no longer be set.
        if (!watch.Get())
            return true;
    }
    flags = on ? (flags | kEntNoErase) : (flags & ~kEntNoErase);
    ReportChanges(VzPropChanges().Bool(kPropEntNoErase, old, on));
    return true;
}

bool VzDbEntity::SetErased(bool erase) {
    if (IsErased() == erase)
        return false;
    if (erase) {
        if (flags & kEntNoErase)
            return false;
        flags |= kEntErased;
    } else {
        flags &= ~kEntErased;
    }
    // Called even while the block is quiet; only the hatch update and the host's events below are
    // skipped then.
    ErasedChanged(erase);
    if (NotificationsSuppressed())
        return true;
    // The hatches this entity bounds let go of it and keep their last boundary.
    if (erase && (flags & kEntHatchBoundary) && owner)
        owner->UpdateAssocHatches(this);
    // Set up before the event, since only a watch that already exists can tell afterwards whether
    // the entity was freed.
    const VzLiveWatch<VzDbEntity> watch(this, VzLiveKind::Entity);
    const int32_t answer = FireEntErase(GetDrawing(), this, erase);
    // The host's procedure may have changed the database; never touch an entity it freed.
    VzDbEntity* alive = watch.Get();
    // A nonzero answer from the host holds back the property report only; the erased flag stays as
    // it was set.
    if (alive && answer == 0)
        alive->ReportChanges(VzPropChanges().Bool(kPropEntErased, !erase, erase));
    return true;
}

// ---- state queries ----

bool VzDbEntity::IsVisible() const {
    if (flags & (kEntErased | kEntHidden))
        return false;
    // Viewports ignore the state of their layer, and an entity without a layer counts as being on
    // a visible one.
    return type == kEntTypeViewport || !layer_ || layer_->IsOn();
}

// Not the exact opposite of IsVisible: the erased flag is not looked at, so an erased entity on a
// visible layer gives false in both.
bool VzDbEntity::IsHiddenOrOff() const {
    if (flags & kEntHidden)
        return true;
    return type != kEntTypeViewport && layer_ && !layer_->IsOn();
}

// A lock on the whole drawing counts for every entity in it, whatever its layer says.
bool VzDbEntity::IsLayerLocked() const {
    const VzDrawing* drawing = GetDrawing();
    if (drawing && drawing->locked)
        return true;
    return layer_ && layer_->IsLocked();
}

void VzDbEntity::SetExtents(const CGeLine& box) {
    extents = box;
    extentsSize = BoxDiagonal(box);
    if (owner)
        owner->NoteEntityChanged(this);  // keeps the block's pick index in step
}

void VzDbEntity::MarkChanged() {
    flags |= kEntChanged;
    if (owner)
        owner->NoteEntityChanged(this);  // its geometry no longer matches its box
}

// NaN and infinities are refused and the old value stays. The entity is marked before the report,
// so a host that reads it back sees the new state.
bool VzDbEntity::StoreChangedDouble(double& slot, int32_t propId, double value) {
    if (slot == value || !std::isfinite(value))
        return false;
    const double old = slot;
    slot = value;
    MarkChanged();
    ReportChanges(VzPropChanges().Double(propId, old, value));
    return true;
}

bool VzDbEntity::StoreOutlineDouble(double& slot, int32_t propId, double value, bool shapesOutline) {
    if (slot == value || !std::isfinite(value))
        return false;
    const double old = slot;
    slot = value;
    // While the block is quiet only the number is stored: no hatch update, no changed flag and no
    // note to the block. StoreChangedDouble differs here and marks the entity even then.
    if (NotificationsSuppressed())
        return true;
    if (shapesOutline)
        UpdateBoundedHatches();
    MarkChanged();
    ReportChanges(VzPropChanges().Double(propId, old, value));
    return true;
}

bool VzDbEntity::StoreByteValue(uint8_t& slot, int32_t propId, int32_t value) {
    if (slot == value)
        return false;
    const int32_t old = slot;
    slot = static_cast<uint8_t>(value);
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Int(propId, old, value));
    return true;
}

bool VzDbEntity::StoreChangedFlag(uint8_t& slot, int32_t propId, bool on) {
    // Any nonzero byte counts as on, so a slot holding 2 is not rewritten to 1 when it is switched
    // on again.
    if ((slot != 0) == on)
        return false;
    slot = on ? 1 : 0;
    MarkChanged();
    ReportChanges(VzPropChanges().Bool(propId, !on, on));
    return true;
}

// ---- extended data ----

bool VzDbEntity::SetXData(uint16_t id, uint16_t value, uint32_t length) {
    // The old data goes first, so any failure below leaves the entity with no extended data at
    // all.
    FreeXData();
    if (length < 1 || length > VzXData::kMaxLength)
        return false;
    auto record = std::unique_ptr<VzXData>(new (std::nothrow) VzXData);
    if (!record)
        return false;
    record->length = length;
    // The trailing parentheses zero the block; SetXDataText relies on this for its terminator.
    record->data.reset(new (std::nothrow) uint8_t[record->capacity()]());
    if (!record->data)
        return false;
    record->id = id;
    record->value = value;
    // Attached only once both allocations have succeeded, so xdata never points to a record
    // without a data block made here.
    xdata = std::move(record);
    flags |= kEntHasXData;
    return true;
}

bool VzDbEntity::CopyXData(const VzXData* source) {
    if (!source || !source->data) {
        FreeXData();
        return false;
    }
    // Must come before SetXData, which frees the current record and would destroy the source when
    // an entity is copied onto itself.
    if (source == xdata.get())
        return true;
    if (!SetXData(source->id, source->value, source->length))
        return false;
    std::memcpy(xdata->data.get(), source->data.get(), source->length);
    return true;
}

void VzDbEntity::FreeXData() {
    xdata.reset();
    flags &= ~kEntHasXData;
}

bool VzDbEntity::SetXDataText(std::u16string_view text) {
    // The stored length counts bytes with the terminator; texts too long for it are refused.
    const uint64_t bytes = 2 * (static_cast<uint64_t>(text.size()) + 1);
    if (bytes > VzXData::kMaxLength ||
        !SetXData(VzXData::kIdText, 0, static_cast<uint32_t>(bytes))) {
        FreeXData();
        return false;
    }
    std::memcpy(xdata->data.get(), text.data(), text.size() * sizeof(char16_t));
    // The terminator is already there: the block is zero-filled.
    return true;
}

bool VzDbEntity::GetXDataText(char16_t* buffer, size_t capacity) const {
    if (!buffer || !xdata || xdata->id != VzXData::kIdText)
        return false;
    // The capacity counts characters and must leave room for one more terminator after the stored
    // one. "AB", stored as 6 bytes, is refused at capacity 3 and needs 4.
    if (xdata->length >= 2 * static_cast<uint64_t>(capacity))
        return false;
    const size_t chars = xdata->length / 2;
    std::memcpy(buffer, xdata->data.get(), chars * sizeof(char16_t));
    // A stored text always ends with its terminator; one that does not (raw data under the text id) is
    // terminated here, within the capacity checked above.
    buffer[chars] = u'\0';
    return true;
}

bool VzDbEntity::SetXDataValue(uint16_t value) {
    if (!xdata)
        return false;
    xdata->value = value;
    return true;
}

// Copies as many bytes as SetXData was given as length, so the source must hold at least that
// many.
bool VzDbEntity::WriteXDataBytes(const void* source) {
    if (!xdata || !source)
        return false;
    std::memcpy(xdata->data.get(), source, xdata->length);
    return true;
}

// ---- copying ----

VzDbEntity* VzDbEntity::Clone(VzDbBlock* target, const VzCloneTransform* transform) const {
    // Without a target the copy goes into the entity's own block.
    if (!target)
        target = owner;
    if (!target)
        return nullptr;
    VzDbEntity* copy = CopyToBlock(target);
    if (!copy)
        return nullptr;
    copy->SetKey(0);
    // Records of another drawing are mapped by CopyToDrawing; a copy never points into a foreign drawing.
    if (target->GetDrawing() == GetDrawing()) {
        copy->SetLayer(layer_);
        copy->SetLinetype(linetype_);
        copy->SetFilling(filling_);
    }
    copy->ltScale = ltScale;
    copy->lineWeight = lineWeight;
    copy->color = color;
    copy->elevation = elevation;
    // Selection marks and the hatch boundary role stay with the original. The extended-data bit is
    // cleared too, because CopyXData sets it again once the copy has data of its own.
    copy->flags = (flags & ~(kEntSelected | kEntPickMark | kEntHatchBoundary | kEntHasXData)) | kEntChanged;
    copy->FreeXData();
    copy->extents = extents;
    copy->extentsSize = extentsSize;
    copy->fillColor = fillColor;
    copy->fillAlpha = fillAlpha;
    if (transform) {
        const CGePoint base{transform->baseX, transform->baseY};
        // Scaling and rotating about the base point leave that point in place, so the final move
        // brings it exactly onto the target. Moving first would make the base point wrong for the
        // other two steps.
        copy->Scale(base, transform->scaleX, transform->scaleY);
        copy->Rotate(base, transform->angle);
        copy->Move(CGePoint{transform->targetX - transform->baseX, transform->targetY - transform->baseY});
    }
    if (xdata)
        copy->CopyXData(xdata.get());
    return copy;
}

// Takes over the common state but no geometry, and resets the user key to 0. The records are
// shared as they are, so both entities should belong to the same drawing.
void VzDbEntity::CopyBaseFrom(const VzDbEntity& source, bool copyFlags, bool copyXData) {
    if (&source == this)
        return;
    SetKey(0);
    SetLayer(source.layer_);
    SetLinetype(source.linetype_);
    ltScale = source.ltScale;
    lineWeight = source.lineWeight;
    color = source.color;
    SetFilling(source.filling_);
    fillColor = source.fillColor;
    fillAlpha = source.fillAlpha;
    if (copyFlags) {
        // The extended-data bit follows the data this entity really has.
        flags = (source.flags & ~kEntHasXData) | (flags & kEntHasXData);
    }
    if (copyXData) {
        if (source.xdata)
            CopyXData(source.xdata.get());
        else
            FreeXData();
    }
    flags &= ~(kEntSelected | kEntPickMark);
    elevation = source.elevation;
}

void VzDbEntity::PassCommonTo(VzDbEntity& target) const {
    // Read before CopyBaseFrom replaces the flags, so that it can be put back when the two types
    // differ.
    const uint8_t targetClassByte = target.GetClassByte();
    target.CopyBaseFrom(*this, true, true);
    target.flags &= ~(kEntSelected | kEntSelState | kEntPickMark | kEntHatchBoundary);
    // The class's own flag byte means something only to its class.
    if (target.type != type)
        target.SetClassByte(targetClassByte);
}

VzDbEntity* VzDbEntity::CopyToDrawing(VzDbBlock* target) const {
    if (!target)
        return nullptr;
    VzDbEntity* copy = Clone(target, nullptr);
    if (!copy)
        return nullptr;
    // Clone resets the key to 0; a copy between drawings keeps the original's key and user value.
    copy->SetKey(userKey);
    copy->userValue = userValue;
    VzDrawing* drawing = target->GetDrawing();
    if (drawing && drawing != GetDrawing()) {
        // If no layer comes back, the copy keeps the one it has. Linetype and filling are set to
        // whatever the mapping returns, null included.
        if (VzDbLayer* l = drawing->Layers().FindOrCopy(layer_))
            copy->SetLayer(l);
        copy->SetLinetype(drawing->Linetypes().FindOrCopy(linetype_));
        copy->SetFilling(drawing->Fillings().MapRecord(filling_));
    }
    // Runs last, when the copy already has its place and its records in the target drawing.
    copy->ResolveRefs(this, drawing);
    return copy;
}

// An empty result means that there is no geometry or that it could not be read;
// PutGeometrySnapshot refuses it.
std::vector<uint8_t> VzDbEntity::TakeGeometrySnapshot() const {
    std::vector<uint8_t> bytes(GetGeomSize());
    if (bytes.empty() || !GetGeom(bytes.data(), bytes.size()))
        bytes.clear();
    return bytes;
}

bool VzDbEntity::PutGeometrySnapshot(const std::vector<uint8_t>& bytes) {
    // The size must match the entity's present geometry size, so a snapshot from before a change
    // of size is refused and SetGeom is not called.
    return !bytes.empty() && bytes.size() == GetGeomSize() && SetGeom(bytes.data(), bytes.size());
}
