#include "ui/startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <clocale>

#include "ui/qt_translations.h"
#include "base/tools.h"
#include "base/regular_files.h"

QString ProgVersion = QStringLiteral("2.8.1");
QString FicAide = QStringLiteral("data/aide/index.html");
QString NOM_SOFT;
QString MesDoc;
QString MesModeles;
QString MesTemp;
int StopProcess = 0;

namespace startup_detail {

// A folder path as the program keeps it: '/' between names, no trailing '/' (the root keeps its own).
QString SansBarreFinale(QString path) {
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool EstDossier(const QString& path) { return QFileInfo(path).isDir(); }

// Makes the folder path when it is missing, one level only (its parent must exist). False, after telling
// the user once, when the folder is still missing afterwards.
bool CreeDossier(const QString& path) {
    if (EstDossier(path))
        return true;
    QDir().mkdir(path);
    if (EstDossier(path))
        return true;
    Info(MessageRepertoireImpossible(path));
    return false;
}

// Copies every file (not folder) of source that target lacks; a name already present in target, whatever
// it is, is left alone. The copies belong to the user: they are made writable by their owner even when the
// installed originals are read-only. A file that cannot be copied is skipped.
void CopieFichiersManquants(const QString& source, const QString& target) {
    const QDir from(source);
    if (!from.exists())
        return;
    const QFileInfoList files = from.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& file : files) {
        const QString destination = target + QLatin1Char('/') + file.fileName();
        const QFileInfo present(destination);
        if (present.exists() || present.isSymLink())
            continue;
        if (!CopieFichierRegulier(file.absoluteFilePath(), destination))
            continue;
        QFile::setPermissions(destination, QFile::permissions(destination) | QFileDevice::ReadOwner |
                                               QFileDevice::WriteOwner);
    }
}

// One per-user folder: root/name when the root is in use and the folder exists or can be made, otherwise
// the program's own data/name. With copy, the shipped files of data/name missing in the per-user folder are
// copied into it.
QString DossierUtilisateur(const QString& root, const QString& donnees, const QString& name, bool copy) {
    const QString programme = donnees + QLatin1Char('/') + name;
    if (root.isEmpty())
        return programme;
    const QString dossier = root + QLatin1Char('/') + name;
    if (!CreeDossier(dossier))
        return programme;
    if (copy)
        CopieFichiersManquants(programme, dossier);
    return dossier;
}

}  // namespace startup_detail

QString MessageRepertoireImpossible(const QString& Dossier) {
    return QStringLiteral("Impossible de créer le répertoire :\n") + QDir::fromNativeSeparators(Dossier);
}

QString DossierDonneesProgramme() { return RepProg() + QStringLiteral("data"); }

QString FichierAide() { return RepProg() + FicAide; }

void VerifMesDoc(const QString& NomSoft, const QString& Documents, const QString& DonneesProgramme) {
    using namespace startup_detail;
    const QString donnees = SansBarreFinale(QDir::fromNativeSeparators(DonneesProgramme));
    const QString documents = SansBarreFinale(QDir::fromNativeSeparators(Documents));
    QString root;
    if (!documents.isEmpty()) {
        // The documents folder of a fresh account may not exist yet: it is the user's own, made as a whole.
        if (!EstDossier(documents))
            QDir().mkpath(documents);
        root = documents + QLatin1Char('/') + NomSoft;
        // When the product's folder cannot be made, each sub-folder fails in turn (with its own message)
        // and falls back to the program's.
        CreeDossier(root);
    }
    MesDoc = DossierUtilisateur(root, donnees, QStringLiteral("general"), true);
    MesModeles = DossierUtilisateur(root, donnees, QStringLiteral("Modeles"), true);
    MesTemp = DossierUtilisateur(root, donnees, QStringLiteral("Temp"), false);
}

void VerifMesDoc(const QString& NomSoft) {
    VerifMesDoc(NomSoft, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                DossierDonneesProgramme());
}

int VerifAppli() {
    NOM_SOFT = QStringLiteral("ZORVIX");
    VerifMesDoc(NOM_SOFT);
    return 1;
}

void DemarrageProgramme() {
    FicAide = QStringLiteral("data/aide/index.html");
    ProgVersion = QStringLiteral("2.8.1");
    // Numbers are written and read with '.' whatever the user's locale. Qt's default locale is fixed once
    // and never follows later changes of the regional settings; the C library's numeric category, which
    // QApplication set from the environment, goes back to "C" for any library code that formats through it.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
    // The toolkit's own dialogs and buttons in French, as the rest of the program.
    ChargeTraductionsQt();
    VerifAppli();
}
