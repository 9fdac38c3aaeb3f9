#pragma once

// Opening a photo file: what is checked before it is read (its size against the memory left), the
// progress shown while the engine reads it, and the texts that tell the user what went wrong. The photo is
// read once, by the engine, into the image record that holds it; records of other drawings that load the
// same file share that record's pixels.

#include <QImage>
#include <QSize>
#include <QString>

#include "api/vizenta_types.h"

// Bytes of memory the process can still take: the system's available memory and swap, and the
// address-space limit of the process when it has one.
int64_t MemoireDisponible();

// The largest photo the program takes, in pixels: some four times the 50-megapixel photos it is made for.
inline constexpr int64_t kPixelsPhotoMax = 200'000'000;

// The size in pixels a photo file's headers claim, read without decoding a pixel: through the image
// library's header-only read where its format has one, else through the toolkit's reader of its format.
// Invalid when neither tells, or when the file is not a regular file.
QSize TailleAnnoncee(const QString& file);

// The longest path of a picture file that the engine's image record keeps, in characters (UTF-16 units).
inline constexpr int kCheminImageMax = 255;

// Empty when the path fits in the engine's image record; otherwise the text that refuses it, with its length:
// the engine never keeps a path cut short, which would name another file.
QString CheminTropLong(const QString& file);

// Empty when the photo the file's headers claim is one the program takes and its pixels fit in the memory
// left; otherwise the text that refuses it (a path longer than kCheminImageMax, a photo larger than
// kPixelsPhotoMax, or than the memory left). Read from the headers only, within a moment whatever the size
// claimed; a file whose headers give no size is left to the engine's reader.
QString PhotoTropGrande(const QString& file, int64_t disponible = MemoireDisponible());

// "Chargement de l'image '<file>' impossible", the text of a photo that cannot be read.
QString MessagePhotoImpossible(const QString& file);
// The text that tells the user that the file lacked part of the photo, shown grey.
QString MessagePhotoEndommagee(const QString& file);

// Whether the engine image record's picture was read from a damaged file (what was missing is grey).
bool PhotoEndommagee(HANDLE record);

// What the image library said while the engine read the photo of the record, as one line of the program
// (how many messages, and the first); empty when it said nothing. The library's own messages never reach
// the error output.
QString MessageBibliotheque(HANDLE record, const QString& file);

// The engine's progress box over `owner` while a photo is read: it follows the reading of the file, and
// closes when this goes. Nothing is shown when the box cannot be opened (another is open).
class ProgressionPhoto {
public:
    ProgressionPhoto(HANDLE owner, const QString& file);
    ~ProgressionPhoto();
    ProgressionPhoto(const ProgressionPhoto&) = delete;
    ProgressionPhoto& operator=(const ProgressionPhoto&) = delete;
    bool Ouverte() const { return open_; }

private:
    bool open_ = false;
};

// The photo of an engine image record as a 32-bit picture of the toolkit (top row first), pixels with an
// alpha laid over white, for what reads it that way (the orthophoto of a photo the loop cannot read in
// place). A null picture when the record has no pixels (`sansPhoto` true) or when the
// picture cannot be held in memory (`sansPhoto` false).
QImage ImagePhoto(HANDLE record, bool* sansPhoto = nullptr);
