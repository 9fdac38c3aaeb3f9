#pragma once

// What the image manager does to the drawing, apart from its window: the texts and order of its grid's
// cells, the deletion of a record with every placement of it, the renaming rule, and the adjustment of the
// placements after pictures changed.

#include <cstdint>
#include <string>
#include <string_view>

class VzDbImage;
class VzDrawing;

// The grid's columns, in order.
enum ImageManagerColumn : int {
    kImgColName = 0,
    kImgColStatus = 1,
    kImgColFileSize = 2,
    kImgColImageSize = 3,
    kImgColRefs = 4,
    kImgColPath = 5,
    kImgColumnCount = 6,
};

// The saved path as the user knows paths ('/' between folders).
std::u16string ImageShownPath(const VzDbImage& image);
// A record made in memory (the clipboard, a scanner), not read from a file.
bool ImageCreatedInMemory(const VzDbImage& image);
// The text of a cell: name, state, "%d Kb", "w x h x bits", use count, saved path (or "Embedded").
std::u16string ImageManagerCellText(const VzDbImage& image, int column);
// The size column's kilobytes: the picture's data size / 1024, 1 for 1 to 1023 bytes, 0 without data.
int32_t ImagePictureKilobytes(uint64_t dataBytes);
// Rows by name (without regard to case), use count or saved path; the other columns compare equal.
int CompareImageRecords(const VzDbImage& a, const VzDbImage& b, int column);

// Deletes the record and, for good, every placement of it in every block of the drawing (erased ones
// included; their undo records are forgotten with them), so that nothing can reach the record again.
// Returns the number of placements deleted, -1 when the record is not the drawing's.
int64_t DeleteImageWithReferences(VzDrawing& drawing, VzDbImage* image);

// Whether the record's picture may be dropped: a loaded picture read from a file that exists, neither
// embedded, made in memory nor the camera's.
bool ImageMayUnload(const VzDbImage& image);

// Brings every placement of a record marked changed to its picture's aspect (loaded records only), then
// clears the changed mark of every record. Returns the number of placements changed.
size_t AdjustChangedImageReferences(VzDrawing& drawing);
