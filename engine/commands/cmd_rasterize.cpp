/*
 * Shows a dialog that ends in one of three ways: export at once, wait for two corners in the view,
 * or stop. Start returns true only for the pick, leaving Step at 1 for the corner clicks.
 * RasterSettings carries the file name, rectangle and resolution between the dialog, the pick and
 * the export.
 */
#include "commands/cmd_rasterize.h"

#include <string>

#include "commands/cmd_classes.h"
#include "commands/cmd_view.h"
#include "dialogs/dialog_text.h"
#include "service/engine_globals.h"

namespace {

// The file proposed by the first run in a view: in the engine's last folder.
std::u16string FirstRasterFileName() {
    const std::u16string& folder = EngineGlobals().lastFolder;
    if (folder.empty())
        return u"Image001.bmp";
    // Either slash counts as a separator, so a folder that already ends in one does not get a
    // second.
    const bool separated = folder.back() == u'/' || folder.back() == u'\\';
    return folder + (separated ? u"" : u"/") + u"Image001.bmp";
}

}  // namespace

bool CCmd_RASTERIZE::Start(int32_t /*param*/) {
    SetPromptText(u"CMD_RASTER");
    if (RasterSettings.FileName.empty())
        RasterSettings.FileName = FirstRasterFileName();
    switch (RunRasterExportDialog(View(), RasterSettings)) {
    case kRasterExportConfirmed:
        Export();
        return false;
    case kRasterExportPick:
        if (!Window->IsValid())
            return false;
        Window->Redraw();
        Window->RestoreFocus();
        Step = 1;
        return true;
    default:
        return false;
    }
}

void CCmd_RASTERIZE::Finish() {
    ShowCursor();
    if (Window->IsValid()) {
        Window->Redraw();
        Window->RestoreFocus();
    }
}

void CCmd_RASTERIZE::CornersPicked(const VzDRect& picked) {
    RasterSettings.Rect = CGeLine{picked.x0, picked.y0, picked.x1, picked.y1};
}

void CCmd_RASTERIZE::Export() {
    const CGeLine& r = RasterSettings.Rect;
    // Resolution counts pixels per drawing unit: 4 gives 0.25 units per pixel. Without a positive
    // resolution this stays 0, which skips the saving below and leads to the error message.
    const double unitsPerPixel = RasterSettings.Resolution > 0 ? 1.0 / RasterSettings.Resolution : 0.0;
    // The base-point marker is a help on screen, not part of the drawing.
    bool& marker = Window->Settings().basePointMarker;
    const bool markerShown = marker;
    marker = false;
    const bool saved = unitsPerPixel > 0 && Window->SaveRectBitmap(VzDRect{r.x1, r.y1, r.x2, r.y2}, unitsPerPixel,
                                                                   RasterSettings.FileName, false, false);
    // The marker is a reference into the window's settings, so it is put back only while the
    // window still exists.
    if (Window->IsValid())
        marker = markerShown;
    if (!Window->IsValid())
        return;
    if (saved)
        Window->ShowMessage(FormatDialogText(DialogText(u"RASTER_OK"), {RasterSettings.FileName}),
                            MB_OK | MB_ICONINFORMATION);
    else
        Window->ShowMessage(DialogText(u"RASTER_ERROR"), MB_OK | MB_ICONERROR);
    if (Window->IsValid()) {
        Window->Redraw();
        Window->RestoreFocus();
    }
}

CBaseCmd* NewCCmd_RASTERIZE(VzCmdView& v, int32_t id, const char16_t* w, const char16_t* k) {
    return new CCmd_RASTERIZE(v, id, w, k);
}
