// The big raster image's record in the drawing file.
//
// Record (after the common part): file name (string), frame xmin, ymin, xmax, ymax (doubles), border (one
// byte, 0 or 1). Reading it loads the file; a file that does not load keeps the record's name and frame.
#include "entities/raster/big_raster.h"

#include "database/record_io.h"
#include "foundation/vz_stream.h"

bool VzDbBRI::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    StreamWriteString(s, fileName_);
    const double box[4] = {frame_.x1, frame_.y1, frame_.x2, frame_.y2};
    StreamWrite(s, box, sizeof box);
    PutValue<uint8_t>(s, border_ ? 1 : 0);
    return !s.error;
}

bool VzDbBRI::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    std::u16string name;
    if (!StreamReadString(s, name, kMaxFileName))
        return false;
    frame_.x1 = StreamReadDouble(s);
    frame_.y1 = StreamReadDouble(s);
    frame_.x2 = StreamReadDouble(s);
    frame_.y2 = StreamReadDouble(s);
    border_ = GetValue<uint8_t>(s) != 0;
    if (s.error)
        return false;
    fileName_ = name;
    // A missing or damaged file leaves the saved name and frame: the drawing still loads and keeps its link.
    LoadFile(fileName_);
    Update();
    return true;
}
