#pragma once

// RASTER: writes a rectangle of the view's drawing as a raster image file. The "Export to Raster Image"
// dialog sets the file, the area and the resolution; its "< Pick" button lets the user click the two
// corners of the rectangle in the view, after which the dialog comes back. The settings stay with the
// view's command and are proposed again at its next run.

#include <cstdint>

#include "commands/cmd_base.h"
#include "dialogs/raster_export_dialog.h"

class CCmd_RASTERIZE : public CBaseCmd {
public:
    using CBaseCmd::CBaseCmd;

    bool Start(int32_t param) override;
    void Finish() override;
    void OnMouseMove(VzDC& dc, const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl,
                     COLORREF color) override;
    void OnLButtonDown(const VzDPoint& point, VzPixelPoint pixel, bool shift, bool ctrl) override;

    VzDPoint FirstCorner{};  // the corner of the first click
    RasterExportParams RasterSettings;

private:
    // Renders the chosen rectangle at the chosen resolution into the file and says how that went. A file
    // that cannot be made leaves any file of that name as it was.
    void Export();
};
