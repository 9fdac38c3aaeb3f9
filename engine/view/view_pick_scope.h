#pragma once

// For the time of one pick by a view: the block knows which view picks (the host's veto events name it) and
// the curves' hit reach follows the view's units per pixel; both put back afterwards.

#include "database/block.h"
#include "database/entity.h"
#include "view/view_window.h"

class VzViewPickScope {
public:
    VzViewPickScope(VzWindow& view, VzDbBlock& block)
        : block_(block), savedWindow_(block.pickWindow), savedPixel_(EntityState().hitPixelSize) {
        block.pickWindow = &view;
        EntityState().hitPixelSize = view.UnitsPerPixel();
    }
    ~VzViewPickScope() {
        block_.pickWindow = savedWindow_;
        EntityState().hitPixelSize = savedPixel_;
    }
    VzViewPickScope(const VzViewPickScope&) = delete;
    VzViewPickScope& operator=(const VzViewPickScope&) = delete;

private:
    VzDbBlock& block_;
    void* savedWindow_;
    double savedPixel_;
};
