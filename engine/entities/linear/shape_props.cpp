// The property side of the shape: its own rows, values and texts.
#include <cstring>
#include <string>

#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "entities/linear/shape.h"

namespace {

// Texts of extended data at least this long (in bytes) are not shown in the shape's row.
constexpr uint32_t kMaxShownXDataBytes = 1000;

}  // namespace

// Serves indices 0 to 3, matching kOwnRowCount; a new row needs both changed together.
bool VzDbShape::GetPropRow(int index, VzPropItem& row) const {
    switch (index) {
    case 0:
        SetHeadingRow(row, u"PROP_SHAPE", 0);
        return true;
    case 1:
        SetRow(row, VZ_PROP_SHAPE_NENTS, VZ_EDIT_VALUE, u"PROP_SHAPE_NENTS", VZ_ROW_READONLY);
        return true;
    case 2:
        SetRow(row, VZ_PROP_SHAPE_NPATHS, VZ_EDIT_VALUE, u"PROP_SHAPE_NPATHS", VZ_ROW_READONLY);
        return true;
    case 3:
        SetRow(row, kPropEntXDataText, VZ_EDIT_VALUE, u"PROP_ENT_XSTR", VZ_ROW_READONLY);
        return true;
    default:
        return false;
    }
}

bool VzDbShape::GetPropText(int32_t id, std::u16string& out) const {
    switch (id) {
    case VZ_PROP_SHAPE_NENTS:
    case VZ_PROP_SHAPE_NPATHS: {
        // The member count includes erased members still in the list; the path count is the one
        // stored by the last Update.
        const std::string digits =
            std::to_string(id == VZ_PROP_SHAPE_NENTS ? static_cast<int64_t>(MemberCount()) : pathCount);
        out.assign(digits.begin(), digits.end());
        return true;
    }
    case kPropEntXDataText: {
        out.clear();
        // Still true with empty text, so the id counts as handled: 998 bytes are shown, 1000 are
        // not.
        if (!HasXDataText() || GetXDataLength() >= kMaxShownXDataBytes)
            return true;
        const uint8_t* bytes = GetXDataBytes();
        // Two bytes make one UTF-16 unit, so an odd last byte is dropped: 7 bytes give 3 units.
        const size_t chars = GetXDataLength() / 2;
        for (size_t i = 0; bytes && i < chars; ++i) {
            char16_t c;
            // Copied bytewise because a byte pointer need not be aligned for char16_t.
            std::memcpy(&c, bytes + 2 * i, sizeof c);
            if (c == u'\0')
                break;
            out.push_back(c);
        }
        return true;
    }
    default:
        // Ids from 5100 up that have no case above, such as the undo-only 6343 to 6346, are
        // refused.
        return id < 5100 ? GetBasePropText(id, out) : false;
    }
}

bool VzDbShape::SetPropText(int32_t id, std::u16string_view text) {
    (void)id, (void)text;
    return false;
}

bool VzDbShape::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    if (id == VZ_PROP_SHAPE_NENTS) {
        // The value travels through the shared exchange record; the return value only says whether
        // it was filled.
        EnginePropExchange().intValue = static_cast<int32_t>(MemberCount());
        return true;
    }
    return false;
}

bool VzDbShape::PutProp(int32_t id, int32_t kind) {
    // Only common properties can be written; the shape's own counts follow from its members.
    return id < 5100 ? PutBaseProp(id, kind) : false;
}
