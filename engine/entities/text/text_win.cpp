// The system-font text's life cycle, copying, effective values, geometry record and transforms.
#include "entities/text/text_win.h"

#include <cmath>

#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/table_record.h"
#include "database/text_style.h"
#include "entities/text/text.h"
#include "foundation/geometry/angles.h"

// Creates, copies and transforms a system-font text and packs its geometry into a flat record. A
// transform returns early on input that changes nothing, takes the record with TakeGeom, edits
// position, height or rotation, and passes the old record to NotifyGeometryChange unless
// notifications are suppressed. Anchor, corners and text width are computed values that the
// transforms leave alone until the text is measured again. The style is a counted reference, so
// copying and destruction go through AssignRecordRef.
VzDbTextWin::VzDbTextWin(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeTextWin) {}

// Assigning null gives up the use this text holds on its style.
VzDbTextWin::~VzDbTextWin() { AssignRecordRef(style_, static_cast<VzDbTextStyle*>(nullptr)); }

VzDbTextWin* VzDbTextWin::Create(VzDbBlock* ownerBlock) { return new VzDbTextWin(ownerBlock); }

void VzDbTextWin::CountOwnRecordUses() const {
    // The style is the only record this class itself refers to, so it adds at most one use.
    if (style_)
        ++style_->useCount;
}

// A height of -12 gives 12, the pixel size of a label. A height of 0 without a style stays 0.
double VzDbTextWin::GetEffHeight() const { return height == 0.0 && style_ ? style_->height : std::fabs(height); }

double VzDbTextWin::GetEffWidthFactor() const {
    // Exactly 0 means "by style"; without a style the factor falls back to 1.
    if (widthFactor == 0.0)
        return style_ ? style_->widthFactor : 1.0;
    return widthFactor;
}

std::u16string VzDbTextWin::GetDisplayText() const { return VzDbText::ExpandControlCodes(text_); }

// ---- copying ----

VzDbEntity* VzDbTextWin::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbTextWin* copy = Create(block);
    // The copy must count its own use of the style, because its destructor releases one. A plain
    // pointer copy would leave the count too low.
    AssignRecordRef(copy->style_, style_);
    copy->position = position;
    copy->height = height;
    copy->rotation = rotation;
    copy->widthFactor = widthFactor;
    copy->align = align;
    // A label's pixel offsets go with it: a copy is placed where the original is.
    copy->labelDx = labelDx;
    copy->labelDy = labelDy;
    copy->anchor = anchor;
    // The computed box is copied too, so the copy has usable corners before its first Update.
    copy->corners_ = corners_;
    copy->textWidth = textWidth;
    copy->text_ = text_;
    copy->flags |= kEntChanged;
    return PlaceEntityCopy(block, copy);
}

void VzDbTextWin::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    // A missing source, or one of another entity type, makes the text resolve its own current
    // style instead.
    const auto* from = source && source->type == kEntTypeTextWin ? static_cast<const VzDbTextWin*>(source) : this;
    if (target && from->style_)
        SetStyle(target->TextStyles().FindOrCopy(from->style_));
}

// ---- geometry record ----

VzDbTextWin::GeomRecord VzDbTextWin::TakeGeom() const {
    GeomRecord r{};  // zeroed, padding included, so equal geometry gives equal bytes
    r.px = position.x, r.py = position.y, r.ax = anchor.x, r.ay = anchor.y;
    // Corners are packed as x, y pairs: corner 2 goes to elements 4 and 5. SetGeom unpacks them in
    // the same order.
    for (size_t i = 0; i < 4; ++i) {
        r.corners[2 * i] = corners_[i].x;
        r.corners[2 * i + 1] = corners_[i].y;
    }
    r.labelDx = labelDx, r.labelDy = labelDy;
    r.height = height, r.rotation = rotation, r.widthFactor = widthFactor, r.align = align, r.textWidth = textWidth;
    return r;
}

bool VzDbTextWin::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(TakeGeom(), out, size); }

bool VzDbTextWin::SetGeom(const void* record, size_t size) {
    // The record is read into a local first, so a refused one leaves the text untouched.
    GeomRecord r;
    if (!CopyGeomRecordIn(r, record, size))
        return false;
    position = CGePoint{r.px, r.py};
    anchor = CGePoint{r.ax, r.ay};
    for (size_t i = 0; i < 4; ++i)
        corners_[i] = CGePoint{r.corners[2 * i], r.corners[2 * i + 1]};
    labelDx = r.labelDx, labelDy = r.labelDy;
    height = r.height, rotation = r.rotation, widthFactor = r.widthFactor, align = r.align, textWidth = r.textWidth;
    return true;
}

// ---- transforms ----

void VzDbTextWin::NotifyGeometryChange(const GeomRecord& before) {
    MarkChanged();
    // Only these values are reported: the transforms change no other stored input, and anchor and
    // corners are derived from them.
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_TEXTWIN_POSX, before.px, position.x)
                      .Double(VZ_PROP_TEXTWIN_POSY, before.py, position.y)
                      .Double(VZ_PROP_TEXTWIN_HEIGHT, before.height, height)
                      .Double(VZ_PROP_TEXTWIN_ROTATION, before.rotation, rotation));
}

void VzDbTextWin::Move(const CGePoint& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || (v.x == 0.0 && v.y == 0.0))
        return;
    const GeomRecord before = TakeGeom();
    position.x += v.x;
    position.y += v.y;
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

void VzDbTextWin::Scale(const CGePoint& base, double fx, double fy) {
    // A zero factor would turn a positive height into 0, which means "take the style's height",
    // and would collapse the position onto the base.
    if (!std::isfinite(fx) || !std::isfinite(fy) || fx == 0.0 || fy == 0.0 || (fx == 1.0 && fy == 1.0))
        return;
    const GeomRecord before = TakeGeom();
    position.x = base.x + (position.x - base.x) * fx;
    // With base.y 10, position.y 14 and fy -2, the result is 10 + 4 * -2 = 2, on the other side of
    // the base.
    position.y = base.y + (position.y - base.y) * fy;
    // A pixel-sized label keeps its size on screen; a text by style takes the style's height scaled. The
    // size of a factor counts: a negative one must not turn the text into a label.
    if (height > 0.0)
        height *= std::fabs(fy);
    else if (height == 0.0 && style_ && style_->height > 0.0)
        height = std::fabs(fy) * style_->height;
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

void VzDbTextWin::Rotate(const CGePoint& base, double angle) {
    if (!std::isfinite(angle) || angle == 0.0)
        return;
    const GeomRecord before = TakeGeom();
    // The insertion point turns about the base and the text's own direction turns by the same
    // angle, so the text moves as a rigid whole.
    position.RotateAbout(base, angle);
    rotation = NormalizeAngle(rotation + angle);
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}

void VzDbTextWin::Mirror(double x1, double y1, double x2, double y2) {
    const CGeLine line{x1, y1, x2, y2};
    // Two equal points define no mirror axis.
    if (x1 == x2 && y1 == y2)
        return;
    const GeomRecord before = TakeGeom();
    // This second point carries the baseline direction and must be taken before position is
    // mirrored. For position (10, 0), rotation 0 and the line x = 0, the points become (-10, 0)
    // and (-110, 0), so the new rotation is pi.
    CGePoint second{position.x + 100.0 * std::cos(rotation), position.y + 100.0 * std::sin(rotation)};
    MirrorPointAboutLine(position, line);
    MirrorPointAboutLine(second, line);
    rotation = NormalizeAngle(position.AngleTo(second));
    if (!NotificationsSuppressed())
        NotifyGeometryChange(before);
}
