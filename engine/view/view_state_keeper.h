#pragma once

// Puts a view's render switches back on every path out of an off-screen render or a print: the selection
// display, the raster and print modes, the base-point marker and the paper fill of strips. The mapping
// kept is handed back by Kept() for the caller to put back when it is done with the view.

#include "view/view_window.h"

class ViewStateKeeper {
public:
    ViewStateKeeper(VzWindow& view, const CCoordSpace::State& state)
        : view_(view), state_(state), showSelection_(view.showSelection_), rasterMode_(view.rasterMode_),
          printMode_(view.printMode_), basePointMarker_(view.Settings().basePointMarker),
          stripOnPaper_(view.stripOnPaper_) {}
    ~ViewStateKeeper() {
        view_.showSelection_ = showSelection_;
        view_.rasterMode_ = rasterMode_;
        view_.printMode_ = printMode_;
        view_.Settings().basePointMarker = basePointMarker_;
        view_.stripOnPaper_ = stripOnPaper_;
    }
    const CCoordSpace::State& Kept() const { return state_; }
    // Switches the view to printing until the keeper ends: print mode, no selection marks, strips filled as
    // white paper.
    void PrintSwitches() {
        view_.printMode_ = true;
        view_.showSelection_ = false;
        view_.stripOnPaper_ = true;
    }
    ViewStateKeeper(const ViewStateKeeper&) = delete;
    ViewStateKeeper& operator=(const ViewStateKeeper&) = delete;

private:
    VzWindow& view_;
    CCoordSpace::State state_;
    bool showSelection_;
    int32_t rasterMode_;
    bool printMode_;
    bool basePointMarker_;
    bool stripOnPaper_;
};
