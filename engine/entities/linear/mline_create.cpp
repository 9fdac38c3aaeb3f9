// The block's multiline creators.
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/mline_style.h"
#include "entities/linear/mline.h"

VzDbMline* VzDbBlock::NewMline() {
    auto* ml = static_cast<VzDbMline*>(NewEntityOfType(this, kEntTypeMline));
    if (!ml)
        return nullptr;
    // The drawing's current multiline settings, stored directly.
    if (VzDrawing* drawing = ml->GetDrawing()) {
        if (auto* style = static_cast<VzDbMlineStyle*>(drawing->MlineStyles().GetCurrent()))
            ml->SetStyle(style);
        if (drawing->units.mlineScale > 0.0)
            ml->scale = drawing->units.mlineScale;
        ml->SetJustification(drawing->units.mlineJustification);
    }
    ml->MarkChanged();
    return ml;
}

VzDbMline* VzDbBlock::AddMline(int32_t fit, bool closed) {
    VzDbMline* ml = NewMline();
    if (!ml)
        return nullptr;
    ml->SetFit(fit);  // refuses kinds other than 0, 5, 6 and 101 and the current one
    ml->SetClosed(closed);
    return ml;
}
