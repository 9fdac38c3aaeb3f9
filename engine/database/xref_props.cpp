// The external reference's property rows and its properties through the property exchange and as texts.

#include <iterator>

#include "database/drawing.h"
#include "database/notify.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/undo.h"
#include "database/value_text.h"
#include "database/xref_entity.h"
#include "foundation/path_text.h"

namespace {

// One property row: the id it edits and the text key handed to SetRow. A row's place in kXrefRows
// is its place in the property list, so reordering the table reorders the rows. A new entry also
// needs GetOwnPropRowCount raised, which answers 8 for the heading and seven values.
struct XrefRow {
    int32_t id;
    std::u16string_view key;
};

// Own rows 1..7 (row 0 is the group heading).
constexpr XrefRow kXrefRows[] = {
    {VZ_PROP_XREF_FNAME, u"PROP_XREF_FNAME"}, {VZ_PROP_XREF_PATH, u"PROP_XREF_PATH"},
    {VZ_PROP_XREF_POSX, u"PROP_POSX"},        {VZ_PROP_XREF_POSY, u"PROP_POSY"},
    {VZ_PROP_XREF_SCALEX, u"PROP_BLKREF_SCX"}, {VZ_PROP_XREF_SCALEY, u"PROP_BLKREF_SCY"},
    {VZ_PROP_XREF_ANGLE, u"PROP_ROTATION"},
};

// Typed angles are read from at most this many characters.
constexpr size_t kMaxAngleText = 62;

// Applies a value of the insertion point, a scale or the rotation through its setter; false for another id
// or a scale the setter refuses.
bool PutPlacementValue(VzDbXref& xref, int32_t id, double value) {
    // PutProp and ReplayUndo both end here, so a replayed value passes the same checks and reports
    // its change as an edited one does. Only the scales can fail: SetScaleX(0) is refused because
    // a scale's magnitude must lie between 1e-7 and 1e9.
    switch (id) {
    case VZ_PROP_XREF_POSX: xref.SetPosX(value); return true;
    case VZ_PROP_XREF_POSY: xref.SetPosY(value); return true;
    case VZ_PROP_XREF_SCALEX: return xref.SetScaleX(value);
    case VZ_PROP_XREF_SCALEY: return xref.SetScaleY(value);
    case VZ_PROP_XREF_ANGLE: xref.SetAngle(value); return true;
    default:
        return false;
    }
}

}  // namespace

bool VzDbXref::GetPropRow(int index, VzPropItem& row) const {
    if (index == 0) {
        SetHeadingRow(row, u"PROP_XREF", 0);
        return true;
    }
    // Index 1 reads entry 0, the file name, and index 7 reads entry 6, the rotation; 8 and
    // negative indexes get false. The cast keeps the comparison signed.
    if (index < 1 || index > static_cast<int>(std::size(kXrefRows)))
        return false;
    const XrefRow& r = kXrefRows[index - 1];
    SetRow(row, r.id, VZ_EDIT_VALUE, r.key);
    return true;
}

// The value is left in the shared exchange object, as text for the three file name ids and in
// doubleValue for the placement ids, so a caller must take it before the next property read
// replaces it.
bool VzDbXref::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case VZ_PROP_XREF_FULLNAME:
        x.SetText(fileName);
        return true;
    case VZ_PROP_XREF_FNAME:
        x.SetText(GetFileTitle(fileName, true));
        return true;
    case VZ_PROP_XREF_PATH:
        x.SetText(GetFileFolder(fileName, true));
        return true;
    case VZ_PROP_XREF_POSX: x.doubleValue = geom.x; return true;
    case VZ_PROP_XREF_POSY: x.doubleValue = geom.y; return true;
    case VZ_PROP_XREF_SCALEX: x.doubleValue = geom.scaleX; return true;
    case VZ_PROP_XREF_SCALEY: x.doubleValue = geom.scaleY; return true;
    case VZ_PROP_XREF_ANGLE: x.doubleValue = geom.angle; return true;
    default:
        return false;
    }
}

bool VzDbXref::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    // An integer 2 put as a scale becomes 2.0; any other kind is read from doubleValue.
    const double value = kind == kVzPropInt ? static_cast<double>(x.intValue) : x.doubleValue;
    return PutPlacementValue(*this, id, value);  // the file name parts are read-only
}

bool VzDbXref::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* d = GetDrawing();
    switch (id) {
    case VZ_PROP_XREF_FNAME: out = GetFileTitle(fileName, true); return true;
    case VZ_PROP_XREF_PATH: out = GetFileFolder(fileName, true); return true;
    case VZ_PROP_XREF_POSX: out = FormatLengthText(d, geom.x); return true;
    case VZ_PROP_XREF_POSY: out = FormatLengthText(d, geom.y); return true;
    case VZ_PROP_XREF_SCALEX: out = FormatLengthText(d, geom.scaleX); return true;
    case VZ_PROP_XREF_SCALEY: out = FormatLengthText(d, geom.scaleY); return true;
    case VZ_PROP_XREF_ANGLE: out = FormatAngleText(d, geom.angle, true); return true;
    default:
        return false;
    }
}

// Of the reference's own ids, only the five placement values accept text; the file name and folder
// ids end in false. A scale typed as 0 still returns true here, while PutProp passes on the
// setter's refusal.
bool VzDbXref::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    case VZ_PROP_XREF_POSX: SetPosX(TextToDouble(text)); return true;
    case VZ_PROP_XREF_POSY: SetPosY(TextToDouble(text)); return true;
    // A scale the setter refuses changes nothing; the text put still succeeds.
    case VZ_PROP_XREF_SCALEX: SetScaleX(TextToDouble(text)); return true;
    case VZ_PROP_XREF_SCALEY: SetScaleY(TextToDouble(text)); return true;
    case VZ_PROP_XREF_ANGLE:
        // The setter reduces the parsed angle to [0, 2 pi), so 5 pi / 2 is stored as pi / 2.
        // Cutting from position 0 is valid even for an empty text.
        SetAngle(ParseAngleText(GetDrawing(), text.substr(0, kMaxAngleText)));
        return true;
    default:
        return false;
    }
}

bool VzDbXref::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    // The cast relies on the type test above it. Text records, and ids outside the placement
    // values, answer false.
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    return PutPlacementValue(*this, r.propId, r.DoubleValue(redo));
}
