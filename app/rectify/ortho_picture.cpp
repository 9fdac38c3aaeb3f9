#include "rectify/ortho_picture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "base/regular_files.h"
#include "cadlink/freeimage.h"
#include "rectify/photo.h"

namespace {

// A file the library writes through the program's callbacks: the temporary file of a safe save. A write or
// a seek that fails fails the file, whatever the library makes of the failure.
struct LibraryWrite {
    FichierSur& file;
    const std::function<bool()>& pendant;
    QElapsedTimer clock;
    bool failed = false;
    bool stopped = false;
};

unsigned WriteProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
    auto* w = static_cast<LibraryWrite*>(handle);
    const qint64 bytes = qint64{size} * count;
    if (w->failed || w->file.write(static_cast<const char*>(buffer), bytes) != bytes) {
        w->failed = true;
        return 0;
    }
    // Asked at the first bytes, then every 50 ms.
    if (w->pendant && (!w->clock.isValid() || w->clock.elapsed() >= 50)) {
        if (!w->pendant()) {
            w->failed = w->stopped = true;  // the library gives up its write
            return 0;
        }
        w->clock.start();
    }
    return count;
}
unsigned ReadProc(void*, unsigned, unsigned, fi_handle) { return 0; }
int SeekProc(fi_handle handle, long offset, int origin) {
    auto* w = static_cast<LibraryWrite*>(handle);
    FichierSur& file = w->file;
    const qint64 base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? file.pos() : file.size();
    if (!w->failed && base + offset >= 0 && file.seek(base + offset))
        return 0;
    w->failed = true;
    return -1;
}
long TellProc(fi_handle handle) { return static_cast<long>(static_cast<LibraryWrite*>(handle)->file.pos()); }

FREE_IMAGE_FORMAT LibraryFormat(OrthoPicture::Format format) {
    switch (format) {
    case OrthoPicture::Format::Jpeg:
        return FIF_JPEG;
    case OrthoPicture::Format::Bmp:
        return FIF_BMP;
    case OrthoPicture::Format::Tiff:
        return FIF_TIFF;
    case OrthoPicture::Format::Png:
        return FIF_PNG;
    default:
        return FIF_UNKNOWN;
    }
}

const char* ToolkitFormat(OrthoPicture::Format format) {
    switch (format) {
    case OrthoPicture::Format::Jpeg:
        return "JPG";
    case OrthoPicture::Format::Bmp:
        return "BMP";
    case OrthoPicture::Format::Png:
        return "PNG";
    default:
        return nullptr;  // no TIFF writer in the toolkit
    }
}

}  // namespace

OrthoPicture::OrthoPicture(int W, int H) {
    if (W <= 0 || H <= 0)
        return;
    // The pixels are the program's own, not filled: a picture of hundreds of megabytes is had at once, its
    // pages given as the resampling first writes them (by every core), where zeroing them first would hold
    // the program for seconds. The library gets a bitmap over them, read as it stands when it writes.
    image_ = LargePicture(W, H, QImage::Format_BGR888);
    if (image_.isNull())
        return;
    const qsizetype pitch = image_.bytesPerLine();
    if (pitch <= UINT_MAX) {
        if (FIBITMAP* b = PhotoLibrary->AllocateHeaderForBits(image_.bits(), static_cast<unsigned>(pitch), FIT_BITMAP,
                                                              W, H, 24, 0, 0, 0)) {
            if (PhotoLibrary->GetBits(b) == image_.bits() && PhotoLibrary->GetPitch(b) == pitch &&
                PhotoLibrary->GetBPP(b) == 24)
                bitmap_ = b;
            else
                PhotoLibrary->Unload(b);
        }
    }
    if (bitmap_ != nullptr) {
        // The library's rows run from the bottom of the picture.
        top_ = image_.bits() + int64_t{H - 1} * pitch;
        step_ = -int64_t{pitch};
    } else {
        top_ = image_.bits();
        step_ = pitch;
    }
    width_ = W;
    height_ = H;
}

OrthoPicture::~OrthoPicture() { Release(); }

OrthoPicture::OrthoPicture(OrthoPicture&& other) noexcept { *this = std::move(other); }

OrthoPicture& OrthoPicture::operator=(OrthoPicture&& other) noexcept {
    if (this != &other) {
        Release();
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        image_ = std::move(other.image_);
        other.image_ = QImage();
        top_ = std::exchange(other.top_, nullptr);
        step_ = std::exchange(other.step_, 0);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }
    return *this;
}

void OrthoPicture::Release() {
    if (bitmap_ != nullptr)
        PhotoLibrary->Unload(bitmap_);
    bitmap_ = nullptr;
    image_ = QImage();
    top_ = nullptr;
    step_ = 0;
    width_ = height_ = 0;
}

QRgb OrthoPicture::Pixel(int c, int r) const {
    const uint8_t* p = top_ + r * step_ + 3 * int64_t{c};
    return qRgb(p[2], p[1], p[0]);
}

QImage OrthoPicture::Scaled(int64_t maxPixels) const {
    if (IsNull())
        return QImage();
    const double area = static_cast<double>(width_) * height_;
    const double f = std::max(1.0, std::sqrt(area / static_cast<double>(std::max<int64_t>(1, maxPixels))));
    const int w = std::max(1, static_cast<int>(width_ / f)), h = std::max(1, static_cast<int>(height_ / f));
    QImage out(w, h, QImage::Format_BGR888);
    if (out.isNull())
        return QImage();
    std::vector<int64_t> columns(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        columns[static_cast<size_t>(x)] = int64_t{x} * width_ / w * 3;
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = top_ + int64_t{y} * height_ / h * step_;
        uchar* line = out.scanLine(y);
        for (int x = 0; x < w; ++x)
            std::memcpy(line + 3 * x, in + columns[static_cast<size_t>(x)], 3);
    }
    return out;
}

QImage OrthoPicture::Copy() const { return Scaled(std::numeric_limits<int64_t>::max()); }

OrthoPicture::Format OrthoPicture::FormatOf(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix().toUpper();
    if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG"))
        return Format::Jpeg;
    if (ext == QLatin1String("BMP"))
        return Format::Bmp;
    if (ext == QLatin1String("TIF") || ext == QLatin1String("TIFF"))
        return Format::Tiff;
    if (ext == QLatin1String("PNG"))
        return Format::Png;
    return Format::Unknown;
}

bool OrthoPicture::Save(const QString& fileName, const std::function<bool()>& pendant, QString* why) const {
    FichierSur file(fileName);
    if (!Write(file, pendant, why))
        return false;
    if (file.commit())
        return true;
    if (why != nullptr)
        *why = file.Raison();
    file.close();
    return false;
}

bool OrthoPicture::Write(FichierSur& file, const std::function<bool()>& pendant, QString* why) const {
    auto fails = [why](const QString& reason) {
        if (why != nullptr)
            *why = reason;
        return false;
    };
    if (IsNull())
        return fails(QStringLiteral("Il n'y a pas d'image à écrire."));
    const QString fileName = file.Cible();
    const Format format = FormatOf(fileName);
    if (format == Format::Unknown)
        return fails(UnknownExtensionReason(fileName));
    const char* toolkit = ToolkitFormat(format);
    if (bitmap_ == nullptr && toolkit == nullptr)
        return fails(QStringLiteral("Le format TIF ne peut pas être écrit sans la bibliothèque d'images."));
    // Written beside the target, to be put in its place when whole; a target that is no regular file (a
    // pipe, a device) or that the user may not write is refused and left as it is.
    if (!file.open(QIODevice::WriteOnly))
        return fails(file.Raison());
    bool written = false, stopped = false;
    if (bitmap_ != nullptr) {
        LibraryWrite write{file, pendant, {}};
        FreeImageIO io{ReadProc, WriteProc, SeekProc, TellProc};
        written = PhotoLibrary->SaveToHandle(LibraryFormat(format), bitmap_, &io, &write,
                                             format == Format::Png ? PNG_Z_BEST_SPEED : 0) &&
                  !write.failed;
        stopped = write.stopped;
    } else {
        QImageWriter writer(&file, toolkit);
        // The toolkit's PNG quality sets the compression: 85 is its quickest level (zlib's 1).
        if (format == Format::Png)
            writer.setQuality(85);
        written = writer.write(image_);
    }
    if (written)
        return true;
    const QString reason = stopped                  ? QStringLiteral("L'enregistrement a été arrêté.")
                           : file.Raison().isEmpty() ? QStringLiteral("La bibliothèque d'images n'a pas pu écrire ce format.")
                                                     : file.Raison();
    file.close();
    return fails(reason);
}

QString OrthoPicture::UnknownExtensionReason(const QString& fileName) {
    const QString ext = QFileInfo(fileName).suffix();
    const QString formats = QStringLiteral("l'orthophoto s'enregistre en .jpg, .bmp ou .tif.");
    return ext.isEmpty() ? QStringLiteral("Le nom n'a pas d'extension : ") + formats
                         : QStringLiteral("L'extension « .%1 » ne convient pas : ").arg(ext) + formats;
}
