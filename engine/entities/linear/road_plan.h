#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/entity.h"
#include "database/geom_overflow.h"
#include "entities/linear/road_alignment.h"
#include "foundation/geometry/ge_point.h"
#include "foundation/qy_list.h"

class CGePolyline;


// Property ids of the road plan itself (the vertex ids are in road_alignment.h).
enum VzRPlanProp : int32_t {
    kPropRPlanLength = 6301,
    kPropRPlanMarkArcs = 6302,
    kPropRPlanMarkSize = 6303,
    kPropRPlanVertexCount = 6311,
    kPropRPlanCurrentIndex = 6312,
};

// One element of the alignment at a chainage (GetPointAtDist).
enum : int32_t { kRPlanSideStraight = 0, kRPlanSideLeft = 1, kRPlanSideRight = -1 };

// The road plan entity (type 141): a horizontal road alignment through a chain of intersection points
// (VzRPlanRec), whose inner vertices may carry a circular curve entered and left through clothoid
// transitions. The curves, chainages and validity are derived from the vertices by Update.
//
// Files: road_plan.cpp (life cycle, vertex editing, copy, geometry record, grips, transforms),
// road_plan_draw.cpp (drawing with curve markers, hit test), road_plan_file.cpp (file record),
// road_plan_props.cpp (property rows, values, setters, undo replay), road_plan_create.cpp (the block's
// creator), road_alignment.cpp (the vertex record, the alignment computation, points at a chainage,
// projection, straights), road_alignment_csv.cpp (the text export).
class VzDbRPlan : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 26;
    static constexpr double kDefaultMarkSize = 15.0;
    static constexpr size_t kGeomVertexSize = sizeof(VzRPlanVertexState);

    // No vertices, markers on with size 15, flags 0; owned by `owner` (or the owner override), not added.
    explicit VzDbRPlan(VzDbBlock* owner);
    // Deletes the vertices (the list owns them) and the overflow block.
    ~VzDbRPlan() override;
    // Allocates and constructs a road plan for the block (not added to it).
    static VzDbRPlan* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Road Plan"; }
    // Common part, then flags, mark arcs, mark size, the vertex count and x, y, R, L1, L2 per vertex.
    bool Save(VzStream& s) const override;
    // Reads that record; a count the rest of the input cannot hold fails without reading further.
    bool Load(VzStream& s) override;
    // A new road plan with copies of every vertex and the road plan's own fields, added to the block (or
    // the copy collector list while one is set); null when it cannot be added.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override { (void)source, (void)target; }
    // The alignment as one open run (one point per degree of turn), then the curve markers.
    void Draw(VzDrawBuffer& buffer) override;
    // The alignment computation: curves, chainages, validity, total length and extents (vertex box).
    void Update() override;
    // Inside the box: true; apart: false; else whether the drawn alignment (markers included) meets it.
    bool HitTest(const CGeLine& pick, int mode1, int mode2) override;
    // The road plan answers no snap mode.
    bool Snap(VzSnapRequest& request) override { (void)request; return false; }
    // One vertex state (VzRPlanVertexState) per vertex.
    size_t GetGeomSize() const override { return kGeomVertexSize * static_cast<size_t>(vertexCount); }
    // Into the buffer; when `size` is too small, into the road plan's own overflow block instead (the
    // buffer untouched). False for a null buffer or a failed allocation.
    bool GetGeom(void* out, size_t size) const override;
    // Every vertex's state back (from the overflow block when there is one, which is then freed); never
    // reads past the record; no events, no changed mark.
    bool SetGeom(const void* record, size_t size) override;
    // One grip per vertex, kind 0.
    bool GetGrip(int index, VzGrip& out) const override;
    // MoveVertex of the vertex at the index (an accepted move is reported and recorded); true when the
    // vertex exists, whether or not the move was accepted.
    bool MoveGrip(int index, const CGePoint& p) override;
    // The transforms carry every vertex along; a scale also scales the radii and transition lengths
    // (by the geometric mean of the factors). Curves that no longer fit after a non-uniform scale are
    // removed. Each changed value is reported with the vertex index unless the block is quiet.
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    // Road plans neither explode nor offset (the base slots answer false).
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // The total length of the alignment.
    double GetLength() const override { return totalLength; }
    // Undo and redo of the mark settings (6302, 6303) and of vertex values (10041, 10042, 10045 to 10047,
    // with the vertex index).
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- vertex editing (no events, no undo records) ----
    // Appends a vertex; count + 1, changed, total length 0, the vertex current. Null for a non-finite point.
    VzRPlanRec* AddVertex(const CGePoint& p, double radius = 0.0, double transition1 = 0.0,
                          double transition2 = 0.0);
    // The same, inserted before a member vertex (null: appended). Null when `before` is not a member.
    VzRPlanRec* InsertVertex(VzRPlanRec* before, const CGePoint& p, double radius = 0.0, double transition1 = 0.0,
                             double transition2 = 0.0);
    // Appends a copy of the vertex (curve record and chainages included).
    VzRPlanRec* AddVertexCopy(const VzRPlanRec& vertex);
    // Removes a vertex (never the only one); curves that no longer fit afterwards are removed. False when
    // the vertex is not a member or is the only one.
    bool DeleteVertex(VzRPlanRec* vertex);
    // Deletes every vertex; no current vertex, count 0, total length 0.
    void ClearVertices();
    // Moves the vertex and recomputes the alignment; a move that makes a valid road plan invalid is
    // undone (false).
    bool MoveVertex(VzRPlanRec* vertex, const CGePoint& p);
    // Gives an inner vertex a curve (R <= 0 removes it); false, nothing changed, at an end vertex, when the
    // transitions do not fit the deflection or the tangents do not fit on the neighbouring straights.
    bool SetCurve(VzRPlanRec* vertex, double radius, double transition1, double transition2);
    // An edit of one vertex by value, reported and recorded (with the vertex index) unless the block is
    // quiet: the vertex moves to `p` when that differs (MoveVertex: a move that leaves a curve impossible is
    // undone), then takes the three curve values together when any differs (SetCurve: refused at an end
    // vertex and for a curve that does not fit). True when anything changed. Nothing of the road plan may
    // be used after it returns true: a host told of the change may have deleted it.
    bool EditVertex(VzRPlanRec* vertex, const CGePoint& p, double radius, double transition1, double transition2);
    // Every failed vertex loses its curve (R, L1, L2 = 0), its mark and its record.
    void ClearFailedCurves();
    bool SetCurrentVertex(int index);
    int GetCurrentIndex() const { return IndexOfVertex(current); }
    int IndexOfVertex(const VzRPlanRec* vertex) const;
    VzRPlanRec* VertexAt(int index) const;
    // The first vertex whose x and y both lie strictly within the tolerance of the point.
    bool FindVertexAt(const CGePoint& p, double tolerance, VzRPlanRec*& vertex) const;

    // ---- the alignment (road_alignment.cpp) ----
    // Point, direction of travel and element side at the chainage; false outside the alignment.
    bool GetPointAtDist(double chainage, CGePoint& point, double& direction, int& side) const;
    // The point of the drawn alignment nearest to p, its chainage along it and its distance from p; false
    // when the alignment has fewer than two points.
    bool GetDistance(const CGePoint& p, CGePoint& nearest, double& chainage, double& distance) const;
    // The straight (between the curves of two vertices) passing within the tolerance of p, with the foot
    // of p more than 0.01 inside it: its start vertex and the foot. False (foot (0, 0)) when none.
    bool FindStraightAt(const CGePoint& p, double tolerance, VzRPlanRec*& vertex, CGePoint& foot) const;
    // The alignment's points as drawn (one per degree of turn, at least 3 per transition and arc), repeats
    // dropped; markers not included.
    void CollectAlignment(std::vector<CGePoint>& out) const;
    // The marker segments of every curve (pairs of points), as drawn.
    void CollectMarkers(std::vector<CGePoint>& out) const;
    // Writes the vertex table as text, one line "x, y, R, L1, L2" (three decimals) per vertex, CR LF ends;
    // the file is replaced whole or left as it was. False when it cannot be written.
    bool WriteCsv(std::u16string_view fileName) const;
    // The same text, for writers of other targets.
    std::string CsvText() const;

    // ---- the mark settings (events, undo, changed mark) ----
    bool SetMarkArcs(bool on);
    bool SetMarkSize(double size);

    // ---- access ----
    VzRPlanRec* FirstVertex() const { return static_cast<VzRPlanRec*>(vertices.GetFirst()); }
    VzRPlanRec* LastVertex() const { return static_cast<VzRPlanRec*>(vertices.GetLast()); }
    VzRPlanRec* CurrentVertex() const { return current; }
    int32_t VertexCount() const { return vertexCount; }
    bool IsValid() const { return valid != 0; }
    double TotalLength() const { return totalLength; }
    bool MarkArcs() const { return markArcs != 0; }
    double MarkSize() const { return markSize; }

    uint32_t rplanFlags = 0;  // stored, copied and saved; not interpreted

private:
    VzRPlanRec* LinkVertex(VzRPlanRec* vertex, VzRPlanRec* before);
    // The point and curve values of every vertex, kept by the transforms to report what changed.
    std::vector<VzRPlanVertexState> Snapshot() const;
    // Marks the road plan changed and, last, reports (events and undo, with the vertex index) every point
    // and curve value that differs from the snapshot, unless the block is quiet.
    void ReportVertexChanges(const std::vector<VzRPlanVertexState>& before);
    // Stores one vertex value by id (10041, 10042, 10045..10047), reporting it unless the block is quiet.
    bool StoreVertexValue(int index, int32_t id, double value);
    // Maps every vertex point through the function, then reports the changes.
    template <class Map>
    void TransformPoints(Map map);

    CQyList vertices;                  // owns the VzRPlanRec items
    int32_t vertexCount = 0;
    VzRPlanRec* current = nullptr;
    mutable VzGeomOverflow geomOverflow_;  // the record GetGeom could not fit in the caller's buffer
    uint8_t valid = 0;
    double totalLength = 0.0;
    uint8_t markArcs = 1;
    double markSize = kDefaultMarkSize;
};
