#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/live_registry.h"
#include "foundation/qy_object.h"
#include "database/table_record.h"

class CUndoEntityRecord;
class CQyList;
class PolygonList;
class VzDbBlock;
class VzDbFilling;
class VzDbLayer;
class VzDbLinetype;
class VzDbTableRecord;
class VzDrawing;
class VzStream;
class VzDrawBuffer;
class VzPropChanges;   // database/notify.h
struct VzGrip;         // selection.h
struct VzPropItem;     // a property row descriptor, defined with the property rows
struct VzSnapRequest;  // database/snap_request.h

// The first drawing file version whose entity records carry the elevation.
inline constexpr int32_t kVersionEntityElevation = 54;

// Entity flag bits shared across the database.
enum : uint32_t {
    kEntErased = 0x1,
    kEntSelState = 0x4,
    kEntSelected = 0x8,
    kEntClosed = 0x10,
    kEntFilled = 0x20,
    kEntHidden = 0x80,
    kEntPickMark = 0x200,
    kEntCopyMark = 0x400,
    kEntNoErase = 0x800,
    kEntOldBlock51 = 0x1000,  // only meaningful while reading version-51 records
    kEntChanged = 0x2000,
    kEntCopied = 0x4000,
    kEntTextClass = 0x10000,
    kEntOld58 = 0x20000,
    kEntHatchBoundary = 0x40000,
    kEntHasXData = 0x80000,
    kEntDimOwn = 0x100000,
    kEntClassByteMask = 0xFF000000u,
};

// Colour values the entity base treats specially.
enum : uint32_t {
    kColorByBlock = 0x80000000u,
    kColorByLayer = 0x80000100u,
    kColorByColor = 0x80000102u,    // fill colour: the entity's own colour
    kColorBackground = 0x80000103u,
    kColorForeground = 0x80000007u,  // palette index 7
};

// Entity type ids used by the database core.
enum : int16_t {
    kEntTypeLine = 101,
    kEntTypePolyline = 102,
    kEntTypeCircle = 103,
    kEntTypeArc = 104,
    kEntTypeBlockRef = 105,
    kEntTypePoint = 107,
    kEntTypeXline = 108,
    kEntTypeEllipse = 109,
    kEntTypeText = 110,
    kEntTypeTextWin = 111,
    kEntTypeImageRef = 115,
    kEntTypeViewport = 116,
    kEntTypeClipRect = 117,
    kEntTypeRect = 118,
    kEntTypeAttdef = 120,
    kEntTypeEcw = 121,
    kEntTypeMText = 122,
    kEntTypeArcText = 123,
    kEntTypeHatch = 124,
    kEntTypeMline = 127,
    kEntTypeDimLin = 131,  // linear dimension
    kEntTypeDimAli = 132,  // aligned dimension
    kEntTypeDimOrd = 133,  // ordinate dimension
    kEntTypeDimRad = 134,  // radial dimension
    kEntTypeDimDia = 135,  // diametric dimension
    kEntTypeDimAng = 136,  // angular dimension
    kEntTypeLeader = 137,
    kEntTypeRPlan = 141,
    kEntTypeTin = 142,  // triangulated surface (current TIN of a block)
    kEntTypeBarcode = 150,
    kEntTypeShape = 160,
    kEntTypeBri = 161,
    kEntTypeArrow = 301,
    kEntTypeSpiral = 302,
    kEntTypeCamera = 303,
    kEntTypeBezier = 306,
    kEntTypeCustom = 1000,
};

// Common entity property ids.
enum : int32_t {
    kPropEntId = 5001,
    kPropEntKey = 5002,
    kPropEntColor = 5003,
    kPropEntColorIndex = 5004,
    kPropEntColorRgb = 5005,
    kPropEntColorByLayer = 5006,
    kPropEntColorByBlock = 5007,
    kPropEntFilled = 5008,
    kPropEntFillBackground = 5011,
    kPropEntFillColor = 5012,
    kPropEntFillColorIndex = 5013,
    kPropEntFillColorRgb = 5014,
    kPropEntFillByLayer = 5015,
    kPropEntFillByBlock = 5016,
    kPropEntFillAlpha = 5017,
    kPropEntFilling = 5018,
    kPropEntLayer = 5020,
    kPropEntLinetype = 5021,
    kPropEntLtScale = 5022,
    kPropEntLineWeight = 5023,
    kPropEntBlock = 5024,
    kPropEntDrawing = 5025,
    kPropEntLocked = 5026,
    kPropEntVisible = 5027,
    kPropEntHidden = 5028,
    kPropEntType = 5030,
    kPropEntErased = 5031,
    kPropEntNoErase = 5032,
    kPropEntSelected = 5033,
    kPropEntCopied = 5034,
    kPropEntUserValue = 5040,
    kPropEntXDataId = 5041,
    kPropEntXDataValue = 5042,
    kPropEntXDataLength = 5043,
    kPropEntXDataBytes = 5044,
    kPropEntXDataText = 5045,
    kPropEntElevation = 5051,
    kPropEntXMin = 5052,
    kPropEntYMin = 5053,
    kPropEntXMax = 5054,
    kPropEntYMax = 5055,
    kPropEntCentreX = 5056,
    kPropEntCentreY = 5057,
    kPropEntWidth = 5058,
    kPropEntHeight = 5059,
    kPropEntLength = 5060,
};

// Extended data of an entity: one owned record.
struct VzXData {
    static constexpr uint16_t kIdText = 10001;      // UTF-16 text with its terminator
    static constexpr uint16_t kIdOldBytes = 10002;  // raw bytes of files older than version 131
    static constexpr uint32_t kMaxLength = 128000000;
    static constexpr size_t kHeaderSize = 8;
    static constexpr size_t kMinBlock = 16;  // header and data together take at least this much

    uint16_t id = 0;
    uint16_t value = 0;
    uint32_t length = 0;               // data bytes, 1..kMaxLength
    std::unique_ptr<uint8_t[]> data;   // zero-filled, capacity() bytes
    // Bytes allocated for the data: at least the length and at least kMinBlock - kHeaderSize.
    size_t capacity() const { return length + kHeaderSize < kMinBlock ? kMinBlock - kHeaderSize : length; }
};

// The transform record of VzDbEntity::Clone: scale about the base point, rotate about it, then move the base
// point onto the target point.
struct VzCloneTransform {
    double baseX = 0.0;
    double baseY = 0.0;
    double targetX = 0.0;
    double targetY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
};

// Process-wide state of the entity base, with a reset for tests.
struct VzEntityState {
    // While set (a shape entity building its members), every entity constructed takes this block as owner.
    VzDbBlock* ownerOverride = nullptr;
    // While set, slot 4 (CopyToBlock) appends its copies here instead of adding them to a block.
    CQyList* CopyTargetList = nullptr;
    // Units per pixel of the view that hit-tests (0: none; hit tests then use the drawing's resolution).
    // The block's picking fires the host's veto events only while a view picks; the curve classes size
    // their hit reach by it.
    double hitPixelSize = 0.0;
    void Reset() { *this = VzEntityState{}; }
};
VzEntityState& EntityState();

// The geometry record slots (GetGeom, SetGeom) of a class whose record is one plain struct: copy the struct
// out to or in from the caller's buffer; false for a null buffer or a size smaller than the struct.
template <class Record>
bool CopyGeomRecordOut(const Record& geom, void* out, size_t size) {
    static_assert(std::is_trivially_copyable_v<Record>);
    if (!out || size < sizeof(Record))
        return false;
    std::memcpy(out, &geom, sizeof(Record));
    return true;
}

template <class Record>
bool CopyGeomRecordIn(Record& geom, const void* record, size_t size) {
    static_assert(std::is_trivially_copyable_v<Record>);
    if (!record || size < sizeof(Record))
        return false;
    std::memcpy(&geom, record, sizeof(Record));
    return true;
}

// Base of every drawing entity. An entity lives in the entity list of one block, which owns it; entities are
// deleted only through that block (VzDbBlock::DestroyEntities). The virtual operations 0..27 are the slots
// through which blocks, views, commands, the file and the property system drive an entity of any class.
class VzDbEntity : public CQyObject {
public:
    static constexpr uint16_t kTag = kQyTagEntity;
    static constexpr int32_t kRecordEndMarker = 123456789;
    static constexpr int32_t kCurrentVersion = kVzDrawingFormatVersion;

    // Sets the root part (type, tag 15349, key = id) and the defaults; the owner is the owner override when
    // one is set. Layer and linetype stay null until VzDbBlock::AddEntity or the reader sets them.
    VzDbEntity(VzDbBlock* owner, uint64_t id, int16_t type);

    // ---- the operation slots ----
    // 0: frees the extended data and the references to table records.
    ~VzDbEntity() override;
    // 1: the class's type name.
    virtual const char16_t* GetTypeName() const { return u"Entity"; }
    // 2: the whole record: SaveBase, then the class part when that succeeded.
    virtual bool Save(VzStream& s) const { return SaveBase(s); }
    // 3: LoadBase, then the class part.
    virtual bool Load(VzStream& s) { return LoadBase(s); }
    // 4: a new entity of this class owned by `block` with the class data copied, added to the block (or to
    // EntityState().CopyTargetList while one is set). The base class has nothing to copy: null.
    virtual VzDbEntity* CopyToBlock(VzDbBlock* block) const;
    // 5: after a copy into another drawing, rebinds the class's record references; nothing in the base.
    virtual void ResolveRefs(const VzDbEntity* source, VzDrawing* target) { (void)source, (void)target; }
    // 6: display geometry into the draw buffer (appended as runs); nothing in the base.
    virtual void Draw(VzDrawBuffer& buffer) { (void)buffer; }
    // 7: recomputes derived data and extents, clears kEntChanged. The base keeps its extents.
    virtual void Update() { flags &= ~kEntChanged; }
    // 8: whether the entity meets the pick rectangle (xmin, ymin, xmax, ymax).
    virtual bool HitTest(const CGeLine& pick, int mode1, int mode2);
    // 9: offers object-snap candidates; true when the request's answer is now a point of this entity.
    virtual bool Snap(VzSnapRequest& request) { (void)request; return false; }
    // 10: size in bytes of the class's geometry record.
    virtual size_t GetGeomSize() const { return 0; }
    // 11: copies the geometry record out; false when `size` is smaller than GetGeomSize().
    virtual bool GetGeom(void* out, size_t size) const { (void)out, (void)size; return false; }
    // 12: sets the geometry from such a record; false when `size` is smaller than GetGeomSize().
    virtual bool SetGeom(const void* record, size_t size) { (void)record, (void)size; return false; }
    // The whole geometry as undo keeps it between an edit and its undo: the GetGeom record by default;
    // a class whose record has no one size (GetGeomSize 0) gives its own in full. Empty: nothing kept.
    virtual std::vector<uint8_t> TakeGeometrySnapshot() const;
    // Puts such a snapshot back; false when it does not fit the entity as it is now.
    virtual bool PutGeometrySnapshot(const std::vector<uint8_t>& bytes);
    // 13: grip number `index`; false past the last.
    virtual bool GetGrip(int index, VzGrip& out) const { (void)index, (void)out; return false; }
    // 14: moves grip `index` to the point; false for a grip the entity does not have.
    virtual bool MoveGrip(int index, const CGePoint& p) { (void)index, (void)p; return false; }
    // 15-18: transforms of the geometry; the caller recomputes (slot 7) afterwards.
    virtual void Move(const CGePoint& vector) { (void)vector; }
    virtual void Scale(const CGePoint& base, double fx, double fy) { (void)base, (void)fx, (void)fy; }
    virtual void Rotate(const CGePoint& base, double angle) { (void)base, (void)angle; }
    virtual void Mirror(double x1, double y1, double x2, double y2) { (void)x1, (void)y1, (void)x2, (void)y2; }
    // 19: adds the simpler entities that make this one to the block; false (nothing added) when it cannot.
    virtual bool Explode(int& count, VzDbEntity*& first) { count = 0, first = nullptr; return false; }
    // 20: adds offset copies to the block; false when the class cannot offset.
    virtual bool Offset(double distance, int& count, VzDbEntity*& first) {
        (void)distance;
        count = 0, first = nullptr;
        return false;
    }
    // 21: unused by the engine.
    virtual void Spare() {}
    // 22: number of the class's own property rows.
    virtual int GetOwnPropRowCount() const { return 0; }
    // 23: descriptor of the class's own property row `index` (0 .. GetOwnPropRowCount() - 1); the common
    // rows come before them (GetBasePropRow). The base class has none.
    virtual bool GetPropRow(int index, VzPropItem& row) const { (void)index, (void)row; return false; }
    // 24-27: property access; ids below 5100 go to the common handlers.
    virtual bool GetPropText(int32_t id, std::u16string& out) const;
    virtual bool SetPropText(int32_t id, std::u16string_view text);
    virtual bool GetProp(int32_t id);
    virtual bool PutProp(int32_t id, int32_t kind);

    // Length of the entity's curve (property 5060); 0 for classes without one.
    virtual double GetLength() const { return 0.0; }
    // Replays what only the class knows of an undo record (its own properties of a kind 11 record, the
    // vertex edits of kind 13, the image resize of kind 21) with the old value (undo) or the new one (redo),
    // through the class's setters. False when the class replays nothing for the record.
    virtual bool ReplayUndo(const CUndoEntityRecord& record, bool redo) { (void)record, (void)redo; return false; }

    // After SetErased changed the erased flag, before the change is reported: a class that holds resources
    // only while it is shown (the tiles of a big raster image) lets them go or takes them back.
    virtual void ErasedChanged(bool erased) { (void)erased; }

    // ---- associative hatches (the hatch class answers; every other class has no boundary references) ----
    // Whether one of this entity's boundary references names `entity`.
    virtual bool RefersToEntity(const VzDbEntity* entity) const { (void)entity; return false; }
    // An associative hatch whose boundary entity was erased: it stops being associative and empties its
    // boundary reference list. A non-associative hatch keeps its list. Its recompute (Update) follows.
    virtual void DropAssociation() {}

    // ---- block references ----
    // The block this entity draws (a block reference's block definition); null for every other class.
    // Blocks reached this way must never lead back to the block that holds the entity (see
    // VzDbBlock::ReachesBlock): the reference class refuses such a block and the reader breaks such loops.
    virtual VzDbBlock* ReferencedBlock() const { return nullptr; }
    // For a block reference: the value of its first attribute whose tag equals `tag` without regard to
    // case (what the block's finder by tag compares). False for a reference without such an attribute and
    // for every other class.
    virtual bool GetAttribValue(std::u16string_view tag, std::u16string& value) const {
        (void)tag, (void)value;
        return false;
    }

    // ---- what the block, the selection and the drawing reader ask of particular classes ----
    // Whether the entity is an open curve through at least two vertices (a polyline, a Bezier curve or a
    // multiline that is not closed): what the block's finders of an open curve look for.
    virtual bool IsOpenWithTwoVertices() const { return false; }
    // Splits the entity into `parts` pieces of equal length, added to the block after it; the count and
    // the first piece are written. False (nothing added) for a class that cannot split.
    virtual bool Split(int parts, int& count, VzDbEntity*& first) {
        (void)parts;
        count = 0, first = nullptr;
        return false;
    }
    // Whether a freshly read entity can stand: false has the reader erase it (a polyline without
    // vertices). It may bind what it names by id (a block reference binds its block).
    virtual bool StandsAfterLoad() { return true; }
    // The tag of an attribute definition (what the block's finders compare); false for every other class.
    virtual bool GetAttdefTag(std::u16string& out) const {
        (void)out;
        return false;
    }
    // Adds one to the use count of each table record the class names itself (a line's arrow styles, a
    // point's point style); nothing for a class that names none.
    virtual void CountOwnRecordUses() const {}
    // A class with very many vertex grips appends them to the selection's grip list in one go (counting
    // them in `gripCount`) and answers true; false has the selection ask for each grip in turn.
    virtual bool AppendGripsDirect(CQyList& grips, size_t& gripCount) const {
        (void)grips, (void)gripCount;
        return false;
    }

    // ---- clip rectangles (the clip rectangle class answers) ----
    // The frame a clip rectangle cuts to: centre, width, height and angle (radians). False for every other
    // class.
    virtual bool GetClipFrame(CGePoint& centre, double& width, double& height, double& angle) const {
        (void)centre, (void)width, (void)height, (void)angle;
        return false;
    }
    // The clip rectangle's number; 0 for every other class.
    virtual int32_t GetClipNumber() const { return 0; }
    // A clip rectangle just added to a model space takes what the block's creator gives a new one,
    // numbered after `highestInUse`; nothing for every other class.
    virtual void TakeNewClipDefaults(int32_t highestInUse) { (void)highestInUse; }

    // ---- after a read ----
    // A class whose freshly read entity is better held by another kind (a nearly circular ellipse by a
    // circle or an arc) adds that entity to the block, quietly, and answers true: the reader then erases
    // this one. False: the entity stays as it is.
    virtual bool ReplaceAfterLoad() { return false; }

    // ---- exporters ----
    // An entity whose draw hands its geometry to the view as a list of its own (the hatch-boundary mark in
    // the buffer) appends that geometry to `out` as polyline items for the exporters; the number appended.
    virtual size_t AppendListedOutline(PolygonList& out) const { (void)out; return 0; }

    // ---- common property handlers (ids below 5100) ----
    // All rows: the common rows, then the class's own.
    int GetPropRowCount() const { return GetBasePropRowCount() + GetOwnPropRowCount(); }
    // The common rows: 15 for lines, polylines and points, 16 for the other types (the elevation row),
    // one more (the fill-style row) for a closed entity while the drawing shows fill styles.
    int GetBasePropRowCount() const;
    // Row `index` of all rows: a common row below GetBasePropRowCount(), else the class's own row.
    bool GetAnyPropRow(int index, VzPropItem& row) const;
    // Common row `index`; false past the common rows. The colour rows add the entity's colour to the
    // drawing's colour choices first.
    bool GetBasePropRow(int index, VzPropItem& row) const;
    bool GetBasePropText(int32_t id, std::u16string& out) const;
    bool SetBasePropText(int32_t id, std::u16string_view text);
    bool GetBaseProp(int32_t id);
    bool PutBaseProp(int32_t id, int32_t kind);

    // ---- common setters that notify (property 5003, 5012, 5017) ----
    bool SetColor(uint32_t color);
    bool SetColorCode(bool indexed, int32_t code);
    bool SetColorText(std::u16string_view text);
    bool SetFillColor(uint32_t color);
    bool SetFillColorCode(bool indexed, int32_t code);
    bool SetFillColorText(std::u16string_view text);
    bool SetFillAlpha(int32_t alpha);
    // The colour value that SetColorCode stores for (indexed, code).
    static uint32_t ColorFromCode(bool indexed, int32_t code);

    // ---- other common setters (no notification) ----
    void SetFillBackground(bool on);
    bool SetFilling(VzDbFilling* filling);
    bool SetFillingByName(std::u16string_view name);
    bool SetFillingBySerial(int32_t serial);
    bool HasFilling() const;
    void SetLayer(VzDbLayer* record);
    void SetLinetype(VzDbLinetype* record);
    bool SetLayerByName(std::u16string_view name);
    bool SetLinetypeByName(std::u16string_view name);
    bool SetLayerBySerial(int32_t serial);
    bool SetLinetypeBySerial(int32_t serial);
    bool SetLtScale(double scale);
    // The user key (property 5002); keeps the owner block's key index in step.
    void SetKey(int32_t value);
    // The object id (property 5001); keeps the owner block's id index in step and raises the drawing's
    // next id to it, so that later entities never take it again.
    void SetId(uint64_t id);
    void SetZ(double value) { elevation = value; }

    // Flag accessors.
    void SetSelectedFlag(bool on) { SetFlag(kEntSelected, on); }
    void SetClosedFlag(bool on) { SetFlag(kEntClosed, on); }
    void SetFilledFlag(bool on) { SetFlag(kEntFilled, on); }
    // Showing the entity ends its time under construction (below).
    void SetHiddenFlag(bool on) {
        SetFlag(kEntHidden, on);
        if (!on)
            underConstruction_ = false;
    }
    void SetPickMark(bool on) { SetFlag(kEntPickMark, on); }
    void SetCopyMark(bool on) { SetFlag(kEntCopyMark, on); }
    void SetCopiedFlag(bool on) { SetFlag(kEntCopied, on); }
    void SetHatchBoundary(bool on) { SetFlag(kEntHatchBoundary, on); }
    void SetDimOwnFlag() { flags |= kEntDimOwn; }
    void ClearSelState() { flags &= ~kEntSelState; }
    uint8_t GetClassByte() const { return static_cast<uint8_t>(flags >> 24); }
    void SetClassByte(uint8_t value) { flags = (flags & ~kEntClassByteMask) | (uint32_t(value) << 24); }
    // Marks the geometry as to be recomputed (slot 7); the owner block's pick index is told.
    void MarkChanged();

    bool IsErased() const { return (flags & kEntErased) != 0; }
    bool IsSelected() const { return (flags & kEntSelected) != 0; }
    // The entity a running command builds: it sits hidden in its block until the command shows it (the
    // commit) or removes it. It is no part of the drawing: saves to every format, copies of the drawing or
    // of the block, and the host's walks over the block pass over it. Not saved; showing the entity ends it.
    void SetUnderConstruction(bool on) { underConstruction_ = on; }
    bool IsUnderConstruction() const { return underConstruction_ && (flags & kEntHidden) != 0; }
    // What a save or a copy of the drawing takes: neither erased nor under construction.
    bool IsDrawingContent() const { return !IsErased() && !IsUnderConstruction(); }
    bool IsChanged() const { return (flags & kEntChanged) != 0; }
    // Recomputes the entity (slot 7) when it is marked changed, so that its box and measures describe its
    // present geometry: whoever reads them calls it first.
    void UpdateIfChanged() {
        if (IsChanged())
            Update();
    }

    // Property 5032: on restores an erased entity first, then sets kEntNoErase.
    bool SetNoErase(bool on);
    // Property 5031: erases (sets kEntErased) or restores; fires event 140 and reports the change.
    bool SetErased(bool erase);
    bool IsVisible() const;
    bool IsHiddenOrOff() const;
    bool IsLayerLocked() const;
    bool IsLayerEditable() const { return !IsLayerLocked(); }
    static bool IsEntityHandle(const CQyObject* object) { return object && object->tag == kTag; }
    VzDrawing* GetDrawing() const;
    // Stores the extents and their diagonal.
    void SetExtents(const CGeLine& box);

    // ---- extended data ----
    bool SetXData(uint16_t id, uint16_t value, uint32_t length);
    bool CopyXData(const VzXData* source);
    void FreeXData();
    bool SetXDataText(std::u16string_view text);
    // Copies the text with its terminator into `buffer` of `capacity` characters; false without text data
    // or when it does not fit (stored bytes at least twice the capacity).
    bool GetXDataText(char16_t* buffer, size_t capacity) const;
    bool HasXDataText() const { return xdata && xdata->id == VzXData::kIdText; }
    const uint8_t* GetXDataBytes() const { return xdata ? xdata->data.get() : nullptr; }
    uint8_t* GetXDataBytes() { return xdata ? xdata->data.get() : nullptr; }
    uint32_t GetXDataLength() const { return xdata ? xdata->length : 0; }
    uint16_t GetXDataValue() const { return xdata ? xdata->value : 0; }
    uint16_t GetXDataId() const { return xdata ? xdata->id : 0; }
    const VzXData* GetXData() const { return xdata.get(); }
    bool SetXDataValue(uint16_t value);
    // Copies GetXDataLength() bytes from `source`.
    bool WriteXDataBytes(const void* source);

    // ---- copying ----
    // A copy through slot 4 in `target` (null: this entity's block) with the common fields, optionally
    // transformed; null when the class cannot copy.
    VzDbEntity* Clone(VzDbBlock* target, const VzCloneTransform* transform) const;
    void CopyBaseFrom(const VzDbEntity& source, bool copyFlags, bool copyXData);
    // A new entity made from this one (a piece of a trim, break or split, an offset, an exploded part) takes
    // over its common properties, flags, extended data and elevation, with key 0; it is selected by nobody
    // and bounds no hatch. A target of another class keeps its own class flag byte.
    void PassCommonTo(VzDbEntity& target) const;
    // Clone into a block of another drawing, mapping layer, linetype and filling by name.
    VzDbEntity* CopyToDrawing(VzDbBlock* target) const;

    // ---- the drawing file: the common part of every entity record ----
    bool SaveBase(VzStream& s) const;
    bool LoadBase(VzStream& s);

    // ---- object snap ----
    // Intersection points of the two entities into GeState().IntersectionTable; returns their number.
    int Intersect(const VzDbEntity& other, int flags) const;
    // The intersection with `other` strictly inside the pick rectangle that lies nearest its centre.
    bool NearestIntersection(const VzDbEntity& other, const CGeLine& pick, CGePoint& out) const;

    // ---- queries: segment crossings and short curves ----
    // Crossings of the entity with the segment into GeState().IntersectionTable (every one found stays
    // there); the first strictly inside the box goes to `out`. False when none lies inside, and for types
    // without segment crossings (the table then untouched). (entity_segment_intersect.cpp)
    bool IntersectSegment(const CGeLine& segment, const CGeLine& box, CGePoint& out) const;
    // A live, shown line, polyline, circle, arc or ellipse on a layer that is on whose box diagonal is
    // below the length. (block_cleanup.cpp)
    bool IsShorterThan(double length) const;
    // ---- end queries ----

    // True while the owner block's notifications are suppressed (or there is no block).
    bool NotificationsSuppressed() const;

    // ---- reporting a change ----
    // Reports the changed values of one change of the entity in their order: for each, event 135, the undo
    // record and the drawing's changed flag (database/notify.h); nothing while notifications are
    // suppressed. The host's procedure for a report may free the entity, its block or its whole drawing, and
    // the reports stop as soon as the entity is gone. So reporting is the last step of every change: the
    // class stores all the values of the change and does what follows from them (marking the entity
    // changed, recomputing the hatches it bounds) first, reports them in one call, and touches nothing of
    // the entity afterwards, unless the answer is true: the entity is still alive. A change of several
    // values (both coordinates of a point, a whole transform) stores them all and reports them together;
    // an operation that applies several changes in turn (a grip move and the recompute after it, the
    // entities of a selection edit) follows the entity with a VzEntityWatch (database/entity_edit.h).
    bool ReportChanges(const VzPropChanges& changes);

protected:
    // The common setter step of a geometry value or a flag: a finite value that differs from the slot's is
    // stored, the entity marked changed and the change reported (the last step). False, and nothing done,
    // for an equal or non-finite value.
    bool StoreChangedDouble(double& slot, int32_t propId, double value);
    // The same step kept quiet in a quiet block: a finite value that differs is stored; unless notifications
    // are suppressed the bounded hatches are recomputed (when the value shapes the outline they follow), the
    // entity marked changed and the change reported. False, nothing done, for an equal or non-finite value.
    bool StoreOutlineDouble(double& slot, int32_t propId, double value, bool shapesOutline = true);
    // The same quiet-aware step for a small whole value kept in a byte (an alignment code): the caller has
    // checked its range. False, nothing done, for an equal value.
    bool StoreByteValue(uint8_t& slot, int32_t propId, int32_t value);
    bool StoreChangedFlag(uint8_t& slot, int32_t propId, bool on);
    // Recomputes the hatches whose boundary the entity is (while notifications are not suppressed): a step
    // of a change before it is reported.
    void UpdateBoundedHatches();

    // ---- fields ----
    // The eight-byte fields come first, then the four-, two- and one-byte ones, so that no padding falls
    // between them: every entity of a drawing carries them (a drawing of a million lines holds a million
    // of these records).
private:
    VzLiveMark liveMark_;  // first member: registered before anything else, unregistered last

public:
    VzDbBlock* owner = nullptr;        // block whose list holds the entity
    double elevation = 0.0;
    std::unique_ptr<VzXData> xdata;    // present exactly when kEntHasXData is set
    CGeLine extents;                   // xmin, ymin, xmax, ymax
    double extentsSize = 0.0;          // diagonal; not above 0 means no extents known
    uint64_t userValue = 0;            // property 5040, not saved

    // The table records in use; each holds a counted reference, so they change only through the setters.
    VzDbLayer* GetLayer() const { return layer_; }
    VzDbLinetype* GetLinetype() const { return linetype_; }
    VzDbFilling* GetFilling() const { return filling_; }

private:
    VzDbLayer* layer_ = nullptr;
    VzDbLinetype* linetype_ = nullptr;
    VzDbFilling* filling_ = nullptr;
    // Kept by the owner block while the entity is in its list (with listed_ and doomed_ below).
    uint64_t orderStamp_ = 0;    // increasing in list order (renumbered by the block after reordering)

public:
    int32_t userKey = 0;               // property 5002; change it through SetKey
    float ltScale = 1.0f;
    uint32_t color = kColorByLayer;
    uint32_t flags = 0;
    uint32_t fillColor = kColorByBlock;
    // Number of undo records that name this entity by pointer. The undo records keep it; a physical
    // deletion of entities that no record names does not need to look at the undo list.
    uint32_t undoRefs = 0;
    int16_t lineWeight = -1;
    uint8_t fillAlpha = 255;
    // ---- selgrips: entity grid ----
    uint8_t gridMark = 0;              // set and cleared by VzDbBlock::BuildEntityGrid; not saved
    // ---- end selgrips ----

private:
    bool underConstruction_ = false;  // see IsUnderConstruction; not saved, not copied

    friend class VzDbBlock;
    void SetFlag(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
    bool StoreColor(uint32_t& slot, uint32_t value, int32_t propId);
    // Reads the extended data field of a record; false (stream error set) on failure.
    bool LoadXData(VzStream& s, int32_t version);
    // Moves a counted table-record reference from `old` to `now`.
    static void SwapRecordRef(VzDbTableRecord* old, VzDbTableRecord* now);

    bool listed_ = false;        // a member of owner->entities
    bool doomed_ = false;        // chosen by a running DestroyEntities
};
