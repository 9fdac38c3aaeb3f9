// The block's layout page: its paper and the properties that publish the page's values.

#include "database/block.h"

bool VzDbBlock::SetPaperSize(int32_t paperId, int32_t landscape, double width, double height) {
    if (!page || !page->paper.Set(paperId, landscape, width, height))
        return false;
    extents = page->GetPaperRect();
    viewRect = extents;
    return true;
}
