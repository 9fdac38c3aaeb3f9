/*
 * Finds the toolkit's French catalogue, installs it once for the whole application, and fills in
 * texts of the print dialog by hand. ChargeTraductionsQt asks FichierTraductionsQt for the file
 * and remembers the installed translator in a static pointer, which makes repeated calls harmless.
 * FranciseDialogueImpression is independent of that and works on one dialog at a time.
 */
#include "ui/qt_translations.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QTranslator>

namespace {

// The installed catalogue; owned by the application, so it goes with it.
QPointer<QTranslator>& TraducteurInstalle() {
    // A QPointer goes back to null when its object is destroyed, so after the application has
    // deleted the translator a new application can load the catalogue again.
    static QPointer<QTranslator> translator;
    return translator;
}

}  // namespace

QString FichierTraductionsQt() {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_fr.qm", "qt_fr.qm"}) {
        const QString file = folder + QLatin1Char('/') + QLatin1String(name);
        if (QFileInfo(file).isFile())
            return file;
    }
    return {};
}

bool ChargeTraductionsQt() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return false;
    if (!TraducteurInstalle().isNull())
        return true;
    const QString file = FichierTraductionsQt();
    if (file.isEmpty())
        return false;
    auto* translator = new QTranslator(app);
    if (!translator->load(file) || !QCoreApplication::installTranslator(translator)) {
        // The pointer is recorded only after success, so a failed attempt leaves nothing behind
        // and a later call tries again.
        delete translator;
        return false;
    }
    TraducteurInstalle() = translator;
    return true;
}

void FranciseDialogueImpression(QPrintDialog& dialog) {
    struct Texte {
        const char* name;
        const char* text;
    };
    static const Texte textes[] = {
        {"duplex", "Impression recto verso"},
        {"duplexLong", "Reliure côté long"},
        {"duplexShort", "Reliure côté court"},
    };
    for (const Texte& t : textes) {
        // These are object names inside the toolkit's own dialog. Where one is absent, findChild
        // gives null, the three casts give null too, and the entry is skipped.
        QWidget* w = dialog.findChild<QWidget*>(QLatin1String(t.name));
        if (auto* box = qobject_cast<QGroupBox*>(w))
            box->setTitle(QString::fromUtf8(t.text));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(QString::fromUtf8(t.text));
        else if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(QString::fromUtf8(t.text));
    }
    if (auto* pages = dialog.findChild<QWidget*>(QStringLiteral("pagesLineEdit")))
        pages->setToolTip(QStringLiteral("Indiquez des pages ou des plages séparées par des virgules. Une plage "
                                         "s'écrit avec deux numéros séparés par un tiret. Exemple : 3,5-7,9 "
                                         "imprime les pages 3, 5, 6, 7 et 9."));
}
