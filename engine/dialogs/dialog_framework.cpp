/*
 * Carries out the steps the dialogs share: placing the window, setting its icons, raising the
 * host's Help event, and moving numbers in and out of fields. A caller's point is first worked out
 * into a placement, which ApplyDialogPlacement later turns into a move. A kept place belongs to
 * the caller; PlaceKeptDialog reads it and RememberDialogPlace updates it. Help hangs on a host
 * procedure: without one the event is not raised, and HideHelpWithoutHost gives the button's room
 * to its neighbours.
 */
#include "dialogs/dialog_framework.h"

#include <vector>

#include "database/events.h"
#include "database/value_text.h"
#include "dialogs/dialog_icons.h"
#include "dialogs/dialog_view.h"
#include "foundation/number_text.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_globals.h"

// ---- placement -----------------------------------------------------------------------------------------

namespace {

void MoveDialogTo(HWND dialog, int x, int y) { SetWindowPos(dialog, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }

VzRect ScreenRect() { return VzRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

}  // namespace

void CenterDialogOnScreen(HWND dialog) {
    VzRect r;
    if (!GetWindowRect(dialog, &r))
        return;
    // Screen size less dialog size, halved: a screen 1920 wide and a dialog 400 wide give a left
    // edge of 760.
    MoveDialogTo(dialog, (GetSystemMetrics(SM_CXSCREEN) + r.left - r.right) >> 1,
                 (GetSystemMetrics(SM_CYSCREEN) + r.top - r.bottom) >> 1);
}

void CenterDialogOnRect(HWND dialog, const VzRect& parent) {
    VzRect r;
    if (!GetWindowRect(dialog, &r))
        return;
    // The same halving inside the parent, moved by the parent's own corner: a parent from 100 to
    // 900 and a dialog 300 wide give 250 + 100 = 350.
    MoveDialogTo(dialog, ((parent.right + r.left - parent.left - r.right) >> 1) + parent.left,
                 ((parent.bottom + r.top - parent.top - r.bottom) >> 1) + parent.top);
}

void PlaceKeptDialog(HWND dialog, VzKeptPlace& place) {
    // A negative coordinate counts as no kept place, so a dialog left beyond the left or top edge
    // of the screen is centred again the next time.
    if (place.left >= 0 && place.top >= 0) {
        MoveDialogTo(dialog, place.left, place.top);
        return;
    }
    CenterDialogOnScreen(dialog);
    RememberDialogPlace(dialog, place);
}

void RememberDialogPlace(HWND dialog, VzKeptPlace& place) {
    VzRect r;
    if (!GetWindowRect(dialog, &r))
        return;
    place.left = r.left;
    place.top = r.top;
}

VzDialogPlacement PlacementAtPointOrCentred(HWND parent, VzPoint point) {
    VzDialogPlacement placement;
    if (point.x >= 0 && point.y >= 0)
        return PlacementAtClientPoint(parent, point);
    if (point.x < 0 && point.y < 0) {
        placement.centred = true;
        // The screen also stands in when the parent's rectangle cannot be read.
        if (!parent || !GetWindowRect(parent, &placement.parentRect))
            placement.parentRect = ScreenRect();
        return placement;
    }
    placement.topLeft = point;
    return placement;
}

VzDialogPlacement PlacementAtClientPoint(HWND parent, VzPoint point) {
    VzDialogPlacement placement;
    placement.topLeft = point;
    if (parent)
        ClientToScreen(parent, &placement.topLeft);
    return placement;
}

void ApplyDialogPlacement(HWND dialog, const VzDialogPlacement& placement) {
    if (placement.centred)
        CenterDialogOnRect(dialog, placement.parentRect);
    else
        MoveDialogTo(dialog, placement.topLeft.x, placement.topLeft.y);
}

// ---- icons, Help ---------------------------------------------------------------------------------------

void SetDialogIcons(HWND dialog) {
    // A size without an icon is skipped, which leaves the window's present icon for it alone.
    if (HICON smallIcon = DialogIconForWindow(VzDialogIconSize::Small))
        SendMessage(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<intptr_t>(smallIcon));
    if (HICON bigIcon = DialogIconForWindow(VzDialogIconSize::Big))
        SendMessage(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<intptr_t>(bigIcon));
}

bool DialogHelpAvailable() {
    const VzEventRecord* record = EventRecordById(VZ_EVENT_DGHELP);
    return record && record->proc;
}

void FireDialogHelp(const VzDialogView* view, int helpNumber) {
    if (!DialogHelpAvailable())
        return;
    // The host asked for help on this dialog, so it hears of it even while it has switched events off.
    const bool wasEnabled = SetEventsEnabled(true);
    if (VzEventRecord* record = BeginEvent(VZ_EVENT_DGHELP)) {
        record->window = DialogViewEventWindow(view);
        record->ints[0] = helpNumber;
        CallEvent(record);
    }
    // Puts back the setting found before, so a host that had events switched off still has them
    // off.
    SetEventsEnabled(wasEnabled);
}

void ShiftDialogControls(HWND dialog, const int* ids, int count) {
    HWND help = GetDlgItem(dialog, kIdHelp);
    if (!help)
        return;
    VzRect helpRect, lastRect;
    if (ids && count > 0 && GetWindowRect(help, &helpRect) &&
        GetWindowRect(GetDlgItem(dialog, ids[count - 1]), &lastRect)) {
        // One offset, measured before anything moves, serves all the controls and so keeps their
        // gaps. If Help ends at 235 and the last control at 181, each moves 54 to the right.
        const int dx = helpRect.right - lastRect.right;
        for (int i = 0; i < count; ++i) {
            HWND control = GetDlgItem(dialog, ids[i]);
            VzRect r;
            if (!GetWindowRect(control, &r))
                continue;
            // GetWindowRect answers in screen coordinates while MoveWindow places a child in its
            // parent's client coordinates, so the corner is converted first.
            VzPoint topLeft{r.left, r.top};
            ScreenToClient(dialog, &topLeft);
            MoveWindow(control, topLeft.x + dx, topLeft.y, r.Width(), r.Height(), true);
        }
    }
    // Also reached when no control could be moved, so Help is hidden either way.
    ShowWindow(help, SW_HIDE);
}

void ShiftDialogControls(HWND dialog, std::initializer_list<int> ids) {
    ShiftDialogControls(dialog, ids.begin(), static_cast<int>(ids.size()));
}

void HideHelpWithoutHost(HWND dialog, std::initializer_list<int> shifted) {
    if (!DialogHelpAvailable())
        ShiftDialogControls(dialog, shifted);
}

// ---- values in controls --------------------------------------------------------------------------------

double ReadNumberField(HWND dialog, int id, int maxCount) {
    // One place goes to the terminator, so a count below 2 leaves no room for a character.
    if (maxCount < 2)
        return 0.0;
    std::vector<char16_t> buffer(static_cast<size_t>(maxCount), u'\0');
    // A count of 13 reads at most 12 characters; longer text is cut before it is parsed.
    const int count = GetDlgItemText(dialog, id, buffer.data(), maxCount);
    if (count <= 0)
        return 0.0;
    return TextToDouble(std::u16string_view(buffer.data(), static_cast<size_t>(count)));
}

void WriteNumberField(HWND dialog, int id, double value) { SetDlgItemText(dialog, id, FormatDecimal(value, 5, false)); }

// ---- messages ------------------------------------------------------------------------------------------

int ShowDialogWarning(HWND dialog, std::u16string_view text) {
    return VzMessageBox(dialog, text, EngineGlobals().messageCaption, MB_OK | MB_ICONWARNING);
}
