// The barcode's life cycle, copying, geometry record, outline and transforms.
#include "entities/barcode/barcode_entity.h"

#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/text_style.h"
#include "entities/linear/frame_edit.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"

// Keeps the barcode's placement in one geometry record, from which the corners and the outline are
// computed on demand. SetPlacement and the transforms follow one pattern: copy the record, edit
// it, mark the entity changed and, unless notifications are suppressed, report old against new
// values. The symbol's polygons are not touched here; they stay as last encoded until Update runs.
// The text style is a counted reference, so it is replaced through AttachStyle and released in the
// destructor.
VzDbBarcode::VzDbBarcode(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeBarcode) {
    flags &= ~kEntClosed;
    flags |= kEntDimOwn;  // drawn with the thinnest pen whatever the line weight
}

VzDbBarcode::~VzDbBarcode() { AssignRecordRef(style_, static_cast<VzDbTextStyle*>(nullptr)); }

VzDbBarcode* VzDbBarcode::Create(VzDbBlock* block) { return new VzDbBarcode(block); }

void VzDbBarcode::AttachStyle(VzDbTextStyle* style) {
    // Swaps the counted reference and reports nothing, which lets copying, loading and ResolveRefs
    // use it without raising a property change.
    AssignRecordRef(style_, style);
    MarkChanged();
}

CQyFont* VzDbBarcode::Font() const { return style_ ? style_->Font() : nullptr; }

void VzDbBarcode::CountOwnRecordUses() const {
    if (style_)
        ++style_->useCount;
}

// ---- copying ----

VzDbEntity* VzDbBarcode::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    auto* copy = new VzDbBarcode(block);
    // CopyFrom covers the encoder base only. The fields of this class follow one by one, so a new
    // field has to be added here too, or copies would keep its default.
    copy->CGeBarcode::CopyFrom(*this);
    copy->text = text;  // an empty code text is copied as it is
    copy->geom_ = geom_;
    copy->textHidden_ = textHidden_;
    copy->AttachStyle(style_);
    copy->textHeight_ = textHeight_;
    copy->textWidth_ = textWidth_;
    copy->charSpacing_ = charSpacing_;
    copy->textAlign_ = textAlign_;
    return PlaceEntityCopy(block, copy);
}

void VzDbBarcode::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    // When the source is null or not a barcode, the style already attached to this entity is the
    // one looked up in the target.
    const auto* from = source && source->type == kEntTypeBarcode ? static_cast<const VzDbBarcode*>(source) : this;
    if (target && from->style_)
        AttachStyle(target->TextStyles().FindOrCopy(from->style_));
}

// ---- geometry record ----

bool VzDbBarcode::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(geom_, out, size); }

bool VzDbBarcode::SetGeom(const void* record, size_t size) {
    if (!CopyGeomRecordIn(geom_, record, size))
        return false;
    geom_.rotation = NormalizeAngle(geom_.rotation);
    return true;
}

// ---- outline ----

CGePoint VzDbBarcode::Along(const CGePoint& from, double distance) const {
    return {from.x + distance * std::cos(geom_.rotation), from.y + distance * std::sin(geom_.rotation)};
}

CGePoint VzDbBarcode::GetLowerLeft() const {
    CGePoint p{geom_.cx - geom_.width / 2.0, geom_.cy - geom_.height / 2.0};
    if (geom_.rotation != 0.0)
        p.RotateAbout(Center(), geom_.rotation);
    return p;
}

void VzDbBarcode::GetOutlinePoints(CGePoint out[8]) const {
    const double w = geom_.width / 2.0, h = geom_.height / 2.0;
    // Runs clockwise from the lower-left corner: even indices are corners, odd ones edge middles.
    // DrawOutline picks its four corners by these indices.
    const double local[8][2] = {{-w, -h}, {-w, 0}, {-w, h}, {0, h}, {w, h}, {w, 0}, {w, -h}, {0, -h}};
    const double c = std::cos(geom_.rotation), s = std::sin(geom_.rotation);
    // Rotates counter-clockwise about the centre. With centre (10, 5), width 4, height 2 and a
    // quarter turn, the lower-left offset (-2, -1) lands at (11, 3).
    for (int i = 0; i < 8; ++i)
        out[i] = {geom_.cx + local[i][0] * c - local[i][1] * s, geom_.cy + local[i][0] * s + local[i][1] * c};
}

void VzDbBarcode::DrawOutline(VzDrawBuffer& buffer) const {
    CGePoint p[8];
    GetOutlinePoints(p);
    const CGePoint corners[4] = {p[0], p[2], p[4], p[6]};
    buffer.AddPoints(corners, 4, kRunClosed);
}

// ---- reporting a changed placement ----

void VzDbBarcode::NotifyPlacementChange(const VzBarcodeGeom& before) {
    MarkChanged();
    // The old rotation is normalised as well, because Load keeps the angle as read; otherwise the
    // same direction could be reported as two different angles.
    ReportChanges(VzPropChanges()
                      .Double(VZ_PROP_BARC_XCEN, before.cx, geom_.cx)
                      .Double(VZ_PROP_BARC_YCEN, before.cy, geom_.cy)
                      .Double(VZ_PROP_BARC_WIDTH, before.width, geom_.width)
                      .Double(VZ_PROP_BARC_HEIGHT, before.height, geom_.height)
                      .Double(VZ_PROP_BARC_ROTATION, NormalizeAngle(before.rotation), geom_.rotation));
}

void VzDbBarcode::SetPlacement(const CGePoint& centre, double w, double h, double rotation) {
    const VzBarcodeGeom before = geom_;
    geom_.cx = centre.x;
    geom_.cy = centre.y;
    // Each size is judged on its own: a width of 20 with a height of 0 sets the width and keeps
    // the old height. NaN fails the comparison, infinity the second test.
    if (w > kMinSize && std::isfinite(w))
        geom_.width = w;
    if (h > kMinSize && std::isfinite(h))
        geom_.height = h;
    if (std::isfinite(rotation))
        geom_.rotation = NormalizeAngle(rotation);
    MarkChanged();
    if (!NotificationsSuppressed())
        NotifyPlacementChange(before);
}

// ---- transforms ----

void VzDbBarcode::Move(const CGePoint& v) {
    if (v.x == 0.0 && v.y == 0.0)
        return;
    const VzBarcodeGeom before = geom_;
    geom_.cx += v.x;
    geom_.cy += v.y;
    MarkChanged();
    if (!NotificationsSuppressed())
        NotifyPlacementChange(before);
}

void VzDbBarcode::Scale(const CGePoint& base, double fx, double fy) {
    if (fx == 0.0 || fy == 0.0)
        return;
    const VzBarcodeGeom before = geom_;
    ScaleFrame(geom_, base, fx, fy);
    MarkChanged();
    if (!NotificationsSuppressed())
        NotifyPlacementChange(before);
}

void VzDbBarcode::Rotate(const CGePoint& base, double angle) {
    if (angle == 0.0 || !std::isfinite(angle))
        return;
    const VzBarcodeGeom before = geom_;
    // The centre travels around the base and the symbol turns by the same angle. A quarter turn
    // about (0, 0) takes a centre at (10, 0) to (0, 10) and a rotation of 0 to a quarter turn.
    CGePoint c = Center();
    c.RotateAbout(base, angle);
    geom_.cx = c.x;
    geom_.cy = c.y;
    geom_.rotation = NormalizeAngle(geom_.rotation + angle);
    MarkChanged();
    if (!NotificationsSuppressed())
        NotifyPlacementChange(before);
}
