#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/entity.h"
#include "database/geom_overflow.h"
#include "database/undo.h"
#include "entities/linear/polyline_fit.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/qy_list.h"

class CGePolyline;
class CQyList;
class VzDbBlock;
struct TransformLink;
struct VzOffsetCurve;

// Polyline flag bits (VzDbPolyline::plineFlags).
enum : uint32_t {
    kPlineClosed = 0x1,
    kPlineConstWidth = 0x4,     // every vertex carries the polyline width
    kPlineConstRadius = 0x8,    // round kind: every corner takes the round radius
    kPlineChamfer = 0x10,       // round kind: corners cut by a chord
    kPlineHasStartAngle = 0x20, // fit spline: the start tangent is used
    kPlineHasEndAngle = 0x40,   // fit spline: the end tangent is used
    kPlineHasBulges = 0x80,     // file record: some vertex has a bulge
    kPlineVertexFlags = 0x100,  // file record of old versions: a flag byte follows each vertex
    kPlineHasWidths = 0x400,    // some vertex has a width above 0
};

// Polyline property ids.
enum : int32_t {
    kPropPlineFit = 5301,
    kPropPlineClosed = 5302,
    kPropPlineVertexCount = 5303,
    kPropPlineWidth = 5305,
    kPropPlineLength = 5306,
    kPropPlineArea = 5307,
    kPropPlineClockwise = 5308,
    kPropPlineCounterClockwise = 5309,
    kPropPlineElevation = 5310,
    kPropPlineUniformZ = 5311,
    kPropPlineSplineResolution = 5313,
    kPropPlineRoundRadius = 5314,
    kPropPlineChamfer = 5315,
    kPropPlineHasStartAngle = 5316,
    kPropPlineStartAngle = 5317,
    kPropPlineHasEndAngle = 5318,
    kPropPlineEndAngle = 5319,
    kPropPlineMasking = 5325,
    // Vertex properties (the event's index names the vertex).
    kPropVertexX = 10001,
    kPropVertexY = 10002,
    kPropVertexZ = 10003,
    kPropVertexFixed = 10006,
    kPropVertexRadius = 10007,
    kPropVertexWeight = 10008,
    kPropVertexIndex = 10009,
    kPropVertexIsFirst = 10010,
    kPropVertexIsLast = 10011,
    kPropVertexStartWidth = 10012,
    kPropVertexEndWidth = 10013,
    kPropVertexSegDx = 10014,
    kPropVertexSegDy = 10015,
    kPropVertexSegAngle = 10016,
    kPropVertexSegLength = 10017,
    kPropVertexBulge = 10021,
    kPropVertexArcAngle = 10022,
    kPropVertexArcHeight = 10023,
    kPropVertexArcLength = 10024,
    kPropVertexArcRadius = 10025,
};

// The general polyline (entity type 102): an ordered list of vertices joined by straight segments, bulge
// arcs or a curve made by one of seven fit kinds (polyline_fit.h). The polyline keeps no copy of the
// fitted points: drawing and measuring ask the fit again.
//
// Files: polyline.cpp (construction, vertex links, geometry record, measures), polyline_file.cpp (file
// record), polyline_draw.cpp (draw, extents, hit test, snap, grips), polyline_transform.cpp (transforms,
// explode), polyline_offset*.cpp (offset), polyline_fit.cpp (the fits), polyline_edit.cpp and
// polyline_measure.cpp (editing, measuring along the curve), polyline_props.cpp (property rows and setters).
class VzDbPolyline : public VzDbEntity {
public:
    // Geometry record: 24 bytes per vertex (x, y, bulge), 16 more for the tangent angles of a fit spline.
    static constexpr size_t kGeomVertexSize = kVertexGeomSize;
    static constexpr size_t kGeomTangentSize = 16;
    // How near the last vertex of a closed spline must be to the first to count as its closing vertex.
    static constexpr double kCloseTolerance = 0.0001;

    // Empty and open, fit kind 0, every value 0; owned by `owner` (or the owner override), not yet added.
    explicit VzDbPolyline(VzDbBlock* owner);
    // Deletes the vertices and the overflow block.
    ~VzDbPolyline() override;
    // Allocates and constructs a polyline for the block (not added to it).
    static VzDbPolyline* Create(VzDbBlock* owner);

    // ---- entity slots: record, copy, geometry record ----
    const char16_t* GetTypeName() const override { return u"Polyline"; }
    // The common part, then the polyline record; false when the stream's error flag is set.
    bool Save(VzStream& s) const override;
    // Reads every version of the record; a damaged record (count mismatch, truncation) sets the stream's
    // error flag and fails without reading past the input.
    bool Load(VzStream& s) override;
    // A copy of every vertex and of the polyline fields in a new polyline of the block (or the copy target
    // list), announced as added; null when it cannot be added.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override { (void)source, (void)target; }
    // 24 bytes per vertex, plus 16 for fit kind 99.
    size_t GetGeomSize() const override;
    // Writes x, y, bulge of every vertex (and the tangent angles of a fit spline). When `size` is too small
    // the record goes to the polyline's own overflow block instead. False only for a null buffer or a
    // failed allocation.
    bool GetGeom(void* out, size_t size) const override;
    // Reads the record back (from the overflow block when there is one, which is then freed); no events,
    // no changed mark. False when the record is shorter than the vertices need.
    bool SetGeom(const void* record, size_t size) override;

    // ---- entity slots: drawing and picking (polyline_draw.cpp) ----
    // Runs the fit of the fit kind with the buffer's chain, segment count and scale and adds the points
    // (wide outlines when the polyline has widths) as one run, mapped through the buffer's chain.
    void Draw(VzDrawBuffer& buffer) override;
    // Clears the changed flag; recomputes length, area, clockwise flag and the extents.
    void Update() override;
    // Whether the polyline meets the pick box: crossing allowed (mode1) and inside test (mode2).
    bool HitTest(const CGeLine& pick, int mode1, int mode2) override;
    // End point, midpoint, nearest and perpendicular candidates; the nearest to the cursor wins.
    bool Snap(VzSnapRequest& request) override;
    // Grips: one per vertex, the tangent-direction grips of a fit spline, the arc midpoints of bulges.
    bool GetGrip(int index, VzGrip& out) const override;
    // Moves a grip; the direction grips take the direction from their vertex to the point.
    bool MoveGrip(int index, const CGePoint& p) override;
    // One grip per vertex appended to `grips` (VzGrip nodes, kind 0), locked when the drawing or the layer
    // is locked; adds their number to `gripCount` and returns it.
    size_t AddGripsFast(CQyList& grips, size_t& gripCount) const;
    // Above 3000 vertices, all of them straight, the vertex grips through AddGripsFast (still numbered by
    // vertex, so a drag moves the vertex that was picked); false otherwise.
    bool AppendGripsDirect(CQyList& grips, size_t& gripCount) const override;
    // Total number of grips GetGrip answers.
    size_t GetGripCount() const;

    // ---- entity slots: transforms, explode (polyline_transform.cpp) ----
    // Each changes every vertex and reports the changed coordinates (10001, 10002, and 10021 for bulges
    // whose sign changes) with the vertex index unless the block is quiet.
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    // One polyline of fit kind 0 from the fitted points, or (drawing setting) lines and arcs.
    bool Explode(int& count, VzDbEntity*& first) override;
    // Separate segment entities of a fit-0 or round polyline in the block; returns the number made.
    int ExplodeToSegments(VzDbBlock* block, VzDbEntity** first = nullptr);

    // ---- offset (polyline_offset*.cpp) ----
    // A parallel polyline at the distance (positive: right of the direction of travel) in the same block, by
    // the method of the fit kind below; the source stays as it is. False, nothing made, when the drawing or
    // the layer is locked, for fewer than 2 vertices or a distance that is not a number or above 1e100.
    bool Offset(double distance, int& count, VzDbEntity*& first) override;
    // Fit kind 0: each straight segment moved sideways and each bulge arc given its radius plus or minus the
    // distance (an arc whose radius would not stay above 0 is left out); neighbours trimmed or extended to
    // their meeting point, or joined by an arc about their corner. What comes nearer to the source than the
    // distance (loops at concave corners, parts of a shape narrower than twice the distance) is cut away
    // and spikes are deleted. One polyline per run that is left: count 0 (and true) when nothing is.
    bool OffsetSegments(double distance, int& count, VzDbEntity*& first);
    // Fit kind 101: each vertex moved along its corner's bisector (mitre limited); the corner radius of an
    // inner vertex grows by the distance on the outside of the offset and shrinks on the inside (never
    // below 0). The flags word loses the constant-radius bit. Always one polyline.
    bool OffsetRounded(double distance, int& count, VzDbEntity*& first);
    // Fit kinds 5, 6, 7, 99, 102: each control vertex moved along its corner's bisector; the curve follows
    // from the moved vertices. Always one polyline.
    bool OffsetControlPoints(double distance, int& count, VzDbEntity*& first);

    // ---- measures ----
    // Length of the curve (property 5060): the cached value, recomputed when the polyline is changed.
    double GetLength() const override;
    // The cached length, area and clockwise flag when the polyline is up to date, else computed now from
    // the vertices (the cache is refreshed by Update).
    double CurrentLength() const;
    double CurrentArea() const;
    bool CurrentClockwise() const;
    // Length of a fit-0 or round polyline from its segments and corner arcs; 0 for other kinds and for
    // fewer than 2 vertices.
    double ComputeLength() const;
    // Area enclosed by a fit-0 or round polyline, and its orientation; 0 for fewer than 2 vertices.
    double ComputeArea(bool& clockwise) const;
    // Orientation of the vertex outline (shoelace sum above 0).
    bool VertexOutlineClockwise() const;

    // ---- the fits (polyline_fit.cpp) ----
    // The fit of each kind into the shared fitted-point buffer (chain, requested count, units per pixel).
    void FitBulge(const TransformLink* chain, int32_t requested, double unitsPerPixel) const;
    void FitQuad(const TransformLink* chain, int32_t requested, double unitsPerPixel) const;
    void FitCubic(const TransformLink* chain, int32_t requested, double unitsPerPixel) const;
    void FitBezier(const TransformLink* chain, int32_t requested, double unitsPerPixel) const;
    void FitSpline(const TransformLink* chain, int32_t requested, double unitsPerPixel) const;
    void FitRound(const TransformLink* chain, int32_t requested, double unitsPerPixel) const;
    void FitLinQuad(const TransformLink* chain, int32_t requested, double unitsPerPixel) const;
    // The fit of the polyline's kind into any sink; false (nothing written) for an unknown kind.
    bool RunFit(const VzFitRequest& request, VzFitSink& sink, const CGeLine* viewBox = nullptr) const;
    // The description of the vertex list the fits read.
    VzFitInput MakeFitInput(const CGeLine* viewBox = nullptr) const;
    // Every fitted point (no cap) into the point list: the finest curve (`fine`) or the drawing's
    // resolution. A closed polyline with `repeatClosing` gets its first point again at the end and the list
    // is marked open; else the list takes the closed flag. An unknown kind or no points leave the list as
    // it was; false then.
    bool GetPoints(CGePolyline& out, bool fine, bool repeatClosing) const;
    // The same into plain vectors, each point with the number of the vertex it comes from.
    bool GetPointsWithVertices(std::vector<CGePoint>& points, std::vector<int32_t>& vertexNumbers, bool fine,
                               bool repeatClosing) const;
    // For each vertex: the end width of the vertex before it (the last for the first) and its own start
    // width; true when any is above 0.
    bool CollectSegmentWidths(std::vector<double>& out) const;

    // ---- vertex list primitives (polyline.cpp) ----
    // Links a vertex into the list before `before` (null: at the end), makes it the polyline's vertex
    // (owner key), counts it, resets the cached measures and makes it current. No undo, no changed mark.
    VzVertex* LinkVertex(VzVertex* vertex, VzVertex* before = nullptr);
    // Unlinks and deletes a member vertex; the current vertex moves to its predecessor (else successor).
    void UnlinkVertex(VzVertex* vertex);
    // Unlinks and deletes the vertices of `list` (the polyline's vertices in order) whose mark is set, the
    // last first, each recorded as a deleted vertex while the drawing's undo list collects. The number.
    int64_t UnlinkMarkedVertices(const std::vector<VzVertex*>& list, const std::vector<bool>& marked);
    // Appends a copy of the vertex (all its fields), records the addition for undo, marks the polyline
    // changed; returns the new vertex or null.
    VzVertex* AddVertexCopy(const VzVertex& source);
    // Pushes an "added" vertex undo record when the drawing records (not while under construction).
    void RecordVertexAdded(const VzVertex* vertex, int32_t index);
    // The rest of a vertex (bulge, widths, z, flags) as a vertex undo record keeps it.
    static VzUndoVertexData UndoDataOf(const VzVertex& vertex);
    // Reports a vertex value (old, new, index) unless the block is quiet: the last step of a change.
    void ReportVertexDouble(int32_t propId, double oldValue, double newValue, int32_t index);
    // Marks changed and, when the polyline bounds associated hatches, lets them follow.
    void FinishGeometryChange();

    // ---- access ----
    VzVertex* FirstVertex() const { return static_cast<VzVertex*>(vertices.GetFirst()); }
    VzVertex* LastVertex() const { return static_cast<VzVertex*>(vertices.GetLast()); }
    // The next vertex, wrapping to the first for a closed polyline; null at the end of an open one.
    VzVertex* NextWrapped(const VzVertex* v) const;
    VzVertex* PrevWrapped(const VzVertex* v) const;
    bool IsClosed() const { return (plineFlags & kPlineClosed) != 0; }
    bool HasAnyBulge() const;
    int32_t VertexCount() const { return vertexCount; }
    bool IsOpenWithTwoVertices() const override { return !IsClosed() && VertexCount() >= 2; }
    // A polyline read without vertices cannot stand.
    bool StandsAfterLoad() override { return VertexCount() > 0; }

    // ==== editing (polyline_edit.cpp) ====
    // Appends a vertex (round radius and width rules, undo); null when it fails.
    VzVertex* AddVertex(const CGePoint& p, double bulge = 0.0, double startWidth = 0.0, double endWidth = 0.0);
    // Inserts before `before` (null appends); no round radius or width rules; undo.
    VzVertex* InsertVertex(VzVertex* before, const CGePoint& p, double bulge = 0.0, double startWidth = 0.0,
                           double endWidth = 0.0);
    // Deletes a vertex (never the only one); false when not deleted.
    bool DeleteVertex(VzVertex* vertex);
    // Deletes the last vertex of a polyline of at least 2; no undo.
    bool RemoveLastVertex();
    // Deletes every vertex; no undo, no changed mark.
    void ClearVertices();
    // Appends one vertex per point of the list (AddVertex rules); returns the number of items.
    size_t AppendPoints(const CGePolyline& points);
    // Replaces the vertices by the points and takes the list's closed flag; false for an empty list.
    bool SetFromPointList(const CGePolyline& points);
    // Replaces the vertices by copies of the other's and takes its closed flag; false when it has none.
    bool CopyVerticesFrom(const VzDbPolyline& other);
    // Clears, then copies the other's vertices, keeping this polyline's closed flag.
    bool CopyVerticesKeepClosed(const VzDbPolyline& other);
    // Vertex value setters (events 10001, 10002, 10003, 10021 with the index, after the changed mark; a
    // point also lets the hatches the polyline bounds follow); false when unchanged or the block is quiet.
    bool SetVertexPoint(const CGePoint& p, VzVertex* vertex, int32_t index);
    bool SetVertexX(double value, VzVertex* vertex, int32_t index);
    bool SetVertexY(double value, VzVertex* vertex, int32_t index);
    bool SetVertexZ(double value, VzVertex* vertex, int32_t index);
    bool SetVertexBulge(double value, VzVertex* vertex, int32_t index);
    // Bulge of the three-point arc through the vertex, the point and the next vertex (fit kind 0).
    bool SetBulgeThroughPoint(VzVertex* vertex, const CGePoint& p);
    // Moves the first (or last) vertex to the point and recomputes the extents.
    bool MoveEndPoint(bool atEnd, const CGePoint& p);
    // Moves the first (or last) vertex to the one of the two points nearer to its end segment's line.
    bool MoveEndToNearer(bool atEnd, const CGePoint& p1, const CGePoint& p2);
    // The vertex at the index from 0, or null.
    VzVertex* GetVertex(int64_t index) const;
    // Index of a vertex of this polyline, -1 for any other (constant time, VzVertexList::IndexOf).
    int64_t IndexOfVertex(const VzVertex* vertex) const;
    // First vertex strictly inside the square of half side `tolerance` around the point, or null.
    VzVertex* FindVertexAt(const CGePoint& p, double tolerance) const;
    // Whether the vertex and its predecessor both have bulge 0.
    bool IsSegmentStraight(const VzVertex* vertex) const;
    // Fit kind 0, 101 or 102 and no bulge.
    bool IsStraightOnly() const;
    // Inserts a vertex 50 pixel sizes from the vertex, towards a neighbour (after or before it).
    VzVertex* AddVertexNear(VzVertex* vertex, double pixelSize, bool after);
    // Rounds the corner at the vertex with the radius.
    bool RoundVertex(VzVertex* vertex, double radius);
    // Reverses the vertex order (bulges and widths follow their segments).
    void Reverse();
    // Makes the vertex the first of a closed polyline.
    bool SetStartVertex(VzVertex* vertex);
    // Deletes vertices that coincide within the tolerance; returns the number deleted. Each deletion is
    // recorded while the drawing's undo list collects.
    int64_t DeleteCoincidentVertices(double tolerance);
    // Deletes vertices that lie within the tolerance of the chord of their neighbours (straight polylines
    // only); the vertices kept stay whole. Returns the number deleted; each deletion is recorded while the
    // drawing's undo list collects, followed by one reduction record.
    int64_t DeleteExtraVertices(double tolerance);
    // A regular polygon of n sides.
    bool MakeRegularPolygon(const CGePoint& centre, int32_t sides, double radius, double startAngle,
                            bool onCircle);
    // A closed arrow outline from a 3-vertex polyline.
    bool MakeArrow(double shaftWidth, double headWidth);
    // Undo and redo of vertex edits (kind 13) and of the polyline's own properties (kind 11).
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    // ---- editing: further declarations of polyline_edit.cpp ----
    // Rotates the vertex list so that the vertex at the index comes first (every vertex keeps its fields);
    // the last vertex becomes current, marked changed; no undo record.
    void RotateVerticesToFront(int64_t index);
    // ---- end of editing ----

    // ==== measuring and division (polyline_measure.cpp) ====
    // Signed turning angle at the vertex; false (0) at the ends of an open polyline.
    bool GetVertexTurnAngle(const VzVertex* vertex, double& angle) const;
    // Midpoint of the vertex's arc (fit kind 0, bulge); false otherwise.
    bool GetArcMidpoint(const VzVertex* vertex, CGePoint& out) const;
    // Round-kind corner at the vertex: tangent points and corner bulge; false when not rounded.
    bool GetRoundCorner(const VzVertex* vertex, CGePoint& t1, double& bulge, CGePoint& t2) const;
    // A closed 4-vertex polyline with equal corner angles as a rectangle.
    bool GetRectangle(CGePoint& centre, double& width, double& height, double& angle, double& cornerRadius,
                      int32_t& cornerKind) const;
    // The fitted points (no repeated closing point); false when there are none.
    bool FillPointList(CGePolyline& out) const;
    // Shortest distance from the point to the curve, with the nearest point and the distance along.
    double DistToPoint(const CGePoint& p, CGePoint* nearest = nullptr, double* along = nullptr) const;
    // Whether the point lies inside the drawn outline.
    bool ContainsPointDrawn(const CGePoint& p) const;
    // Pieces of equal length as new polylines of the block.
    bool Split(int32_t parts, int& count, VzDbEntity*& first) override;
    // Division into the shared divide buffers; returns the number of points.
    size_t DivideByCount(int32_t n, bool withDirections);
    size_t DivideByLength(double step, bool withDirections);
    // Point and direction at a distance along the curve; false off the curve.
    bool GetPointAtDist(double distance, CGePoint& out, double& direction) const;
    // The point across a closed outline from the point at the distance.
    bool GetPointOpposite(double distance, double rayLength, CGePoint& opposite, CGePoint& base) const;
    // The vertex starting the segment that meets the square of half side `tolerance` around the point.
    VzVertex* FindSegmentAt(const CGePoint& p, double tolerance) const;
    // ---- measuring: further declarations of polyline_measure.cpp ----
    // ---- end of measuring ----
    // ---- pline exports support (polyline_contain.cpp) ----
    // The point against the polyline as it is drawn (arcs with 128 segments for the lines-and-arcs and
    // round kinds, 25 steps otherwise; the wide outline when it has widths): 2 on the outline (within the
    // point tolerance), else 1 inside an odd number of drawn runs of more than 2 points, 0 outside.
    int ClassifyPointDrawn(const CGePoint& p) const;
    // ---- end of pline exports support ----

    // ==== properties (polyline_props.cpp) ====
    int GetOwnPropRowCount() const override;
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Fit kind (0, 5, 6, 7, 99, 101, 102; others refused).
    bool SetFit(int32_t kind);
    // Opens or closes (closing vertex of a fit spline, last bulge of an opened fit-0 polyline).
    bool SetClosed(bool closed);
    // Constant width of every vertex.
    bool SetWidth(double width);
    void ReapplyWidth();
    bool SetVertexStartWidth(VzVertex* vertex, double width);
    bool SetVertexEndWidth(VzVertex* vertex, double width);
    bool SetStartAngle(double angle);
    bool SetEndAngle(double angle);
    // Round kind only: the radius of every corner.
    bool SetRoundRadius(double radius);
    // Every vertex's z and the elevation (hides the base's plain elevation setter).
    void SetZ(double z);
    bool HasUniformZ() const;
    void SetChamfer(bool on);
    void SetConstRadius(bool on);
    void SetHasStartAngle(bool on);
    void SetHasEndAngle(bool on);
    // ---- properties: further declarations of polyline_props.cpp ----
    // Id of the state record of the undo list: every change announced by the setters above is recorded as
    // the announced value (kind 11, the property's id) followed at once by one text-form record of this id
    // that holds everything the change touched (flags, fields, the vertex values it changed, a closing
    // vertex it appended) packed as raw bytes. The record is never announced to the host.
    static constexpr int32_t kPropUndoState = 5399;
    // Undo and redo of kind-11 records of the polyline's own properties (5100 and up) and of its vertex
    // properties (10001-10025, the vertex named by the record's index). ReplayUndo hands every kind-11
    // record here and answers with the result; kind 13 stays with the editing code. Replaying an
    // announced record restores the whole change of its state record and announces it again; the state
    // record itself replays nothing (a replay through the setters alone could not restore such a change
    // exactly: SetFit clears bulges and may append a closing vertex, SetWidth overwrites every vertex
    // width). The vertex records of the editing setters, grips and transforms (10001, 10002, 10003,
    // 10021 ...) go back through those setters; their vertex becomes current.
    bool ReplayPropertyUndo(const CUndoEntityRecord& record, bool redo);
    // Masking fill (5325): on closes the polyline, fills it and gives it the background fill colour; off
    // turns a background fill colour into colour 7. False when nothing changed.
    bool SetMasking(bool on);
    bool IsMasking() const;
    // Index of the current vertex, -1 without one (constant time, VzVertexList::IndexOf).
    int64_t CurrentIndex() const;
    // Makes the vertex at the index current; false (nothing changed) outside 0 .. count - 1.
    bool SetCurrentIndex(int64_t index);
    // The vertex at the index, null outside the list (constant time, VzVertexList::At).
    VzVertex* VertexAt(int64_t index) const;

    // ---- end of properties ----

    // ---- fields ----
    uint32_t plineFlags = 0;
    VzVertexList vertices;            // in drawing order
    int32_t vertexCount = 0;          // always the number of items in `vertices`
    VzVertex* current = nullptr;      // a member of `vertices`, or null
    double width = 0.0;               // the constant width, never negative
    int32_t fit = kFitBulge;
    double startAngle = 0.0;          // fit spline: tangent direction at the first vertex
    double endAngle = 0.0;            // fit spline: tangent direction at the last vertex
    double roundRadius = 0.0;         // round kind with kPlineConstRadius
    double length = 0.0;              // cached by Update
    double area = 0.0;                // cached by Update
    uint8_t clockwise = 0;            // cached by Update; toggled by Mirror
    uint8_t underConstruction = 0;    // creation recorded as a whole: AddVertex records no vertex undo
    // The pending-add flag (the byte above): set by VzDbBlock::AddPolyline without vertices while the new
    // polyline waits for its vertices; whoever ends it clears the flag, announces and recomputes it.
    bool IsPendingAdd() const { return underConstruction != 0; }
    void SetPendingAdd(bool on) { underConstruction = on ? 1 : 0; }

private:
    // Private copy of the geometry record when the caller's buffer was too small.
    mutable VzGeomOverflow geomOverflow_;

    // Length, area and clockwise flag computed from the vertices now.
    void ComputeMeasures(double& len, double& ar, bool& cw) const;
    // Notes 10001/10002 for a vertex moved from `old` among the changes of a transform.
    static void NoteVertexMove(VzPropChanges& changes, const VzVertex& v, const CGePoint& old, int32_t index);
    // The common end of the transforms (not in a quiet block): changed mark and hatches, then the report of
    // the changes.
    void EndTransform(const VzPropChanges& changes);
    // A new polyline of fit kind 0 in the owner block with the common fields and, with `points`, one plain
    // vertex (no bulge, no width) per point and the closed state; without, no vertices. Announced as added;
    // null when it cannot be added.
    VzDbPolyline* AddPlainPolyline(const CGePolyline* points, bool closed) const;
    // A new polyline of the owner block with this polyline's fit kind, the flags word (closed as the curve
    // says), the common fields and the curve's vertices, announced as added; null when it cannot be added.
    VzDbPolyline* AddOffsetPolyline(const VzOffsetCurve& curve, uint32_t flags) const;
};

// VzDbBlock::AddPolyline, with the new polyline marked changed for the next update; null without a block.
VzDbPolyline* AddPolylineToBlock(VzDbBlock* block, int32_t fit, bool closed, const VzDbPolyline* source);

// The polyline a curve explodes into: fit kind 0 in the source's block, one plain vertex (no bulge, no
// width) per point, closed as asked, with the source's common fields (VzDbEntity::PassCommonTo);
// recomputed and announced. Null when the block refuses it. With `bulges` (one per point) and `fit` the
// vertices carry those bulge fields under that fit kind instead (the control-point marks of a glyph outline).
VzDbPolyline* AddCurvePolyline(const VzDbEntity& source, const CGePoint* points, size_t count, bool closed,
                               const double* bulges = nullptr, int32_t fit = 0);

// The shared divide buffers' allocation: frees the previous buffers; false for a count outside 2..65000,
// else room for count + 8 points and directions.
bool AllocDividePoints(int64_t count);
