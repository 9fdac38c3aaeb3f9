// Edits of one entity beside the selection edits: exploding, splitting, reversing, the tangent line of
// two circles or arcs, and the points near the joint of two lines.

#include <cmath>
#include <limits>

#include "database/block.h"
#include "database/entity.h"
#include "database/sel_edit_common.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/rect.h"
#include "foundation/geometry/circle.h"

bool VzDbBlock::ExplodeEntity(VzDbEntity* entity, bool selectPieces, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (!IsStillMember(*this, entity))
        return false;
    int n = 0;
    VzDbEntity* head = nullptr;
    if (!entity->Explode(n, head) || n <= 0 || !IsStillMember(*this, head))
        return false;
    count = n;
    first = head;
    if (selectPieces) {
        // The pieces were appended as one run: from the first to the end of the list. Taken first, since
        // the selection events hand control to the host.
        std::vector<VzDbEntity*> pieces;
        for (VzDbEntity* p = head; p; p = NextEntity(p))
            pieces.push_back(p);
        for (VzDbEntity* p : pieces)
            if (IsStillMember(*this, p) && !p->IsSelected())
                SelectEntity(p, true);
    }
    return true;
}

bool VzDbBlock::SplitEntity(VzDbEntity* entity, int32_t parts, bool eraseSource, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    if (!IsStillMember(*this, entity))
        return false;
    if (!SplitInPlace(*this, entity, parts, count, first))
        return false;
    if (eraseSource && IsStillMember(*this, entity))
        entity->SetErased(true);
    return true;
}

bool PickCircleTangent(const CGeCircle& a, const CGeCircle& b, int32_t which, CGePoint& p1, CGePoint& p2) {
    CGeLine lines[4];
    int points = 0;
    if (!a.TangentLines(b, lines, &points))
        return false;
    // Four points: the two outer tangents; eight: the inner ones too.
    const int32_t available = points == 8 ? 4 : points == 4 ? 2 : 0;
    if (which < 0 || which >= available)
        return false;
    const CGeLine& l = lines[which];
    p1 = {l.x1, l.y1};
    p2 = {l.x2, l.y2};
    return true;
}

namespace {

// The centre and radius (1 when not above 0) of a circle or arc entity; an arc counts as its full circle.
bool CircleOf(const VzDbEntity* e, CGeCircle& out) {
    if (const auto* a = e && e->type == kEntTypeArc ? dynamic_cast<const VzDbArc*>(e) : nullptr)
        out = CGeCircle{a->radius, a->cx, a->cy};
    else if (const auto* c = e && e->type == kEntTypeCircle ? dynamic_cast<const VzDbCircle*>(e) : nullptr)
        out = c->circle;
    else
        return false;
    if (!(out.radius > 0.0))
        out.radius = 1.0;
    return true;
}

}  // namespace

bool VzDbBlock::AddLineTan(const VzDbEntity* a, const VzDbEntity* b, int32_t which, CGePoint& p1,
                           CGePoint& p2) const {
    if (!a || !b)
        return false;
    const auto isRound = [](const VzDbEntity* e) { return e->type == kEntTypeCircle || e->type == kEntTypeArc; };
    if (!isRound(a) || !isRound(b))
        return false;
    CGeCircle ca, cb;
    if (!CircleOf(a, ca) || !CircleOf(b, cb))
        return false;
    return PickCircleTangent(ca, cb, which, p1, p2);
}

bool ReverseEntity(VzDbEntity* entity) {
    if (!entity)
        return false;
    switch (entity->type) {
    case kEntTypeLine: {
        auto* line = dynamic_cast<VzDbLine*>(entity);
        if (!line)
            return false;
        const CGePoint s = line->Start();
        const CGePoint e = line->End();
        const double sz = line->StartZ(), ez = line->EndZ();
        const double sw = line->StartWidth(), ew = line->EndWidth();
        line->SetStart(e);
        line->SetEnd(s);
        line->SetStartZ(ez);
        line->SetEndZ(sz);
        line->SetStartWidth(ew);
        line->SetEndWidth(sw);
        return true;
    }
    case kEntTypePolyline: {
        auto* pl = dynamic_cast<VzDbPolyline*>(entity);
        if (!pl)
            return false;
        pl->Reverse();
        return true;
    }
    case kEntTypeCircle: {
        auto* circle = dynamic_cast<VzDbCircle*>(entity);
        if (!circle)
            return false;
        circle->Reverse();
        return true;
    }
    case kEntTypeRect: {  // rect: the direction flag toggles (marks the rectangle changed)
        auto* rect = dynamic_cast<VzDbRect*>(entity);
        if (!rect)
            return false;
        rect->ReverseDirection();
        return true;
    }
    case kEntTypeArc: {  // arc: the same points run the other way
        auto* arc = dynamic_cast<VzDbArc*>(entity);
        if (!arc)
            return false;
        arc->ReverseDirection();
        return true;
    }
    default:
        return false;
    }
}

bool ComputeLineFillet(const VzDbLine& a, const VzDbLine& b, double fa, double fb, CGePoint& onA, CGePoint& onB) {
    const CGePoint as = a.Start(), ae = a.End(), bs = b.Start(), be = b.End();
    // The pairs in their order: start-start, start-end, end-start, end-end. `aAtEnd`/`bAtEnd` tell which
    // end of each line takes part.
    struct Pair {
        bool aAtEnd, bAtEnd;
    };
    constexpr Pair pairs[4] = {{false, false}, {false, true}, {true, false}, {true, true}};
    double best = 1e9;
    int winner = -1;
    for (int i = 0; i < 4; ++i) {
        const CGePoint& pa = pairs[i].aAtEnd ? ae : as;
        const CGePoint& pb = pairs[i].bAtEnd ? be : bs;
        const double d = std::hypot(pa.x - pb.x, pa.y - pb.y);
        if (d < best) {
            best = d;
            winner = i;
        }
    }
    if (winner < 0)
        return false;
    // Fraction f of the line measured from the chosen end: from that end towards the other one.
    const auto along = [](const CGePoint& from, const CGePoint& to, double f) {
        return CGePoint{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f};
    };
    onA = pairs[winner].aAtEnd ? along(ae, as, fa) : along(as, ae, fa);
    onB = pairs[winner].bAtEnd ? along(be, bs, fb) : along(bs, be, fb);
    return true;
}
