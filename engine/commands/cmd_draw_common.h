#pragma once

// Steps the drawing and editing commands share: their option popup items, a typed point taken as a click,
// the coordinate readout of a point step, the block's silent flag while an entity is under construction,
// and the few readout forms only they show.

#include <cstdint>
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
