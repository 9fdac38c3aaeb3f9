// The drawing file functions: vzDrwSave, vzDrwLoad, vzDrwInsert and vzDrwNew, on the operations
// SaveDrawingFile, LoadDrawingFile and InsertDrawingFile that the view's file commands share.

#include "api/api_file.h"

#include <string>

#include "api/api_frame.h"
#include "api/api_window_file.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/drawing_file.h"
#include "database/events.h"
#include "dialogs/dialog_text.h"
#include "dialogs/file_dialogs.h"
#include "dialogs/popup_window.h"
#include "dialogs/recent_files_dialog.h"
#include "foundation/live_registry.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "service/engine_globals.h"
#include "service/recent_files.h"
#include "view/view_window.h"

namespace {

// Starts a file operation: clears the error code and the loader message; false (wrong object) without a
// drawing.
bool BeginFileOperation(const VzDrawing* drawing) {
    SetErrorCode(kVzErrNone);
    ClearLoaderMessage();
    if (!drawing) {
        SetErrorCode(kVzErrWrongObject);
        return false;
    }
    return true;
}

// After a file dialog closed, whatever the answer: the parent window is erased and repainted.
void RepaintParent(HWND parent) {
    if (IsWindow(parent))
        InvalidateRect(parent, nullptr, true);
}

// Starts a load or insert: the file a name or token stands for, asked for in the Open dialog for an empty
// name and "<Dialog>", or in the recent-files dialog for "<Recent>", over the parent window. Empty, with
// the error code set, without a drawing or when the dialog was cancelled.
std::u16string BeginReadingFile(const VzDrawing* drawing, std::u16string_view name, HWND parent) {
    if (!BeginFileOperation(drawing))
        return {};
    if (!name.empty() && name != kVzFileDialogToken && name != kVzFileRecentToken)
        return std::u16string(name);
    std::u16string chosen;
    const bool confirmed = name == kVzFileRecentToken ? MruDialog(EngineMruList(), parent, chosen) == 1
                                                      : OpenDrawingFileDialog(parent, chosen);
    RepaintParent(parent);
    if (!confirmed || chosen.empty()) {
        SetErrorCode(kVzErrCancelled);
        return {};
    }
    return chosen;
}

// Ends a failed load, insert or save: the detailed message, and the operation's code unless another one
// was set during it.
void ReportFileFailure(const std::u16string& detail, uint32_t code) {
    SetLoaderMessage(detail);
    if (ErrorCode() == kVzErrNone)
        SetErrorCode(code);
}

// The view the loader or inserter works with: null unless it is a live view with its system window.
VzWindow* LiveView(VzWindow* view) {
    if (!view || !view->IsValid() || !view->Window() || !IsWindow(view->Window()))
        return nullptr;
    return view;
}

// The view shows the drawing's current layout (its first block when it has none) and takes the focus.
void ShowLoadedDrawing(VzWindow* view, VzDrawing* drawing) {
    if (!view || !view->IsValid())
        return;
    VzDbBlock* block = drawing->activeLayout;
    if (!block || !LiveObjects().IsLive(block, VzLiveKind::Block))
        block = drawing->Blocks().FirstBlock();
    view->SetBlock(block, true);
    if (view->IsValid())
        view->RestoreFocus();
}

}  // namespace

int32_t SaveDrawingFile(VzDrawing* drawing, std::u16string_view name, bool makeBackup, HWND parent,
                        const std::vector<uint8_t>& preview, VzWindow* view) {
    if (!BeginFileOperation(drawing))
        return 0;
    if (name.empty()) {
        SetErrorCode(kVzErrFileName);
        return 0;
    }
    std::u16string target;
    if (name == kVzFileOriginToken)
        target = drawing->GetFileName();
    else if (name != kVzFileDialogToken)
        target.assign(name);
    if (target.empty()) {
        // "<Dialog>", or "<Origin>" for a drawing without a name: the Save dialog, from its name.
        if (!parent)
            parent = GetActiveWindow();
        target = drawing->GetFileName();
        const bool confirmed = SaveDrawingFileDialog(parent, target, u"");
        RepaintParent(parent);
        if (!confirmed || target.empty()) {
            SetErrorCode(kVzErrCancelled);
            return 0;
        }
    }
    if (!VzDrawing::FileNameFits(target)) {
        // Refused before anything is written: the drawing would keep a cut name, another file's.
        const std::u16string reason = DrawingNameTooLongText(target);
        ReportFileFailure(reason, kVzErrSave);
        VzMessageBox(parent, FormatDialogText(DialogText(u"CANT_FILE_SAVE"), {target}) + u"\n" + reason,
                     EngineGlobals().appName, MB_OK | MB_ICONERROR);
        return 0;
    }
    std::u16string error;
    if (SaveDrawingWithBackup(*drawing, target, makeBackup, preview.empty() ? nullptr : preview.data(),
                              preview.size(), &error)) {
        // A view showing the drawing puts the file first in the recent-files list with a fresh picture.
        view = LiveView(view);
        if (view && view->Drawing() == drawing) {
            MruAddFile(EngineMruList(), target, drawing->recentFiles);
            view->SaveRecentPreview(true);
        }
        return 1;
    }
    // The engine's own writer leaves no message; an export plug-in may have left one.
    ReportFileFailure(error, kVzErrSave);
    std::u16string text = FormatDialogText(DialogText(u"CANT_FILE_SAVE"), {target});
    if (!error.empty())
        text += u"\nPlugin error: " + error;
    VzMessageBox(parent, text, EngineGlobals().appName, MB_OK | MB_ICONERROR);
    return 0;
}

int32_t LoadDrawingFile(VzDrawing* drawing, std::u16string_view name, VzWindow* view) {
    view = LiveView(view);
    const std::u16string file = BeginReadingFile(drawing, name, view ? view->Window() : GetActiveWindow());
    if (file.empty()) {
        if (view)
            view->RestoreFocus();
        return 0;
    }
    if (view) {
        // The file the view showed keeps its picture in the recent-files list; the view lets go of the
        // drawing's blocks before the reader replaces them.
        view->SaveRecentPreview(false);
        view->SetBlock(nullptr, true);
        if (!view->IsValid())
            view = nullptr;
    }
    std::u16string error;
    if (drawing->LoadFile(file, &error, nullptr, false)) {
        // The file loaded (the drawing is named after it) goes first in the recent-files list.
        MruAddFile(EngineMruList(), drawing->GetFileName(), drawing->recentFiles);
        if (view) {
            ShowLoadedDrawing(view, drawing);
            FireDrawingLoaded(drawing, view);
        }
        return 1;
    }
    // A code set while the file was read (by a plug-in through the engine's functions) stands for the
    // failure; otherwise it is shown in an error box over the active window.
    const bool codeSet = ErrorCode() != kVzErrNone;
    ReportFileFailure(error, kVzErrLoad);
    if (!codeSet) {
        std::u16string text = FormatDialogText(DialogText(u"CANT_FILE_LOAD"), {file});
        if (!error.empty())
            text += u"\n" + error;
        VzMessageBox(view ? view->Window() : nullptr, text, EngineGlobals().appName, MB_OK | MB_ICONERROR);
    }
    // Never half-read, and no longer named after a file it does not hold, so that a later save to its
    // own name cannot overwrite that file with the empty drawing.
    drawing->ResetToDefaults();
    ShowLoadedDrawing(view, drawing);
    return 0;
}

int32_t InsertDrawingFile(VzDrawing* drawing, std::u16string_view name, int32_t mode, VzWindow* view) {
    view = LiveView(view);
    const std::u16string file = BeginReadingFile(drawing, name, view ? view->Window() : GetActiveWindow());
    if (file.empty())
        return 0;
    VzDrawing source;
    std::u16string error;
    VzDbBlock* target = drawing->ModelSpace();
    const VzDbBlock* from = nullptr;
    if (source.LoadFile(file, &error, nullptr, false))
        from = source.ModelSpace();
    if (!from || !target) {
        ReportFileFailure(error, kVzErrLoad);
        return 0;
    }
    target->CopyEntitiesFrom(from, false, false, mode, nullptr);
    drawing->UpdateAllBlocks();
    if (view) {
        view->RestoreFocus();
        view->UpdateFromBlock();
        view->ZoomExtents();
    }
    return 1;
}

VZ_API BOOL vzDrwSave(HANDLE hDrw, const char16_t* szFileName, BOOL bBackup, HANDLE hWindow) {
    return ApiGuard(BOOL{0}, [&] {
        VzDrawing* drawing = AsDrawing(hDrw);
        // A view is the parent through its window and gives the file its preview.
        if (VzWindow* view = VzWindow::FromHandle(hWindow)) {
            VzWindow::InUse inUse(view);
            return SaveDrawingFile(drawing, HostText(szFileName), bBackup != 0, view->Window(),
                                   ViewFilePreview(*view, drawing), view);
        }
        return SaveDrawingFile(drawing, HostText(szFileName), bBackup != 0, LiveWindowOrNull(hWindow));
    });
}

VZ_API BOOL vzDrwLoad(HANDLE hDrw, const char16_t* szFileName, HANDLE hVzWnd) {
    return ApiGuard(BOOL{0}, [&] {
        VzWindow* view = VzWindow::FromHandle(hVzWnd);
        if (!view)
            return LoadDrawingFile(AsDrawing(hDrw), HostText(szFileName));
        VzWindow::InUse inUse(view);
        return LoadDrawingFile(AsDrawing(hDrw), HostText(szFileName), view);
    });
}

VZ_API BOOL vzDrwInsert(HANDLE hDrw, const char16_t* szFileName, int Mode, HANDLE hVzWnd) {
    return ApiGuard(BOOL{0}, [&] {
        VzWindow* view = VzWindow::FromHandle(hVzWnd);
        if (!view)
            return InsertDrawingFile(AsDrawing(hDrw), HostText(szFileName), Mode);
        VzWindow::InUse inUse(view);
        return InsertDrawingFile(AsDrawing(hDrw), HostText(szFileName), Mode, view);
    });
}

namespace {

// Starts a new drawing, from a template when the name is one of the engine's drawing files: the drawing is
// emptied to its defaults, the template (when it reads) fills it, and the drawing is named after the file
// read (a name written on Windows found with '/'), or else after the name. Only the engine's own format is
// read: an import plug-in names the drawing after the file it imports through this very call, and that
// file must not be read again. A template that does not read leaves the new drawing empty, with the
// reader's message as the loader message.
int32_t NewDrawing(VzDrawing* drawing, std::u16string_view name, VzWindow* view) {
    view = LiveView(view);
    if (view) {
        // The view lets go of the drawing's blocks before they are replaced.
        view->SetBlock(nullptr, true);
        if (!view->IsValid())
            view = nullptr;
    }
    drawing->ResetToDefaults();
    if (!name.empty()) {
        // A template that reads leaves the drawing named after the file it found.
        std::u16string error;
        const bool loaded = IsNativeDrawingFile(name) && drawing->LoadFile(name, &error, nullptr, false);
        if (!error.empty())
            SetLoaderMessage(error);
        if (!loaded)
            drawing->SetFileName(name);
    }
    ShowLoadedDrawing(view, drawing);
    return 1;
}

}  // namespace

VZ_API BOOL vzDrwNew(HANDLE hDrw, const char16_t* szFileName, HANDLE hVzWnd) {
    return ApiGuard(BOOL{0}, [&] {
        ClearLoaderMessage();
        VzDrawing* drawing = MainHandle(AsDrawing(hDrw));
        if (!drawing)
            return 0;
        VzWindow* view = VzWindow::FromHandle(hVzWnd);
        if (!view)
            return NewDrawing(drawing, HostText(szFileName), nullptr);
        VzWindow::InUse inUse(view);
        return NewDrawing(drawing, HostText(szFileName), view);
    });
}
