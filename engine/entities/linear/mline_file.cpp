// The multiline's record in the drawing file.
//
// After the common part: the style's object id (8 bytes), the flags (uint32), the fit kind and the
// justification (one signed byte each), the scale (double), from version 58 on a reserved double, the
// vertex count (int32) and per vertex x, y, z and, from version 58 on, the bulge (doubles).
#include <cmath>

#include "database/drawing.h"
#include "database/mline_style.h"
#include "database/record_io.h"
#include "entities/linear/mline.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionBulges = 58;  // the reserved double and the vertex bulges

}  // namespace

bool VzDbMline::Save(VzStream& s) const {
    // The record must name a style. A multiline without one names the drawing's standard style (or its
    // first one), which it takes when read back; a drawing without any multiline style cannot be written.
    const VzDbMlineStyle* style = GetStyle();
    if (const VzDrawing* drawing = GetDrawing(); !style && drawing) {
        style = drawing->MlineStyles().FindStandard();
        if (!style)
            style = drawing->MlineStyles().FirstStyle();
    }
    if (!style)
        return FailRecord(s);
    if (!SaveBase(s))
        return false;
    style->WriteId(s);
    PutValue<uint32_t>(s, mlineFlags);
    PutValue<int8_t>(s, static_cast<int8_t>(fit));
    PutValue<int8_t>(s, static_cast<int8_t>(justification));
    PutValue<double>(s, scale);
    PutValue<double>(s, reserved);
    PutValue<int32_t>(s, vertexCount);
    for (const VzVertex* v = FirstVertex(); v; v = v->Next()) {
        PutValue<double>(s, v->x);
        PutValue<double>(s, v->y);
        PutValue<double>(s, v->z);
        PutValue<double>(s, v->bulge);
    }
    return !s.error;
}

bool VzDbMline::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t version = RecordVersion(s);
    uint64_t styleId = 0;
    if (!ReadObjectId(styleId, s))
        return FailRecord(s);
    VzDrawing* drawing = GetDrawing();
    auto* style = drawing ? static_cast<VzDbMlineStyle*>(drawing->MlineStyles().FindRecordById(styleId)) : nullptr;
    if (!style)
        return FailRecord(s);
    SetStyle(style);
    mlineFlags = GetValue<uint32_t>(s);
    SetClosedFlag(IsClosed());
    fit = GetValue<int8_t>(s);
    justification = GetValue<int8_t>(s);
    scale = StreamReadDouble(s);
    reserved = version >= kVersionBulges ? StreamReadDouble(s) : 0.0;
    const int32_t count = GetValue<int32_t>(s);
    if (s.error)
        return false;
    const bool bulges = version >= kVersionBulges;
    const uint64_t perVertex = bulges ? 32 : 24;
    // The count must be one the rest of the input can hold.
    if (count < 0 || static_cast<uint64_t>(count) > RecordBytesLeft(s) / perVertex)
        return FailRecord(s);
    ClearVertices();
    for (int32_t i = 0; i < count && !s.error; ++i) {
        CGePoint p;
        p.x = StreamReadDouble(s);
        p.y = StreamReadDouble(s);
        const double z = StreamReadDouble(s);
        const double bulge = bulges ? StreamReadDouble(s) : 0.0;
        if (s.error)
            break;
        VzVertex* v = AddVertex(p, bulge);
        if (!v)
            break;
        v->z = z;
    }
    if (vertexCount != count)
        return FailRecord(s);
    MarkChanged();
    return !s.error;
}
