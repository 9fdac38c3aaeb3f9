// Pieces of trims and extends.

#include "editing/trim_pieces.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "database/entity.h"
#include "editing/replace_edit.h"
#include "entities/linear/polyline.h"
#include "entities/linear/vertex.h"
#include "foundation/geometry/ge_segment.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/geometry/polyline.h"

void PlaceAlongPath(const CGePolyline& path, std::vector<VzCutRecord>& records) {
    if (records.empty())
        return;
    // The axis along which the segments are narrower keeps the records each segment looks at fewest.
    double spanX = 0.0, spanY = 0.0;
    for (const CGeVertex* a = path.First(); a && a->Next(); a = a->Next()) {
        spanX += std::fabs(a->Next()->x - a->x);
        spanY += std::fabs(a->Next()->y - a->y);
    }
    // A path that runs 100 across and 5 up in total is searched by y, since its segments cover
    // little of that axis.
    const bool byX = spanX <= spanY;
    const auto key = [byX](const CGePoint& p) { return byX ? p.x : p.y; };
    // Indices are sorted instead of the records, so the caller's list keeps its order and each
    // parameter is written straight to its own record.
    std::vector<size_t> order(records.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t i, size_t j) { return key(records[i].Point()) < key(records[j].Point()); });
    // The tolerance widens each segment's extent, so that a crossing off by rounding is still
    // found, and it decides at the end which records count as lying on the list.
    const double slack = GeState().PointTolerance;
    std::vector<double> best(records.size(), std::numeric_limits<double>::infinity());
    double before = 0.0;  // length of the segments before the current one
    for (const CGeVertex* a = path.First(); a && a->Next(); a = a->Next()) {
        const CGeVertex* b = a->Next();
        const CGeLine seg{a->x, a->y, b->x, b->y};
        const double lo = std::min(key(a->Point()), key(b->Point())) - slack;
        const double hi = std::max(key(a->Point()), key(b->Point())) + slack;
        // The binary search relies on the indices being sorted by the same key; the loop can stop
        // at the first record beyond the extent for the same reason.
        auto it = std::lower_bound(order.begin(), order.end(), lo,
                                   [&](size_t i, double v) { return key(records[i].Point()) < v; });
        for (; it != order.end() && key(records[*it].Point()) <= hi; ++it) {
            double t = 0.0;
            const double d = DistToSegment(seg, records[*it].Point(), nullptr, &t);
            // The strict comparison leaves a tie with the earlier segment. On a closed list this
            // places a cut at the shared first and last point at 0 and not at the total length.
            if (d < best[*it]) {
                best[*it] = d;
                records[*it].param = before + t;
            }
        }
        before += seg.Length();
    }
    // A record off the list (it should not happen) is measured against the whole list.
    for (size_t i = 0; i < records.size(); ++i)
        if (!(best[i] <= slack))
            path.DistToPoint(records[i].Point(), nullptr, &records[i].param);
}

// A length equal to the tolerance makes no piece, and neither does NaN, which fails the
// comparison.
bool IsPieceLongEnough(double length) { return length > GeState().PointTolerance; }

std::unique_ptr<CGePolyline> PathPiece(const CGePolyline& path, const VzKeptRange& range) {
    if (path.Count() < 2)
        return nullptr;
    // The total is read from the last vertex, so the distances must have been computed before; a
    // missing cut stands for that end of the list.
    const double total = path.Last()->distance;
    const double d0 = range.from ? range.from->param : 0.0;
    const double d1 = range.to ? range.to->param : total;
    auto out = std::make_unique<CGePolyline>();
    if (!range.wraps) {
        if (!IsPieceLongEnough(d1 - d0))
            return nullptr;
        path.ExtractRange(d0, d1, *out);
    } else {
        // From the first cut to the end of the list, on from its start (the same point) to the last cut.
        if (!IsPieceLongEnough(total - d0 + d1))
            return nullptr;
        // A cut exactly at the seam leaves one of the two stretches empty, and that stretch is
        // skipped.
        if (d0 < total)
            path.ExtractRange(d0, total, *out);
        if (d1 > 0.0) {
            CGePolyline head;
            path.ExtractRange(0.0, d1, head);
            out->AppendVertices(head);
        }
    }
    if (out->Count() < 2)
        return nullptr;
    // The ends are put on the recorded crossing points themselves, so the piece does not depend on
    // how the position was interpolated along the segment.
    if (range.from) {
        out->First()->x = range.from->x;
        out->First()->y = range.from->y;
    }
    if (range.to) {
        out->Last()->x = range.to->x;
        out->Last()->y = range.to->y;
    }
    // Moving the ends can change the length, so it is measured once more on the finished points.
    if (!IsPieceLongEnough(out->Length()))
        return nullptr;
    return out;
}

// The new polyline belongs to the edit. On false the caller gives up without committing, and the
// destructor of the edit clears away this piece and the ones before it.
bool AddPolylinePiece(VzReplaceEdit& edit, const CGePolyline& points, double elevation) {
    auto* pl = edit.NewPieceAs<VzDbPolyline>(kEntTypePolyline);
    if (!pl)
        return false;
    for (const CGeVertex* v = points.First(); v; v = v->Next())
        if (VzVertex* added = pl->AddVertex(v->Point()))
            added->z = elevation;
    pl->SetClosed(false);
    return true;
}
