/*
 * Judges before loading whether a photo can be taken, words the messages shown about it, and turns
 * a loaded record into a picture. PhotoTropGrande is the gate: it checks the path length, then the
 * size the file announces against the pixel limit and against the free bytes its caller passes,
 * and an empty text means no objection. The damage and library message functions instead query a
 * record the engine already holds. ProgressionPhoto ties a progress box to its own lifetime, and
 * ImagePhoto copies the record's pixels into an RGB32 picture.
 */
#include "rectify/photo_load.h"

#include <sys/resource.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <climits>
#include <limits>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "rectify/image_pixels.h"
#include "base/regular_files.h"
#include "rectify/photo.h"

namespace {

// A "Key:   123 kB" value of a /proc file, in bytes; -1 when missing.
int64_t ProcValue(const char* file, const QByteArray& key) {
    QFile f(QString::fromLatin1(file));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith(key))
            continue;
        // "MemAvailable:   2048 kB" leaves the words "2048" and "kB", and the result is 2048 ×
        // 1024 = 2097152. A number that does not parse gives −1, like a missing key.
        const QList<QByteArray> words = line.mid(key.size()).simplified().split(' ');
        bool ok = false;
        const qint64 v = words.value(0).toLongLong(&ok);
        return ok ? v * 1024 : -1;
    }
    return -1;
}

// Bytes in units of 2^20, rounded up: 1048576 gives 1 and 1048577 gives 2.
int64_t Mo(int64_t bytes) { return (bytes + (1 << 20) - 1) >> 20; }

}  // namespace

int64_t MemoireDisponible() {
    // Stays at the maximum when neither source below gives a figure, so unknown memory does not
    // make a photo count as too large.
    int64_t free = std::numeric_limits<int64_t>::max();
    const int64_t available = ProcValue("/proc/meminfo", "MemAvailable:");
    const int64_t swap = ProcValue("/proc/meminfo", "SwapFree:");
    if (available >= 0)
        free = available + std::max<int64_t>(swap, 0);
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const int64_t used = ProcValue("/proc/self/status", "VmSize:");
        // The limit covers the whole address space of the process, so what it already occupies
        // comes off: with a limit of 4 GB and 1 GB in use, at most 3 GB remain, however much
        // memory the machine has. An unreadable usage counts as 0.
        free = std::min(free, static_cast<int64_t>(limit.rlim_cur) - std::max<int64_t>(used, 0));
    }
    // The usage can exceed a limit that was lowered after the memory was taken, which would make
    // the difference negative.
    return std::max<int64_t>(free, 0);
}

// Tries the image library first, reading the header alone, and falls back on Qt's reader when the
// library does not know the format, cannot skip its pixels, or gives no usable size. The result is
// an invalid size when neither can tell.
QSize TailleAnnoncee(const QString& file) {
    // A pipe or a device is no photo, and reading one could wait for ever.
    if (!EstFichierRegulier(file))
        return {};
    const QByteArray name = QFile::encodeName(file);
    const FREE_IMAGE_FORMAT format = PhotoLibrary->GetFileType(name.constData(), 0);
    if (format != FIF_UNKNOWN && PhotoLibrary->FIFSupportsNoPixels(format)) {
        if (FIBITMAP* header = PhotoLibrary->Load(format, name.constData(), FIF_LOAD_NOPIXELS)) {
            // The library's sizes are unsigned; without the cap a value above INT_MAX would turn
            // negative in the conversion.
            const QSize size(static_cast<int>(std::min<unsigned>(PhotoLibrary->GetWidth(header), INT_MAX)),
                             static_cast<int>(std::min<unsigned>(PhotoLibrary->GetHeight(header), INT_MAX)));
            // Released before the size is judged, so both the return and the fallback leave no
            // bitmap behind.
            PhotoLibrary->Unload(header);
            if (size.isValid() && !size.isEmpty())
                return size;
        }
    }
    QFile photo;
    if (!OuvreFichierRegulier(photo, file))
        return {};
    // The lower-case extension serves as the format hint for the reader, which works on the file
    // opened just above.
    return QImageReader(&photo, QFileInfo(file).suffix().toLower().toLatin1()).size();
}

QString CheminTropLong(const QString& file) {
    // size() counts 16-bit units, the same unit as the limit; a path of exactly kCheminImageMax
    // units is accepted.
    if (file.size() <= kCheminImageMax)
        return QString();
    // The record counts 16-bit units, where a character beyond them (an emoji, say) takes two: the user is
    // told characters, and the places they take when that differs.
    const qsizetype caracteres = file.toUcs4().size();
    const QString longueur =
        caracteres == file.size()
            ? QString::number(caracteres) + QStringLiteral(" caractères, ") + QString::number(kCheminImageMax) +
                  QStringLiteral(" au plus")
            : QString::number(caracteres) + QStringLiteral(" caractères qui occupent ") + QString::number(file.size()) +
                  QStringLiteral(" places, ") + QString::number(kCheminImageMax) +
                  QStringLiteral(" au plus ; certains caractères, comme les émojis, en occupent deux");
    return QStringLiteral("Le chemin '") + file + QStringLiteral("' est trop long (") + longueur + QStringLiteral(").");
}

QString PhotoTropGrande(const QString& file, int64_t disponible) {
    // The engine keeps the photo's path in its image record: a longer one could not be kept.
    if (QString refus = CheminTropLong(file); !refus.isEmpty())
        return refus;
    const QSize size = TailleAnnoncee(file);
    // An unknown size is not a refusal: the caller may go on and let the load itself decide.
    if (!size.isValid() || size.isEmpty())
        return QString();
    const QString dimensions = QString::number(size.width()) + QStringLiteral(" × ") + QString::number(size.height());
    // Widened before multiplying: 50000 × 50000 is 2.5 billion, more than an int holds.
    if (int64_t{size.width()} * size.height() > kPixelsPhotoMax)
        return QStringLiteral("La photo '") + file + QStringLiteral("' mesure ") + dimensions +
               QStringLiteral(" pixels : le programme accepte des photos de ") +
               QString::number(kPixelsPhotoMax / 1'000'000) + QStringLiteral(" millions de pixels au plus.");
    // The engine holds a photo at 24 bits a pixel (8 for a grey one, which this overestimates).
    const int64_t need = RowStride(size.width(), 24) * size.height();
    if (need <= disponible)
        return QString();
    // The need is rounded up and the remainder down, so the first number shown is always the
    // larger, even when the two differ by a few bytes.
    return QStringLiteral("La photo '") + file + QStringLiteral("' est trop grande pour la mémoire disponible : ses ") +
           dimensions + QStringLiteral(" pixels demandent ") + QString::number(Mo(need)) +
           QStringLiteral(" Mo, il en reste ") + QString::number(disponible >> 20) + QStringLiteral(" Mo.");
}

QString MessagePhotoImpossible(const QString& file) {
    return QStringLiteral("Chargement de l'image '") + file + QStringLiteral("' impossible");
}

QString MessagePhotoEndommagee(const QString& file) {
    return QStringLiteral("La photo '") + file +
           QStringLiteral("' est endommagée : le fichier n'en contient qu'une partie, le reste est montré en gris.");
}

bool PhotoEndommagee(HANDLE record) {
    return record != nullptr && vzPropGetBool(record, vzapi::VZ_PROP_IMAGE_DAMAGED) != 0;
}

QString MessageBibliotheque(HANDLE record, const QString& file) {
    const int count = record != nullptr ? vzPropGetInt(record, vzapi::VZ_PROP_IMAGE_LIBMESSAGES) : 0;
    if (count <= 0)
        return QString();
    // The text may be null although the count is positive; the quotation is then left empty.
    const char16_t* first = vzPropGetStr(record, vzapi::VZ_PROP_IMAGE_LIBMESSAGE);
    return QStringLiteral("La bibliothèque d'images a donné ") + QString::number(count) +
           (count > 1 ? QStringLiteral(" messages") : QStringLiteral(" message")) +
           QStringLiteral(" en lisant la photo '") + file + QStringLiteral("' (le premier : « ") +
           (first ? QString::fromUtf16(first) : QString()) + QStringLiteral(" »)");
}

ProgressionPhoto::ProgressionPhoto(HANDLE owner, const QString& file) {
    // Remembers whether the box was really created, since the destructor must delete only a box
    // this object opened.
    open_ = vzProgressCreate(owner, 360, 90, u"Chargement de la photo") != 0;
    if (!open_)
        return;
    vzProgressSetText(VzText(QFileInfo(file).fileName().left(80)));
    // The engine moves the box across this range as it reads the file.
    vzProgressStart(0, 1000);
}

ProgressionPhoto::~ProgressionPhoto() {
    if (open_)
        vzProgressDelete();
}

// Both a record without usable pixels and a picture too large for memory give a null image;
// *sansPhoto, when asked for, tells them apart, being true for the first only.
QImage ImagePhoto(HANDLE record, bool* sansPhoto) {
    const PixelBuffer b = BufferOf(record);
    const bool none = b.bits == nullptr ||
                      (b.bitCount != 24 && b.bitCount != 32 && !(b.bitCount <= 8 && b.palette != nullptr));
    if (sansPhoto != nullptr)
        *sansPhoto = none;
    if (none)
        return QImage();
    QImage out(b.width, b.height, QImage::Format_RGB32);
    if (out.isNull())
        return QImage();  // more than memory can hold
    // 4 or 3 for the direct colours; 8 bits give 1 and smaller depths 0, and both of these take
    // the palette branch.
    const int bytes = b.bitCount / 8;
    for (int r = 0; r < b.height; ++r) {
        // The engine's rows run from the bottom of the photo.
        const uint8_t* in = b.bits + static_cast<int64_t>(b.height - 1 - r) * b.stride;
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(r));
        if (bytes == 4) {
            // Premultiplied by their alpha: laid over white, the orthophoto's background.
            for (int c = 0; c < b.width; ++c, in += 4) {
                // With alpha 128 a stored red of 64 becomes 64 + 127 = 191. The cap at 255 matters
                // for a colour larger than its alpha, which would otherwise overflow its byte.
                const int clear = 255 - in[3];
                line[c] = qRgb(std::min(255, in[2] + clear), std::min(255, in[1] + clear), std::min(255, in[0] + clear));
            }
        } else if (bytes == 3) {
            for (int c = 0; c < b.width; ++c, in += bytes)
                line[c] = qRgb(in[2], in[1], in[0]);
        } else {
            const int per = 8 / b.bitCount, mask = (1 << b.bitCount) - 1;
            for (int c = 0; c < b.width; ++c) {
                // The leftmost pixel sits in the highest bits. At 4 bits a pixel there are 2 to a
                // byte: column 2 reads byte 1 with shift 4, column 3 the same byte with shift 0.
                // At 8 bits the shift is always 0.
                const int shift = 8 - b.bitCount * (c % per + 1);
                const uint8_t* e = b.palette + 4 * ((in[c / per] >> shift) & mask);
                line[c] = qRgb(e[2], e[1], e[0]);
            }
        }
    }
    return out;
}
