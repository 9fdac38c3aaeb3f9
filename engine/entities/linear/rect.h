#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

class CGePolyline;

// Property ids of the rectangle.
enum VzRectProp : int32_t {
    VZ_PROP_RECT_XCEN = 5371,
    VZ_PROP_RECT_YCEN = 5372,
    VZ_PROP_RECT_WIDTH = 5374,
    VZ_PROP_RECT_HEIGHT = 5375,
    VZ_PROP_RECT_ANGLE = 5376,
    VZ_PROP_RECT_RADIUS = 5377,
    VZ_PROP_RECT_CHAMFER = 5378,
    VZ_PROP_RECT_CLOCKWISE = 5379,
    VZ_PROP_RECT_START = 5380,
    VZ_PROP_RECT_PERIMETER = 5381,
    VZ_PROP_RECT_AREA = 5382,
    VZ_PROP_RECT_GRID = 5384,
    VZ_PROP_RECT_GRID_COLS = 5385,
    VZ_PROP_RECT_GRID_ROWS = 5386,
    VZ_PROP_RECT_CELL_W = 5387,
    VZ_PROP_RECT_CELL_H = 5388,
};

// The rectangle's geometry record as values: centre, sizes, angle, corner size and corner mode. In its byte
// form (GetGeom/SetGeom) it is six little-endian doubles and one byte, 49 bytes. The first five values are
// the placement that NotifyPlacementChange compares.
struct VzRectGeom {
    double cx = 0.0;
    double cy = 0.0;
    double width = 1.0;
    double height = 1.0;
    double angle = 0.0;
    double radius = 0.0;
    uint8_t chamfer = 0;
};

// The rectangle entity (type 118): a rectangle given by its centre, width, height and rotation, whose corners
// can be rounded (or cut straight, with the chamfer flag) by a corner size, and which may carry a grid of
// columns by rows whose nodes are shown, snapped to and picked. Its outline starts at a chosen corner and runs
// clockwise or counter-clockwise; that order is the vertex order of everything made from the outline.
//
// Own frame: the local point (u, v) is the drawing point (cx + u cos a - v sin a, cy + u sin a + v cos a);
// the corners are (+-w/2, +-h/2). Start corners: 0 lower left, 1 upper left, 2 upper right, 3 lower right.
class VzDbRect : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 15;
    static constexpr size_t kGeomSize = 49;
    static constexpr size_t kRecordSize = 56;  // the file record after the common part
    // Most points MakeOutline writes (four quarter circles of 65 points).
    static constexpr int kMaxOutlinePoints = 260;
    static constexpr double kMinSize = 1e-5;
    static constexpr int kMinGrid = 2;
    static constexpr int kMaxGrid = 100;

    // 1 by 1 at (0, 0), angle 0, sharp corners, clockwise from the lower-left corner, grid off with 3 by 3
    // cells; the closed-shape flag is set.
    explicit VzDbRect(VzDbBlock* owner);
    // A new rectangle owned by the block, not yet in its entity list.
    static VzDbRect* Create(VzDbBlock* block);

    // ---- slots (rect.cpp, rect_file.cpp, rect_draw.cpp, rect_grips.cpp, rect_edit.cpp, rect_props.cpp) ----
    const char16_t* GetTypeName() const override { return u"Rectangle"; }
    // Common part, then the 56-byte rectangle record.
    bool Save(VzStream& s) const override;
    // Common part, then the rectangle record by the stream's file version.
    bool Load(VzStream& s) override;
    // A new rectangle with the same centre, sizes, angle, corners and grid (direction and start corner are
    // the constructor's), added to the block or to the copy collector list.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The outline as one closed run (filled when the fill flag is set); corner segments follow the size on
    // the device.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents of the four sharp corners; clears the changed flag.
    void Update() override;
    // Window, crossing, click inside (selection settings) and grid-node picks.
    bool HitTest(const CGeLine& pick, int crossing, int pickMode) override;
    // Centre, corner, midpoint, nearest, perpendicular and grid-node candidates; the nearest one wins.
    bool Snap(VzSnapRequest& request) override;
    size_t GetGeomSize() const override { return kGeomSize; }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the record as it is: no checks, no events, no changed flag.
    bool SetGeom(const void* record, size_t size) override;
    // Grip 0 centre, 1 rotation handle at the centre, 2..9 the corners and side midpoints P0..P7.
    bool GetGrip(int index, VzGrip& out) const override;
    // Grip 1 turns the rectangle to the direction from its centre to the point; the others resize with the
    // opposite side or corner fixed (corner grips keep the proportions while Ctrl is held).
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    // One closed polyline of the corner-cut outline (rounded corners as quarter-arc bulges), announced once.
    bool Explode(int& count, VzDbEntity*& first) override;
    // A rectangle grown by the distance on every side, announced once.
    bool Offset(double distance, int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // The perimeter (property 5060 of the common rows).
    double GetLength() const override { return GetPerimeter(); }
    // Undo and redo of 5371, 5372, 5374-5378.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (rect_setters.cpp) ----
    // An equal value changes nothing; otherwise the value is stored and, unless the block is quiet, the
    // bounded associative hatches recomputed, the entity marked changed and the change reported (event
    // and undo).
    void SetCenterX(double x);
    void SetCenterY(double y);
    // Both coordinates stored, then one report per coordinate that changed.
    void SetCenter(const CGePoint& p);
    // Sizes must be above 1e-5 (false otherwise). A corner size above half of the shorter side is lowered
    // to that half afterwards, reported after the size.
    bool SetWidth(double w);
    bool SetHeight(double h);
    // Brought into [0, 2pi) before it is compared.
    void SetAngle(double a);
    // Up to 1e-5 becomes 0; above half of the shorter side becomes that half.
    void SetCornerRadius(double r);
    void SetChamfer(bool on);
    // Direction of the outline (true clockwise); marks the entity changed, no event.
    void SetClockwise(bool on);
    // Inverts the direction (joining an undo step being collected); returns the new flag.
    bool ReverseDirection();
    // 0..3, else false; no event.
    bool SetStartCorner(int corner);
    // Grid switch and counts (2..100, else false): no event, no changed mark.
    void SetGridOn(bool on);
    bool SetGridColumns(int n);
    bool SetGridRows(int n);
    // Width := columns x d, height := rows x d; the size setter's result.
    bool SetCellWidth(double d);
    bool SetCellHeight(double d);
    // Lowers a corner size above half of the shorter side to that half (changed mark, no event); returns the
    // size before the call.
    double ClampCornerRadius();
    // After a change of the geometry: recomputes the bounded hatches, marks the entity changed and, last,
    // reports each of 5371, 5372, 5374, 5375, 5376 that differs from the record, then the corner size
    // (5377) and corner mode (5378) when they differ.
    void NotifyPlacementChange(const VzRectGeom& before);
    // Centre; width, height and corner size each only when above 1e-5; the corner size clamped; the angle as
    // given; the corner mode. With `notify` (and a block that is not quiet) the change is reported.
    void SetShape(const CGePoint& centre, double width, double height, double cornerRadius, double angle,
                  bool chamfer, bool notify);

    // ---- geometry (rect_outline.cpp) ----
    // The outline points into `out` (room for kMaxOutlinePoints): 4 sharp corners; 8 points with a corner
    // size and the chamfer flag, `cornerCut`, or fewer than 2 segments; else 4 quarter circles of
    // s'/4 + 1 points (s' = min(segments, 256) taken as 16..256 by powers of two, any other count as 64).
    // Returns the count (0 when the corner arc cannot be formed).
    int MakeOutline(CGePoint* out, bool cornerCut, int segments) const;
    // The outline as a vertex list: the MakeOutline points (no corner cut) with bulge 0 and a repeat of the
    // first point, closed flag off. Returns the number of vertices.
    int GetOutlineList(CGePolyline& list, int segments) const;
    // The sharp corners and side midpoints: lower left, left middle, upper left, top middle, upper right,
    // right middle, lower right, bottom middle.
    void GetCornerAndMidPoints(CGePoint out[8]) const;
    // The grid nodes row by row from the lower-left corner; 0 (list emptied) with the grid off.
    int GetGridPoints(std::vector<CGePoint>& out) const;
    double GetCellWidth() const;
    double GetCellHeight() const;
    // Whether the point lies inside the outline (32 segments per full circle).
    bool IsPointInside(const CGePoint& p) const;
    // The signed distance to the outline (128 segments per full circle), negated; false when it is 0.
    bool DistanceToOutline(const CGePoint& p, double& distance) const;
    double GetPerimeter() const;
    double GetArea() const;
    // A local point of the own frame in the drawing.
    CGePoint ToDrawing(double u, double v) const;

    // ---- reading ----
    CGePoint Center() const { return CGePoint{geom_.cx, geom_.cy}; }
    double Width() const { return geom_.width; }
    double Height() const { return geom_.height; }
    double Angle() const { return geom_.angle; }
    double CornerRadius() const { return geom_.radius; }
    bool IsChamfered() const { return geom_.chamfer != 0; }
    bool IsClockwise() const { return clockwise_ != 0; }
    int StartCorner() const { return startCorner_; }
    bool IsGridOn() const { return grid_ != 0; }
    int GridColumns() const { return gridColumns_; }
    int GridRows() const { return gridRows_; }
    const VzRectGeom& Geom() const { return geom_; }

private:
    // The size setters' shared rule.
    bool StoreSize(double& slot, int32_t propId, double value);
    // Stores one coordinate; unless the block is quiet, the bounded hatches, the changed mark, the report.
    bool StoreCoordinate(double& slot, int32_t propId, double value) { return StoreOutlineDouble(slot, propId, value); }
    // Undo and redo put a recorded size or corner size back as it was, without the corner clamp (the other
    // records of the same step put the rest back).
    void RestoreDouble(double& slot, int32_t propId, double value);
    // Grid counts as the outline and grid use them (a count read from a file outside 2..100 is clamped).
    int UsedColumns() const;
    int UsedRows() const;
    // Grid node of row i (0..rows) and column j (0..columns), from the lower-left corner.
    CGePoint GridNode(int i, int j) const;
    // The box of the four sharp corners.
    CGeLine CornerBox() const;

    VzRectGeom geom_;
    uint8_t clockwise_ = 1;
    uint8_t startCorner_ = 0;
    uint8_t grid_ = 0;
    int16_t gridColumns_ = 3;
    int16_t gridRows_ = 3;
};
