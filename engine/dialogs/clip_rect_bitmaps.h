#pragma once

// The clip rectangles of the view's displayed block written as 1-bit bitmap files of the drawing under
// them: all of them at once with one pixel size asked in the Input box, or the one selected with the
// "ClipRect to bitmap" dialog, which edits its file and pixel size. Both share the remembered clip-rectangle
// pixel size (rasterization_dialog.h). What each file shows is the axis-parallel box round its rectangle.

class VzWindow;

// Control ids of "ClipRect to bitmap" (a script fills and presses them as a user would).
namespace clip_rect_bitmap_ids {
inline constexpr int kFileLabel = 101;
inline constexpr int kFileEdit = 102;
inline constexpr int kBrowseButton = 103;
inline constexpr int kPixelSizeLabel = 104;
inline constexpr int kPixelSizeEdit = 105;
inline constexpr int kRectSizeText = 106;
inline constexpr int kBitmapSizeText = 107;
}  // namespace clip_rect_bitmap_ids

inline constexpr int kClipRectBitmapDialogId = 0xb58;
inline constexpr int kClipRectBitmapHelpNumber = 44;

// Every live clip rectangle of the displayed block in entity order, after asking the pixel size: files
// named from the drawing's file ("<folder>/<title>_CR_<name>.bmp"; "<current folder>/CR_<name>.bmp" for
// an unsaved drawing), the rectangle's number standing for an empty name. Characters that would lead
// elsewhere than that folder become '_', and a name met twice gets its number added, so that no file of the
// series replaces another. An information box then tells how many files were written. False without a
// clip rectangle, when the box was cancelled or its value is not above 0, and at the first file that cannot
// be made (reported; the files already written stay).
bool SaveClipRectBitmaps(VzWindow& view);

// The one selected clip rectangle (exactly one entity selected, and that a clip rectangle; otherwise
// false and nothing shown): the dialog proposes "<folder>/<title>_CR<name>.bmp" and the remembered pixel
// size, shows the rectangle's size and the bitmap's. On OK the file is written and the outcome reported;
// true then, whether or not the file could be made.
bool SaveClipRectBitmap(VzWindow& view);
