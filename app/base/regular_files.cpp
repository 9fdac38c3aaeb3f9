#include "base/regular_files.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace regular_files_detail {

// Longest chain of links followed, as the system's own limit.
constexpr int kMaxLiens = 40;
constexpr qint64 kMorceau = 64 * 1024;

// The folder part of a path with its trailing '/', or empty.
QByteArray DossierDe(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}

// The path the data of cible is written under: cible itself, or for a link the file at the end of its
// chain, which need not exist yet. False when that place holds anything but a regular file, or the links
// go round in a loop.
bool CheminEcriture(const QString& cible, QByteArray& chemin) {
    chemin = QFile::encodeName(cible);
    if (chemin.isEmpty() || chemin.contains('\0'))
        return false;
    for (int liens = 0;; ++liens) {
        struct stat st {};
        if (::lstat(chemin.constData(), &st) != 0)
            return errno == ENOENT || errno == EACCES;  // a new file: creating it tells the rest
        if (S_ISREG(st.st_mode))
            return true;
        if (!S_ISLNK(st.st_mode) || liens == kMaxLiens)
            return false;
        // An existing end is named by its real path; a link to a file still to be made is followed one step
        // at a time.
        if (char* reel = ::realpath(chemin.constData(), nullptr)) {
            chemin = QByteArray(reel);
            std::free(reel);
            continue;
        }
        QByteArray suivant(PATH_MAX, '\0');
        const ssize_t n = ::readlink(chemin.constData(), suivant.data(), size_t(suivant.size()));
        if (n <= 0 || n >= suivant.size())
            return false;
        suivant.truncate(n);
        chemin = suivant.startsWith('/') ? suivant : DossierDe(chemin) + suivant;
    }
}

}  // namespace regular_files_detail

bool OuvreFichierRegulier(QFile& file, const QString& fichier) {
    const QByteArray chemin = QFile::encodeName(fichier);
    if (chemin.isEmpty() || chemin.contains('\0'))
        return false;
    // Without blocking: a pipe opens at once, so that it can be refused.
    const int fd = ::open(chemin.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool LitFichierRegulier(const QString& fichier, qint64 tailleMax, QByteArray& octets) {
    octets.clear();
    QFile file;
    if (!OuvreFichierRegulier(file, fichier))
        return false;
    // In pieces, whatever size the file claims, and one byte beyond the bound at most.
    for (;;) {
        const qint64 place = tailleMax - octets.size();
        const QByteArray morceau = file.read(std::min(regular_files_detail::kMorceau, place + 1));
        if (morceau.isEmpty())
            break;
        if (morceau.size() > place) {
            octets.clear();
            return false;
        }
        octets += morceau;
    }
    if (file.error() != QFileDevice::NoError) {
        octets.clear();
        return false;
    }
    return true;
}

bool EstFichierRegulier(const QString& fichier) {
    QFile file;
    return OuvreFichierRegulier(file, fichier);
}

QImage LitImageFichier(const QString& fichier, const char* format, bool redresse) {
    QFile file;
    if (!OuvreFichierRegulier(file, fichier))
        return QImage();
    // Without a format the name's extension is the first guess, as when the reader opens the file itself.
    const QByteArray guess = format != nullptr ? QByteArray(format) : QFileInfo(fichier).suffix().toLower().toLatin1();
    QImageReader reader(&file, guess);
    reader.setAutoTransform(redresse);
    return reader.read();
}

bool CibleNonReguliere(const QString& fichier) {
    QByteArray chemin;
    return !regular_files_detail::CheminEcriture(fichier, chemin);
}

FichierSur::FichierSur(const QString& cible) : QSaveFile(cible), cible_(cible) {}

bool FichierSur::open(OpenMode mode) {
    refuse_ = false;
    QByteArray chemin;
    if (!regular_files_detail::CheminEcriture(cible_, chemin)) {
        refuse_ = true;
        setErrorString(QStringLiteral("%1 n'est pas un fichier ordinaire").arg(cible_));
        return false;
    }
    setFileName(QFile::decodeName(chemin));
    return QSaveFile::open(mode);
}

bool FichierSur::commit() {
    // What took the target's place since the opening is not replaced either.
    if (isOpen() && CibleNonReguliere(fileName())) {
        refuse_ = true;
        cancelWriting();
    }
    return QSaveFile::commit();
}

bool RemplaceFichier(const QString& fait, const QString& cible) {
    QByteArray chemin;
    if (!regular_files_detail::CheminEcriture(cible, chemin))
        return false;
    const QByteArray source = QFile::encodeName(fait);
    struct stat st {};
    if (::stat(chemin.constData(), &st) == 0)
        ::chmod(source.constData(), st.st_mode & 07777);
    return ::rename(source.constData(), chemin.constData()) == 0;
}

bool EcritFichierSur(const QString& fichier, const QByteArray& octets) {
    FichierSur file(fichier);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A failed write drops the temporary file when file goes.
    return file.write(octets) == octets.size() && file.commit();
}

bool EcritImageFichier(const QString& fichier, const QImage& image, const char* format, int quality) {
    FichierSur file(fichier);
    if (image.isNull() || !file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    return writer.write(image) && file.commit();
}

bool CopieFichierRegulier(const QString& source, const QString& cible) {
    QFile in;
    FichierSur out(cible);
    if (!OuvreFichierRegulier(in, source) || !out.open(QIODevice::WriteOnly))
        return false;
    for (;;) {
        const QByteArray morceau = in.read(regular_files_detail::kMorceau);
        if (morceau.isEmpty())
            break;
        if (out.write(morceau) != morceau.size())
            return false;  // the temporary file goes with out
    }
    return in.error() == QFileDevice::NoError && out.commit();
}
