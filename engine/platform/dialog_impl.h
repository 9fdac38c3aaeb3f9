#pragma once

// Dialogs and controls inside the platform layer (includes Qt).

#include <QFont>
#include <QRect>

#include <cstdint>

#include "platform/dialog.h"
#include "platform/window_impl.h"

class QEventLoop;
class QListWidget;

// The run of one modal dialog or message box: lives on the stack of the function that runs it, so that
// its result survives the window.
struct VzModalRun {
    QEventLoop* loop = nullptr;
    bool ended = false;
    intptr_t result = -1;
};

struct VzDialogState {
    const VzDialogTemplate* dialogTemplate = nullptr;
    VzModalRun* run = nullptr;
    bool placed = false;       // the procedure moved the dialog: it is not centred
    // Until WM_INITDIALOG has settled the size, the dialog has no back buffer: a resizable dialog's template
    // gives the largest size it may take, many times the size it starts at.
    bool initialising = true;
    QFont font;
    int baseX = 6, baseY = 13;  // dialog base units in pixels
};

// The dialog font of a face and point size ("MS Shell Dlg" and the other faces of Windows dialogs resolve
// to an installed sans-serif face), and its base units.
QFont DialogFont(std::u16string_view face, int pointSize);
void BaseUnitsOfFont(const QFont& font, int* baseX, int* baseY);
// Dialog units to pixels.
QRect DialogUnitsToPixels(const VzDialogState& state, int x, int y, int cx, int cy);

// Makes a control of a dialog or of a window (its parent), at `pixels` in the parent's client area.
// Null when the parent has no widget.
VzWnd* CreateControl(VzWnd* parent, const VzControlTemplate& controlTemplate, const QRect& pixels);
// Applies what depends on the other controls once all of a dialog's controls exist: label mnemonics that
// focus the next control, the tab order.
void FinishControls(VzWnd* dialog);
// Holds back the control's notifications while the program changes it.
class QuietControl {
public:
    explicit QuietControl(VzWnd* control) : control_(control) { ++control_->quiet; }
    ~QuietControl() { --control_->quiet; }
    QuietControl(const QuietControl&) = delete;
    QuietControl& operator=(const QuietControl&) = delete;

private:
    VzWnd* control_;
};

// Owner drawing (dialog_owner_draw.cpp): an owner-drawn static; the owner-drawn mode of a list box (asks
// the parent for the entries' height with WM_MEASUREITEM, then for each entry's picture with WM_DRAWITEM);
// the entries' height of an owner-drawn list (-1 for another list) and its change (false for another list
// or a height outside 1..255).
QWidget* MakeOwnerDrawStatic(QWidget* parent);
void MakeListOwnerDrawn(VzWnd* control, QListWidget* list);
int OwnerListItemHeight(QListWidget* list);
bool SetOwnerListItemHeight(QListWidget* list, int height);

// Makes the report list of a ListView control (dialog_list_view.cpp).
QWidget* MakeListView(VzWnd* control, QWidget* parent);
// The track bar (dialog_track_bar.cpp): made, its TBM_ messages, and a move as a user's would be (false
// for a position outside its range or a disabled bar).
QWidget* MakeTrackBar(VzWnd* control, QWidget* parent);
intptr_t TrackBarMessage(VzWnd* control, uint32_t message, uintptr_t wParam, intptr_t lParam);
bool MoveTrackBarAsUser(VzWnd* control, int position);
// Sets the text of a static (label, group box, frame, owner-drawn area).
void SetStaticText(VzWnd* control, const QString& text);
// Makes a label's, check box's, radio button's or push button's text fit: a label, check box or radio button
// first grows into the free space beside it; what still does not fit gets a narrower face, then a smaller
// size. Nothing is cut.
void FitControlText(VzWnd* control);
// A text with Windows' mnemonic marks as shown without a toolkit mnemonic: "&&" shows one '&', a single
// '&' none.
QString WithoutMnemonics(const QString& text);

// Ends a running dialog whose window goes away (its host parent was destroyed): the run ends with -1.
void AbandonDialogRun(VzWnd* dialog);
// The id Enter stands for in the dialog: the focused push button's, else the default push button's, else
// IDOK; 0 when the default button is disabled.
int DefaultCommandId(VzWnd* dialog);
// Sends WM_COMMAND(MAKEWPARAM(id, BN_CLICKED), the control) to the dialog as a button press would.
void SendDialogCommand(VzWnd* dialog, int id);

// The window's icon (ICON_SMALL or ICON_BIG); answers the previous icon.
intptr_t SetWindowIcon(VzWnd* wnd, uint32_t which, HICON icon);

// A control of a dialog by id; null when there is none.
VzWnd* FindControl(VzWnd* dialog, int id);
// Clears the other radio buttons of the control's group.
void ClearRadioGroup(VzWnd* radio);

// A font of the caller's description for controls (WM_SETFONT).
