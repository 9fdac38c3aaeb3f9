#pragma once

// Geometry and raster images brought into the displayed block from files chosen in an open-file dialog:
// a polyline's vertices from a text file of coordinates, a big raster image (".bri" tile pyramid) and an
// ECW / JPEG 2000 image through the optional ECW library. A damaged or unreadable file is refused with a
// message and changes nothing; a change of the drawing is one undo step.

#include <string>
#include <string_view>

class VzCmdView;
class VzDbPolyline;

// The folders the dialogs start in, for the process: the points folder is the engine setting PNTSDIR
// (saved with the engine settings); the insertion folder of the raster dialogs is taken from the
// last-used folder while empty and is not saved.
struct VzFileInsertState {
    std::u16string insertFolder;
    void Reset() { *this = VzFileInsertState{}; }
};
VzFileInsertState& FileInsertState();

// Replaces the polyline's vertices by the points of a coordinate file chosen in the dialog (at least two
// points; otherwise "PLINE_ERRFILE" and the polyline is untouched). A polyline of the drawing changes as
// one undo step; a temporary one (the polyline command's) changes silently. The view zooms to the points
// (box enlarged by 3 %) unless its zoom is locked. False when cancelled or refused.
bool PolylineFromFile(VzCmdView& window, VzDbPolyline* polyline);
// "Load from file" of the polyline context menu: PolylineFromFile on the polyline the menu was opened on;
// when it read the file, everything in progress is dropped (CancelAll). Always true (the item is handled).
bool RunMenuPolylineFromFile(VzCmdView& window);
// The same with the file named (no dialog): the reading, the message and the zoom.
bool PolylineFromNamedFile(VzCmdView& window, VzDbPolyline* polyline, std::u16string_view path);

// BRI (244): a big raster image of a ".bri" file. The block's image of the same file (case ignored) is
// reused (restored when erased); otherwise a new one is added when the file loads, else "BRI_CANTOPEN"
// and nothing is added. Zooms to the image (enlarged by 5 %).
bool InsertBigRaster(VzCmdView& window);
bool InsertBigRasterFile(VzCmdView& window, std::u16string_view path);

// ECW (234): an ECW or JPEG 2000 image through the ECW library; without the library the reason is shown
// ("ECW_NOTSUPP" and the cause) and nothing else happens.
bool InsertEcwImage(VzCmdView& window);
bool InsertEcwImageFile(VzCmdView& window, std::u16string_view path);
// The text of the box shown when the ECW library is not usable (empty while it is).
std::u16string EcwUnavailableMessage();
