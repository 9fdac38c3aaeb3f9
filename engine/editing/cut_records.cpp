// The crossings of a trim or extend and the ranges a trim keeps.

#include "editing/cut_records.h"

#include <algorithm>

#include "database/block.h"
#include "database/entity.h"
#include "database/selection.h"
#include "foundation/geometry/geom_state.h"

// Collects where an edited entity meets the selected edges and works out which ranges a trim
// leaves. Gather appends crossings with their place along the entity, Sort orders them through the
// three-way comparison here, and PlanTrim looks for the pick between neighbouring records.
// PlanTrim does not sort, so Sort has to run before it. Its ranges point into the record storage,
// so adding or sorting records afterwards can leave them wrong.
int CompareIntersectionParam(const VzCutRecord& a, const VzCutRecord& b) {
    if (a.param < b.param)
        return -1;
    if (a.param > b.param)
        return 1;
    return 0;
}

void VzCutRecords::Add(const CGePoint& point, double param) { items_.push_back(VzCutRecord{point.x, point.y, param}); }

void VzCutRecords::Sort() {
    std::stable_sort(items_.begin(), items_.end(),
                     [](const VzCutRecord& a, const VzCutRecord& b) { return CompareIntersectionParam(a, b) < 0; });
}

void VzCutRecords::Gather(const VzDbBlock& block, const VzDbEntity& edited, const VzDbEntity& probe, int flags,
                          const Measure& measure) {
    const GeIntersectionTable& table = GeState().IntersectionTable;
    for (const CQyObject* n = block.selection.Entities().GetFirst(); n; n = n->GetNextItem()) {
        const VzDbEntity* edge = static_cast<const VzEntPtr*>(n)->entity;
        if (!edge || edge == &edited || edge == &probe || edge->IsErased())
            continue;
        // A zero or negative result reads no points, so whatever an earlier intersection left in
        // the table is ignored.
        const int found = probe.Intersect(*edge, flags);
        // The table is read before the next intersection overwrites it.
        const size_t points = std::min<size_t>(found > 0 ? static_cast<size_t>(found) : 0, table.count);
        for (size_t i = 0; i < points && i < GeIntersectionTable::kCapacity; ++i) {
            const CGePoint p = table.points[i];
            double param = 0.0;
            if (measure(p, param))
                Add(p, param);
        }
    }
}

VzTrimPlan PlanTrim(const VzCutRecords& r, double pick, bool closed) {
    VzTrimPlan plan;
    const size_t n = r.Count();
    // Too few records return before Front or Back could be read on an empty list; pick == pick is
    // false only for NaN.
    if (n < (closed ? 2u : 1u) || !(pick == pick))
        return plan;
    if (pick < r.Front().param || pick > r.Back().param) {
        plan.count = 1;
        if (closed)
            plan.ranges[0] = VzKeptRange{&r.Front(), &r.Back(), false};
        else if (pick < r.Front().param)
            plan.ranges[0] = VzKeptRange{&r.Front(), nullptr, false};
        else
            plan.ranges[0] = VzKeptRange{nullptr, &r.Back(), false};
        return plan;
    }
    for (size_t i = 1; i < n; ++i) {
        // With records at 2, 5 and 9 and a pick at 6, i is 2: an open entity keeps start to 5 and
        // 9 to end, a closed one runs from 9 through its start to 5.
        if (!(r[i - 1].param < pick && pick < r[i].param))
            continue;
        if (closed) {
            plan.count = 1;
            plan.ranges[0] = VzKeptRange{&r[i], &r[i - 1], true};
        } else {
            plan.count = 2;
            plan.ranges[0] = VzKeptRange{nullptr, &r[i - 1], false};
            plan.ranges[1] = VzKeptRange{&r[i], nullptr, false};
        }
        return plan;
    }
    return plan;
}
