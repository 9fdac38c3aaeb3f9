#include "dxf_ltscale.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

constexpr double kMinLtScale = 0.001, kMaxLtScale = 1000.0;

// The file's $LTSCALE by drawing identifier, for the drawings whose file gave one beyond the engine's bounds.
std::map<std::u16string, double, std::less<>>& FileScales() {
    static std::map<std::u16string, double, std::less<>> scales;
    return scales;
}

}  // namespace

double HeldLtScale(double scale) { return std::clamp(scale, kMinLtScale, kMaxLtScale); }

void RememberFileLtScale(std::u16string_view drawingId, double fileScale) {
    auto& scales = FileScales();
    const auto it = scales.find(drawingId);
    if (HeldLtScale(fileScale) == fileScale) {
        if (it != scales.end())
            scales.erase(it);
    } else if (it != scales.end()) {
        it->second = fileScale;
    } else {
        scales.emplace(drawingId, fileScale);
    }
}

double FileLtScale(std::u16string_view drawingId, double drawingScale) {
    const auto& scales = FileScales();
    const auto it = scales.find(drawingId);
    if (it == scales.end() || HeldLtScale(it->second) != drawingScale)
        return drawingScale;
    return it->second;
}
