#pragma once

// The rulers along the left and top edges of a view: the spacing of their scale, the marks of one ruler
// in pixels, and the picture in the corner where the two rulers meet (the same for every view).

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class VzBitmap;

// Width of a ruler (and of its corner) in pixels.
inline constexpr int kRulerWidth = 19;
// A major step is the first of 0.001, 0.01, ... 10000 drawing units that is at least this many pixels long.
inline constexpr double kRulerMinStepPixels = 80;
// Minor divisions wider than this many pixels get a label each; the middle one already above the second.
inline constexpr double kRulerMinorLabelPixels = 25;
inline constexpr double kRulerMiddleLabelPixels = 10;
// Divisions wider than this many pixels are split into tenths by dots.
inline constexpr double kRulerDotPixels = 40;

// The distance between the major marks of a ruler at `unitsPerPixel`; none when even 10000 units are
// shorter than 80 pixels (the ruler then shows no scale) or the scale is not a positive number.
std::optional<double> RulerStep(double unitsPerPixel);

// One mark of a ruler: its drawing value and its pixel along the ruler.
struct VzRulerMark {
    enum Kind { kMajor, kMiddle, kMinor, kDot };
    Kind kind = kMajor;
    double value = 0;
    int pixel = 0;
};

// The marks of a ruler over the drawing range [low, high] at `unitsPerPixel`, in the order they lie along
// the drawing axis: the major marks (every multiple of the step from the one at or below `low` to the last
// at or below `high` + step), between each two the nine minor ones (the fifth is the middle mark), and
// dots at the tenths of each division when a division is wider than 40 pixels. `toPixel` maps a drawing
// value to its (fractional) pixel; the nearest whole pixel is kept, halves rounding up. Empty without a
// step, when the range lies so far from zero that the step is lost in the digits of its values, or when
// it spans more than 100000 steps (no window is that wide).
std::vector<VzRulerMark> RulerMarks(double low, double high, double unitsPerPixel,
                                    const std::function<double(double)>& toPixel);

// The picture in the ruler corner of every view. By default the engine's own (bitmap 101); the host may
// remove it, or put there a picture of its own or one read from a bitmap file (global property 22).
struct VzRulerCornerSetting {
    bool builtIn = true;
    void* hostPicture = nullptr;  // the handle the host gave, kept for its reads while builtIn is false
    // The picture drawn in place of the built-in one: what the host's picture or the file held when it was
    // set, as a device bitmap. Null: the corner stays plain.
    std::shared_ptr<const VzBitmap> picture;
    // Whether the corner has a picture, and so the hand cursor and the about gesture.
    bool HasPicture() const { return builtIn || hostPicture || picture; }
};
VzRulerCornerSetting& RulerCornerSetting();
// The picture the corner draws: the built-in one, the host's or the file's, or null.
const VzBitmap* RulerCornerPicture();
