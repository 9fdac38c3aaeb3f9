#pragma once

// Saving, loading and inserting whole drawings by file name, shared by the exported drawing file functions
// and the view's file commands. The names "<Dialog>" (and an empty name for load and insert) open the
// drawing file dialogs over the parent window; "<Origin>" saves under the drawing's own name, through the
// Save dialog when it has none. A cancelled dialog gives error code 3 and result 0; the parent window is
// repainted after a dialog whatever the answer. "<Recent>" (load, insert) asks through the recent-files
// dialog.
//
// Each operation sets the error code (0 at its start; 1 for a null drawing; 3 cancelled; 4 save without a
// name; 5 load or insert failed; 6 save failed, the last two only when nothing else set a code during the
// operation), empties the pending loader message at its start and leaves the reader's or writer's detailed
// message in it after a failure.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win_defs.h"

class VzDrawing;
class VzWindow;

// Name tokens, compared exactly (with case).
inline constexpr std::u16string_view kVzFileDialogToken = u"<Dialog>";
inline constexpr std::u16string_view kVzFileOriginToken = u"<Origin>";
inline constexpr std::u16string_view kVzFileRecentToken = u"<Recent>";

// Saves the drawing under the name (or its own name for "<Origin>"); with `makeBackup` and the drawing's
// own name an existing file is first copied to its ".bak" name. `parent` owns the Save dialog and the error
// box of a failed save, "Can not save the file" with the name and the export plug-in's message after
// "Plugin error: " when it left one (null: the active window). 1 saved, 0 not.
// `preview` (may be empty) is the BMP file image stored in the file as its preview.
// With a view showing the drawing, a successful save puts the file first in the recent-files list and
// stores the view's picture there.
int32_t SaveDrawingFile(VzDrawing* drawing, std::u16string_view name, bool makeBackup, HWND parent,
                        const std::vector<uint8_t>& preview = {}, VzWindow* view = nullptr);
// Replaces the drawing by the file's contents; a failed load leaves the drawing emptied to its defaults and,
// unless a code was set while the file was read, shows "Can not load the file" with the name and the
// reader's message in an error box. The Open dialog and the box belong to the active window. 1 loaded, 0 not.
// With a view (live, with its window): the dialogs and boxes belong to its window; before reading, the
// view stores its recent-files picture and lets go of what it shows; afterwards it shows the drawing's
// current layout (its first block after a failure) with the focus, and event 131 tells of a load.
int32_t LoadDrawingFile(VzDrawing* drawing, std::u16string_view name, VzWindow* view = nullptr);
// Copies the model space of the file's drawing into the drawing's model space (layers, styles and blocks
// mapped by name; `mode` decides about blocks of the same name). A failed insert changes nothing.
// 1 inserted, 0 not.
// With a view, the view takes the focus, rereads its block and zooms to the extents after an insert.
int32_t InsertDrawingFile(VzDrawing* drawing, std::u16string_view name, int32_t mode, VzWindow* view = nullptr);

// ---- memory images ----------------------------------------------------------------------------------

// The memory images vzDrwSaveMem wrote into host buffers, with the sizes of those buffers. A memory image
// carries no length of its own: vzDrwLoadMem reads an image at an address found here within that buffer
// (so an image cut by a buffer too small, or damaged in it, is never read beyond it; the bound holds also
// for whatever the host puts at that address later), and any other as far as its own structure goes.
struct VzMemoryImageState {
    // Images remembered at most; the oldest is forgotten first.
    static constexpr size_t kMaxImages = 256;

    struct Image {
        const void* address = nullptr;
        size_t size = 0;
    };
    std::vector<Image> images;  // oldest first

    // Remembers (or re-sizes) the buffer at `address`.
    void Remember(const void* address, size_t size);
    // The size of the buffer at `address`; 0 when it is not remembered.
    size_t SizeOf(const void* address) const;
    void Reset() { images.clear(); }
};

VzMemoryImageState& ApiMemoryImageState();
