#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

class CItemPline;

// Property ids of the clip rectangle.
enum VzClipRectProp : int32_t {
    VZ_PROP_CRECT_ID = 5390,
    VZ_PROP_CRECT_NAME = 5391,
    VZ_PROP_CRECT_XCEN = 5392,
    VZ_PROP_CRECT_YCEN = 5393,
    VZ_PROP_CRECT_WIDTH = 5394,
    VZ_PROP_CRECT_HEIGHT = 5395,
    VZ_PROP_CRECT_ANGLE = 5396,
    VZ_PROP_CRECT_PERIMETER = 5398,
    VZ_PROP_CRECT_AREA = 5399,
};

// The geometry record of a clip rectangle (GetGeom / SetGeom) and the placement record that
// NotifyPlacementChange compares: centre, size and rotation. 40 bytes.
struct VzClipRectGeom {
    double cx = 0.0;
    double cy = 0.0;
    double width = 1.0;
    double height = 1.0;
    double angle = 0.0;
};

// The clip rectangle entity (type 117): a numbered, optionally named rotated frame in the model space that
// marks a sheet or a tile of the drawing. Drawn as its frame with its label (the name, or the number when
// it has no name) in its middle. It is never exploded, offset or filled, and none of its changes marks it
// changed or touches hatches.
class VzDbClipRect : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 8;
    static constexpr size_t kGeomSize = 56;          // what GetGeomSize answers; the record uses 40 bytes
    static constexpr size_t kMaxName = 15;           // characters kept of a name
    static constexpr size_t kMaxFileName = 63;       // longest name the reader accepts
    static constexpr size_t kMaxOldKey = 16;         // longest key string of old files (before version 107)
    static constexpr int32_t kNamedVersion = 107;    // first file version with number and name
    static constexpr double kMinSize = 1e-5;         // width and height must be above this

    // Number 0, empty name, centre (0, 0), 1 x 1, angle 0; the closed-shape flag cleared.
    explicit VzDbClipRect(VzDbBlock* owner);
    ~VzDbClipRect() override;
    // Allocates a clip rectangle owned by the block, not yet in its entity list.
    static VzDbClipRect* Create(VzDbBlock* block);

    // ---- slots (clip_rect.cpp, clip_rect_file.cpp, clip_rect_draw.cpp, clip_rect_grips.cpp,
    //      clip_rect_props.cpp) ----
    const char16_t* GetTypeName() const override { return u"ClipRect"; }
    // Common part, then number, name, centre, width, height and angle.
    bool Save(VzStream& s) const override;
    // Common part, then the clip rectangle record by the stream's file version.
    bool Load(VzStream& s) override;
    // A new clip rectangle of the same geometry in the block, with number 0 and no name.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The frame as one closed run and the label's glyph polygons as open runs.
    void Draw(VzDrawBuffer& buffer) override;
    // Extents of the four corners; clears the changed flag.
    void Update() override;
    // With `interior` (pick flag): the box centre strictly inside the frame and not on it. Otherwise:
    // extents inside the box, or with `crossing` a side meeting the box.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // Centre, corners, side midpoints, nearest and perpendicular candidates.
    bool Snap(VzSnapRequest& request) override;
    size_t GetGeomSize() const override { return kGeomSize; }
    // Copies the five doubles (40 bytes) out / in; SetGeom stores them as they are, without events.
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    // Grips 0 centre, 1 direction, 2-9 corners and side midpoints.
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    bool Explode(int& count, VzDbEntity*& first) override;
    bool Offset(double distance, int& count, VzDbEntity*& first) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    double GetLength() const override { return GetPerimeter(); }
    // Undo and redo of properties 5392-5396 through the setters.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    // The clip slots: the frame, the number, and a new rectangle of the model space set up as the block's
    // creator does it (clip_rect_create.cpp).
    bool GetClipFrame(CGePoint& centre, double& width, double& height, double& angle) const override;
    int32_t GetClipNumber() const override { return number_; }
    void TakeNewClipDefaults(int32_t highestInUse) override;

    // ---- setters (clip_rect_setters.cpp) ----
    // An equal value changes nothing; otherwise stored and, unless the block is quiet, reported (event and
    // undo). Non-finite values are refused (false).
    bool SetCenterX(double x);
    bool SetCenterY(double y);
    // Both coordinates, then one report per coordinate that changed.
    bool SetCenter(const CGePoint& p);
    // Sizes of 1e-5 or less are refused (false); an equal size gives true.
    bool SetWidth(double w);
    bool SetHeight(double h);
    // The angle brought into [0, 2pi) first; false when unchanged.
    bool SetAngle(double a);
    // The first 15 characters; no event.
    void SetName(std::u16string_view text);
    // Stored as it is; no event.
    void SetNumber(int32_t n) { number_ = n; }
    // Centre, then width and height each when above 1e-5, the angle as given; then (unless quiet) one
    // report per value that changed.
    void SetRect(const CGePoint& centre, double width, double height, double angle);
    // One report (5392-5396) for each value that differs from the earlier placement.
    void NotifyPlacementChange(const VzClipRectGeom& before);

    // ---- reading ----
    CGePoint GetCenter() const { return {geom_.cx, geom_.cy}; }
    double GetWidth() const { return geom_.width; }
    double GetHeight() const { return geom_.height; }
    double GetAngle() const { return geom_.angle; }
    const VzClipRectGeom& Geom() const { return geom_; }
    int32_t GetNumber() const { return number_; }
    const std::u16string& GetName() const { return name_; }
    // True when the name holds a character above the blank.
    bool HasName() const;
    // The text drawn in the middle: the name when not empty, else the number in decimal.
    std::u16string LabelText() const;
    double GetPerimeter() const { return 2.0 * (geom_.width + geom_.height); }
    double GetArea() const { return geom_.width * geom_.height; }

    // ---- outline (clip_rect_draw.cpp) ----
    // The closed frame as five points (the first repeated), clockwise from the lower left corner.
    std::array<CGePoint, 5> MakeOutline() const;
    // The same five points into the list (bulge 0), the list's closed flag left off.
    void GetOutlineList(CItemPline& out) const;
    // The sharp corners and side midpoints: lower left, left middle, upper left, top middle, upper right,
    // right middle, lower right, bottom middle.
    std::array<CGePoint, 8> GetCornerAndMidPoints() const;
    // A local point of the own frame in the drawing.
    CGePoint ToDrawing(double u, double v) const;

private:
    // The rule of the double setters without range check.
    bool StoreDouble(double& slot, int32_t propId, double value);
    // After the geometry changed: the extents recomputed, then (unless quiet) NotifyPlacementChange.
    void AfterChange(const VzClipRectGeom& before);

    int32_t number_ = 0;
    std::u16string name_;
    VzClipRectGeom geom_;
};

// What a new clip rectangle of the model space takes, from the block's creator and from the drawing reader
// alike: the drawing's clip-rectangle colour (its low 24 bits, an RGB value) through the colour setter, the
// drawing's default layer, line weight 0 and the number given.
void ApplyNewClipRectDefaults(VzDbClipRect& rect, int32_t number);
// The number after the highest one in use (1 when none is), held at the largest 32-bit value.
int32_t NextClipRectNumber(int32_t highest);
