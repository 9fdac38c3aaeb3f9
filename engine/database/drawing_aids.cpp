#include "database/drawing_aids.h"

#include <algorithm>

namespace {
constexpr double kFullCircle = 6.283185307179586;
}  // namespace

void VzGridPrm::Reset() {
    VzDrawing* keep = owner;
    *this = VzGridPrm{};
    owner = keep;
}

void VzOsnapPrm::Reset() {
    VzDrawing* keep = owner;
    *this = VzOsnapPrm{};
    owner = keep;
}

void VzPtrackPrm::Reset() {
    on = 0;
    increment = 0.7853981633974483;
    extraOn = 0;
    extraAngles.fill(0.0);
    extraCount = 0;
    distanceStep = 1.0;
    relative = 0;
    distanceOn = 0;
    referenceSet = 0;
    savedSet = 0;
    angles.fill(0.0);
    angleCount = 0;
    BuildAngles();
}

void VzPtrackPrm::BuildAngles() {
    angleCount = 0;
    // The multiples of the increment, accumulated as sums below the full circle. An increment that is not
    // a positive number gives the angle 0 alone instead of never ending.
    double sum = 0.0;
    do {
        angles[static_cast<size_t>(angleCount++)] = sum;
        sum += increment;
    } while (increment > 0.0 && sum < kFullCircle && angleCount < kMaxAngles);
    const int32_t multiples = angleCount;
    if (extraOn) {
        const int32_t count = std::clamp(extraCount, 0, kMaxExtraAngles);
        for (int32_t i = 0; i < count && angleCount < kMaxAngles; ++i) {
            const double a = extraAngles[static_cast<size_t>(i)];
            if (std::find(angles.begin(), angles.begin() + multiples, a) != angles.begin() + multiples)
                continue;
            angles[static_cast<size_t>(angleCount++)] = a;
        }
        std::sort(angles.begin(), angles.begin() + angleCount);
    }
}

void VzSheetPrm::Reset() {
    void* keep = owner;
    *this = VzSheetPrm{};
    owner = keep;
}
