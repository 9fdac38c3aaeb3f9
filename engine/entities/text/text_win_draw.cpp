// Drawing, picking, object snap and grips of the system-font text. Everything works on the four corners of
// the text's box; no glyph outline is touched.
#include <cmath>

#include "database/entity_edit.h"
#include "database/selection.h"
#include "database/snap_request.h"
#include "entities/text/text_win.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/draw_buffer.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/geometry/polygon_list.h"
#include "foundation/geometry/polyline.h"

void VzDbTextWin::Draw(VzDrawBuffer& buffer) {
    // A label's size is in pixels: the view places it; its box in drawing units is not known here.
    if (IsLabel())
        return;
    const uint64_t first = buffer.pointCount;
    if (!buffer.AddPoints(corners_.data(), corners_.size(), kRunClosed))
        return;
    // Inside a block reference: into the reference's placement.
    if (buffer.chain)
        for (uint64_t i = first; i < buffer.pointCount; ++i)
            buffer.points[i].TransformByChain(buffer.chain);
}

void VzDbTextWin::GetOutline(CGePolyline& out) const { out.SetFromPoints(corners_.data(), corners_.size(), true); }

bool VzDbTextWin::HitTest(const CGeLine& pick, int crossing, int interior) {
    const CGeLine& box = extents;
    if (box.x1 >= pick.x1 && box.x2 <= pick.x2 && box.y1 >= pick.y1 && box.y2 <= pick.y2)
        return true;
    if (IsLabel())
        return false;
    // A click: the centre of the pick box inside the text's box or on its edge.
    if (interior) {
        const CGePoint centre{(pick.x1 + pick.x2) / 2.0, (pick.y1 + pick.y2) / 2.0};
        if (PointInPolygon(corners_.data(), corners_.size(), centre) != 0)
            return true;
    }
    return crossing && BoxCrossesPointChain(pick, corners_.data(), corners_.size(), true);
}

bool VzDbTextWin::Snap(VzSnapRequest& request) {
    if (!request.Wants(kSnapInsertion))
        return false;
    VzSnapCandidates candidates;
    candidates.Add(position, kSnapInsertion, PointDistance(request.cursor, position));
    return candidates.Answer(request, 0, this);
}

// ---- grips ----

bool VzDbTextWin::GetGrip(int index, VzGrip& out) const {
    if (index != 0 && index != 1)
        return false;
    out.entity = const_cast<VzDbTextWin*>(this);
    out.index = index;
    out.point = position;
    out.basePoint = position;
    out.kind = index == 1 ? 1 : 0;  // 1: the turning grip, drawn along the rotation
    out.angle = index == 1 ? rotation : 0.0;
    out.value = 0.0;
    return true;
}

bool VzDbTextWin::MoveGrip(int index, const CGePoint& p) {
    if (index != 0 && index != 1)
        return false;
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    // Dropped on the position itself the turning grip gives no direction: the text stays as it is.
    if (index == 1 && p.x == position.x && p.y == position.y)
        return true;
    // The box follows at once (the grip's drag shows it), unless the host let the text go meanwhile.
    const VzEntityWatch watch = ApplyEdits(*this, [&](VzDbEntity&) {
        if (index == 0)
            SetPosition(p);
        else
            SetRotation(position.AngleTo(p));
    });
    if (watch.Entity())
        Update();
    return true;
}
