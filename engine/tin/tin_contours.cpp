// Contour lines of the surface: the triangles cut at regular heights, the pieces chained into polylines.

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/geometry/item_list.h"
#include "tin/qy_tin.h"
#include "tin/tin_contours.h"

bool CQyTIN::SetIsolineStep(double step) {
    if (!(step > 0) || !std::isfinite(step)) return false;
    isoStep = step;
    return true;
}

bool CQyTIN::SetIsolineMajorEvery(uint32_t n) {
    if (n < 2 || n > 10) return false;
    majorEvery = n;
    return true;
}

bool CQyTIN::SetIsolineZRange(double from, double to) {
    if (from == 0 && to == 0) {
        isoZFrom = isoZTo = 0;
        return true;
    }
    if (!(from >= 0 && from < to) || !std::isfinite(to)) return false;
    isoZFrom = from;
    isoZTo = to;
    return true;
}

void TinAppendIsolineInPieces(CQyList& list, CItemPline* line, uint64_t limit) {
    if (limit < 2) limit = 2;
    if (line->Count() <= limit) {
        list.Append(line);
        return;
    }
    if (line->IsClosed()) line->OpenExplicitly();
    const CGeVertex* v = line->First();
    while (v) {
        auto* piece = new CItemPline();
        piece->carriedValue = line->carriedValue;
        piece->carriedFlag = line->carriedFlag;
        for (uint64_t n = 0; v && n < limit; ++n) {
            piece->AppendVertexCopy(*v);
            if (n + 1 < limit) v = v->Next();
        }
        list.Append(piece);
        // The next piece starts at this one's last vertex; at the end of the line nothing is left.
        if (v && !v->Next()) v = nullptr;
    }
    delete line;
}


size_t CQyTIN::MakeIsolines(TinIsolineProgressFn progress, void* user) {
    isolines.Clear();
    double zlo = zmin, zhi = zmax;
    if (isoZFrom >= 0 && isoZTo > isoZFrom) {
        zlo = std::max(isoZFrom, zlo);
        zhi = std::min(isoZTo, zhi);
    }
    const uint32_t n = majorEvery == 0 ? 1 : majorEvery;
    const double step = isoStep;
    if (!(step > 0) || !std::isfinite(zlo) || !std::isfinite(zhi)) return 0;

    // The levels, from the multiple of n steps at or below the lowest height, by repeated addition. A step
    // too small for the range (or for the heights' precision) is refused rather than looped over forever.
    const double major = n * step;
    double h = std::floor(zlo / major) * major;
    if (!((zhi - h) / step < static_cast<double>(kMaxIsolineLevels))) return 0;
    struct Level {
        double z;
        bool major;
    };
    std::vector<Level> levels;
    bool isMajor = true;
    for (uint32_t k = 0; h <= zhi;) {
        if (h >= zlo) levels.push_back({h, isMajor});
        isMajor = k + 1 == n;
        k = isMajor ? 0 : k + 1;
        const double next = h + step;
        if (next == h) return 0;
        h = next;
    }
    if (levels.empty()) return 0;

    // Each triangle is handed to the levels it spans (bounds included), so that every level sees its
    // triangles in list order without a pass over all of them.
    std::vector<std::vector<const CTinTrian*>> spans(levels.size());
    auto below = [](const Level& l, double z) { return l.z < z; };
    for (auto* o = triangles.GetFirst(); o; o = o->GetNextItem()) {
        auto* t = static_cast<const CTinTrian*>(o);
        // The triangle's own height range: the points are only visited for the triangles that are cut.
        for (auto it = std::lower_bound(levels.begin(), levels.end(), t->zmin, below); it != levels.end() && it->z <= t->zmax; ++it)
            spans[static_cast<size_t>(it - levels.begin())].push_back(t);
    }

    CQyList pieces, chains;
    std::vector<uint64_t> counts;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (progress) progress(levels[i].z, isolines.Count(), this, user);
        for (const CTinTrian* t : spans[i]) {
            CGeLine segment;
            if (t->CutAtLevel(levels[i].z, segment)) pieces.Append(new CItemLine(segment));
        }
        std::vector<const CTinTrian*>().swap(spans[i]);
        if (pieces.IsEmpty()) continue;
        counts.clear();
        ChainAllLinePieces(pieces, 1e-4, chains, &counts);
        size_t c = 0;
        while (auto* chain = static_cast<CItemPline*>(chains.GetFirst())) {
            chains.Detach(chain);
            if (counts[c++] < 2) {
                delete chain;
                continue;
            }
            if (smoothIsolines) {
                auto* fitted = new CItemPline();
                chain->FitQuad(*fitted, chain->IsClosed(), 7);
                fitted->closed = chain->closed;
                delete chain;
                chain = fitted;
            }
            chain->carriedValue = levels[i].z;
            chain->carriedFlag = levels[i].major ? 1 : 0;
            TinAppendIsolineInPieces(isolines, chain, kMaxIsolineVertices);
        }
    }
    return isolines.Count();
}
