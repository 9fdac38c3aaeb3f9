/*
 * Bounds linetype scales to the engine's range and keeps, per drawing, the file's value that the
 * bounds changed, so that an export can give it back.
 */
#include "dxf_ltscale.h"

#include "dxf_options.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace {

constexpr double kMinLtScale = 0.001, kMaxLtScale = 1000.0;


}  // namespace

double HeldLtScale(double scale) { return std::clamp(scale, kMinLtScale, kMaxLtScale); }

void RememberFileLtScale(std::u16string_view drawingId, double fileScale) {
    auto& scales = DxfState().fileLtScales;
    // Only a value a file can hold again: a finite positive number.
    if (std::isfinite(fileScale) && fileScale > 0.0 && HeldLtScale(fileScale) != fileScale)
        scales.insert_or_assign(std::u16string(drawingId), fileScale);
    else if (const auto it = scales.find(drawingId); it != scales.end())
        scales.erase(it);
}

double FileLtScale(std::u16string_view drawingId, double drawingScale) {
    const auto& scales = DxfState().fileLtScales;
    const auto it = scales.find(drawingId);
    // A file's 5000 is held as 1000: while the drawing has 1000 the answer is 5000, and once it is
    // changed to 2 the answer is 2.
    if (it == scales.end() || HeldLtScale(it->second) != drawingScale)
        return drawingScale;
    return it->second;
}
