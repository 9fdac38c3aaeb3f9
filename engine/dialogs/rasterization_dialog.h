#pragma once

// "Rasterization": the pixel size with which the view's displayed block is turned into a picture, the
// picture's size in pixels that it gives, and whether the picture is to be saved in a file. The pixel
// sizes chosen here and for the clip-rectangle bitmaps are remembered while the engine is loaded.

class VzWindow;

// The remembered values (not written to the settings file), with their reset for tests.
struct VzRasterizeMemory {
    double pixelSize = 0.01;         // "Rasterization", drawing units a pixel
    bool saveImage = true;           // "Rasterization": the picture is saved in a file
    double clipRectPixelSize = 0.1;  // the clip-rectangle bitmaps, one at a time or all together

    void Reset() { *this = VzRasterizeMemory{}; }
};
VzRasterizeMemory& RasterizeMemory();

// Control ids of "Rasterization" (a script fills and presses them as a user would).
namespace rasterization_ids {
inline constexpr int kDrawingGroup = 101;
inline constexpr int kDrawingWidthLabel = 102;
inline constexpr int kDrawingWidth = 103;
inline constexpr int kDrawingHeightLabel = 104;
inline constexpr int kDrawingHeight = 105;
inline constexpr int kPixelSizeLabel = 106;
inline constexpr int kPixelSizeEdit = 107;
inline constexpr int kImageGroup = 108;
inline constexpr int kImageWidthLabel = 109;
inline constexpr int kImageWidth = 110;
inline constexpr int kImageHeightLabel = 111;
inline constexpr int kImageHeight = 112;
inline constexpr int kSaveCheck = 113;
}  // namespace rasterization_ids

inline constexpr int kRasterizationDialogId = 0x7f9;

// Runs the dialog over the view for its displayed block (a block without extents counts as 0..100 both
// ways). A pixel size is taken only above 0 and up to a hundredth of the block's smaller side: otherwise
// the picture size shows "?" and OK is off. True when OK was pressed; the pixel size and the save choice
// are then the remembered values, which the caller reads. Cancel and the close box remember nothing.
bool RunRasterizationDialog(VzWindow& view);
