// The "Recent Files List" dialog over the engine's recent-files list.

#include "dialogs/recent_files_dialog.h"

#include <sys/stat.h>

#include <vector>

#include "database/qy_dib.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "foundation/file_times.h"
#include "foundation/number_text.h"
#include "foundation/utf_convert.h"
#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/draw_helpers.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/recent_files.h"

namespace {

constexpr int kFileList = 101;
constexpr int kPreviewGroup = 102;
constexpr int kPreview = 103;
constexpr int kFullName = 104;
constexpr int kSizeLabel = 105;
constexpr int kSizeValue = 106;
constexpr int kModifiedLabel = 107;
constexpr int kModifiedValue = 108;
constexpr int kOpenedLabel = 109;
constexpr int kOpenedValue = 110;

const VzDialogTemplate kRecentFilesTemplate{
    kRecentFilesDialogId, 330, 201, u"Recent Files List",
    {
        {VzControlKind::ListBox, kFileList, 6, 4, 140, 129, u"",
         LBS_OWNERDRAWFIXED | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
        {VzControlKind::GroupBox, kPreviewGroup, 152, 1, 172, 132, u"Preview", 0},
        {VzControlKind::OwnerDraw, kPreview, 156, 12, 164, 117, u"", 0},
        {VzControlKind::Edit, kFullName, 6, 139, 318, 14, u"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_READONLY},
        {VzControlKind::Label, kSizeLabel, 6, 158, 72, 8, u"Size :", 0},
        {VzControlKind::Label, kSizeValue, 82, 158, 118, 8, u"", 0},
        {VzControlKind::Label, kModifiedLabel, 6, 170, 72, 8, u"Last modified :", 0},
        {VzControlKind::Label, kModifiedValue, 82, 170, 118, 8, u"", 0},
        {VzControlKind::Label, kOpenedLabel, 6, 182, 72, 8, u"Last opened :", 0},
        {VzControlKind::Label, kOpenedValue, 82, 182, 118, 8, u"", 0},
        {VzControlKind::DefPushButton, IDOK, 254, 158, 70, 18, u"OK", WS_TABSTOP},
        {VzControlKind::PushButton, IDCANCEL, 254, 181, 70, 14, u"Cancel", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterRecentFiles(&kRecentFilesTemplate);

constexpr VzKeyedText kRecentFilesTexts[] = {
    {0, u"MRU_DG_TITLE"},          {kSizeLabel, u"MRU_DG_SIZE"}, {kModifiedLabel, u"MRU_DG_DATE"},
    {kOpenedLabel, u"MRU_DG_DATE2"}, {kPreviewGroup, u"MRU_DG_PREVIEW"}, {IDOK, u"DG_OK"},
    {IDCANCEL, u"DG_CANCEL"},
};

// Shared by MruDialog, the dialog procedure and the drawing functions. `current` and `picture`
// belong together: ShowDetails sets both from the selected entry, and nothing else fills them
// while the dialog runs.
struct RecentFilesState {
    bool running = false;
    VzMruList* list = nullptr;
    // Points at an item owned by the list, so it must be looked up again after items are removed.
    CItemFile* current = nullptr;
    std::vector<uint8_t> picture;  // the current item's unpacked preview
};
RecentFilesState g_recent;

// A FILETIME as local "dd/mm/yyyy  hh:mm"; one blank when it cannot be shown.
std::u16string LocalTimeText(uint64_t fileTime) {
    const std::u16string text = FormatLocalFileTime(fileTime, u"%02d/%02d/%04d  %02d:%02d");
    return text.empty() ? u" " : text;
}

// The file's size in kilobytes with one decimal, 0.0 when it cannot be found.
std::u16string SizeText(std::u16string_view path) {
    struct stat st {};
    // A failed stat counts as 0 bytes. A file of 1536 bytes gives 1536 / 1024 = 1.5.
    const double size = ::stat(ToUtf8(path).c_str(), &st) == 0 ? static_cast<double>(st.st_size) : 0.0;
    return FormatNumber(size / 1024.0, 1, false, false) + u" Kb";
}

// Goes from the list box's selection to the item number in its item data, and from there to the
// item. The result stays in the state, where CheckChoice, DrawPreview and MruDialog use it.
void ShowDetails(HWND dialog) {
    RecentFilesState& s = g_recent;
    // Cleared first, so that no selection, or a number the list no longer holds, ends in the "***"
    // branch instead of keeping the former item.
    s.current = nullptr;
    const intptr_t selected = SendDlgItemMessage(dialog, kFileList, LB_GETCURSEL, 0, 0);
    if (selected != LB_ERR) {
        const auto id = static_cast<uint64_t>(SendDlgItemMessage(dialog, kFileList, LB_GETITEMDATA, selected, 0));
        s.current = static_cast<CItemFile*>(s.list->items.FindById(id));
    }
    s.picture.clear();
    if (!s.current) {
        for (const int id : {kFullName, kSizeValue, kModifiedValue})
            SetDlgItemText(dialog, id, u"***");
        SetDlgItemText(dialog, kOpenedValue, u"");
    } else {
        SetDlgItemText(dialog, kFullName, s.current->path);
        SetDlgItemText(dialog, kOpenedValue, LocalTimeText(s.current->lastUse));
        uint64_t modified = 0;
        // Size and date come from the disk and are blanked when the file cannot be read; the path
        // and last use above come from the list item and are shown even for a missing file.
        if (s.current->exists && GetFileTimes(s.current->path, &modified)) {
            SetDlgItemText(dialog, kSizeValue, SizeText(s.current->path));
            SetDlgItemText(dialog, kModifiedValue, LocalTimeText(modified));
        } else {
            SetDlgItemText(dialog, kSizeValue, u" ");
            SetDlgItemText(dialog, kModifiedValue, u" ");
        }
        s.picture.resize(kMruPictureBufferBytes);
        // The buffer is opened to its full size, filled, then cut to the byte count returned. The
        // call is evaluated before the outer resize runs, so the pointer it receives is still
        // good. A count of 0 leaves the picture empty, and only the background is drawn.
        s.picture.resize(MruUnpackPreview(*s.current, s.picture.data(), s.picture.size()));
    }
    // The preview is painted later, at WM_DRAWITEM, from the stored picture, so the picture has to
    // be complete by now.
    InvalidateRect(GetDlgItem(dialog, kPreview), nullptr, true);
}

// One entry per item, in list order, carrying the item's number; the first entry selected.
void FillList(HWND dialog) {
    RecentFilesState& s = g_recent;
    SendDlgItemMessage(dialog, kFileList, LB_RESETCONTENT, 0, 0);
    for (CQyObject* o = s.list->items.GetFirst(); o; o = o->GetNextItem()) {
        const std::u16string name = static_cast<CItemFile*>(o)->GetFileName();
        const intptr_t index =
            SendDlgItemMessage(dialog, kFileList, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(name.c_str()));
        // The number, not a pointer, ties an entry to its item: ShowDetails and DrawEntry both
        // look it up, and an entry whose item has been removed simply finds nothing.
        SendDlgItemMessage(dialog, kFileList, LB_SETITEMDATA, index, static_cast<intptr_t>(o->GetId()));
    }
    // Setting the selection by message sends no LBN_SELCHANGE, hence the direct call to
    // ShowDetails. After a purge that empties the list nothing can be selected, and the details
    // show "***".
    SendDlgItemMessage(dialog, kFileList, LB_SETCURSEL, 0, 0);
    ShowDetails(dialog);
}

void DrawPreview(const VzDrawItem& item) {
    // Painted before any early return, so the previous item's preview does not stay behind when
    // there is no picture, or a smaller one.
    item.dc->FillRect(item.rect, VzBrush{BS_SOLID, HS_HORIZONTAL, GetSysColor(COLOR_BTNFACE)});
    const std::vector<uint8_t>& picture = g_recent.picture;
    if (picture.empty())
        return;
    CQyDib dib;
    if (!dib.LoadFromMemory(picture.data(), picture.size(), true))
        return;
    const int w = static_cast<int>(dib.header.width);
    // A negative height in a DIB header marks rows stored from the top down; only its magnitude is
    // the size, so -120 is drawn 120 high.
    const int h = static_cast<int>(dib.header.height < 0 ? -dib.header.height : dib.header.height);
    // Source and target have the same size, so the picture is drawn unscaled from the top left
    // corner.
    item.dc->StretchDIBits(0, 0, w, h, 0, 0, w, h, dib, SRCCOPY);
}

// The colours of an entry: selected entries are blue when their file can be opened from the list (it exists
// and its type is accepted) and red otherwise; the others are on white with the name black, grey for a
// missing file, pink for a type not accepted.
struct EntryColors {
    COLORREF background = 0;
    COLORREF text = 0;
};

EntryColors ColorsOfEntry(bool selected, bool exists, bool typeAccepted) {
    const bool openable = exists && typeAccepted;
    if (selected)
        return openable ? EntryColors{RGB(51, 153, 255), RGB(255, 255, 255)}
                        : EntryColors{RGB(255, 100, 100), RGB(200, 200, 200)};
    // Tested before the type, so an unselected entry that is both missing and of a type not
    // accepted is grey, not pink. Past this point `openable` depends on the type alone.
    if (!exists)
        return {RGB(255, 255, 255), RGB(180, 180, 180)};
    return openable ? EntryColors{RGB(255, 255, 255), RGB(0, 0, 0)}
                    : EntryColors{RGB(255, 255, 255), RGB(255, 200, 200)};
}

// An entry of the list: the file's name on a background that tells whether the file can be opened from the
// list (it exists and its type is accepted); the focused entry framed.
void DrawEntry(const VzDrawItem& item) {
    // A list box with no entries can still ask for its focus to be drawn, with an item number of
    // -1.
    if (item.itemId < 0 || !g_recent.list)
        return;
    const auto id = static_cast<uint64_t>(item.itemData);
    const auto* file = static_cast<const CItemFile*>(g_recent.list->items.FindById(id));
    // Happens after a purge: OfferRemoval shows its count while the list box still carries the
    // entries of the removed items, and these may have to be repainted.
    if (!file)
        return;
    const EntryColors colors = ColorsOfEntry((item.state & ODS_SELECTED) != 0, file->exists,
                                             MruFileExtEnabled(*g_recent.list, *file) != 0);
    VzDC& dc = *item.dc;
    // The background comes first because the text is drawn transparently over it, and the focus
    // frame last so that neither covers it.
    dc.FillSolidRect(item.rect, colors.background);
    dc.SelectFont(DefaultGuiFont());
    dc.SetTextColor(colors.text);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.ExtTextOut(item.rect.left + 5, item.rect.top + 1, ETO_CLIPPED, &item.rect, file->GetFileName());
    if (item.state & ODS_FOCUS)
        DrawFocusRect(dc, item.rect);
}

// Offers to drop the items that fail the same test as the chosen one; false keeps the dialog open.
void OfferRemoval(HWND dialog, std::u16string_view questionKey, MruRemoveKind kind) {
    const std::u16string caption = DialogText(u"MRU_MSGTITLE");
    if (VzMessageBox(dialog, DialogText(questionKey), caption, MB_YESNO | MB_ICONERROR) != IDYES)
        return;
    const size_t removed = MruRemoveItems(*g_recent.list, kind);
    VzMessageBox(dialog, FormatDialogText(DialogText(u"MRU_NDELS"), {static_cast<int64_t>(removed)}), caption,
                 MB_OK | MB_ICONINFORMATION);
    // Refilled at once: the list box still names removed items, and `current` may be one of them
    // until ShowDetails sets it anew.
    FillList(dialog);
}

// The chosen item passes when its file exists and its type is accepted; otherwise the user may purge the
// list of every item with the same fault.
void CheckChoice(HWND dialog) {
    RecentFilesState& s = g_recent;
    // With nothing selected, as after a purge of the whole list, OK does nothing and the dialog
    // stays open.
    if (!s.current)
        return;
    // A file that is both missing and of a type not accepted is treated as missing, so the purge
    // offered is the one for missing files.
    if (!s.current->exists)
        OfferRemoval(dialog, u"MRU_NOTEXIST", MruRemoveKind::kMissing);
    else if (!MruFileExtEnabled(*s.list, *s.current))
        OfferRemoval(dialog, u"MRU_NOEXT", MruRemoveKind::kExtNotEnabled);
    else
        EndDialog(dialog, IDOK);
}

intptr_t RecentFilesProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_INITDIALOG:
        CenterDialogOnScreen(dialog);
        SetDialogIcons(dialog);
        ApplyDialogTexts(dialog, kRecentFilesTexts);
        // Needs g_recent.list, which MruDialog sets before it opens the dialog.
        FillList(dialog);
        return 1;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const VzDrawItem*>(lParam);
        if (item && item->ctlId == kPreview && item->dc)
            DrawPreview(*item);
        else if (item && item->ctlId == kFileList && item->dc)
            DrawEntry(*item);
        return 1;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int code = HIWORD(wParam);
        if (id == kFileList && code == LBN_SELCHANGE) {
            ShowDetails(dialog);
            return 1;
        }
        // A double click and OK take the same path, so neither closes the dialog on an entry that
        // cannot be opened.
        if ((id == kFileList && code == LBN_DBLCLK) || id == IDOK) {
            CheckChoice(dialog);
            return 1;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return 1;
        }
        return 0;
    }
    case WM_CLOSE:
        // Ends with a result other than IDOK, which MruDialog treats like Cancel.
        EndDialog(dialog, 0);
        return 1;
    default:
        return 0;
    }
}

}  // namespace

int MruDialog(VzMruList& list, HWND parent, std::u16string& chosen) {
    // Emptied ahead of every early return, so a result of 0 leaves no old path with the caller.
    chosen.clear();
    RecentFilesState& s = g_recent;
    if (s.running)
        return 0;
    if (list.items.IsEmpty()) {
        VzMessageBox(parent, DialogText(u"MRU_NORECENT"), DialogText(u"MRU_MSGTITLE"), MB_OK | MB_ICONERROR);
        return 0;
    }
    s = RecentFilesState{true, &list, nullptr, {}};
    const VzDialogStateReset<RecentFilesState> reset(s);
    const intptr_t result = DialogBoxParam(kRecentFilesDialogId, parent, RecentFilesProc, 0);
    // `current` outlives the dialog window, since closing it does not touch the state; the path is
    // copied out before `reset` clears it on return.
    if (result != IDOK || !s.current)
        return 0;
    chosen = s.current->path;
    return 1;
}
