// Activated viewports: the model frame of a viewport, its handles, and the drags that move, turn and resize
// the view from the model space.
#include "entities/layout/active_viewport.h"

#include <cmath>
#include <numbers>

#include "database/block.h"
#include "database/drawing.h"
#include "entities/layout/viewport.h"

namespace {

// Takes the cosine and sine ready made, so one pair serves all points of a frame. Positive angles
// turn counter-clockwise: with c = 0 and s = 1, (1, 0) about the origin becomes (0, 1).
CGePoint Turned(const CGePoint& p, const CGePoint& about, double c, double s) {
    const double dx = p.x - about.x, dy = p.y - about.y;
    return CGePoint{about.x + dx * c - dy * s, about.y + dx * s + dy * c};
}

double Distance(const CGePoint& a, const CGePoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Each point's offset from the centre multiplied by f.
CGePoint Stretched(const CGePoint& p, const CGePoint& centre, double f) {
    return CGePoint{centre.x + (p.x - centre.x) * f, centre.y + (p.y - centre.y) * f};
}

// Maps the rotation handle, the upright mark and the corners but leaves the centre as it was. That
// suits turning and stretching about the centre; a caller that shifts the frame has to set the
// centre itself.
template <class Map>
VzActVportPreview MapFrame(const VzActVportPreview& f, Map map) {
    VzActVportPreview out = f;
    out.rotationHandle = map(f.rotationHandle);
    out.upright = map(f.upright);
    for (int i = 0; i < 4; ++i)
        out.corners[i] = map(f.corners[i]);
    return out;
}

}  // namespace

VzActVport::VzActVport(VzDbViewport* viewport) : viewport_(viewport) {}

void VzActVport::Reset() {
    // An empty watch makes Viewport() answer null, so the drags and Refresh do nothing from here
    // on. The model's list and the viewport's active flag are not touched.
    viewport_ = VzEntityWatch(nullptr);
    selected = -1;
    centre_ = rotationHandle_ = upright_ = CGePoint{};
    for (CGePoint& c : corners_)
        c = CGePoint{};
    box_ = CGeLine{};
}

// The downcast holds because the constructor takes nothing but a VzDbViewport to watch.
VzDbViewport* VzActVport::Viewport() const { return static_cast<VzDbViewport*>(viewport_.Entity()); }

CGePoint VzActVport::Handle(int index) const {
    switch (index) {
    case 1: return rotationHandle_;
    case 2: case 3: case 4: case 5: return corners_[index - 2];
    default: return centre_;
    }
}

void VzActVport::UpdateBox() { PointsExtents(corners_, 4, box_); }

void VzActVport::Refresh() {
    const VzDbViewport* vp = Viewport();
    if (!vp)
        return;
    const CGePoint v = vp->ViewCenter();
    const double s = vp->ViewScale(), a = vp->ViewAngle();
    // The view scale counts model units per paper unit: a width of 200 at scale 2 gives a half
    // width of 200. The absolute values keep the half sizes positive when the sides are stored in
    // reverse order.
    const double hw = std::fabs(vp->Width()) * s / 2.0, hh = std::fabs(vp->Height()) * s / 2.0;
    // The frame lies in the model turned by minus the view angle, the same turn PaperToModel
    // makes.
    const double c = std::cos(-a), sn = std::sin(-a);
    centre_ = v;
    // Lower left, upper left, upper right, lower right: neighbours share an edge, which
    // PointInActiveFrame relies on when it closes the chain.
    const CGePoint upright[4] = {{v.x - hw, v.y - hh}, {v.x - hw, v.y + hh}, {v.x + hw, v.y + hh}, {v.x + hw, v.y - hh}};
    for (int i = 0; i < 4; ++i)
        corners_[i] = Turned(upright[i], v, c, sn);
    // Halfway from the centre to the right edge, along the turned x axis. RotateTo depends on this
    // handle standing in direction -a.
    rotationHandle_ = CGePoint{v.x + hw / 2.0 * c, v.y + hw / 2.0 * sn};
    // Direction of the turned y axis; the mark sits a quarter of the half height along it.
    const double up = std::numbers::pi / 2.0 - a;
    upright_ = CGePoint{v.x + hh / 4.0 * std::cos(up), v.y + hh / 4.0 * std::sin(up)};
    UpdateBox();
}

VzActVportPreview VzActVport::Current() const {
    VzActVportPreview f;
    f.centre = centre_;
    f.rotationHandle = rotationHandle_;
    f.upright = upright_;
    for (int i = 0; i < 4; ++i)
        f.corners[i] = corners_[i];
    return f;
}

void VzActVport::Apply(const VzActVportPreview& next) {
    centre_ = next.centre;
    rotationHandle_ = next.rotationHandle;
    upright_ = next.upright;
    for (int i = 0; i < 4; ++i)
        corners_[i] = next.corners[i];
    UpdateBox();
}

bool VzActVport::MoveTo(const CGePoint& p, VzActVportPreview* preview) {
    VzDbViewport* vp = Viewport();
    if (!vp || !std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    const double dx = p.x - centre_.x, dy = p.y - centre_.y;
    VzActVportPreview next = MapFrame(Current(), [&](const CGePoint& q) { return CGePoint{q.x + dx, q.y + dy}; });
    // Set straight from the point, since MapFrame does not shift the centre.
    next.centre = p;
    if (preview) {
        *preview = next;
        return true;
    }
    // The frame is stored before the viewport is told, because the setter leads back into Refresh,
    // whose result must be the one that stays.
    Apply(next);
    // The viewport refreshes this entry from the view it now has.
    vp->SetViewCenter(p);
    return true;
}

bool VzActVport::RotateTo(const CGePoint& p, VzActVportPreview* preview) {
    VzDbViewport* vp = Viewport();
    // A point exactly on the centre gives no direction to turn to.
    if (!vp || !std::isfinite(p.x) || !std::isfinite(p.y) || (p.x == centre_.x && p.y == centre_.y))
        return false;
    // The frame turns by the difference between the mouse direction and the handle's present
    // direction, so the handle lands on the ray to the mouse and keeps its distance from the
    // centre.
    const double t = centre_.AngleTo(p), u = centre_.AngleTo(rotationHandle_);
    const double c = std::cos(t - u), s = std::sin(t - u);
    const VzActVportPreview next = MapFrame(Current(), [&](const CGePoint& q) { return Turned(q, centre_, c, s); });
    if (preview) {
        *preview = next;
        return true;
    }
    Apply(next);
    // Refresh puts the handle at minus the view angle, hence the sign: a mouse straight above the
    // centre (t = pi/2) gives a view angle of -pi/2.
    vp->SetViewAngle(-t);
    return true;
}

bool VzActVport::ScaleTo(const CGePoint& p, VzActVportPreview* preview) {
    VzDbViewport* vp = Viewport();
    // The corners of a rectangle are equally far from its centre, so the first one serves for
    // whichever corner is dragged.
    const double reach = Distance(centre_, corners_[0]);
    // Written as a negated comparison so that a NaN reach is refused along with a zero one, before
    // the division below.
    if (!vp || !std::isfinite(p.x) || !std::isfinite(p.y) || (p.x == centre_.x && p.y == centre_.y) || !(reach > 0.0))
        return false;
    // With a reach of 5 and the mouse 10 from the centre, f is 2: the frame doubles and a view
    // scale of 1.5 becomes 3.
    const double f = Distance(centre_, p) / reach;
    const VzActVportPreview next = MapFrame(Current(), [&](const CGePoint& q) { return Stretched(q, centre_, f); });
    if (preview) {
        *preview = next;
        return true;
    }
    Apply(next);
    const double scale = vp->ViewScale() * f;
    // The product can underflow to zero or overflow; ModelToPaper divides by the scale, so neither
    // is handed on.
    if (scale > 0.0 && std::isfinite(scale))
        vp->SetViewScale(scale);
    return true;
}

bool VzActVport::DragTo(const CGePoint& p, VzActVportPreview* preview) {
    const VzDbViewport* vp = Viewport();
    if (!vp)
        return false;
    switch (selected) {
    case 0: return MoveTo(p, preview);
    case 1: return RotateTo(p, preview);
    case 2: case 3: case 4: case 5: {
        if (!vp->IsFixedScale())
            return ScaleTo(p, preview);
        // A fixed scale: the corner carries the frame along instead.
        const CGePoint& corner = corners_[selected - 2];
        // Shifts the centre by the corner's way to the mouse. Centre (0, 0), corner (10, 5) and
        // mouse (12, 6) give a new centre of (2, 1), which brings the corner to the mouse.
        return MoveTo(CGePoint{p.x - corner.x + centre_.x, p.y - corner.y + centre_.y}, preview);
    }
    default: return false;
    }
}

// ---- the list ----

namespace {

VzActVport* First(VzDbBlock* model) {
    return model ? static_cast<VzActVport*>(model->ActiveViewports().GetFirst()) : nullptr;
}

VzActVport* Next(const VzActVport* entry) { return static_cast<VzActVport*>(entry->GetNextItem()); }

}  // namespace

VzActVport* FindActiveEntry(VzDbBlock* model, const VzDbViewport* viewport) {
    // Without this test a null argument would match an entry whose viewport was freed, as that
    // entry also answers null.
    if (!viewport)
        return nullptr;
    for (VzActVport* e = First(model); e; e = Next(e))
        if (e->Viewport() == viewport)
            return e;
    return nullptr;
}

bool HasActiveViewports(VzDbBlock* model) { return model && !model->ActiveViewports().IsEmpty(); }

void SetViewportActive(VzDbBlock* model, VzDbViewport* viewport, bool on) {
    if (!model)
        return;
    if (!viewport) {
        if (on)
            return;
        // The flags are cleared while the entries still lead to their viewports; after Clear there
        // is no way from the list to them.
        for (VzActVport* e = First(model); e; e = Next(e))
            if (VzDbViewport* vp = e->Viewport())
                vp->SetActiveFlag(false);
        model->ActiveViewports().Clear();
        return;
    }
    // Switching on a listed viewport or off an unlisted one falls through both branches, so a
    // viewport is not listed twice.
    VzActVport* entry = FindActiveEntry(model, viewport);
    if (entry && !on) {
        model->ActiveViewports().Remove(entry);
        viewport->SetActiveFlag(false);
    } else if (!entry && on) {
        entry = new VzActVport(viewport);
        model->ActiveViewports().Append(entry);
        viewport->SetActiveFlag(true);
        // The constructor sets only the watch, so the frame has to be computed before its handles
        // can be hit or dragged.
        entry->Refresh();
    }
}

void UpdateActiveViewport(VzDbBlock* model, VzDbViewport* viewport, VzActVport* entry) {
    // The model and the viewport are used for this lookup alone; a caller that passes the entry
    // makes them irrelevant.
    if (!entry)
        entry = FindActiveEntry(model, viewport);
    if (entry)
        entry->Refresh();
}

VzActVport* GetDraggedEntry(VzDbBlock* model) {
    for (VzActVport* e = First(model); e; e = Next(e))
        if (e->selected >= 0)
            return e;
    return nullptr;
}

bool PointInActiveFrame(const VzActVport& entry, const CGePoint& p, double tolerance) {
    if (!entry.Viewport())
        return false;
    CGePoint corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = entry.Corner(i);
    const CGeLine square{p.x - tolerance, p.y - tolerance, p.x + tolerance, p.y + tolerance};
    if (BoxCrossesPointChain(square, corners, 4, true))
        return false;  // on the edge: not inside
    // Even-odd ray test to the right; a point level with a corner is first raised by half the tolerance.
    double y = p.y;
    for (const CGePoint& c : corners)
        if (c.y == y) {
            // Only the ray is raised. Half the tolerance cannot carry it over an edge, since the
            // square test has already ruled out edges within the full tolerance.
            y += tolerance / 2.0;
            break;
        }
    bool inside = false;
    // j trails i by one and starts at 3, so the first edge joins the last corner to the first.
    for (int i = 0, j = 3; i < 4; j = i++) {
        const CGePoint& a = corners[i];
        const CGePoint& b = corners[j];
        // True only when the ends lie on different sides of the ray, so a level edge is skipped
        // and the division below never meets a zero height.
        if ((a.y > y) != (b.y > y)) {
            const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > p.x)
                inside = !inside;
        }
    }
    return inside;
}

VzActVport* FindActiveViewportAt(VzDbBlock* model, const CGePoint& p, double tolerance) {
    // Where frames overlap, the entry activated first wins, as new ones are appended.
    for (VzActVport* e = First(model); e; e = Next(e))
        if (PointInActiveFrame(*e, p, tolerance))
            return e;
    return nullptr;
}

bool HitActiveHandle(VzDbBlock* model, CGePoint& p, double tolerance, bool select) {
    const VzActVport* dragged = GetDraggedEntry(model);
    for (VzActVport* e = First(model); e; e = Next(e)) {
        if (!e->Viewport())
            continue;
        // The centre comes first, so in a frame smaller than the tolerance it hides the other
        // handles.
        for (int k = 0; k < VzActVport::kHandleCount; ++k) {
            const CGePoint h = e->Handle(k);
            if (std::fabs(h.x - p.x) > tolerance || std::fabs(h.y - p.y) > tolerance)
                continue;
            // On the handle already selected the point is left unsnapped, yet the hit still
            // counts.
            if (e->selected != k) {
                p = h;
                if (!dragged && select)
                    e->selected = k;
            }
            return true;
        }
    }
    return false;
}

// ---- the viewport's side ----

void VzDbViewport::UpdateActive() {
    // Spares inactive viewports the search through the model's list.
    if (!active_)
        return;
    if (VzDrawing* drawing = GetDrawing())
        UpdateActiveViewport(drawing->ModelSpace(), this);
}
