#pragma once

// The dialogs of a triangulated surface (TIN) over a view: its display switches and colours ("TIN
// properties"), the contour-line settings ("TIN contours"), the colour-fill settings ("TIN filling"), one
// survey point ("Edit TIN point") with its note lines and image ("Data of TIN point"), and the manager of
// its point types ("TIN Point Types"). The view reaches them through its TIN dialog hooks.

class VzWindow;
class CQyTIN;
class CTinPoint;

inline constexpr int kTinPointDialogId = 0x7F3;
inline constexpr int kTinPointDataDialogId = 0x7F4;
inline constexpr int kTinPropsDialogId = 0x7F5;
inline constexpr int kTinContoursDialogId = 0x7F6;
inline constexpr int kTinFillDialogId = 0x7F8;

namespace tin_props_ids {
inline constexpr int kViewGroup = 101, kPoints = 102, kPointNames = 103, kPointNumbers = 104, kPointZ = 105,
                     kTriangles = 106, kFill = 107, kTriangleNumbers = 108, kFlow = 109, kBoundary = 110,
                     kBoundaryNumbers = 111, kIsolines = 112, kIsolineZ = 113, kTrackZ = 114;
inline constexpr int kColorsGroup = 121;
// Each colour: its swatch, its "<" button and its label (swatch + 1, swatch + 2).
inline constexpr int kTriangleSwatch = 125, kTriangleNumberSwatch = 128, kFlowSwatch = 131, kIsolineSwatch = 134,
                     kMajorIsolineSwatch = 137, kBoundarySwatch = 140, kBoundaryVertexSwatch = 143;
inline constexpr int kFileNameLabel = 161, kFileName = 162, kExtMaxLabel = 163, kExtMax = 164, kExtMinLabel = 165,
                     kExtMin = 166, kSizeLabel = 167, kSize = 168, kPointCountLabel = 170, kPointCount = 171,
                     kTriangleCountLabel = 172, kTriangleCount = 173, kBoundaryCountLabel = 174,
                     kBoundaryCount = 175, kIsolineCountLabel = 176, kIsolineCount = 177;
}  // namespace tin_props_ids

namespace tin_contours_ids {
inline constexpr int kBaseLabel = 101, kBase = 102, kStepLabel = 103, kStep = 104, kMajorLabel = 105, kMajor = 106,
                     kRangeFrom = 111, kRangeTo = 113, kSmooth = 120, kZGroup = 130, kZMaxLabel = 131, kZMax = 132,
                     kZMinLabel = 133, kZMin = 134;
}  // namespace tin_contours_ids

namespace tin_fill_ids {
inline constexpr int kPaletteGroup = 101, kZRange = 102, kMinStep = 103, kStepLabel = 104, kStep = 105,
                     kColours = 106, kImageGroup = 111, kXRange = 112, kYRange = 113, kPixelLabel = 114,
                     kPixel = 115, kDims = 116;
}  // namespace tin_fill_ids

namespace tin_point_ids {
inline constexpr int kX = 101, kY = 102, kZ = 103, kTypeLabel = 104, kTypes = 105, kMore = 201;
inline constexpr int kXLabel = 111, kYLabel = 112, kZLabel = 113;
// The data dialog: the ten note lines, the images folder and the image file, with their labels.
inline constexpr int kFirstLine = 101, kImagesFolder = 121, kImageFile = 122;
inline constexpr int kFirstLineLabel = 131, kImagesFolderLabel = 141, kImageFileLabel = 142;
}  // namespace tin_point_ids

// True on OK: the thirteen display switches and eight colours are written back and the view's prompt text
// is cleared. Cancel and the close box write nothing.
bool RunTinPropsDialog(VzWindow& view, CQyTIN& tin);
// True on Generate with valid values, which are then all stored; invalid values show "Wrong parameters"
// in the view's message box and store nothing.
bool RunTinContoursDialog(VzWindow& view, CQyTIN& tin);
// True on Create Image with a valid Z step and pixel size (both stored).
bool RunTinFillDialog(VzWindow& view, CQyTIN& tin);
// One point, the dialog placed at the click (screen pixels); true on OK (coordinates and point type
// written). Its Advanced... button runs the data dialog, whose OK writes at once.
bool RunTinPointDialog(VzWindow& view, int screenX, int screenY, CTinPoint& point, CQyTIN& tin);
// The point types of the TIN in the table-manager frame; true when it ended with OK. Every edit acts on the
// live point types and stays also on Cancel.
bool RunTinPointTypesDialog(VzWindow& view, CQyTIN& tin);
