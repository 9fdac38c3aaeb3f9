#include "database/block_spatial_index.h"

#include <algorithm>
#include <cmath>

#include "database/entity.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/qy_list.h"

namespace {

// An entity covering more cells than this is offered to every query rather than stored in each cell.
constexpr uint64_t kMaxCellsPerItem = 64;
// Grid side limit (cells per row and per column).
constexpr uint32_t kMaxSide = 4096;

// Extents never computed: no size and the box still all zero (a point has no size but a box at itself).
bool NoExtents(const VzDbEntity& e) {
    const CGeLine& b = e.extents;
    return !(e.extentsSize > 0.0) && b.x1 == 0.0 && b.y1 == 0.0 && b.x2 == 0.0 && b.y2 == 0.0;
}

bool Meets(const CGeLine& a, const CGeLine& b) {
    return a.x1 <= b.x2 && a.x2 >= b.x1 && a.y1 <= b.y2 && a.y2 >= b.y1;
}

}  // namespace

void VzBlockSpatialIndex::CellRange(const CGeLine& box, uint32_t& c1, uint32_t& r1, uint32_t& c2,
                                    uint32_t& r2) const {
    auto clampIndex = [](double v, uint32_t n) -> uint32_t {
        if (!(v > 0.0))
            return 0;
        if (v >= static_cast<double>(n - 1))
            return n - 1;
        return static_cast<uint32_t>(v);
    };
    c1 = clampIndex((box.x1 - bounds_.x1) / cellW_, cols_);
    c2 = clampIndex((box.x2 - bounds_.x1) / cellW_, cols_);
    r1 = clampIndex((box.y1 - bounds_.y1) / cellH_, rows_);
    r2 = clampIndex((box.y2 - bounds_.y1) / cellH_, rows_);
}

void VzBlockSpatialIndex::Build(const CQyList& entities) {
    items_.clear();
    always_.clear();
    noted_.clear();
    cellStart_.clear();
    cellItems_.clear();
    bool first = true;
    for (CQyObject* it = entities.GetFirst(); it; it = it->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(it);
        CGeLine b = e->extents;
        // A box given with its corners swapped still stands for the area between them.
        if (b.x1 > b.x2)
            std::swap(b.x1, b.x2);
        if (b.y1 > b.y2)
            std::swap(b.y1, b.y2);
        items_.push_back(Item{e, b});
        if (e->IsChanged() || !b.IsFinite() || NoExtents(*e))
            continue;
        BoxGather(bounds_, b, first);
    }
    if (first)
        bounds_ = CGeLine{0.0, 0.0, 1.0, 1.0};
    const double w = bounds_.x2 - bounds_.x1;
    const double h = bounds_.y2 - bounds_.y1;
    // About one entity per cell, the cells as square as the bounds allow.
    const double n = std::max<double>(1.0, static_cast<double>(items_.size()));
    const double aspect = (w > 0.0 && h > 0.0) ? w / h : 1.0;
    double side = std::sqrt(n);
    cols_ = static_cast<uint32_t>(std::clamp(std::ceil(side * std::sqrt(aspect)), 1.0, double(kMaxSide)));
    rows_ = static_cast<uint32_t>(std::clamp(std::ceil(n / cols_), 1.0, double(kMaxSide)));
    if (!(w > 0.0))
        cols_ = 1;
    if (!(h > 0.0))
        rows_ = 1;
    cellW_ = w > 0.0 ? w / cols_ : 1.0;
    cellH_ = h > 0.0 ? h / rows_ : 1.0;

    // Two passes: count per cell, then fill (compressed rows).
    const size_t cellCount = size_t(cols_) * rows_;
    cellStart_.assign(cellCount + 1, 0);
    std::vector<uint8_t> placed(items_.size(), 0);
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        // Construction lines reach beyond any box: their extents hold only the base point. An entity whose
        // extents were never computed may lie anywhere.
        if (item.entity->IsChanged() || !item.box.IsFinite() || item.entity->type == kEntTypeXline ||
            NoExtents(*item.entity)) {
            always_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        uint32_t c1, r1, c2, r2;
        CellRange(item.box, c1, r1, c2, r2);
        if (uint64_t(c2 - c1 + 1) * (r2 - r1 + 1) > kMaxCellsPerItem) {
            always_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        placed[i] = 1;
        for (uint32_t r = r1; r <= r2; ++r)
            for (uint32_t c = c1; c <= c2; ++c)
                ++cellStart_[size_t(r) * cols_ + c + 1];
    }
    for (size_t c = 0; c < cellCount; ++c)
        cellStart_[c + 1] += cellStart_[c];
    cellItems_.resize(cellStart_[cellCount]);
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!placed[i])
            continue;
        uint32_t c1, r1, c2, r2;
        CellRange(items_[i].box, c1, r1, c2, r2);
        for (uint32_t r = r1; r <= r2; ++r)
            for (uint32_t c = c1; c <= c2; ++c)
                cellItems_[fill[size_t(r) * cols_ + c]++] = static_cast<uint32_t>(i);
    }
    seen_.assign(items_.size(), 0);
    queryStamp_ = 0;
}

void VzBlockSpatialIndex::Query(const CGeLine& box, std::vector<VzDbEntity*>& out) {
    if (++queryStamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        queryStamp_ = 1;
    }
    const bool anyNoted = !noted_.empty();
    auto offer = [&](uint32_t i) {
        if (seen_[i] == queryStamp_)
            return;
        seen_[i] = queryStamp_;
        // A noted entity comes from the noted set with whatever box it has now.
        if (anyNoted && noted_.count(items_[i].entity))
            return;
        out.push_back(items_[i].entity);
    };
    for (uint32_t i : always_)
        offer(i);
    if (box.IsFinite() && Meets(box, bounds_) && !cellItems_.empty()) {
        uint32_t c1, r1, c2, r2;
        CellRange(box, c1, r1, c2, r2);
        for (uint32_t r = r1; r <= r2; ++r) {
            for (uint32_t c = c1; c <= c2; ++c) {
                const size_t cell = size_t(r) * cols_ + c;
                for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                    const uint32_t i = cellItems_[k];
                    if (seen_[i] != queryStamp_ && Meets(items_[i].box, box))
                        offer(i);
                }
            }
        }
    }
    for (VzDbEntity* e : noted_)
        out.push_back(e);
}
