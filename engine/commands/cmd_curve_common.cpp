// What the construction line, circle, arc and ellipse commands share.

#include "commands/cmd_curve_common.h"

#include <cmath>

#include "commands/cmd_draw_common.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/drawing.h"
#include "database/value_text.h"

bool TypedTextIsNumber(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    if (i < text.size() && text[i] == u'.')
        ++i;
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

double TypedAngleDifference(VzWindow& window, std::u16string_view text) {
    const VzDrawing* drawing = window.DisplayedBlock() ? window.Drawing() : nullptr;
    const double base = drawing ? drawing->units.angleBase : 0.0;
    // The typed value comes back as an absolute direction (base + value, or base - value in a clockwise
    // drawing): the base angle taken off again leaves the signed difference.
    return ParseAngleInput(window, text) - base;
}

std::u16string ReadoutSweep(const VzDrawing* drawing, double sweep) {
    // FormatAngle shows (angle - base), or (base - angle) in a clockwise drawing: the base added here
    // cancels, leaving the sweep in the drawing's unit and direction.
    const double base = drawing ? drawing->units.angleBase : 0.0;
    return FormatAngleText(drawing, base + sweep, false);
}

std::u16string ReadoutLabelledPoint(const VzDrawing* drawing, const char16_t* label, const CGePoint& p) {
    return std::u16string(label) + u": " + ReadoutPoint(drawing, ToView(p));
}
