// The file-based insertions of the view: polyline vertices from a coordinate file, big raster images and
// ECW / JPEG 2000 images. Each reads its file before it changes anything, so that a file that cannot be
// used leaves the drawing as it was.

#include "commands/cmd_file_insert.h"

#include <string>
#include <vector>

#include "commands/cmd_generic_ops.h"
#include "commands/cmd_view.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "database/notify.h"
#include "database/undo_step.h"
#include "entities/linear/polyline.h"
#include "entities/raster/big_raster.h"
#include "entities/raster/ecw_image.h"
#include "entities/raster/ecw_reader.h"
#include "foundation/coord_file.h"
#include "foundation/geometry/ge_box.h"
#include "foundation/lang_table.h"
#include "foundation/live_registry.h"
#include "foundation/text_case.h"
#include "foundation/utf_convert.h"
#include "platform/shell_dialogs.h"
#include "platform/win_defs.h"
#include "service/ecw_library.h"
#include "service/engine_globals.h"
#include "service/engine_settings.h"

namespace {

VzFileInsertState g_fileInsertState;

constexpr double kPointsZoomFactor = 1.03;
constexpr double kImageZoomFactor = 1.05;

std::u16string LangText(std::u16string_view key) { return std::u16string(EngineLangTable().Lookup(key)); }

// The raster dialogs start in the insertion folder, which the last-used folder fills while it is empty.
std::u16string& InsertFolder() {
    VzFileInsertState& state = g_fileInsertState;
    if (state.insertFolder.empty())
        state.insertFolder = EngineGlobals().lastFolder;
    return state.insertFolder;
}

// The open-file dialog over the view; the chosen path, or empty when cancelled.
std::u16string AskInsertFile(VzCmdView& window, std::u16string_view filterKey, std::u16string_view defaultExt,
                             std::u16string& folder) {
    std::u16string path;
    std::u16string chosenFolder = folder;
    if (!ShowOpenFileDialog(window.Window(), LangText(filterKey), defaultExt, chosenFolder, path, nullptr))
        return {};
    folder = chosenFolder;
    return path;
}

// Zooms to a drawing box enlarged about its centre (the view keeps a locked zoom; an all-zero box shows the
// extents).
void ZoomToInserted(VzCmdView& window, CGeLine box, double factor) {
    if (factor != 1.0)
        ScaleBoxAboutCentre(box, factor);
    window.ZoomWindow(VzDRect{box.x1, box.y1, box.x2, box.y2}, true);
}

bool IsLiveEntityIn(const VzDbEntity* e, const VzDbBlock* block) {
    return block && LiveObjects().IsLive(e, VzLiveKind::Entity) && block->IsMember(e);
}

// The lower-case extension of a path (after the last '.' of its file name), empty without one.
std::u16string ExtensionOf(std::u16string_view path) {
    const size_t slash = path.find_last_of(u"/\\");
    const size_t dot = path.rfind(u'.');
    if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash))
        return {};
    return ToLowerText(path.substr(dot + 1));
}

void ShowInsertError(VzCmdView& window, std::u16string_view text) {
    if (window.IsValid())
        window.MessageOver(text, EngineGlobals().messageCaption, MB_OK | MB_ICONERROR);
}

// Replaces the vertices of a polyline of the drawing so that undo gives the old ones back: the new vertices
// are added after the old ones (each addition recorded), then the old ones are deleted from the front
// (each deletion recorded).
void ReplaceVerticesRecorded(VzDbPolyline& pl, const std::vector<VzCoordPoint>& points) {
    const int32_t oldCount = pl.VertexCount();
    for (const VzCoordPoint& p : points)
        pl.AddVertex(CGePoint{p.x, p.y});
    for (int32_t i = 0; i < oldCount; ++i) {
        VzVertex* first = pl.FirstVertex();
        if (!first || !pl.DeleteVertex(first))
            break;
    }
}

}  // namespace

VzFileInsertState& FileInsertState() { return g_fileInsertState; }

// ---- polyline from a coordinate file ------------------------------------------------------------------

bool PolylineFromFile(VzCmdView& window, VzDbPolyline* polyline) {
    VzWindow::InUse hold(&window);
    if (!polyline || !LiveObjects().IsLive(polyline, VzLiveKind::Entity))
        return false;
    std::u16string& folder = EngineSettings().pointsFolder;
    const std::u16string path = AskInsertFile(window, u"FILTER_PLINE_POINTS", u"txt", folder);
    if (path.empty() || !window.IsValid()) {
        if (window.IsValid())
            window.RestoreFocus();
        return false;
    }
    return PolylineFromNamedFile(window, polyline, path);
}

bool RunMenuPolylineFromFile(VzCmdView& window) {
    VzWindow::InUse hold(&window);
    window.SetSwallowClick(false);
    VzDbBlock* block = window.ShownBlock();
    VzDbEntity* target = window.ContextMenuTargets().polyline.Get();
    auto* pl = target && block && target->type == kEntTypePolyline && block->IsMember(target) && !target->IsErased()
                   ? static_cast<VzDbPolyline*>(target)
                   : nullptr;
    if (!pl) {
        window.RestoreFocus();
        return true;
    }
    if (PolylineFromFile(window, pl) && window.IsValid())
        window.CancelAll(false, true);
    return true;
}

bool PolylineFromNamedFile(VzCmdView& window, VzDbPolyline* polyline, std::u16string_view path) {
    VzWindow::InUse hold(&window);
    if (!polyline || !LiveObjects().IsLive(polyline, VzLiveKind::Entity))
        return false;
    std::vector<VzCoordPoint> points;
    if (ReadCoordFile(path, points) < 2) {
        ShowInsertError(window, LangText(u"PLINE_ERRFILE"));
        if (window.IsValid())
            window.RestoreFocus();
        return false;
    }
    // The box of the points, for the zoom.
    CGeLine box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const VzCoordPoint& p : points) {
        box.x1 = std::min(box.x1, p.x);
        box.y1 = std::min(box.y1, p.y);
        box.x2 = std::max(box.x2, p.x);
        box.y2 = std::max(box.y2, p.y);
    }
    // A polyline under construction (the polyline command's, temporary) is not in the undo history yet; one
    // of the drawing changes as one undo step.
    if (polyline->flags & kEntHidden) {
        polyline->ClearVertices();
        for (const VzCoordPoint& p : points)
            polyline->AddVertex(CGePoint{p.x, p.y});
        polyline->MarkChanged();
        polyline->Update();
    } else {
        VzDbBlock* block = polyline->owner;
        {
            const VzUndoStep step(polyline->GetDrawing(), block);
            ReplaceVerticesRecorded(*polyline, points);
        }
        if (IsLiveEntityIn(polyline, block)) {
            polyline->Update();
            block->UpdateExtents(polyline);
            if (VzDrawing* drawing = polyline->GetDrawing())
                drawing->changed = 1;
        }
    }
    if (!window.IsValid())
        return true;
    window.UpdateFromBlock();
    ZoomToInserted(window, box, kPointsZoomFactor);
    window.Redraw();
    window.RestoreFocus();
    return true;
}

// ---- big raster image -----------------------------------------------------------------------------------

bool InsertBigRaster(VzCmdView& window) {
    VzWindow::InUse hold(&window);
    if (!window.ShownBlock())
        return false;
    const std::u16string path = AskInsertFile(window, u"FILTER_BRI", u"bri", InsertFolder());
    if (path.empty() || !window.IsValid()) {
        if (window.IsValid())
            window.RestoreFocus();
        return false;
    }
    const bool done = InsertBigRasterFile(window, path);
    if (window.IsValid())
        window.RestoreFocus();
    return done;
}

bool InsertBigRasterFile(VzCmdView& window, std::u16string_view path) {
    VzWindow::InUse hold(&window);
    VzDbBlock* block = window.ShownBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!block || !drawing || ExtensionOf(path) != u"bri")
        return false;
    VzDbBRI* image = nullptr;
    bool loaded = false;
    {
        VzUndoStep step(drawing, block);
        // The same file placed before is reused (brought back when erased).
        image = block->FindBri(path);
        if (image) {
            if (!image->IsLoaded())
                image->Reload();
            loaded = image->IsLoaded();
            if (!loaded)
                step.Cancel(block);
        } else {
            {
                VzQuietSetterScope quiet(block);
                image = block->NewBri();
                if (image && !image->LoadFile(path)) {
                    // A file that does not load leaves nothing behind.
                    RemoveFailedCreation(block, image);
                    image = nullptr;
                }
            }
            if (image) {
                image->Update();
                NotifyEntityAdded(drawing, image, false);
                loaded = IsLiveEntityIn(image, block) && image->IsLoaded();
            }
        }
    }
    if (!window.IsValid())
        return loaded;
    if (!loaded) {
        ShowInsertError(window, FormatLangText(LangText(u"BRI_CANTOPEN"), {path}));
        return false;
    }
    block = window.ShownBlock();
    if (!block || !IsLiveEntityIn(image, block))
        return false;
    image->Update();
    block->UpdateExtents(nullptr);
    window.UpdateFromBlock();
    ZoomToInserted(window, image->extents, kImageZoomFactor);
    window.Redraw();
    return true;
}

// ---- ECW / JPEG 2000 image ------------------------------------------------------------------------------

std::u16string EcwUnavailableMessage() {
    const VzEcwLibrary& library = EngineGlobals().ecwLibrary;
    if (library.IsAvailable() && IsEcwReaderAvailable())
        return {};
    std::u16string text = LangText(u"ECW_NOTSUPP");
    text += u'\n';
    if (!library.missingFunction.empty()) {
        // Loaded, but not the library the engine knows: an entry point is missing.
        text += LangText(u"ECW_NOINIT");
        text += u'\n';
        text += FormatLangText(LangText(u"ECW_NOFUNC"), {library.missingFunction});
    } else if (library.filePresent) {
        text += LangText(u"ECW_NOINIT");
        if (!library.loadError.empty()) {
            text += u'\n';
            text += FormatLangText(LangText(u"ECW_LOADERR"), {library.loadError});
        }
        // The loader names the library it could not open: another name than the ECW library's own is a
        // library it depends on.
        const std::u16string own = FromUtf8(kEcwLibraryName);
        if (library.loadError.find(u"cannot open shared object") != std::u16string::npos &&
            library.loadError.find(own + u":") == std::u16string::npos) {
            text += u'\n';
            text += LangText(u"ECW_NORUNTIME");
        }
    } else {
        text += LangText(u"ECW_NOFILE");
    }
    return text;
}

bool InsertEcwImage(VzCmdView& window) {
    VzWindow::InUse hold(&window);
    if (!window.ShownBlock())
        return false;
    const std::u16string unavailable = EcwUnavailableMessage();
    if (!unavailable.empty()) {
        GenericMessage(window, unavailable, MB_OK | MB_ICONERROR);
        return false;
    }
    const std::u16string path = AskInsertFile(window, u"FILTER_ECW", u"ecw", InsertFolder());
    if (path.empty() || !window.IsValid()) {
        if (window.IsValid())
            window.RestoreFocus();
        return false;
    }
    const bool done = InsertEcwImageFile(window, path);
    if (window.IsValid())
        window.RestoreFocus();
    return done;
}

bool InsertEcwImageFile(VzCmdView& window, std::u16string_view path) {
    VzWindow::InUse hold(&window);
    VzDbBlock* block = window.ShownBlock();
    VzDrawing* drawing = block ? block->GetDrawing() : nullptr;
    if (!block || !drawing)
        return false;
    // A file the library refuses is not reported: the library has its own view of what it reads.
    void* view = OpenEcwView(path);
    if (!view)
        return false;
    VzDbEcw* image = nullptr;
    {
        const VzUndoStep step(drawing, block);
        {
            VzQuietSetterScope quiet(block);
            image = static_cast<VzDbEcw*>(NewEntityOfType(block, kEntTypeEcw));
            if (!image) {
                CloseEcwView(view);
            } else if (!image->Open(path, view)) {
                // The image takes the view and closes it with itself.
                RemoveFailedCreation(block, image);
                image = nullptr;
            }
        }
        if (image) {
            image->Update();
            NotifyEntityAdded(drawing, image, false);
        }
    }
    if (!window.IsValid())
        return image != nullptr;
    block = window.ShownBlock();
    if (!image || !block || !IsLiveEntityIn(image, block)) {
        ShowInsertError(window, FormatLangText(LangText(u"ECW_CANTOPEN"), {path}));
        return false;
    }
    block->UpdateExtents(nullptr);
    window.UpdateFromBlock();
    ZoomToInserted(window, image->extents, kImageZoomFactor);
    window.Redraw();
    return true;
}
