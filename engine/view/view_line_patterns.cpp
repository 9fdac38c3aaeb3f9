// The view's line patterns: one per linetype of the displayed drawing, built before a rendering and
// released after it, so that every polyline drawn in a dashed linetype walks a pattern made once.

#include <cstddef>

#include "database/drawing.h"
#include "database/linetype.h"
#include "view/line_pattern.h"
#include "view/view_window.h"

void VzWindow::PrepareLinetypePatterns(const VzDrawing* drawing, bool build) {
    linePatterns_.clear();
    linePatternOf_.clear();
    if (!build || !drawing)
        return;
    const VzDbLinetypeTable& table = drawing->Linetypes();
    size_t records = 0;
    for (const VzDbTableRecord* r = table.First(); r; r = table.Next(r))
        ++records;
    linePatterns_.resize(records);
    linePatternOf_.reserve(records);
    size_t slot = 0;
    for (const VzDbTableRecord* r = table.First(); r && slot < records; r = table.Next(r), ++slot) {
        const auto* linetype = static_cast<const VzDbLinetype*>(r);
        linePatterns_[slot].Prepare(*linetype);
        linePatternOf_.emplace(linetype, slot);
    }
}

VzLinePattern* VzWindow::LinetypePattern(const VzDbLinetype* linetype) {
    const auto found = linePatternOf_.find(linetype);
    return found == linePatternOf_.end() ? nullptr : &linePatterns_[found->second];
}
