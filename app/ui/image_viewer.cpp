/*
 * Builds a modal window around an engine view, turns a QImage into the bottom-up 24-bit rows the
 * engine takes, and adds them to the view's drawing as an image with one reference in the model
 * space. The QImage entry points convert through PixelsBitmap24 and then share Place with the
 * raw-buffer one. Place fills hImage, and a non-null hImage makes a later call return 0, so a
 * viewer takes one picture in its life. Resizes of the host widget are passed to the engine view
 * between Attache calls in the constructor and destructor.
 */
#include "ui/image_viewer.h"

#include <QFont>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QRgb>
#include <QVBoxLayout>
#include <QWidget>

#include <cstring>


#include "cadlink/cad.h"
#include "ui/program_icon.h"
#include "base/tools.h"

namespace image_viewer_detail {

// The host of the engine view: the view follows its size.
class HoteVue : public QWidget {
public:
    using QWidget::QWidget;
    // Takes a plain pointer without ownership; null detaches the view, and resizeEvent then does
    // nothing beyond the base class.
    void Attache(cCad* cad) { cad_ = cad; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (cad_ != nullptr)
            cad_->Resize();
    }

private:
    cCad* cad_ = nullptr;
};

}  // namespace image_viewer_detail

TVisuImage::TVisuImage(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Visualisation  Image"));
    setWindowIcon(IconeProgramme());
    setSizeGripEnabled(true);
    // Tahoma where the system has it, otherwise the usual sans-serif face.
    QFont font = this->font();
    font.setFamilies({QStringLiteral("Tahoma"), font.family()});
    setFont(font);
    resize(784, 561);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    panTop = new QWidget(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    auto* top = new QHBoxLayout(panTop);
    top->setContentsMargins(8, 4, 8, 4);
    Dimensions = new QLabel(panTop);
    Dimensions->setObjectName(QStringLiteral("Dimensions"));
    top->addWidget(Dimensions);
    layout->addWidget(panTop);

    auto* host = new image_viewer_detail::HoteVue(this);
    host->setObjectName(QStringLiteral("panCad"));
    host->setMinimumSize(100, 100);
    panCad = host;
    // The stretch of 1 gives the view the extra height when the window grows; the two strips have
    // stretch 0.
    layout->addWidget(panCad, 1);

    panBottom = new QWidget(this);
    panBottom->setObjectName(QStringLiteral("panBottom"));
    auto* bottom = new QHBoxLayout(panBottom);
    bottom->setContentsMargins(8, 6, 8, 6);
    bottom->addStretch(1);
    BitBtnOK = new QPushButton(QStringLiteral("OK"), panBottom);
    BitBtnOK->setObjectName(QStringLiteral("1"));
    BitBtnOK->setDefault(true);
    BitBtnAnnuler = new QPushButton(QStringLiteral("Annuler"), panBottom);
    BitBtnAnnuler->setObjectName(QStringLiteral("2"));
    bottom->addWidget(BitBtnOK);
    bottom->addWidget(BitBtnAnnuler);
    layout->addWidget(panBottom);
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    cad_ = std::make_unique<cCad>(panCad, 259);
    cad_->New(QString());
    // Attached last, so a resize arriving earlier finds a null pointer instead of a view still
    // being set up.
    host->Attache(cad_.get());
}

TVisuImage::~TVisuImage() {
    // The host is a child widget, destroyed by the QWidget base after this body, so it outlives
    // cad_ and must forget the pointer first. The cast holds because the constructor stores a
    // HoteVue in panCad.
    static_cast<image_viewer_detail::HoteVue*>(panCad)->Attache(nullptr);
    // Read before the reset, since the handle is reached through cad_.
    const HANDLE drawing = cad_->GethDrw();
    cad_.reset();
    // The drawing, and the picture it holds, go with the viewer.
    if (drawing != nullptr)
        vzDeleteDrawing(drawing);
}

// QDialog's own version would end with Rejected, which is 0, so done() is called directly with the
// program's value.
void TVisuImage::reject() { done(mrCancel); }

qsizetype TVisuImage::RowBytes(int width) {
    if (width <= 0)
        return 0;
    // Rounds up to a multiple of 4: width 5 gives (15 + 3) / 4 * 4 = 16, one byte of padding. The
    // product is computed as qsizetype so that a wide row does not overflow an int.
    return (qsizetype{width} * 3 + 3) / 4 * 4;
}

QByteArray TVisuImage::PixelsBitmap24(const QImage& picture) {
    if (picture.isNull())
        return {};
    const int width = picture.width();
    const int height = picture.height();
    const qsizetype stride = RowBytes(width);
    // Filled with zeros because the loops below write width * 3 bytes a row and leave the padding
    // alone.
    QByteArray pixels(stride * height, '\0');
    // Blue, green, red already: the rows as they stand.
    if (picture.format() == QImage::Format_BGR888) {
        // Row y lands at height - 1 - y: with 3 rows, the top one goes to offset stride * 2.
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.data() + stride * (height - 1 - y), picture.constScanLine(y), qsizetype{width} * 3);
        return pixels;
    }
    // 32-bit pixels are read where they are rather than through a converted copy.
    const bool direct = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    const QImage source = direct ? picture : picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<uchar*>(pixels.data()) + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // The alpha byte is not read, which is how ARGB32 loses its transparency without a
            // conversion.
            to[3 * x] = static_cast<uchar>(qBlue(from[x]));
            to[3 * x + 1] = static_cast<uchar>(qGreen(from[x]));
            to[3 * x + 2] = static_cast<uchar>(qRed(from[x]));
        }
    }
    return pixels;
}

int TVisuImage::Image(const void* pixels, int width, int height) { return Place(pixels, width, height, width, height); }

int TVisuImage::Place(const void* pixels, int pixelsWide, int pixelsHigh, int width, int height) {
    if (pixels == nullptr || pixelsWide < 2 || pixelsHigh < 2 || width < 2 || height < 2 || hImage != nullptr)
        return 0;
    const HANDLE drawing = cad_->GethDrw();
    const HANDLE image =
        vzDrwAddImage2(drawing, u"Ortophoto", pixelsWide, pixelsHigh, 24, const_cast<void*>(pixels), false);
    if (image == nullptr)
        return 0;
    hImage = image;
    const HANDLE reference = vzBlockAddImageRef(cad_->GethModele(), image, 0, 0, width, height, 1);
    if (reference == nullptr)
        return 0;
    vzEntUpdate(reference);
    hImageRef = reference;
    Dimensions->setText(QStringLiteral("Image : %1 x %2 pixels").arg(width).arg(height));
    return vzWndZoomRect(cad_->GethWin(), 0, 0, 0, 0) ? 1 : 0;
}

int TVisuImage::Image(const QImage& picture) { return Image(picture, picture.width(), picture.height()); }

int TVisuImage::Image(const QImage& copy, int width, int height) {
    // Held in a local so that the buffer lives until Place returns.
    const QByteArray pixels = PixelsBitmap24(copy);
    return pixels.isEmpty() ? 0 : Place(pixels.constData(), copy.width(), copy.height(), width, height);
}
