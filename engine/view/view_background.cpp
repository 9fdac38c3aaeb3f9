// The view's background picture: a picture file stretched over the client area instead of the colour fill.

#include <memory>
#include <string>
#include <string_view>

#include "database/qy_dib.h"
#include "view/view_window.h"

namespace {

constexpr size_t kBackgroundFileChars = 255;

bool HasPixels(const CQyDib* picture) {
    return picture && picture->IsValid() && picture->Width() > 0 && picture->Rows() > 0;
}

}  // namespace

bool VzWindow::SetBackgroundImage(std::u16string_view fileName) {
    auto picture = std::make_unique<CQyDib>();
    if (fileName.empty() || !picture->LoadFile(fileName) || !HasPixels(picture.get())) {
        // A failed load leaves no picture and no name behind, and nothing shown.
        backgroundPicture_.reset();
        backgroundFile_.clear();
        backgroundShown_ = false;
        Redraw();
        return false;
    }
    backgroundPicture_ = std::move(picture);
    backgroundFile_.assign(fileName.substr(0, std::min(fileName.size(), kBackgroundFileChars)));
    Redraw();
    return true;
}

void VzWindow::ShowBackground(bool on) {
    backgroundShown_ = on && HasPixels(backgroundPicture_.get());
    Redraw();
}

void VzWindow::PaintBackground(VzDC& dc) {
    const VzPixelRect r = GetClientRect();
    if (backgroundShown_ && HasPixels(backgroundPicture_.get())) {
        const CQyDib& picture = *backgroundPicture_;
        dc.StretchDIBits(r.left, r.top, r.right - r.left, r.bottom - r.top, 0, 0, picture.Width(),
                         int(picture.Rows()), picture, SRCCOPY);
        return;
    }
    dc.FillSolidRect(VzRect{r.left, r.top, r.right, r.bottom}, background_);
}
