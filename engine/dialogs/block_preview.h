#pragma once

// The preview of a block in a dialog: a view without a window, showing one block of a drawing (the edited
// drawing's own, or another drawing's), that paints into an owner-drawn control when it is drawn and takes
// no input. It frames the block's extents with a small margin at each paint; the host hears nothing of it.

#include <cstdint>
#include <memory>

#include "platform/dc.h"
#include "platform/win_defs.h"

class VzDbBlock;
class VzWindow;
struct VzDrawItem;

class VzBlockPreview;

// WM_DRAWITEM of a dialog with a block preview: the preview paints the item when it is control `id`. The
// procedure's answer: 1 painted, 0 for another item or without a preview.
intptr_t PaintBlockPreviewItem(VzBlockPreview* preview, intptr_t lParam, int id);

class VzBlockPreview {
public:
    VzBlockPreview();
    ~VzBlockPreview();
    VzBlockPreview(const VzBlockPreview&) = delete;
    VzBlockPreview& operator=(const VzBlockPreview&) = delete;

    // The block shown; null shows nothing. A block must be shown no longer (Show(nullptr)) before it is
    // freed.
    void Show(VzDbBlock* block);
    VzDbBlock* Shown() const { return block_; }
    // Whether the block's base point is marked.
    void ShowBasePoint(bool on);
    // Paints the control: the background, then the block framed.
    void Paint(const VzDrawItem& item);

private:
    std::unique_ptr<VzWindow> view_;
    VzDbBlock* block_ = nullptr;
};
