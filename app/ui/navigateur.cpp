/*
 * Asks one opener to show a local file and, when that opener returns false, tells the user by
 * information box which file to open by hand. The opener is a replaceable handler kept in a single
 * static; while it is empty the desktop's URL service is used. Help page and report both go
 * through it.
 */
#include "ui/navigateur.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <utility>

#include "ui/startup.h"
#include "base/tools.h"

namespace {

NavigateurHandler& Installe() {
    static NavigateurHandler handler;
    return handler;
}

}  // namespace

NavigateurHandler SetNavigateurHandler(NavigateurHandler handler) {
    // Handing back the old handler lets a caller restore it afterwards.
    return std::exchange(Installe(), std::move(handler));
}

bool OuvreNavigateur(const QString& fichier) {
    if (const NavigateurHandler& handler = Installe())
        return handler(fichier);
    // The path is made absolute first, since a relative one would give a URL without its folder.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fichier).absoluteFilePath()));
}

QString FichierRapportHtml() { return MesTemp + QStringLiteral("/Temp.HTML"); }

QString MessageSansNavigateur(const QString& fichier) {
    const QString aide = QDir::fromNativeSeparators(FichierAide());
    const QString rapport = QDir::fromNativeSeparators(FichierRapportHtml());
    QString texte = QStringLiteral("Aucun navigateur Internet n'a pu être lancé pour afficher :\n") +
                    QDir::fromNativeSeparators(fichier) + QStringLiteral("\n\nOuvrez ce fichier avec votre navigateur.");
    texte += QStringLiteral("\n\nLa page d'aide se trouve dans :\n") + aide;
    texte += QStringLiteral("\n\nLe rapport est écrit dans :\n") + rapport;
    return texte;
}

void OuvreAide() {
    const QString aide = FichierAide();
    // A folder of that name counts as missing too.
    if (!QFileInfo(aide).isFile()) {
        Info(QStringLiteral("La page d'aide est introuvable :\n") + QDir::fromNativeSeparators(aide));
        return;
    }
    if (!OuvreNavigateur(aide))
        Info(MessageSansNavigateur(aide));
}

void MontrePage(const QString& fichier) {
    if (!OuvreNavigateur(fichier))
        Info(MessageSansNavigateur(fichier));
}
