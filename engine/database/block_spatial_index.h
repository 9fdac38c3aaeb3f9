#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "foundation/geometry/ge_point.h"

class CQyList;
class VzDbEntity;

// A uniform grid over the boxes of a block's entities, so that a pick looks only at the entities whose box
// comes near the pick instead of walking the whole list. The block builds it on demand and keeps it in step:
// an entity added, recomputed or marked changed after the build is "noted" and offered to every query until
// the next build; deleting entities drops the index (it holds plain pointers).
//
// A query offers a superset of the entities whose box (as recorded) meets the query box; the caller still
// applies its own tests to each one, so the answer never depends on the grid's shape.
class VzBlockSpatialIndex {
public:
    // Indexes every entity of the list with its box as it is now. Entities marked changed, entities with a
    // box that is not finite or no extents (size 0) and entities covering very many cells are offered to every
    // query instead.
    void Build(const CQyList& entities);
    // Appends to `out` (not cleared) each entity whose recorded box meets the box (inclusive), every entity
    // offered to every query and every noted entity; each once, in no particular order.
    void Query(const CGeLine& box, std::vector<VzDbEntity*>& out);
    // Notes an entity whose box or geometry may differ from the recorded one (or a new entity).
    void Note(VzDbEntity* entity) { noted_.insert(entity); }
    size_t NotedCount() const { return noted_.size(); }
    size_t ItemCount() const { return items_.size(); }

private:
    struct Item {
        VzDbEntity* entity;
        CGeLine box;
    };
    // The cell range a box covers, clamped to the grid.
    void CellRange(const CGeLine& box, uint32_t& c1, uint32_t& r1, uint32_t& c2, uint32_t& r2) const;

    std::vector<Item> items_;
    std::vector<uint32_t> always_;     // items offered to every query
    CGeLine bounds_{};
    double cellW_ = 1.0;
    double cellH_ = 1.0;
    uint32_t cols_ = 0;
    uint32_t rows_ = 0;
    std::vector<uint32_t> cellStart_;  // cell c holds cellItems_[cellStart_[c] .. cellStart_[c + 1])
    std::vector<uint32_t> cellItems_;
    std::vector<uint32_t> seen_;       // per item: the query stamp that last offered it
    uint32_t queryStamp_ = 0;
    std::unordered_set<VzDbEntity*> noted_;
};
