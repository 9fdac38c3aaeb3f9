// The block reference's grips and their moves, and its explode into copies of its block's entities.
#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/entity_edit.h"
#include "database/notify.h"
#include "database/selection.h"
#include "entities/blockref/block_ref.h"
#include "entities/text/attdef.h"
#include "entities/text/text.h"
#include "foundation/geometry/ge_box.h"

namespace {

// Grips 2..9 lie on the single box: lower-left, middle of the left edge, upper-left, middle of the top
// edge, upper-right, middle of the right edge, lower-right, middle of the bottom edge.
constexpr int kFirstBoxGrip = 2;
constexpr int kPlacementGrips = 10;

bool IsCornerGrip(int index) { return index >= kFirstBoxGrip && index < kPlacementGrips && index % 2 == 0; }

// The entity moved, scaled and turned as VzDbEntity::Clone places its copies.
void ApplyPlacement(VzDbEntity& e, const VzCloneTransform& t) {
    const CGePoint base{t.baseX, t.baseY};
    e.Scale(base, t.scaleX, t.scaleY);
    e.Rotate(base, t.angle);
    e.Move(CGePoint{t.targetX - t.baseX, t.targetY - t.baseY});
}

}  // namespace

// ---- grips ----

int VzDbBlockRef::PlacementGripCount() const {
    const VzDrawing* drawing = GetDrawing();
    const int32_t mode = drawing ? drawing->blockRefGrips : 0;
    return mode == 1 ? 1 : mode == 2 ? 2 : kPlacementGrips;
}

bool VzDbBlockRef::SingleGrip() const { return block_ && block_->singleGrip; }

bool VzDbBlockRef::GetGrip(int index, VzGrip& out) const {
    if (index < 0 || (index > 0 && SingleGrip()))
        return false;
    out.kind = 0;
    out.angle = 0.0;
    const int placement = PlacementGripCount();
    if (index < placement) {
        if (index < kFirstBoxGrip) {
            out.point = out.basePoint = insert_;
            if (index == 1) {
                out.kind = 1;
                out.angle = angle_;
            }
            return true;
        }
        CGePoint points[8];
        BoxToEightPoints(singleBox_, points);
        out.point = out.basePoint = points[index - kFirstBoxGrip];
        return true;
    }
    if (!block_)
        return false;
    // One grip per attribute whose definition is bound, visible and does not lock its place.
    int k = placement;
    const TransformLink link = CellLink(0, 0);
    for (const VzAttrib* a = FirstAttrib(); a; a = NextAttrib(a)) {
        const VzAttdefLink* def = a->definition.Get();
        const bool shown = def && !(def->AttdefFlags() & VzDbAttdef::kAttInvisible) &&
                           !a->IsPositionLocked();
        if (!shown)
            continue;
        if (k++ != index)
            continue;
        if (!a->GetGrip(out))
            return false;
        link.Map(out.point.x, out.point.y);
        out.basePoint = out.point;
        return true;
    }
    return false;
}

bool VzDbBlockRef::MoveGrip(int index, const CGePoint& p) {
    // Moves read the numbering of the ten placement grips; attribute grips keep their place, and so does
    // every grip but the insertion point's of a block kept to that grip.
    if (index < 0 || index >= kPlacementGrips || (index > 0 && SingleGrip()) || !std::isfinite(p.x) ||
        !std::isfinite(p.y))
        return false;
    // A report may let the host free the reference: it is recomputed only while it lives.
    VzEntityWatch watch(this);
    if (index == 0) {
        SetPos(p);
    } else if (index == 1) {
        if (p.x != insert_.x || p.y != insert_.y)
            SetAngle(std::atan2(p.y - insert_.y, p.x - insert_.x));
    } else {
        // The opposite grip stays: corner for corner, middle of the opposite edge for an edge.
        CGePoint points[8];
        BoxToEightPoints(singleBox_, points);
        const CGePoint fixed = points[(index - kFirstBoxGrip + 4) % 8];
        const double w = singleBox_.x2 - singleBox_.x1, h = singleBox_.y2 - singleBox_.y1;
        const bool vertical = index == 3 || index == 7;  // left and right edges scale by x
        double f = 0.0;
        if (IsCornerGrip(index)) {
            if (!(w > 0.0) || !(h > 0.0))
                return false;
            f = std::max(std::fabs(p.x - fixed.x) / w, std::fabs(p.y - fixed.y) / h);
        } else if (vertical) {
            if (!(w > 0.0))
                return false;
            f = std::fabs(p.x - fixed.x) / w;
        } else {
            if (!(h > 0.0))
                return false;
            f = std::fabs(p.y - fixed.y) / h;
        }
        if (!(f > 0.0) || !std::isfinite(f))
            return false;
        const double sx = scaleX_ * f, sy = scaleY_ * f;
        // Checked first, so that a refused scale leaves the insertion point where it was.
        const auto inRange = [](double v) { return std::fabs(v) > kMinScale && std::fabs(v) < kMaxScale; };
        if (!inRange(sx) || !inRange(sy))
            return false;
        SetPos(CGePoint{fixed.x + (insert_.x - fixed.x) * f, fixed.y + (insert_.y - fixed.y) * f});
        if (watch.Entity())
            SetScale(sx, sy);
    }
    RecomputeIfAlive(watch);
    return true;
}

// ---- explode ----

VzDbEntity* VzDbBlockRef::AttribText(VzDbAttdef& def, const VzCloneTransform& place) {
    const VzAttrib* a = ShownAttribFor(def);
    if (!a || !owner)
        return nullptr;
    VzDbText* text = owner->NewText();
    if (!text)
        return nullptr;
    def.PassCommonTo(*text);
    // The definition's record is laid out as the text's; the attribute stands displaced from it.
    VzDbAttdef::GeomRecord g{};
    def.GetGeom(&g, sizeof g);
    const CGePoint d = a->displacement;
    g.px += d.x, g.py += d.y, g.ox += d.x, g.oy += d.y, g.ax += d.x, g.ay += d.y;
    text->SetGeom(&g, sizeof g);
    text->SetStyle(def.Style());
    text->SetText(a->value);
    ApplyPlacement(*text, place);
    return text;
}

bool VzDbBlockRef::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (!block_ || !owner)
        return false;
    VzDrawing* drawing = GetDrawing();
    const CGePoint base = block_->basePoint;
    const VzCloneTransform place{base.x, base.y, insert_.x, insert_.y, scaleX_, scaleY_, angle_};
    // The copies are announced one by one and the host may change things while it hears of them: the
    // sources are watched, and the walk ends when the reference itself is gone.
    std::vector<VzEntityWatch> sources;
    for (VzDbEntity* e = block_->FirstEntity(); e; e = block_->NextEntity(e))
        if (!e->IsErased())
            sources.emplace_back(e);
    const VzEntityWatch self(this);
    for (const VzEntityWatch& source : sources) {
        VzDbEntity* e = source.Entity();
        if (!e)
            continue;
        VzDbEntity* copy = nullptr;
        {
            VzQuietSetterScope quiet(owner);
            // A definition outside its block would show its tag: it becomes a text of this reference's value.
            copy = e->type == kEntTypeAttdef ? AttribText(*static_cast<VzDbAttdef*>(e), place) : e->Clone(owner, &place);
            if (copy)
                copy->Update();
        }
        if (!copy)
            continue;
        if (!first)
            first = copy;
        ++count;
        NotifyEntityAdded(drawing, copy, false);
        if (!self.Entity())
            break;
    }
    return count > 0;
}
