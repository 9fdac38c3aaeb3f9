// The progress box of a drawing's load or save, driven by the drawing database and by the plug-ins that read
// or write the drawing (their progress procedure ends here).

#include "dialogs/drawing_progress_box.h"

#include <cstdint>
#include <string_view>

#include "database/drawing_progress.h"
#include "dialogs/progress_box.h"
#include "foundation/path_text.h"

namespace {

// Longest text shown: a file name, shortened around its folders.
constexpr size_t kShownPathChars = 64;

void ReportToBox(VzProgressBox& box, int32_t kind, int64_t value, std::u16string_view text) {
    switch (kind) {
        case 0:
        case 1:
            box.SetText(ShortenPath(text, kShownPathChars));
            break;
        case 2:
            // A range of `value` steps from 0 (a negative count runs up to 0); no count still gives a range.
            if (value > 0)
                box.SetRange(0, value);
            else if (value < 0)
                box.SetRange(value, 0);
            else
                box.SetRange(0, 1);
            break;
        case 3:
            box.Step();
            break;
        case 4:
            box.SetPos(value);
            break;
        default:
            break;
    }
}

}  // namespace

void RegisterDrawingProgressBox() { EngineDrawingProgress().report = ReportToBox; }
