#pragma once

// The dialogs around placed raster images: "Insert Image" (where and at which resolution the IMAGE command
// places a picture of the drawing's image table), "Img Pos" (the two target points of the IMGPOS command)
// and "Image Resolution" (resamples the picture of one placed image to another pixel size).

#include <cstdint>

#include "foundation/geometry/ge_point.h"

struct VzDialogView;
class VzDbImage;
class VzDbImageRef;

// The insertion settings of the IMAGE command, kept by the command for as long as its view exists and
// edited in place by "Insert Image".
struct VzImageInsPrm {
    VzDbImage* Image = nullptr;   // the picture to place (a record of the drawing's image table)
    bool PositionGiven = false;   // the typed point is used; false: the point is picked on screen
    CGePoint Position;            // the lower-left corner of the placed image
    bool ScaleGiven = false;      // the typed resolution is used; false: the size is picked on screen
    double Dpi = 300.0;           // dots per inch; drawing units are taken as millimetres
};

// Resolutions "Insert Image" accepts: strictly between 0 and this.
inline constexpr double kMaxImageDpi = 100000.0;

// Template ids.
inline constexpr int kInsertImageDialogId = 0x7aa;
inline constexpr int kImagePositionDialogId = 0x7ab;
inline constexpr int kImageResolutionDialogId = 0x7ac;

// Control ids of "Insert Image" (a script fills and presses them as a user would).
namespace insert_image_ids {
inline constexpr int kNameLabel = 101;
inline constexpr int kImageName = 102;
inline constexpr int kPathLabel = 103;
inline constexpr int kImagePath = 104;
inline constexpr int kPointGroup = 105;
inline constexpr int kPointOnScreen = 106;
inline constexpr int kPointX = 107;
inline constexpr int kPointY = 108;
inline constexpr int kScaleGroup = 109;
inline constexpr int kScaleOnScreen = 110;
inline constexpr int kDpi = 111;
inline constexpr int kPixelsPerUnit = 112;
inline constexpr int kDpiLabel = 113;
inline constexpr int kPixelsPerUnitLabel = 114;
}  // namespace insert_image_ids

// Control ids of "Img Pos".
namespace image_position_ids {
inline constexpr int kFirstGroup = 101;
inline constexpr int kFirstX = 102;
inline constexpr int kFirstY = 103;
inline constexpr int kSecondGroup = 104;
inline constexpr int kSecondX = 105;
inline constexpr int kSecondY = 106;
}  // namespace image_position_ids

// Control ids of "Image Resolution".
namespace image_resolution_ids {
inline constexpr int kSourceGroup = 101;
inline constexpr int kSourceSizeLabel = 102;
inline constexpr int kSourceSize = 103;
inline constexpr int kTargetGroup = 111;
inline constexpr int kPixelSizeLabel = 112;
inline constexpr int kPixelSize = 113;
inline constexpr int kPixelsHeading = 121;
inline constexpr int kUnitsHeading = 122;
inline constexpr int kWidthLabel = 123;
inline constexpr int kWidthPixels = 124;
inline constexpr int kWidthUnits = 125;
inline constexpr int kHeightLabel = 126;
inline constexpr int kHeightPixels = 127;
inline constexpr int kHeightUnits = 128;
inline constexpr int kKeepProportions = 141;
inline constexpr int kMethodLabel = 142;
inline constexpr int kMethod = 143;
inline constexpr int kSourceButton = 145;
}  // namespace image_resolution_ids

// "Insert Image" over the view (may be null) on the settings: the image's name and path, the insertion
// point and the resolution, each typed or left to the screen. OK stores the point and the resolution (a
// resolution outside (0, kMaxImageDpi) keeps the one before) and the two flags; Cancel and the close box
// leave the settings as they were. True on OK; false otherwise and when the dialog cannot run.
bool RunInsertImageDialog(const VzDialogView* view, VzImageInsPrm& prm);

// "Img Pos" over the view on two points: 1 on OK with the typed points written back; 0 on Cancel or the
// close box, the points unchanged; -1 when the dialog cannot run.
int RunImagePositionDialog(const VzDialogView* view, CGePoint& first, CGePoint& second);

// "Image Resolution" over the view for one placed image: true when the image was resampled to the pixel
// size and the size in drawing units confirmed with OK. Nothing changes otherwise.
bool RunImageResolutionDialog(const VzDialogView* view, VzDbImageRef& image);
