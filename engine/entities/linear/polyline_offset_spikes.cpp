// Spike removal of an offset result: vertices where a straight run turns back on itself.

#include <cmath>
#include <deque>

#include "entities/linear/polyline_offset_curve.h"
#include "foundation/geometry/angles.h"
#include "foundation/geometry/curve_util.h"

// Named so that the helpers stay apart from other files of a unity build.
namespace offset_spikes {

// 2 degrees: a turn back sharper than this leaves a spike.
constexpr double kSpikeAngle = 0.0349065850398866;

bool Same(const CGePoint& a, const CGePoint& b) { return a.x == b.x && a.y == b.y; }

// The vertex m between p and n is a spike: both its segments straight (a bulge is real geometry however its
// chord runs) and the directions back to p and on to n nearly the same.
bool IsSpike(const VzOffsetVertex& p, const VzOffsetVertex& m, const VzOffsetVertex& n) {
    if (p.bulge != 0.0 || m.bulge != 0.0)
        return false;
    const double turn = NormalizeAngle(m.p.AngleTo(n.p) - m.p.AngleTo(p.p));
    return turn < kSpikeAngle || turn > 2.0 * gecurve::kPi - kSpikeAngle;
}

}  // namespace offset_spikes

void RemoveOffsetSpikes(VzOffsetCurve& curve) {
    // Equal consecutive vertices give no direction: the later one goes, the segment after it stays.
    std::deque<VzOffsetVertex> out;
    for (const VzOffsetVertex& v : curve.v) {
        if (!out.empty() && offset_spikes::Same(out.back().p, v.p)) {
            out.back().bulge = v.bulge;
            continue;
        }
        out.push_back(v);
        // A stack: each deletion exposes the vertex before it to the test with the new neighbour.
        while (out.size() >= 3 && offset_spikes::IsSpike(out[out.size() - 3], out[out.size() - 2], out.back())) {
            const VzOffsetVertex last = out.back();
            out.pop_back();
            out.back() = last;
        }
    }
    if (curve.closed) {
        if (out.size() > 1 && offset_spikes::Same(out.front().p, out.back().p))
            out.pop_back();
        // The seam: the last vertex and the first have each other as neighbours.
        bool changed = true;
        while (changed && out.size() > 2) {
            changed = false;
            if (offset_spikes::IsSpike(out[out.size() - 2], out.back(), out.front())) {
                out.pop_back();
                changed = true;
            } else if (out.size() > 2 && offset_spikes::IsSpike(out.back(), out.front(), out[1])) {
                out.pop_front();
                changed = true;
            }
        }
    }
    curve.v.assign(out.begin(), out.end());
}
