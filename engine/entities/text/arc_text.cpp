// The arc text's life cycle, copying, geometry record and effective values.
#include "entities/text/arc_text.h"

#include <cmath>
#include <cstring>

#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/table_record.h"
#include "database/text_style.h"
#include "foundation/geometry/angles.h"

// Creates, copies and releases text on an arc, and works out the values that depend on its style
// or its length. The style reference is switched only through AssignRecordRef, which the
// destructor uses to let it go. A stored height or width factor of 0 defers to the style. The
// start and end angles are measured on display_, which Update rebuilds from text_, so they are
// current only after Update has run.
VzDbArcText::VzDbArcText(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeArcText) {}

VzDbArcText::~VzDbArcText() { AssignRecordRef(style_, static_cast<VzDbTextStyle*>(nullptr)); }

VzDbArcText* VzDbArcText::Create(VzDbBlock* ownerBlock) { return new VzDbArcText(ownerBlock); }

CQyFont* VzDbArcText::Font() const { return style_ ? style_->Font() : nullptr; }

void VzDbArcText::StoreStyle(VzDbTextStyle* style) { AssignRecordRef(style_, style); }

void VzDbArcText::CountOwnRecordUses() const {
    if (style_)
        ++style_->useCount;
}

double VzDbArcText::GetEffHeight(bool own) const {
    // With no style, or when the own value is asked for, a stored 0 comes back as 0, so callers
    // must cope with a zero height.
    return height == 0.0 && style_ && !own ? style_->height : height;
}

double VzDbArcText::GetEffWidthFactor(bool own) const {
    return widthFactor == 0.0 && style_ && !own ? style_->widthFactor : widthFactor;
}

CGePoint VzDbArcText::GetStartPoint() const {
    return CGePoint{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

double VzDbArcText::GetStartAngle() const {
    // Left-aligned text starts at the stored angle itself, and a radius that is not positive
    // cannot be divided by.
    if (align == kAlignLeft || !(radius > 0.0))
        return angle;
    const double d = clockwise ? -1.0 : 1.0;
    const double f = align == kAlignCentre ? 0.5 : 1.0;
    // Clockwise text runs toward smaller angles. Centred at angle 1.5 with length 10 and radius
    // 10, it starts at 1.5 + 0.5 = 2.0 and GetEndAngle gives 1.0. Dividing by the plain radius
    // also suits counter-clockwise text, because PlaceCharacters stretches its advances by the
    // same ratio as its larger circle.
    return NormalizeAngle(angle - d * f * TextLength(display_.size()) / radius);
}

double VzDbArcText::GetEndAngle() const {
    if (align == kAlignRight || !(radius > 0.0))
        return angle;
    const double d = clockwise ? -1.0 : 1.0;
    const double f = align == kAlignCentre ? 0.5 : 1.0;
    return NormalizeAngle(angle + d * f * TextLength(display_.size()) / radius);
}

// ---- copying ----

VzDbEntity* VzDbArcText::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbArcText* copy = Create(block);
    // Goes through StoreStyle so that the copy holds a reference of its own, which its destructor
    // releases.
    copy->StoreStyle(style_);
    copy->centre = centre;
    copy->radius = radius;
    copy->angle = angle;
    copy->clockwise = clockwise;
    copy->height = height;
    copy->widthFactor = widthFactor;
    copy->charSpacing = charSpacing;
    copy->align = align;
    copy->text_ = text_;
    // display_ is not copied; the copy has to be updated before its angles or length mean
    // anything.
    copy->MarkChanged();
    return PlaceEntityCopy(block, copy);
}

void VzDbArcText::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    // Without a source of this type, the entity's own style is the one looked up in the target.
    const auto* from =
        source && source->type == kEntTypeArcText ? static_cast<const VzDbArcText*>(source) : this;
    if (target && from->style_) {
        StoreStyle(target->TextStyles().FindOrCopy(from->style_));
        MarkChanged();
    }
}

// ---- geometry record ----

VzDbArcText::GeomRecord VzDbArcText::Snapshot() const {
    GeomRecord r;
    std::memset(&r, 0, sizeof r);  // padding included, so equal geometry gives equal bytes
    r.cx = centre.x, r.cy = centre.y, r.radius = radius, r.angle = angle, r.height = height;
    r.clockwise = clockwise ? 1 : 0;
    return r;
}

bool VzDbArcText::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(Snapshot(), out, size); }

bool VzDbArcText::SetGeom(const void* record, size_t size) {
    // Read into a local first, so a record that is refused leaves the geometry untouched.
    GeomRecord r;
    if (!CopyGeomRecordIn(r, record, size))
        return false;
    centre = CGePoint{r.cx, r.cy};
    radius = r.radius, angle = r.angle, height = r.height;
    clockwise = r.clockwise != 0;
    return true;
}
