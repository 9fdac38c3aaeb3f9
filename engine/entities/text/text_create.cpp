// The block's text creators.
#include <cmath>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/text_style.h"
#include "entities/text/text.h"

VzDbText* VzDbBlock::NewText() { return static_cast<VzDbText*>(NewEntityOfType(this, kEntTypeText)); }

VzDbText* VzDbBlock::AddText(std::u16string_view text, const CGePoint& position, double height, double rotation) {
    if (!std::isfinite(height) || height < -50.0 || !std::isfinite(rotation) || !std::isfinite(position.x) ||
        !std::isfinite(position.y))
        return nullptr;
    VzDbText* t = nullptr;
    {
        VzQuietSetterScope quiet(this);
        t = NewText();
        if (!t)
            return nullptr;
        if (VzDrawing* drawing = GetDrawing()) {
            VzDbTextStyleTable& styles = drawing->TextStyles();
            auto* style = static_cast<VzDbTextStyle*>(styles.GetCurrent());
            t->SetStyle(style ? style : styles.FindDefaultStyle());
        }
        t->position = position;
        t->height = height;
        t->rotation = std::remainder(rotation, 2.0 * M_PI);
        if (t->rotation < 0.0)
            t->rotation += 2.0 * M_PI;
        t->SetText(text);
        t->Update();
    }
    AnnounceEntity(t);
    return t;
}
