// The common part of every entity record in the drawing file.

#include <cstring>
#include <new>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/filling.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

// The flags that tell the entity's state in this session, not the drawing: selection, pick and copy marks,
// and the mark that its derived data needs recomputing. They are never written, and a record read has them
// clear but for the recompute mark: its derived data is not in the file.
constexpr uint32_t kEntSessionFlags = kEntSelState | kEntSelected | kEntPickMark | kEntCopied | kEntChanged;

}  // namespace

bool VzDbEntity::SaveBase(VzStream& s) const {
    const bool inBlock = owner != nullptr;
    WriteObjectId(key, s);
    WriteObjectId(inBlock && layer_ ? layer_->key : 0, s);
    WriteObjectId(inBlock && linetype_ ? linetype_->key : 0, s);
    PutValue<uint32_t>(s, color);
    PutValue<float>(s, ltScale);
    const bool withXData = (flags & kEntHasXData) && xdata;
    uint32_t written = flags & ~kEntSessionFlags;
    if (!withXData)
        written &= ~kEntHasXData;
    PutValue<uint32_t>(s, written);
    PutValue<int16_t>(s, lineWeight);
    PutValue<double>(s, elevation);
    PutValue<int16_t>(s, -1);
    WriteObjectId(filling_ ? filling_->key : 0, s);
    PutValue<uint32_t>(s, fillColor);
    PutValue<uint8_t>(s, fillAlpha);
    PutValue<int32_t>(s, userKey);
    if (withXData) {
        PutValue<uint16_t>(s, xdata->id);
        PutValue<uint16_t>(s, xdata->value);
        PutValue<uint32_t>(s, xdata->length);
        StreamWrite(s, xdata->data.get(), xdata->length);
    }
    if (s.error)
        return false;
    PutValue<int32_t>(s, kRecordEndMarker);
    return !s.error;
}

bool VzDbEntity::LoadXData(VzStream& s, int32_t version) {
    uint16_t id = VzXData::kIdOldBytes;
    uint16_t value = 0;
    if (version >= 131) {
        id = GetValue<uint16_t>(s);
        value = GetValue<uint16_t>(s);
    }
    const uint32_t length = GetValue<uint32_t>(s);
    if (s.error)
        return false;
    const uint64_t stored = version >= 131 ? length : uint64_t(length) + 2;
    if (length < 1 || length > VzXData::kMaxLength || stored > RecordBytesLeft(s))
        return FailRecord(s);
    if (version < 131) {
        // Two leading bytes of the old form are dropped.
        uint8_t skipped[2];
        if (!StreamRead(s, skipped, sizeof skipped))
            return FailRecord(s);
    }
    if (!SetXData(id, value, length))
        return FailRecord(s);
    if (!StreamRead(s, xdata->data.get(), length)) {
        FreeXData();
        return FailRecord(s);
    }
    return true;
}

bool VzDbEntity::LoadBase(VzStream& s) {
    const int32_t v = RecordVersion(s);
    VzDrawing* drawing = GetDrawing();
    FreeXData();

    // 1. The id read replaces the one the block gave.
    uint64_t id = 0;
    ReadObjectId(id, s);
    if (s.error)
        return false;
    if (id != key) {
        const uint64_t old = key;
        key = id;
        if (listed_ && owner)
            owner->OnEntityIdChanged(this, old);
    }
    if (drawing && drawing->highestIdRead < id)
        drawing->highestIdRead = id;

    // 2-8.
    uint64_t layerId = 0;
    uint64_t linetypeId = 0;
    ReadObjectId(layerId, s);
    ReadObjectId(linetypeId, s);
    color = GetValue<uint32_t>(s);
    ltScale = StreamReadFloat(s);
    uint32_t readFlags = v >= 41 ? GetValue<uint32_t>(s) : static_cast<uint32_t>(static_cast<int32_t>(GetValue<int16_t>(s)));
    if (v < 58)
        readFlags &= ~kEntOld58;
    // The extended-data bit is set again below when the data is really read.
    const bool xdataFollows = (readFlags & kEntHasXData) != 0;
    flags = readFlags & ~kEntHasXData;
    lineWeight = GetValue<int16_t>(s);
    if (v < 100 && (flags & kEntFilled))
        GetValue<int32_t>(s);
    // 9-14.
    if (v >= 54)
        elevation = StreamReadDouble(s);
    if (v >= 104)
        GetValue<int16_t>(s);
    uint64_t fillingId = 0;
    if (v >= 106) {
        ReadObjectId(fillingId, s);
        fillColor = GetValue<uint32_t>(s);
        fillAlpha = GetValue<uint8_t>(s);
    }
    if (v >= 63 && v <= 99)
        GetValue<uint8_t>(s);
    // 15-18.
    SetKey(GetValue<int32_t>(s));
    if (v == 51 && (flags & kEntOldBlock51)) {
        uint8_t skipped[16];
        StreamRead(s, skipped, sizeof skipped);
    }
    if (s.error)
        return false;
    if (v >= 51 && xdataFollows && !LoadXData(s, v))
        return false;
    if (v >= 41 && v <= 53) {
        double skipped[3];
        StreamRead(s, skipped, sizeof skipped);
    }
    flags = (flags & ~kEntSessionFlags) | kEntChanged;

    // Table records by the ids read.
    if (drawing) {
        auto* layer = static_cast<VzDbLayer*>(drawing->Layers().FindRecordById(layerId));
        SetLayer(layer ? layer : drawing->Layers().FirstLayer());
        auto* linetype = static_cast<VzDbLinetype*>(drawing->Linetypes().FindRecordById(linetypeId));
        SetLinetype(linetype ? linetype : drawing->Linetypes().FindContinuous());
    } else {
        SetLayer(nullptr);
        SetLinetype(nullptr);
    }
    if (v < 106) {
        fillColor = color;
        flags &= ~kEntFilled;
        fillAlpha = 255;
    } else if (drawing) {
        auto* filling = static_cast<VzDbFilling*>(drawing->Fillings().FindRecordById(fillingId));
        SetFilling(filling ? filling : drawing->Fillings().NoneStyle());
        if (fillAlpha != 0)
            drawing->transparencyPresent = 1;
    }

    if (s.error)
        return false;
    if (v >= 100)
        GetValue<int32_t>(s);  // end marker; its value is not checked
    return !s.error;
}
