// The displayed block's current TIN in the view: whether it is being edited (the banner and the overlay
// follow that), the elevation readout beside the cursor and the node snap onto its points.

#include <cmath>
#include <string>

#include "database/block.h"
#include "database/entity.h"
#include "database/snap_request.h"
#include "entities/tin/tin_entity.h"
#include "foundation/number_text.h"
#include "view/view_window.h"

namespace view_tin_overlay {

// The commands that edit the current TIN: points edited or deleted, triangles deleted or swapped, the
// boundary drawn or edited.
constexpr int32_t kTinEditCommands[] = {307, 308, 312, 314, 316, 317};

}  // namespace view_tin_overlay

// Above this many triangles the readout searches through the triangle grid.
constexpr size_t kGridFromTriangles = 1000;

bool VzWindow::TinBeingEdited() {
    if (!command_ || !BlockCurrentTin(LiveBlock()))
        return false;
    const int32_t id = command_->CommandId();
    for (int32_t edit : view_tin_overlay::kTinEditCommands)
        if (id == edit)
            return true;
    return false;
}

void VzWindow::UpdateTinElevationReadout() {
    VzDbTIN* tin = BlockCurrentTin(LiveBlock());
    if (!tin || !tin->show[kTinShowTrackZ])
        return;
    if (cursorPixel_.x == tinReadoutPixel_.x && cursorPixel_.y == tinReadoutPixel_.y)
        return;
    tinReadoutPixel_ = cursorPixel_;
    // A large surface gets its triangle grid once, so that each move looks at one cell, not every triangle.
    if (tin->grid.count == 0 && tin->triangles.Count() > kGridFromTriangles)
        tin->BuildTriangleGrid(nullptr, nullptr);
    const CTinTrian* t = tin->FindTriangle(cursorPoint_.x, cursorPoint_.y);
    if (!t) {
        SetPromptText(nullptr);
        return;
    }
    // Three decimals always, as a height reads on a survey.
    const std::u16string text = u"Z=" + FormatNumber(t->ZAt(cursorPoint_.x, cursorPoint_.y), 3, false, false);
    SetPromptText(text.c_str());
}

bool VzWindow::SnapToTinNode(VzDPoint& point, double aperture, int32_t& kind, bool& within) {
    const VzDbTIN* tin = BlockCurrentTin(LiveBlock());
    if (!tin || tin->points.IsEmpty())
        return false;
    // Only the first point inside the box is looked at, not the nearest: the search stays one pass that
    // stops early on surfaces of a million points.
    const CTinPoint* p = tin->FindPointNear(point.x, point.y, aperture);
    if (!p)
        return false;
    const double distance = std::hypot(p->x - point.x, p->y - point.y);
    point = VzDPoint{p->x, p->y};
    kind = lastSnapKind_ = kSnapNode;
    within = aperture >= distance;
    return true;
}
