// The report builder's stylesheet inlining and pictures: class rules of a linked stylesheet turned into
// inline styles, views rendered into JPEG pictures, BMP pictures converted to JPEG.

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "ui/html_report.h"
#include "base/tools.h"
#include "base/regular_files.h"

using namespace vzapi;

namespace {

// The text after the first "=" that follows position from, up to the next "=" or the end.
QString ApresEgal(const QString& s, qsizetype from) {
    const qsizetype egal = s.indexOf(u'=', from);
    if (egal < 0)
        return {};
    const qsizetype suivant = s.indexOf(u'=', egal + 1);
    return suivant < 0 ? s.mid(egal + 1) : s.mid(egal + 1, suivant - egal - 1);
}

}  // namespace

int cHTML::Style(const QString& Fic) {
    Lire(Fic);
    SlStyle.clear();
    const QString balise = ChercheBalise(QStringLiteral("link"), QStringLiteral("rel"), QStringLiteral("stylesheet"));
    const QString reference = Attribut(balise, QStringLiteral("href"));
    // The stylesheet is looked for in the document's own folder, whatever folders the reference names.
    const QString nom = NomFichierSeul(reference);
    if (!nom.isEmpty()) {
        const QString feuille = QFileInfo(Fic).absolutePath() + u'/' + nom;
        if (QFileInfo(feuille).isFile())
            ChargeLignes(feuille, SlStyle);
    }
    return RemplaceStyles();
}

QString cHTML::ChercheBalise(const QString& Balise, const QString& Mot, const QString& BaliseVal) const {
    const QString texte = TexteLignes(Sl).trimmed();
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = texte.indexOf(u'<', from);
        if (open < 0)
            return {};
        qsizetype close = texte.indexOf(u'>', open + 1);
        if (close < 0)
            close = texte.size();
        const QString tag = texte.mid(open + 1, close - open - 1).trimmed();
        from = open + 1;
        if (!Balise.isEmpty() && !tag.contains(Balise))
            continue;
        if (Mot.isEmpty())
            continue;
        const qsizetype mot = tag.indexOf(Mot);
        if (mot < 0)
            continue;
        QString valeur = ApresEgal(tag, mot + Mot.size()).trimmed();
        const qsizetype blanc = valeur.indexOf(u' ');
        if (blanc >= 0)
            valeur = valeur.left(blanc);
        valeur = EnleveGuillemets(valeur).trimmed();
        if (valeur == BaliseVal)
            return tag;
    }
}

QString cHTML::Attribut(const QString& s, const QString& Att) {
    if (Att.isEmpty())
        return {};
    const qsizetype at = s.indexOf(Att);
    if (at < 0)
        return {};
    const QString valeur = ApresEgal(s, at + Att.size());
    const qsizetype guillemet = valeur.indexOf(u'"');
    if (guillemet < 0)
        return {};
    const qsizetype fin = valeur.indexOf(u'"', guillemet + 1);
    return fin < 0 ? valeur.mid(guillemet + 1) : valeur.mid(guillemet + 1, fin - guillemet - 1);
}

int cHTML::RemplaceStyles() {
    const QStringList regles = TexteLignes(SlStyle).split(u'}');
    int compte = 0;
    for (const QString& regle : regles) {
        // A blank piece (two "}" in a row, or what follows the last rule) ends the rules.
        if (regle.trimmed().isEmpty())
            break;
        const qsizetype accolade = regle.indexOf(u'{');
        if (accolade < 0)
            continue;
        const QString selecteur = regle.left(accolade).trimmed();
        const QString classe = selecteur.mid(1).trimmed();
        if (classe.isEmpty())
            continue;
        QString declarations = regle.mid(accolade + 1);
        const qsizetype seconde = declarations.indexOf(u'{');
        if (seconde >= 0)
            declarations = declarations.left(seconde);
        const QString attribut = QStringLiteral("class=\"") + classe + u'"';
        if (RemplaceAtt(attribut, MiseEnFormeStyle(declarations)) > 0)
            ++compte;
    }
    return compte;
}

int cHTML::RemplaceStyle(const QString& Nom) {
    if (Nom.isEmpty())
        return 0;
    const QString feuille = TexteLignes(SlStyle);
    const qsizetype at = feuille.indexOf(u'.' + Nom);
    if (at < 0)
        return 0;
    const qsizetype open = feuille.indexOf(u'{', at);
    if (open < 0)
        return 0;
    qsizetype close = feuille.indexOf(u'}', open + 1);
    if (close < 0)
        close = feuille.size();
    return RemplaceAtt(QStringLiteral("class=\"") + Nom + u'"', MiseEnFormeStyle(feuille.mid(open + 1, close - open - 1)));
}

QString cHTML::MiseEnFormeStyle(const QString& s) {
    QStringList declarations;
    for (const QString& piece : s.split(u';')) {
        const QString d = piece.trimmed();
        if (d.isEmpty())
            break;
        declarations.append(d);
    }
    // The declarations go inside a double-quoted attribute: their own double quotes become single ones,
    // and markup characters are escaped.
    QString texte = declarations.join(QStringLiteral("; "));
    texte.replace(u'"', u'\'');
    texte.replace(u'&', QStringLiteral("&amp;"));
    texte.replace(u'<', QStringLiteral("&lt;"));
    texte.replace(u'>', QStringLiteral("&gt;"));
    return QStringLiteral("style=\"") + texte + u'"';
}

QString cHTML::CreerJPG(HANDLE hWin, double Larg, const QString& Fic, int TaillePix, double Ratio) {
    (void)TaillePix;
    (void)Ratio;
    double gauche = vzPropGetFloat(hWin, VZ_PROP_WND_XMIN);
    double bas = vzPropGetFloat(hWin, VZ_PROP_WND_YMIN);
    double droite = vzPropGetFloat(hWin, VZ_PROP_WND_XMAX);
    double haut = vzPropGetFloat(hWin, VZ_PROP_WND_YMAX);
    const QString image = Rep + u'/' + QrnChangeExt(NomFichierSeul(Fic), QStringLiteral(".jpg"));
    const double marge = Larg < 0 ? -Larg * vzPropGetFloat(hWin, VZ_PROP_WND_PIXELSIZE) : Larg;
    gauche -= marge;
    bas -= marge;
    droite += marge;
    haut += marge;
    const double largeur = droite - gauche, hauteur = haut - bas;
    if (hauteur > largeur) {
        gauche = (gauche + droite) / 2 - hauteur / 2;
        droite = gauche + hauteur;
    }
    // A view without a block or with an empty or unbounded area renders nothing; the path is returned all
    // the same and the page refers to a missing picture.
    const HANDLE bloc = vzPropGetHandle(hWin, VZ_PROP_WND_BLOCK);
    if (bloc != nullptr && std::isfinite(gauche) && std::isfinite(bas) && std::isfinite(droite) && std::isfinite(haut) &&
        droite > gauche && haut > bas)
        vzBlockRasterize(bloc, VzText(image), gauche, bas, droite, haut, 1024, 0);
    return image;
}

QString Convert2JPG(const QString& Img, int Taux, int Efface) {
    // A JPEG source is its own target: it is returned untouched, never deleted.
    if (QrnFileExt(Img).toUpper() == QStringLiteral(".JPG"))
        return Img;
    const QString cible = QrnChangeExt(Img, QStringLiteral(".JPG"));
    if (QFileInfo::exists(cible) && Efface == 0)
        return cible;
    if (QFileInfo::exists(cible))
        QFile::remove(cible);
    return ConvertBMP2JPG(Img, cible, Taux);
}

QString ConvertBMP2JPG(const QString& fBitmap, const QString& fJpeg, int Quality) {
    if (QrnFileExt(fBitmap).toUpper() != QStringLiteral(".BMP"))
        return fBitmap;
    if (!QFileInfo(fBitmap).isFile())
        return {};
    const QImage picture = LitImageFichier(fBitmap, "BMP");
    if (picture.isNull())
        return {};
    const int quality = std::clamp(Quality, 10, 100);
    if (!EcritImageFichier(fJpeg, picture.convertToFormat(QImage::Format_RGB888), "JPG", quality))
        return {};
    return fJpeg;
}
