// The clip rectangle's record in the drawing file.
//
// Record (after the common part): number (int32), name (string of at most 15 characters), centre x,
// centre y, width, height, angle (doubles). Files before version 107 hold, in place of number and name,
// one key string of at most 16 characters whose leading decimal integer is the number.
#include "entities/linear/clip_rect.h"

#include <charconv>
#include <limits>
#include <string>

#include "database/record_io.h"
#include "foundation/vz_stream.h"

namespace {

// The leading decimal integer of an old key string ("12", " -3x"): blanks skipped, an optional sign, the
// digits; 0 when there are none. Values beyond the 32-bit range are held at its ends.
int32_t LeadingInteger(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    std::string ascii;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            ascii.push_back('-');
        ++i;
    }
    bool any = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Leading zeros add nothing; a long run of digits only has to saturate.
        if (ascii.size() < 20)
            ascii.push_back(static_cast<char>(text[i]));
        any = true;
    }
    if (!any)
        return 0;
    long long value = 0;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    (void)end;
    if (ec == std::errc::result_out_of_range)
        return ascii[0] == '-' ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace

bool VzDbClipRect::Save(VzStream& s) const {
    if (!SaveBase(s))
        return false;
    PutValue<int32_t>(s, number_);
    StreamWriteString(s, std::u16string_view(name_).substr(0, kMaxName));
    const double values[5] = {geom_.cx, geom_.cy, geom_.width, geom_.height, geom_.angle};
    StreamWrite(s, values, sizeof values);
    return !s.error;
}

bool VzDbClipRect::Load(VzStream& s) {
    if (!LoadBase(s))
        return false;
    const int32_t v = RecordVersion(s);
    std::u16string text;
    if (v < kNamedVersion) {
        if (!StreamReadString(s, text, kMaxOldKey))
            return false;
        number_ = LeadingInteger(text);
        name_.clear();
    } else {
        number_ = GetValue<int32_t>(s);
        if (!StreamReadString(s, text, kMaxFileName))
            return false;
        SetName(text);
    }
    geom_.cx = StreamReadDouble(s);
    geom_.cy = StreamReadDouble(s);
    geom_.width = StreamReadDouble(s);
    geom_.height = StreamReadDouble(s);
    geom_.angle = StreamReadDouble(s);
    if (s.error)
        return false;
    Update();  // nothing else recomputes a clip rectangle's box after a load
    return true;
}
