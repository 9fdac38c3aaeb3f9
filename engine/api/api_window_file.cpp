// The drawing file commands a view runs by id (vzWndExeCommand): saving the view's drawing under its own
// name (1) or a new one (2), with a 300 x 225 preview of what the view shows; a new drawing (5), opening a
// file chosen in the Open dialog (6) or the recent-files dialog (7), each after asking whether the changes
// are saved first, and inserting a file (8). The layer draw-order tool window (502) is not part of the
// engine yet: the id answers 0, as it does when the window opens or closes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "api/api_file.h"
#include "api/api_frame.h"
#include "api/api_window_file.h"
#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "dialogs/dialog_text.h"
#include "dialogs/layer_order_window.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "view/view_window.h"

namespace api_window_file {

// The last line of the box after a failed open or insert.
constexpr std::u16string_view kLoadFailedText = u"Could not load the file.";

// The box after a failed open or insert: the engine's error text first (so that the host and the user see
// the same cause), then the command's own line.
void ShowLoadFailure(VzWindow& view) {
    std::u16string text = CurrentErrorText();
    if (!text.empty())
        text += u'\n';
    text += kLoadFailedText;
    VzMessageBox(view.Window(), text, EngineGlobals().messageCaption, MB_OK | MB_ICONERROR);
}

// Open (6), open recent (7) and insert (8): the loader's or inserter's result; a cancelled dialog ends
// quietly, any other failure in the error box.
int ReadIntoView(VzWindow& view, VzDrawing* drawing, int id) {
    int32_t result = 0;
    if (id == 8) {
        result = InsertDrawingFile(drawing, kVzFileDialogToken, 0, &view);
    } else {
        if (!view.AskSaveChanges(drawing))
            return 0;
        result = LoadDrawingFile(drawing, id == 6 ? kVzFileDialogToken : kVzFileRecentToken, &view);
    }
    if (result != 0 || ErrorCode() == kVzErrCancelled || !view.IsValid())
        return result;
    ShowLoadFailure(view);
    if (view.IsValid())
        view.RestoreFocus();
    return result;
}

// New (5): the drawing back to its defaults with an empty model space shown.
int NewDrawing(VzWindow& view, VzDrawing* drawing) {
    if (!view.AskSaveChanges(drawing))
        return 0;
    SetErrorCode(kVzErrNone);
    ClearLoaderMessage();
    view.SetBlock(nullptr, true);
    if (!view.IsValid())
        return 1;
    drawing->ResetToDefaults();
    view.SetBlock(drawing->Blocks().FirstBlock(), true);
    if (view.IsValid())
        view.RestoreFocus();
    return 1;
}

}  // namespace api_window_file

bool IsViewFileCommand(int id) {
    switch (id) {
    case 1: case 2: case 5: case 6: case 7: case 8: case 502: return true;
    default: return false;
    }
}

int RunViewFileCommand(VzWindow& view, int id) {
    // A running command ends first, as cancelled.
    view.CancelCommand();
    // The layer draw-order window opens also over a view without a drawing (with an empty list).
    if (id == 502) {
        ToggleLayerOrderWindow(view);
        return 1;
    }
    VzDrawing* drawing = view.DisplayedBlock() ? view.Drawing() : nullptr;
    if (!drawing)
        return 0;
    switch (id) {
    case 1:
    case 2:
        return SaveDrawingFile(drawing, id == 1 ? kVzFileOriginToken : kVzFileDialogToken, true, view.Window(),
                               ViewFilePreview(view, drawing), &view);
    case 5: return api_window_file::NewDrawing(view, drawing);
    case 6:
    case 7:
    case 8: return api_window_file::ReadIntoView(view, drawing, id);
    default: return 0;
    }
}

std::vector<uint8_t> ViewFilePreview(VzWindow& view, const VzDrawing* drawing) {
    if (!drawing || view.Drawing() != drawing)
        return {};
    return view.RenderSnapshotBmpKeepView(VzWindow::kFilePreviewWidth, VzWindow::kFilePreviewHeight);
}

bool VzWindow::AskSaveChanges(VzDrawing* drawing) {
    if (!drawing || drawing->changed == 0)
        return true;
    const std::u16string& file = drawing->GetFileName();
    const std::u16string name = file.empty() ? DialogText(u"APP_NONAME") : file;
    const std::u16string question = FormatDialogText(DialogText(u"APP_SAVECHANGES"), {name});
    const int answer =
        VzMessageBox(window_, question, EngineGlobals().messageCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (IsValid())
        RestoreFocus();
    if (answer == IDCANCEL || answer == 0)
        return false;
    if (answer == IDYES)
        return SaveDrawingFile(drawing, kVzFileOriginToken, true, window_, ViewFilePreview(*this, drawing), this) != 0;
    return true;
}
