// The fill style's lines over the closed outlines an entity has just drawn into the shared draw buffer.

#include <cmath>

#include "database/entity.h"
#include "database/filling.h"
#include "foundation/geometry/draw_buffer.h"
#include "platform/dc.h"
#include "view/buffer_paint.h"
#include "view/view_window.h"

void VzWindow::DrawFillingLines(VzDC& dc, const VzDbEntity& e, const VzDrawBuffer& buffer,
                                const VzBufferPaintStyle& style, double rotation) {
    const VzDbFilling* filling = e.GetFilling();
    if (!filling || filling->IsNone())
        return;
    VzFillingLines lines;
    for (int i = 0; i < VzDbFilling::kFamilies; ++i) {
        VzFillingLineFamily& family = lines.families[i];
        // A spacing that is not a positive number (a damaged record) would make no lines or endless ones.
        family.enabled = filling->familyOn[i] != 0 && filling->spacing[i] > 0.0 && std::isfinite(filling->spacing[i]);
        family.spacing = filling->spacing[i];
        family.angle = filling->angle[i];
        family.offset = filling->offset[i];
    }
    lines.followRotation = filling->rotateWithEntity != 0;
    lines.rotation = rotation;
    ::DrawFillingLines(dc, buffer, lines, style);
}
