// The file record of a fill style, written after the common table record.

#include "database/drawing.h"
#include "database/filling.h"
#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

// Format versions where the record's layout changed.
constexpr int32_t kVersionFamilyReserve = 27;   // families grow from 6 to 8 doubles; rotate flag and reserve
constexpr int32_t kVersionAllKindsLines = 153;  // every kind carries its families (before: only kind 101)

constexpr int kReservedPerFamily = 5;
constexpr int kOldReservedPerFamily = 3;
constexpr int kReservedAfterFlag = 2;

void SkipDoubles(VzStream& s, int n) {
    for (int i = 0; i < n; ++i)
        StreamReadDouble(s);
}

}  // namespace

bool VzDbFilling::Save(VzStream& s) const {
    if (!SaveCommon(s))
        return false;
    PutValue<int32_t>(s, styleKind);
    PutValue<int8_t>(s, static_cast<int8_t>(kFamilies));
    for (size_t i = 0; i < kFamilies; ++i) {
        PutValue<uint8_t>(s, familyOn[i] ? 1 : 0);
        PutValue<double>(s, spacing[i]);
        PutValue<double>(s, angle[i]);
        PutValue<double>(s, offset[i]);
        for (int r = 0; r < kReservedPerFamily; ++r)
            PutValue<double>(s, 0.0);
    }
    PutValue<uint8_t>(s, rotateWithEntity ? 1 : 0);
    for (int r = 0; r < kReservedAfterFlag; ++r)
        PutValue<double>(s, 0.0);
    return !s.error;
}

bool VzDbFilling::Load(VzStream& s) {
    if (!LoadCommon(s))
        return false;
    if (VzDrawing* d = GetDrawing(); d && d->highestIdRead < key)
        d->highestIdRead = key;
    const int32_t kind = GetValue<int32_t>(s);
    if (s.error)
        return false;
    const int32_t version = RecordVersion(s);
    // Older files carry line data only for kind 101; the others keep the defaults of their kind.
    if (version < kVersionAllKindsLines && kind != kVzFillOldLines) {
        styleKind = kind;
        SetLines(DefaultLines(kind));
        return true;
    }
    const bool hasReserve = version >= kVersionFamilyReserve;
    const int8_t count = GetValue<int8_t>(s);
    // A writer never gives a negative count: the record is damaged.
    if (s.error || count < 0)
        return FailRecord(s);
    // The values are taken in only once the whole record has read, so a damaged record changes nothing.
    // Families the record lacks keep the defaults of its kind.
    Lines read = DefaultLines(kind);
    for (int i = 0; i < count && !s.error; ++i) {
        const uint8_t on = GetValue<uint8_t>(s) != 0 ? 1 : 0;
        const double familySpacing = StreamReadDouble(s);
        const double familyAngle = StreamReadDouble(s);
        const double familyOffset = StreamReadDouble(s);
        SkipDoubles(s, hasReserve ? kReservedPerFamily : kOldReservedPerFamily);
        // A record of more families than a style holds: the extra ones are read past and dropped.
        if (i >= kFamilies)
            continue;
        read.familyOn[i] = on;
        read.spacing[i] = familySpacing;
        read.angle[i] = familyAngle;
        read.offset[i] = familyOffset;
    }
    if (hasReserve) {
        read.rotateWithEntity = GetValue<uint8_t>(s) != 0 ? 1 : 0;
        SkipDoubles(s, kReservedAfterFlag);
    }
    if (s.error)
        return false;
    styleKind = kind;
    SetLines(read);
    return true;
}
