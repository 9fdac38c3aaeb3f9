// The ECW image's record in the drawing file.
//
// Record (after the common part): file name (string of at most 255 characters), x0, y0, width, height
// (doubles), border (one byte, 0 or 1).
#include "entities/raster/ecw_image.h"

#include <cmath>

#include "database/record_io.h"
#include "foundation/vz_stream.h"

bool VzDbEcw::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    StreamWriteString(s, std::u16string_view(fileName_).substr(0, kMaxFileName));
    const double values[4] = {x0_, y0_, width_, height_};
    StreamWrite(s, values, sizeof values);
    PutValue<uint8_t>(s, border_ ? 1 : 0);
    return !s.error;
}

bool VzDbEcw::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    info_ = VzEcwFileInfo{};
    std::u16string name;
    if (!StreamReadString(s, name, kMaxFileName))
        return false;
    double values[4];
    StreamRead(s, values, sizeof values);
    const uint8_t border = GetValue<uint8_t>(s);
    if (s.error)
        return false;
    // A rectangle that is not a number cannot be drawn, picked or saved back as it was meant.
    for (double v : values)
        if (!std::isfinite(v))
            return FailRecord(s);
    fileName_ = name;  // kept whether or not the file opens, so that a save keeps the link
    x0_ = values[0];
    y0_ = values[1];
    width_ = values[2];
    height_ = values[3];
    border_ = border != 0;
    Open(fileName_, nullptr);
    Update();
    return true;
}
