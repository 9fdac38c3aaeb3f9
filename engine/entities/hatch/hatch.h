#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/entity.h"
#include "entities/hatch/hatch_fill.h"
#include "entities/hatch/hatch_pattern.h"
#include "foundation/geometry/ge_point.h"

class CItemPline;
class PolygonList;

// Property ids of the hatch.
enum VzHatchProp : int32_t {
    kPropHatchName = 5631,
    kPropHatchText = 5632,
    kPropHatchScale = 5633,
    kPropHatchAngle = 5634,
    kPropHatchExtent = 5635,
    kPropHatchAssoc = 5636,
    kPropHatchSolid = 5637,
    kPropHatchCustom = 5638,
    kPropHatchEntCount = 5639,
    kPropHatchPointCount = 5640,
    kPropHatchLoopCount = 5641,
    kPropHatchLineCount = 5642,
    kPropHatchSelectLine = 5643,
    kPropHatchAlpha = 5644,
    kPropHatchArea = 5645,
    // The selected pattern line (selected by a put of 5643 on any hatch): angle, x0, y0, dx, dy, dash count,
    // dashes 1 to 8.
    kPropHatchSelAngle = 5651,
    kPropHatchSelDashCount = 5656,
    kPropHatchSelDash1 = 5657,
    kPropHatchSelDash8 = 5664,
};

// The hatch entity (type 124): an area bounded by one or more closed loops, filled solid or with a line
// pattern whose lines, clipped to the boundary, are kept as a list of segments (the display cache). An
// associative hatch rebuilds its loops from the outlines of its boundary entities whenever it is updated
// and ignores transforms; a plain hatch owns its points and moves with them.
//
// Files: hatch.cpp (life cycle, copy, geometry record, transforms), hatch_boundary.cpp (staged boundaries,
// association, derived values), hatch_area.cpp (the area and the geometry kept for undo), hatch_file.cpp
// (file record), hatch_draw.cpp (draw, update, hit test, grips).
class VzDbHatch : public VzDbEntity {
public:
    // Limits of a boundary staged point by point.
    static constexpr size_t kMaxStagedPoints = 32000;
    static constexpr size_t kMaxLoops = 1000;
    // Characters of the pattern name kept (the file allows one more).
    static constexpr size_t kMaxNameLength = kHatchPatternNameMax;
    static constexpr size_t kMaxStoredNameLength = 64;
    // Chain join tolerance for lines and arcs given one by one.
    static constexpr double kJoinTolerance = 0.0001;
    // Points of a circle turned into a loop.
    static constexpr int kCircleLoopPoints = 64;

    // Solid and associative, no boundary, angle 0, scale 1; owned by `owner`, not yet added.
    explicit VzDbHatch(VzDbBlock* owner);
    static VzDbHatch* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Hatch"; }
    bool Save(VzStream& s) const override;
    // A record that cannot be what a hatch writes (a pattern line of more than eight dashes, counts past
    // the bytes left) fails the read; nothing of it is kept.
    bool Load(VzStream& s) override;
    // A plain copy: the same pattern and boundary, no association, no segments until its next update.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    void Draw(VzDrawBuffer& buffer) override;
    void Update() override;
    bool HitTest(const CGeLine& pick, int pickMode, int interior) override;
    size_t GetGeomSize() const override { return points_.size() * sizeof(CGePoint); }
    bool GetGeom(void* out, size_t size) const override;
    // New points: the area is worked out again when next read.
    bool SetGeom(const void* record, size_t size) override;
    // The points and the area as known with them, so that undoing a move gives back the area it had.
    std::vector<uint8_t> TakeGeometrySnapshot() const override;
    bool PutGeometrySnapshot(const std::vector<uint8_t>& bytes) override;
    // Grip 0 of a plain hatch: the centroid. Moving it moves the whole boundary; while the drawing collects
    // undo records the move is kept as one move of the hatch (undone with its geometry before).
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    // Transforms of a plain hatch; an associative one follows its boundary entities instead.
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    // A patterned hatch's segments as lines of a new block "Hatch_<n>" (n the first free of 1..999) based at
    // the centroid, and one reference to it at the centroid in the hatch's block: count 1, `first` the
    // reference. A solid hatch gives false; one without segments true and nothing.
    bool Explode(int& count, VzDbEntity*& first) override;
    bool RefersToEntity(const VzDbEntity* entity) const override;
    void DropAssociation() override;
    // An erased hatch no longer bounds its entities: those that no other live hatch of the block refers to
    // lose their boundary mark, which they get back when the hatch is restored (so that undoing the
    // creation of a hatch gives back its boundary entities exactly as they were).
    void ErasedChanged(bool erased) override;
    int GetOwnPropRowCount() const override { return 7; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Undo and redo of the scale and the angle.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    // Resolves the loaded boundary ids among the block's entities; false (the reader erases the hatch)
    // when one is missing or an associative hatch has none.
    bool StandsAfterLoad() override;

    // ---- scale and angle: stored, reported (event and undo) and marked changed; the segments follow at
    // the next update. A scale not above 0 is refused. ----
    bool SetScale(double scale);
    // Stored brought into [0, 2pi).
    bool SetAngle(double angle);

    // ---- staged boundary (hatch_boundary.cpp) ----
    void StartBoundary();
    bool AddBoundaryPoint(const CGePoint& p);
    bool AddBoundaryLoopFromEntity(VzDbEntity* entity);
    bool EndBoundaryLoop();
    void EndBoundary();
    bool AppendLoop(const CGePoint* points, size_t count);
    void ClearBoundary();

    // ---- association ----
    bool AddBoundaryEntity(VzDbEntity* entity);
    bool IsAssociatedWith(const VzDbEntity* entity) const { return RefersToEntity(entity); }
    // Replaces the loops by the outlines the associated entities draw.
    void RebuildBoundaryFromEntities();

    // ---- reading ----
    bool GetBoundaryPoint(size_t index, CGePoint& out) const;
    bool GetLoopSize(size_t loop, uint32_t& out) const;
    size_t PointCount() const { return points_.size(); }
    size_t LoopCount() const { return loopSizes_.size(); }
    size_t AssociatedCount() const { return associated_.size(); }
    bool IsAssociative() const { return associative_; }
    bool IsSolid() const { return solid_; }
    double GetScale() const { return scale_; }
    double GetAngle() const { return angle_; }
    // The area of the even-odd fill of the loops (hatch_area.cpp), worked out when first read after the
    // boundary changed and kept through moves, rotations and mirrors (scaled with a scale). Loops crossing one
    // another so often that the fill's outline cannot be worked out within a bound in line with their points
    // give the area the loops enclose counted by the way they run (loops running opposite ways subtract).
    double Area() const;
    const CGePoint& Centroid() const { return centroid_; }
    const std::u16string& PatternName() const { return name_; }
    const std::vector<VzHatchPatternLine>& PatternLines() const { return lines_; }
    const std::vector<VzHatchDash>& Segments() const { return segments_; }

    // ---- pattern ----
    // Back to a solid fill: no name, no lines, no segments.
    void ResetPattern();
    // The lines make the hatch patterned (an empty list makes it solid); the name is kept.
    void SetPatternLines(std::vector<VzHatchPatternLine> lines);
    // "SOLID" (any case) or an empty name makes the hatch solid; a longer name is cut to 63 characters.
    void SetPatternName(std::u16string_view name);
    // A solid hatch of a pattern name becomes one of that pattern without its lines, which covers nothing
    // until it gets them; a patterned hatch stays as it is. False for a hatch without a name: it stays solid.
    bool SetNotSolid();
    // Neither solid nor patterned: a pattern name without its lines.
    bool CoversNothing() const { return !solid_ && lines_.empty(); }

    // ---- pattern operations (hatch_pattern_ops.cpp); none of them recomputes the segments except
    // ApplyPattern, which ends with the update ----
    // Pattern text (one line family a text line) becomes the lines; the name is kept. Text that holds no
    // line family (2 characters or fewer, or only short lines) makes the hatch solid and gives false.
    bool SetPatternLines(std::u16string_view text);
    // The named pattern of the pattern file (a bare file name is taken from the engine folder) becomes the
    // pattern, with its name. An empty name or "SOLID" makes the hatch solid (true). A pattern that cannot
    // be read gives false and leaves the pattern as it was, or makes the hatch solid with `resetIfMissing`.
    bool SetPattern(std::u16string_view fileName, std::u16string_view name, bool resetIfMissing);
    // With a file: SetPattern (a missing pattern gives false and changes nothing). Without one: "SOLID" in
    // any case makes the hatch solid and ends there; other text is pattern text (text that holds no line
    // family gives false and changes nothing); empty text keeps the pattern. Then a scale above 0 is
    // stored, the angle normalised and the hatch updated. True.
    bool ApplyPattern(std::u16string_view fileName, std::u16string_view nameOrText, double scale, double angle);
    // Line-by-line staging: the lines collect apart from the pattern, which EndPatternLines replaces when
    // at least one line was staged (so starting and ending with no line in between changes nothing).
    void StartPatternLines();
    // Appends a staged line (angle in radians as given); false past kHatchMaxStagedLines lines, for a dash
    // count above 8 and for values that are not finite.
    bool AddPatternLine(double angle, double x0, double y0, double dx, double dy, const double* dashes,
                        size_t dashCount);
    // With staged lines: they become the pattern (the hatch is patterned, the extent recomputed); true.
    bool EndPatternLines();
    size_t StagedPatternLineCount() const { return stagedLines_.size(); }
    // The name; "CUSTOM" for a pattern without a name (given as text or line by line).
    std::u16string GetPatternName() const;
    // The associated entity of that place in the list, or null past the list or when it is gone.
    VzDbEntity* AssociatedEntity(size_t index) const;

    // Not solid, no name, at least one line: a pattern given as text or line by line.
    bool IsCustomPattern() const { return !solid_ && name_.empty() && !lines_.empty(); }
    // The lines as pattern text; false when the text had to stop at its length limit.
    bool GetPatternText(std::u16string& out) const { return FormatHatchPatternText(lines_, out); }
    // Copies the line into the engine-wide selected-line buffer; false past the lines.
    bool SelectPatternLine(size_t index) const;

    // ---- derived values ----
    void ComputeExtents();
    void ComputeCentroid();
    // Recomputes the segment list from the pattern and the boundary; true when it holds more than 2.
    bool Regenerate();

    // ---- as polyline items (hatch_outline.cpp) ----
    // One item a segment: two points, one for a dot (and for a segment whose ends coincide while repeated
    // vertices are skipped). The number of items appended.
    size_t LinesToPolylines(PolygonList& out) const;
    // For the exporters of a patterned hatch (which draws no runs): every boundary loop as a closed item,
    // then the segments (LinesToPolylines).
    size_t AppendListedOutline(PolygonList& out) const override;

private:
    // After the points of a plain hatch moved: centroid, extents and segments, unless in a drag preview.
    void AfterPointsMoved();
    bool InDragPreview() const;
    // Staging: appends a point to the open loop unless it repeats the last one or the points are full.
    bool AddStagedPoint(const CGePoint& p);
    // Chains the pending lines and arcs into the open loop's points; false when no chain was made.
    bool ChainPending();
    void ComputePatternExtent();
    // The boundary changed: the area is worked out again when next read.
    void ForgetArea() { areaKnown_ = false; }
    // The points were scaled by these factors: a known area follows.
    void ScaleArea(double fx, double fy);

    std::u16string name_;
    bool associative_ = true;
    bool solid_ = true;
    int32_t reservedA_ = 0;
    int32_t reservedB_ = 1;
    double patternExtent_ = 0.0;
    double angle_ = 0.0;
    double scale_ = 1.0;
    std::vector<VzHatchPatternLine> lines_;
    std::vector<VzHatchPatternLine> stagedLines_;
    std::vector<CGePoint> points_;
    std::vector<uint32_t> loopSizes_;
    CGePoint centroid_;
    // The area as last worked out, while `areaKnown_`.
    mutable double area_ = 0.0;
    mutable bool areaKnown_ = false;
    std::vector<VzHatchDash> segments_;
    // The boundary entities by id, looked up in the owner block at each use: an entity deleted without the
    // hatch hearing of it is then simply not found, never a dangling pointer.
    std::vector<uint64_t> associated_;
    std::vector<uint64_t> loadedIds_;
    std::vector<VzDbEntity*> pending_;
    // Staging: the loop being filled is loopSizes_.size(); its points are the tail of points_.
    size_t openLoopPoints_ = 0;
};

// The hatch dialogs' preview: its boundary becomes one loop of the points and it stops following any
// boundary entity. Fewer than 3 points are refused (false, the hatch unchanged).
bool HatchPreviewSetBoundary(VzDbHatch& preview, std::span<const CGePoint> points);
