#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "database/layout_page.h"
#include "database/selection.h"
#include "database/table_record.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/live_registry.h"
#include "foundation/qy_list.h"

class VzDbEntity;
class VzDbLine;
class VzDbXref;
class VzDrawing;
class VzStream;

// Block kinds.
enum VzBlockKind : uint8_t {
    kVzBlockModel = 1,
    kVzBlockLayout = 2,
    kVzBlockDefinition = 3,
};

// Block record flags (in the table record's flags word).
inline constexpr uint32_t kVzBlockHasRefs = 0x40;     // holds block references
inline constexpr uint32_t kVzBlockHasAttdefs = 0x80;  // holds attribute definitions
inline constexpr uint32_t kVzBlockPlainFlag = 0x20;   // property 4803
// Marks of a running series of block imports: filled by it, and cleared and refilled by it.
inline constexpr uint32_t kVzBlockImportFilled = 0x2;
inline constexpr uint32_t kVzBlockImportReloaded = 0x4;

// A block: a table record (kind 10) that owns the ordered list of its entities. List order is drawing
// order (the tail is drawn last) and file order.
//
// Entities enter only through AddEntity and leave only through DestroyEntities (and the helpers built on
// it): that one deletion path first makes the drawing's undo list, the event records and the selection
// forget the entities, then unlinks and deletes them in O(1) each. Look-ups by object id and by user key
// (property 5002) go through indexes kept by those two paths and by VzDbEntity::SetKey / LoadBase; they
// give the answers a walk of the list gives.
class VzDbBlock : public VzDbTableRecord {
public:
    // Record kind 10, base point (0, 0), empty lists, zero boxes, units 0, the third view working value
    // 1.0, every pointer null.
    VzDbBlock(VzDrawing* drawing, uint8_t kind);
    // Deletes the entities (through DestroyAllEntities), the selection and the page.
    ~VzDbBlock() override;

    // ---- table-record operations ----
    bool CheckName(std::u16string_view name) override { (void)name; return true; }
    // The block record: the common part, the block part and every live entity.
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    bool IsDefault() const override { return kind == kVzBlockModel; }
    // Block properties 4801-4857 through the engine's property exchange; ids below 4100 go to the record
    // base, except the put of the name (4002), which renames through the block table.
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool OrderFixedAtZero() const override { return kind != kVzBlockDefinition; }

    // ---- adding entities ----
    // Appends a newly constructed entity owned by this block, gives it the drawing's next id and stamps it
    // with the drawing's current layer, linetype, linetype scale, colour, line weight, fill colour and
    // filling. Fires no entity-added event and records no addition. Null (nothing changed) for a null
    // entity, an entity owned by another block or one that is already listed.
    VzDbEntity* AddEntity(VzDbEntity* entity);
    // Appends an entity read from a file, keeping the id it already carries, without stamping it.
    VzDbEntity* AppendLoadedEntity(VzDbEntity* entity);
    // The announcement that ends an announced creation: with the skip-next-notification flag set, clears
    // it and does nothing; else event 132 and an undo record of kind 12 (NotifyEntityAdded).
    void AnnounceEntity(VzDbEntity* entity);

    // ---- typed creators (entity_create.cpp) ----
    // Empty line from (0, 0) to (1, 0); silent.
    VzDbLine* NewLine();
    // Line with both points stored directly; silent.
    VzDbLine* AddLine(const CGePoint& start, const CGePoint& end);

    // ---- external references (xref_entity.cpp) ----
    // An empty external reference added to the block; silent.
    VzDbXref* NewXref();
    // Adds an external reference to the file: with events and undo recording off it takes the file's record
    // of the engine's list (FindOrAddXrefDrw), the file name, the insertion point, the scales (a refused
    // pair leaves 1) and the rotation, is recomputed and then announced. Nothing is loaded. Null for an
    // empty file name.
    VzDbXref* AddXref(std::u16string_view fileName, const CGePoint& pos, double scaleX, double scaleY, double angle);

    // ---- layout page (block_page.cpp) ----
    // Only for a block with a page: sets the page's paper (VzPaperSize::Set), then the extents and the view
    // rectangle to the page's paper rectangle. False without a page or when the paper is refused.
    bool SetPaperSize(int32_t paperId, int32_t landscape, double width, double height);
    // The page's values of properties 4852-4857 (a layout with a page only).
    bool GetPageProp(int32_t id) const;

    // ---- the one physical deletion path ----
    // Deletes the entities (members of this block; null pointers, non-members and repeats are skipped):
    // the undo list, the event records and the selection forget them first, then each is unlinked and
    // deleted in O(1). Returns the number deleted.
    size_t DestroyEntities(std::span<VzDbEntity* const> doomed);
    bool DestroyEntity(VzDbEntity* entity);
    // Every entity of the block.
    size_t DestroyAllEntities();
    // Every erased entity (clean-up after edits; their undo records are forgotten).
    size_t DestroyErasedEntities();
    // Deletes the tail entity and gives its id back (the drawing's next id is decremented when above 0).
    bool RemoveLastEntity();

    // ---- copying whole contents (block_copy.cpp) ----
    // Copies the live entities of `source` (a block of this or another drawing) into this block: with
    // `clearFirst` this block is emptied first; with `onlyMarked` only entities carrying the copy mark
    // (0x400) are copied and their copies selected. Copies into another drawing find or make the layers,
    // linetypes and fill styles they use there. `importMode` (0 keep, 1 reload, 2 ask) and `window` decide
    // what happens to blocks of the same name that copied references need. Afterwards the block takes the
    // source's base point, units and common record part and carries the import marks 0x2 and 0x4.
    // Returns the number of entities copied.
    size_t CopyEntitiesFrom(const VzDbBlock* source, bool clearFirst, bool onlyMarked, int32_t importMode,
                            void* window);
    // Empties the block and fills it with copies of the source's live entities; takes the source's base
    // point and units. Returns the number of live source entities.
    size_t ReplaceContents(const VzDbBlock* source);

    // ---- look-ups ----
    // The entity with the object id, erased ones included (first in list order), or null.
    VzDbEntity* FindEntityById(uint64_t id) const;
    // The first live entity in list order whose user key (property 5002) equals the key, or null.
    VzDbEntity* FindEntityByKey(int32_t key) const;
    // Whether the entity is a member of this block's list (O(1)).
    bool IsMember(const VzDbEntity* entity) const;

    // ---- the entity list ----
    const CQyList& Entities() const { return entities_; }
    VzDbEntity* FirstEntity() const;
    VzDbEntity* LastEntity() const;
    VzDbEntity* NextEntity(const VzDbEntity* entity) const;
    // Number of entities in the list (erased ones included), O(1).
    size_t EntityCount() const { return entityCount_; }
    // Number of live (not erased) entities (property 4821).
    size_t LiveEntityCount() const;
    // For operations that reorder the list (sorting, draw order): the list to reorder. Items must not be
    // added or removed through it. The key index catches up with the new order at its next look-up.
    CQyList& EntitiesForReorder();

    // ---- extents ----
    // Recomputes changed entities and the extents from the live entities (clip rectangles and
    // construction lines excepted); fires the extents event when they changed.
    void Update();
    // With an entity: grows the extents by its box. With null: recomputes them from the live, shown
    // entities. Fires the extents event when they changed.
    void UpdateExtents(const VzDbEntity* entity);
    // The extents, or (0, 0, 100, 100) when they are empty.
    CGeLine GetDisplayExtents() const;
    // The box round the extents of the selected entities (block_selection_bounds.cpp): starting from an
    // empty box, each entity's box in selection order replaces a running box that is still all zero and is
    // otherwise added to it. False, with an all-zero box, when the result is all zero (nothing selected).
    bool GetSelBounds(CGeLine& box) const;

    // ---- associative hatches and curve selections (block_hatch.cpp) ----
    // Brings every hatch (type 124) that refers to the entity up to date, in list order, each once: when
    // the entity is erased an associative hatch first drops its association, then the hatch recomputes
    // (Update). True when at least one hatch refers to the entity.
    bool UpdateAssocHatches(VzDbEntity* entity);
    // Whether a hatch of the block refers to the entity; changes nothing.
    bool IsHatchBoundary(const VzDbEntity* entity) const;
    // Whether the selection is not empty and holds only curves (line, polyline, circle, arc, ellipse,
    // rectangle).
    bool SelAllCurves() const;

    // ---- units ----
    int32_t GetUnits() const;
    void SetUnits(int32_t code);
    double GetUnitsFactor() const;
    void SetBasePoint(const CGePoint& p) { basePoint = p; }
    void SetViewRect(const CGeLine& box) { viewRect = box; }

    // ---- fields ----
private:
    VzLiveMark liveMark_;  // registers the block as a block (the record base registers a table record)

public:
    uint8_t kind;
    CGePoint basePoint;
    int32_t units = 0;
    VzSelection selection;
    CGeLine extents;   // four zeros: empty
    CGeLine viewRect;  // four zeros: not set
    // The model space's and a layout's page; none for a block definition. Owned: the block deletes it.
    VzLayoutPage* page = nullptr;
    bool upToDate = false;
    VzDbEntity* currentTin = nullptr;  // not owned
    // While set, entity setters of this block change values without events or undo records.
    bool NoNotify = false;
    double viewValues[4] = {0.0, 0.0, 1.0, 0.0};
    // One-shot: the next announced creator clears it instead of announcing.
    bool EditMark = false;
    uint64_t viewId = 0;
    void* pickWindow = nullptr;
    bool lock = false;
    void* progressProc = nullptr;
    void* progressUser = nullptr;
    // The file of the drawing that was copied into the block (at most kMaxSourcePath characters).
    static constexpr size_t kMaxSourcePath = 1023;
    std::u16string sourcePath;

private:
    friend class VzDbEntity;
    using KeyBucket = std::map<uint64_t, VzDbEntity*>;  // order stamp -> entity, list order

    // Links an entity at the tail and enters it into the indexes.
    void LinkEntity(VzDbEntity* entity);
    // Index upkeep, called by the entity.
    void OnEntityIdChanged(VzDbEntity* entity, uint64_t oldId);
    void OnUserKeyChanged(VzDbEntity* entity, int32_t oldKey);
    void IndexId(VzDbEntity* entity);
    // Takes the entity out of the id index under `id`. When another listed entity carries the same id, the
    // id goes to `rescan`, to be indexed again by RescanIds.
    void UnindexId(VzDbEntity* entity, uint64_t id, std::vector<uint64_t>& rescan);
    // One walk of the list that indexes, for each id of `ids`, its first remaining holder.
    void RescanIds(const std::vector<uint64_t>& ids);
    void IndexKey(VzDbEntity* entity);
    void UnindexKey(VzDbEntity* entity);
    // Renumbers the order stamps in list order and rebuilds the key index after a reorder.
    void RefreshOrder() const;
    // Does the work of DestroyEntities for entities already checked to be distinct members.
    size_t DestroyMembers(std::span<VzDbEntity* const> members);

    CQyList entities_;
    size_t entityCount_ = 0;
    mutable uint64_t nextStamp_ = 1;
    mutable bool orderStale_ = false;
    std::unordered_map<uint64_t, VzDbEntity*> idIndex_;
    // For each id carried by more than one listed entity (only a damaged file makes them), the number of
    // those entities that the id index does not hold.
    std::unordered_map<uint64_t, uint32_t> duplicateIds_;
    // User keys other than 0. Key 0, which every new entity has, is answered by a walk that stops at the
    // first live entity with key 0.
    mutable std::unordered_map<int32_t, KeyBucket> keyIndex_;
};

// True when the object is a block (a table record of kind 10).
bool IsBlockHandle(const CQyObject* object);
