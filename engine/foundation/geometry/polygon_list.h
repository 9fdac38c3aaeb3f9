#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/geometry/item_list.h"
#include "foundation/geometry/polyline.h"
#include "foundation/qy_list.h"
#include "foundation/qy_object.h"

class VzStream;

// The library's multi-polygon: a list of CItemPline items (item_list.h), each a polyline with a user value.
// Text outlines, hatch boundaries, clipped geometry and the host's multi-polygons are held in one, and the
// view exchanges one through the clipboard as the record below.
//
// Stream record (raw little-endian values, no tags): item count (int64), header value 1 (int64), header
// value 2 (int64), the five doubles, then per item its user value (int64), its vertex count (int64) and
// each vertex's x and y (doubles). Flags, bulges, vertex user values, the closed flag and the second value
// are not stored: items read back are open and carry points only.
//
// The operations pass over items that are not polygon items (IsPolygonItem).
class PolygonList : public CQyList {
public:
    PolygonList() = default;

    // Kept for the list's owner, written to the record and read back; never interpreted here.
    int64_t headerValue1 = 0;
    int64_t headerValue2 = 0;
    double values[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
};

// Clipboard format name of the polygon-list record.
inline constexpr char16_t kPolygonListClipboardFormat[] = u"CF_VZPLINES";

// Records with more items or vertices than this are refused by the readers.
inline constexpr int64_t kPolygonListMaxCount = int64_t{1} << 40;

// ---- the list ----

// Empties the list and zeroes its header values and doubles (a constructed list starts so).
void PolygonListInit(PolygonList& list);
// Deletes all items.
void PolygonListClear(PolygonList& list);
// Deletes all items and the list itself, which was made with new (null is ignored).
void PolygonListDestroy(PolygonList* list);

// The first polygon item of the list, or null.
CItemPline* FirstPolygonItem(const PolygonList& list);
// The next polygon item after this one in its list, or null.
CItemPline* NextPolygonItem(const CItemPline* item);

// ---- adding items (each returns the new item) ----

// An empty item with the user value.
CItemPline* AddPolygonItem(PolygonList& list, uint64_t userValue);
// An item of the points (CGePolyline::SetFromPoints).
CItemPline* AddPointsPolygon(PolygonList& list, const CGePoint* points, size_t count, bool closedFlag,
                             uint64_t userValue);
// A copy of the polyline.
CItemPline* AddPolylinePolygon(PolygonList& list, const CGePolyline& polyline, uint64_t userValue);
// A copy of the item's polyline with the item's user value (the second value is not copied).
CItemPline* AddItemCopy(PolygonList& list, const CItemPline& item);
// A two-vertex item of the segment (one vertex when its ends coincide), user value 0.
CItemPline* AddSegmentPolygon(PolygonList& list, const CGeLine& segment);
// A two-vertex item of the points through CGePolyline::AddVertex, user value 0.
CItemPline* AddTwoPointPolygon(PolygonList& list, const CGePoint& p1, const CGePoint& p2);
// Clears the destination and appends a copy of every source item: polyline only (user value 0) with
// dropUserValues, else polyline, user value and second value. Returns the number copied. A list copied to
// itself keeps its items (with dropUserValues their user and second values become 0).
size_t CopyPolygonList(PolygonList& destination, const PolygonList& source, bool dropUserValues);

// ---- list-wide operations ----

// Every closed item becomes open with its first vertex repeated at its end (CGePolyline::OpenExplicitly).
void OpenPolygonList(PolygonList& list);
// Sum of the items' vertex counts.
uint64_t PolygonListVertexCount(const PolygonList& list);
// Union of the items' boxes (items without vertices skipped); the zero box when no item has a vertex.
void PolygonListExtents(const PolygonList& list, CGeLine& box);
// Sum of the items' lengths (closing segments of closed items included).
double PolygonListLength(const PolygonList& list);
// Sum of the absolute areas of the items of at least 3 vertices.
double PolygonListArea(const PolygonList& list);
// True when a segment of an item (closing segment of closed items included) meets the box.
bool PolygonListCrossesBox(const PolygonList& list, const CGeLine& box);
// Clears the line list and appends a CItemLine for every edge V -> W of every item, W being the next vertex
// or, for the last vertex, the item's first (closed or not); edges shorter than PointTolerance (both
// coordinates) are skipped. Returns the number of lines.
size_t PolygonListToLineList(const PolygonList& list, CQyList& lines);
void MovePolygonList(PolygonList& list, double dx, double dy);
// Rotates every vertex about the centre (CGePolyline::Rotate).
void RotatePolygonList(PolygonList& list, const CGePoint& centre, double angle);
// Rotates every vertex about the centre, then moves it by the vector.
void RotateMovePolygonList(PolygonList& list, const CGePoint& centre, double angle, const CGePoint& vector);
// Scales every vertex about the base.
void ScalePolygonList(PolygonList& list, const CGePoint& base, double sx, double sy);
// Mirrors every vertex about the line (MirrorPointAboutLine).
void MirrorPolygonList(PolygonList& list, const CGeLine& line);
// Sets the user value of every item to 278.
void SetPolygonListUserValues(PolygonList& list);
// True when the object is a polygon item (its tag is kPolygonItemTag); false for null.
bool IsPolygonItem(const CQyObject* object);

// ---- the stream record ----

// Writes the record; true when the stream reports no error.
bool PolygonListWrite(const PolygonList& list, VzStream& stream);
// Clears the list and reads a record. Counts are checked against what remains of the stream before they
// are used. False (the complete items read so far left in the list) when the record is damaged or cut
// short; true when every item was read.
bool PolygonListRead(PolygonList& list, VzStream& stream);
// PolygonListRead from a memory block of `size` bytes; nothing beyond the block is read.
bool PolygonListReadMemory(PolygonList& list, const void* block, uint64_t size);
// Writes the record into the block, which must be larger than the record; a null block (size ignored)
// makes a measuring pass. Returns the record's size plus 8, or 0 when the record did not fit.
uint64_t PolygonListWriteMemory(const PolygonList& list, void* block, uint64_t size);

// ---- clipboard data ("CF_VZPLINES") ----

// The clipboard payload of the list: the record measured, then written into a block of its size plus 40
// zero bytes. Empty when the two passes disagree.
std::vector<uint8_t> PolygonListToClipboardData(const PolygonList& list);
// Reads clipboard data of `size` bytes into the list; on failure the list is left empty (nothing of a
// damaged record is taken).
bool PolygonListFromClipboardData(PolygonList& list, const void* data, size_t size);

// ---- point in polygon ----

// The point against the polygon Q0..Q(n-1) (closed from the last point to the first): 0 outside, 1 inside,
// 2 on an edge (within PointTolerance of its crossing with the horizontal through the point; points on
// horizontal edges are classified by the crossing count). Fewer than 3 points give 0.
int PointInPolygon(const CGePoint* points, size_t count, const CGePoint& p);
// The point against a polyline taken as closed: 2 when the box p +- PointTolerance meets a segment (the
// closing one counted only for a closed polyline), else 1 inside, 0 outside. Fewer than 3 vertices give 0.
int PolylineContainsPoint(const CGePolyline& polyline, const CGePoint& p);
