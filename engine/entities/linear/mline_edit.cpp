// Transforms, explode and offset of the multiline, and its vertex editing (reverse, vertices added next to
// a vertex).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "entities/linear/mline.h"
#include "foundation/geometry/polyline_offset.h"

namespace {

CGePoint Toward(const CGePoint& from, const CGePoint& to, double distance) {
    const double len = PointDistance(from, to);
    if (!(len > 0.0))
        return from;
    return CGePoint{from.x + (to.x - from.x) * distance / len, from.y + (to.y - from.y) * distance / len};
}

CGePoint Along(const CGePoint& from, double angle, double distance) {
    return CGePoint{from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
}

// The turn from the incoming to the outgoing direction, in (-pi, pi]: above 0 a left turn.
double Turn(double in, double out) {
    double d = std::fmod(out - in, 2.0 * std::numbers::pi);
    if (d > std::numbers::pi)
        d -= 2.0 * std::numbers::pi;
    else if (d <= -std::numbers::pi)
        d += 2.0 * std::numbers::pi;
    return d;
}

}  // namespace

// ---- transforms ----

void VzDbMline::Move(const CGePoint& vector) {
    for (VzVertex* v = FirstVertex(); v; v = v->Next()) {
        v->x += vector.x;
        v->y += vector.y;
    }
}

void VzDbMline::Scale(const CGePoint& base, double fx, double fy) {
    for (VzVertex* v = FirstVertex(); v; v = v->Next()) {
        v->x = base.x + (v->x - base.x) * fx;
        v->y = base.y + (v->y - base.y) * fy;
    }
}

void VzDbMline::Rotate(const CGePoint& base, double angle) {
    for (VzVertex* v = FirstVertex(); v; v = v->Next()) {
        CGePoint p = v->Point();
        p.RotateAbout(base, angle);
        v->SetPoint(p);
    }
}

void VzDbMline::Mirror(double x1, double y1, double x2, double y2) {
    const CGeLine axis{x1, y1, x2, y2};
    for (VzVertex* v = FirstVertex(); v; v = v->Next()) {
        if (x1 == x2) {
            v->x = 2.0 * x1 - v->x;
        } else if (y1 == y2) {
            v->y = 2.0 * y1 - v->y;
        } else {
            CGePoint p = v->Point();
            MirrorPointAboutLine(p, axis);
            v->SetPoint(p);
        }
        if (fit == kFitBulge)
            v->bulge = -v->bulge;
    }
}

bool VzDbMline::Explode(int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    return false;
}

// ---- offset ----

bool VzDbMline::Offset(double distance, int& count, VzDbEntity*& first) {
    count = 0;
    first = nullptr;
    const VzDrawing* drawing = GetDrawing();
    if (!owner || (drawing && drawing->locked) || IsLayerLocked() || vertexCount < 2 || !std::isfinite(distance))
        return false;
    std::vector<const VzVertex*> vs;
    for (const VzVertex* v = FirstVertex(); v; v = v->Next())
        vs.push_back(v);
    const size_t n = vs.size();
    const bool closed = IsClosed();

    // Each vertex moves along the bisector of the tangents that meet there (arcs' tangents for bulges), so
    // that straight runs stay parallel at the distance and a bulge arc becomes the concentric arc of the
    // same sweep (the same bulge).
    std::vector<CGePoint> moved(n);
    std::vector<double> radii(n, 0.0);
    for (size_t k = 0; k < n; ++k) {
        const VzVertex* v = vs[k];
        const VzVertex* prev = k > 0 ? vs[k - 1] : (closed ? vs[n - 1] : nullptr);
        const VzVertex* next = k + 1 < n ? vs[k + 1] : (closed ? vs[0] : nullptr);
        const CGePoint p = v->Point();
        double in = 0.0, out = 0.0;
        CGePoint before, after;
        if (prev) {
            in = prev->Point().AngleTo(p);
            if (fit == kFitBulge)
                in += 2.0 * std::atan(prev->bulge);
            before = Along(p, in, -1.0);
        }
        if (next) {
            out = p.AngleTo(next->Point());
            if (fit == kFitBulge)
                out -= 2.0 * std::atan(v->bulge);
            after = Along(p, out, 1.0);
        }
        OffsetVertexRight(prev ? &before : nullptr, p, next ? &after : nullptr, distance, moved[k]);
        radii[k] = v->bulge;
        // A rounded corner keeps its centre: its radius grows on the outside of the turn and shrinks inside.
        if (fit == kFitRound && v->bulge > 0.0 && prev && next) {
            const double r = v->bulge + (Turn(in, out) > 0.0 ? distance : -distance);
            radii[k] = r > 0.0 ? r : 0.0;
        }
    }

    auto* copy = static_cast<VzDbMline*>(NewEntityOfType(owner, kEntTypeMline));
    if (!copy)
        return false;
    copy->CopyBaseFrom(*this, true, (flags & kEntHasXData) != 0);
    if (!(flags & kEntHasXData))
        copy->FreeXData();
    copy->flags &= ~(kEntSelected | kEntPickMark | kEntHatchBoundary);
    copy->elevation = elevation;
    copy->SetStyle(GetStyle());
    copy->justification = justification;
    copy->scale = scale;
    copy->fit = fit;
    copy->reserved = reserved;
    copy->mlineFlags = mlineFlags;
    copy->SetClosedFlag(closed);
    for (size_t k = 0; k < n; ++k)
        if (VzVertex* v = copy->AddVertex(moved[k], radii[k]))
            v->z = vs[k]->z;
    copy->Update();
    NotifyEntityAdded(copy->GetDrawing(), copy, false);
    count = 1;
    first = copy;
    return true;
}

// ---- vertex editing ----

VzVertex* VzDbMline::AddVertexNear(VzVertex* vertex, double pixelSize, bool after) {
    if (!vertex || IndexOf(vertex) < 0 || !(pixelSize > 0.0) || !std::isfinite(pixelSize))
        return nullptr;
    const double d = kNearVertexPixels * pixelSize;
    const CGePoint p = vertex->Point();
    // At most half the segment towards a neighbour.
    auto towards = [&](const VzVertex* other) {
        return Toward(p, other->Point(), std::min(d, PointDistance(p, other->Point()) / 2.0));
    };
    if (after) {
        if (VzVertex* next = vertex->Next())
            return InsertVertex(next, towards(next), 0.0);
        if (IsClosed() && FirstVertex() != vertex)
            return AddVertex(towards(FirstVertex()), 0.0);
        const VzVertex* prev = vertex->Prev();
        return AddVertex(Along(p, prev ? prev->Point().AngleTo(p) : 0.0, d), 0.0);
    }
    if (VzVertex* prev = vertex->Prev())
        return InsertVertex(vertex, towards(prev), 0.0);
    if (IsClosed() && LastVertex() != vertex)
        return InsertVertex(vertex, towards(LastVertex()), 0.0);
    if (const VzVertex* next = vertex->Next())
        return InsertVertex(vertex, Along(p, next->Point().AngleTo(p), d), 0.0);
    return AddVertex(Along(p, 0.0, d), 0.0);
}

void VzDbMline::Reverse() {
    struct Old {
        CGePoint p;
        double bulge;
    };
    std::vector<Old> old;
    for (const VzVertex* v = FirstVertex(); v; v = v->Next())
        old.push_back(Old{v->Point(), v->bulge});
    ClearVertices();
    const size_t n = old.size();
    for (size_t j = 0; j < n; ++j) {
        const size_t i = n - 1 - j;
        double bulge = 0.0;
        if (fit == kFitBulge) {
            // The segment from old vertex i back to old vertex i - 1 is the old segment i - 1 -> i reversed;
            // the old first vertex ends the path (open) or starts the old closing arc reversed (closed).
            if (i > 0)
                bulge = -old[i - 1].bulge;
            else if (IsClosed())
                bulge = -old[n - 1].bulge;
        }
        AddVertex(old[i].p, bulge);
    }
    MarkChanged();
}
