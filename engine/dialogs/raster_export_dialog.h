#pragma once

// "Export to Raster Image": the image file, the part of the drawing to render (the view's extents, what the
// view shows, or a rectangle picked in the view) and the resolution of the RASTER command, with the size
// in pixels that these give. The record lives in the command object of a view and is proposed again at
// the next export from that view.

#include <cstdint>
#include <string>

#include "foundation/geometry/ge_point.h"

class VzWindow;

struct RasterExportParams {
    // What is exported.
    enum Area : int32_t { kExtents = 0, kDisplay = 1, kRectangle = 2 };

    std::u16string FileName;  // the image file; its extension gives the format
    // Pixels per drawing unit. The dialog shows dots per inch, a drawing unit counting as a millimetre.
    // 0 or less: the view's own pixel size is proposed at the next opening.
    double Resolution = 0.0;
    int32_t AreaKind = kExtents;
    // The drawing rectangle exported: after the dialog, always the one of the area kind chosen.
    CGeLine Rect{};

    static constexpr size_t kMaxFileName = 255;
    static constexpr double kMmPerInch = 25.4;
};

// Control ids of "Export to Raster Image" (a script fills and presses them as a user would).
namespace raster_export_ids {
inline constexpr int kFileLabel = 101;
inline constexpr int kFileEdit = 102;
inline constexpr int kAreaGroup = 104;
inline constexpr int kExtentsRadio = 110;
inline constexpr int kDisplayRadio = 111;
inline constexpr int kRectangleRadio = 112;
inline constexpr int kPickButton = 115;
inline constexpr int kResolutionLabel = 124;
inline constexpr int kResolutionEdit = 125;
inline constexpr int kSizeText = 127;
inline constexpr int kBrowseButton = 130;
}  // namespace raster_export_ids

inline constexpr int kRasterExportDialogId = 0x774;
inline constexpr int kRasterExportHelpNumber = 2;

// How the dialog ended.
inline constexpr int kRasterExportCancelled = 0;
inline constexpr int kRasterExportConfirmed = 1;
inline constexpr int kRasterExportPick = 2;

// Runs the dialog over the view. A resolution of 0 or less in the record is first replaced by the view's
// own (1 / its drawing units per pixel). OK and "< Pick" give the record the dialog's values (kRasterExportConfirmed,
// kRasterExportPick); Cancel, the close box, or a dialog that cannot open (one is open already) leave it
// as it was and give kRasterExportCancelled.
int RunRasterExportDialog(VzWindow& view, RasterExportParams& params);
