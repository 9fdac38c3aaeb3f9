#pragma once

// The program's one rule for the files it reads and writes: only regular files.
//
// Reading: a named pipe, a device or a folder given where a file is expected is refused at once. The open
// does not block (opening a pipe for reading waits for a writer, maybe for ever) and nothing is read from a
// device such as /dev/zero, which never ends. A reader still bounds what it reads itself: the size the file
// system reports is only a hint.
//
// Writing: a file is written whole into a temporary file beside its target and renamed over the target
// when complete, so that a failed write leaves the former file as it was. A link is followed (it stays a
// link and the file at the end of its chain gets the new contents); a target that is, or links to,
// anything but a regular file (a pipe, a device, a folder) is refused and left as it is.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QString>

// Opens fichier for reading into file (which takes the descriptor; file's own name is left empty). False
// when it cannot be opened or is not a regular file.
bool OuvreFichierRegulier(QFile& file, const QString& fichier);

// The whole regular file, at most tailleMax bytes. False, with octets empty, when it cannot be read, is
// not a regular file or holds more.
bool LitFichierRegulier(const QString& fichier, qint64 tailleMax, QByteArray& octets);

// True when fichier is a regular file that can be opened for reading (checked without blocking), for a
// reader of a library that opens the file by its name.
bool EstFichierRegulier(const QString& fichier);

// The picture of a regular file as the toolkit reads it (format: the reader's format name, or null to let
// the reader tell it from the file; redresse: turned upright as its EXIF orientation says); a null picture
// when the file is not a regular file or holds no picture the toolkit reads.
QImage LitImageFichier(const QString& fichier, const char* format = nullptr, bool redresse = false);

// True when fichier names something other than a regular file (or a link to one): a pipe, a device, a
// folder, a link that goes round in a loop. A missing file is no such thing.
bool CibleNonReguliere(const QString& fichier);

// A QSaveFile that replaces only a regular file. open() follows the target's links to the file at their
// end and refuses, touching nothing, a target that is not a regular file; commit() checks the target again
// before it renames the temporary file over it.
class FichierSur : public QSaveFile {
public:
    explicit FichierSur(const QString& cible);

    bool open(OpenMode mode) override;
    bool commit();
    // The target was refused: it is not a regular file.
    bool Refuse() const { return refuse_; }

private:
    QString cible_;
    bool refuse_ = false;
};

// Puts the complete file fait, written beside cible by another writer (the engine, say), in place of cible:
// cible's links are followed as FichierSur follows them, and the file keeps the permissions of the one it
// replaces. False, with cible as it was and fait left to the caller, when cible is not a regular file or
// the rename fails.
bool RemplaceFichier(const QString& fait, const QString& cible);

// Writes the bytes as the whole file; true when the file now holds exactly them.
bool EcritFichierSur(const QString& fichier, const QByteArray& octets);

// Writes the picture in format (quality as QImage::save takes it); true when the file now holds it.
bool EcritImageFichier(const QString& fichier, const QImage& image, const char* format, int quality = -1);

// Copies a regular file to cible, written as above; false when the source is no regular file or the copy
// could not be written.
bool CopieFichierRegulier(const QString& source, const QString& cible);
