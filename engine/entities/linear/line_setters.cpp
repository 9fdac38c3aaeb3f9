// The line's property setters, its arrow references and their undo replay.
#include "entities/linear/line.h"

#include <cmath>

#include "database/dim_style.h"
#include "database/drawing.h"
#include "database/notify.h"
#include "database/undo.h"

// Each setter must pair its field with that field's own id: ReplayUndo turns the same ids back
// into these setters, and a wrong pair would send a value to another coordinate.
bool VzDbLine::SetStartX(double value) { return StoreDouble(seg.x1, VZ_PROP_LINE_XSTART, value, true); }
bool VzDbLine::SetStartY(double value) { return StoreDouble(seg.y1, VZ_PROP_LINE_YSTART, value, true); }
bool VzDbLine::SetStartZ(double value) { return StoreDouble(startZ_, VZ_PROP_LINE_ZSTART, value); }
bool VzDbLine::SetEndX(double value) { return StoreDouble(seg.x2, VZ_PROP_LINE_XEND, value, true); }
bool VzDbLine::SetEndY(double value) { return StoreDouble(seg.y2, VZ_PROP_LINE_YEND, value, true); }
bool VzDbLine::SetEndZ(double value) { return StoreDouble(endZ_, VZ_PROP_LINE_ZEND, value); }

bool VzDbLine::SetStartWidth(double value) {
    // Zero is a valid width. A negative value or NaN fails the comparison and never reaches
    // StoreDouble.
    return value >= 0.0 && StoreDouble(startWidth_, VZ_PROP_LINE_WIDTH0, value);
}

bool VzDbLine::SetEndWidth(double value) {
    return value >= 0.0 && StoreDouble(endWidth_, VZ_PROP_LINE_WIDTH1, value);
}

bool VzDbLine::SetSolid(bool on) {
    // Past this test the old state is known to be the opposite of on, which is why the report
    // below can give !on as the old value.
    if (IsSolid() == on)
        return false;
    flags = on ? (flags | kSolidFlag) : (flags & ~kSolidFlag);
    // While notifications are suppressed the flag is still stored and true returned, but the line
    // is neither marked changed nor reported.
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Bool(VZ_PROP_LINE_SOLID, !on, on));
    return true;
}

// The setters that move both coordinates of an end report the coordinates that changed together, once
// both are stored.

bool VzDbLine::SetStart(const CGePoint& p) { return SetEndPoint(0, p); }

bool VzDbLine::SetEnd(const CGePoint& p) { return SetEndPoint(1, p); }

bool VzDbLine::SetEndPoint(int which, const CGePoint& p) {
    // Must be copied before x and y are written: they are references into seg, and both the
    // comparison and the notification need the old ends.
    const CGeLine previous = seg;
    double& x = which == 0 ? seg.x1 : seg.x2;
    double& y = which == 0 ? seg.y1 : seg.y2;
    // A coordinate that is not a number is refused on its own: the other one still moves.
    if (std::isfinite(p.x))
        x = p.x;
    if (std::isfinite(p.y))
        y = p.y;
    // Compares what was stored, not what was asked for, so a point with two refused coordinates
    // counts as no change.
    if (seg.x1 == previous.x1 && seg.y1 == previous.y1 && seg.x2 == previous.x2 && seg.y2 == previous.y2)
        return false;
    if (!NotificationsSuppressed())
        NotifyPointsChanged(previous);
    return true;
}

bool VzDbLine::SetAngle(double angle) {
    if (angle == Angle() || !std::isfinite(angle))
        return false;
    const CGePoint start = seg.Start();
    CGePoint end;
    PolarPoint(start, end, angle, GetLength());
    // Only the end moves: the start keeps its values.
    return SetEnd(end);
}

bool VzDbLine::SetLength(double length) {
    // The negated test refuses zero, negative lengths and NaN; infinity is caught by the second
    // test.
    if (!(length > 0.0) || !std::isfinite(length) || length == GetLength())
        return false;
    const CGePoint start = seg.Start();
    CGePoint end;
    PolarPoint(start, end, Angle(), length);
    return SetEnd(end);
}

// ---- arrows ----

bool VzDbLine::SetArrow(int which, VzDbDimStyle* style) {
    if (which != 0 && which != 1)
        return false;
    VzDbDimStyle* old = arrows_[which];
    // Also ends the call when no arrow is asked for and none is set.
    if (old == style)
        return false;
    VzDrawing* drawing = GetDrawing();
    // Only a style of this line's drawing: one of another drawing could be freed under the line.
    if (style && (!drawing || !drawing->DimStyles().IsMember(style)))
        return false;
    // Both keys are read before StoreArrow replaces the reference, so old is not used afterwards.
    // The value 0 stands for no style, and ReplayUndo relies on that.
    const int64_t oldId = old ? static_cast<int64_t>(old->key) : 0;
    const int64_t newId = style ? static_cast<int64_t>(style->key) : 0;
    StoreArrow(which, style);
    if (NotificationsSuppressed())
        return true;
    MarkChanged();
    ReportChanges(VzPropChanges().Int64(which == 0 ? VZ_PROP_LINE_ARROW0 : VZ_PROP_LINE_ARROW1, oldId, newId));
    return true;
}

bool VzDbLine::SetArrowByName(int which, std::u16string_view name) {
    VzDrawing* drawing = GetDrawing();
    VzDbDimStyle* style = drawing ? drawing->DimStyles().FindStyle(name) : nullptr;
    if (!style || (which != 0 && which != 1))
        return false;
    // The result is ignored on purpose: true says that the name was found, even if the end already
    // had that style.
    SetArrow(which, style);
    return true;
}

bool VzDbLine::SetArrowBySerial(int which, uint64_t serial) {
    VzDrawing* drawing = GetDrawing();
    auto* style = drawing ? static_cast<VzDbDimStyle*>(drawing->DimStyles().FindBySerial(serial)) : nullptr;
    if (!style || (which != 0 && which != 1))
        return false;
    SetArrow(which, style);
    return true;
}

// ---- undo ----

bool VzDbLine::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    // The cast below is valid only for property records, so this test has to come first.
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    // Replay goes through the ordinary setters, so their checks apply here too: a value that the
    // line already holds gives false. The redo flag picks which side of the record is read.
    switch (r.propId) {
    case VZ_PROP_LINE_XSTART:
        return SetStartX(r.DoubleValue(redo));
    case VZ_PROP_LINE_YSTART:
        return SetStartY(r.DoubleValue(redo));
    case VZ_PROP_LINE_ZSTART:
        return SetStartZ(r.DoubleValue(redo));
    case VZ_PROP_LINE_XEND:
        return SetEndX(r.DoubleValue(redo));
    case VZ_PROP_LINE_YEND:
        return SetEndY(r.DoubleValue(redo));
    case VZ_PROP_LINE_ZEND:
        return SetEndZ(r.DoubleValue(redo));
    case VZ_PROP_LINE_WIDTH0:
        return SetStartWidth(r.DoubleValue(redo));
    case VZ_PROP_LINE_WIDTH1:
        return SetEndWidth(r.DoubleValue(redo));
    case VZ_PROP_LINE_SOLID:
        return SetSolid(r.IntValue(redo) != 0);
    case VZ_PROP_LINE_ARROW0:
    case VZ_PROP_LINE_ARROW1: {
        // The record keeps the styles' ids; a style removed since cannot come back.
        const uint64_t id = static_cast<uint64_t>(r.IntValue(redo));
        VzDbDimStyle* style = FindDimStyleById(id);
        // An id of 0 passes with a null style and clears the arrow; a nonzero id without a style
        // fails and leaves the arrow as it is.
        if (id != 0 && !style)
            return false;
        return SetArrow(r.propId == VZ_PROP_LINE_ARROW0 ? 0 : 1, style);
    }
    default:
        return false;
    }
}
