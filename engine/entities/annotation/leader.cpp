// The leader's life cycle, copying, geometry record, the layout of its text with the landing, and its
// transforms.
#include "entities/annotation/leader.h"

#include <cmath>

#include "database/block.h"
#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/text_style.h"

VzDbLeader::VzDbLeader(VzDbBlock* ownerBlock) : VzDbDim(ownerBlock, kEntTypeLeader) {}

VzDbLeader::~VzDbLeader() = default;

VzDbLeader* VzDbLeader::Create(VzDbBlock* ownerBlock) { return new VzDbLeader(ownerBlock); }

// ---- copying ----

VzDbEntity* VzDbLeader::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbLeader* copy = Create(block);
    copy->dimFlags = dimFlags;
    // A style of another drawing could be freed under the copy; ResolveRefs maps it by name.
    if (copy->GetDrawing() == GetDrawing())
        copy->StoreDimStyle(DimStyle());
    copy->CopyLayoutFrom(*this);
    if (copy->GetDrawing() != GetDrawing())
        copy->textStyle = nullptr;
    copy->arrowPoint_ = arrowPoint_;
    copy->textPoint_ = textPoint_;
    copy->align_ = align_;
    copy->landingDistance_ = landingDistance_;
    copy->leaderAngle_ = leaderAngle_;
    copy->landingEnd_ = landingEnd_;
    copy->landingStart_ = landingStart_;
    return PlaceEntityCopy(block, copy);
}

void VzDbLeader::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    if (!source || source->type != kEntTypeLeader)
        return;
    ResolveDimStyle(static_cast<const VzDbLeader&>(*source), target);
    // The text style follows the dimension style at the next update.
    textStyle = nullptr;
    MarkChanged();
}

// ---- geometry record ----

VzDbLeader::GeomRecord VzDbLeader::Geom() const {
    return GeomRecord{arrowPoint_.x,   arrowPoint_.y,   landingEnd_.x, landingEnd_.y,    landingStart_.x,
                      landingStart_.y, textPoint_.x,    textPoint_.y,  landingDistance_, leaderAngle_};
}

bool VzDbLeader::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(Geom(), out, size); }

bool VzDbLeader::SetGeom(const void* record, size_t size) {
    GeomRecord g{};
    if (!CopyGeomRecordIn(g, record, size))
        return false;
    arrowPoint_ = CGePoint{g.ax, g.ay};
    landingEnd_ = CGePoint{g.lex, g.ley};
    landingStart_ = CGePoint{g.lsx, g.lsy};
    textPoint_ = CGePoint{g.tx, g.ty};
    landingDistance_ = g.landingDistance;
    leaderAngle_ = g.leaderAngle;
    return true;
}

// ---- layout ----

double VzDbLeader::TextGap() const {
    const VzDbDimStyle* style = DimStyle();
    if (!style || Text().empty())
        return 0.0;
    // Scaled like the frame, so that the landing of a framed text starts at the frame, not inside it.
    return std::fabs(style->settings.textGap * style->settings.overallScale);
}

void VzDbLeader::PlaceLanding() {
    const double m = blockWidth / 2.0;
    const double g = blockHeight / 2.0;
    const double f = TextGap();
    const double h = landingDistance_;
    const double tx = textPoint_.x, ty = textPoint_.y;
    const bool arrowRight = arrowPoint_.x > tx;
    const bool arrowAbove = arrowPoint_.y > ty;
    CGePoint start = textPoint_;
    CGePoint end = textPoint_;
    if (!IsVerticalLanding()) {
        start.x = arrowRight ? tx + m + f : tx - m - f;
        end.x = arrowRight ? start.x + h : start.x - h;
        if (IsCornerAttach())
            start.y = end.y = arrowAbove ? ty + g + f : ty - g - f;
    } else {
        start.y = arrowAbove ? ty + g + f : ty - g - f;
        end.y = arrowAbove ? start.y + h : start.y - h;
        if (IsCornerAttach())
            start.x = end.x = arrowRight ? tx + m + f : tx - m - f;
    }
    landingStart_ = start;
    landingEnd_ = end;
    leaderAngle_ = arrowPoint_.AngleTo(landingEnd_);
    // The block stays centred on the text point; the justification places its lines inside it.
    switch (align_) {
    case 1: insertion_ = CGePoint{tx - m, ty}; break;
    case 2: insertion_ = CGePoint{tx + m, ty}; break;
    default: insertion_ = textPoint_; break;
    }
}

void VzDbLeader::Update() {
    flags &= ~kEntChanged;
    // The dimension style gives the text its height and style; the leader's text is never turned.
    const VzDbDimStyle* style = DimStyle();
    textStyle = style ? style->GetTextStyle() : nullptr;
    if (style)
        height = style->settings.textHeight;
    rotation = 0.0;
    textCos_ = 1.0;
    textSin_ = 0.0;
    // Justification 0, 1, 2: alignment 4 (middle centre), 3 (middle left), 5 (middle right). The records are
    // relative to the insertion point, so the block's size is known before the block is placed.
    alignment = static_cast<uint8_t>(align_ == 1 ? 3 : align_ == 2 ? 5 : 4);
    Layout();
    PlaceLanding();
    UpdateDrawnExtents();
}

// ---- transforms ----

void VzDbLeader::NotifyGeometryChange(const GeomRecord& before) {
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_LDR_P0X, before.ax, arrowPoint_.x)
                      .Double(VZ_PROP_LDR_P0Y, before.ay, arrowPoint_.y)
                      .Double(VZ_PROP_LDR_TPX, before.tx, textPoint_.x)
                      .Double(VZ_PROP_LDR_TPY, before.ty, textPoint_.y)
                      .Double(VZ_PROP_LDR_LDIST, before.landingDistance, landingDistance_));
}

void VzDbLeader::ApplyGeometry(const CGePoint& arrow, const CGePoint& text, double landingDistance) {
    const GeomRecord before = Geom();
    arrowPoint_ = arrow;
    textPoint_ = text;
    landingDistance_ = landingDistance;
    MarkChanged();
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

void VzDbLeader::Move(const CGePoint& v) {
    if ((v.x == 0.0 && v.y == 0.0) || !std::isfinite(v.x) || !std::isfinite(v.y))
        return;
    ApplyGeometry(CGePoint{arrowPoint_.x + v.x, arrowPoint_.y + v.y},
                  CGePoint{textPoint_.x + v.x, textPoint_.y + v.y}, landingDistance_);
}

void VzDbLeader::Scale(const CGePoint& base, double fx, double fy) {
    if ((fx == 1.0 && fy == 1.0) || !std::isfinite(fx) || !std::isfinite(fy))
        return;
    const auto scaled = [&](const CGePoint& p) {
        return CGePoint{(p.x - base.x) * fx + base.x, (p.y - base.y) * fy + base.y};
    };
    // A mirroring factor must not make the landing distance negative.
    ApplyGeometry(scaled(arrowPoint_), scaled(textPoint_), landingDistance_ * std::fabs(fx));
}

void VzDbLeader::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0 || !std::isfinite(angle))
        return;
    CGePoint a = arrowPoint_, t = textPoint_;
    a.RotateAbout(base, angle);
    t.RotateAbout(base, angle);
    ApplyGeometry(a, t, landingDistance_);
}

void VzDbLeader::Mirror(double x1, double y1, double x2, double y2) {
    // The arrow and text points follow the mirror, so that the leader still points at what it labels; the
    // text stays readable, as it stays horizontal when the leader is turned.
    const CGeLine axis{x1, y1, x2, y2};
    CGePoint a = arrowPoint_, t = textPoint_;
    MirrorPointAboutLine(a, axis);
    MirrorPointAboutLine(t, axis);
    ApplyGeometry(a, t, landingDistance_);
}
