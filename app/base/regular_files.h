#pragma once

// The program's one rule for the files it reads and writes: only regular files.
//
// Reading: a named pipe, a device or a folder given where a file is expected is refused at once. The open
// does not block (opening a pipe for reading waits for a writer, maybe for ever) and nothing is read from a
// device such as /dev/zero, which never ends. A reader still bounds what it reads itself: the size the file
// system reports is only a hint.
//
// Writing: a file is written whole into a temporary file beside its target and renamed over the target
// when complete, so that a failed write leaves the former file as it was. The write is complete only when
// every write, the sync to the disk and the close succeeded. A link is followed (it stays a link and the
// file at the end of its chain gets the new contents); a target that is, or links to, anything but a
// regular file (a pipe, a device, a folder), or that the user may not write (read-only, another user's),
// is refused and left as it is, as a write in place would be refused. A writer that fails says why in a
// French sentence, for the message the user gets.

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QIODevice>
#include <QString>

#include "foundation/save_temporaries.h"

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

// Why a writer would refuse to write fichier, checked as FichierSur checks it (not a regular file, or not
// the user's to write: read-only, another user's, as the system decides for the effective user); empty
// when it may be written (a missing file may).
QString RefusEcriture(const QString& fichier);

// Why a write failed, for the user: a French sentence for the system's error number (errno).
QString RaisonSysteme(int erreur);

// A file written whole beside its target and put in its place by commit(): a device that the writers
// of the toolkit and of the image library write into (write, seek, pos, size). open() (write only) follows
// the target's links to the file at their end and refuses, touching nothing, a target that is not a
// regular file or that the user may not write; every write goes to the file at once, and the first that
// fails makes the file fail from then on. The file has no name while it is written where the file system
// allows it (else a name that the next save of the target clears once this process has ended: see
// foundation/save_temporaries.h, shared with the engine's writer), so that a process killed meanwhile
// leaves nothing. commit() syncs the file to the disk, names it, closes it, checks the target again and
// renames the file over it; a file closed, cancelled or dropped without a commit is removed, and the
// target stays as it was.
class FichierSur : public QIODevice {
public:
    explicit FichierSur(const QString& cible);
    ~FichierSur() override;
    FichierSur(const FichierSur&) = delete;
    FichierSur& operator=(const FichierSur&) = delete;

    bool open(OpenMode mode) override;
    // The first half of commit(), for a caller that puts several files in place together: the file synced
    // to the disk, named beside its target and closed; no more can be written. False when any of it, or
    // a write before, failed.
    bool acheve();
    // True when the file is now the target, whole.
    bool commit();
    // A path through which the file being written can be read while it is open ("/proc/self/fd/N": short,
    // whatever the target's path), or its own name where there is no such path; empty when neither.
    QString cheminLecture() const;
    // The write is abandoned: commit() then fails and the target stays.
    void cancelWriting();
    // Closing without a commit drops the file.
    void close() override;
    // The target was refused: it is not a regular file or the user may not write it.
    bool Refuse() const { return refuse_; }
    // Why the file was refused or its write failed (French, for the user); empty while nothing failed.
    const QString& Raison() const { return raison_; }
    // The path the data goes to (the file at the end of the target's links), once opened.
    QString fileName() const;
    // The target as given.
    const QString& Cible() const { return cible_; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return taille_; }
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void Echec(const QString& raison);
    void Jette();

    QString cible_;
    QByteArray chemin_;   // the file replaced
    SaveTemporary temp_;  // the file written
    bool acheve_ = false;
    qint64 taille_ = 0;
    bool refuse_ = false;
    bool echec_ = false;
    QString raison_;
};

// Puts the complete file fait, written beside cible by another writer (the engine, say), in place of cible:
// cible's links are followed as FichierSur follows them, and the file keeps the permissions of the one it
// replaces. False, with cible as it was, fait left to the caller and the reason in raison (when given),
// when cible is not a regular file, the user may not write it, or the rename fails.
bool RemplaceFichier(const QString& fait, const QString& cible, QString* raison = nullptr);

// Writes the bytes as the whole file; true when the file now holds exactly them. On failure the former
// file stays and raison (when given) says why.
bool EcritFichierSur(const QString& fichier, const QByteArray& octets, QString* raison = nullptr);

// Writes the picture in format (quality as QImage::save takes it); true when the file now holds it. On
// failure the former file stays and raison (when given) says why.
bool EcritImageFichier(const QString& fichier, const QImage& image, const char* format, int quality = -1,
                       QString* raison = nullptr);

// Copies a regular file to cible, written as above; false, with the reason in raison when given, when the
// source is no regular file or the copy could not be written.
bool CopieFichierRegulier(const QString& source, const QString& cible, QString* raison = nullptr);
