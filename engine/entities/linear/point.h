#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

class VzDbPntStyle;

// Property ids of the point. Ids 1..4 name the marker switches of a point without style (texts only).
enum VzPointProp : int32_t {
    VZ_PROP_PNT_CIRCLE = 1,
    VZ_PROP_PNT_SQUARE = 2,
    VZ_PROP_PNT_RHOMB = 3,
    VZ_PROP_PNT_FILLED = 4,
    VZ_PROP_PNT_STYLE = 5101,
    VZ_PROP_PNT_X = 5102,
    VZ_PROP_PNT_Y = 5103,
    VZ_PROP_PNT_SIZE = 5104,
    VZ_PROP_PNT_MODE = 5105,
    VZ_PROP_PNT_BLKANG = 5106,
    VZ_PROP_PNT_TDX = 5107,
    VZ_PROP_PNT_TDY = 5108,
    VZ_PROP_PNT_TANG = 5109,
    VZ_PROP_PNT_TEXT = 5110,
};

// Point display mode bits (points, point styles and the drawing's current point settings).
enum : int32_t {
    kPntShapeMask = 0x1f,  // 0 dot, 1 nothing, 2 plus, 3 cross, 4 tick; 5..31 no base shape
    kPntCircle = 0x20,
    kPntSquare = 0x40,
    kPntRhombus = 0x80,
    kPntFilled = 0x100,
};

// The geometry record of the point (GetGeom / SetGeom): six doubles, 48 bytes.
struct VzPointGeom {
    double x = 0.0;
    double y = 0.0;
    double textDx = 1.0;
    double textDy = 1.0;
    double blockAngle = 0.0;
    double textAngle = 0.0;
};
static_assert(sizeof(VzPointGeom) == 48);

// The point entity (type 107): a position shown by a marker. Without a point style the marker comes from
// the point's own mode and size; with one the style gives the marker, optionally a block turned by the
// point's block angle, and a label: the point's text, starting at the text offset from the position and
// turned by the text angle, drawn with the style's text style, height and width factor.
//
// The view paints the marker and the style's block; Draw gives only the label's glyph outlines. The style
// is a counted reference to a record of the point's own drawing.
class VzDbPoint : public VzDbEntity {
public:
    static constexpr int kOwnRowCount = 10;
    // The label the drawing file holds; SetText keeps at most this many characters.
    static constexpr size_t kMaxText = 255;
    // Typed angles are read from at most this many characters.
    static constexpr size_t kMaxAngleText = 62;

    // Position (0, 0), no style, text offset (1, 1), empty text, mode and size from the owner's drawing.
    explicit VzDbPoint(VzDbBlock* owner);
    // Gives back the style reference.
    ~VzDbPoint() override;
    // A new point of the block, not added to it, without style.
    static VzDbPoint* Create(VzDbBlock* owner) { return new VzDbPoint(owner); }

    // ---- slots (point.cpp, point_file.cpp, point_draw.cpp, point_props.cpp) ----
    const char16_t* GetTypeName() const override { return u"Point"; }
    // Common part, then x, y, the style id and either the label group or size and mode.
    bool Save(VzStream& s) const override;
    // Common part, then the point record by the stream's file version (old records included).
    bool Load(VzStream& s) override;
    // A new point with position, mode, size, style (same drawing only), angles, offset and text.
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // After a copy into another drawing: the source's style found there by name, or copied with its block
    // and text style.
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // The label's glyph outlines (only for a style with a text style and a non-empty text).
    void Draw(VzDrawBuffer& buffer) override;
    // The position, grown by the label; clears the changed flag.
    void Update() override;
    // The position inside the pick box, or with crossing the label's outlines meeting it.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // The node snap: the position.
    bool Snap(VzSnapRequest& request) override;
    size_t GetGeomSize() const override { return sizeof(VzPointGeom); }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the six values as they are: no event, no changed flag.
    bool SetGeom(const void* record, size_t size) override;
    // Grip 0 position; with a style block grip 1 the block angle; with a label the text point and its angle.
    bool GetGrip(int index, VzGrip& out) const override;
    // Angle grips take the direction from the grip point to the dragged point.
    bool MoveGrip(int index, const CGePoint& p) override;
    // Transforms move the position only.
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
    // Undo and redo of 5101..5103 and 5106..5110.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters that notify (point_setters.cpp) ----
    // Unless the block is quiet: the changed flag, then the property event with old and new value (which
    // records undo). An unchanged value does nothing (false); non-finite values are refused.
    bool SetX(double value);
    bool SetY(double value);
    // Both coordinates; the changed flag, then one event per coordinate that changed.
    bool SetPos(const CGePoint& p);
    // Stored reduced to [0, 2pi).
    bool SetBlockAngle(double angle);
    bool SetTextDX(double value);
    bool SetTextDY(double value);
    bool SetTextOffset(double dx, double dy);
    bool SetTextAngle(double angle);
    // Replaces the label (cut to kMaxText characters); the event carries both texts.
    bool SetText(std::u16string_view text);
    // A style of the point's drawing, or null; the event carries the old and new style ids.
    bool SetStyle(VzDbPntStyle* style);
    // The style with the run-time serial: false when none has it; true (nothing changes) for the current one.
    bool SetStyleBySerial(uint64_t serial);
    // The style of that name (without case); false when none has it.
    bool SetStyleByName(std::u16string_view name);

    // ---- marker settings (no event; changed flag) ----
    void SetMode(int32_t mode);
    void SetSize(double size);
    void SetShape(int32_t shape);
    void SetCircle(bool on) { SetModeBit(kPntCircle, on); }
    void SetSquare(bool on) { SetModeBit(kPntSquare, on); }
    void SetRhombus(bool on) { SetModeBit(kPntRhombus, on); }
    void SetFilled(bool on) { SetModeBit(kPntFilled, on); }
    int32_t GetShape() const { return mode_ & kPntShapeMask; }
    bool IsCircle() const { return (mode_ & kPntCircle) != 0; }
    bool IsSquare() const { return (mode_ & kPntSquare) != 0; }
    bool IsRhombus() const { return (mode_ & kPntRhombus) != 0; }
    bool IsFilled() const { return (mode_ & kPntFilled) != 0; }

    // ---- reading ----
    CGePoint Position() const { return CGePoint{geom.x, geom.y}; }
    CGePoint TextPoint() const { return CGePoint{geom.x + geom.textDx, geom.y + geom.textDy}; }
    VzDbPntStyle* GetStyle() const { return style_; }
    // The point style counts once.
    void CountOwnRecordUses() const override;
    const std::u16string& GetText() const { return text_; }
    int32_t GetMode() const { return mode_; }
    double GetSize() const { return size_; }
    // The style shows a label for this point: a style with a text style and a non-empty text.
    bool HasLabel() const;
    // The style shows its block at this point.
    bool HasStyleBlock() const;

    VzPointGeom geom;

private:
    void SetModeBit(int32_t bit, bool on);
    // The shared rule of the double setters: store, mark, report.
    bool StoreDouble(double& slot, int32_t propId, double value) {
        return StoreOutlineDouble(slot, propId, value, false);
    }
    // Two values of one change (a point's x and y): each finite one that differs is stored, then both are
    // reported together. False when neither changed.
    bool StorePair(double& a, int32_t idA, double valueA, double& b, int32_t idB, double valueB);
    bool StoreAngle(double& slot, int32_t propId, double angle);
    // Stores the style with its count, without notification.
    void StoreStyle(VzDbPntStyle* style);
    // After a transform, unless quiet: the changed flag, then one event per coordinate that changed.
    void NotifyMoved(const CGePoint& previous);
    // Which grip an index names: 0 position, 1 block angle, 2 text point, 3 text angle; -1 none.
    int GripRole(int index) const;
    // Appends the label outlines to the buffer (no chain mapping).
    void DrawLabel(VzDrawBuffer& buffer) const;

    VzDbPntStyle* style_ = nullptr;
    std::u16string text_;
    int32_t mode_ = 0;
    double size_ = 0.0;
};
