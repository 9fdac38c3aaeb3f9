// The engine-wide switches the drawing information dialog shows beside the drawing's own settings: the
// raster switches live in the global properties, a layer above the dialogs, and are handed down here while
// the library loads.

#include "api/global_props.h"
#include "dialogs/drawing_info_dialog.h"

namespace {

struct RegisterRasterSwitches {
    RegisterRasterSwitches() {
        VzGlobalProps& g = EngineGlobalProps();
        EngineRasterSwitches() = VzRasterSwitches{&g.rasterFill, &g.rasterColor, &g.rasterNoPrint};
    }
} registerRasterSwitches;

}  // namespace
