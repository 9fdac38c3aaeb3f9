// The progress box of a points file being read (the points-array insertion and the host's creator).
#include "dialogs/pt_array_progress.h"

#include <cstdint>

#include "dialogs/progress_box.h"
#include "foundation/lang_table.h"

VzPointsReadProgress PointsArrayProgress(VzProgressBox& box) {
    return [&box](uint64_t pointsRead) {
        if (pointsRead == 0) {
            box.SetText(EngineLangTable().Lookup(u"PTARR_LOADING"));
            // Count mode: each step shows 1,000 more points.
            box.SetRange(static_cast<int64_t>(VzDbPtArray::kProgressStep),
                         static_cast<int64_t>(VzDbPtArray::kProgressStep));
            return;
        }
        box.Step();
    };
}
