// The current line family of fill styles and the setters of a family's values.

#include <cmath>

#include "database/filling.h"

FillingFamilyState& EngineFillingFamily() {
    static FillingFamilyState state;
    return state;
}

bool VzDbFilling::SelectFamily(int32_t index) {
    if (index < 0 || index > 1)
        return false;
    EngineFillingFamily().current = index;
    return true;
}

size_t VzDbFilling::FamilyIndex(int32_t index) {
    if (index == 0 || index == 1)
        return static_cast<size_t>(index);
    return EngineFillingFamily().current == 1 ? 1 : 0;
}

namespace {

// Spacing must be above 0 and finite: the lines are laid out that far apart over the whole outline.
bool SpacingAccepted(double value) { return value > 0.0 && std::isfinite(value); }
bool AngleAccepted(double value) { return std::isfinite(value); }
bool OffsetAccepted(double value) { return value >= 0.0 && std::isfinite(value); }

}  // namespace

bool VzDbFilling::SetSpacing(double value, int32_t index) {
    if (!SpacingAccepted(value))
        return false;
    spacing[FamilyIndex(index)] = value;
    return true;
}

bool VzDbFilling::SetAngle(double value, int32_t index) {
    if (!AngleAccepted(value))
        return false;
    angle[FamilyIndex(index)] = value;
    return true;
}

bool VzDbFilling::SetOffset(double value, int32_t index) {
    if (!OffsetAccepted(value))
        return false;
    offset[FamilyIndex(index)] = value;
    return true;
}

bool VzDbFilling::SetFamily(double spacing, double angle, double offset) {
    if (!SpacingAccepted(spacing) || !AngleAccepted(angle) || !OffsetAccepted(offset))
        return false;
    const size_t i = FamilyIndex(-1);
    this->spacing[i] = spacing;
    this->angle[i] = angle;
    this->offset[i] = offset;
    return true;
}
