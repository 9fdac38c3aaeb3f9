#pragma once

// Steps the drawing and editing commands share: their option popup items, a typed point taken as a click,
// the coordinate readout of a point step, the block's silent flag while an entity is under construction,
// and the few readout forms only they show.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "foundation/geometry/ge_point.h"
#include "platform/menu.h"
#include "view/coord_space.h"

class CBaseCmd;
class VzDbBlock;
class VzDrawing;

// Option popup items, shared by every drawing command.
enum : int32_t { kDrawMenuExit = 1, kDrawMenuResume = 2 };

// An item of an option popup: the language text of `key`, ticked when `checked`.
VzMenuItem DrawMenuItem(int32_t id, const char16_t* key, bool checked = false);
VzMenuItem DrawMenuSeparator();
// The mode popup of a command: an item per mode (the language texts of `keys`, ids `firstId` + mode), the
// current one ticked, a separator and Exit (`exitId`); `swallow` as TrackCommandPopup's. Exit ends the
// command. The mode chosen when it is another than `current`; -1 otherwise (Exit, the current mode, a
// dismissed popup: only the last leaves the swallow-click flag set).
int32_t ChooseModePopup(CBaseCmd& command, std::span<const char16_t* const> keys, int32_t current, int32_t firstId,
                        int32_t exitId = kDrawMenuExit, bool swallow = true);
// The mode popup of a command of several modes, answered: another mode chosen becomes `mode` and `restart`
// begins its steps (the command ends when that fails); Exit ends the command; the current mode or a
// dismissed popup change nothing (a dismissed one leaves the swallow-click flag set).
void SwitchModeByPopup(CBaseCmd& command, std::span<const char16_t* const> keys, int32_t& mode, int32_t firstId,
                       const std::function<bool()>& restart);
// The popup of a command that waits for one point: "Resume" lets the next click count, "Exit" ends the
// command; dismissed, the swallow-click flag stays, so the click that closed the menu does nothing.
void ResumeOrExitPopup(CBaseCmd& command);

// A point typed at a point step: as a click at it (CBaseCmd::ClickAt). `noDistance` as ParsePointInput's
// (a bare number is then no point). False, nothing done, when the text reads as no point.
bool ClickTypedPoint(CBaseCmd& command, std::u16string_view text, bool noDistance);
// The coordinate readout of a point step beside the cursor, after its label ("C: ", "B: ", "1: " or none).
void PreviewPickPoint(CBaseCmd& command, const VzDPoint& cursor, const char16_t* label);

// The block's silent flag: while set, changes of its entities post no events and record no undo.
void SetBlockSilent(VzDbBlock* block, bool on);

inline CGePoint ToGe(const VzDPoint& p) { return CGePoint{p.x, p.y}; }
inline VzDPoint ToView(const CGePoint& p) { return VzDPoint{p.x, p.y}; }

// "L=length  A=angle" of the way from `from` to `to`.
std::u16string ReadoutLengthAngle(const VzDrawing* drawing, const CGePoint& from, const CGePoint& to);
