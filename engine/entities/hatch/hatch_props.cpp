// The property side of the hatch: its own rows, values through the property exchange and their texts in
// the property window, and the undo of its scale and angle.
#include "entities/hatch/hatch.h"

#include <cmath>

#include "database/drawing.h"
#include "database/entity_edit.h"
#include "database/prop_exchange.h"
#include "database/prop_item.h"
#include "database/undo.h"
#include "database/value_text.h"
#include "entities/hatch/hatch_pattern_places.h"
#include "foundation/number_text.h"

namespace {

// The pattern line last selected on any hatch (all zero until one is), read by the properties 5651-5664.
VzHatchPatternLine& SelectedLine() {
    static VzHatchPatternLine line;
    return line;
}

// The selected line's value of a property 5651-5664 into the exchange; false for other ids.
bool GetSelectedLineValue(int32_t id, VzPropExchange& x) {
    const VzHatchPatternLine& line = SelectedLine();
    if (id >= kPropHatchSelAngle && id < kPropHatchSelDashCount) {
        const double values[] = {line.angle, line.x0, line.y0, line.dx, line.dy};
        x.doubleValue = values[id - kPropHatchSelAngle];
        return true;
    }
    if (id == kPropHatchSelDashCount) {
        x.intValue = line.dashCount;
        return true;
    }
    if (id >= kPropHatchSelDash1 && id <= kPropHatchSelDash8) {
        x.doubleValue = line.dashes[id - kPropHatchSelDash1];
        return true;
    }
    return false;
}

}  // namespace

bool VzDbHatch::SelectPatternLine(size_t index) const {
    if (index >= lines_.size())
        return false;
    SelectedLine() = lines_[index];
    return true;
}

bool VzDbHatch::GetPropRow(int index, VzPropItem& row) const {
    const uint32_t patterned = solid_ ? uint32_t{VZ_ROW_DISABLED} : 0;
    switch (index) {
    case 0: SetHeadingRow(row, u"PROP_HATCH"); return true;
    case 1: SetRow(row, kPropHatchName, VZ_EDIT_HATCH, u"PROP_HATCH_NAME"); return true;
    // The fill alpha matters for a solid fill only.
    case 2: SetRow(row, kPropHatchAlpha, VZ_EDIT_VALUE, u"PROP_FALPHA", solid_ ? 0 : uint32_t{VZ_ROW_DISABLED}); return true;
    case 3: SetRow(row, kPropHatchAngle, VZ_EDIT_VALUE, u"PROP_ANGLE", patterned); return true;
    case 4: SetRow(row, kPropHatchScale, VZ_EDIT_VALUE, u"PROP_SCALE", patterned); return true;
    case 5:
        SetRow(row, kPropHatchAssoc, VZ_EDIT_CONFIRM, u"PROP_HATCH_ASSOC", associative_ ? 0 : uint32_t{VZ_ROW_READONLY});
        SetYesNoChoices(row);
        return true;
    case 6: SetRow(row, kPropHatchArea, VZ_EDIT_VALUE, u"PROP_AREA", VZ_ROW_READONLY); return true;
    default: return false;
    }
}

bool VzDbHatch::GetProp(int32_t id) {
    if (id < 5100)
        return GetBaseProp(id);
    VzPropExchange& x = EnginePropExchange();
    switch (id) {
    case kPropHatchName: x.SetText(GetPatternName()); return true;
    case kPropHatchScale: x.doubleValue = scale_; return true;
    case kPropHatchAngle: x.doubleValue = angle_; return true;
    case kPropHatchExtent: x.doubleValue = patternExtent_; return true;
    case kPropHatchAssoc: x.boolValue = associative_; return true;
    case kPropHatchSolid: x.boolValue = solid_; return true;
    case kPropHatchEntCount: x.intValue = static_cast<int32_t>(associated_.size()); return true;
    case kPropHatchPointCount: x.intValue = static_cast<int32_t>(points_.size()); return true;
    case kPropHatchLoopCount: x.intValue = static_cast<int32_t>(loopSizes_.size()); return true;
    case kPropHatchLineCount: x.intValue = static_cast<int32_t>(lines_.size()); return true;
    case kPropHatchArea: x.doubleValue = Area(); return true;
    case kPropHatchCustom: x.boolValue = IsCustomPattern(); return true;
    case kPropHatchText: {
        // Success even when the text had to stop at its limit: what fits is given.
        std::u16string text;
        GetPatternText(text);
        x.SetText(text);
        return true;
    }
    default: return GetSelectedLineValue(id, x);
    }
}

bool VzDbHatch::PutProp(int32_t id, int32_t kind) {
    if (id < 5100)
        return PutBaseProp(id, kind);
    const VzPropExchange& x = EnginePropExchange();
    switch (id) {
    // The typed put stores the name alone (an importer names its hatches this way and sets solid ones
    // afterwards); lines come from the pattern file only through the property window's text form.
    case kPropHatchName: SetPatternName(x.text); return true;
    case kPropHatchScale: return SetScale(x.doubleValue);
    case kPropHatchAngle: return SetAngle(x.doubleValue);
    case kPropHatchAssoc:
        // Only letting go is possible: an association is made by giving boundary entities.
        if (x.boolValue)
            return false;
        DropAssociation();
        return true;
    case kPropHatchSolid:
        if (x.boolValue)
            ResetPattern();
        else if (!SetNotSolid())
            return false;
        return true;
    case kPropHatchSelectLine: {
        const int32_t index = x.IntOf(kind);
        return index >= 0 && SelectPatternLine(static_cast<size_t>(index));
    }
    default: return false;
    }
}

bool VzDbHatch::GetPropText(int32_t id, std::u16string& out) const {
    if (id < 5100)
        return VzDbEntity::GetPropText(id, out);
    const VzDrawing* drawing = GetDrawing();
    switch (id) {
    case kPropHatchName: out = GetPatternName(); return true;
    case kPropHatchScale: out = FormatLengthText(drawing, scale_); return true;
    case kPropHatchAngle: out = FormatAngleText(drawing, angle_); return true;
    case kPropHatchAssoc: out = associative_ ? u"1" : u"0"; return true;
    case kPropHatchAlpha: out = IntToText(fillAlpha); return true;
    case kPropHatchArea: out = FormatLengthText(drawing, Area()); return true;
    default: return false;
    }
}

bool VzDbHatch::SetPropText(int32_t id, std::u16string_view text) {
    if (id < 5100)
        return VzDbEntity::SetPropText(id, text);
    switch (id) {
    // The named pattern of the engine-wide pattern file; a name that cannot be read there is refused and
    // the pattern stays as it was.
    case kPropHatchName:
        if (text.empty())
            ResetPattern();
        else if (!SetPattern(HatchPatternPlaces().patternFile, text, false))
            return false;
        Regenerate();
        return true;
    // The segments follow at once, unless the host freed the hatch while hearing of the change.
    case kPropHatchScale: {
        const VzEntityWatch watch(this);
        if (SetScale(TextToDouble(text)) && watch.Entity())
            Regenerate();
        return true;
    }
    case kPropHatchAngle: {
        const VzEntityWatch watch(this);
        if (SetAngle(ParseAngleText(GetDrawing(), text)) && watch.Entity())
            Regenerate();
        return true;
    }
    case kPropHatchAssoc:
        DropAssociation();
        return true;
    case kPropHatchAlpha: SetFillAlpha(static_cast<int32_t>(TextToInt64(text))); return true;
    default: return false;
    }
}

bool VzDbHatch::ReplayUndo(const CUndoEntityRecord& record, bool redo) {
    if (record.type != kUndoEntProp)
        return false;
    const auto& r = static_cast<const CUndoEntPropVar&>(record);
    if (r.IsText())
        return false;
    switch (r.propId) {
    case kPropHatchScale: return SetScale(r.DoubleValue(redo));
    case kPropHatchAngle: return SetAngle(r.DoubleValue(redo));
    default: return false;
    }
}
