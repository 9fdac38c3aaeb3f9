// The entity classes' value texts: thin calls of the drawing's angle and length texts, with the settings of
// a new drawing when an entity has no drawing.

#include "database/value_text.h"

#include "database/drawing.h"
#include "database/units_record.h"

namespace {

VzUnitsRecord NewDrawingUnits() {
    VzUnitsRecord record{};
    ResetUnitsRecord(record);
    return record;
}

}  // namespace

std::u16string FormatLengthText(const VzDrawing* drawing, double value) {
    return drawing ? drawing->FormatLength(value) : FormatLengthWith(NewDrawingUnits(), value);
}

std::u16string FormatAngleText(const VzDrawing* drawing, double angle, bool normalise) {
    return drawing ? drawing->FormatAngle(angle, -1, normalise) : FormatAngleWith(NewDrawingUnits(), angle, -1, normalise);
}

VzUnitsRecord AngleAmountUnits(const VzDrawing* drawing) {
    VzUnitsRecord units = drawing ? drawing->units : NewDrawingUnits();
    units.angleBase = 0.0;
    units.anglesClockwise = 0;
    return units;
}

double ParseAngleText(const VzDrawing* drawing, std::u16string_view text) {
    if (!drawing)
        return ParseAngleWith(NewDrawingUnits(), text, -1);
    double angle = 0.0;
    drawing->ParseAngle(text, angle);
    return angle;
}
