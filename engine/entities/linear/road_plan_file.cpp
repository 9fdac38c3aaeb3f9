// The road plan's record in the drawing file.
//
// After the common part: flags (uint32), mark arcs (uint8, 0 or 1), mark size (double), the vertex count
// (int32) and per vertex x, y, radius, transition 1, transition 2 (doubles, 40 bytes). The record has no
// version-dependent fields; curves and chainages are not stored but recomputed after loading.
#include <cmath>

#include "database/record_io.h"
#include "entities/linear/road_plan.h"
#include "foundation/vz_stream.h"

namespace {

constexpr uint64_t kVertexRecordSize = 5 * sizeof(double);

}  // namespace

bool VzDbRPlan::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<uint32_t>(s, rplanFlags);
    PutValue<uint8_t>(s, markArcs ? 1 : 0);
    PutValue<double>(s, markSize);
    PutValue<int32_t>(s, vertexCount);
    for (const VzRPlanRec* v = FirstVertex(); v && !s.error; v = v->Next()) {
        const double values[5] = {v->x, v->y, v->radius, v->transition1, v->transition2};
        StreamWrite(s, values, sizeof values);
    }
    return !s.error;
}

bool VzDbRPlan::Load(VzStream& s) {
    ClearVertices();
    if (!LoadBase(s))
        return false;
    rplanFlags = GetValue<uint32_t>(s);
    markArcs = GetValue<uint8_t>(s) != 0 ? 1 : 0;
    markSize = StreamReadDouble(s);
    const int32_t count = GetValue<int32_t>(s);
    if (s.error)
        return false;
    // The count must be one the rest of the input can hold.
    if (count < 0 || static_cast<uint64_t>(count) > RecordBytesLeft(s) / kVertexRecordSize)
        return FailRecord(s);
    int32_t appended = 0;
    for (int32_t i = 0; i < count && !s.error; ++i) {
        const double x = ReadFiniteOrZero(s);
        const double y = ReadFiniteOrZero(s);
        const double r = ReadFiniteOrZero(s);
        const double l1 = ReadFiniteOrZero(s);
        const double l2 = ReadFiniteOrZero(s);
        if (s.error)
            break;
        if (AddVertex(CGePoint{x, y}, r, l1, l2))
            ++appended;
    }
    if (appended != count)
        return FailRecord(s);
    MarkChanged();
    return !s.error;
}
