#pragma once

// The crossings a trim or an extend works with: where the edited entity meets the selected edges, each with
// its place along the entity, and which ranges of the entity a trim keeps.

#include <cstddef>
#include <functional>
#include <vector>

#include "foundation/geometry/ge_point.h"

class VzDbBlock;
class VzDbEntity;

// One crossing of the edited entity with an edge: the point as the intersection reported it and its place
// along the edited entity (what the place measures depends on the entity's kind).
struct VzCutRecord {
    double x = 0.0;
    double y = 0.0;
    double param = 0.0;

    CGePoint Point() const { return CGePoint{x, y}; }
};

// -1 when a lies before b along the entity, 1 after, 0 at the same place.
int CompareIntersectionParam(const VzCutRecord& a, const VzCutRecord& b);

// The crossings of one edit. Every crossing counts: leaving some out would let a pick fall past the last one
// kept and remove a piece the user did not point at. (Each edge gives at most the intersection table's
// capacity of points.)
class VzCutRecords {
public:
    VzCutRecords() { items_.reserve(kUsual); }

    // Measures a crossing: false leaves the point out, else `param` receives its place.
    using Measure = std::function<bool(const CGePoint& point, double& param)>;

    void Add(const CGePoint& point, double param);
    // Orders the records by their place (records at the same place keep the order they were found in).
    void Sort();
    // Intersects `probe` with every selected entity of the block other than `edited` (erased ones
    // skipped), in selection order, and appends each crossing the measure accepts, in the order the
    // intersection reports them.
    void Gather(const VzDbBlock& block, const VzDbEntity& edited, const VzDbEntity& probe, int flags,
                const Measure& measure);

    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const VzCutRecord& operator[](size_t i) const { return items_[i]; }
    const VzCutRecord& Front() const { return items_.front(); }
    const VzCutRecord& Back() const { return items_.back(); }
    // The records as found, for a measure that places them all at once.
    std::vector<VzCutRecord>& Items() { return items_; }

private:
    // Room for the crossings of an ordinary edit without growing.
    static constexpr size_t kUsual = 64;
    std::vector<VzCutRecord> items_;
};

// One range a trim keeps. A null end stands for the entity's own start (`from`) or end (`to`); a range of a
// closed entity that `wraps` runs from `from` on through the entity's start point round to `to`.
struct VzKeptRange {
    const VzCutRecord* from = nullptr;
    const VzCutRecord* to = nullptr;
    bool wraps = false;
};

// What a trim keeps of the entity around the pick's place.
struct VzTrimPlan {
    size_t count = 0;  // 0: nothing to trim
    VzKeptRange ranges[2];
};

// Open entities keep what lies outside the two records around the pick (or outside the record nearest a
// pick beyond the first or last one) and need one record; closed ones keep one range and need two. A pick
// exactly at a record's place leaves nothing to trim.
VzTrimPlan PlanTrim(const VzCutRecords& records, double pick, bool closed);
