#pragma once

// For the time of one pick by a view: the block knows which view picks (the host's veto events name it) and
// the curves' hit reach follows the view's units per pixel; both put back afterwards. The host hears of the
// hit while the pick runs and may free the block meanwhile: it is then left alone.

#include "database/block.h"
#include "database/entity.h"
#include "foundation/live_registry.h"
#include "view/view_window.h"

class VzViewPickScope {
public:
    VzViewPickScope(VzWindow& view, VzDbBlock& block)
        : block_(&block, VzLiveKind::Block), savedWindow_(block.pickWindow), savedPixel_(EntityState().hitPixelSize) {
        block.pickWindow = &view;
        EntityState().hitPixelSize = view.UnitsPerPixel();
    }
    ~VzViewPickScope() {
        if (VzDbBlock* block = block_.Get())
            block->pickWindow = savedWindow_;
        EntityState().hitPixelSize = savedPixel_;
    }
    VzViewPickScope(const VzViewPickScope&) = delete;
    VzViewPickScope& operator=(const VzViewPickScope&) = delete;

    // The block, or null once it was freed during the pick.
    VzDbBlock* Block() const { return block_.Get(); }

private:
    VzLiveWatch<VzDbBlock> block_;
    void* savedWindow_;
    double savedPixel_;
};
