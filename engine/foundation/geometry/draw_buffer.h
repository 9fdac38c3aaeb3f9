#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/geometry/ge_point.h"
#include "foundation/zeroed_allocator.h"

struct TransformLink;
class CGePolyline;
class PolygonList;

// Run flag bits of a draw buffer.
enum : uint8_t {
    kRunOpen = 0,         // no flag: a chain of points, its ends apart
    kRunClosed = 1,       // an edge joins the run's last point to its first
    kRunGroupFirst = 2,   // first run of a filled group
    kRunGroupLast = 4,    // last run of a filled group
    kRunOutlineAfterFill = 8,  // the outline is drawn over the fill (a filled shape with a line weight)
    kRunFilled = 16,      // the run belongs to a filled group (an area with its holes)
    kRunItemMark = 128,   // carried into the polygon item made from the run (ToPolygonList)
    // Outline of a wide line: closed, a filled group of its own.
    kRunWideOutline = kRunClosed | kRunGroupFirst | kRunGroupLast | kRunFilled,
};

// The run flags of a closed round outline (circle, sector, whole ellipse): a filled one begins and ends
// its own filled path, and with a line weight its outline is drawn over the fill.
inline uint8_t ClosedCurveRunFlags(bool filled, bool outlineOverFill) {
    if (!filled)
        return kRunClosed;
    return kRunClosed | kRunGroupFirst | kRunGroupLast | (outlineOverFill ? kRunOutlineAfterFill : 0);
}

// One step of a round curve's detail table: a radius of up to `upToSteps` device steps is drawn with
// `segments` segments per full turn.
struct VzTurnDetail {
    uint64_t upToSteps;
    int segments;
};

// ContainsPoint results.
enum : int {
    kDrawBufferOutside = 0,
    kDrawBufferInside = 1,
    kDrawBufferOnBoundary = 2,
};

// Display geometry as runs of points: an entity's draw operation writes its outline into one, the view
// paints, hit-tests and snaps from it, hatching takes its closed runs as boundaries. The points of run k
// follow those of run k - 1 without gaps. Buffers are allocated once with fixed capacities and reused
// through Reset: the adding operations never grow them, they drop or cut what does not fit, silently. An
// entity whose one run may be longer than any capacity (a long Bezier curve) makes room first (GrowFor).
//
// The fields are public because the view's painters walk the runs directly; code that changes the counts
// keeps the sum of the run lengths equal to the point count. The reading operations still stop at the
// point count, so a damaged header can make them read less, never past the points.
class VzDrawBuffer {
public:
    // Allocate's defaults: a point capacity below kMinPointCapacity, or a run capacity of 0, takes these.
    static constexpr uint64_t kDefaultPointCapacity = 64000;
    static constexpr uint64_t kDefaultRunCapacity = 30000;
    static constexpr uint64_t kMinPointCapacity = 10;
    // Points allocated beyond the capacity, and run entries beyond the run capacity.
    static constexpr uint64_t kSparePoints = 10;
    static constexpr uint64_t kSpareRuns = 2;
    // Constant-width polylines whose half width spans fewer device steps than this are drawn thin.
    static constexpr uint64_t kThinDeviceSteps = 2;

    // An unallocated buffer with every header word 0; it refuses every addition until Allocate.
    VzDrawBuffer() = default;

    // ---- allocation and emptying ----
    // Allocates the arrays for the capacities (defaults as above) and empties the buffer; any previous
    // arrays are released first.
    void Allocate(uint64_t pointCapacity, uint64_t runCapacity);
    // Point and run counts and the first two view words to 0; capacities and arrays stay.
    void Reset();
    // Releases the three arrays; the capacities and counts become 0 so that nothing refers to them.
    void Free();
    // Every header word to 0, the arrays released.
    void ClearHeader();

    // Makes room for one more run of n points, growing the point array (at least doubling it, what it holds
    // kept) when the capacity is short of it. False, with nothing changed, for an unallocated buffer, one
    // whose run capacity is reached, or n of 0.
    bool GrowFor(uint64_t n);

    // ---- filling (false when refused; nothing is written beyond the capacities) ----
    // A one-point run, flag 0.
    bool AddPoint(const CGePoint& p);
    // A two-point run, flag 0.
    bool AddSegment(const CGePoint& p1, const CGePoint& p2);
    // One run of the n points with the flag; refused when count + n reaches the point capacity, the run
    // capacity is reached, or there are no points.
    bool AddPoints(const CGePoint* points, size_t n, uint8_t flag);
    // One run of the polyline's vertex points with the flag, ending early at the point capacity; false when
    // no point was added.
    bool AddVertexList(const CGePolyline& polyline, uint8_t flag);
    // One run per polygon item. Without option 16 every run's flag is options & 1; with it every run is
    // closed and filled (17), the first added run of the group also 2 and the last added one also 4. Runs
    // end early at the point capacity; items are skipped once the run capacity is reached. Returns the
    // number of runs added.
    size_t AddPolygons(const PolygonList& polygons, uint32_t options);
    // Appends every point, run length and flag of the other buffer when both totals stay below the
    // capacities; otherwise nothing.
    bool Append(const VzDrawBuffer& other);
    // The rectangle of the width centred on the segment, one closed run of flag 23: p1 - n*w/2, p1 + n*w/2,
    // p2 + n*w/2, p2 - n*w/2 with n the unit normal (direction p1 -> p2 turned by +90 degrees). Refused for a
    // width not above 0 or a buffer without room for four points and a run.
    bool AddWideSegment(const CGePoint& p1, const CGePoint& p2, double width);
    // The outline of the polyline held in the library's shared point buffer (its first SharedPointCount
    // points) drawn with the constant width: one closed four-point run of flag 23 per segment, mitred at the
    // corners. With a device scale above 0, a half width spanning fewer than 2 device steps through the chain
    // (or a width not above 0) draws the points thin as one run of flag `closed`. Stops at the first run
    // that does not fit. Returns the number of runs added.
    size_t AddWidePolyline(bool closed, double width, const TransformLink* chain, double deviceScale);
    // The same with a pair of widths per point (the width where the incoming segment ends, then where the
    // outgoing one starts): `widthPairs` holds 2 * pairCount values and must cover every shared point
    // (refused otherwise). A point whose two half widths are both thin collapses its offsets to the point;
    // a segment without width at both ends becomes a two-point run of flag 0.
    size_t AddWidePolylineTapered(bool closed, const double* widthPairs, size_t pairCount,
                                  const TransformLink* chain, double deviceScale);

    // ---- reading ----
    // The first or last point; false when the buffer has none.
    bool FirstPoint(CGePoint& p) const;
    bool LastPoint(CGePoint& p) const;
    // The box of all points (xmin, ymin, xmax, ymax); all zero when there is none.
    void GetExtents(CGeLine& box) const;
    // Shoelace area over every run of more than 2 points, the signed sums added so that oppositely oriented
    // runs (holes) subtract: |total| / 2.
    double Area() const;
    // Sum of the segment lengths of every run of at least 2 points, closing segments of closed runs included.
    double Length() const;
    // Crossing count per run of more than 2 points: 0 outside, 1 inside, 2 on the boundary (only with
    // reportBoundary; otherwise a run through the point counts as not containing it). Without parity the
    // first containing run answers 1; with it the containing runs toggle the result (even-odd, holes work).
    int ContainsPoint(const CGePoint& p, bool parity, bool reportBoundary) const;
    // True when a segment of a run of at least 2 points (the closing one of a closed run included) meets
    // the box (BoxCrossesSegment).
    bool CrossesBox(const CGeLine& box) const;
    // Index of the first point of a run (the sum of the lengths before it, bounded by the point count).
    uint64_t RunStart(uint64_t run) const;
    // Number of points of a run that really lie within the point count (0 for a run index out of range).
    uint64_t RunPointCount(uint64_t run) const;
    // Appends the points of one run to the polyline as plain vertices (CGePolyline::AppendBufferRun, repeats
    // judged within the tolerance; a negative tolerance means PointTolerance). Returns the number appended.
    size_t AppendRunTo(CGePolyline& polyline, uint64_t run = 0, double tolerance = -1.0) const;

    // ---- transforming and converting ----
    // Maps every point through the transform chain, innermost link first (null: unchanged).
    void Transform(const TransformLink* chain);
    // Reverses the order of the points, of the run lengths and of the run flags.
    void Reverse();
    // Appends one polygon item per run: the run's points through CGePolyline::AddVertex, closed when the run
    // flag has bit 1, user value 1 when it has bit 128 (else 0). Returns the run count.
    size_t ToPolygonList(PolygonList& polygons) const;

    // ---- the header, in order ----
    uint64_t pointCapacity = 0;
    uint64_t runCapacity = 0;
    // The arrays are zeroed by the system, not written: a buffer costs memory only for what is drawn in it.
    std::vector<CGePoint, ZeroedAllocator<CGePoint>> points;   // pointCapacity + kSparePoints entries
    uint64_t pointCount = 0;
    std::vector<uint64_t, ZeroedAllocator<uint64_t>> runLengths;  // runCapacity + kSpareRuns entries
    std::vector<uint8_t, ZeroedAllocator<uint8_t>> runFlags;      // runCapacity + kSpareRuns entries
    uint64_t runCount = 0;
    // Drawing state that the view keeps beside the runs (the first word holds a byte flag). Reset clears
    // the first two, ClearHeader all four; nothing here reads them. The painters read the first as "draw
    // this set without the entity's linetype pattern" (non-zero) and the second as the set's kind.
    uint64_t viewWords[4] = {0, 0, 0, 0};

    // ---- sub-buffers: an entity with many small pieces may write them into a row of smaller point sets
    // instead of the runs above; the painters then paint sub-buffers 0 .. subBuffersInUse - 1 in order and
    // not the runs above ----
    static constexpr size_t kSubBufferCount = 500;
    static constexpr uint64_t kSubPointCapacity = 2000;
    static constexpr uint64_t kSubRunCapacity = 100;
    // Allocates `count` sub-buffers of the capacities (replacing any earlier ones), all empty.
    void AllocateSubBuffers(size_t count, uint64_t subPointCapacity, uint64_t subRunCapacity);
    // The point sets to paint: the sub-buffers in use (bounded by those allocated), or this one alone.
    size_t PointSetCount() const;
    const VzDrawBuffer& PointSet(size_t index) const;
    std::vector<VzDrawBuffer> subBuffers;
    uint64_t subBuffersInUse = 0;   // Reset: 0
    int64_t currentSubBuffer = -1;  // the sub-buffer a writer is filling; Reset: -1

    // ---- what the view asks of an entity that draws into the buffer (Reset leaves these) ----
    const TransformLink* chain = nullptr;  // drawing to device mapping; used to measure sizes on screen
    double scale = 0.0;           // drawing units per device unit; 0 when none is set
    int32_t segmentCount = -1;    // curve segments: -1 chosen by size on screen, 0 the drawing's default
    bool coarse = false;          // the view draws extents only
    double patternLength = 0.0;   // linetype pattern length of the entity being drawn
    bool noPattern = false;       // draw without linetype pattern
    bool smallEntity = false;     // set by an entity the view may paint simply
    const CGeLine* viewBox = nullptr;  // drawing box of the view being painted, or none

    // Segments per full turn of a round curve of the radius drawn into this buffer: the count asked for
    // when positive; the drawing's circle `resolution` for a request of 0 or a buffer without a scale; the
    // finest, 512, for a negative scale; otherwise the first step of `detail` (ascending) that holds the
    // radius's size on the device, 512 above the last.
    int SegmentsPerTurn(int resolution, double radius, std::initializer_list<VzTurnDetail> detail) const;

private:
    // True when n more points and one more run fit (n points within the capacity).
    bool HasRoomFor(uint64_t n) const;
    // Writes one run of n points (the caller has checked the room).
    void PushRun(const CGePoint* pts, uint64_t n, uint8_t flag);
};
