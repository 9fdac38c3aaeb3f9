// Clean-up over a block's entity list: erasing tiny curves and removing lines that overlap other lines.
// Both only erase or move line ends (undoable); the deletion for good is left to the purge.

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "database/block.h"
#include "database/entity.h"
#include "database/layer.h"
#include "entities/linear/line.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/live_registry.h"

bool VzDbEntity::IsShorterThan(double length) const {
    switch (type) {
    case kEntTypeLine:
    case kEntTypePolyline:
    case kEntTypeCircle:
    case kEntTypeArc:
    case kEntTypeEllipse:
        break;
    default:
        return false;
    }
    if (flags & (kEntErased | kEntHidden))
        return false;
    if (layer_ && !layer_->IsOn())
        return false;
    return extentsSize < length;
}

size_t VzDbBlock::EraseShortCurves(double length, bool selectionOnly) {
    std::vector<VzDbEntity*> doomed;
    if (selectionOnly) {
        for (CQyObject* node = selection.Entities().GetFirst(); node; node = node->GetNextItem()) {
            VzDbEntity* e = static_cast<VzEntPtr*>(node)->entity;
            if (IsMember(e) && e->IsShorterThan(length))
                doomed.push_back(e);
        }
    } else {
        for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
            auto* e = static_cast<VzDbEntity*>(item);
            if (e->IsShorterThan(length))
                doomed.push_back(e);
        }
    }
    // Gathered first: the erase event's handler may change the list or the selection.
    size_t count = 0;
    for (VzDbEntity* e : doomed) {
        if (LiveObjects().IsLive(e, VzLiveKind::Entity) && IsMember(e) && e->SetErased(true))
            ++count;
    }
    return count;
}

// ---- overlapping lines ----

namespace {

bool Alive(const VzDbBlock& block, const VzDbEntity* e) {
    return LiveObjects().IsLive(e, VzLiveKind::Entity) && block.IsMember(e) && !e->IsErased();
}

// Line A put in its own frame: its start at the origin, its end on the positive x axis.
struct LineFrame {
    CGePoint start;
    double cos = 1.0;
    double sin = 0.0;
    double length = 0.0;

    explicit LineFrame(const CGeLine& s) : start{s.x1, s.y1} {
        const double dx = s.x2 - s.x1;
        const double dy = s.y2 - s.y1;
        length = std::hypot(dx, dy);
        if (length > 0.0) {
            cos = dx / length;
            sin = dy / length;
        }
    }
    double Along(const CGePoint& p) const { return (p.x - start.x) * cos + (p.y - start.y) * sin; }
    // Distance from A's infinite line (from A's point for a zero-length A).
    double Across(const CGePoint& p) const {
        if (length == 0.0)
            return std::hypot(p.x - start.x, p.y - start.y);
        return std::fabs(-(p.x - start.x) * sin + (p.y - start.y) * cos);
    }
};

enum class PairOutcome { None, ErasedB, ErasedA, ClippedB };

// The overlap test of one pair (A before B in list order).
PairOutcome TestPair(VzDbLine& a, const LineFrame& f, VzDbLine& b, double tol) {
    if (!BoxesMeet(a.extents, b.extents))
        return PairOutcome::None;
    const CGePoint b1 = b.Start();
    const CGePoint b2 = b.End();
    if (!(f.Across(b1) < tol) || !(f.Across(b2) < tol))
        return PairOutcome::None;
    const double u1 = f.Along(b1);
    const double u2 = f.Along(b2);
    const double lo = std::min(u1, u2);
    const double hi = std::max(u1, u2);
    if (hi < 0.0 || lo > f.length)
        return PairOutcome::None;
    if (lo > -tol && hi < f.length + tol)
        return b.SetErased(true) ? PairOutcome::ErasedB : PairOutcome::None;
    if (0.0 > lo - tol && f.length < hi + tol)
        return a.SetErased(true) ? PairOutcome::ErasedA : PairOutcome::None;
    // In part: B is clipped to what lies beyond A, its end inside A moved to A's end it passes, so that the
    // two only touch and together still cover what they covered.
    const bool loIsStart = u1 <= u2;  // B's end with the abscissa lo
    bool moved = false;
    if (lo < f.length && f.length < hi) {
        const CGePoint target = a.End();
        moved = loIsStart ? b.SetStart(target) : b.SetEnd(target);
    } else if (lo < 0.0 && 0.0 < hi) {
        const CGePoint target = a.Start();
        moved = loIsStart ? b.SetEnd(target) : b.SetStart(target);
    }
    if (!moved)
        return PairOutcome::None;
    b.Update();  // later pairs test its new box
    return PairOutcome::ClippedB;
}

}  // namespace

bool VzDbBlock::DeleteOverlappingLines(double tolerance, size_t& erased, size_t& clipped) {
    erased = 0;
    clipped = 0;
    if (!(tolerance >= 0.0))
        return false;
    std::vector<VzDbLine*> lines;
    for (CQyObject* item = entities_.GetFirst(); item; item = item->GetNextItem()) {
        auto* e = static_cast<VzDbEntity*>(item);
        if (e->type == kEntTypeLine && !e->IsErased())
            lines.push_back(static_cast<VzDbLine*>(e));
    }
    std::vector<CGeLine> boxes;
    boxes.reserve(lines.size());
    for (VzDbLine* line : lines) {
        if (line->IsChanged())
            line->Update();
        boxes.push_back(line->extents);
    }

    // The lines each line is to be tested against, by their number in `lines` (later ones only). Null: all
    // later lines.
    std::vector<std::vector<uint32_t>> cellMembers;
    std::vector<std::vector<uint32_t>> cellsOf;
    bool useGrid = false;
    if (entityCount_ > overlapGridAbove) {
        // The grid covers the extents: bring them up to date when a line lies outside them.
        const CGeLine box = GetDisplayExtents();
        for (const VzDbLine* line : lines) {
            const CGeLine& x = line->extents;
            if (x.x1 < box.x1 || x.y1 < box.y1 || x.x2 > box.x2 || x.y2 > box.y2) {
                UpdateExtents(nullptr);
                break;
            }
        }
        auto isLine = [](VzDbEntity* e, void*, int32_t) { return e->type == kEntTypeLine; };
        if (BuildEntityGrid(kVzGridTouching, isLine, nullptr, nullptr, nullptr, nullptr, nullptr)) {
            std::unordered_map<const VzDbEntity*, uint32_t> number;
            number.reserve(lines.size());
            for (uint32_t i = 0; i < lines.size(); ++i)
                number.emplace(lines[i], i);
            cellMembers.resize(entityGrid.cellCount);
            cellsOf.resize(lines.size());
            for (uint64_t c = 0; c < entityGrid.cellCount; ++c) {
                const VzGridCell& cell = entityGrid.cells[c];
                for (uint64_t k = 0; k < cell.count; ++k) {
                    const auto it = number.find(cell.entities[k]);
                    if (it == number.end())
                        continue;
                    cellMembers[c].push_back(it->second);
                    cellsOf[it->second].push_back(static_cast<uint32_t>(c));
                }
            }
            useGrid = true;
        }
        FreeEntityGrid();
    }

    std::vector<uint32_t> candidates;
    for (uint32_t i = 0; i < lines.size(); ++i) {
        VzDbLine* a = lines[i];
        if (!Alive(*this, a))
            continue;
        const LineFrame frame(a->seg);
        // The later lines sharing a cell with A, in list order: straight from the cell's list (kept in list
        // order) when A lies in one cell, as most lines do, else gathered from its cells and sorted.
        const std::vector<uint32_t>* source = nullptr;
        size_t offset = 0;
        size_t n = lines.size() - i - 1;
        if (useGrid) {
            if (cellsOf[i].size() == 1) {
                source = &cellMembers[cellsOf[i][0]];
                offset = static_cast<size_t>(std::upper_bound(source->begin(), source->end(), i) - source->begin());
                n = source->size() - offset;
            } else {
                candidates.clear();
                // Only lines whose box meets A's: no other box can change before it is visited.
                for (uint32_t c : cellsOf[i]) {
                    const std::vector<uint32_t>& members = cellMembers[c];
                    for (auto it = std::upper_bound(members.begin(), members.end(), i); it != members.end(); ++it)
                        if (BoxesMeet(boxes[i], boxes[*it]))
                            candidates.push_back(*it);
                }
                std::sort(candidates.begin(), candidates.end());
                candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
                source = &candidates;
                n = candidates.size();
            }
        }
        for (size_t k = 0; k < n; ++k) {
            const uint32_t j = source ? (*source)[offset + k] : static_cast<uint32_t>(i + 1 + k);
            // The boxes are read from one array first: most pairs a cell offers end at this test.
            if (!BoxesMeet(boxes[i], boxes[j]))
                continue;
            VzDbLine* b = lines[j];
            if (!Alive(*this, b))
                continue;
            const PairOutcome outcome = TestPair(*a, frame, *b, tolerance);
            if (outcome == PairOutcome::ErasedB) {
                ++erased;
            } else if (outcome == PairOutcome::ErasedA) {
                ++erased;
                break;
            } else if (outcome == PairOutcome::ClippedB) {
                // B only shrank: the cells it was sorted into still hold every line it can meet.
                ++clipped;
                boxes[j] = b->extents;
            }
            if (!Alive(*this, a))
                break;  // the host's handler of an event took A away
        }
    }
    return erased != 0 || clipped != 0;
}
