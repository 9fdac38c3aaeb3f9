// The viewport's record in the drawing file.
//
// Current record (after the common part): left, bottom, right, top, view centre x, view centre y, view
// scale, view angle (doubles), the border byte, the layer entry count (int32) and the entries, 27 bytes
// each: layer id (int64), on (byte), colour, fill colour (int32), linetype id (int64; 0 for none), line
// weight (int16).
//
// Older records: before version 54 the view is stored as an object id and a model window (version 31: its
// centre and height), the scale following from the window's height and the rectangle's; before version 159
// the border byte is absent (border on); before version 65 the entries are bare object ids.
#include "entities/layout/viewport.h"

#include <algorithm>
#include <cmath>

#include "database/drawing.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionViewScale = 54;
constexpr int32_t kVersionCentreAndHeight = 31;
constexpr int32_t kVersionLayerEntries = 65;
constexpr int32_t kVersionBorderByte = 159;
constexpr uint64_t kLayerEntryBytes = 27;

}  // namespace

bool VzDbViewport::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<double>(s, left_);
    PutValue<double>(s, bottom_);
    PutValue<double>(s, right_);
    PutValue<double>(s, top_);
    PutValue<double>(s, viewCenter_.x);
    PutValue<double>(s, viewCenter_.y);
    PutValue<double>(s, viewScale_);
    PutValue<double>(s, viewAngle_);
    PutValue<uint8_t>(s, border_ ? 1 : 0);
    PutValue<int32_t>(s, static_cast<int32_t>(layers_.size()));
    for (const VzVpLayer& e : layers_) {
        WriteObjectId(e.layerId, s);
        PutValue<uint8_t>(s, e.on ? 1 : 0);
        PutValue<uint32_t>(s, e.color);
        PutValue<uint32_t>(s, e.fillColor);
        WriteObjectId(e.linetypeId, s);
        PutValue<int16_t>(s, e.lineWeight);
    }
    return !s.error;
}

bool VzDbViewport::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    const double x1 = StreamReadDouble(s), y1 = StreamReadDouble(s);
    const double x2 = StreamReadDouble(s), y2 = StreamReadDouble(s);
    left_ = std::min(x1, x2);
    right_ = std::max(x1, x2);
    bottom_ = std::min(y1, y2);
    top_ = std::max(y1, y2);
    double scale = 1.0;
    if (v >= kVersionViewScale) {
        viewCenter_.x = StreamReadDouble(s);
        viewCenter_.y = StreamReadDouble(s);
        scale = StreamReadDouble(s);
    } else {
        uint64_t ignored = 0;
        ReadObjectId(ignored, s);
        double modelHeight = 0.0;
        if (v == kVersionCentreAndHeight) {
            viewCenter_.x = StreamReadDouble(s);
            viewCenter_.y = StreamReadDouble(s);
            modelHeight = StreamReadDouble(s);
        } else {
            const double mx0 = StreamReadDouble(s), my0 = StreamReadDouble(s);
            const double mx1 = StreamReadDouble(s), my1 = StreamReadDouble(s);
            viewCenter_ = CGePoint{(mx0 + mx1) / 2.0, (my0 + my1) / 2.0};
            modelHeight = std::fabs(my1 - my0);
        }
        scale = modelHeight / (top_ - bottom_);
    }
    // A scale the setters would refuse (a flat rectangle, a damaged record) reads as 1, so that the
    // mapping between paper and model stays defined.
    viewScale_ = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
    const double angle = StreamReadDouble(s);
    viewAngle_ = std::isfinite(angle) ? angle : 0.0;
    border_ = v < kVersionBorderByte || GetValue<uint8_t>(s) != 0;
    layers_.clear();
    if (!LoadLayers(s, v))
        return FailRecord(s);
    active_ = false;
    flags |= kEntChanged;
    return !s.error;
}

bool VzDbViewport::LoadLayers(VzStream& s, int32_t version) {
    const int32_t count = GetValue<int32_t>(s);
    if (s.error || count < 0)
        return false;
    // Old entries are bare object ids (4 bytes in the oldest files). A count larger than what is left
    // cannot be right: refused before anything is allocated or read.
    const uint64_t entryBytes = version < kVersionLayerEntries ? 4 : kLayerEntryBytes;
    if (static_cast<uint64_t>(count) > RecordBytesLeft(s) / entryBytes)
        return false;
    if (version < kVersionLayerEntries) {
        for (int32_t i = 0; i < count; ++i) {
            uint64_t ignored = 0;
            if (!ReadObjectId(ignored, s))
                return false;
        }
        return true;
    }
    VzDrawing* drawing = GetDrawing();
    for (int32_t i = 0; i < count; ++i) {
        VzVpLayer e;
        if (!ReadObjectId(e.layerId, s))
            return false;
        // Every field is read before the entry is judged, so that a refused entry leaves the stream at the
        // next record.
        e.on = GetValue<uint8_t>(s) != 0;
        e.color = GetValue<uint32_t>(s);
        e.fillColor = GetValue<uint32_t>(s);
        if (!ReadObjectId(e.linetypeId, s))
            return false;
        e.lineWeight = GetValue<int16_t>(s);
        if (s.error)
            return false;
        // An override of a layer the drawing no longer holds overrides nothing: it is dropped, and the rest
        // of the drawing reads (every field was read, so the stream stays at the next entry). A linetype the
        // drawing does not hold leaves the entry without a linetype of its own, as a layer's unknown
        // linetype falls back.
        if (!drawing || !drawing->Layers().FindLayerById(e.layerId))
            continue;
        if (e.linetypeId != 0 && !drawing->Linetypes().FindRecordById(e.linetypeId))
            e.linetypeId = 0;
        if (FindLayerEntry(e.layerId))
            continue;  // a repeated layer: its first entry counts
        layers_.push_back(e);
    }
    return true;
}
