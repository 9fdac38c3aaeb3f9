#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "database/geom_overflow.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/live_registry.h"
#include "foundation/qy_list.h"

class CUndoPlineVer;
class VzDrawBuffer;
class VzFitSink;
struct TransformLink;
struct VzUndoVertexData;


// Property ids of the Bezier curve: the closed bit (as for polylines) and, in events and undo records, the
// vertex coordinates with the vertex index.
enum VzBezierProp : int32_t {
    kPropBezierClosed = 5302,
    kPropBezierVertexX = 10001,
    kPropBezierVertexY = 10002,
};

class VzDbBezier;

// One vertex of a Bezier curve: its point and two control handles in polar form around it, the incoming
// one (towards the previous vertex) and the outgoing one (towards the next). A handle exists only while
// its length is above 0. The curve's vertex list owns the vertex; `owner` names that curve.
class VzBezVertex : public CQyObject {
public:
    static constexpr uint16_t kTag = 15087;
    enum Handle : int { kIn = 0, kOut = 1 };

    // A vertex of `owner` at the point with the handle values given.
    VzBezVertex(const VzDbBezier* owner, const CGePoint& p, double inLength, double inAngle, double outLength,
                double outAngle);

    CGePoint Point() const { return CGePoint{x, y}; }
    bool HasIn() const { return inLength > 0.0; }
    bool HasOut() const { return outLength > 0.0; }
    // The end points of the handles (through the library's sine/cosine cache).
    CGePoint InHandlePoint() const;
    CGePoint OutHandlePoint() const;
    // Sets the incoming pair for kIn, the outgoing pair for kOut, nothing for other values; no event.
    void SetHandle(int which, double length, double angle);

    VzBezVertex* Next() const { return static_cast<VzBezVertex*>(GetNextItem()); }
    VzBezVertex* Prev() const { return static_cast<VzBezVertex*>(GetPrevItem()); }
    static bool IsBezVertexHandle(const CQyObject* object) { return object && object->tag == kTag; }

    // Registers the vertex as live for its whole lifetime, so that a vertex handle coming back from a host
    // is recognised (or refused once the vertex is deleted) without a search through the curve's vertices.
    VzLiveMark liveMark_{this, VzLiveKind::Vertex};

    const VzDbBezier* owner = nullptr;
    double x = 0.0;
    double y = 0.0;
    double inLength = 0.0;
    double inAngle = 0.0;
    double outLength = 0.0;
    double outAngle = 0.0;
};

// The Bezier curve entity (type 306): a chain of vertices joined by Bezier segments. A segment from A to
// B is cubic when A has an outgoing and B an incoming handle, quadratic with one of the two and straight
// with neither. A closed curve's closing side is a straight side of the closed run.
//
// Transforms keep the curve consistent: the handles turn, scale and mirror with their points, so that the
// transformed curve is the transformed original (a Bezier curve follows any affine map of its control
// points).
//
// Files: bezier.cpp (life cycle, vertices, copy, geometry record, transforms), bezier_draw.cpp (points,
// draw, extents, hit test, grips), bezier_file.cpp (file record), bezier_props.cpp (property rows and
// values, undo replay), bezier_create.cpp (the block's creator).
class VzDbBezier : public VzDbEntity {
public:
    // Bit 0 of the closed flags.
    static constexpr uint32_t kClosedBit = 0x1;
    // Geometry record: six doubles per vertex (x, y, in length, in angle, out length, out angle).
    static constexpr size_t kGeomVertexSize = 6 * sizeof(double);
    // Steps per segment of the extents and of the interior pick.
    static constexpr int32_t kExtentsSteps = 30;
    static constexpr int32_t kInteriorPickSteps = 10;
    static constexpr int kOwnRowCount = 2;

    // Empty and open; owned by `owner` (or the owner override), not yet added.
    explicit VzDbBezier(VzDbBlock* owner);
    // Deletes the vertices and the geometry scratch.
    ~VzDbBezier() override;
    // Allocates and constructs a curve for the block (not added to it).
    static VzDbBezier* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Bezier"; }
    // Common part, closed flags, vertex count and six doubles per vertex.
    bool Save(VzStream& s) const override;
    // Reads that record; a count the rest of the input cannot hold fails (stream error flag) without
    // reading on. A curve of fewer than 2 vertices is read erased.
    bool Load(VzStream& s) override;
    // A new curve with every vertex and the closed flags, added to the block (or to the copy collector
    // list while one is set) and announced when added to a block; null when it cannot be added.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override { (void)source, (void)target; }
    // The curve's points as one run (flags 0 open, 1 closed, 7 or 15 closed and filled), mapped through the
    // buffer's chain; the buffer grows to take a curve longer than its capacity (nothing when it cannot:
    // unallocated, or its runs all taken).
    void Draw(VzDrawBuffer& buffer) override;
    // Length, area, orientation and extents of the whole curve made with 30 steps per segment; clears the
    // changed flag.
    void Update() override;
    // The curve inside the box; with interior, a click inside a closed curve (as the selection settings
    // allow); with crossing, the drawn curve meeting the box.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // A Bezier curve offers no snap points.
    bool Snap(VzSnapRequest& request) override { (void)request; return false; }
    size_t GetGeomSize() const override { return kGeomVertexSize * static_cast<size_t>(vertexCount_); }
    // Writes the record; when `size` is too small it goes to the curve's own private copy instead (which
    // SetGeom reads first). False only for a null buffer or a failed allocation.
    bool GetGeom(void* out, size_t size) const override;
    // Reads the record (from the private copy when there is one, then freed) into the vertices in order;
    // never reads past the record. No event, no changed mark. False when it holds fewer entries than
    // there are vertices.
    bool SetGeom(const void* record, size_t size) override;
    // Grip i is the point of vertex i (kind 0).
    bool GetGrip(int index, VzGrip& out) const override;
    // Moves vertex `index` (its handles travel with it); reports vertex x and y (10001, 10002, with the
    // index) that changed unless the block is quiet; marks the curve changed and recomputes the bounded
    // hatches. False for an index at or beyond the vertex count.
    bool MoveGrip(int index, const CGePoint& p) override;
    // The transforms carry the handles with the points; no property event, the curve is marked changed and
    // bounded hatches recomputed unless the block is quiet.
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // About the line through the two points (as MirrorPointAboutLine reads it: two points with equal x
    // give the vertical line through them).
    void Mirror(double x1, double y1, double x2, double y2) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    // Row 0 the heading, row 1 the closed state (read only).
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    // 5302: the closed bit.
    bool GetProp(int32_t id) override;
    // Only the common ids: the closed bit is not set through properties.
    bool PutProp(int32_t id, int32_t kind) override;
    // The drawn curve's length of the last Update.
    double GetLength() const override { return length_; }
    // Undo and redo of the vertex coordinates a grip move reported (10001, 10002), of the closed state
    // (5302) and of vertices added or removed (kind 13, modes 1 and 0, the handles in the record's data).
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    // The handles of a vertex as the vertex data of a kind 13 record: z and bulge carry the incoming
    // length and angle, the start and end widths the outgoing ones.
    static VzUndoVertexData HandleData(const VzBezVertex& v);

    // ---- vertices (no property events; each marks the curve changed and resets length and area) ----
    // Appends a vertex and makes it the current vertex; null when the curve cannot take another.
    VzBezVertex* AddVertex(const CGePoint& p, double inLength = 0.0, double inAngle = 0.0, double outLength = 0.0,
                           double outAngle = 0.0);
    // Inserts a vertex before `position` (at the head for the first vertex, appended for null) and makes
    // it the current vertex; null when `position` is not a vertex of this curve.
    VzBezVertex* InsertVertex(VzBezVertex* position, const CGePoint& p, double inLength = 0.0,
                              double inAngle = 0.0, double outLength = 0.0, double outAngle = 0.0);
    // Deletes a vertex of this curve. The current vertex moves to the deleted one's previous vertex when it
    // was the current one (else to its next), the other neighbour when that one is missing. Refused (false)
    // for a vertex not in the list and for the only vertex. Leaving one vertex clears the closed state.
    bool DeleteVertex(VzBezVertex* vertex);
    // Sets or clears the closed flag of the entity and the closed bit; a change of the bit marks the
    // curve changed. No event.
    void SetClosed(bool closed);

    // ---- points ----
    // Begins the sink and writes the curve's points into it: every vertex point and the interior points of
    // the curved segments (each numbered with the vertex its segment starts at), with the step count of
    // BezierStepCount for the chain, requested count and units per pixel; with a `flatness` above 0 instead,
    // as few as keep each segment's chords within that share of its size (for exports). No closing segment is
    // generated. Every point of a curve of any length is written to a sink that is not the shared one.
    void ComputePoints(VzFitSink& sink, const TransformLink* chain, int32_t requested, double unitsPerPixel,
                       double flatness = 0.0) const;

    // ---- reading ----
    bool IsClosed() const { return (closedFlags_ & kClosedBit) != 0; }
    uint32_t ClosedFlags() const { return closedFlags_; }
    int32_t VertexCount() const { return vertexCount_; }
    bool IsOpenWithTwoVertices() const override { return !IsClosed() && VertexCount() >= 2; }
    VzBezVertex* FirstVertex() const { return static_cast<VzBezVertex*>(vertices_.GetFirst()); }
    VzBezVertex* LastVertex() const { return static_cast<VzBezVertex*>(vertices_.GetLast()); }
    // Vertex i in curve order, or null.
    VzBezVertex* GetVertex(int32_t index) const;
    VzBezVertex* CurrentVertex() const { return current_; }
    double Length() const { return length_; }
    double Area() const { return area_; }
    bool IsClockwise() const { return clockwise_ != 0; }

    // ---- create exports support ----
    // Open for vertices: set by the exported creator of an empty curve, whose announcement waits for the
    // end call (vzBezierEnd) once the vertices are in. Not stored in files.
    bool openForVertices = false;
    // ---- end create exports support ----
    // True while a geometry record waits in the private copy.
    bool HasGeomScratch() const { return geomOverflow_.HasCopy(); }

private:
    // What every vertex change does: mark changed, forget the measures.
    void VertexChanged();
    // The end of every transform: changed mark, bounded hatches.
    void TransformDone();
    // Moves vertex `index` to the point: stored, marked, the bounded hatches recomputed, then each
    // coordinate that changed reported; used by grips and the undo replay. False when it was there.
    bool MoveVertexTo(int32_t index, VzBezVertex& v, const CGePoint& p);
    // A kind 13 record replayed: the vertex at the record's index taken out or put back.
    bool ReplayVertexRecord(const CUndoPlineVer& record, bool redo);

    uint32_t closedFlags_ = 0;
    CQyList vertices_;
    int32_t vertexCount_ = 0;
    VzBezVertex* current_ = nullptr;
    mutable VzGeomOverflow geomOverflow_;  // the record GetGeom could not fit in the caller's buffer
    double length_ = 0.0;
    double area_ = 0.0;
    uint8_t clockwise_ = 0;
};
