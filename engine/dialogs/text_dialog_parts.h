#pragma once

// What the three text dialogs share ("Add Text Object", "Add WinText Object", "Add Arc Text Object"): the
// engine-wide "Specify on-screen" switches of each, their kept places, the text style list and the "<<"
// button that opens the text style manager.

#include <cstdint>
#include <vector>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialogs_state.h"
#include "platform/win_defs.h"

class VzDrawing;
class VzDbTextStyle;
struct VzDialogView;
struct VzControlTemplate;

// Which values of a single-line text the command takes from the screen after its dialog.
struct VzTextPickChoices {
    bool position = true;
    bool height = true;
    bool rotation = true;
};

// The same for an arc text: centre, radius, position angle on the arc, height.
struct VzArcTextPickChoices {
    bool centre = true;
    bool radius = true;
    bool angle = true;
    bool height = true;
};

// The switches and places of the text dialogs, kept while the engine is loaded (no file holds them).
struct VzTextDialogsState {
    VzTextPickChoices text;       // "Add Text Object"
    VzTextPickChoices textWin;    // "Add WinText Object"
    VzArcTextPickChoices arcText; // "Add Arc Text Object"
    VzKeptPlace textPlace;
    VzKeptPlace textWinPlace;
    VzKeptPlace arcTextPlace;

    void Reset() { *this = VzTextDialogsState{}; }
};
VzTextDialogsState& TextDialogsState();

// The text style manager the "<<" button of the text dialogs runs over the view (true when it was closed with
// OK). The layer that builds the manager registers it; without one the button is disabled.
using VzTextStylesManagerRunner = bool (*)(const VzDialogView* view);
void SetTextStylesManagerRunner(VzTextStylesManagerRunner runner);
VzTextStylesManagerRunner TextStylesManagerRunner();

// Fills a drop-down list with the drawing's text styles in table order (larger order values first, then by
// name without regard to case), each line carrying the style's id; selects `current`, else the first line.
void FillTextStyleList(HWND dialog, int listId, const VzDrawing* drawing, const VzDbTextStyle* current);
// The style of the selected line, or null.
VzDbTextStyle* SelectedTextStyle(HWND dialog, int listId, const VzDrawing* drawing);

// The right-hand column the three templates share: the point group (titled `title`, its "Specify on-screen"
// switch and the X, Y, Z fields) and OK, Cancel and Help along the bottom of a dialog `dialogHeight` high.
struct VzTextPointGroupIds {
    int group, onScreen, x, y, z;
};
void AddTextPointGroupAndButtons(std::vector<VzControlTemplate>& controls, const VzTextPointGroupIds& ids,
                                 const char16_t* title, int dialogHeight);
