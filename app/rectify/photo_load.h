#pragma once

// Opening a photo file: what is checked before it is read (its size against the memory left), the
// progress shown while the engine reads it, and the texts that tell the user what went wrong. The photo is
// read once, by the engine, into the image record that holds it; records of other drawings that load the
// same file share that record's pixels.

#include <QImage>
#include <QString>

#include "api/vizenta_types.h"

// Bytes of memory the process can still take: the system's available memory and swap, and the
// address-space limit of the process when it has one.
int64_t MemoireDisponible();

// Empty when the photo's pixels fit in the memory left; otherwise the text that refuses it. The size is
// read from the file's header only; a file whose header gives no size is left to the engine's reader.
QString PhotoTropGrande(const QString& file, int64_t disponible = MemoireDisponible());

// "Chargement de l'image '<file>' impossible", the text of a photo that cannot be read.
QString MessagePhotoImpossible(const QString& file);
// The text that tells the user that the file lacked part of the photo, shown grey.
QString MessagePhotoEndommagee(const QString& file);

// Whether the engine image record's picture was read from a damaged file (what was missing is grey).
bool PhotoEndommagee(HANDLE record);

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

// The photo of an engine image record as a 32-bit picture of the toolkit (top row first), for what reads
// it that way (the orthophoto). A null picture when the record has no pixels (`sansPhoto` true) or when the
// picture cannot be held in memory (`sansPhoto` false).
QImage ImagePhoto(HANDLE record, bool* sansPhoto = nullptr);
