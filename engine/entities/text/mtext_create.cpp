// The block's multi-line text creators.
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/text_style.h"
#include "entities/text/mtext.h"

// Gives the new text the drawing's current style, or the default one when none is current. Outside
// a drawing the text is returned before any style is set. No layout is made here; AddMText calls
// Update itself.
VzDbMText* VzDbBlock::NewMText(bool styleValues) {
    auto* m = static_cast<VzDbMText*>(NewEntityOfType(this, kEntTypeMText));
    if (!m)
        return nullptr;
    VzDrawing* drawing = GetDrawing();
    if (!drawing)
        return m;
    VzDbTextStyleTable& styles = drawing->TextStyles();
    auto* style = static_cast<VzDbTextStyle*>(styles.GetCurrent());
    if (!style)
        style = styles.FindDefaultStyle();
    VzQuietSetterScope quiet(this);
    m->SetStyle(style);
    if (style && styleValues) {
        // The style's values that a multi-line text can take (out-of-range ones are refused and stay).
        m->SetCharHeight(style->height);
        m->SetWidthFactor(style->widthFactor);
        m->SetOblique(style->oblique);
        m->SetRotation(style->rotation);
        // Alignments run 0 to 8; a style value of 9 or more leaves the text's own.
        if (style->alignment <= 8)
            m->SetAlign(style->alignment);
        m->SetLineSpacing(style->factor1);
        m->SetCharSpacing(style->factor2);
        m->SetMirror((style->flags & kVzTextStyleBackward) != 0);
    }
    return m;
}

VzDbMText* VzDbBlock::AddMText(std::u16string_view text, const CGePoint& position, double wrapWidth, int32_t align,
                               double rotation, double height, double widthFactor) {
    // Checked before anything is created, so a refused call leaves no half-made text behind. The
    // negated comparisons also catch NaN. A width factor of 0 passes and means the style's; 0.01
    // is refused.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(rotation) ||
        !(wrapWidth >= 0.0) || !(height >= 0.0) || align < 0 || align > 8 ||
        (widthFactor != 0.0 && !(widthFactor >= VzDbMText::kMinWidthFactor && widthFactor <= VzDbMText::kMaxWidthFactor)) ||
        !std::isfinite(wrapWidth) || !std::isfinite(height))
        return nullptr;
    VzDbMText* m = nullptr;
    {
        // The quiet scope closes before AnnounceEntity, so the setters report no separate changes
        // for a text not yet announced.
        VzQuietSetterScope quiet(this);
        m = NewMText(true);
        if (!m)
            return nullptr;
        m->SetPosition(position);
        m->SetWrapWidth(wrapWidth);
        m->SetAlign(align);
        m->SetRotation(rotation);
        m->SetCharHeight(height);
        m->SetWidthFactor(widthFactor);
        // Replaces the angle NewMText copied; layout reads 0 as the style's oblique.
        m->SetOblique(0.0);
        m->SetText(text);
        // Records and extents must exist before the announcement.
        m->Update();
    }
    AnnounceEntity(m);
    return m;
}
