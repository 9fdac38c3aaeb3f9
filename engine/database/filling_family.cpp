// The current line family of fill styles and the setter of a family's values.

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

bool VzDbFilling::SetFamily(double spacing, double angle, double offset) {
    if (!(spacing > 0.0) || !(offset >= 0.0))
        return false;
    const size_t i = EngineFillingFamily().current == 1 ? 1 : 0;
    this->spacing[i] = spacing;
    this->angle[i] = angle;
    this->offset[i] = offset;
    return true;
}
