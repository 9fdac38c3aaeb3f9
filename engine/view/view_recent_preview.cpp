// The picture and view rectangle a view leaves in the recent-files entry of its drawing's file, for the
// recent-files dialog and for reopening the file where it was left.

#include <string>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "service/recent_files.h"
#include "view/view_window.h"

int32_t VzWindow::SaveRecentPreview(bool force) {
    VzDbBlock* block = LiveBlock();
    VzDrawing* drawing = block ? drawing_ : nullptr;
    if (!drawing || drawing->GetFileName().empty())
        return 0;
    VzMruList& list = EngineMruList();
    const std::u16string file = drawing->GetFileName();
    // A file the list does not hold has no entry to store into: nothing is rendered for it.
    if (!MruFindFile(list, file))
        return 0;
    if (!force && drawing->recentFiles != 0 && MruHasImage(list, file))
        return 0;
    // The snapshot's own zoom must not change the view the block reopens with.
    const std::vector<uint8_t> picture = RenderSnapshotBmpKeepView(kRecentPreviewWidth, kRecentPreviewHeight);
    if (!picture.empty())
        MruSetImage(list, file, picture.data(), picture.size());
    const VzDRect& v = Visible();
    MruSetViewRect(list, file, v.x0, v.y0, v.x1, v.y1);
    return 1;
}
