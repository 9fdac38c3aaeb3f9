#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/entity.h"

class VzDbDimStyle;
class VzDrawBuffer;
struct VzPropItem;
struct VzPropRowSpec;
class VzStream;

// Common property of the dimension classes: the dimension style (the leader answers it as 6202).
enum VzDimProp : int32_t {
    VZ_PROP_DIM_DIMSTYLE = 6001,
    VZ_PROP_DIM_MEAS = 6003,
    VZ_PROP_DIM_TEXT = 6004,
};

// One value of a dimension's geometry under the property id its changes are reported as.
struct VzDimGeomValue {
    int32_t propId;
    double value;
};

// The measurement text of a dimension as drawing geometry: the glyph outlines placed at the text point
// and turned to the text angle, and the frame around the text that the dimension line is cut against.
struct VzDimTextOutline {
    std::vector<std::vector<CGePoint>> glyphs;  // one polyline per contour (the text box alone when boxOnly)
    std::vector<uint32_t> contoursPerGlyph;      // how the contours group into characters (a fill per character)
    bool closedContours = false;                 // outlines of an outline font (strokes stay open)
    bool boxOnly = false;                        // too small to read: the box stands for the text
    bool filled = false;                         // outline font at a readable size: glyphs are filled
    std::array<CGePoint, 4> frame{};             // bottom-left, top-left, top-right, bottom-right
    double frameWidth = 0.0;                     // text width plus a gap on either side
};

// Base of the dimension family (the leader among them): what they share is a dimension style of their
// drawing, whose arrows, text height, text style, text gap and frame they draw with, and a flags word whose
// bits each class gives its own meaning. The dimensions proper also share a measured value (a length in
// drawing units, an angle in radians), the measured text drawn for it and the user's text override. Every
// member carries the entity flag 0x100000, which has the view
// draw it with the thinnest pen.
//
// The style is held by a counted reference (a style in use is never freed under the entity); a loaded
// entity always has one, since a record whose style is missing cannot be read.
class VzDbDim : public VzDbEntity {
public:
    VzDbDim(VzDbBlock* owner, int16_t type);
    ~VzDbDim() override;  // releases the style

    VzDbDimStyle* DimStyle() const { return dimStyle_; }
    // The style without a report (creation, reading, copies). Only a style of this entity's drawing.
    void StoreDimStyle(VzDbDimStyle* style);
    // The style a new entity starts with: the drawing's current dimension style, its first when none is
    // current (nothing outside a drawing).
    void StoreCurrentDimStyle();
    // A style of this drawing that differs from the present one is stored, the entity marked changed and
    // the change reported as the style's ids (property 6001, the leader's 6202). False for the same
    // style, a null one or one of another drawing.
    bool SetDimStyle(VzDbDimStyle* style);
    // The style of the drawing with the serial number (the property window's choice values); false, and
    // nothing changed, when none has it.
    bool SetDimStyleBySerial(uint64_t serial);
    // The style whose name equals the text without regard to case; false when none.
    bool SetDimStyleByName(std::u16string_view name);
    // The property id under which the style's changes are reported.
    int32_t DimStylePropId() const;

    // Adds one to the use count of the style.
    void CountOwnRecordUses() const override;

    // What the last update measured, and the text drawn for it ("*" before the first update).
    double MeasuredValue() const { return measuredValue_; }
    const std::u16string& MeasuredText() const { return measuredText_; }
    // The user's text: empty shows the measured value; a "<>" inside stands for the value text.
    const std::u16string& TextOverride() const { return textOverride_; }
    // Stores the override with "%%c" / "%%C" turned into the diameter sign, marks the entity changed and,
    // when the text differs, reports the change (property 6004). False when nothing changed.
    bool SetTextOverride(std::u16string_view text);
    // Rebuilds the measured text from the measured value by the dimension style (prefix, suffix and
    // override applied). `defaultPrefix` stands for a style prefix that is empty (the diameter sign of
    // diametric dimensions, "R" of radial ones). Without a style the value is written as the drawing's
    // lengths are.
    void FormatDimValue(std::u16string_view defaultPrefix = {});
    // The same for a value text the class wrote itself (the angle of the angular dimension).
    void ComposeMeasuredText(std::u16string_view valueText);

    uint32_t dimFlags = 0;

    // ---- the common properties: the style (6001, the leader's 6202), the measured value (6003, read
    // only) and the override (6004); the leader answers only its style id. Each class's property slots
    // pass these ids here. ----
    bool IsCommonDimProp(int32_t id) const;
    // The style as the handle and its name as the text; the measured value and its text at the drawing's
    // length precision; the override.
    bool GetDimProp(int32_t id);
    // A handle only when it is a dimension style of this drawing, or a style name; the override. Anything
    // else (the measured value, other value kinds) changes nothing and gives false.
    bool PutDimProp(int32_t id, int32_t kind);
    // The style as its serial number, the measured value at the drawing's length precision, the override.
    bool GetDimPropText(int32_t id, std::u16string& out) const;
    bool SetDimPropText(int32_t id, std::u16string_view text);
    // The property rows of a dimension class: the heading "PROP_DIM" and the style, then the class's own
    // rows, then the measured value (read only) and the override. False past the last row.
    static constexpr int kCommonRowCount = 4;
    bool GetDimPropRow(int index, const VzPropRowSpec* ownRows, int ownCount, VzPropItem& row) const;
    // The undo replay of a change of the style or the override; false for any other record (and for a
    // style removed since, which cannot come back).
    bool ReplayDimUndo(const CUndoEntityRecord& record, bool redo);

    // Setback and length of arrowhead `which` (0 first, 1 second) along the dimension line, by its arrow
    // kind and the style's arrow size times the overall scale; (0, 0) without a style.
    void ArrowFit(int which, double& setback, double& length) const;

    // ---- drawing helpers of the dimension classes ----
    // The outline of `text` in the style's text style and height, centred on `insertion` (or standing above
    // it, by the style's vertical placement), turned to `angle` made readable (never upside down), with
    // the frame grown by the text gap. The curve detail follows the buffer: text at most 8 device steps
    // high becomes its box. False, and `out` empty, without a style, a font, a usable height or a finite
    // placement.
    bool BuildTextOutline(std::u16string_view text, const CGePoint& insertion, double angle,
                          const VzDrawBuffer& buffer, VzDimTextOutline& out) const;
    // Appends the outline's glyphs: the box as a closed run; a filled text one filled group per character
    // (so that the counters of letters stay open); otherwise closed outlines or open strokes. False when
    // the buffer ran out of room.
    static bool DrawTextOutline(VzDrawBuffer& buffer, const VzDimTextOutline& outline);
    // The text angle as drawn: within (-pi/2, pi/2] give or take a thousandth, else turned by pi.
    static double ReadableTextAngle(double angle);
    // Arrowhead `which` of the style (0 first, 1 second, 2 leader) with its tip at `tip`, its body along
    // `angle`: a filled group or an open run. Nothing without a style or for the kind "none".
    void DrawArrowhead(VzDrawBuffer& buffer, int which, const CGePoint& tip, double angle) const;
    // The segment a-b less its part inside the text frame (four corners of a convex box, in either turning
    // direction), the frame drawn in by 0.003 x gap so that a line along its edge stays whole. Appends up
    // to two open runs while the buffer has room; a frame of no area cuts nothing.
    static void AddClippedSegment(VzDrawBuffer& buffer, const CGePoint& a, const CGePoint& b,
                                  std::span<const CGePoint, 4> frame, double gap);
    // The same for a polyline (an arc's chords): the pieces outside the frame as open runs, one run for
    // each stretch between cuts.
    static void AddClippedPolyline(VzDrawBuffer& buffer, std::span<const CGePoint> points,
                                   std::span<const CGePoint, 4> frame, double gap);
    // The stretch [t0, t1] of a + t (b - a), 0 <= t <= 1, that lies inside the text frame drawn in as above;
    // false when the segment misses it (or the frame has no area).
    static bool FrameSpan(const CGePoint& a, const CGePoint& b, std::span<const CGePoint, 4> frame, double gap,
                          double& t0, double& t1);

protected:
    // Reports every value of `after` that differs from the same entry of `before` (a value that becomes or
    // stops being NaN differs; NaN to NaN does not) as a change of its property, in order; nothing while the block does not notify. The two lists are a
    // class's geometry before and after an edit, entry by entry.
    void NotifyGeometryChange(std::span<const VzDimGeomValue> before, std::span<const VzDimGeomValue> after);

    // The override without a report (reading, copies); the diameter marks are converted the same way.
    void StoreTextOverride(std::u16string_view text);
    // The measured value of the class's update.
    void StoreMeasuredValue(double value) { measuredValue_ = value; }

    // The head every dimension record starts with: the entity's common part, the style's id and the
    // dimension flags.
    bool SaveDimHead(VzStream& s) const;
    // Reads the head; the style is found in the drawing by its id: a missing style fails the record (the
    // stream's error flag is set).
    bool LoadDimHead(VzStream& s);
    // The style of the same name in the target drawing, copied there from the source's when missing.
    void ResolveDimStyle(const VzDbDim& source, VzDrawing* target);
    // The dimension hit test: a box holding the extents hits; otherwise, with crossing and a box meeting
    // the extents, the entity's drawing meets the box.
    bool DimHitTest(const CGeLine& pick, int crossing);
    // Extents of everything the entity draws (all 0 when it draws nothing); clears the changed flag.
    void UpdateDrawnExtents();
    // The emptied working buffer, without a placement or a size on screen.
    static VzDrawBuffer& WorkBuffer();

private:
    VzDbDimStyle* dimStyle_ = nullptr;
    double measuredValue_ = 0.0;
    std::u16string measuredText_ = u"*";
    std::u16string textOverride_;
};
