// Transforms and explode of the polyline.
#include <cmath>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/linear/arc.h"
#include "entities/linear/line.h"
#include "entities/linear/polyline.h"
#include "entities/linear/polyline_walk.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/arc.h"
#include "foundation/geometry/polyline.h"

// ---- transforms ----

void VzDbPolyline::NoteVertexMove(VzPropChanges& changes, const VzVertex& v, const CGePoint& old, int32_t index) {
    // The vertex must already hold its new position here: v supplies the new values, so the caller
    // copies the old point before it writes.
    changes.Double(kPropVertexX, old.x, v.x, index).Double(kPropVertexY, old.y, v.y, index);
}

// Called once per transform, after the last vertex has moved, so the whole edit goes out as one
// set of changes.
void VzDbPolyline::EndTransform(const VzPropChanges& changes) {
    if (NotificationsSuppressed())
        return;  // a dragged preview: nothing is announced or marked
    // The geometry is finished before the report, so the changes are not announced ahead of that
    // work.
    FinishGeometryChange();
    ReportChanges(changes);
}

void VzDbPolyline::Move(const CGePoint& vector) {
    if (!FirstVertex())
        return;
    VzPropChanges changes;
    int32_t index = 0;
    for (VzVertex* v = FirstVertex(); v; v = v->Next(), ++index) {
        const CGePoint old = v->Point();
        v->x += vector.x;
        v->y += vector.y;
        NoteVertexMove(changes, *v, old, index);
    }
    EndTransform(changes);
}

// Each coordinate's distance from the base is multiplied: with base.x 10 and fx 2, an x of 14
// becomes 18. Bulges keep their size even when the factors differ, so an arc segment stays
// circular.
void VzDbPolyline::Scale(const CGePoint& base, double fx, double fy) {
    if (!FirstVertex())
        return;
    // A mirroring scale turns every arc the other way.
    const bool flipBulges = fit == kFitBulge && fx * fy < 0.0;
    VzPropChanges changes;
    int32_t index = 0;
    for (VzVertex* v = FirstVertex(); v; v = v->Next(), ++index) {
        const CGePoint old = v->Point();
        v->x = (v->x - base.x) * fx + base.x;
        v->y = (v->y - base.y) * fy + base.y;
        NoteVertexMove(changes, *v, old, index);
        // Only one negative factor mirrors. Factors -1 and 1 give a negative product and flip the
        // bulges; -1 and -1 amount to a half turn and leave them alone.
        if (flipBulges && v->bulge != 0.0) {
            const double oldBulge = v->bulge;
            v->bulge = -oldBulge;
            changes.Double(kPropVertexBulge, oldBulge, v->bulge, index);
        }
    }
    EndTransform(changes);
}

void VzDbPolyline::Rotate(const CGePoint& base, double angle) {
    if (!FirstVertex())
        return;
    VzPropChanges changes;
    int32_t index = 0;
    for (VzVertex* v = FirstVertex(); v; v = v->Next(), ++index) {
        const CGePoint old = v->Point();
        CGePoint p = old;
        p.RotateAbout(base, angle);
        v->SetPoint(p);
        NoteVertexMove(changes, *v, old, index);
    }
    // The end tangents are absolute directions and must turn with the vertices. Bulges are
    // relative to their chord, so they need no change.
    if (fit == kFitSpline) {
        if (plineFlags & kPlineHasStartAngle)
            startAngle = NormalizeAngle(startAngle + angle);
        if (plineFlags & kPlineHasEndAngle)
            endAngle = NormalizeAngle(endAngle + angle);
    }
    EndTransform(changes);
}

void VzDbPolyline::Mirror(double x1, double y1, double x2, double y2) {
    if (!FirstVertex())
        return;
    const CGeLine axis{x1, y1, x2, y2};
    // A tangent direction is mirrored through a point 100 units along it from its end vertex.
    const auto mirrorTangent = [&axis](const CGePoint& vertex, double angle) {
        CGePoint tip;
        // Mirroring two points avoids working out the axis angle: a direction 30 degrees above a
        // horizontal axis comes back 30 degrees below it.
        PolarPoint(vertex, tip, angle, 100.0);
        CGePoint v = vertex;
        MirrorPointAboutLine(v, axis);
        MirrorPointAboutLine(tip, axis);
        return v.AngleTo(tip);
    };
    // This must run before the vertex loop, because mirrorTangent needs the end vertices where
    // they stood before mirroring.
    if (fit == kFitSpline) {
        if (plineFlags & kPlineHasStartAngle)
            startAngle = mirrorTangent(FirstVertex()->Point(), startAngle);
        if (plineFlags & kPlineHasEndAngle)
            endAngle = mirrorTangent(LastVertex()->Point(), endAngle);
    }
    VzPropChanges changes;
    int32_t index = 0;
    for (VzVertex* v = FirstVertex(); v; v = v->Next(), ++index) {
        const CGePoint old = v->Point();
        CGePoint p = old;
        MirrorPointAboutLine(p, axis);
        v->SetPoint(p);
        NoteVertexMove(changes, *v, old, index);
        // Only in this kind is the bulge a signed turn. A round-corner polyline can keep a radius
        // in the same field, which a reflection leaves as it is.
        if (fit == kFitBulge && v->bulge != 0.0) {
            const double oldBulge = v->bulge;
            v->bulge = -oldBulge;
            changes.Double(kPropVertexBulge, oldBulge, v->bulge, index);
        }
    }
    // A reflection reverses the sense in which the outline runs, so the flag swaps between 0 and
    // 1.
    clockwise = clockwise ? 0 : 1;
    EndTransform(changes);
}

// ---- explode ----

namespace {

// Ends the creation of an entity made from the polyline: its extents and the announcement.
void Announce(VzDbEntity* entity) {
    entity->Update();
    NotifyEntityAdded(entity->GetDrawing(), entity, false);
}

}  // namespace

// Adds one entity per piece to the block and returns how many were made; the polyline itself
// stays. Other fit kinds give 0 and a null first.
int VzDbPolyline::ExplodeToSegments(VzDbBlock* block, VzDbEntity** first) {
    if (first)
        *first = nullptr;
    if (!block || !FirstVertex() || (fit != kFitBulge && fit != kFitRound))
        return 0;
    int made = 0;
    const auto took = [&](VzDbEntity* e) {
        if (!e)
            return;
        PassCommonTo(*e);
        // Cleared after PassCommonTo, so the piece ends up open whatever that call carried over.
        e->SetClosedFlag(false);  // a piece is an open curve
        Announce(e);
        if (first && !*first)
            *first = e;
        ++made;
    };
    const auto addLine = [&](const CGePoint& a, const CGePoint& b) {
        VzDbLine* line = block->AddLine(a, b);
        took(line);
    };
    // An arc segment becomes an arc entity of the segment's own geometry.
    const auto addArc = [&](const CGeArc& geometry) {
        VzDbArc* arc = block->NewArc();
        if (!arc)
            return;
        // Assigns only the geometric base part, leaving the entity's own data, such as its owner,
        // untouched.
        static_cast<CGeArc&>(*arc) = geometry;
        arc->sector = false;
        took(arc);
    };
    if (fit == kFitBulge) {
        // The closing segment is visited too, so a closed square without bulges gives four lines.
        ForEachBulgeSegment(*this, [&](const VzVertex& v, const VzVertex& n, const CGeArc* arc) {
            if (arc)
                addArc(*arc);
            else
                addLine(v.Point(), n.Point());
        });
        return made;
    }
    // Round corners: straight runs between the corners, each corner an arc or (chamfer) a line.
    const bool chamfer = (plineFlags & kPlineChamfer) != 0;
    // A closed square with all four corners rounded gives eight pieces, four runs and four
    // corners; an open polyline of three vertices with its middle corner rounded gives three.
    WalkRoundOutline(*this, addLine, [&](const CGePoint& t1, const CGePoint& t2, double bulge) {
        // When RoundCornerArc cannot form an arc, a line joins the tangent points instead, so the
        // chain of pieces has no gap.
        CGeArc arc;
        if (chamfer)
            addLine(t1, t2);
        else if (RoundCornerArc(t1, t2, bulge, arc))
            addArc(arc);
        else
            addLine(t1, t2);
    });
    return made;
}

bool VzDbPolyline::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    VzDrawing* drawing = GetDrawing();
    if (!owner || !FirstVertex())
        return false;
    const bool straightKind = fit == kFitBulge || fit == kFitRound || fit == kFitLinQuad;
    // A polyline of these kinds without bulges is already plain, so it is refused unless the
    // drawing's setting allows it. Other kinds always pass this test.
    if (straightKind && !HasAnyBulge() && !(drawing && drawing->units.explodeSimplePlines))
        return false;
    if ((fit == kFitBulge || fit == kFitRound) && drawing && drawing->units.explodeBulgePlines) {
        count = ExplodeToSegments(owner, &first);
        return count > 0;
    }
    // Everything else, including bulged polylines when the setting is off or there is no drawing,
    // is replaced by one polyline through the points GetPoints supplies.
    CGePolyline points;
    if (!GetPoints(points, false, false))
        return false;
    // A single point makes no curve: the new polyline stays empty.
    first = AddPlainPolyline(points.Count() > 1 ? &points : nullptr, IsClosed());
    count = first ? 1 : 0;
    return first != nullptr;
}

VzDbPolyline* VzDbPolyline::AddPlainPolyline(const CGePolyline* points, bool closed) const {
    VzDbPolyline* pl = AddPolylineToBlock(owner, kFitBulge, false, nullptr);
    if (!pl)
        return nullptr;
    PassCommonTo(*pl);
    pl->underConstruction = 0;
    if (points) {
        // Vertices get zero bulge and widths, so every segment of the new polyline is straight.
        for (const CGeVertex* v = points->First(); v; v = v->Next())
            pl->LinkVertex(new VzVertex(pl, v->Point(), 0.0, 0.0, 0.0));
        if (closed)
            pl->plineFlags |= kPlineClosed;
        else
            pl->plineFlags &= ~kPlineClosed;
        // The closed state is held both in plineFlags and in the entity's own flag; the two must
        // agree.
        pl->SetClosedFlag(closed);
    }
    // Announced last, once the vertices and flags are in place, so the extents cover all the
    // points.
    Announce(pl);
    return pl;
}
