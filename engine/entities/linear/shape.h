#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "database/geom_overflow.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/qy_list.h"

class VzDrawBuffer;


// Property ids of the shape.
enum VzShapeProp : int32_t {
    VZ_PROP_SHAPE_NENTS = 6341,   // number of members (read only)
    VZ_PROP_SHAPE_NPATHS = 6342,  // number of drawn paths (read only)
    // Ids of the shape's undo records only (no row, no event): the base and direction points, so that
    // undoing a transform of a shape puts its handle back with its members.
    VZ_PROP_SHAPE_BASE_X = 6343,
    VZ_PROP_SHAPE_BASE_Y = 6344,
    VZ_PROP_SHAPE_DIR_X = 6345,
    VZ_PROP_SHAPE_DIR_Y = 6346,
};

// Engine-wide working buffers of the shape, with a reset for tests: the buffer that receives one member at
// a time while a shape draws, and the buffer a shape draws into to find its extents.
struct VzShapeState {
    std::unique_ptr<VzDrawBuffer> memberBuffer;
    std::unique_ptr<VzDrawBuffer> extentsBuffer;
    // Each allocated with the default capacities on first use.
    VzDrawBuffer& MemberBuffer();
    VzDrawBuffer& ExtentsBuffer();
    void Reset();
};
VzShapeState& ShapeState();

// The shape entity (type 160): a group of curves that behaves as one entity. It owns copies of lines,
// polylines, circles, arcs, ellipses and rectangles (its members). When drawn, open members are chained end
// to end into paths, so a chain that closes on itself becomes one closed outline, and a shape whose paths
// are all closed can be filled as one area. A base point and a direction point give the shape its handle:
// the direction from the base point to the direction point is the shape's angle.
//
// Members are ordinary entities whose owner block is the shape's block, but they are in no block's list and
// carry no object id of the block. The shape deletes them; before it does, the drawing's undo list and the
// event records forget them, so nothing keeps a pointer to a freed member.
class VzDbShape : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 4;
    // Path ends meet when they differ by at most this much in x and in y.
    static constexpr double kJoinTolerance = 0.001;
    // Records from this file version on carry the base and direction points.
    static constexpr int32_t kVersionBasePoint = 128;

    // An empty shape owned by `owner` (or the owner override); not added to the block.
    explicit VzDbShape(VzDbBlock* owner);
    static VzDbShape* Create(VzDbBlock* owner) { return new VzDbShape(owner); }
    // Frees the members (their undo records and event records first).
    ~VzDbShape() override;

    // Whether a type can be a member: line, polyline, circle, arc, ellipse or rectangle.
    static bool IsMemberType(int16_t type);

    // ---- slots (shape.cpp, shape_draw.cpp, shape_file.cpp, shape_geom.cpp, shape_props.cpp) ----
    const char16_t* GetTypeName() const override { return u"Shape"; }
    // Common part, the live members (type id and record each), then base and direction points.
    bool Save(VzStream& s) const override;
    // Common part, the members, and by file version the base and direction points (older records take them
    // from the members' extents).
    bool Load(VzStream& s) override;
    // A new shape with copies of the members, added to the block (or to the copy collector list).
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Rebinds each member's layer and linetype by the names of the source's members.
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // The members chained into paths; a filled shape whose paths are all closed is one filled area.
    void Draw(VzDrawBuffer& buffer) override;
    // Recomputes the members, then the extents, the path count and the closed flag from a drawing.
    void Update() override;
    // The extents inside the pick box, or any member hit.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // A shape offers no snap points.
    bool Snap(VzSnapRequest& request) override { (void)request; return false; }
    // Records have no fixed size: GetGeom keeps what does not fit the caller's buffer privately.
    size_t GetGeomSize() const override { return 0; }
    // The members' geometry records and extents, then base and direction points. Never writes past `size`:
    // a record that does not fit goes to a private copy that SetGeom reads first.
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    std::vector<uint8_t> TakeGeometrySnapshot() const override;
    bool PutGeometrySnapshot(const std::vector<uint8_t>& bytes) override;
    // Grip 0 the base point; grip 1 the direction grip (kind 1) at the base point with the shape's angle.
    bool GetGrip(int index, VzGrip& out) const override;
    // Grip 0 moves the shape; grip 1 turns it about the base point to the angle of the point.
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    // Copies of every member added to the block, each announced once; the shape stays.
    bool Explode(int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Undo and redo of the base and direction points recorded by the transforms.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- members ----
    // Adds a copy of a curve as the last member (common fields and extended data as VzDbEntity::Clone
    // gives them); null, nothing copied, for other types. The source is not changed.
    VzDbEntity* AddEntity(const VzDbEntity* entity);
    // Base point the centre of the extents, direction point 100 units to its right.
    void ResetBasePoint();
    // Deletes every member (undo and event records forget them first).
    void ClearMembers();
    const CQyList& Members() const { return members_; }
    CQyList& MembersForCopy() { return members_; }
    VzDbEntity* FirstMember() const { return static_cast<VzDbEntity*>(members_.GetFirst()); }
    VzDbEntity* LastMember() const { return static_cast<VzDbEntity*>(members_.GetLast()); }
    static VzDbEntity* NextMember(const VzDbEntity* m) { return m ? static_cast<VzDbEntity*>(m->GetNextItem()) : nullptr; }
    static VzDbEntity* PrevMember(const VzDbEntity* m) { return m ? static_cast<VzDbEntity*>(m->GetPrevItem()) : nullptr; }
    // Members in the list, erased ones included.
    size_t MemberCount() const { return members_.Count(); }

    // ---- entity exports support ----
    // Maps the members through an affine chain (foundation/transform_chain.h, composed once): both ends of
    // line members, every vertex point of polyline members (bulges and widths stay), then the base and
    // direction points; circles and rectangles keep their place. The shape is marked changed as by its
    // other transforms. A null or empty chain changes nothing. (shape_transform_chain.cpp)
    void ApplyTransformChain(const CQyList* chain);
    // ---- end entity exports support ----

    // ---- reading ----
    CGePoint BasePoint() const { return basePoint; }
    CGePoint DirectionPoint() const { return dirPoint; }
    // Direction from the base point to the direction point.
    double Angle() const { return basePoint.AngleTo(dirPoint); }
    int32_t PathCount() const { return pathCount; }
    bool AllClosed() const { return allClosed != 0; }
    void SetBasePointDirect(const CGePoint& p) { basePoint = p; }
    void SetDirectionPointDirect(const CGePoint& p) { dirPoint = p; }

    int32_t pathCount = 0;
    uint8_t allClosed = 0;
    CGePoint basePoint;
    CGePoint dirPoint;
    // Members whose geometry the last GetGeom stored; while not 0 the transforms touch only that many.
    mutable int32_t storedCount = 0;

private:
    friend class VzDbBlock;
    // Runs `op` on the members the transforms touch; false when the shape did not outlive it (a host
    // procedure freed it while a member reported its change): nothing of the shape may be touched then.
    template <class Op>
    bool ForTransformedMembers(Op op);
    // After a transform: unless the block is quiet, records the old base and direction points for undo
    // (no event), marks the shape changed and keeps the block's pick index free of members.
    void FinishTransform(const CGePoint& oldBase, const CGePoint& oldDir);
    // Draws the members into the buffer; returns the path count, `closedAll` the all-closed flag and
    // `truncated` whether something did not fit the buffer.
    int32_t DrawPaths(VzDrawBuffer& buffer, bool& closedAll, bool& truncated);
    // The geometry record: its full size, writing it (at most `capacity` bytes; returns the members
    // written) and reading it back (false when it is not a record of this shape as it is now).
    size_t GeometryRecordSize() const;
    int32_t WriteGeometry(uint8_t* target, size_t capacity) const;
    bool ReadGeometry(const uint8_t* source, size_t available);

    CQyList members_;
    mutable VzGeomOverflow geomOverflow_;  // the record GetGeom could not fit in the caller's buffer
    // The block that holds this shape's members for editing (its edit shape is this one), or null.
    VzDbBlock* editingBlock_ = nullptr;
};

// Copies an entity as a member into `list` for a shape owned by `owner`: through its own CopyToBlock with
// the entity-owner override and the copy collector list set (both put back afterwards), then the common
// fields and extended data as VzDbEntity::Clone gives them. Null when the class makes no copy.
VzDbEntity* CopyEntityIntoList(const VzDbEntity& source, VzDbBlock* owner, CQyList& list);
// Copies an entity (a member) into a block as a new entity of it, with the common fields and extended data
// of the source; not announced. Null when no copy is made or the block refuses it.
VzDbEntity* CopyEntityIntoBlock(const VzDbEntity& source, VzDbBlock* block);
