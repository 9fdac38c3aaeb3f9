#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "database/entity.h"
#include "database/geom_overflow.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/qy_list.h"

class VzDbBlock;
class VzDbMlineStyle;

// One vertex value of a multiline change: the vertex, the property (10001 x, 10002 y, 10021 bulge) and the
// new value (VzDbMline::PutVertexValues).
struct VzMlineVertexValue {
    VzVertex* vertex;
    int32_t propId;
    double value;
};
class VzDrawBuffer;


// Multiline flag bits (VzDbMline::mlineFlags); the other bits are kept and stored as they are.
enum : uint32_t {
    kMlineClosed = 0x1,
    kMlineFixedCorners = 0x8,  // the corner-radius rows of the round kind are read-only
};

// Multiline property ids.
enum : int32_t {
    kPropMlineStyle = 5351,
    kPropMlineJust = 5352,
    kPropMlineScale = 5353,
    kPropMlineVertexCount = 5354,
    kPropMlineClosed = 5355,
    kPropMlineFit = 5356,
    kPropMlineLength = 5357,
    kPropMlineArea = 5358,
};

// The multiline (entity type 127): a band of parallel elements that follow one path of vertices. The style
// (a record of the drawing's multiline style table) gives the elements' offsets, the caps and the joints;
// the justification places them on the path and the scale multiplies their offsets. The path is drawn with
// the polyline fits (polyline_fit.h) of kinds 0, 5, 6 and 101.
//
// Files: mline.cpp (life cycle, vertex list, setters, copy, geometry record), mline_draw.cpp (draw,
// extents, hit test, grips), mline_edit.cpp (transforms, vertex editing, offset), mline_file.cpp (file
// record), mline_props.cpp (property rows and values, undo replay), mline_create.cpp (block creators).
class VzDbMline : public VzDbEntity {
public:
    static constexpr size_t kGeomVertexSize = kVertexGeomSize;  // x, y, bulge
    // Justifications: the elements below, around or above the path.
    static constexpr int32_t kJustTop = 0;
    static constexpr int32_t kJustZero = 1;
    static constexpr int32_t kJustBottom = 2;
    // Pixels between a vertex and the vertex the grip menu adds next to it.
    static constexpr double kNearVertexPixels = 50.0;

    // Empty and open, justification 1, scale 1, fit kind 0, no style.
    explicit VzDbMline(VzDbBlock* owner);
    // Deletes the vertices and the overflow block and releases the style.
    ~VzDbMline() override;
    // Allocates and constructs a multiline for the block (not added to it).
    static VzDbMline* Create(VzDbBlock* owner);

    // ---- entity slots: record, copy, geometry record (mline.cpp, mline_file.cpp) ----
    const char16_t* GetTypeName() const override { return u"MLine"; }
    // The common part, then the multiline record; false when the stream's error flag is set or the
    // multiline has no style (the record cannot name one).
    bool Save(VzStream& s) const override;
    // Reads every version of the record; an unknown style id or a vertex count that the input cannot hold
    // sets the stream's error flag and fails.
    bool Load(VzStream& s) override;
    // A copy with style, justification, scale, fit kind, every vertex, flags and the cached measures, in
    // the block (or the copy target list); null when it cannot be added.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The copy in another drawing takes the style of the same name there (copied in when missing).
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    size_t GetGeomSize() const override { return kGeomVertexSize * static_cast<size_t>(vertexCount); }
    // x, y, bulge of every vertex; a too small buffer leaves it alone and keeps the record privately.
    bool GetGeom(void* out, size_t size) const override;
    // Reads the record back (the private copy first, which is then freed); no events, no changed mark.
    bool SetGeom(const void* record, size_t size) override;

    // ---- entity slots: drawing and picking (mline_draw.cpp) ----
    // One run per element, then the caps and the joints.
    void Draw(VzDrawBuffer& buffer) override;
    // Clears the changed flag, recomputes the extents from what is drawn and the cached length and area
    // (every fit kind: measured from the drawn runs).
    void Update() override;
    bool HitTest(const CGeLine& pick, int mode1, int mode2) override;
    // Grips: the vertices, then (fit kind 0) the arc midpoints of the vertices with a bulge.
    bool GetGrip(int index, VzGrip& out) const override;
    // Moves a vertex grip or reshapes an arc through a bulge grip; reported with the vertex events (undo).
    bool MoveGrip(int index, const CGePoint& p) override;
    // Number of grips GetGrip answers.
    int GetGripCount() const;

    // ---- entity slots: transforms, explode, offset (mline_edit.cpp) ----
    // Each changes the vertex points (Mirror also negates the bulges of fit kind 0); no events.
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    // A multiline is not exploded.
    bool Explode(int& count, VzDbEntity*& first) override;
    // A copy whose path is the path offset by the distance (positive: right of the direction of travel),
    // the elements following it; false when the drawing or layer is locked or there are fewer than 2
    // vertices.
    bool Offset(double distance, int& count, VzDbEntity*& first) override;

    // ---- entity slots: properties (mline_props.cpp) ----
    int GetOwnPropRowCount() const override;
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    double GetLength() const override { return length; }
    // Kind 11 records of the multiline's own and vertex properties, kind 13 vertex records.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- class operations: none fires an event or records undo ----
    VzDbMlineStyle* GetStyle() const { return style_; }
    // Stores the style (a counted reference) and marks the entity changed.
    void SetStyle(VzDbMlineStyle* style);
    // x > 0; no changed mark.
    bool SetScale(double x);
    // 0..2; no changed mark.
    bool SetJustification(int32_t j);
    // 0, 5, 6 or 101 other than the current kind; kinds 0 and 101 clear every bulge; marks changed.
    bool SetFit(int32_t kind);
    // Sets or clears the closed bit; marks changed when it changes.
    void SetClosed(bool closed);
    bool IsClosed() const { return (mlineFlags & kMlineClosed) != 0; }

    // Appends a vertex (owner this multiline, z 0, flags and widths 0); counts it, marks changed, resets
    // the cached length and area and makes it current. Null when the list refuses it.
    VzVertex* AddVertex(const CGePoint& p, double bulge = 0.0);
    // The same, inserted before `before` (null appends).
    VzVertex* InsertVertex(VzVertex* before, const CGePoint& p, double bulge = 0.0);
    // False for a vertex not in the list and for the only vertex while it is current.
    bool DeleteVertex(VzVertex* vertex);
    // Deletes every vertex; count 0, no current vertex.
    void ClearVertices();
    // The vertex at the index, null outside the list (constant time, VzVertexList::At).
    VzVertex* VertexAt(int64_t index) const { return vertices.At(index); }
    // Index of a member vertex, or -1 (constant time, VzVertexList::IndexOf).
    int64_t IndexOf(const VzVertex* vertex) const { return vertices.IndexOf(vertex); }
    // First vertex whose x and y both lie strictly within the tolerance of the point's.
    VzVertex* FindVertexAt(const CGePoint& p, double tolerance) const;
    // Adds a vertex 50 pixels from the vertex, before or after it (at most half the segment); see the
    // view's vertex grip menu. Null when it cannot.
    VzVertex* AddVertexNear(VzVertex* vertex, double pixelSize, bool after);
    // Reverses the direction of travel, keeping every arc's shape (fit kind 0).
    void Reverse();

    // ---- notifying setters (property window, grips): event and undo unless the block is quiet ----
    bool PutStyle(VzDbMlineStyle* style);
    bool PutScale(double x);
    bool PutJustification(int32_t j);
    bool PutFit(int32_t kind);
    bool PutClosed(bool closed);
    // Vertex coordinates and bulge (10001, 10002, 10021 with the vertex index).
    bool PutVertexX(VzVertex* vertex, double value);
    bool PutVertexY(VzVertex* vertex, double value);
    bool PutVertexBulge(VzVertex* vertex, double value);
    // Several vertex values as one change (a grip move, a segment value): each finite one that differs on a
    // vertex of this multiline is stored, the multiline marked changed, then all are reported in order.
    // False when none changed.
    bool PutVertexValues(std::initializer_list<VzMlineVertexValue> values);

    // ---- access ----
    VzVertex* FirstVertex() const { return static_cast<VzVertex*>(vertices.GetFirst()); }
    VzVertex* LastVertex() const { return static_cast<VzVertex*>(vertices.GetLast()); }
    // The next vertex, the first after the last of a closed multiline; null at the end of an open one.
    VzVertex* NextWrapped(const VzVertex* v) const;
    VzVertex* PrevWrapped(const VzVertex* v) const;
    int32_t VertexCount() const { return vertexCount; }
    bool IsOpenWithTwoVertices() const override { return !IsClosed() && VertexCount() >= 2; }
    // The description of the vertex list the fits read (the multiline's arc rules).
    VzFitInput MakeFitInput(const CGeLine* viewBox = nullptr) const;
    // The centre path of the fit kind into the sink; false (nothing written) for another kind.
    bool RunFit(const VzFitRequest& request, VzFitSink& sink, const CGeLine* viewBox = nullptr) const;
    // Signed distance of style line i from the path (positive right of the travel), scale applied.
    double ElementDistance(int32_t line) const;

    // ---- fields ----
    uint32_t mlineFlags = 0;
    int32_t justification = kJustZero;
    double scale = 1.0;
    VzVertexList vertices;         // in drawing order
    int32_t vertexCount = 0;       // always the number of items in `vertices`
    VzVertex* current = nullptr;   // a member of `vertices`, or null
    int32_t fit = kFitBulge;
    double reserved = 0.0;         // stored from version 58 on, not interpreted
    double length = 0.0;           // cached by Update
    double area = 0.0;             // cached by Update

private:
    VzDbMlineStyle* style_ = nullptr;  // counted reference
    mutable VzGeomOverflow geomOverflow_;  // the record GetGeom could not fit in the caller's buffer

    // Links a vertex before `before` (null: at the end) with the bookkeeping of AddVertex.
    VzVertex* LinkVertex(VzVertex* vertex, VzVertex* before);
    // Vertex grip index -> bulge vertex (fit kind 0), or null.
    VzVertex* BulgeGripVertex(int index) const;
    bool ReplayProperty(const CUndoEntityRecord& record, bool redo);
};

// Geometry of the elements, for drawing and for tests: the point of one element at path point k of the n
// points (the corner rule of OffsetVertexRight), closed paths wrapping round.
CGePoint MlineElementPoint(const CGePoint* path, size_t n, size_t k, bool closed, double distance);
