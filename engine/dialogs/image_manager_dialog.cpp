// The image manager in its short form: list, saved path, "Add" from a picture file, "Insert" and "Close".

#include "dialogs/image_manager_dialog.h"

#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/image_table.h"
#include "dialogs/dialog_frame.h"
#include "dialogs/dialog_framework.h"
#include "dialogs/dialog_text.h"
#include "dialogs/dialog_view.h"
#include "dialogs/image_file_dialog.h"
#include "platform/dialog.h"
#include "platform/window.h"

namespace {
namespace image_man_dlg {

using namespace image_manager_ids;

const VzDialogTemplate kImageManagerTemplate{
    kImageManagerDialogId, 260, 150, u"Image Manager",
    {
        {VzControlKind::ListBox, kList, 7, 7, 190, 112, u"", WS_TABSTOP | WS_BORDER | WS_VSCROLL},
        {VzControlKind::PushButton, kAdd, 203, 7, 50, 14, u"Add", WS_TABSTOP},
        {VzControlKind::PushButton, kInsert, 203, 25, 50, 14, u"Insert", WS_TABSTOP},
        {VzControlKind::Label, kSavedPath, 7, 124, 246, 9, u"", 0},
        {VzControlKind::DefPushButton, kClose, 203, 131, 50, 14, u"Close", WS_TABSTOP},
    }};
const VzDialogTemplateRegistrar kRegisterImageManager(&kImageManagerTemplate);

constexpr VzKeyedText kImageManagerTexts[] = {
    {0, u"DG_IMAGES"},
    {kAdd, u"DG_IMG_ADD"},
    {kInsert, u"DG_IMG_INSERT"},
    {kClose, u"DG_CLOSE"},
};

struct ImageManagerState {
    bool running = false;
    const VzDialogView* view = nullptr;
    VzDrawing* drawing = nullptr;
    std::vector<VzDbImage*> rows;  // the records in list order
    std::u16string lastFile;       // where "Add" opens again while the manager is open
};
ImageManagerState g_imageManager;

VzDbImage* ChosenRecord(HWND dialog) {
    const intptr_t row = SendDlgItemMessage(dialog, kList, LB_GETCURSEL, 0, 0);
    const std::vector<VzDbImage*>& rows = g_imageManager.rows;
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)] : nullptr;
}

// The saved path of the chosen record, with '/' as the user knows paths.
void ShowChosenPath(HWND dialog) {
    std::u16string path;
    if (const VzDbImage* record = ChosenRecord(dialog))
        path = record->GetFileName();
    for (char16_t& c : path)
        if (c == u'\\')
            c = u'/';
    SetDlgItemText(dialog, kSavedPath, path);
}

// The records of the table; `chosen` (or the current record) is selected.
void FillList(HWND dialog, const VzDbImage* chosen) {
    ImageManagerState& s = g_imageManager;
    SendDlgItemMessage(dialog, kList, LB_RESETCONTENT, 0, 0);
    s.rows.clear();
    VzDbImageTable& table = s.drawing->Images();
    if (!chosen)
        chosen = static_cast<const VzDbImage*>(table.GetCurrent());
    intptr_t selected = -1;
    for (VzDbTableRecord* r = table.First(); r; r = table.Next(r)) {
        auto* record = static_cast<VzDbImage*>(r);
        if (record == chosen)
            selected = static_cast<intptr_t>(s.rows.size());
        s.rows.push_back(record);
        const std::u16string name = record->GetName();
        SendDlgItemMessage(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<intptr_t>(name.c_str()));
    }
    if (selected < 0 && !s.rows.empty())
        selected = 0;
    SendDlgItemMessage(dialog, kList, LB_SETCURSEL, static_cast<uintptr_t>(selected), 0);
    ShowChosenPath(dialog);
}

// "Add": a picture file becomes a new record (its name the file's, made unique when taken).
void AddFromFile(HWND dialog) {
    ImageManagerState& s = g_imageManager;
    std::u16string path = s.lastFile;
    if (!LoadImageFileDialog(dialog, path))
        return;
    s.lastFile = path;
    VzDbImageTable& table = s.drawing->Images();
    VzDbImage* record = table.AddFromFile(u"", path);
    if (!record) {
        // The file's name is taken by another record: the next free name after it.
        std::u16string base = path.substr(path.find_last_of(u"/\\") + 1);
        base = base.substr(0, base.find_last_of(u'.'));
        const std::u16string name = table.MakeUniqueName(base);
        if (!name.empty())
            record = table.AddFromFile(name, path);
    }
    FillList(dialog, record);
}

intptr_t ImageManagerProc(HWND dialog, uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    const VzDialogFrame frame{nullptr, kImageManagerTexts, g_imageManager.view, 0, IDCANCEL,
                              kImageManagerClosed};
    if (intptr_t answer = 0; HandleDialogFrame(dialog, message, wParam, frame, answer))
        return answer;
    switch (message) {
    case WM_INITDIALOG:
        OpenDialogFrame(dialog, frame);
        FillList(dialog, nullptr);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kList:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                ShowChosenPath(dialog);
            return 1;
        case kAdd:
            AddFromFile(dialog);
            return 1;
        case kInsert:
            if (VzDbImage* record = ChosenRecord(dialog)) {
                g_imageManager.drawing->Images().SetCurrent(record);
                EndDialog(dialog, kImageManagerInsert);
            }
            return 1;
        case kClose:
            EndDialog(dialog, IDCANCEL);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

}  // namespace image_man_dlg
}  // namespace

int RunImageManagerDialog(const VzDialogView* view, VzDrawing& drawing) {
    using image_man_dlg::g_imageManager;
    if (g_imageManager.running)
        return -1;
    intptr_t result = -1;
    {
        g_imageManager = image_man_dlg::ImageManagerState{};
        g_imageManager.running = true;
        g_imageManager.view = view;
        g_imageManager.drawing = &drawing;
        const VzDialogStateReset<image_man_dlg::ImageManagerState> reset(g_imageManager);
        result = DialogBoxParam(kImageManagerDialogId, DialogViewWindow(view), image_man_dlg::ImageManagerProc, 0);
    }
    RestoreDialogViewFocus(view);
    return static_cast<int>(result);
}
