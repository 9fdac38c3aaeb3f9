#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "entities/annotation/dim.h"
#include "entities/text/mtext_layout.h"
#include "foundation/geometry/ge_point.h"

// Property ids of the leader.
enum VzLeaderProp : int32_t {
    VZ_PROP_LDR_DIMSTYLE = 6202,
    VZ_PROP_LDR_TEXT = 6203,
    VZ_PROP_LDR_ALIGN = 6204,
    VZ_PROP_LDR_TPX = 6205,
    VZ_PROP_LDR_TPY = 6206,
    VZ_PROP_LDR_P0X = 6207,
    VZ_PROP_LDR_P0Y = 6208,
    VZ_PROP_LDR_LEX = 6209,
    VZ_PROP_LDR_LEY = 6210,
    VZ_PROP_LDR_LSX = 6211,
    VZ_PROP_LDR_LSY = 6212,
    VZ_PROP_LDR_LDIST = 6213,
    VZ_PROP_LDR_LDIR = 6214,
    VZ_PROP_LDR_LATT = 6215,
    VZ_PROP_LDR_TW = 6216,
    VZ_PROP_LDR_TH = 6217,
};

// The leader (type 137): an arrowhead at a point of the drawing, a leader line from there to a text, an
// optional straight landing next to the text, an optional frame around the text, and the text itself,
// which may hold the format codes of the multi-line text layout. It belongs to the dimension family: its
// dimension style gives the arrowhead, the text height and style, the gap between text and landing and
// the frame; its layout part lays the text out as a block centred on the text point.
//
// Files: leader.cpp (life cycle, copy, geometry record, landing and layout, transforms), leader_file.cpp
// (file record), leader_draw.cpp (draw, extents, hit test, grips), leader_setters.cpp (setters and undo
// replay), leader_props.cpp (property rows, values and texts), leader_create.cpp (the block's creators).
class VzDbLeader : public VzDbDim, public VzMText {
public:
    static constexpr int kOwnRowCount = 11;
    // Bits of the dimension flags word.
    static constexpr uint32_t kFlagVerticalLanding = 0x100;  // the landing runs up or down from the text
    static constexpr uint32_t kFlagCornerAttach = 0x200;     // the landing starts at the text's corner
    // Justification of the text lines inside the block: 0 centre, 1 left, 2 right.
    static constexpr int32_t kMaxAlign = 2;
    // Characters of the text the drawing reader and the setter accept.
    static constexpr size_t kMaxTextChars = 7996;

    // The geometry record: arrow point, landing end, landing start, text point, landing distance, leader
    // angle (80 bytes).
    struct GeomRecord {
        double ax, ay, lex, ley, lsx, lsy, tx, ty;
        double landingDistance, leaderAngle;
    };
    static_assert(sizeof(GeomRecord) == 80);

    // Everything at 0, no style; the dimension family's pen flag.
    explicit VzDbLeader(VzDbBlock* owner);
    ~VzDbLeader() override;
    static VzDbLeader* Create(VzDbBlock* owner);

    // ---- slots ----
    const char16_t* GetTypeName() const override { return u"Leader"; }
    // Common part, the style's id, the flags word, arrow and text points, the landing distance, the text
    // and the justification byte.
    bool Save(VzStream& s) const override;
    // A record whose style is not in the drawing, or whose text is too long, fails.
    bool Load(VzStream& s) override;
    VzDbEntity* CopyToBlock(VzDbBlock* block) const override;
    // The style of the same name in the target drawing (copied there when missing).
    void ResolveRefs(const VzDbEntity* source, VzDrawing* target) override;
    // Leader line, arrowhead, frame and text outlines.
    void Draw(VzDrawBuffer& buffer) override;
    // Lays the text out, places the landing and the block, and takes the extents of what it draws.
    void Update() override;
    bool HitTest(const CGeLine& pick, int crossing, int interior) override;
    size_t GetGeomSize() const override { return sizeof(GeomRecord); }
    bool GetGeom(void* out, size_t size) const override;
    bool SetGeom(const void* record, size_t size) override;
    // Grips 0 the arrow point, 1 the landing end (sets the landing distance), 2 the text point.
    bool GetGrip(int index, VzGrip& out) const override;
    bool MoveGrip(int index, const CGePoint& p) override;
    // The transforms move the arrow and text points; the text stays horizontal and readable.
    void Move(const CGePoint& vector) override;
    // Also scales the landing distance by the size of the x factor.
    void Scale(const CGePoint& base, double fx, double fy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(double x1, double y1, double x2, double y2) override;
    int GetOwnPropRowCount() const override { return kOwnRowCount; }
    bool GetPropRow(int index, VzPropItem& row) const override;
    bool GetPropText(int32_t id, std::u16string& out) const override;
    bool SetPropText(int32_t id, std::u16string_view text) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t kind) override;
    bool ReplayUndo(const CUndoEntityRecord& record, bool redo) override;

    // ---- setters (leader_setters.cpp): each marks the leader changed and, unless the block is quiet,
    // reports a value that changed ----
    // Characters below U+0020 dropped, at most kMaxTextChars kept (a pair is never split).
    bool SetText(std::u16string_view text);
    // 0..2; others refused (false).
    bool SetAlign(int32_t align);
    bool SetTextPoint(const CGePoint& p);
    bool SetStartPoint(const CGePoint& p);
    // Negative or non-finite refused (false).
    bool SetLandingDist(double distance);
    bool SetLandingDir(bool vertical);
    bool SetLandingAttach(bool corner);
    // Reports each of arrow x, arrow y, text x, text y and the landing distance that differs from the
    // record taken before an edit.
    void NotifyGeometryChange(const GeomRecord& before);

    // ---- reading ----
    GeomRecord Geom() const;
    const CGePoint& ArrowPoint() const { return arrowPoint_; }
    const CGePoint& TextPoint() const { return textPoint_; }
    const CGePoint& LandingStart() const { return landingStart_; }
    const CGePoint& LandingEnd() const { return landingEnd_; }
    const CGePoint& TextInsertion() const { return insertion_; }
    double LandingDistance() const { return landingDistance_; }
    double LeaderAngle() const { return leaderAngle_; }
    int32_t Align() const { return align_; }
    bool IsVerticalLanding() const { return (dimFlags & kFlagVerticalLanding) != 0; }
    bool IsCornerAttach() const { return (dimFlags & kFlagCornerAttach) != 0; }
    // The gap between the text block and the landing: the size of the style's text offset times its
    // overall scale (the frame's distance from the block), 0 for an empty text.
    double TextGap() const;

private:
    // The landing, the leader angle and the text's insertion for the laid-out block.
    void PlaceLanding();
    // Arrow and text points replaced (and the landing distance) and the change reported.
    void ApplyGeometry(const CGePoint& arrow, const CGePoint& text, double landingDistance);
    // A flags bit set or cleared and reported under the property.
    bool StoreFlag(uint32_t bit, int32_t propId, bool on);
    // Detail of the glyph outlines for the buffer: segments per span, 0 for boxes.
    int TextDetail(const VzDrawBuffer& buffer) const;

    CGePoint arrowPoint_;
    CGePoint textPoint_;
    int32_t align_ = 0;
    double landingDistance_ = 0.0;
    double leaderAngle_ = 0.0;
    CGePoint landingEnd_;
    CGePoint landingStart_;
    CGePoint insertion_;
    double textCos_ = 1.0;
    double textSin_ = 0.0;
};
