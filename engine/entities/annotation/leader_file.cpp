// The leader's record in the drawing file.
//
// Record (after the common part): the dimension style's id, the dimension flags (int32), arrow x, arrow y,
// text x, text y and the landing distance (doubles), in files before version 54 the elevation (double),
// the text (stream string) and the justification byte.
//
// The reader takes texts as long as the setter keeps (not only the 2046 characters of older readers), so
// that every drawing the engine writes loads again.
#include "entities/annotation/leader.h"

#include <cmath>

#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kLeaderVersionEntityElevation = 54;

}  // namespace

bool VzDbLeader::Save(VzStream& s) const {
    if (!SaveDimHead(s))
        return false;
    PutValue<double>(s, arrowPoint_.x);
    PutValue<double>(s, arrowPoint_.y);
    PutValue<double>(s, textPoint_.x);
    PutValue<double>(s, textPoint_.y);
    PutValue<double>(s, landingDistance_);
    StreamWriteString(s, Text());
    PutValue<uint8_t>(s, static_cast<uint8_t>(align_));
    return !s.error;
}

bool VzDbLeader::Load(VzStream& s) {
    if (!LoadDimHead(s))
        return false;
    const int32_t v = RecordVersion(s);
    arrowPoint_.x = StreamReadDouble(s);
    arrowPoint_.y = StreamReadDouble(s);
    textPoint_.x = StreamReadDouble(s);
    textPoint_.y = StreamReadDouble(s);
    // A damaged record cannot give the leader a landing the setter refuses.
    const double distance = StreamReadDouble(s);
    landingDistance_ = distance > 0.0 && std::isfinite(distance) ? distance : 0.0;
    if (v < kLeaderVersionEntityElevation)
        elevation = StreamReadDouble(s);
    std::u16string text;
    if (!StreamReadString(s, text, kMaxTextChars))
        return FailRecord(s);
    VzMText::SetText(text, kMaxTextChars);
    const uint8_t align = GetValue<uint8_t>(s);
    align_ = align <= kMaxAlign ? align : 0;
    SetDimOwnFlag();
    flags |= kEntChanged;
    return !s.error;
}
