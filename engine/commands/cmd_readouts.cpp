// The cursor readouts of the commands.

#include "commands/cmd_readouts.h"

#include <cmath>

#include "database/drawing.h"
#include "database/value_text.h"
#include "foundation/lang_table.h"

std::u16string ReadoutLength(const VzDrawing* drawing, double value) { return FormatLengthText(drawing, value); }

std::u16string ReadoutAngle(const VzDrawing* drawing, double angle) {
    // The mark after "360" is compared too, so only a whole-turn degree number is replaced and the
    // minutes text behind it stays.
    std::u16string text = FormatAngleText(drawing, angle, true);
    // The drawing's degrees-and-minutes text lets a minutes carry reach 360 degrees; beside the cursor a
    // whole turn shows as 0, as it does with seconds.
    if (drawing && drawing->units.angularUnits == 1 && drawing->units.angularPrecision >= 1 &&
        drawing->units.angularPrecision <= 2 && text.size() > 3 && text.compare(0, 3, u"360") == 0 &&
        text[3] == drawing->units.marks[0])
        text.replace(0, 3, u"0");
    return text;
}

std::u16string ReadoutPoint(const VzDrawing* drawing, const VzDPoint& p) {
    return ReadoutLength(drawing, p.x) + u", " + ReadoutLength(drawing, p.y);
}

// For a segment from (0, 0) to (3, 4) the length is 5 and the angle about 53.13 degrees before
// formatting. Coincident points give length 0 and angle 0, since atan2 accepts two zeros. The
// angle handed on lies between minus pi and pi, so directions below the x axis arrive negative.
std::u16string ReadoutSegment(const VzDrawing* drawing, const VzDPoint& from, const VzDPoint& p, int32_t vertex) {
    const double dx = p.x - from.x, dy = p.y - from.y;
    std::u16string text;
    if (vertex >= 0) {
        // The digits are plain ASCII, so widening them one by one gives correct UTF-16.
        const std::string number = std::to_string(vertex);
        text.assign(number.begin(), number.end());
        text += u": ";
    }
    text += ReadoutPoint(drawing, p);
    text += u" [ L=" + ReadoutLength(drawing, std::hypot(dx, dy));
    text += u"  A=" + ReadoutAngle(drawing, std::atan2(dy, dx)) + u" ]";
    return text;
}

std::u16string ReadoutOffset(const VzDrawing* drawing, const VzDPoint& from, const VzDPoint& p) {
    return u"@ " + ReadoutLength(drawing, p.x - from.x) + u", " + ReadoutLength(drawing, p.y - from.y);
}

// A null key is looked up as an empty one, so neither argument has to be checked by the caller.
std::u16string ModePromptText(const char16_t* commandKey, const char16_t* modeKey) {
    const VzLangTable& table = EngineLangTable();
    return std::u16string(table.Lookup(commandKey ? commandKey : u"")) + u" (" +
           std::u16string(table.Lookup(modeKey ? modeKey : u"")) + u")";
}
