#pragma once

// Joining loose pieces (lines, open polylines and arcs) whose ends touch into polylines. The block's join
// operations are declared in block.h; this header holds the chain records and the chaining routine they
// share.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/qy_object.h"

class VzDbEntity;

// One vertex of a chain element: what a polyline vertex carries.
struct VzJoinVertex {
    CGePoint point;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    uint8_t flags = 0;
};

// One piece of a chain: its vertices in the direction the chain takes them and the entity they come from.
struct VzJoinElement {
    std::vector<VzJoinVertex> vertices;
    VzDbEntity* source = nullptr;
    bool free = true;
};

// One candidate of the block-wide join: the piece, its ends in the direction the chain uses it, and its
// state in the chain being built.
class CJPair : public CQyObject {
public:
    enum : uint8_t { kFree = 0, kInChain = 1, kFirst = 2, kHasSuccessor = 3 };
    explicit CJPair(VzDbEntity* entity);
    // Swaps start and end and toggles the reversed flag.
    void Reverse();

    VzDbEntity* entity;
    CGePoint start;
    CGePoint end;
    uint8_t reversed = 0;
    uint8_t used = 0;
    uint8_t state = kFree;
};

// Whether two points touch: |dx| <= tolerance and |dy| <= tolerance (a square, not a circle).
bool JoinPointsTouch(const CGePoint& a, const CGePoint& b, double tolerance);
// Whether the entity is a piece for joining: live, not hidden, layer on, and a line, an open polyline
// of fit kind 0 or 101 (a fitted curve would change its shape) or an arc of a bulge at most 100 in
// absolute value. Entities that refuse erasing are no pieces.
bool IsJoinPiece(const VzDbEntity* entity);
// The piece's start and end points (line: its points; polyline: first and last vertex). False for an
// entity that is not a piece or has fewer than two vertices.
bool GetJoinPieceEnds(const VzDbEntity* entity, CGePoint& start, CGePoint& end);
// The piece's vertices: a line gives two (bulge 0), a polyline a copy of all of its own. `arcsAsPoints`
// asks for an arc's tessellation instead of its bulge. False when the entity gives fewer than two.
bool GetJoinPieceVertices(const VzDbEntity* entity, bool arcsAsPoints, std::vector<VzJoinVertex>& out);
// Reverses a vertex array in place: each segment keeps its bulge, negated, and its widths, exchanged, on
// its new first vertex; the new last vertex gets bulge 0 and widths 0. Fewer than two vertices: unchanged.
void ReverseJoinVertices(std::vector<VzJoinVertex>& vertices);
// Chains the pieces of the list (non-pieces are skipped): the start is the first element whose first
// vertex no other element's end touches (or, failing that, whose last vertex none touches: it is then
// reversed); when every element touches others at both ends the first element starts and the chain is
// closed. The walk then takes, in order, the first free element touching the current end (reversing it when
// its last vertex touches). `elements` receives the chain in order. False when fewer than two pieces qualify
// or the walk from the start reaches no second piece.
bool CollectChainVertices(std::span<VzDbEntity* const> pieces, std::vector<VzJoinElement>& elements,
                          bool& closed, double tolerance, bool arcsAsPoints);
// Whether the entity is a line that crosses one of the segments: parametric intersection with both
// parameters in [0, 1]; segments parallel to it (determinant within 1e-7) never count.
bool LineCrossesSegments(const VzDbEntity* entity, std::span<const CGeLine> segments);
