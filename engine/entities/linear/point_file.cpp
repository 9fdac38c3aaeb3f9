// The point's record in the drawing file.
//
// Current record (after the common part): x, y (doubles), the point style's object id (0 for none), then
// with a style: block angle, text dx, text dy, text angle (doubles) and the label (counted UTF-16 string);
// without a style: the point size (double) and the point mode (16 bits).
//
// Records before version 74 carry no style. Versions 41 to 73: x, y, the elevation before version 54, and
// a double and a 16-bit value (dropped) when bit 24 of the common flags is set. Before version 41: an
// object id, x, y, the elevation before version 54, four doubles and a string, all dropped but x, y and
// the elevation.
#include "entities/linear/point.h"

#include "database/drawing.h"
#include "database/point_style.h"
#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

constexpr int32_t kVersionNewRecord = 41;
constexpr int32_t kVersionStyles = 74;
constexpr uint32_t kOldMarkerFlag = 0x01000000u;  // records 41..73: an old marker size and mode follow

}  // namespace

bool VzDbPoint::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<double>(s, geom.x);
    PutValue<double>(s, geom.y);
    WriteObjectId(style_ ? style_->key : 0, s);
    if (style_) {
        const double values[4] = {geom.blockAngle, geom.textDx, geom.textDy, geom.textAngle};
        for (double v : values)
            PutValue<double>(s, v);
        StreamWriteString(s, std::u16string_view(text_));
    } else {
        PutValue<double>(s, size_);
        PutValue<uint16_t>(s, static_cast<uint16_t>(mode_));
    }
    return !s.error;
}

bool VzDbPoint::Load(VzStream& s) {
    StoreStyle(nullptr);
    text_.clear();
    geom = VzPointGeom{};
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    if (v < kVersionNewRecord) {
        uint64_t dropped = 0;
        ReadObjectId(dropped, s);
        geom.x = StreamReadDouble(s);
        geom.y = StreamReadDouble(s);
        if (v < kVersionEntityElevation)
            elevation = StreamReadDouble(s);
        SkipRecordBytes(s, 4 * sizeof(double));
        std::u16string oldText;
        StreamReadString(s, oldText, kMaxText);
    } else if (v < kVersionStyles) {
        geom.x = StreamReadDouble(s);
        geom.y = StreamReadDouble(s);
        if (v < kVersionEntityElevation)
            elevation = StreamReadDouble(s);
        if (flags & kOldMarkerFlag)
            SkipRecordBytes(s, sizeof(double) + sizeof(uint16_t));
    } else {
        geom.x = StreamReadDouble(s);
        geom.y = StreamReadDouble(s);
        uint64_t styleId = 0;
        ReadObjectId(styleId, s);
        if (s.error)
            return false;
        if (styleId != 0) {
            // A style the drawing does not have: its first style stands in (none when the table is empty).
            VzDrawing* drawing = GetDrawing();
            VzDbPntStyle* style = nullptr;
            if (drawing) {
                VzDbPntStyleTable& table = drawing->PointStyles();
                style = static_cast<VzDbPntStyle*>(table.FindRecordById(styleId));
                if (!style)
                    style = table.FirstStyle();
            }
            StoreStyle(style);
            geom.blockAngle = StreamReadDouble(s);
            geom.textDx = StreamReadDouble(s);
            geom.textDy = StreamReadDouble(s);
            geom.textAngle = StreamReadDouble(s);
            std::u16string label;
            if (StreamReadString(s, label, kMaxText))
                text_ = std::move(label);
        } else {
            size_ = StreamReadDouble(s);
            mode_ = GetValue<uint16_t>(s);
        }
    }
    flags |= kEntChanged;
    return !s.error;
}
