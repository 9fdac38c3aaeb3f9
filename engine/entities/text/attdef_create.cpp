// The block's attribute-definition creators.
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/text_style.h"
#include "entities/text/attdef.h"
#include "entities/text/text_style_ref.h"

// Creates attribute definitions in a block in two stages. NewAttdef makes the entity and, on
// request, seeds it from the current text style, which it sets before the single values. AddAttdef
// checks its arguments, has NewAttdef build a seeded entity, overwrites the seed with the caller's
// values, lays the result out and only then announces it. Both give null when the entity cannot be
// made.
VzDbAttdef* VzDbBlock::NewAttdef(bool withStyle) {
    auto* a = static_cast<VzDbAttdef*>(NewEntityOfType(this, kEntTypeAttdef));
    VzDbTextStyle* style = a && withStyle ? CurrentTextStyle(*this) : nullptr;
    if (!style)
        return a;
    VzQuietSetterScope quiet(this);
    a->SetStyle(style);
    a->SetHeight(style->height);
    a->SetWidthFactor(style->widthFactor);
    a->SetOblique(style->oblique);
    // A system-font style has cleared both flags in SetStyle and keeps them clear.
    if (!style->windowsFont) {
        a->SetBackward((style->flags & kVzTextStyleBackward) != 0);
        a->SetUpsideDown((style->flags & kVzTextStyleUpsideDown) != 0);
    }
    a->SetRotation(style->rotation);
    a->SetAlign(style->alignment);
    return a;
}

VzDbAttdef* VzDbBlock::AddAttdef(int32_t attFlags, std::u16string_view tag, std::u16string_view prompt,
                                 std::u16string_view value, const CGePoint& position, int32_t align,
                                 double height, double widthFactor, double rotation, double oblique) {
    // Everything the setters would refuse is refused before anything is added.
    const bool placementOk = std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(rotation) &&
                             VzDbTextStyle::IsValidAlign(align) && std::isfinite(height) &&
                             height >= VzDbAttdef::kMinHeight &&
                             (widthFactor == 0.0 || (widthFactor >= VzDbAttdef::kMinWidthFactor &&
                                                     widthFactor <= VzDbAttdef::kMaxWidthFactor)) &&
                             std::fabs(oblique) <= VzDbAttdef::kMaxOblique;
    // NaN or infinity in the width factor or oblique already fails the range comparisons, so only
    // the other numbers need isfinite.
    if (!placementOk || FindAttdefByTag(tag))
        return nullptr;
    VzDbAttdef* a = nullptr;
    {
        // The inner braces end the quiet scope before AnnounceEntity, so the setters stay silent
        // and the finished definition is reported once.
        VzQuietSetterScope quiet(this);
        a = NewAttdef(true);
        if (!a)
            return nullptr;
        a->SetAttFlags(attFlags);
        a->SetTag(tag);
        a->SetPrompt(prompt);
        a->SetValue(value);
        a->SetPosition(position);
        a->SetAlign(align);
        a->SetRotation(rotation);
        a->SetHeight(height);
        a->SetWidthFactor(widthFactor);
        a->SetOblique(oblique);
        flags |= kVzBlockHasAttdefs;
        // The setters store inputs only; this computes the origin, text width and extents before
        // anyone is told of the definition.
        a->Update();
    }
    AnnounceEntity(a);
    return a;
}
