// The command line of a view: typed lines for the running command or naming a command to start, the "Value"
// box, the recent commands of the context menu, and the typed point, angle and distance syntax.

#include <cmath>
#include <string>

#include "commands/cmd_base.h"
#include "commands/cmd_view.h"
#include "database/drawing.h"
#include "database/value_text.h"
#include "dialogs/input_dialogs.h"
#include "foundation/lang_table.h"
#include "platform/win_defs.h"
#include "platform/window.h"
#include "service/engine_globals.h"

namespace {

// Longer point text is cut to this length before it is parsed, not refused.
constexpr size_t kPointTextChars = 255;
// Also bounds the walk over recent_, which must hold at least this many ids.
constexpr size_t kRecentMenuItems = 5;

}  // namespace

// ---- typed syntax --------------------------------------------------------------------------------------------

double ParseAngleInput(VzWindow& window, std::u16string_view text) {
    // Angles are read by the drawing, so a window with no displayed block or no drawing yields
    // 0.0.
    VzDrawing* drawing = window.DisplayedBlock() ? window.Drawing() : nullptr;
    double angle = 0.0;
    if (drawing)
        drawing->ParseAngle(text, angle);
    return angle;
}

bool ParseDistanceInput(std::u16string_view text, double& out) {
    // These characters belong to the point syntax, so "3,4", "@5" and "10<45" are refused here
    // with out left as it was.
    if (text.find_first_of(u",<@") != std::u16string_view::npos)
        return false;
    out = TextToDouble(text);
    return true;
}

// The forms are tried in a fixed order: "b" for the base point, then distance<angle, then x,y,
// then a bare angle or distance. A false return leaves out unchanged, so a caller may try the text
// as something else.
bool ParsePointInput(VzWindow& window, std::u16string_view text, VzDPoint& out, bool noDistance, bool angleOnly) {
    text = text.substr(0, kPointTextChars);
    // Without a valid base point, relative input counts from the origin: "@3,4" then gives (3, 4).
    const VzDPoint base = window.BaseValid() ? window.BasePoint() : VzDPoint{0.0, 0.0};
    // Only the first character is tested, so any text starting with a lower-case b means the base
    // point, and it fails when there is none.
    if (!text.empty() && text[0] == u'b') {
        if (!window.BaseValid())
            return false;
        out = window.BasePoint();
        return true;
    }
    const bool relative = !text.empty() && text[0] == u'@';
    const std::u16string_view body = relative ? text.substr(1) : text;
    // The angle sign is looked for before the comma, so text holding both is read as polar. Only a
    // leading @ makes the base point the start; otherwise the distance runs from the origin.
    if (const size_t lt = body.find(u'<'); lt != std::u16string_view::npos) {
        const double distance = TextToDouble(body.substr(0, lt));
        const double angle = ParseAngleInput(window, body.substr(lt + 1));
        if (!std::isfinite(distance) || !std::isfinite(angle))
            return false;
        const VzDPoint from = relative ? base : VzDPoint{0.0, 0.0};
        out = VzDPoint{from.x + distance * std::cos(angle), from.y + distance * std::sin(angle)};
        return true;
    }
    if (const size_t comma = body.find(u','); comma != std::u16string_view::npos) {
        const std::u16string_view xText = body.substr(0, comma);
        std::u16string_view yText = body.substr(comma + 1);
        // A third coordinate must be present after a second comma but its value is dropped:
        // "1,2,3" gives (1, 2), while "1,2," is refused.
        if (const size_t second = yText.find(u','); second != std::u16string_view::npos) {
            if (second + 1 >= yText.size())
                return false;  // a second comma needs a third value after it
            yText = yText.substr(0, second);
        }
        if (xText.empty() || yText.empty())
            return false;
        const double x = TextToDouble(xText), y = TextToDouble(yText);
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        out = relative ? VzDPoint{base.x + x, base.y + y} : VzDPoint{x, y};
        return true;
    }
    if (noDistance)
        return false;
    // Only the direction matters here, so the point is put 1000 units from the base point along
    // the typed angle.
    if (angleOnly) {
        const double angle = ParseAngleInput(window, text);
        out = VzDPoint{base.x + 1000.0 * std::cos(angle), base.y + 1000.0 * std::sin(angle)};
        return true;
    }
    // A bare number is a distance from the base point towards the cursor. With the base at (0, 0)
    // and the cursor at (3, 4), "10" gives (6, 8); a negative number goes the opposite way.
    const double d = TextToDouble(text);
    if (d == 0.0 || !std::isfinite(d))
        return false;
    // The cursor gives the direction; too close to the base point it gives none.
    const VzDPoint cursor = window.CursorPoint();
    // Five pixels in drawing units, tested on each axis, so the dead zone is a square: at 0.2
    // units per pixel it reaches 1 unit to each side.
    const double near = 5.0 * window.UnitsPerPixel();
    if (std::fabs(cursor.x - base.x) <= near && std::fabs(cursor.y - base.y) <= near)
        return false;
    const double a = std::atan2(cursor.y - base.y, cursor.x - base.x);
    out = VzDPoint{base.x + d * std::cos(a), base.y + d * std::sin(a)};
    return true;
}

// ---- the view's command line -----------------------------------------------------------------------------

void VzCmdView::SubmitCommandText(std::u16string_view text, uintptr_t key) {
    // A typed line goes to the first taker: a grip drag, then the running command, and only then
    // is it looked up as the name of a command to start.
    if (!CmdWindowShown()) {
        // Nobody sees the typed text: it is dropped. Enter and Space still end the polyline being drawn,
        // as they do in every drawing program.
        if ((key == VK_RETURN || key == VK_SPACE) && command_ != nullptr)
            command_->TakeEndKey();
        return;
    }
    if (gripDrag_) {
        // An empty line neither moves the grip nor repeats the last command: the drag goes on.
        if (text.empty())
            return;
        VzDPoint point{};
        // Bare distances are switched off here, so a plain number does not move the grip. Text
        // that is no point leaves the drag running and falls through to the command handling
        // below.
        if (ParsePointInput(*this, text, point, true, false)) {
            // MoveGrips is handed no point, so the typed one has to be in cursorPoint_ before the
            // call. The drag state is reset only after the move.
            cursorPoint_ = point;
            MoveGrips(false, false);
            gripDrag_ = false;
            pickState_ = editMode_ ? 1 : 0;
            baseValid_ = previousBaseValid_ = false;
            RefreshPropertyWindow(false);
            Redraw();
            return;
        }
    }
    if (RunningCommand()) {
        VzWindow::SubmitCommandText(text, key);
        return;
    }
    CBaseCmd* command = nullptr;
    // An empty line repeats the most recent command; an id of 0 in recent_ marks an unused slot.
    if (text.empty())
        command = recent_[0] != 0 ? FindCommandById(recent_[0]) : nullptr;
    else
        command = FindCommandByWord(text);
    if (!command) {
        ShowUnknownCommand(text);
        return;
    }
    typedText_.clear();
    // The command can get the view deleted while it runs. The hold is taken before it starts, and
    // deletePending_ is tested before the view is touched again.
    InUse hold(this);
    ExecuteCommand(command->Id, 0);
    if (deletePending_ || !IsValid())
        return;
    Redraw();
    ShowCommandPrompt(nullptr);
}

// False means only that there is no live window to ask over. Cancelled input, an unknown word and
// a view that went away during the dialog all return true.
bool VzCmdView::InputCommandText() {
    if (!window_ || !IsWindow(window_))
        return false;
    InUse hold(this);
    if (CBaseCmd* command = CurrentCommand()) {
        std::u16string text;
        const VzPoint at{cursorPixel_.x + 10, cursorPixel_.y + 10};
        // The command may have ended or been replaced while the dialog was open, so the text is
        // delivered only if the same command is still current.
        if (RunValueDialog(window_, at, PromptText(), text) && CurrentCommand() == command && !deletePending_)
            command->OnText(text);
        if (!deletePending_ && IsValid())
            RestoreFocus();
        return true;
    }
    // With no command running but a base point set, no command name is asked for and the call
    // still counts as handled.
    if (baseValid_)
        return true;
    std::u16string text;
    const bool confirmed = RunValueDialog(window_, VzPoint{10, 10}, EngineLangTable().Lookup(u"CMD_BYTAB"), text);
    if (deletePending_ || !IsValid())
        return true;
    RestoreFocus();
    if (!confirmed)
        return true;
    if (CBaseCmd* found = FindCommandByWord(text)) {
        ExecuteCommand(found->Id, 0);
    } else {
        const std::u16string message =
            FormatLangText(EngineLangTable().Lookup(u"UNKNOWN_COMMAND"), {u"\"", text, u"\""});
        MessageOver(message, EngineGlobals().messageCaption, MB_OK | MB_ICONERROR);
    }
    if (!deletePending_ && IsValid())
        RestoreFocus();
    return true;
}

bool VzCmdView::AskGripValue(std::u16string_view titleKey, std::u16string_view value, VzPixelPoint at,
                             VzDPoint& point) {
    if (!window_ || !IsWindow(window_))
        return false;
    // The dialog starts with the grip's present value and writes the edited text back into the
    // same string.
    std::u16string text(value);
    InUse hold(this);
    if (!RunValueDialog(window_, VzPoint{at.x, at.y}, EngineLangTable().Lookup(titleKey), text) || deletePending_)
        return false;
    // An angle grip takes an angle (the point far along it from the base point), the others a point.
    return ParsePointInput(*this, text, point, false, titleKey == u"GRIP_ANG");
}

// Returns how many items were appended, which can be fewer than the ids looked at: an id whose
// command is not found is skipped but still uses up one of the five places.
int32_t VzCmdView::AddRecentCommandItems(std::vector<VzMenuItem>& menu) {
    int32_t added = 0;
    for (size_t i = 0; i < kRecentMenuItems && recent_[i] != 0; ++i) {
        const CBaseCmd* command = FindCommandById(recent_[i]);
        if (!command)
            continue;
        VzMenuItem item;
        item.id = command->Id;
        item.text = command->KeyText();
        menu.push_back(item);
        ++added;
    }
    return added;
}
