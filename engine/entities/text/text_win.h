#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/entity.h"
#include "foundation/geometry/ge_point.h"

class CGePolyline;
class CQyFont;
class VzDbTextStyle;

// Property ids of the system-font text (5439 is not used).
enum VzTextWinProp : int32_t {
    VZ_PROP_TEXTWIN_TEXTSTYLE = 5431,
    VZ_PROP_TEXTWIN_TEXT = 5432,
    VZ_PROP_TEXTWIN_DISPTEXT = 5433,
    VZ_PROP_TEXTWIN_NCHARS = 5434,
    VZ_PROP_TEXTWIN_ALIGN = 5435,
    VZ_PROP_TEXTWIN_POSX = 5436,
    VZ_PROP_TEXTWIN_POSY = 5437,
    VZ_PROP_TEXTWIN_HEIGHT = 5438,
    VZ_PROP_TEXTWIN_LBLDX = 5440,
    VZ_PROP_TEXTWIN_LBLDY = 5441,
    VZ_PROP_TEXTWIN_W = 5442,
    VZ_PROP_TEXTWIN_ROTATION = 5443,
};

// The system-font text entity (type 111): one line of text that the view paints with a system
// (TrueType/OpenType) face instead of glyph outlines. The entity measures the text with the face its style
// names, resolved through the system's font configuration (FreeType metrics, no display needed), and keeps
// the four corners of the text's box; the box is what it draws into the draw buffer, what its extents and
// picking use, and where the view places the painted text (from the anchor, its lower-left corner). A
// negative height makes it a label of that many screen pixels, which does not follow the zoom and has no
// extents of its own.
//
// Files: text_win.cpp (life cycle, copy, geometry record, transforms), text_win_file.cpp (file record),
// text_win_measure.cpp (measuring, corners, update), text_win_draw.cpp (draw, hit test, snap, grips),
// text_win_setters.cpp (setters and undo replay), text_win_props.cpp (property rows and values),
// text_win_create.cpp (the block's creators).
class VzDbTextWin : public VzDbEntity {
public:
    // The geometry record: position, anchor, the four corners, the pixel offsets, height, rotation, width
    // factor, alignment and text width (144 bytes).
    struct GeomRecord {
        double px, py, ax, ay;
        double corners[8];
        int32_t labelDx, labelDy;
        double height, rotation, widthFactor;
        uint8_t align;
        double textWidth;
    };
    static_assert(sizeof(GeomRecord) == 144);

    // Characters the text holds (code units; a character beyond the Basic Multilingual Plane is never cut
    // in half). The drawing reader takes as many, so every text the writer writes reads back.
    static constexpr size_t kMaxChars = 7999;
    static constexpr int kOwnRowCount = 9;
    // Limits of the values.
    static constexpr double kMinHeight = -50.0;
    static constexpr double kMinWidthFactor = 0.05;
    static constexpr double kMaxWidthFactor = 20.0;
    static constexpr int32_t kMaxLabelOffset = 50;
    static constexpr uint8_t kMaxAlign = 8;

    explicit VzDbTextWin(VzDbBlock* owner);
    ~VzDbTextWin() override;
    static VzDbTextWin* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"WinText"; }
    bool Save(VzStream& s) const override;
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // Takes the style of the same name in the target drawing (copied there when missing).
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // The four corners as one closed run; nothing for a label, which the view sizes in pixels.
    void Draw(VzDrawBuffer& buffer) override;
    // Measures the text and recomputes anchor, corners and extents; a label's extents are its position.
    void Update() override;
    // Inside: the extents inside the box. A label is hit by nothing else. Otherwise with `interior` (a click)
    // the box centre inside the text's box or on its edge; with `crossing` an edge of the text's box meeting
    // the pick box.
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    // The insertion snap: the position.
    bool Snap(VzSnapRequest& request) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    // Stores the record as it is: no event, no changed mark.
    bool SetGeom(const void* record, size_t size) override;
    // Grip 0 the position; grip 1 the turning grip at the position, along the rotation.
    bool GetGrip(int index, VzGrip& out) const override;
    // Grip 0 moves the position; grip 1 turns the text towards the point. The text is recomputed at once.
    bool MoveGrip(int index, const CGePoint& p) override;
    void Move(const CGePoint& vector) override;
    // The position is scaled; a positive height takes the y factor, a pixel-sized one stays as it is.
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    // The text stays readable: its direction is mirrored, its glyphs are not.
    void Mirror(double x1, double y1, double x2, double y2) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    // Undo and redo of the reported values: text, alignment, position, height, width factor, rotation.
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;
    void CountOwnRecordUses() const override;

    // ---- setters (text_win_setters.cpp) ----
    // Each reports its change (event and undo) unless the block is quiet, and marks the text changed. An
    // equal value answers true and does nothing more; a refused value answers false and changes nothing.
    // Keeps the characters from U+0020 on, cut after kMaxChars code units.
    bool SetText(std::u16string_view text);
    // -50 and above; 0 takes the style's height, a negative height makes a pixel-sized label.
    bool SetHeight(double value);
    // 0 (the style's), or 0.05 to 20.
    bool SetWidthFactor(double value);
    // 0 to 8.
    bool SetAlign(int32_t value);
    // Brought into [0, 2pi).
    bool SetRotation(double value);
    bool SetX(double x);
    bool SetY(double y);
    // Both coordinates; one report per coordinate that changed.
    bool SetPosition(const CGePoint& p);
    // -50 to 50; stored without event and without marking the text changed.
    bool SetLabelOffsetX(int32_t value);
    bool SetLabelOffsetY(int32_t value);
    // The style: no event. Null keeps no style (the drawing's default is written).
    void SetStyle(VzDbTextStyle* style);
    // A style of the drawing by name (without case) or by serial number; false when there is none.
    bool SetStyleByName(std::u16string_view name);
    bool SetStyleBySerial(uint64_t serial);

    // ---- reading ----
    const std::u16string& Text() const { return text_; }
    VzDbTextStyle* Style() const { return style_; }
    bool IsLabel() const { return height < 0.0; }
    bool IsBlank() const { return text_.find_first_not_of(u' ') == std::u16string::npos; }
    // The height in effect: the text's own, or the style's when it is 0 (the size of a label).
    double GetEffHeight() const;
    // The width factor in effect: the text's own, or the style's when it is 0.
    double GetEffWidthFactor() const;
    // The text with its special codes expanded (%%d, %%c, %%p, ...); built on request, not stored. The
    // painted and measured text is the stored one.
    std::u16string GetDisplayText() const;
    // Lower-left, lower-right, upper-right, upper-left.
    const std::array<CGePoint, 4>& GetCorners() const { return corners_; }
    // The corners as a closed polygon.
    void GetOutline(CGePolyline& out) const;

    // ---- measuring (text_win_measure.cpp) ----
    // The width of the stored text in drawing units at the effective height and width factor, from the
    // advance widths of the style's system face; false (width untouched) when no face can be had.
    bool MeasureText(double& width) const;
    // The corners and the anchor from the position, alignment, effective height, text width and rotation.
    void ComputeCorners();
    // The face the text is measured with: the style's font when it is a system face, else the system face
    // the font configuration puts in the place of the style's font name. Null when none can be opened.
    CQyFont* MeasuringFont() const;

    CGePoint position;     // the alignment point
    CGePoint anchor;       // lower-left corner of the box (computed)
    int32_t labelDx = 0;   // pixel offsets of a label, -50..50
    int32_t labelDy = 0;
    double height = 1.0;
    double rotation = 0.0;
    double widthFactor = 1.0;
    uint8_t align = 0;
    double textWidth = 0.0;  // computed

private:
    // After a geometry edit: marks the text changed and reports the position, height and rotation values
    // that differ from the record taken before (unless the block is quiet).
    void NotifyGeometryChange(const GeomRecord& before);
    GeomRecord TakeGeom() const;
    // The characters of a text that are kept: those from U+0020 on, cut after kMaxChars code units.
    static std::u16string KeptText(std::u16string_view text);

    VzDbTextStyle* style_ = nullptr;  // counted reference
    std::u16string text_;
    std::array<CGePoint, 4> corners_{};
};

// The engine-wide system faces that stand in for the fonts of non-system text styles when a system-font
// text is measured, opened once per font name. Tests call Reset().
struct VzTextWinFaces;
VzTextWinFaces& EngineTextWinFaces();
void ResetTextWinFaces();
