#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/polyline.h"
#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

struct TransformLink;

// Geometry carried in the engine's intrusive lists: loose segments (CItemLine), points with a height
// (CItemPoint) and polylines with a user value (CItemPline, the item of a polygon list). The operations on
// lists of them expect every item of the list to be of the kind they name.

// Family tag of a polygon item (the second 16-bit CQyObject field); IsPolygonItem tests it.
inline constexpr uint16_t kPolygonItemTag = 11373;

// A segment in a list, with a value that the list's user defines (0 unless given).
class CItemLine : public CQyObject, public CGeLine {
public:
    CItemLine(const CGePoint& start, const CGePoint& end, uint64_t value = 0);
    explicit CItemLine(const CGeLine& segment, uint64_t value = 0);

    uint64_t value = 0;
};

// A point with a height in a list. The spare value is 0 when constructed and copied with the item.
class CItemPoint : public CQyObject, public CGePoint {
public:
    CItemPoint(double x, double y, double z);
    // The point at height 0.
    explicit CItemPoint(const CGePoint& p);
    // A copy of all four values (x, y, spare value, z); the copy is not in any list.
    CItemPoint(const CItemPoint& other);
    CItemPoint& operator=(const CItemPoint&) = delete;

    uint64_t spare = 0;
    double z = 0.0;
};

// A polyline with a user value: the item of a polygon list (polygon_list.h). Its CQyObject fields hold
// type 0 and tag kPolygonItemTag. Deleting it deletes its vertices.
class CItemPline : public CQyObject, public CGePolyline {
public:
    // An empty item.
    explicit CItemPline(uint64_t userValue = 0);
    // The n points (CGePolyline::SetFromPoints: below 2 points the item stays empty).
    CItemPline(const CGePoint* points, size_t n, bool closedFlag, uint64_t userValue);
    // A copy of the polyline (CGePolyline::CopyFrom).
    CItemPline(const CGePolyline& polyline, uint64_t userValue);
    // A copy of another item: its polyline, user value and second value.
    CItemPline(const CItemPline& other);
    // The segment's two ends through CGePolyline::AddVertex (coinciding ends give one vertex).
    CItemPline(double x1, double y1, double x2, double y2);
    ~CItemPline() override;
    CItemPline& operator=(const CItemPline&) = delete;

    uint64_t userValue = 0;    // the creator's own value; written to the stream record, never interpreted here
    uint64_t secondValue = 0;  // kept by the copies that keep user values, zero otherwise
};

// ---- item lists ----

// Appends a new CItemLine; returns it.
CItemLine* AppendLineItem(CQyList& list, const CGeLine& segment, uint64_t value = 0);
CItemLine* AppendLineItem(CQyList& list, const CGePoint& start, const CGePoint& end, uint64_t value = 0);
// Appends a copy of the point item; returns the copy.
CItemPoint* AppendPointItem(CQyList& list, const CItemPoint& item);
// Appends a copy (segment and value) of every CItemLine of the source; returns the number appended.
size_t CopyLineList(CQyList& destination, const CQyList& source);
// Box of all segment ends of a CItemLine list; the zero box for an empty list.
void LineListExtents(const CQyList& list, CGeLine& box);
// Rotates both ends of every segment about the origin (cosine and sine computed once, not cached).
void RotateLineList(CQyList& list, double angle);
// Moves every CItemPoint by (dx, dy).
void TranslatePointList(CQyList& list, double dx, double dy);
// Rotates every CItemPoint about the origin (cosine and sine computed once, not cached).
void RotatePointList(CQyList& list, double angle);
// Sort comparator of CItemPoint lists: -1 when a's z is below b's, 1 when above, else 0.
int ComparePointZ(const CQyObject* a, const CQyObject* b);
// Appends the four edges of the box as CItemLine (value 0): left edge upwards, top edge rightwards, right
// edge downwards, bottom edge leftwards.
void AddBoxEdgeLines(const CGeLine& box, CQyList& list);
// Empties the polyline, appends the corners (xmin, ymin), (xmin, ymax), (xmax, ymax), (xmax, ymin) and
// closes it.
void BoxToPolyline(const CGeLine& box, CGePolyline& polyline);

// ---- contours ----

// Chains loose segments (a list of CItemLine, consumed) into one polyline: ends match when both coordinates
// differ by at most the tolerance. The chain starts with the list's first piece, grows at its end, then is
// reversed and grows at its other end; it is closed when its two ends meet within PointTolerance.
// `vertexCount` receives the number of vertices appended (before the closing test removed one). Returns
// true when pieces remain for a further polyline, false when the list is used up. The polyline is expected
// empty. Call it until it returns false to chain the whole list.
bool ChainLinePieces(CQyList& pieces, double tolerance, CGePolyline& polyline, uint64_t& vertexCount);
// Chains the whole list at once: the same polylines, in the same order, as calling ChainLinePieces until it
// returns false, each appended to `polylines` as a CItemPline (user value 0), with its vertex count pushed
// to `vertexCounts` when given. Much faster for lists of many contours. Returns the number of polylines (none
// for an empty list).
size_t ChainAllLinePieces(CQyList& pieces, double tolerance, CQyList& polylines,
                          std::vector<uint64_t>* vertexCounts = nullptr);

// ---- clipping to a box ----

// Result codes of ClipPolylineToBox.
enum GeClipResult : int {
    kGeClipEmpty = -1,     // the polyline has no vertex
    kGeClipOutside = 0,    // nothing inside the box
    kGeClipClipped = 1,    // pieces in the clip buffer (NextClipPiece)
    kGeClipInside = 2,     // the whole polyline lies inside
};

// Clips the polyline (vertex positions only) to the closed box into the library's clip buffer
// (GeState().ClipBuffer), which every call rewrites. The walk ends once more than 16000 points are stored.
int ClipPolylineToBox(const CGeLine& box, const CGePolyline& polyline);
// The next piece of the clip buffer: its first point and, in `length`, its number of points; null and 0
// when no piece remains. `restart` begins again at the start of the buffer. The points stay valid until the
// next ClipPolylineToBox.
const CGePoint* NextClipPiece(bool restart, size_t& length);
// True when a segment of the polyline meets the box (CGePolyline::FirstSegmentInBox, which also gives the
// segment's vertices).
bool FirstSegmentInBox(const CGeLine& box, const CGePolyline& polyline, CGeVertex** first = nullptr,
                       CGeVertex** second = nullptr);

// ---- boxes of transformed boxes ----

// Replaces the box by the box of its corners rotated about its centre by the angle.
void RotatedBoxExtents(CGeLine& box, double angle);
// The box of the four corners mapped through the transform chain starting at `first` (null: the box itself).
void TransformBoxByChain(const CGeLine& box, const TransformLink* first, CGeLine& out);

// ---- point list with a square-cell grid ----

// One cell of a point list's grid: copies of the points falling into it (owned), with its place and value.
class PointGridCell : public CQyList {
public:
    uint64_t pointCount = 0;  // number of points copied into the cell
    int64_t column = 0;
    int64_t row = 0;
    CGeLine box;              // xmin, ymin, xmax, ymax
    CGePoint centre;
    double value = 0.0;       // height of the point nearest the centre, set by BuildGrid
};

// A list of CItemPoint with its count, its extents and an optional grid of square cells, so that a point
// cloud can be searched and summarised cell by cell.
class VzPointList : public CQyList {
public:
    // Refused grids: more cells than this.
    static constexpr uint64_t kMaxGridCells = uint64_t{1} << 22;

    VzPointList() = default;
    ~VzPointList() override;  // frees the cells, deletes the items

    // Appends a point; the count grows by one.
    void AddPoint(double x, double y, double z);
    // The same with z = 0.
    void AddPointXY(const CGePoint& p);
    // Recomputes the extents and the count from the items (all 0 for an empty list).
    void CalcExtents();
    // Deletes the items and frees the cells; count, columns, rows, cell count and valued-cell count become 0
    // (extents, grid box and cell size stay).
    void Clear();
    // Builds the grid of cells of size s over the extents (CalcExtents first). Refused (false, any previous
    // grid kept) for empty extents, s <= 0, fewer than 3 cells in either direction or too many cells.
    bool BuildGrid(double cellSize);
    // The cell at a row-major index (column fastest, row 0 at the grid's ymin), or null.
    PointGridCell* Cell(uint64_t index) const;
    // The first point of the grid within the tolerance (|dx| < t and |dy| < t) in the cell whose box
    // contains the point strictly, or null; without a grid nothing is found.
    CItemPoint* FindNear(const CGePoint& p, double tolerance) const;
    // Sorts by z and deletes every point whose z equals the one before it; true when more than 2 points
    // remain. With 2 points or fewer nothing happens (false).
    bool SortByZUnique();

    uint64_t count = 0;  // points added
    double xmin = 0.0;   // extents, kept by CalcExtents
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    CGeLine gridBox;     // xmin, ymin, xmax, ymax of the grid
    double cellSize = 0.0;
    uint64_t columns = 0;
    uint64_t rows = 0;
    uint64_t cellCount = 0;
    uint64_t valuedCells = 0;        // cells whose value is above 0
    PointGridCell* cells = nullptr;  // cellCount cells in row-major order (new[]); null without a grid

private:
    void FreeCells();
};
