#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/live_registry.h"
#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

class VzDbEntity;

// One vertex of a polyline or a multiline. The owner's vertex list holds (and deletes) it; the object key
// holds the owning entity, the tag (13852) lets the exported functions recognise vertex handles.
//
// The widths describe the segment that starts at this vertex: the outline widens linearly from
// `startWidth` here to `endWidth` at the next vertex. The bulge is tan(sweep / 4) of the arc to the next
// vertex for lines-and-arcs polylines, the corner radius for the round kind and the "not fixed" mark of
// the linear-quadratic kind.
class VzVertex : public CQyObject {
public:
    static constexpr uint16_t kTag = kQyTagVertex;
    // Vertex flag bit: the polyline is broken after this vertex (only read from old files).
    static constexpr uint8_t kFlagBreak = 0x1;

    // Every field 0, no owner.
    VzVertex();
    // A vertex of `owner` at the point with its bulge and widths; z and flags 0.
    VzVertex(const VzDbEntity* owner, const CGePoint& p, double bulge, double startWidth, double endWidth);
    // A copy of point, z, bulge, flags and widths of another vertex (same owner key).
    explicit VzVertex(const VzVertex& other);
    VzVertex& operator=(const VzVertex&) = delete;

    CGePoint Point() const { return CGePoint{x, y}; }
    void SetPoint(const CGePoint& p) { x = p.x, y = p.y; }
    // Neighbours in the owner's list (no wrap-around), or null at the ends.
    VzVertex* Next() const { return static_cast<VzVertex*>(GetNextItem()); }
    VzVertex* Prev() const { return static_cast<VzVertex*>(GetPrevItem()); }

    // The entity whose list holds the vertex (the object key), or null.
    VzDbEntity* Owner() const;
    void SetOwner(const VzDbEntity* owner);
    static bool IsVertexHandle(const CQyObject* object) { return object && object->tag == kTag; }

    // Vertex properties 10001-10025 through the engine's property exchange (the vertex handle's property
    // functions): GetProp fills the exchange and answers whether the id is known; PutProp takes the value
    // of the given kind and answers whether it was applied.
    bool GetProp(int32_t id) const;
    bool PutProp(int32_t id, int32_t kind);

    // Registers the vertex as live for its whole lifetime, so that a vertex handle coming back from a
    // host is recognised (or refused once the vertex is deleted) without being followed.
    VzLiveMark liveMark_{this, VzLiveKind::Vertex};

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double bulge = 0.0;
    uint8_t flags = 0;
    double startWidth = 0.0;
    double endWidth = 0.0;

private:
    friend class VzVertexList;
    // The vertex's place in the index array of the list that holds it, written when the array is built;
    // trusted only while that array is current and holds the vertex at this place.
    int64_t indexHint_ = -1;
};

// The vertex list of a polyline or a multiline: the list that owns the vertices, which also finds the
// vertex at an index and the index of a vertex. Once asked, it keeps an array of its vertices in order,
// current while the list keeps its membership and order, so that any number of such queries (in any order)
// cost constant time each. A change of the list makes the array stale: a query near an end is then answered
// by a short walk (so that building or trimming at an end stays cheap), any other one rebuilds the array.
class VzVertexList : public CQyList {
public:
    VzVertex* First() const { return static_cast<VzVertex*>(GetFirst()); }
    VzVertex* Last() const { return static_cast<VzVertex*>(GetLast()); }
    // The vertex at the index from 0, null outside the list.
    VzVertex* At(int64_t index) const;
    // The index of the vertex in this list, -1 for null and for a vertex of another list or none.
    int64_t IndexOf(const VzVertex* vertex) const;

private:
    // Steps a query of a stale array may walk from an end before it rebuilds the array instead.
    static constexpr int64_t kShortWalk = 32;
    bool ArrayCurrent() const { return arrayChanges_ == ChangeCount(); }
    void BuildArray() const;

    mutable std::vector<VzVertex*> array_;
    mutable uint64_t arrayChanges_ = 0;  // the list's change count the array was built at
};

// The geometry record of a vertex list (polylines and multilines): three doubles per vertex (x, y, bulge),
// in list order.
inline constexpr size_t kVertexGeomSize = 3 * sizeof(double);
// Writes the records of the list from `first` while a whole record fits `capacity`; the bytes written.
size_t WriteVertexGeometry(const VzVertex* first, uint8_t* target, size_t capacity);
// Reads records back into the list from `first` while a whole record remains in `available` bytes (a
// record made for fewer vertices restores only those it holds); the bytes read.
size_t ReadVertexGeometry(VzVertex* first, const uint8_t* source, size_t available);

// The vertex after `v` (before it) in a list from `first` (to `last`); a closed list wraps round from its
// last vertex to its first (and back). Null at the open end, for a one-vertex list and for null.
VzVertex* WrappedNext(const VzVertex* v, VzVertex* first, bool closed);
VzVertex* WrappedPrev(const VzVertex* v, VzVertex* last, bool closed);
