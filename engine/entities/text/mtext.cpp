// The multi-line text's life cycle, copying, geometry record, placement of its records and extents.
#include "entities/text/mtext.h"

#include <cmath>
#include <vector>

#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/table_record.h"
#include "database/text_style.h"
#include "fonts/qy_font.h"
#include "fonts/text_outline.h"
#include "fonts/text_place.h"

// Keeps a multi-line text's style reference, copies the text, exchanges its geometry as a record
// and turns its laid-out characters into drawing coordinates. Update ties this together: it renews
// the cached cosine and sine, runs Layout, and then places each visible record to gather the
// extents. Placement reads the cached pair and not the angle, so the two have to be kept in step.
// The style is a counted reference, changed through AssignRecordRef.
VzDbMText::VzDbMText(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeMText) { flags |= kEntTextClass; }

// Assigning null gives back the counted use of the style.
VzDbMText::~VzDbMText() { AssignRecordRef(textStyle, static_cast<VzDbTextStyle*>(nullptr)); }

VzDbMText* VzDbMText::Create(VzDbBlock* ownerBlock) { return new VzDbMText(ownerBlock); }

void VzDbMText::AttachStyle(VzDbTextStyle* style) {
    AssignRecordRef(textStyle, style);
    MarkChanged();
}

void VzDbMText::CountOwnRecordUses() const {
    if (textStyle)
        ++textStyle->useCount;
}

bool VzDbMText::HasOutlineFont() const {
    const CQyFont* font = StyleFont();
    return font && (font->trueType || font->filled);
}

// The only place here that computes the cosine and sine; setting `rotation` alone would leave the
// characters and the frame at the old angle.
void VzDbMText::StoreRotation(double value) {
    rotation = value;
    rotCos = std::cos(value);
    rotSin = std::sin(value);
}

// ---- copying ----

VzDbEntity* VzDbMText::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbMText* copy = Create(block);
    copy->CopyLayoutFrom(*this);
    // Plain assignment on purpose: AssignRecordRef would give back a use that the copy never
    // counted.
    copy->textStyle = nullptr;  // the copy takes its own counted reference
    copy->AttachStyle(textStyle);
    copy->position = position;
    copy->rotCos = rotCos;
    copy->rotSin = rotSin;
    return PlaceEntityCopy(block, copy);
}

void VzDbMText::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    // A source that is missing or of another type falls back to this text's own style. The style
    // is then found or copied in the target drawing, so the text does not refer to another
    // drawing's record.
    const auto* from = source && source->type == kEntTypeMText ? static_cast<const VzDbMText*>(source) : this;
    if (target && from->textStyle)
        AttachStyle(target->TextStyles().FindOrCopy(from->textStyle));
}

// ---- geometry record ----

VzDbMText::GeomRecord VzDbMText::Snapshot() const {
    GeomRecord r{};  // zeroed, padding included, so equal geometry gives equal bytes
    r.px = position.x, r.py = position.y, r.height = height, r.rotation = rotation;
    r.widthFactor = widthFactor, r.oblique = oblique, r.align = alignment, r.mirror = mirror;
    r.wrapWidth = wrapWidth, r.lineSpacing = lineSpacing, r.charSpacing = charSpacing;
    r.cosine = rotCos, r.sine = rotSin;
    return r;
}

bool VzDbMText::GetGeom(void* out, size_t size) const { return CopyGeomRecordOut(Snapshot(), out, size); }

bool VzDbMText::SetGeom(const void* record, size_t size) {
    GeomRecord r;
    if (!CopyGeomRecordIn(r, record, size))
        return false;
    // Reached only with a complete record. Cosine and sine come from it as well, and neither
    // Layout nor the extents are renewed here.
    position = CGePoint{r.px, r.py};
    height = r.height, rotation = r.rotation, widthFactor = r.widthFactor, oblique = r.oblique;
    alignment = r.align, mirror = r.mirror;
    wrapWidth = r.wrapWidth, lineSpacing = r.lineSpacing, charSpacing = r.charSpacing;
    rotCos = r.cosine, rotSin = r.sine;
    return true;
}

// ---- placement of the records ----

CGePoint VzDbMText::RecordOrigin(const VzMTextChar& r) const {
    // The stack offset is added before turning, so it stays at right angles to the line. At 90
    // degrees, a record at (2, 1) without offset in a text at (10, 10) lands at (9, 12).
    const double y = r.y + r.stackOffset;
    return CGePoint{position.x + rotCos * r.x - rotSin * y, position.y + rotSin * r.x + rotCos * y};
}

void VzDbMText::RecordPlace(const VzMTextChar& r, VzTextPlace& place) const {
    // The character spacing is already in the record's position: the placement adds none.
    place.Set(RecordOrigin(r), r.height, r.widthFactor, rotation, r.oblique, false, mirror != 0, 0.0);
}

bool VzDbMText::FrameCorners(CGePoint corners[4]) const {
    // Without a wrap width there is no frame; the negated test also catches NaN.
    if (!(wrapWidth > 0.0))
        return false;
    const double w = wrapWidth, h = blockHeight;
    const uint8_t align = alignment <= 8 ? alignment : 0;
    // Alignment 5 gives column 2 and row 1: with width 10 and height 4 the frame runs from -10 to
    // 0 across and from -2 to 2 upwards, relative to the insertion point.
    const int column = align % 3, row = align / 3;
    const double x0 = column == 0 ? 0.0 : column == 1 ? -w / 2.0 : -w;
    const double y0 = row == 0 ? 0.0 : row == 1 ? -h / 2.0 : -h;
    const double local[4][2] = {{x0, y0}, {x0, y0 + h}, {x0 + w, y0 + h}, {x0 + w, y0}};
    for (int i = 0; i < 4; ++i) {
        // Mirroring flips x about the insertion point before the rotation, so the corners then run
        // the other way round.
        const double x = mirror ? -local[i][0] : local[i][0], y = local[i][1];
        corners[i] = CGePoint{position.x + rotCos * x - rotSin * y, position.y + rotSin * x + rotCos * y};
    }
    return true;
}

// ---- update ----

void VzDbMText::Update() {
    flags &= ~kEntChanged;
    // Storing the angle onto itself looks idle but renews the cosine and sine, which RecordOrigin
    // needs in the loop below.
    StoreRotation(rotation);
    Layout();
    // An outline font drawn hollow closes the outlines.
    if (HasOutlineFont() && textStyle && !textStyle->solid)
        flags |= kEntClosed;
    else
        flags &= ~kEntClosed;
    CGeLine box{};
    bool any = false;
    std::vector<CGePoint> cell;
    VzTextPlace place;
    for (const VzMTextChar& r : records) {
        // Spaces, control codes and records without a font add nothing, so trailing blanks do not
        // widen the extents.
        if (r.code <= 32 || !r.font)
            continue;
        const CQyGlyph* glyph = r.font->GetGlyph(r.code, true);
        RecordPlace(r, place);
        if (!glyph || !TextLayoutGlyphs(*glyph, place, 0, cell, 0))
            continue;
        for (const CGePoint& p : cell) {
            // The first point sets the box. Starting from the zeroed one would pull the drawing's
            // origin into the extents of a text that stands far from it.
            if (!any) {
                box = CGeLine{p.x, p.y, p.x, p.y};
                any = true;
            }
            box.x1 = std::min(box.x1, p.x), box.y1 = std::min(box.y1, p.y);
            box.x2 = std::max(box.x2, p.x), box.y2 = std::max(box.y2, p.y);
        }
    }
    // A text without visible characters stands at its insertion point (not where an earlier text stood).
    SetExtents(any ? box : CGeLine{position.x, position.y, position.x, position.y});
}
