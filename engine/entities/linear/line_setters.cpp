// The line's property setters and their undo replay.
#include "entities/linear/line.h"
#include "database/notify.h"
#include "database/undo.h"

namespace {

enum : int32_t {
    kPropLineStartX = 5131,
    kPropLineStartY = 5132,
    kPropLineEndX = 5134,
    kPropLineEndY = 5135,
};

bool SetCoord(VzDbLine& line, double& slot, int32_t propId, double value) {
    if (slot == value)
        return false;
    const double old = slot;
    slot = value;
    if (line.NotificationsSuppressed())
        return true;
    line.MarkChanged();
    NotifyEntPropDouble(line.GetDrawing(), &line, propId, old, value);
    return true;
}

}  // namespace

bool VzDbLine::SetStartX(double value) { return SetCoord(*this, seg.x1, kPropLineStartX, value); }
bool VzDbLine::SetStartY(double value) { return SetCoord(*this, seg.y1, kPropLineStartY, value); }
bool VzDbLine::SetEndX(double value) { return SetCoord(*this, seg.x2, kPropLineEndX, value); }
bool VzDbLine::SetEndY(double value) { return SetCoord(*this, seg.y2, kPropLineEndY, value); }

bool VzDbLine::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    const double value = r.DoubleValue(redo);
    switch (r.propId) {
    case kPropLineStartX:
        return SetStartX(value);
    case kPropLineStartY:
        return SetStartY(value);
    case kPropLineEndX:
        return SetEndX(value);
    case kPropLineEndY:
        return SetEndY(value);
    default:
        return false;
    }
}
