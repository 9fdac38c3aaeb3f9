// The block's text creators.
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/text_style.h"
#include "entities/text/text.h"

namespace {

// Creates text entities in a block and fills them through the setters in a quiet scope, so
// building one does not report each property. NewText can take its starting values from the
// current style, or from the default style when none is current; AddText also lays the text out
// and then announces it.
VzDbTextStyle* CurrentTextStyle(VzDbBlock& block) {
    VzDrawing* drawing = block.GetDrawing();
    if (!drawing)
        return nullptr;
    VzDbTextStyleTable& styles = drawing->TextStyles();
    auto* style = static_cast<VzDbTextStyle*>(styles.GetCurrent());
    return style ? style : styles.FindDefaultStyle();
}

}  // namespace

VzDbText* VzDbBlock::NewText(bool fromStyle) {
    auto* t = static_cast<VzDbText*>(NewEntityOfType(this, kEntTypeText));
    // A failed creation also leaves style null, so t is returned before it is used.
    VzDbTextStyle* style = t && fromStyle ? CurrentTextStyle(*this) : nullptr;
    if (!style)
        return t;
    VzQuietSetterScope quiet(this);
    t->SetStyle(style);
    // A value the text cannot hold (a style's oblique of up to 80 degrees) leaves the text's own, 0: by
    // style.
    t->SetHeight(style->height);
    t->SetWidthFactor(style->widthFactor);
    t->SetOblique(style->oblique);
    t->SetRotation(style->rotation);
    t->SetAlign(style->alignment);
    // A system font draws neither backward nor upside down (SetStyle has cleared both).
    if (!style->windowsFont) {
        t->SetBackward((style->flags & kVzTextStyleBackward) != 0);
        t->SetUpsideDown((style->flags & kVzTextStyleUpsideDown) != 0);
    }
    return t;
}

VzDbText* VzDbBlock::AddText(std::u16string_view text, const CGePoint& position, double height, double rotation) {
    // Checked before anything is created, so refused input leaves no entity behind. A height of 0
    // passes and means by style.
    if (!std::isfinite(height) || height < -50.0 || !std::isfinite(rotation) || !std::isfinite(position.x) ||
        !std::isfinite(position.y))
        return nullptr;
    VzDbText* t = nullptr;
    {
        VzQuietSetterScope quiet(this);
        t = NewText();
        if (!t)
            return nullptr;
        if (VzDbTextStyle* style = CurrentTextStyle(*this))
            t->SetStyle(style);
        t->SetPosition(position);
        t->SetHeight(height);
        t->SetRotation(rotation);
        t->SetText(text);
        t->Update();
    }
    // The announcement waits until the quiet scope has ended and Update has set the layout and
    // extents.
    AnnounceEntity(t);
    return t;
}
