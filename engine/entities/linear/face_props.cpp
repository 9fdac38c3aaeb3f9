// The property side of the 3D face: the rows of its corners and edges, the corner and edge values, and
// their texts in the property window.
#include "entities/linear/face.h"

#include <cmath>

#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/value_text.h"
#include "foundation/lang_table.h"

namespace {

// Gives the property window its rows for the face and reads or writes corner coordinates and edge
// visibility by property id. Corner ids run in the same order as this table, so one offset gives
// the key, the corner and the axis. Both ways of writing a coordinate, by exchange and by text,
// end in PutCoordinate, which applies the corner-count rules. Ids below 5100 go to the base
// entity.
constexpr const char16_t* kFaceCornerKeys[12] = {
    u"PROP_FACE_X0", u"PROP_FACE_Y0", u"PROP_FACE_Z0", u"PROP_FACE_X1", u"PROP_FACE_Y1", u"PROP_FACE_Z1",
    u"PROP_FACE_X2", u"PROP_FACE_Y2", u"PROP_FACE_Z2", u"PROP_FACE_X3", u"PROP_FACE_Y3", u"PROP_FACE_Z3",
};
constexpr const char16_t* kFaceEdgeKeys[4] = {u"PROP_FACE_EDGE1", u"PROP_FACE_EDGE2", u"PROP_FACE_EDGE3",
                                              u"PROP_FACE_EDGE4"};

bool IsCornerId(int32_t id) { return id >= kPropFaceX0 && id <= kPropFaceZ3; }
bool IsEdgeId(int32_t id) { return id >= kPropFaceEdge1 && id <= kPropFaceEdge4; }

}  // namespace

double& VzDbFace::CoordinateOf(int32_t id) {
    // For id 6288 the offset is 7: 7 / 3 = 2 picks the third corner and 7 % 3 = 1 its y. The range
    // is not checked here, so callers test IsCornerId first.
    const int32_t k = id - kPropFaceX0;
    VzFaceCorner& c = corners_[static_cast<size_t>(k / 3)];
    return k % 3 == 0 ? c.x : k % 3 == 1 ? c.y : c.z;
}

void VzDbFace::PutCoordinate(int32_t id, double value) {
    const int32_t corner = (id - kPropFaceX0) / 3;
    // Corner n + 1 exists once the face has at least n + 1 corners; the fourth only on a four-corner face.
    if (corner >= static_cast<int32_t>(count_) || !std::isfinite(value))
        return;
    CoordinateOf(id) = value;
    // Adding 3 to the id reaches the same axis of the next corner: 6288 becomes 6291, the y of the
    // fourth.
    if (corner == 2 && count_ == 3)
        CoordinateOf(id + 3) = value;
    MarkChanged();
    UpdateBoundedHatches();
}

bool VzDbFace::GetPropRow(int index, VzPropItem& row) const {
    // A face with no corners yet is listed like one of three. The rows come to 1 + 9 + 3 = 13 or 1
    // + 12 + 4 = 17 and must agree with GetOwnPropRowCount.
    const int corners = count_ == 4 ? 4 : 3;
    if (index == 0) {
        SetHeadingRow(row, u"PROP_FACE", 0);
        return true;
    }
    if (index >= 1 && index <= 3 * corners) {
        SetRow(row, kPropFaceX0 + index - 1, VZ_EDIT_VALUE, kFaceCornerKeys[index - 1]);
        return true;
    }
    // On a three-corner face, index 10 is edge 0 and index 13 gives 3, which is refused; a
    // negative index is refused here too.
    const int edge = index - 1 - 3 * corners;
    if (edge < 0 || edge >= corners)
        return false;
    SetRow(row, kPropFaceEdge1 + edge, VZ_EDIT_TOGGLE, kFaceEdgeKeys[edge]);
    const VzLangTable& lang = EngineLangTable();
    row.SetChoiceTexts(lang.Lookup(u"PROP_FACE_VISIBLE"), lang.Lookup(u"PROP_FACE_HIDDEN"), u"");
    return true;
}

bool VzDbFace::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    if (IsCornerId(id)) {
        x.doubleValue = CoordinateOf(id);
        return true;
    }
    if (IsEdgeId(id)) {
        // In the exchange true means the edge is shown, the reverse of the stored bit and of the
        // property text, where 1 means hidden.
        x.boolValue = (hidden_ & (1u << (id - kPropFaceEdge1))) == 0;
        return true;
    }
    if (id == kPropFaceHidden) {
        x.intValue = hidden_;
        return true;
    }
    return false;
}

bool VzDbFace::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    if (IsCornerId(id)) {
        PutCoordinate(id, x.doubleValue);
        return true;
    }
    if (IsEdgeId(id)) {
        const uint8_t bit = static_cast<uint8_t>(1u << (id - kPropFaceEdge1));
        // With hidden_ = 0x05, false for edge 2 sets bit 0x02 and gives 0x07; true would leave
        // 0x05.
        hidden_ = x.boolValue ? static_cast<uint8_t>(hidden_ & ~bit) : static_cast<uint8_t>(hidden_ | bit);
        MarkChanged();
        return true;
    }
    if (id == kPropFaceHidden) {
        // SetHiddenEdges keeps the low four bits but does not mark the face changed, so that is
        // done here.
        SetHiddenEdges(x.intValue);
        MarkChanged();
        return true;
    }
    return false;
}

bool VzDbFace::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    if (IsCornerId(id)) {
        // CoordinateOf hands out a writable reference and is not const; the cast is used only to
        // read through it.
        out = FormatLengthText(GetDrawing(), const_cast<VzDbFace*>(this)->CoordinateOf(id));
        return true;
    }
    if (IsEdgeId(id)) {
        out = (hidden_ & (1u << (id - kPropFaceEdge1))) ? u"1" : u"0";
        return true;
    }
    return false;
}

bool VzDbFace::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    if (IsCornerId(id)) {
        // A coordinate that PutCoordinate turns down, such as one of a corner the face does not
        // have, still returns true.
        PutCoordinate(id, TextToDouble(text));
        return true;
    }
    if (IsEdgeId(id)) {
        const uint8_t bit = static_cast<uint8_t>(1u << (id - kPropFaceEdge1));
        hidden_ = TextToInt64(text) != 0 ? static_cast<uint8_t>(hidden_ | bit) : static_cast<uint8_t>(hidden_ & ~bit);
        MarkChanged();
        return true;
    }
    return false;
}
