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
#include <utility>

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
bool CheminEcritureOctets(const QByteArray& cible, QByteArray& chemin) {
    chemin = cible;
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

bool CheminEcriture(const QString& cible, QByteArray& chemin) {
    return CheminEcritureOctets(QFile::encodeName(cible), chemin);
}

// True when the user may write the existing file at chemin, as the system decides for a write in place (the
// effective user and groups); a missing file tells nothing here.
bool PeutEcrire(const QByteArray& chemin) {
    struct stat st {};
    if (::stat(chemin.constData(), &st) != 0)
        return true;
    return ::faccessat(AT_FDCWD, chemin.constData(), W_OK, AT_EACCESS) == 0;
}

const QString kNonRegulier = QStringLiteral(
    "Ce n'est pas un fichier ordinaire (un dossier, un tube ou un périphérique) : il n'est pas remplacé.");
const QString kInterdit = QStringLiteral(
    "Le fichier est en lecture seule ou appartient à un autre utilisateur : vous n'avez pas le droit de le "
    "modifier.");

}  // namespace regular_files_detail

QString RaisonSysteme(int erreur) {
    switch (erreur) {
    case ENOSPC:
        return QStringLiteral("Le disque est plein.");
    case EFBIG:
        return QStringLiteral("Le fichier dépasse la taille permise : il n'y a pas la place de l'écrire.");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("Votre quota d'espace disque est atteint.");
#endif
    case EACCES:
    case EPERM:
        return QStringLiteral("Vous n'avez pas le droit d'écrire à cet endroit.");
    case EROFS:
        return QStringLiteral("Le disque est en lecture seule.");
    case ENOENT:
        return QStringLiteral("Le dossier n'existe pas.");
    case ENOTDIR:
        return QStringLiteral("Un élément du chemin n'est pas un dossier.");
    case EISDIR:
        return QStringLiteral("Ce nom est celui d'un dossier.");
    case ENAMETOOLONG:
        return QStringLiteral("Le nom du fichier est trop long.");
    case ELOOP:
        return QStringLiteral("Les liens du chemin forment une boucle.");
    case EIO:
        return QStringLiteral("Erreur de lecture ou d'écriture du disque.");
    case ENOMEM:
        return QStringLiteral("La mémoire manque.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Trop de fichiers sont ouverts.");
    default:
        return QStringLiteral("Erreur du système (code %1).").arg(erreur);
    }
}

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

namespace regular_files_detail {

// Why a writer refuses the target cible (bytes), or empty when it may be written.
QString RefusOctets(const QByteArray& cible) {
    QByteArray chemin;
    if (!CheminEcritureOctets(cible, chemin))
        return kNonRegulier;
    if (!PeutEcrire(chemin))
        return kInterdit;
    return QString();
}

}  // namespace regular_files_detail

QString RefusEcriture(const QString& fichier) {
    return regular_files_detail::RefusOctets(QFile::encodeName(fichier));
}

FichierSur::FichierSur(const QString& cible) : cible_(cible) {}

FichierSur::~FichierSur() { Jette(); }

QString FichierSur::fileName() const { return QFile::decodeName(chemin_); }

void FichierSur::Echec(const QString& raison) {
    if (!echec_)
        raison_ = raison;
    echec_ = true;
}

void FichierSur::Jette() {
    if (temp_.fd >= 0)
        ::close(temp_.fd);
    if (!temp_.unnamed && !temp_.path.empty())
        ::unlink(temp_.path.c_str());
    temp_ = SaveTemporary();
    acheve_ = false;
}

QString FichierSur::cheminLecture() const {
    if (temp_.fd >= 0) {
        const QString lien = QStringLiteral("/proc/self/fd/%1").arg(temp_.fd);
        if (::access(QFile::encodeName(lien).constData(), R_OK) == 0)
            return lien;
    }
    return temp_.unnamed ? QString() : QFile::decodeName(QByteArray::fromStdString(temp_.path));
}

bool FichierSur::open(OpenMode mode) {
    using namespace regular_files_detail;
    Jette();
    if (isOpen())
        QIODevice::close();
    refuse_ = echec_ = false;
    raison_.clear();
    taille_ = 0;
    if ((mode & ReadWrite) != WriteOnly || (mode & Append)) {
        raison_ = QStringLiteral("Le fichier ne peut être qu'écrit en entier.");
        return false;
    }
    if (!CheminEcriture(cible_, chemin_)) {
        refuse_ = true;
        raison_ = kNonRegulier;
        return false;
    }
    if (!PeutEcrire(chemin_)) {
        refuse_ = true;
        raison_ = kInterdit;
        return false;
    }
    // Without a name while it is written where the file system allows it, else under a name that the next
    // save of the target clears if this process is killed first.
    if (!CreateSaveTemporary(chemin_.toStdString(), false, false, temp_)) {
        raison_ = RaisonSysteme(errno);
        temp_ = SaveTemporary();
        return false;
    }
    // A file written over an existing one keeps that file's permissions.
    struct stat st {};
    if (::stat(chemin_.constData(), &st) == 0)
        ::fchmod(temp_.fd, st.st_mode & 07777);
    // Every write goes to the file at once: nothing is held back to fail unseen later.
    return QIODevice::open(mode | Unbuffered);
}

bool FichierSur::seek(qint64 pos) {
    if (pos < 0 || !QIODevice::seek(pos)) {
        Echec(QStringLiteral("Position impossible dans le fichier."));
        return false;
    }
    return true;
}

qint64 FichierSur::readData(char*, qint64) { return -1; }

qint64 FichierSur::writeData(const char* data, qint64 size) {
    if (echec_ || acheve_ || temp_.fd < 0)
        return -1;
    const qint64 debut = pos();
    qint64 fait = 0;
    while (fait < size) {
        const ssize_t n = ::pwrite(temp_.fd, data + fait, size_t(size - fait), off_t(debut + fait));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Echec(RaisonSysteme(n < 0 ? errno : ENOSPC));
            return -1;
        }
        fait += n;
    }
    taille_ = std::max(taille_, debut + size);
    return size;
}

void FichierSur::cancelWriting() { Echec(QStringLiteral("L'écriture a été abandonnée.")); }

void FichierSur::close() {
    Jette();
    if (isOpen())
        QIODevice::close();
}

bool FichierSur::acheve() {
    if (acheve_)
        return !echec_;
    if (!isOpen() || temp_.fd < 0) {
        if (raison_.isEmpty())
            raison_ = QStringLiteral("Le fichier n'est pas ouvert.");
        return false;
    }
    acheve_ = true;
    // On the disk and closed without a fault, and named beside the target, before it takes its place.
    if (!echec_ && ::fsync(temp_.fd) != 0)
        Echec(RaisonSysteme(errno));
    if (!echec_ && !NameSaveTemporary(temp_))
        Echec(RaisonSysteme(errno));
    const int fd = std::exchange(temp_.fd, -1);
    if (::close(fd) != 0)
        Echec(RaisonSysteme(errno));
    return !echec_;
}

bool FichierSur::commit() {
    using namespace regular_files_detail;
    if (!acheve() && !isOpen())
        return false;
    // What took the target's place since the opening is not replaced either.
    if (!echec_) {
        const QString refus = RefusOctets(chemin_);
        if (!refus.isEmpty()) {
            refuse_ = true;
            Echec(refus);
        }
    }
    if (!echec_ && ::rename(temp_.path.c_str(), chemin_.constData()) != 0)
        Echec(RaisonSysteme(errno));
    if (!echec_)
        temp_ = SaveTemporary();
    Jette();
    QIODevice::close();
    return !echec_;
}

bool RemplaceFichier(const QString& fait, const QString& cible, QString* raison) {
    using namespace regular_files_detail;
    QByteArray chemin;
    QString pourquoi = RefusEcriture(cible);
    const QByteArray source = QFile::encodeName(fait);
    if (pourquoi.isEmpty() && CheminEcriture(cible, chemin)) {
        struct stat st {};
        if (::stat(chemin.constData(), &st) == 0)
            ::chmod(source.constData(), st.st_mode & 07777);
        if (::rename(source.constData(), chemin.constData()) == 0)
            return true;
        pourquoi = RaisonSysteme(errno);
    }
    if (raison)
        *raison = pourquoi;
    return false;
}

namespace regular_files_detail {

// The end of a write: true when the file is now in place; else the file is dropped and raison (when
// given) gets why: the file's own reason, or sinon when the file met no fault (its writer stopped).
bool Termine(FichierSur& file, bool ecrit, QString* raison, const QString& sinon = QString()) {
    const bool ok = ecrit && file.commit();
    if (!ok) {
        const QString pourquoi = file.Raison().isEmpty() ? sinon : file.Raison();
        file.close();
        if (raison)
            *raison = pourquoi;
    }
    return ok;
}

}  // namespace regular_files_detail

bool EcritFichierSur(const QString& fichier, const QByteArray& octets, QString* raison) {
    FichierSur file(fichier);
    if (!file.open(QIODevice::WriteOnly))
        return regular_files_detail::Termine(file, false, raison);
    return regular_files_detail::Termine(file, file.write(octets) == octets.size(), raison);
}

bool EcritImageFichier(const QString& fichier, const QImage& image, const char* format, int quality,
                       QString* raison) {
    FichierSur file(fichier);
    if (image.isNull()) {
        if (raison)
            *raison = QStringLiteral("Il n'y a pas d'image à écrire.");
        return false;
    }
    if (!file.open(QIODevice::WriteOnly))
        return regular_files_detail::Termine(file, false, raison);
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    const bool ecrit = writer.write(image);
    return regular_files_detail::Termine(file, ecrit, raison,
                                         QStringLiteral("L'image ne peut pas être écrite dans ce format."));
}

bool CopieFichierRegulier(const QString& source, const QString& cible, QString* raison) {
    QFile in;
    if (!OuvreFichierRegulier(in, source)) {
        if (raison)
            *raison = QStringLiteral("Le fichier à copier ne peut pas être lu.");
        return false;
    }
    FichierSur out(cible);
    if (!out.open(QIODevice::WriteOnly))
        return regular_files_detail::Termine(out, false, raison);
    for (;;) {
        const QByteArray morceau = in.read(regular_files_detail::kMorceau);
        if (morceau.isEmpty())
            break;
        if (out.write(morceau) != morceau.size())
            return regular_files_detail::Termine(out, false, raison);
    }
    if (in.error() != QFileDevice::NoError) {
        out.close();
        if (raison)
            *raison = QStringLiteral("Le fichier à copier ne peut pas être lu.");
        return false;
    }
    return regular_files_detail::Termine(out, true, raison);
}
