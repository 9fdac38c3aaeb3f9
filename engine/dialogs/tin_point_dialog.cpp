// "Edit TIN point" and "Data of TIN point": one survey point of a triangulated surface, its coordinates and
// point type, and (Advanced...) its ten note lines, its image file and the surface's images folder. The
// point dialog opens at the click and writes on OK; the data dialog, nested in it, writes at its own OK,
// which stays also when the point dialog is then cancelled.

#include <algorithm>
#include <string>

#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view_of.h"
#include "dialogs/image_file_dialog.h"
#include "dialogs/tin_dialogs.h"
#include "foundation/path_text.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "tin/qy_tin.h"
#include "view/view_window.h"

namespace {
namespace tin_point_dlg {

namespace ids = tin_point_ids;

constexpr int kNumberField = 14;                              // 13 characters
constexpr int kNoteLineChars = CTinPoint::kNoteLineSize - 1;  // 31
constexpr int kImageFileChars = 31;
constexpr int kImagesFolderChars = 255;
// Used only in the data dialog, where it must stay clear of the note lines from 101, the folder
// and file edits 121 and 122, and the labels from 131.
constexpr int kBrowseImage = 123;

// CBS_SORT orders the type names, so a type's line in the combo box differs from its place in the
// surface's list. FillPoint therefore ties each line to its type through the item data.
const VzDialogTemplate kPointTemplate{
    kTinPointDialogId, 180, 100, u"Edit TIN point",
    {
        {VzControlKind::Label, ids::kXLabel, 7, 9, 20, 9, u"X :", 0},
        {VzControlKind::Edit, ids::kX, 30, 7, 143, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, ids::kYLabel, 7, 25, 20, 9, u"Y :", 0},
        {VzControlKind::Edit, ids::kY, 30, 23, 143, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, ids::kZLabel, 7, 41, 20, 9, u"Z :", 0},
        {VzControlKind::Edit, ids::kZ, 30, 39, 143, 12, u"", kEditFieldStyle},
        {VzControlKind::Label, ids::kTypeLabel, 7, 59, 66, 9, u"Point Types :", 0},
        {VzControlKind::ComboList, ids::kTypes, 75, 57, 98, 100, u"", WS_TABSTOP | WS_VSCROLL | CBS_SORT},
        {VzControlKind::PushButton, ids::kMore, 7, 79, 60, 14, u"Advanced...", WS_TABSTOP},
        {VzControlKind::DefPushButton, IDOK, 69, 79, 50, 14, u"OK", WS_TABSTOP | WS_GROUP},
        {VzControlKind::PushButton, IDCANCEL, 123, 79, 50, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterPoint(&kPointTemplate);

constexpr VzKeyedText kPointTexts[] = {
    {0, u"DG_TIN_POINT"},
    {ids::kTypeLabel, u"DG_TIN_PTYPE"},
    {ids::kMore, u"DG_TIN_MORE"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// The rows are 15 units apart: the tenth starts at 7 + 15 * 9 = 142 and its edit ends at 154, just
// above the images folder at 159. An eleventh line would overlap that edit, and its label id, 131
// + 10, would equal kImagesFolderLabel.
VzDialogTemplate MakeDataTemplate() {
    VzDialogTemplate t{kTinPointDataDialogId, 230, 214, u"Data of TIN point", {}};
    for (int i = 0; i < CTinPoint::kNoteLines; ++i) {
        const int y = 7 + 15 * i;
        t.controls.push_back({VzControlKind::Label, ids::kFirstLineLabel + i, 7, y + 2, 70, 9, u"Data :", 0});
        t.controls.push_back({VzControlKind::Edit, ids::kFirstLine + i, 80, y, 143, 12, u"", kEditFieldStyle});
    }
    t.controls.push_back({VzControlKind::Label, ids::kImagesFolderLabel, 7, 161, 70, 9, u"Images Dir :", 0});
    t.controls.push_back({VzControlKind::Edit, ids::kImagesFolder, 80, 159, 143, 12, u"", kEditFieldStyle});
    t.controls.push_back({VzControlKind::Label, ids::kImageFileLabel, 7, 177, 70, 9, u"Image File :", 0});
    t.controls.push_back({VzControlKind::Edit, ids::kImageFile, 80, 175, 125, 12, u"", kEditFieldStyle});
    t.controls.push_back({VzControlKind::PushButton, kBrowseImage, 208, 175, 15, 12, u"...", WS_TABSTOP});
    t.controls.push_back({VzControlKind::DefPushButton, IDOK, 118, 194, 50, 14, u"OK", WS_TABSTOP | WS_GROUP});
    t.controls.push_back({VzControlKind::PushButton, IDCANCEL, 173, 194, 50, 14, u"Cancel", WS_TABSTOP});
    return t;
}
// Built by a function call at start-up, so it must stand above the registrar that takes its
// address.
const VzDialogTemplate kDataTemplate = MakeDataTemplate();
const VzDialogTemplateRegistrar kRegisterData(&kDataTemplate);

constexpr VzKeyedText kDataTexts[] = {
    {0, u"DG_TIN_POINT2"},
    {ids::kImagesFolderLabel, u"DG_TIN_IMGDIR"},
    {ids::kImageFileLabel, u"DG_TIN_IMGFILE"},
    {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// The running point dialog: the view, the point, its surface, the type chosen so far and the place both
// dialogs open at.
struct State {
    // Set for the length of one run; RunTinPointDialog refuses a second run while it is true,
    // since both would share this state.
    bool running = false;
    // Points at a local variable of RunTinPointDialog and is valid only until that function clears
    // the state.
    const VzDialogView* view = nullptr;
    CTinPoint* point = nullptr;
    CQyTIN* tin = nullptr;
    CTinPtype* chosen = nullptr;
    // The dialog works on these copies of the coordinates; the point itself receives them only
    // after OK.
    double x = 0, y = 0, z = 0;
    VzPoint click{0, 0};
    VzRect parent{0, 0, 0, 0};
    VzPoint place{0, 0};
    bool dataRunning = false;
};
State g_state;
// The window frame of the point dialog as last seen on a shown dialog: a dialog is placed before it is
// shown, when the toolkit does not know its frame yet, and would come out larger than placed.
VzPoint g_frame{0, 0};

// The frame is the difference between the window and client sizes: a window 366 wide with a client
// area of 360 has a frame of 6. Equal widths mean the frame is not known yet, and the last
// measured value is kept.
void LearnFrame(HWND dialog) {
    VzRect r, c;
    if (GetWindowRect(dialog, &r) && GetClientRect(dialog, &c) && r.Width() > c.Width())
        g_frame = VzPoint{r.Width() - c.Width(), r.Height() - c.Height()};
}

// Placement: a little above and left of the click, kept inside the view's parent window.
void PlaceAtClick(HWND dialog) {
    State& s = g_state;
    VzRect r, c;
    GetWindowRect(dialog, &r);
    GetClientRect(dialog, &c);
    const bool frameKnown = r.Width() > c.Width() || r.Height() > c.Height();
    // The learned frame is added only for the fit test below; MoveWindow still gets the plain
    // size. Before a frame has been measured the addition is zero.
    const int w = r.Width() + 1 + (frameKnown ? 0 : g_frame.x), h = r.Height() + 1 + (frameKnown ? 0 : g_frame.y);
    // For a click at (1000, 700), a parent ending at (1024, 768) and a known window size of 360 x
    // 200, the start is (970, 680). The right edge would be 1331 and the bottom 881, so the place
    // becomes 1024 - 361 - 2 = 661 and 768 - 201 - 2 = 565.
    int x = s.click.x - 30, y = s.click.y - 20;
    if (x + w > s.parent.right)
        x = s.parent.right - w - 2;
    if (y + h > s.parent.bottom)
        y = s.parent.bottom - h - 2;
    MoveWindow(dialog, x, y, r.Width(), r.Height(), false);
    // Kept for DataProc, which opens the nested dialog at the same corner.
    s.place = VzPoint{x, y};
}

std::u16string ComboLineText(HWND dialog, int id, intptr_t index) {
    const intptr_t length = SendDlgItemMessage(dialog, id, CB_GETLBTEXTLEN, uintptr_t(index), 0);
    // Without a selection CB_GETCURSEL gives -1, and the answer is then an empty text.
    if (index < 0 || length < 0)
        return {};
    // CB_GETLBTEXT also writes a closing null, so the buffer has one character more than the
    // length and is cut back afterwards.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendDlgItemMessage(dialog, id, CB_GETLBTEXT, uintptr_t(index), reinterpret_cast<intptr_t>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

void FillPoint(HWND dialog) {
    State& s = g_state;
    WriteNumberField(dialog, ids::kX, s.x);
    WriteNumberField(dialog, ids::kY, s.y);
    WriteNumberField(dialog, ids::kZ, s.z);
    // The limit is one less than the field size because ReadNumberField is given the size with its
    // closing null: 14 for 13 characters.
    for (int id : {ids::kX, ids::kY, ids::kZ})
        SendDlgItemMessage(dialog, id, EM_LIMITTEXT, kNumberField - 1, 0);
    for (CQyObject* o = s.tin->ptypes.GetFirst(); o; o = o->GetNextItem()) {
        auto* type = static_cast<CTinPtype*>(o);
        const intptr_t at =
            SendDlgItemMessage(dialog, ids::kTypes, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>(type->name.c_str()));
        // A negative answer means the line was not added, so there is no line to attach the type
        // to.
        if (at < 0)
            continue;
        // The combo box holds bare pointers, so the surface's types must stay alive and in place
        // while the dialog is open.
        SendDlgItemMessage(dialog, ids::kTypes, CB_SETITEMDATA, uintptr_t(at), reinterpret_cast<intptr_t>(type));
    }
    // The point's own type, wherever sorting put it.
    const intptr_t count = SendDlgItemMessage(dialog, ids::kTypes, CB_GETCOUNT, 0, 0);
    // The comparison is by pointer, not by name. If the point's type is not in the list, no line
    // is selected and s.chosen keeps its value until the user picks another type.
    for (intptr_t i = 0; i < count; ++i)
        if (SendDlgItemMessage(dialog, ids::kTypes, CB_GETITEMDATA, uintptr_t(i), 0) ==
            reinterpret_cast<intptr_t>(s.chosen))
            SendDlgItemMessage(dialog, ids::kTypes, CB_SETCURSEL, uintptr_t(i), 0);
}

// ---- "Data of TIN point" ----------------------------------------------------------------------------------

void FillData(HWND dialog) {
    const State& s = g_state;
    for (int i = 0; i < CTinPoint::kNoteLines; ++i) {
        // The loop counts from 0, but the labels show 1 to 10.
        SetDlgItemText(dialog, ids::kFirstLineLabel + i,
                       FormatDialogText(DialogText(u"DG_TIN_DATA"), {i + 1}));
        char16_t line[CTinPoint::kNoteLineSize] = {};
        s.point->GetNoteLine(i, line, CTinPoint::kNoteLineSize);  // a note that does not split: empty lines
        SetDlgItemText(dialog, ids::kFirstLine + i, std::u16string(line));
        SendDlgItemMessage(dialog, ids::kFirstLine + i, EM_LIMITTEXT, kNoteLineChars, 0);
    }
    // The text is cut as well as limited, because EM_LIMITTEXT restricts what the user types and
    // not what the program sets.
    SetDlgItemText(dialog, ids::kImagesFolder, s.tin->imagesFolder.substr(0, kImagesFolderChars));
    SendDlgItemMessage(dialog, ids::kImagesFolder, EM_LIMITTEXT, kImagesFolderChars, 0);
    SetDlgItemText(dialog, ids::kImageFile,
                   s.point->imageFile ? s.point->imageFile->substr(0, kImageFileChars) : std::u16string());
    SendDlgItemMessage(dialog, ids::kImageFile, EM_LIMITTEXT, kImageFileChars, 0);
}

// The image file chosen in the open dialog: its folder becomes the images folder, its name the image file.
void BrowseImage(HWND dialog) {
    // The open dialog starts from what the edits hold now, not from the stored values. Folder
    // "maps" and file "a.png" give "maps/a.png"; the folder alone gives "maps/"; with no folder
    // the file text is used as it is.
    std::u16string folder = DialogFieldText(dialog, ids::kImagesFolder, kImagesFolderChars + 1);
    std::u16string path = DialogFieldText(dialog, ids::kImageFile, kImageFileChars + 1);
    if (!folder.empty() && !path.empty())
        path = folder + u"/" + path;
    else if (!folder.empty())
        path = folder + u"/";
    // When no file is chosen, both edits keep their text.
    if (!LoadImageFileDialog(dialog, path))
        return;
    // Only the edits change here; the point and the surface get the new names from WriteData on
    // OK.
    SetDlgItemText(dialog, ids::kImagesFolder, GetFileFolder(path, false).substr(0, kImagesFolderChars));
    SetDlgItemText(dialog, ids::kImageFile, GetFileTitle(path, true).substr(0, kImageFileChars));
}

// The note lines and image file belong to the point, but the images folder belongs to the surface,
// so a change made here holds for its other points too.
void WriteData(HWND dialog) {
    State& s = g_state;
    // A note that does not split into ten lines refuses each line and stays as it was.
    for (int i = 0; i < CTinPoint::kNoteLines; ++i)
        s.point->SetNoteLine(i, DialogFieldText(dialog, ids::kFirstLine + i, kNoteLineChars + 1));
    s.point->SetImageFile(DialogFieldText(dialog, ids::kImageFile, kImageFileChars + 1));
    s.tin->imagesFolder = DialogFieldText(dialog, ids::kImagesFolder, kImagesFolderChars + 1);
}

intptr_t DataProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    const State& s = g_state;
    const VzDialogFrame frame{nullptr, kDataTexts, s.view, 0, IDCANCEL, IDCANCEL};
    if (message == WM_INITDIALOG) {
        OpenDialogFrame(dialog, frame);
        VzRect r;
        GetWindowRect(dialog, &r);
        // Only the corner changes: the size is read first and handed back. This runs after
        // OpenDialogFrame so that the place saved by PlaceAtClick is the last one set.
        MoveWindow(dialog, s.place.x, s.place.y, r.Width(), r.Height(), false);
        FillData(dialog);
        return 1;
    }
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    if (message != WM_COMMAND)
        return 0;
    switch (LOWORD(wParam)) {
    case IDOK:
        // WriteData reads the controls, so it must run while the dialog still exists.
        WriteData(dialog);
        EndDialog(dialog, IDOK);
        return 1;
    case kBrowseImage:
        BrowseImage(dialog);
        return 1;
    default:
        return 0;
    }
}

// ---- "Edit TIN point" ---------------------------------------------------------------------------------------

intptr_t PointProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    State& s = g_state;
    const VzDialogFrame frame{nullptr, kPointTexts, s.view, 0, IDCANCEL, IDCANCEL};
    if (message == WM_INITDIALOG) {
        OpenDialogFrame(dialog, frame);
        PlaceAtClick(dialog);
        FillPoint(dialog);
        return 1;
    }
    // These messages normally come from a dialog already on screen, where the frame can be
    // measured. It is done before HandleDialogFrame, which may answer the message and return.
    // Commands sent while the edits are first filled do no harm, since LearnFrame ignores equal
    // widths.
    if (message == WM_COMMAND || message == WM_CLOSE)
        LearnFrame(dialog);
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    if (message != WM_COMMAND)
        return 0;
    const int id = LOWORD(wParam);
    if (id == IDOK) {
        s.x = ReadNumberField(dialog, ids::kX, kNumberField);
        s.y = ReadNumberField(dialog, ids::kY, kNumberField);
        s.z = ReadNumberField(dialog, ids::kZ, kNumberField);
        EndDialog(dialog, IDOK);
        return 1;
    }
    if (id == ids::kTypes && HIWORD(wParam) == CBN_SELCHANGE) {
        const intptr_t line = SendDlgItemMessage(dialog, ids::kTypes, CB_GETCURSEL, 0, 0);
        // The type is looked up by the text of the selected line. If none is found, the earlier
        // choice stands, so a failed lookup does not clear the point's type.
        if (CTinPtype* type = s.tin->FindPtypeByName(ComboLineText(dialog, ids::kTypes, line)))
            s.chosen = type;
        return 1;
    }
    if (id == ids::kMore) {
        // DialogBoxParam returns only when the data dialog has closed. The flag makes a further
        // Advanced command arriving meanwhile do nothing. The result is not needed, because
        // DataProc writes its values itself.
        if (!s.dataRunning) {
            s.dataRunning = true;
            DialogBoxParam(kTinPointDataDialogId, dialog, &DataProc, 0);
            s.dataRunning = false;
        }
        return 1;
    }
    return 0;
}

// The whole screen serves as the area when there is no view window or it has no parent.
VzRect ParentRect(HWND viewWindow) {
    VzRect r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (HWND parent = viewWindow ? GetParent(viewWindow) : nullptr)
        GetWindowRect(parent, &r);
    return r;
}

}  // namespace tin_point_dlg
}  // namespace

bool RunTinPointDialog(VzWindow& view, int screenX, int screenY, CTinPoint& point, CQyTIN& tin) {
    using namespace tin_point_dlg;
    State& s = g_state;
    // Tested before the state is reset, since the reset would clear the pointers the running
    // dialog still uses.
    if (s.running)
        return false;
    const VzDialogView dialogView = DialogViewOf(view);
    s = State{};
    s.running = true;
    s.view = &dialogView;
    s.point = &point;
    s.tin = &tin;
    s.chosen = point.ptype;
    s.x = point.x;
    s.y = point.y;
    s.z = point.z;
    s.click = VzPoint{screenX, screenY};
    s.parent = ParentRect(view.Window());
    const intptr_t result = DialogBoxParam(kTinPointDialogId, view.Window(), &PointProc, 0);
    // A dialog that could not be opened also gives a result other than IDOK, so the point is
    // written only after a real OK.
    if (result == IDOK) {
        point.x = s.x;
        point.y = s.y;
        point.z = s.z;
        point.SetPtype(s.chosen, &tin);  // only a type of this valid surface
    }
    // Clears the running flag and drops the pointers to the point, the surface and the local
    // dialogView before they can go stale. The focus call after it uses the local variable because
    // s.view is now null.
    s = State{};
    RestoreDialogViewFocus(&dialogView);
    return result == IDOK;
}
