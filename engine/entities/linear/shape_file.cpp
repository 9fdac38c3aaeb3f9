// The shape's record in the drawing file.
//
// After the common part: the number m of live members (32-bit), then m entries of the member's type id
// (16-bit) and its complete record as its own Save writes it, then the base point and the direction point
// (four doubles; only from version 128 on: older records take them from the members' extents).
#include "entities/linear/shape.h"

#include "database/entity_create.h"
#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

// The least a member entry can take in the file (its type id and a little of its common part), so that a
// damaged count is refused before anything is constructed.
constexpr uint64_t kMinEntryBytes = 8;

}  // namespace

bool VzDbShape::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    int32_t live = 0;
    for (const VzDbEntity* m = FirstMember(); m; m = NextMember(m))
        if (!m->IsErased())
            ++live;
    PutValue<int32_t>(s, live);
    for (const VzDbEntity* m = FirstMember(); m && !s.error; m = NextMember(m)) {
        if (m->IsErased())
            continue;
        PutValue<int16_t>(s, m->type);
        m->Save(s);
    }
    const double points[4] = {basePoint.x, basePoint.y, dirPoint.x, dirPoint.y};
    StreamWrite(s, points, sizeof points);
    return !s.error;
}

bool VzDbShape::Load(VzStream& s) {
    ClearMembers();
    if (!LoadBase(s))
        return false;
    const int32_t count = GetValue<int32_t>(s);
    if (s.error || count < 0 || static_cast<uint64_t>(count) > RecordBytesLeft(s) / kMinEntryBytes)
        return FailRecord(s);
    for (int32_t i = 0; i < count; ++i) {
        const int16_t t = GetValue<int16_t>(s);
        if (s.error || !IsMemberType(t))
            return FailRecord(s);
        VzDbEntity* m = ConstructEntity(owner, t);
        if (!m)
            return FailRecord(s);  // a member class this engine does not build
        members_.Append(m);
        if (!m->Load(s) || s.error)
            return FailRecord(s);
    }
    if (RecordVersion(s) >= kVersionBasePoint) {
        basePoint.x = StreamReadDouble(s);
        basePoint.y = StreamReadDouble(s);
        dirPoint.x = StreamReadDouble(s);
        dirPoint.y = StreamReadDouble(s);
    } else {
        Update();
        ResetBasePoint();
    }
    flags |= kEntChanged;
    return !s.error;
}
