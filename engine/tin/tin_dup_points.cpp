#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "tin/qy_tin.h"

namespace {

struct DupCellKey {
    int64_t cx, cy;
    bool operator==(const DupCellKey& o) const { return cx == o.cx && cy == o.cy; }
};

struct DupCellHash {
    size_t operator()(const DupCellKey& k) const {
        return std::hash<int64_t>()(k.cx * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(k.cy));
    }
};

}  // namespace

// Every point lying within the tolerance of an earlier point that stays, in x and in y (bounds included),
// is removed; a point removed itself removes nothing. The points are bucketed in square cells of the
// tolerance so that each is compared with its neighbours only.
size_t CQyTIN::DeleteDupPoints(double tolerance, TinProgressFn progress, void* user) {
    std::vector<CTinPoint*> list;
    list.reserve(points.Count());
    for (auto* o = points.GetFirst(); o; o = o->GetNextItem()) list.push_back(static_cast<CTinPoint*>(o));
    if (progress) progress(0, list.size(), user);
    const double t = (tolerance > 0 && std::isfinite(tolerance)) ? tolerance : 0;

    double extent = 0;
    for (const CTinPoint* p : list)
        if (std::isfinite(p->x) && std::isfinite(p->y)) extent = std::max({extent, std::fabs(p->x), std::fabs(p->y)});
    // Cells no smaller than the tolerance and few enough that their numbers fit 64 bits.
    const double cell = std::max({t, extent / 1e15, 1e-300});
    std::unordered_map<DupCellKey, std::vector<uint32_t>, DupCellHash> cells;
    cells.reserve(list.size());
    auto keyOf = [&](const CTinPoint* p) {
        return DupCellKey{static_cast<int64_t>(std::floor(p->x / cell)), static_cast<int64_t>(std::floor(p->y / cell))};
    };
    for (size_t i = 0; i < list.size(); ++i)
        if (std::isfinite(list[i]->x) && std::isfinite(list[i]->y)) cells[keyOf(list[i])].push_back(static_cast<uint32_t>(i));

    std::vector<uint8_t> removed(list.size(), 0);
    size_t count = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (progress) progress(1, 0, user);
        const CTinPoint* p = list[i];
        if (removed[i] || !std::isfinite(p->x) || !std::isfinite(p->y)) continue;
        const DupCellKey k = keyOf(p);
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy) {
                auto it = cells.find({k.cx + dx, k.cy + dy});
                if (it == cells.end()) continue;
                for (uint32_t j : it->second) {
                    if (j <= i || removed[j]) continue;
                    const CTinPoint* q = list[j];
                    if (p->x - t <= q->x && q->x <= p->x + t && p->y - t <= q->y && q->y <= p->y + t) {
                        removed[j] = 1;
                        ++count;
                    }
                }
            }
    }
    if (count == 0) return 0;
    EndStepMode();
    for (size_t i = 0; i < list.size(); ++i)
        if (removed[i]) list[i]->key = kTinDeleteMark;
    for (uint64_t i = 0; i < boundaryCount; ++i)
        if (boundary[i]->key == kTinDeleteMark) {
            DropBoundary();
            break;
        }
    if (!triangles.IsEmpty()) DeleteTrianglesOfMarkedPoints();
    points.RemoveById(kTinDeleteMark);
    return count;
}
