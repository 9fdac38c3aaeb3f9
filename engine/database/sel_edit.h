#pragma once

// Parameter records of the selection edits of a block (the arrays and making a block definition from the
// selection), and the single-entity edits that are not block members.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/geometry/ge_point.h"

class VzDbBlock;
class VzDbEntity;
class VzDbLine;
struct CGeCircle;

// The polar array of the selection (VzDbBlock::SelArrayPolar).
struct VzSelArrayPolarParams {
    CGePoint basePoint;       // the reference point of the selection: the point whose path the copies follow
    CGePoint centre;          // centre of the array
    int32_t mode = 0;         // 0 count and fill angle, 1 count and step angle, 2 step angle and fill angle
    int32_t count = 0;        // number of items, the selection included
    double fillAngle = 0.0;   // radians
    double stepAngle = 0.0;   // radians
    uint8_t clockwise = 0;
    uint8_t rotateItems = 0;  // rotate each copy with its position
};

// The rectangular array of the selection (VzDbBlock::SelArrayRect).
struct VzSelArrayRectParams {
    int32_t columns = 1;         // items per row, the selection included
    int32_t rows = 1;
    double columnSpacing = 0.0;  // x
    double rowSpacing = 0.0;     // y
    double angle = 0.0;          // radians: rotation of the whole array about the centre of the selection
    uint8_t rotateItems = 0;
    // 0 rows, alternating direction; 1 rows, left to right; 2 columns, alternating direction;
    // 3 columns, bottom to top.
    int32_t order = 0;
};

// Making a block definition from the selection (VzDbBlock::SelToBlock).
struct VzSelToBlockParams {
    static constexpr size_t kMaxName = 255;
    static constexpr size_t kMaxDescription = 1023;
    std::u16string name;         // name of the block definition to fill or create
    std::u16string description;
    CGePoint basePoint;          // the base point of the new block
    // 1 replace the selection by a reference to the block, 2 erase the selection, other values leave it.
    int32_t mode = 0;
    VzDbBlock* block = nullptr;  // an existing block definition to fill instead, or null
};
// Whether filling `target` from the block's selection would make a block draw itself: `target` is the block
// itself, or a selected entity draws `target` through block references.
bool SelToBlockMakesLoop(const VzDbBlock& block, const VzDbBlock* target);

// Offsets of a rectangular array (in spacing units: x = column index, y = row index) in the walking order;
// the first is always (0, 0), the selection itself. Empty for fewer than one row or column.
std::vector<CGePoint> RectArrayOffsets(int32_t columns, int32_t rows, int32_t order);

// Reverses the direction of the entity: a line's ends are exchanged, a polyline's vertex order reversed.
// False for null and for classes that have no direction.
bool ReverseEntity(VzDbEntity* entity);

// The points near the joint of two lines: of the four end pairs (start-start, start-end, end-start,
// end-end) the nearest below 1e9 wins, the first of equal ones; the point on A lies at fraction `fa` of A
// from A's end in that pair, the point on B at fraction `fb` of B from B's end in that pair. False when no
// pair is nearer than 1e9.
bool ComputeLineFillet(const VzDbLine& a, const VzDbLine& b, double fa, double fb, CGePoint& onA, CGePoint& onB);

// Tangent `which` of two circles, from the first to the second: 0 and 1 the outer tangents, 2 and 3 the
// inner ones (only when the circles lie apart). False for any other tangent.
bool PickCircleTangent(const CGeCircle& a, const CGeCircle& b, int32_t which, CGePoint& p1, CGePoint& p2);
