// Pictures of windows as the screen would show them, also without a display.

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstring>

#include "platform/window.h"
#include "platform/window_impl.h"

namespace {

// QWidget::grab renders the widget with its children into a pixmap through their paint handlers,
// so the window may be hidden or covered by others.
bool GrabImage(HWND window, QImage& image) {
    QWidget* widget = WidgetFromHandle(window);
    if (!widget)
        return false;
    image = widget->grab().toImage();
    return !image.isNull();
}

}  // namespace

QImage ImageOfBitmap(const VzBitmap& bitmap, bool opaque) {
    if (bitmap.IsEmpty())
        return QImage();
    // Rows are packed without padding: a width of 10 gives a stride of 40 bytes.
    return QImage(reinterpret_cast<const uchar*>(bitmap.Bits()), bitmap.Width(), bitmap.Height(),
                  static_cast<qsizetype>(bitmap.Width()) * 4, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}

// Converting first gives four bytes per pixel, which the row copy counts on. A null image has no
// rows and resets the bitmap to 0 by 0.
void BitmapOfImage(const QImage& image, VzBitmap& bitmap) {
    const QImage picture = image.convertToFormat(QImage::Format_ARGB32);
    bitmap.Reset(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(bitmap.Row(y), picture.constScanLine(y), static_cast<size_t>(picture.width()) * 4);
}

bool GrabWindow(HWND window, VzBitmap& picture) {
    QImage image;
    if (!GrabImage(window, image))
        return false;
    BitmapOfImage(image, picture);
    return true;
}

// Reads the pixels from the screen instead of rendering them, so anything lying over the window is
// in the picture too. On failure `picture` keeps what it held.
bool GrabShownWindow(HWND window, VzBitmap& picture) {
    QWidget* widget = WidgetFromHandle(window);
    if (!widget || !widget->isVisible())
        return false;
    QWidget* top = widget->window();
    QWindow* shown = top->windowHandle();
    if (!shown || !shown->isExposed() || !shown->screen())
        return false;
    // The grab is relative to the top-level window: a child at (20, 30) sized 100 by 50 takes just
    // that rectangle.
    const QPoint at = widget->mapTo(top, QPoint(0, 0));
    const QImage image =
        shown->screen()->grabWindow(shown->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage();
    if (image.isNull())
        return false;
    BitmapOfImage(image, picture);
    return true;
}

bool SaveWindowImage(HWND window, std::u16string_view pngPath) {
    VzBitmap picture;
    return !pngPath.empty() && GrabWindow(window, picture) && picture.SavePng(pngPath);
}
