// The block's system-font text creator.
#include "database/block.h"
#include "database/entity_create.h"
#include "database/text_style.h"
#include "entities/text/text_style_ref.h"
#include "entities/text/text_win.h"

VzDbTextWin* VzDbBlock::NewTextWin(bool withStyle) {
    auto* text = static_cast<VzDbTextWin*>(NewEntityOfType(this, kEntTypeTextWin));
    VzDbTextStyle* style = text && withStyle ? CurrentTextStyle(*this) : nullptr;
    if (!style)
        return text;
    // Setting up a new text is part of its creation: no events, no undo records of its own.
    VzQuietSetterScope quiet(this);
    text->SetStyle(style);
    text->SetHeight(style->height);
    text->SetWidthFactor(style->widthFactor);  // refused outside 0 and 0.05..20: the text keeps 1
    text->SetRotation(style->rotation);
    text->SetAlign(style->alignment);          // refused for the aligned and fit alignments: 0 stays
    return text;
}
