// The block's arc text creators.
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/text_style.h"
#include "entities/text/arc_text.h"
#include "entities/text/text_style_ref.h"

// Creates arc texts in a block, either bare or with the current text style, and fills them from
// checked arguments. AddArcText builds on NewArcText, keeps the setters quiet while it stores the
// values, and announces the entity once when it is complete. The caller gets null when an argument
// is refused or no entity could be made.
VzDbArcText* VzDbBlock::NewArcText(bool currentStyle) {
    auto* t = static_cast<VzDbArcText*>(NewEntityOfType(this, kEntTypeArcText));
    if (!t || !currentStyle)
        return t;
    if (VzDbTextStyle* style = CurrentTextStyle(*this)) {
        VzQuietSetterScope quiet(this);
        t->SetStyle(style);
        t->SetHeight(style->height);
        t->SetWidthFactor(style->widthFactor);
    }
    t->Update();
    return t;
}

VzDbArcText* VzDbBlock::AddArcText(std::u16string_view text, const CGePoint& centre, double radius, double angle,
                                   bool clockwise, double height, double widthFactor, int32_t align) {
    const bool widthOk = widthFactor == 0.0 || (widthFactor >= VzDbArcText::kMinWidthFactor &&
                                                widthFactor <= VzDbArcText::kMaxWidthFactor);
    // Everything is checked before an entity exists, so a refusal leaves nothing to remove. The
    // negated comparisons also catch NaN.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(angle) ||
        !(radius > VzDbArcText::kMinRadius) || !std::isfinite(radius) || !(height >= 0.0) || !std::isfinite(height) ||
        !widthOk || align < VzDbArcText::kAlignLeft || align > VzDbArcText::kAlignRight)
        return nullptr;
    VzDbArcText* t = nullptr;
    {
        VzQuietSetterScope quiet(this);
        t = NewArcText(true);
        if (t) {
            t->SetText(text);
            t->SetCenter(centre);
            t->SetRadius(radius);
            t->SetAngle(angle);
            t->SetClockwise(clockwise);
            t->SetHeight(height);
            // A height or width factor of 0 replaces the number NewArcText copied from the style,
            // so the text follows the style from then on.
            t->SetWidthFactor(widthFactor);
            t->SetAlign(align);
            // Quiet setters do not mark the entity changed, so the display text and extents are
            // brought up to date here.
            t->Update();
        }
    }
    if (!t)
        return nullptr;
    AnnounceEntity(t);
    return t;
}
