// Ordering and merging the places where a break cuts an entity.

#include "editing/break_positions.h"

#include <algorithm>

void SortBreakPositions(std::vector<BreakPosition>& positions, double gap) {
    std::stable_sort(positions.begin(), positions.end(),
                     [](const BreakPosition& a, const BreakPosition& b) { return a.distance < b.distance; });
    if (positions.empty())
        return;
    const BreakPosition last = positions.back();
    std::vector<BreakPosition> kept;
    kept.reserve(positions.size());
    for (const BreakPosition& p : positions) {
        if (!kept.empty() && !(p.distance - kept.back().distance > gap))
            continue;
        kept.push_back(p);
    }
    // The end stays the end: an inner place merged with it gives way (the start alone is no entity).
    if (kept.size() > 1 && kept.back().distance != last.distance)
        kept.back() = last;
    positions = std::move(kept);
}
