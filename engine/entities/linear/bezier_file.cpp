// The Bezier curve's record in the drawing file (after the common part), the same in every version:
// closed flags (int32), vertex count n (int32, read unsigned), then n entries of six doubles: x, y, in
// length, in angle, out length, out angle.
#include <cstdint>

#include "database/record_io.h"
#include "entities/linear/bezier.h"
#include "foundation/vz_stream.h"

bool VzDbBezier::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<uint32_t>(s, closedFlags_);
    PutValue<int32_t>(s, vertexCount_);
    for (const VzBezVertex* v = FirstVertex(); v && !s.error; v = v->Next()) {
        PutValue<double>(s, v->x);
        PutValue<double>(s, v->y);
        PutValue<double>(s, v->inLength);
        PutValue<double>(s, v->inAngle);
        PutValue<double>(s, v->outLength);
        PutValue<double>(s, v->outAngle);
    }
    return !s.error;
}

bool VzDbBezier::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    closedFlags_ = GetValue<uint32_t>(s);
    const uint32_t count = GetValue<uint32_t>(s);
    if (s.error)
        return false;
    // The count must be one the rest of the input can hold (and one the curve can count).
    if (count > static_cast<uint32_t>(INT32_MAX) || count > RecordBytesLeft(s) / kGeomVertexSize)
        return FailRecord(s);
    SetClosedFlag(IsClosed());
    if (count < 2)
        flags |= kEntErased;  // kept, but not shown
    for (uint32_t i = 0; i < count && !s.error; ++i) {
        CGePoint p;
        p.x = StreamReadDouble(s);
        p.y = StreamReadDouble(s);
        const double inLength = StreamReadDouble(s);
        const double inAngle = StreamReadDouble(s);
        const double outLength = StreamReadDouble(s);
        const double outAngle = StreamReadDouble(s);
        if (s.error)
            break;
        if (!AddVertex(p, inLength, inAngle, outLength, outAngle))
            return FailRecord(s);
    }
    if (static_cast<uint32_t>(vertexCount_) != count)
        return FailRecord(s);
    return !s.error;
}
