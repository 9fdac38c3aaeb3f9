#pragma once

// RASTER: writes a rectangle of the view's drawing as a raster image file. The "Export to Raster Image"
// dialog sets the file, the area and the resolution; its "< Pick" button lets the user click the two
// corners of the rectangle in the view, after which the dialog comes back. The settings stay with the
// view's command and are proposed again at its next run.

#include <cstdint>

#include "commands/cmd_corner_pick.h"
#include "dialogs/raster_export_dialog.h"

class CCmd_RASTERIZE : public CCornerPickCmd {
public:
    using CCornerPickCmd::CCornerPickCmd;

    bool Start(int32_t param) override;
    void Finish() override;

    RasterExportParams RasterSettings;

private:
    // The picked rectangle becomes the one to export; the dialog comes back.
    void CornersPicked(const VzDRect& picked) override;
    // Renders the chosen rectangle at the chosen resolution into the file and says how that went. A file
    // that cannot be made leaves any file of that name as it was.
    void Export();
};
