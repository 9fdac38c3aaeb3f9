/*
 * Collects figures between BeginPath and EndPath and hands the finished path to one taker, which
 * strokes it, fills it, does both or makes it a clip region. EndPath switches from recording to
 * pathReady; TakePath needs that flag and clears it, so a second taker fails until another path is
 * finished. The flag figureOpen decides whether a line extends the last contour or starts a new
 * one.
 */
#include "platform/dc_internal.h"

bool VzDC::Impl::RecordContours(const std::vector<DcContour>& contours) {
    if (!recording)
        return false;
    path.insert(path.end(), contours.begin(), contours.end());
    figureOpen = false;
    return true;
}

void VzDC::Impl::RecordMoveTo() {
    figureOpen = false;
}

void VzDC::Impl::RecordLineTo(double fromX, double fromY, double x, double y) {
    // The start point is stored with the first line, not by the move: a move to (0, 0) and lines
    // to (5, 0) and (5, 5) give one contour of three points.
    if (!figureOpen || path.empty()) {
        DcContour c;
        c.points.push_back({fromX, fromY});
        path.push_back(std::move(c));
        figureOpen = true;
    }
    path.back().points.push_back({x, y});
}

bool VzDC::BeginPath() {
    Impl& d = *impl_;
    d.path.clear();
    d.recording = true;
    d.pathReady = false;
    d.figureOpen = false;
    return true;
}

bool VzDC::EndPath() {
    Impl& d = *impl_;
    if (!d.recording)
        return false;
    d.recording = false;
    d.pathReady = true;
    d.figureOpen = false;
    return true;
}

bool VzDC::CloseFigure() {
    Impl& d = *impl_;
    if (!d.recording || !d.figureOpen || d.path.empty())
        return false;
    // No point is added; TracePen supplies the closing segment.
    d.path.back().closed = true;
    d.figureOpen = false;
    return true;
}

bool VzDC::AbortPath() {
    Impl& d = *impl_;
    d.path.clear();
    d.recording = false;
    d.pathReady = false;
    d.figureOpen = false;
    return true;
}

namespace {

// The finished path, taken out of the surface (a path is used once).
bool TakePath(VzDC::Impl& d, std::vector<DcContour>& out) {
    if (!d.pathReady)
        return false;
    out = std::move(d.path);
    d.path.clear();
    d.pathReady = false;
    return true;
}

}  // namespace

bool VzDC::StrokePath() {
    std::vector<DcContour> contours;
    if (!TakePath(*impl_, contours))
        return false;
    impl_->StrokeContours(contours);
    return true;
}

bool VzDC::FillPath() {
    std::vector<DcContour> contours;
    if (!TakePath(*impl_, contours))
        return false;
    impl_->DrawContours(contours, true, false, impl_->s.fillMode);
    return true;
}

bool VzDC::StrokeAndFillPath() {
    std::vector<DcContour> contours;
    if (!TakePath(*impl_, contours))
        return false;
    // The flag matters to the pen alone, since the fill takes contours as closed anyway.
    for (DcContour& c : contours)
        c.closed = true;
    impl_->DrawContours(contours, true, true, impl_->s.fillMode);
    return true;
}

bool VzDC::SelectClipPath(int combine) {
    std::vector<DcContour> contours;
    if (!TakePath(*impl_, contours))
        return false;
    Impl& d = *impl_;
    // The whole bitmap is used, not Limit(), so that the path can also reach outside the present
    // clip region.
    const VzRect plane{0, 0, d.target.Width(), d.target.Height()};
    return d.CombineClip(Impl::AreaOf(contours, d.s.fillMode, plane), combine) != RGN_ERROR;
}
