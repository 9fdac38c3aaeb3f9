// The calculation report: an HTML page made from the template ZORVIX_v2.HTML of the user's general folder,
// with the folder details, the source photo's view and metadata, the rectified view, the calculation note
// and the measurement list, written with its pictures into the user's temp folder and opened.
//
// The report items (1-16) switch parts on and off; a sub-item counts only inside its parent (3-7 inside 2,
// 9-14 inside 8, 16 inside 15). Every text that comes from the user or a file is escaped by the builder.

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/cad.h"
#include "rectify/zorv.h"
#include "ui/date_texte.h"
#include "ui/html_report.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "base/regular_files.h"

namespace {

const QString kBlanc = QStringLiteral("blanc.jpg");

// Copies a shipped picture of the general folder into the temp folder unless it is there already.
void CopieSiAbsent(const QString& nom) {
    const QString cible = MesTemp + u'/' + nom;
    if (!QFileInfo::exists(cible))
        CopieFichierRegulier(MesDoc + u'/' + nom, cible);
}

// The company logo as Logo.jpg in the temp folder (any picture format the program reads, made a JPEG no
// more than 256 pixels high); its name, or the blank picture when there is no readable logo.
QString PrepareLogo(const QString& logo) {
    if (logo.isEmpty())
        return kBlanc;
    QImage picture = LitImageFichier(logo);
    if (picture.isNull())
        return kBlanc;
    if (picture.height() > 256)
        picture = picture.scaledToHeight(256, Qt::SmoothTransformation);
    const QString cible = MesTemp + QStringLiteral("/Logo.jpg");
    return EcritImageFichier(cible, picture.convertToFormat(QImage::Format_RGB888), "JPG", 90) ? QStringLiteral("Logo.jpg")
                                                                                              : kBlanc;
}

// Renders what a frame's view shows into nom in the temp folder, with the frame's layers set as the items
// ask; the picture's name, or the blank picture when the frame has no view to render. The object-type
// layers are switched on again afterwards; the calibration, photo and dimension layers keep the state the
// items gave them.
QString PhotoVue(cZorv& zorv, cHTML& html, cFrameCalage* frame, const QString& nom, bool calage, bool objets,
                 bool image, const bool* cotes) {
    if (frame == nullptr || frame->hDrw == nullptr)
        return kBlanc;
    cCad* cad = QrnCad(frame->hDrw);
    frame->LayerCadre.SetVisible(calage ? 1 : 0);
    frame->LayerImage.SetVisible(image ? 1 : 0);
    if (cotes != nullptr)
        frame->LayerDim.SetVisible(*cotes ? 1 : 0);
    zorv.ObjetsVisible(cad, objets ? 1 : 0);
    // The picture of an earlier report must not stand in for one that cannot be made now.
    const QString cible = MesTemp + u'/' + nom;
    QFile::remove(cible);
    const QString chemin = html.CreerJPG(frame->Fenetre(), 0, nom, 1000, 80);
    zorv.ObjetsVisible(cad, 1);
    frame->Redessine();
    return QFileInfo(chemin).isFile() ? chemin : kBlanc;
}

}  // namespace

void cZorv::Imprime() {
    if (Dialogues.HTMImprime && Dialogues.HTMImprime() != 1)
        return;
    auto ok = [this](int n) { return !Dialogues.HTMOk || Dialogues.HTMOk(n) != 0; };

    cHTML html(MesDoc + QStringLiteral("/ZORVIX_v2.HTML"), MesTemp, QString());
    CopieSiAbsent(QStringLiteral("LOGO_ZORVIX_64.jpg"));
    CopieSiAbsent(kBlanc);

    html.CopieSection(QStringLiteral("SECTION0"));
    html.RemplaceTexte(QStringLiteral("TITRE_PAGE"), QStringLiteral("PROJET ZORVIX"));

    const QString photo = CadS != nullptr ? CadS->FileImage : QString();
    if (ok(1)) {
        html.CopieSection(QStringLiteral("SECTION1"));
        html.RemplaceImage(QStringLiteral("LOGO"), PrepareLogo(Logo));
        html.RemplaceTexte(QStringLiteral("NODOSSIER"), NoDossier);
        html.RemplaceTexte(QStringLiteral("DOSSIER"), Dossier);
        html.RemplaceTexte(QStringLiteral("COMMENT"), QStringLiteral(" "));
        html.RemplaceTexte(QStringLiteral("Fichier"), QrnFileName(photo));
        html.RemplaceTexte(QStringLiteral("FichierComplet"), photo);
        html.RemplaceTexte(QStringLiteral("DATE"), DateEnLettres(QDate::currentDate()));
    }

    if (ok(2)) {
        html.CopieSection(QStringLiteral("SECTION2"));
        html.CopieSection(QStringLiteral("SECTION3"));
        // A picture switched off names the blank picture: the page links no missing file.
        const QString vue = ok(3) ? PhotoVue(*this, html, CadS, QStringLiteral("PhotoSource.jpg"), ok(4), ok(5), ok(6), nullptr)
                                  : kBlanc;
        html.RemplaceImage(QStringLiteral("PHOTO1"), vue);
        if (ok(7)) {
            cImage vide;
            cImage& im = CadS != nullptr ? CadS->Image : vide;
            // The metadata of a photo whose record was made without reading it.
            if (im.hTab != nullptr && im.Fabricant.isEmpty()) {
                QStringList memo;
                im.InfoReduite(memo);
            }
            html.RemplaceTexte(QStringLiteral("IMG_FICHIER"), photo);
            html.RemplaceTexte(QStringLiteral("IMG_DATE"), im.Date);
            html.RemplaceTexte(QStringLiteral("IMG_FABRICANT"), im.Fabricant);
            html.RemplaceTexte(QStringLiteral("IMG_MODELE"), im.Modele);
            html.RemplaceTexte(QStringLiteral("IMG_SERIE"), im.NoSerie);
            html.RemplaceTexte(QStringLiteral("IMG_FOCALE"), im.Focale);
            html.RemplaceTexte(QStringLiteral("IMG_FOCALE35"), im.Focale35);
            html.RemplaceTexte(QStringLiteral("IMG_LARGEUR"), QString::number(CadS != nullptr ? CadS->GetWPix() : 0));
            html.RemplaceTexte(QStringLiteral("IMG_HAUTEUR"), QString::number(CadS != nullptr ? CadS->GetHPix() : 0));
            html.RemplaceTexte(QStringLiteral("IMG_LAT"), im.LatitudeDegre());
            html.RemplaceTexte(QStringLiteral("IMG_LONG"), im.LongitudeDegre());
            html.RemplaceTexte(QStringLiteral("IMG_COEF"), FormatNombre(QStringLiteral("0.00000"), Coef));
        }
    }

    if (ok(8)) {
        html.CopieSection(QStringLiteral("SECTION4"));
        const bool cotes = ok(12);
        const QString vue = ok(9) ? PhotoVue(*this, html, CadD, QStringLiteral("PhotoDest.jpg"), ok(10), ok(11), ok(13), &cotes)
                                  : kBlanc;
        html.RemplaceImage(QStringLiteral("PHOTO2"), vue);
        if (ok(14)) {
            html.RemplaceTexte(QStringLiteral("RSLT_TITRE"), QStringLiteral("NOTE DE CALCUL"));
            html.RemplaceTexte(QStringLiteral("RSLT_NOTE"), Resultats());
        }
    }

    if (ok(15) && Dialogues.MetreRapport && CadD != nullptr) {
        const QList<cMetreLigneRapport> lignes = Dialogues.MetreRapport(CadD->hDrw);
        if (!lignes.isEmpty()) {
            const QString bar = QStringLiteral("|");
            html.CopieSection(QStringLiteral("SECTION5A"));
            html.CopieSection(QStringLiteral("SECTION5B"));
            // Each copy is filled before the next one is appended: a fill reaches every marker left.
            for (const cMetreLigneRapport& l : lignes) {
                if (ok(16) && !l.Detail.isEmpty()) {
                    html.CopieSection(QStringLiteral("SECTION5C"));
                    html.RemplaceTexte(QStringLiteral("METRE_NOM"), QStringLiteral(" "));
                    html.RemplaceTexte(QStringLiteral("METRE_NO"), STR(l.Detail, 1, bar));
                    html.RemplaceTexte(QStringLiteral("METRE_LONG"), STR(l.Detail, 2, bar));
                    html.RemplaceTexte(QStringLiteral("METRE_SURF"), STR(l.Detail, 3, bar));
                }
                html.CopieSection(QStringLiteral("SECTION5D"));
                html.RemplaceTexte(QStringLiteral("METRE_NOM"), STR(l.Ligne, 2, bar));
                html.RemplaceTexte(QStringLiteral("METRE_NO"), STR(l.Ligne, 2, bar));
                html.RemplaceTexte(QStringLiteral("METRE_LONG"), STR(l.Ligne, 8, bar));
                html.RemplaceTexte(QStringLiteral("METRE_SURF"), STR(l.Ligne, 9, bar));
            }
        }
    }

    html.CopieSection(QStringLiteral("SECTION7"));
    html.CopieSection(QStringLiteral("SECTION8"));
    html.RemplaceTexte(QStringLiteral("PIED_DE_PAGE"), QStringLiteral("Calculé et imprimé par ZORVIX"));
    html.CopieSection(QStringLiteral("SECTION9"));

    const QString page = MesTemp + QStringLiteral("/Temp.HTM");
    // A page that could not be written is not opened (the builder has said why).
    if (html.Sauve(page, 1) == 0)
        html.Apercu(page);
}
