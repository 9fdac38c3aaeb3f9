#pragma once

// Undo and redo of a drawing. Each drawing embeds one VzUndoList. While a group is open and recording is
// on, the operations that change the drawing append records; a closed group (begin record ... end record)
// is one step that Undo replays backwards with the old values and Redo forwards with the new ones.
//
// Records name entities either by pointer (kinds 11, 12, 13, 14, 21) or by object id (kinds 15 to 19;
// looked up in the block given to Undo or Redo, and skipped when not found). No record may outlive an
// entity it points to: every physical deletion of entities (anything that frees an entity object rather
// than setting its erased flag) calls VzUndoList::ForgetEntities on the drawing's list before it frees
// them. Records refer to table records by id only, looked up on replay.
//
// Each entity counts the records that point to it (VzDbEntity::undoRefs, kept by the constructor and
// destructor of CUndoEntityRecord), so ForgetEntities costs nothing when no record names what is freed.
//
// Replay of what only an entity's class knows (kind 11 properties from 5100 on, kind 13 vertex edits,
// kind 21 image resizes) goes through the entity's virtual VzDbEntity::ReplayUndo, where each class plugs
// in its own replay; the list then recomputes the entity (slot 7) and its block's extents as the
// record kind asks.
//
// A group that loses records to ForgetEntities keeps its other records and stays undoable; a closed group
// left with no record at all is removed as a whole (an empty step would undo nothing).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

class VzDrawing;
class VzDbBlock;
class VzDbEntity;
class VzDbTableRecord;
class CUndoBlockContents;  // undo_block_contents.h

// Record kinds: the root part's `type`.
enum VzUndoKind : int16_t {
    kUndoEntMove = 0,  // CUndoEntMove: an item of the align list, not a record of the undo list
    kUndoGroupBegin = 1,
    kUndoGroupEnd = 2,
    kUndoDrwProp = 10,
    kUndoEntProp = 11,  // with tag 1 the text form (0x1000B)
    kUndoAddEntity = 12,
    kUndoPlineVer = 13,
    kUndoPlineReduce = 14,
    kUndoSelEdit = 15,
    kUndoSelCopy = 16,
    kUndoSelAlign = 17,
    kUndoExplode = 18,
    kUndoJoin = 19,
    kUndoCreBlock = 20,
    kUndoResizeImage = 21,
    kUndoEntOrder = 22,
    kUndoBlockBase = 23,
    kUndoTableAdds = 24,
    kUndoBlockFlags = 25,
    kUndoBlockContents = 26,
    kUndoEntState = 27,
};

// `tag` of the text form of kind 11, so that the 32-bit pair reads 0x1000B.
inline constexpr uint16_t kUndoTextFormTag = 1;

// An 8-byte value slot: a byte, a 32-bit value or a 64-bit value in the low bytes (the rest zero), or a
// double in the whole slot.
struct VzUndoValue {
    uint64_t bits = 0;

    static VzUndoValue FromInt(int32_t v);
    static VzUndoValue FromInt64(int64_t v);
    static VzUndoValue FromBool(bool v);
    static VzUndoValue FromDouble(double v);
    int32_t AsInt() const;
    int64_t AsInt64() const;
    bool AsBool() const;
    double AsDouble() const;
};

// How the value of a kind 11 or kind 10 record was given, so that a replay can hand it to the setter in
// its own type.
enum class VzUndoValueKind : uint8_t { Int, Int64, Bool, Double, Text };

// A record that names one entity by pointer (kinds 11, 12, 13, 14, 21). Keeps the entity's count of
// records that point to it.
class CUndoEntityRecord : public CQyObject {
public:
    CUndoEntityRecord(int16_t kind, VzDbEntity* entity);
    ~CUndoEntityRecord() override;
    // Lets go of the entity (it is about to be freed): the record stays but names nothing.
    void Forget();
    VzDbEntity* entity;  // null once forgotten
};

// Whether a record of the list is one of the kinds that name an entity by pointer (a CUndoEntityRecord).
bool IsUndoEntityRecord(const CQyObject* record);

// Kind 10: a drawing setting.
class CUndoDrwPropVar : public CQyObject {
public:
    CUndoDrwPropVar(int32_t propId, VzUndoValueKind valueKind, VzUndoValue oldValue, VzUndoValue newValue);
    int32_t propId;
    VzUndoValue oldValue;
    VzUndoValue newValue;
    int32_t reserved = 0;
    VzUndoValueKind valueKind;
};

// Kind 11 (and 0x1000B with texts): an entity property.
class CUndoEntPropVar : public CUndoEntityRecord {
public:
    CUndoEntPropVar(VzDbEntity* entity, int32_t propId, VzUndoValueKind valueKind, VzUndoValue oldValue,
                    VzUndoValue newValue, int32_t index);
    CUndoEntPropVar(VzDbEntity* entity, int32_t propId, std::u16string_view oldText,
                    std::u16string_view newText);
    bool IsText() const { return tag == kUndoTextFormTag; }
    // The value a replay applies: the old one for undo, the new one for redo.
    VzUndoValue Value(bool redo) const { return redo ? newValue : oldValue; }
    const std::u16string& Text(bool redo) const { return redo ? newText : oldText; }
    // The value converted for a setter of another type (as the value kind says).
    double DoubleValue(bool redo) const;
    int64_t IntValue(bool redo) const;

    int32_t propId;
    VzUndoValue oldValue;
    VzUndoValue newValue;
    int32_t index;  // the polyline vertex of vertex properties, else 0
    VzUndoValueKind valueKind;
    std::u16string oldText;  // text form only
    std::u16string newText;
};

// Kind 12: an entity that was added.
class CUndoAddEntity : public CUndoEntityRecord {
public:
    explicit CUndoAddEntity(VzDbEntity* entity) : CUndoEntityRecord(kUndoAddEntity, entity) {}
};

// What a polyline vertex carries besides its point, kept by a vertex record so that undo and redo put a
// vertex back whole.
struct VzUndoVertexData {
    double z = 0.0;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    uint8_t flags = 0;
};

// Kind 13: a polyline vertex change.
class CUndoPlineVer : public CUndoEntityRecord {
public:
    enum Mode : int32_t { kDeleted = 0, kAdded = 1, kReversed = 2, kStartChanged = 3 };
    CUndoPlineVer(VzDbEntity* polyline, int32_t index, double x, double y, int32_t mode, double x2 = 0.0,
                  double y2 = 0.0);
    int32_t index;  // -1 when the vertex was not found in the list, 0 when none was given
    double x, y;
    int32_t mode;
    double x2, y2;  // mode 3: the first vertex's point before the change
    bool hasData = false;  // modes 0 and 1: `data` holds the rest of the vertex
    VzUndoVertexData data;
};

// Kind 14: a polyline whose superfluous vertices were deleted.
class CUndoPlineReduce : public CUndoEntityRecord {
public:
    explicit CUndoPlineReduce(VzDbEntity* polyline) : CUndoEntityRecord(kUndoPlineReduce, polyline) {}
};

// Kind 15: an edit of the selection.
class CUndoSelEdit : public CQyObject {
public:
    enum Mode : int32_t { kErase = 0, kMove = 1, kRotate = 2, kScale = 3, kMirror = 4 };
    CUndoSelEdit(int32_t mode, std::vector<uint64_t> ids);
    int32_t mode;
    std::vector<uint64_t> ids;
    double x = 0.0, y = 0.0;    // the move vector, the base point or the first mirror point
    double x2 = 0.0, y2 = 0.0;  // the second mirror point
    double value = 0.0;         // the rotation angle or the scale factor
    // Per id, the entity's geometry record before the edit (empty: none kept). Undo replays the inverse
    // transform (the host hears it) and then puts this record back, so that rounding of the inverse
    // leaves no trace; redo replays the transform on the restored geometry, which gives back exactly the
    // state after the edit.
    std::vector<std::vector<uint8_t>> before;
};

// The entity's geometry record (GetGeom) as bytes; empty for a class that has none.
std::vector<uint8_t> GeometrySnapshot(const VzDbEntity& entity);
// Fills the record's `before` list from (id, geometry) pairs taken in the same order as the record's ids
// (the record may name fewer of them: entities gone before it was made).
void KeepGeometryBefore(CUndoSelEdit& record, std::vector<std::pair<uint64_t, std::vector<uint8_t>>>&& taken);

// Kind 16: the copies a selection copy made.
class CUndoSelCopy : public CQyObject {
public:
    explicit CUndoSelCopy(std::vector<uint64_t> ids);
    std::vector<uint64_t> ids;
};

// Kind 0: one item of the align operation's temporary list: the entity id in `key` and its move vector.
class CUndoEntMove : public CQyObject {
public:
    CUndoEntMove(uint64_t entityId, double dx, double dy) : CQyObject(entityId, kUndoEntMove), dx(dx), dy(dy) {}
    double dx, dy;
};

// Kind 17: entities moved each by its own vector.
class CUndoSelAlign : public CQyObject {
public:
    struct Move {
        uint64_t id;
        double dx, dy;
    };
    explicit CUndoSelAlign(std::vector<Move> moves);
    std::vector<Move> moves;
    // Per move, the entity's geometry record before it (empty: none kept); undo puts it back after the
    // inverse move, so that rounding leaves no trace.
    std::vector<std::vector<uint8_t>> before;
};

// Kind 22: draw-order moves of entities in their block's list. Each move puts an entity right after
// another one (0: at the head); undo replays the moves backwards with the old neighbours, redo forwards with
// the new ones, which gives back exactly the list order before and after.
class CUndoEntOrder : public CQyObject {
public:
    struct Move {
        uint64_t id;
        uint64_t afterBefore;  // the id of the entity before it in the list before the move (0: none)
        uint64_t afterAfter;   // the same after the move
    };
    explicit CUndoEntOrder(std::vector<Move> moves);
    std::vector<Move> moves;
};

// Kind 23: the base point of the block undo and redo are given.
class CUndoBlockBase : public CQyObject {
public:
    CUndoBlockBase(double oldX, double oldY, double newX, double newY);
    double oldX, oldY, newX, newY;
};

// Kind 24: table records a step added (the layers, linetypes, styles and blocks a paste brought, the block
// of a hatch an explode made), named by kind and id in the order added. Undo unlinks them from their
// tables and holds them (the entities of the step that point to them are erased by the same step), so
// that the drawing is the one before the step; redo links them back. When the record is deleted with
// records still held (the step was undone and can no longer be redone), blocks nothing points to go to the
// drawing's kept detached blocks (the step's erased references may still name them), other records go back
// to their tables when anything points to them, the rest are freed.
class CUndoTableAdds : public CQyObject {
public:
    struct Added {
        int32_t kind;
        uint64_t id;
    };
    CUndoTableAdds(VzDrawing* drawing, std::vector<Added> added);
    ~CUndoTableAdds() override;
    CUndoTableAdds(const CUndoTableAdds&) = delete;
    CUndoTableAdds& operator=(const CUndoTableAdds&) = delete;
    void Replay(bool redo);

    VzDrawing* drawing;
    std::vector<Added> added;
    std::vector<VzDbTableRecord*> held;  // unlinked by the last undo, in the order added
};

// Kind 25: what the block undo and redo are given holds (its flags of block references and attribute
// definitions), which an edit that added such entities changed.
class CUndoBlockFlags : public CQyObject {
public:
    CUndoBlockFlags(uint32_t oldFlags, uint32_t newFlags);
    uint32_t oldFlags, newFlags;
};

// Kind 18: explosions. The ids are a sequence of groups: the source's id, the number k of pieces, then
// the k pieces' ids.
class CUndoExplode : public CQyObject {
public:
    explicit CUndoExplode(std::vector<uint64_t> ids);
    std::vector<uint64_t> ids;
};

// Kind 19: a join. Mode 0: the result's id followed by the sources' ids. Mode 1: pairs (result, source).
class CUndoJoin : public CQyObject {
public:
    CUndoJoin(int32_t mode, std::vector<uint64_t> ids);
    int32_t mode;
    std::vector<uint64_t> ids;
};

// Kind 20: block creation; nothing in the engine makes it and it replays nothing.
class CUndoCreBlock : public CQyObject {
public:
    explicit CUndoCreBlock(std::vector<uint64_t> ids);
    std::vector<uint64_t> ids;
};

// The size state of an image reference that a resize changes.
struct VzImageSizeState {
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    int32_t mode = 0;
    double a = 0.0;
    double b = 0.0;
};

// Kind 21: an image reference resized.
class CUndoResizeImage : public CUndoEntityRecord {
public:
    CUndoResizeImage(VzDbEntity* image, const VzImageSizeState& before, const VzImageSizeState& after);
    VzImageSizeState before;
    VzImageSizeState after;
};

// Kind 27: the whole state of an entity (its geometry snapshot) before and after an edit that rebuilds it,
// such as the operations on a triangulated surface. Undo puts the state before back, redo the state after.
class CUndoEntState : public CUndoEntityRecord {
public:
    CUndoEntState(VzDbEntity* entity, std::vector<uint8_t> before, std::vector<uint8_t> after);
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
};

class VzUndoList {
public:
    VzUndoList();
    ~VzUndoList();
    VzUndoList(const VzUndoList&) = delete;
    VzUndoList& operator=(const VzUndoList&) = delete;

    // Empty list, no group, no position, no drawing or block, recording on. Deletes any records first.
    void Init();
    // Delete every record; clear the group flag and the position. Recording keeps its value. Called while
    // a step replays, the records let go of their entities at once and are deleted when the step ends.
    void Clear();
    // Clear, and the list no longer remembers the drawing and block of the last undo or redo.
    void Free();

    // Opens a group (nothing while recording is off or a step replays); records left outside a closed
    // group are deleted. Undone groups stay until the group is closed as a step.
    void BeginGroup();
    // Closes the open group (clears the flag, deletes the undone groups; with recording on appends the end
    // record and marks the group's records closed). Nothing without an open group or while a step replays.
    void EndGroup();
    // Closes the open group as EndGroup does, but a group that collected nothing is removed instead of
    // becoming a step that undoes nothing, and the undone steps stay to be redone. True when the group was
    // kept as a step.
    bool EndGroupOrDrop();
    // Closes the open group taking back what it recorded (its records replayed as an undo against the
    // block) and removes it: an edit refused after it had changed something leaves the drawing and the
    // steps as they were. False without an open group.
    bool CancelGroup(VzDbBlock* block);

    // One step back / forward, replayed against the block (entities named by id are looked up in it; ids
    // it does not hold are skipped). False when there is nothing to undo or redo, while a group is open,
    // and while a step is already replaying (a host procedure called from inside the replay). The extents of the blocks the
    // step touched are recomputed once, after the whole step.
    bool Undo(VzDbBlock* block);
    bool Redo(VzDbBlock* block);

    bool IsGroupOpen() const { return groupOpen_; }
    // True while Undo or Redo replays a step (events fired by the replay run inside it).
    bool IsReplaying() const { return replaying_; }
    bool IsRecording() const { return recording_; }
    // Whether notifiers and edits append right now: a group is open, recording is on and no step is
    // replaying (a replay never records).
    bool IsCollecting() const { return groupOpen_ && recording_ && !replaying_; }
    // Drawing property 3021: refused (false) while a group is open.
    bool SetRecording(bool on);
    // Stores the flag unconditionally; for the quiet mode of the creators, which puts it back afterwards.
    void SetRecordingRaw(bool on) { recording_ = on; }

    const CQyList& Records() const { return records_; }
    CQyObject* Position() const { return position_; }
    VzDrawing* LastDrawing() const { return drawing_; }
    VzDbBlock* LastBlock() const { return block_; }

    // Appenders: each builds one record and appends it without looking at the flags; callers append only
    // while IsCollecting().
    void AddEntity(VzDbEntity* entity);  // 12
    // 13: the polyline gives the vertex's index in its list (-1 when absent) and its point.
    // Modes 1 and 0; `data`, when given, is the rest of the vertex (bulge, widths, z, flags).
    void AddPlineVertex(VzDbEntity* polyline, int32_t index, double x, double y,
                        const VzUndoVertexData* data = nullptr);
    void AddPlineVertexDeleted(VzDbEntity* polyline, int32_t index, double x, double y,
                               const VzUndoVertexData* data = nullptr);
    void AddPlineReverse(VzDbEntity* polyline);                                           // mode 2
    // mode 3: the new start vertex's index and point, and the current first vertex's point.
    void AddPlineStart(VzDbEntity* polyline, int32_t index, double x, double y, double firstX, double firstY);
    void AddPlineReduce(VzDbEntity* polyline);  // 14
    // 15: the entities are recorded by their ids.
    void AddSelErase(std::span<VzDbEntity* const> entities);
    CUndoSelEdit* AddSelMove(std::span<VzDbEntity* const> entities, double dx, double dy);
    CUndoSelEdit* AddSelRotate(std::span<VzDbEntity* const> entities, double baseX, double baseY, double angle);
    CUndoSelEdit* AddSelScale(std::span<VzDbEntity* const> entities, double baseX, double baseY, double factor);
    CUndoSelEdit* AddSelMirror(std::span<VzDbEntity* const> entities, double x1, double y1, double x2, double y2);
    void AddSelCopy(std::span<VzDbEntity* const> copies);  // 16
    // 17: from the align operation's list of CUndoEntMove items.
    CUndoSelAlign* AddSelAlign(const CQyList& moves);
    // 22 and 23.
    void AddEntOrder(std::vector<CUndoEntOrder::Move> moves);
    void AddBlockBase(double oldX, double oldY, double newX, double newY);
    // 25: the held-entity flags of the block before and after a step.
    void AddBlockFlags(uint32_t oldFlags, uint32_t newFlags);
    // 24: the records a step added to the drawing's tables.
    void AddTableAdds(VzDrawing* drawing, std::vector<CUndoTableAdds::Added> added);
    // 26 (undo_block_contents.cpp): block definitions a step replaced (a paste from another drawing
    // replaces those of the references it copies). While keeping is on, the import that replaces a
    // definition hands it to KeepReplacedBlock, which takes its old contents aside whole instead of freeing
    // them; EndKeepingReplaced appends them as one record to the open group (with `record`), or frees them.
    // VzUndoStep keeps for the groups it opens; imports outside such a step free the old contents as always.
    void StartKeepingReplaced();
    void EndKeepingReplaced(bool record);
    // False while keeping is off or when the block was kept already in this step: the caller empties it.
    bool KeepReplacedBlock(VzDbBlock& block);
    // 18 and 19: the values of the id items in their order.
    void AddExplode(std::span<const uint64_t> ids);
    void AddJoin(std::span<const uint64_t> ids, int32_t mode);
    // 20: kept for files and hosts of the record kind; it replays nothing.
    void AddCreBlock(std::span<const uint64_t> ids);
    // 21: the image class gives the values before and after the resize.
    // 27: the entity's snapshot before and after (VzDbEntity::TakeGeometrySnapshot).
    void AddEntState(VzDbEntity* entity, std::vector<uint8_t> before, std::vector<uint8_t> after);
    void AddResizeImage(VzDbEntity* image, const VzImageSizeState& before, const VzImageSizeState& after);
    // 11 and 0x1000B.
    void AddEntPropInt(VzDbEntity* entity, int32_t propId, int32_t oldValue, int32_t newValue);
    void AddEntPropInt64(VzDbEntity* entity, int32_t propId, int64_t oldValue, int64_t newValue);
    void AddEntPropBool(VzDbEntity* entity, int32_t propId, bool oldValue, bool newValue);
    void AddEntPropDouble(VzDbEntity* entity, int32_t propId, double oldValue, double newValue, int32_t index);
    void AddEntPropText(VzDbEntity* entity, int32_t propId, std::u16string_view oldValue,
                        std::u16string_view newValue);
    // 10.
    void AddDrwPropInt(int32_t propId, int32_t oldValue, int32_t newValue);
    void AddDrwPropDouble(int32_t propId, double oldValue, double newValue);

    // Replays one kind 11 record (old value for undo, new value for redo).
    void ReplayEntProp(const CUndoEntPropVar& record, bool redo);

    // Integrity: removes every record that points to one of these entities (they are about to be freed),
    // and forgets them in the engine's event records. One walk of the list for the whole batch; nothing
    // when no record points to any of them. Called by the block's one physical deletion path.
    void ForgetEntities(std::span<VzDbEntity* const> freed);
    void ForgetEntity(VzDbEntity* freed);
    // A block about to be freed: the list stops remembering it as the block of the last undo or redo, and
    // the event records forget it.
    void ForgetBlock(const VzDbBlock* block);

private:
    void Append(CQyObject* record);
    // Deletes the undone groups (from the position up to the open group's begin record, or to the end).
    void DropUndoneGroups(const CQyObject* openBegin);
    void ReplayRecord(CQyObject* record, bool redo);
    void ReplaySelEdit(const CUndoSelEdit& record, bool redo);
    void ReplayEntOrder(const CUndoEntOrder& record, bool redo);
    // The entity of an id in the block of the running undo or redo; null when it is not there.
    VzDbEntity* FindInBlock(uint64_t id) const;
    void EraseById(uint64_t id, bool erase);
    // The block's extents are recomputed once the step is replayed (at once outside a replay).
    void RequestExtents(VzDbBlock* block);
    // The entity is recomputed (its Update slot) once the step is replayed (at once outside a replay): a
    // step of many records on one large entity recomputes it once, not once per record.
    void RequestUpdate(VzDbEntity* entity);
    // Ends a replay: deferred clearing and sweeping, the entities the step changed, then the extents of
    // the blocks it touched.
    void FinishReplay();
    // Deletes the forgotten records, and the closed groups that lost records and were left empty.
    void Sweep();

    bool groupOpen_ = false;
    CQyObject* openBegin_ = nullptr;  // the begin record of the open group
    CQyList records_;
    CQyObject* position_ = nullptr;
    VzDrawing* drawing_ = nullptr;
    VzDbBlock* block_ = nullptr;
    bool recording_ = true;
    // The definitions replaced while keeping is on, not yet appended (see KeepReplacedBlock).
    bool keepingReplaced_ = false;
    std::unique_ptr<CUndoBlockContents> replaced_;
    // While a step replays, records are never unlinked (the walk holds them): forgetting marks them, a
    // clear is put off to the end of the step, and groups cannot be opened or closed.
    bool replaying_ = false;
    bool sweepPending_ = false;
    bool clearPending_ = false;
    std::vector<VzDbBlock*> pendingExtents_;
    std::vector<VzDbEntity*> pendingUpdates_;            // in the order first met
    std::unordered_set<const VzDbEntity*> pendingUpdateSet_;
};

// Switches the list's recording off for its lifetime and puts it back as it found it.
class VzUndoRecordingOffScope {
public:
    explicit VzUndoRecordingOffScope(VzUndoList& list) : list_(list), saved_(list.IsRecording()) {
        list_.SetRecordingRaw(false);
    }
    ~VzUndoRecordingOffScope() { list_.SetRecordingRaw(saved_); }
    VzUndoRecordingOffScope(const VzUndoRecordingOffScope&) = delete;
    VzUndoRecordingOffScope& operator=(const VzUndoRecordingOffScope&) = delete;

private:
    VzUndoList& list_;
    bool saved_;
};
