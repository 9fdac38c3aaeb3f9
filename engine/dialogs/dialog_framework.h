#pragma once

// What the engine's dialogs share.
//
// Each dialog kind has a runner and a dialog procedure that meet in state of their own (one record per
// kind, in the kind's source file): the runner stores its arguments and working copies there, runs the
// dialog from its template, copies the working values back only when the dialog ended with OK, and clears
// the record. One dialog of a kind runs at a time; a runner called while its dialog is open refuses.
//
// The procedures use the pieces below: placement, icons, the Help button and its event, number fields,
// warnings. Control ids shared by most dialogs: 1 OK, 2 Cancel, 9 Help.

#include <initializer_list>
#include <string_view>

#include "dialogs/dialogs_state.h"
#include "platform/dc.h"
#include "platform/win_defs.h"

struct VzDialogView;

inline constexpr int kIdHelp = 9;

// Clears a dialog kind's state record when its runner returns, however it returns.
template <class State>
class VzDialogStateReset {
public:
    explicit VzDialogStateReset(State& state) : state_(state) {}
    ~VzDialogStateReset() { state_ = State{}; }
    VzDialogStateReset(const VzDialogStateReset&) = delete;
    VzDialogStateReset& operator=(const VzDialogStateReset&) = delete;

private:
    State& state_;
};

// ---- placement -----------------------------------------------------------------------------------------
// Centred on the screen: the dialog keeps its size.
void CenterDialogOnScreen(HWND dialog);
// Centred on the parent's window rectangle (screen coordinates).
void CenterDialogOnRect(HWND dialog, const VzRect& parentRect);
// A dialog that keeps its place while the engine is loaded: centred on the screen the first time (the place
// then records where), at the kept place afterwards. Called at WM_INITDIALOG.
void PlaceKeptDialog(HWND dialog, VzKeptPlace& place);
// WM_MOVE of such a dialog: the window's top-left becomes the kept place.
void RememberDialogPlace(HWND dialog, VzKeptPlace& place);

// Where a dialog placed by its caller goes: its top-left at a screen point, or centred on its parent.
struct VzDialogPlacement {
    bool centred = false;
    VzPoint topLeft;    // screen coordinates, when not centred
    VzRect parentRect;  // the parent's window rectangle, when centred
};
// The placement rule of the Input box: a point in the parent's client coordinates. Both coordinates 0 or
// more: that point on the screen; both negative: centred on the parent's window (on the screen without a
// parent); one negative: the point as it is, taken as screen coordinates.
VzDialogPlacement PlacementAtPointOrCentred(HWND parent, VzPoint clientPoint);
// The point converted to screen coordinates whatever its signs (the Value box).
VzDialogPlacement PlacementAtClientPoint(HWND parent, VzPoint clientPoint);
void ApplyDialogPlacement(HWND dialog, const VzDialogPlacement& placement);

// ---- icons, Help ---------------------------------------------------------------------------------------
// The host's dialog icons (dialog_icons.h) on the dialog's title bar.
void SetDialogIcons(HWND dialog);
// Whether the host has a procedure for the Help event.
bool DialogHelpAvailable();
// The Help button was pressed: the Help event with the view's window and the dialog's help number (event
// integer 1), also while the engine's events are switched off. Nothing without a host procedure.
void FireDialogHelp(const VzDialogView* view, int helpNumber);
// Moves the listed controls right so that the last one ends where Help (9) ends, keeping their tops and
// sizes, then hides Help. An empty list only hides Help.
void ShiftDialogControls(HWND dialog, std::initializer_list<int> ids);
void ShiftDialogControls(HWND dialog, const int* ids, int count);
// Without a host Help procedure: Help hidden and the listed buttons shifted into its place.
void HideHelpWithoutHost(HWND dialog, std::initializer_list<int> shifted);

// ---- values in controls --------------------------------------------------------------------------------
// The number a field holds: its first `maxCount` - 1 characters read as a decimal number with '.' as the
// only decimal point; the number at the start counts and the rest is ignored ("12.5 m" reads 12.5, "12,5"
// reads 12); 0 when the text does not begin with a number.
double ReadNumberField(HWND dialog, int id, int maxCount);
// A number written into a field: 5 decimals, trailing zeros removed.
void WriteNumberField(HWND dialog, int id, double value);

// ---- messages ------------------------------------------------------------------------------------------
// A warning box over the dialog with the engine's message caption; returns the box's answer.
int ShowDialogWarning(HWND dialog, std::u16string_view text);
