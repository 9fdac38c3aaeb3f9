// The attribute definition's life cycle, copying, geometry record, texts, default tags and attaching.
#include "entities/text/attdef.h"

#include <bitset>
#include <cmath>
#include <string>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/table_record.h"
#include "database/text_style.h"
#include "fonts/text_place.h"
#include "entities/text/text_chars.h"

VzDbAttdef::VzDbAttdef(VzDbBlock* ownerBlock) : VzDbEntity(ownerBlock, 0, kEntTypeAttdef) {}

VzDbAttdef::~VzDbAttdef() { AssignRecordRef(style_, static_cast<VzDbTextStyle*>(nullptr)); }

VzDbAttdef* VzDbAttdef::Create(VzDbBlock* ownerBlock) { return new VzDbAttdef(ownerBlock); }

CQyFont* VzDbAttdef::Font() const { return style_ ? style_->Font() : nullptr; }

double VzDbAttdef::GetEffHeight(bool own) const {
    return height == 0.0 && style_ && !own ? style_->height : height;
}

double VzDbAttdef::GetEffWidthFactor(bool own) const {
    return widthFactor == 0.0 && style_ && !own ? style_->widthFactor : widthFactor;
}

double VzDbAttdef::GetEffOblique(bool own) const {
    return oblique == 0.0 && style_ && !own ? style_->oblique : oblique;
}

void VzDbAttdef::FirstPlace(VzTextPlace& place) const {
    place.Set(shown_.origin, shown_.height, shown_.widthFactor, shown_.rotation, GetEffOblique(), IsUpsideDown(),
              IsBackward(), 0.0);
}

std::u16string VzDbAttdef::KeptText(std::u16string_view text) { return PrintableText(text, kMaxChars); }

void VzDbAttdef::CountOwnRecordUses() const {
    if (style_)
        ++style_->useCount;
}

bool VzDbAttdef::GetAttdefTag(std::u16string& out) const {
    out = tag_;
    return true;
}

// ---- copying ----

void VzDbAttdef::CopyFrom(VzDbAttdef& target, const VzDbAttdef& source) {
    source.PassCommonTo(target);
    target.attFlags = source.attFlags;
    AssignRecordRef(target.style_, source.style_);
    target.position = source.position;
    target.origin = source.origin;
    target.alignPoint = source.alignPoint;
    target.height = source.height;
    target.rotation = source.rotation;
    target.widthFactor = source.widthFactor;
    target.oblique = source.oblique;
    target.align = source.align;
    target.textFlags = source.textFlags;
    target.prompt_ = source.prompt_;
    target.value_ = source.value_;
    target.textWidth = source.textWidth;
    target.tag_.clear();
    // Two definitions of one tag in a block would give a reference's attribute two places.
    if (target.owner == source.owner)
        target.AssignDefaultTag();
    else
        target.tag_ = source.tag_;
    target.MarkChanged();
}

VzDbEntity* VzDbAttdef::CopyToBlock(VzDbBlock* block) const {
    if (!block)
        return nullptr;
    VzDbAttdef* copy = Create(block);
    // The default tag is chosen before the copy joins the block, so it never counts itself.
    CopyFrom(*copy, *this);
    return PlaceEntityCopy(block, copy);
}

void VzDbAttdef::ResolveRefs(const VzDbEntity* source, VzDrawing* target) {
    const auto* from = source && source->type == kEntTypeAttdef ? static_cast<const VzDbAttdef*>(source) : this;
    if (target && from->style_)
        AssignRecordRef(style_, target->TextStyles().FindOrCopy(from->style_));
}

namespace {

// The number n of a tag that reads "TAG<n>" once normalised (n = 1 .. kMaxDefaultTags written without
// leading zeros; upper case as NormalizeAttribTag makes it, where only 't', 'a' and 'g' become 'T', 'A' and
// 'G'), else 0. Read in place: no normalised copy is made.
int DefaultTagNumber(std::u16string_view tag) {
    const auto is = [](char16_t c, char16_t upper) { return c == upper || c == upper + 32; };
    if (tag.size() < 4 || tag.size() > 7 || !is(tag[0], u'T') || !is(tag[1], u'A') || !is(tag[2], u'G') ||
        tag[3] == u'0')
        return 0;
    int n = 0;
    for (char16_t c : tag.substr(3)) {
        if (c < u'0' || c > u'9')
            return 0;
        n = n * 10 + (c - u'0');
    }
    return n <= VzDbAttdef::kMaxDefaultTags ? n : 0;
}

}  // namespace

bool VzDbAttdef::AssignDefaultTag() {
    // Which of TAG1 .. TAG1000 the first 1000 other live definitions of the block carry. Only the block's
    // definitions are read, so that copying definitions into a large block (an array) stays linear.
    std::bitset<kMaxDefaultTags + 1> taken;
    if (owner) {
        int seen = 0;
        std::u16string text;
        for (const auto& [stamp, e] : owner->AttdefsInListOrder()) {
            if (seen >= kMaxDefaultTags)
                break;
            if (e == this || e->IsErased() || !e->GetAttdefTag(text))
                continue;
            taken.set(static_cast<size_t>(DefaultTagNumber(text)));
            ++seen;
        }
    }
    for (int n = 1; n <= kMaxDefaultTags; ++n) {
        if (!taken.test(static_cast<size_t>(n))) {
            std::u16string candidate = u"TAG";
            for (char c : std::to_string(n))
                candidate.push_back(static_cast<char16_t>(c));
            tag_ = std::move(candidate);
            MarkChanged();
            return true;
        }
    }
    tag_.clear();
    MarkChanged();
    return false;
}

void VzDbAttdef::AttachAttribute(VzAttrib* attribute, VzDbEntity* blockRef) {
    if (attribute && blockRef && attribute->tag == tag_) {
        attached_ = attribute;
        attachedRef_ = blockRef;
    } else {
        attached_ = nullptr;
        attachedRef_ = nullptr;
    }
    MarkChanged();
}

// ---- geometry record ----

bool VzDbAttdef::GetGeom(void* out, size_t size) const {
    GeomRecord r{};  // zeroed, padding included, so equal geometry gives equal bytes
    r.px = position.x, r.py = position.y, r.ox = origin.x, r.oy = origin.y, r.ax = alignPoint.x, r.ay = alignPoint.y;
    r.height = height, r.rotation = rotation, r.widthFactor = widthFactor, r.oblique = oblique;
    r.align = align, r.flags = textFlags, r.textWidth = textWidth;
    return CopyGeomRecordOut(r, out, size);
}

bool VzDbAttdef::SetGeom(const void* record, size_t size) {
    GeomRecord r;
    if (!CopyGeomRecordIn(r, record, size))
        return false;
    position = CGePoint{r.px, r.py};
    origin = CGePoint{r.ox, r.oy};
    alignPoint = CGePoint{r.ax, r.ay};
    height = r.height, rotation = r.rotation, widthFactor = r.widthFactor, oblique = r.oblique;
    align = r.align, textFlags = r.flags, textWidth = r.textWidth;
    return true;
}
