// The property side of the Bezier curve: its two own rows (a heading and the closed state, shown read
// only: the closed state changes through the curve's own operations, not through properties), values
// through the property exchange, and the undo replay of the vertex coordinates that grip moves report, of
// vertices added or removed (with their handles) and of the closed state.
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/undo.h"
#include "entities/linear/bezier.h"

bool VzDbBezier::GetPropRow(int index, VzPropItem& row) const {
    switch (index) {
    case 0:
        SetHeadingRow(row, u"PROP_BEZIER", 0);
        return true;
    case 1:
        SetRow(row, kPropBezierClosed, VZ_EDIT_TOGGLE, u"PROP_PLINE_CLOSED", VZ_ROW_READONLY);
        SetYesNoChoices(row);
        return true;
    default:
        return false;
    }
}

bool VzDbBezier::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    if (id != kPropBezierClosed)
        return false;
    EnginePropExchange().boolValue = IsClosed();
    return true;
}

bool VzDbBezier::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    return false;
}

bool VzDbBezier::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    if (id != kPropBezierClosed)
        return false;
    out = IsClosed() ? u"1" : u"0";
    return true;
}

bool VzDbBezier::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    return false;
}

VzUndoVertexData VzDbBezier::HandleData(const VzBezVertex& v) {
    VzUndoVertexData data;
    data.z = v.inLength;
    data.bulge = v.inAngle;
    data.startWidth = v.outLength;
    data.endWidth = v.outAngle;
    return data;
}

bool VzDbBezier::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type == kUndoPlineVer)
        return ReplayVertexRecord(static_cast<const CUndoPlineVer&>(record), redo);
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    if (r.propId == kPropBezierClosed) {
        SetClosed(r.IntValue(redo) != 0);
        return true;
    }
    if (r.propId != kPropBezierVertexX && r.propId != kPropBezierVertexY)
        return false;
    VzBezVertex* v = GetVertex(r.index);
    if (!v)
        return false;
    CGePoint p = v->Point();
    (r.propId == kPropBezierVertexX ? p.x : p.y) = r.DoubleValue(redo);
    return MoveVertexTo(r.index, *v, p);
}

bool VzDbBezier::ReplayVertexRecord(const CUndoPlineVer& r, bool redo) {
    if ((r.mode != CUndoPlineVer::kAdded && r.mode != CUndoPlineVer::kDeleted) || r.index < 0)
        return false;
    // Undoing an addition and redoing a removal take the vertex out; the other two put it back.
    const bool insert = (r.mode == CUndoPlineVer::kAdded) == redo;
    if (!insert)
        return DeleteVertex(GetVertex(r.index));
    if (r.index > vertexCount_)
        return false;
    const VzUndoVertexData d = r.hasData ? r.data : VzUndoVertexData{};
    return InsertVertex(GetVertex(r.index), CGePoint{r.x, r.y}, d.z, d.bulge, d.startWidth, d.endWidth) != nullptr;
}
