// The rulers of a view: the scale along the left and top frames, painted into a memory bitmap and copied
// to the frame window, and the corner where they meet with its picture and the about gesture.

#include "view/view_rulers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "database/events_view.h"
#include "foundation/number_text.h"
#include "platform/bitmap.h"
#include "platform/dc.h"
#include "platform/draw_helpers.h"
#include "platform/window.h"
#include "view/view_window.h"

namespace {

constexpr double kSteps[] = {0.001, 0.01, 0.1, 1, 10, 100, 1000, 10000};
// Values whose index in steps exceeds this are too far from zero for the step to show in their digits.
constexpr double kMaxStepIndex = 1e13;
// More major marks than a ruler of 8 million pixels holds is no ruler a window shows.
constexpr int64_t kMaxMajorMarks = 100000;
constexpr COLORREF kMarkColor = 0x0000FF;  // red
constexpr COLORREF kRulerText = 0x000000;
constexpr COLORREF kRulerDot = 0x000000;
constexpr COLORREF kCornerTransparent = 0xFFFFFF;
constexpr int kRulerLast = kRulerWidth - 1;  // the ruler's edge next to the view
constexpr int kMiddleMarkEnd = 9, kMinorMarkEnd = 13;
constexpr int kDotRow1 = 15, kDotRow2 = 16;
constexpr int kLabelGap = 2;  // pixels kept between two labels

}  // namespace

std::optional<double> RulerStep(double unitsPerPixel) {
    if (!(unitsPerPixel > 0) || !std::isfinite(unitsPerPixel))
        return std::nullopt;
    for (double step : kSteps)
        if (step / unitsPerPixel >= kRulerMinStepPixels)
            return step;
    return std::nullopt;
}

namespace {

// The index of the last multiple of `step` at or below `value` (with `slack` steps of tolerance for a
// value that should be a multiple but came out a hair below); none when the index cannot be counted
// exactly, so far from zero that the step no longer shows in the value's digits.
std::optional<int64_t> StepIndex(double value, double step, double slack) {
    const double n = std::floor(value / step + slack);
    if (!std::isfinite(n) || std::fabs(n) > kMaxStepIndex)
        return std::nullopt;
    return static_cast<int64_t>(n);
}

int RoundPixel(double pixel) {
    return static_cast<int>(std::clamp(std::floor(pixel + 0.5), -1e9, 1e9));
}

}  // namespace

std::vector<VzRulerMark> RulerMarks(double low, double high, double unitsPerPixel,
                                    const std::function<double(double)>& toPixel) {
    std::vector<VzRulerMark> marks;
    const std::optional<double> step = RulerStep(unitsPerPixel);
    if (!step || !(low <= high))
        return marks;
    const double d = *step;
    const std::optional<int64_t> first = StepIndex(low, d, 0);
    const std::optional<int64_t> last = StepIndex(high + d, d, 1e-9);
    if (!first || !last || *last - *first > kMaxMajorMarks)
        return marks;
    const double w = d / 10 / unitsPerPixel;
    // Values are whole multiples of a hundredth of the step, so that labels come out round.
    auto add = [&](VzRulerMark::Kind kind, int64_t hundredths) {
        const double v = double(hundredths) * (d / 100);
        marks.push_back({kind, v, RoundPixel(toPixel(v))});
    };
    for (int64_t n = *first; n <= *last; ++n) {
        if (n > *first) {
            for (int64_t k = 1; k <= 10; ++k) {
                const int64_t tenth = (n - 1) * 10 + k;
                // Dots split the division that ends at this mark (the first division included).
                if (w > kRulerDotPixels)
                    for (int64_t j = 1; j <= 9; ++j)
                        add(VzRulerMark::kDot, (tenth - 1) * 10 + j);
                if (k < 10)
                    add(k == 5 ? VzRulerMark::kMiddle : VzRulerMark::kMinor, tenth * 10);
            }
        }
        add(VzRulerMark::kMajor, n * 100);
    }
    return marks;
}

VzRulerCornerSetting& RulerCornerSetting() {
    static VzRulerCornerSetting setting;
    return setting;
}

const VzBitmap* RulerCornerPicture() {
    const VzRulerCornerSetting& setting = RulerCornerSetting();
    return setting.builtIn ? EngineBitmap(kEngineBitmapRulerCorner) : setting.picture.get();
}

// ---- Painting ----

namespace {

// One ruler in its memory bitmap. Positions are (along, across): along the ruler, and across it from its
// outer edge (0) to the edge next to the view (18). The vertical ruler is the horizontal one turned.
class RulerPainter {
public:
    RulerPainter(VzDC& dc, bool vertical) : dc_(dc), vertical_(vertical) {}

    void Line(int along0, int across0, int along1, int across1) {
        const VzPoint a = At(along0, across0), b = At(along1, across1);
        dc_.MoveTo(a.x, a.y);
        dc_.LineTo(b.x, b.y);
    }
    void Dot(int along) {
        for (int across : {kDotRow1, kDotRow2}) {
            const VzPoint p = At(along, across);
            dc_.SetPixel(p.x, p.y, kRulerDot);
        }
    }
    // Writes the label of the mark at `along` unless it would leave the free part of the ruler
    // [firstFree, length) or run into a label already written. The horizontal ruler ends its labels one
    // pixel before their mark; the vertical one starts them two pixels after it (the text reads upward).
    void Label(int along, double value, int firstFree, int length) {
        const std::u16string text = FormatNumber(value, 3, true, false, u'.');
        const int width = dc_.GetTextExtent(text).cx;
        const int start = vertical_ ? along + 2 : along - 1 - width;
        const int end = start + width;
        if (start < firstFree || end > length)
            return;
        for (const auto& [s, e] : labels_)
            if (start < e + kLabelGap && s < end + kLabelGap)
                return;
        labels_.emplace_back(start, end);
        if (vertical_)
            dc_.TextOut(0, along + 2, text);
        else
            dc_.TextOut(along - 1, 0, text);
    }

private:
    VzPoint At(int along, int across) const { return vertical_ ? VzPoint{across, along} : VzPoint{along, across}; }

    VzDC& dc_;
    bool vertical_;
    std::vector<std::pair<int, int>> labels_;
};

}  // namespace

void VzWindow::PaintRuler(VzDC& target, const VzRect& area, bool vertical) {
    VzBitmap bitmap(std::max(area.Width(), 1), std::max(area.Height(), 1));
    VzDC dc(bitmap);
    const int width = bitmap.Width(), height = bitmap.Height();
    const int length = vertical ? height : width;
    const bool border = (styleFlags_ & kStyleBorder) != 0;
    dc.FillSolidRect(VzRect{0, 0, width, height}, kFrameFill);
    dc.SelectPen(VzPen{PS_SOLID, 1, kFrameLine});
    if (border && vertical) {
        dc.MoveTo(kRulerLast, 0);
        dc.LineTo(0, 0);
        if (HasTabStrip()) {
            dc.LineTo(0, height);
        } else {
            dc.LineTo(0, height - 1);
            dc.LineTo(kRulerWidth, height - 1);
        }
    } else if (border) {
        dc.MoveTo(0, 0);
        dc.LineTo(width - 1, 0);
        dc.LineTo(width - 1, kRulerWidth);
    }

    VzFontSpec font;
    font.face = u"";  // the system's plain sans-serif face
    font.height = -11;
    font.weight = FW_NORMAL;
    font.escapement = vertical ? 900 : 0;
    dc.SelectFont(font);
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    dc.SetTextColor(kRulerText);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectPen(VzPen{PS_SOLID, 1, kMarkColor});

    // The view's client pixels in the ruler: the client area's origin inside this frame.
    const VzPoint origin = ClientOriginInFrame(vertical ? kFrameLeft : kFrameTop, vertical ? height : width);
    const VzDRect& visible = Visible();
    const double upp = UnitsPerPixel();
    const std::vector<VzRulerMark> marks =
        vertical ? RulerMarks(visible.y0, visible.y1, upp, [&](double v) { return DrawingToPixelExact(0, v).y + origin.y; })
                 : RulerMarks(visible.x0, visible.x1, upp, [&](double v) { return DrawingToPixelExact(v, 0).x + origin.x; });

    RulerPainter ruler(dc, vertical);
    // Marks and labels stay clear of the corner (the vertical ruler) and of the two pixels at the start
    // of the horizontal one, which are painted over anyway; a mark there would cross the border line.
    const int firstFree = vertical ? kRulerWidth + 2 : 2;
    for (const VzRulerMark& m : marks) {
        if (m.pixel < firstFree)
            continue;
        switch (m.kind) {
        case VzRulerMark::kMajor: ruler.Line(m.pixel, kRulerLast, m.pixel, 0); break;
        case VzRulerMark::kMiddle: ruler.Line(m.pixel, kRulerLast, m.pixel, kMiddleMarkEnd); break;
        case VzRulerMark::kMinor: ruler.Line(m.pixel, kRulerLast, m.pixel, kMinorMarkEnd); break;
        case VzRulerMark::kDot: ruler.Dot(m.pixel); break;
        }
    }
    // Major labels first: a minor label gives way to them.
    const std::optional<double> step = RulerStep(upp);
    const double divisionPixels = step ? *step / 10 / upp : 0;
    for (const VzRulerMark& m : marks)
        if (m.kind == VzRulerMark::kMajor)
            ruler.Label(m.pixel, m.value, firstFree, length);
    for (const VzRulerMark& m : marks) {
        const bool labelled = (m.kind == VzRulerMark::kMinor && divisionPixels > kRulerMinorLabelPixels) ||
                              (m.kind == VzRulerMark::kMiddle && divisionPixels > kRulerMiddleLabelPixels);
        if (labelled)
            ruler.Label(m.pixel, m.value, firstFree, length);
    }

    if (vertical) {
        dc.FillSolidRect(VzRect{1, kRulerWidth, kRulerWidth, kRulerWidth + 2}, kFrameFill);
        PaintRulerCorner(dc, border);
    } else {
        dc.FillSolidRect(VzRect{0, 1, 2, kRulerWidth}, kFrameFill);
    }
    target.BitBlt(area.left, area.top, width, height, bitmap, 0, 0, SRCCOPY);
}

void VzWindow::PaintRulerCorner(VzDC& dc, bool border) {
    const int inset = border ? 1 : 0;
    dc.FillSolidRect(VzRect{inset, inset, kRulerWidth, kRulerWidth}, kFrameFill);
    if (const VzBitmap* picture = RulerCornerPicture()) {
        const int size = kRulerWidth - 1;
        if (!TransparentBltDyn(dc, 1, 1, size, size, *picture, picture->Width(), picture->Height(), kCornerTransparent))
            dc.StretchBlt(1, 1, size, size, *picture, 0, 0, picture->Width(), picture->Height(), SRCCOPY);
    }
}

VzPoint VzWindow::ClientOriginInFrame(Frame frame, int frameLength) const {
    VzPoint p{0, 0};
    HWND f = frames_[frame];
    if (window_ && f && ClientToScreen(window_, &p) && ScreenToClient(f, &p))
        return p;
    // Without the windows: where the layout puts the client area (inside the view's border, above its
    // horizontal scroll bar).
    const int border = (styleFlags_ & kStyleBorder) ? 1 : 0;
    if (frame == kFrameTop)
        return {border, 0};
    const int scrollBar = (styleFlags_ & kStyleHScroll) ? 17 : 0;
    return {0, frameLength - int(state().clientHeight) - scrollBar - border};
}

void VzWindow::PaintHorzRuler(VzDC& dc, const VzRect& area) { PaintRuler(dc, area, false); }
void VzWindow::PaintVertRuler(VzDC& dc, const VzRect& area) { PaintRuler(dc, area, true); }

// ---- The corner ----

bool VzWindow::InRulerCorner(int x, int y) { return x >= 0 && y >= 0 && x < kRulerWidth && y < kRulerWidth; }

bool VzWindow::OnRulerFrameMouse(Frame frame, uint32_t message, int x, int y) {
    if (frame != kFrameLeft || !InRulerCorner(x, y))
        return false;
    if (message == WM_MOUSEMOVE) {
        // The hand shows only where the corner has a picture to press.
        if (!RulerCornerSetting().HasPicture())
            return false;
        SetCursor(LoadCursor(IDC_HAND));
        return true;
    }
    if (message != WM_LBUTTONDOWN)
        return false;
    InUse hold(this);
    // A host procedure takes the gesture; without one the view shows its own about box, when the corner
    // has a picture.
    if (FireAbout(this, drawing_) || !IsValid() || !RulerCornerSetting().HasPicture())
        return true;
    ShowAboutBox();
    return true;
}
