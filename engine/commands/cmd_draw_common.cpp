// Steps the drawing commands share.

#include "commands/cmd_draw_common.h"

#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_readouts.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "foundation/lang_table.h"

// Builds option popups from language-table texts, shows them through the command's view and turns
// the chosen id into a new mode or the end of the command. The other helpers turn typed text into
// a click, write cursor readouts and switch a block's silent flag. State stays with the command or
// block handed in; nothing is kept here between calls.
VzMenuItem DrawMenuItem(int32_t id, const char16_t* key, bool checked) {
    VzMenuItem item;
    item.id = id;
    item.text = std::u16string(EngineLangTable().Lookup(key ? key : u""));
    item.checked = checked;
    return item;
}

VzMenuItem DrawMenuSeparator() {
    VzMenuItem item;
    item.separator = true;
    return item;
}

int32_t ChooseModePopup(CBaseCmd& command, std::span<const char16_t* const> keys, int32_t current, int32_t firstId,
                        int32_t exitId, bool swallow) {
    std::vector<VzMenuItem> items;
    const int32_t modes = static_cast<int32_t>(keys.size());
    // Each id is firstId plus the mode's index, so the answer can be turned back by subtraction;
    // exitId must lie outside that range.
    for (int32_t m = 0; m < modes; ++m)
        items.push_back(DrawMenuItem(firstId + m, keys[static_cast<size_t>(m)], m == current));
    items.push_back(DrawMenuSeparator());
    items.push_back(DrawMenuItem(exitId, u"CMD_MENU_EXIT"));
    const int32_t chosen = command.View().TrackCommandPopup(items, swallow);
    if (chosen == exitId) {
        command.Done();
        return -1;
    }
    // With firstId 101 and three modes, an answer of 102 gives mode 1; an id below 101 or above
    // 103 gives -1, as does the mode already active.
    const int32_t mode = chosen - firstId;
    return mode >= 0 && mode < modes && mode != current ? mode : -1;
}

void SwitchModeByPopup(CBaseCmd& command, std::span<const char16_t* const> keys, int32_t& mode, int32_t firstId,
                       const std::function<bool()>& restart) {
    if (const int32_t chosen = ChooseModePopup(command, keys, mode, firstId); chosen >= 0) {
        // Stored before the restart because restart may read it, as the ellipse command's Begin
        // does.
        mode = chosen;
        if (!restart())
            command.Done();
    }
}

void ResumeOrExitPopup(CBaseCmd& command) {
    const std::vector<VzMenuItem> items{DrawMenuItem(kDrawMenuResume, u"CMD_MENU_RESUME"), DrawMenuSeparator(),
                                        DrawMenuItem(kDrawMenuExit, u"CMD_MENU_EXIT")};
    const int32_t chosen = command.View().TrackCommandPopup(items, true);
    if (chosen == kDrawMenuExit)
        command.Done();
}

bool ClickTypedPoint(CBaseCmd& command, std::u16string_view text, bool noDistance) {
    VzDPoint p{};
    if (!ParsePointInput(command.View(), text, p, noDistance, false))
        return false;
    command.ClickAt(p);
    return true;
}

void PreviewPickPoint(CBaseCmd& command, const VzDPoint& cursor, const char16_t* label) {
    command.SetCursorText(std::u16string(label ? label : u"") + ReadoutPoint(command.Drawing(), cursor));
}

void SetBlockSilent(VzDbBlock* block, bool on) {
    if (block)
        block->NoNotify = on;
}

std::u16string ReadoutLengthAngle(const VzDrawing* drawing, const CGePoint& from, const CGePoint& to) {
    return u"L=" + ReadoutLength(drawing, PointDistance(from, to)) + u"  A=" + ReadoutAngle(drawing, from.AngleTo(to));
}
