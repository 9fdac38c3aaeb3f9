/*
 * Keeps camera definitions as raw text lines and works on them directly: cells are cut from a line
 * on demand, so the list of lines is the only copy of the data. Charge sets the path and the list,
 * and Sauve writes the list back to that path. Adding, removing and merging change only memory
 * until Sauve runs. Removals shift the lines that follow, so indices obtained earlier must be
 * looked up again.
 */
#include "ui/calibrer_model.h"


#include <algorithm>
#include <cmath>

#include "ui/text_files.h"
#include "base/tools.h"
#include "base/regular_files.h"

namespace calibrer {

QString Cellule(const QString& ligne, int n) {
    if (n < 1)
        return {};
    // In "a|b|", n = 2 skips one bar, giving debut 2 and fin 3, hence "b". Text after the last bar
    // is no cell, so n = 3 gives an empty string.
    qsizetype debut = 0;
    for (int k = 1; k < n; ++k) {
        const qsizetype bar = ligne.indexOf(u'|', debut);
        if (bar < 0)
            return {};
        debut = bar + 1;
    }
    const qsizetype fin = ligne.indexOf(u'|', debut);
    if (fin < 0)
        return {};
    return ligne.mid(debut, fin - debut);
}

QString CleCamera(const QString& fabricant, const QString& modele, const QString& noSerie, int largeur,
                  int hauteur, const QString& focale, const QString& focale35) {
    const QChar bar = u'|';
    // Empty fields keep their bars, so the later cells hold their positions. The closing bar stops
    // a focal length of 50 from matching 500.
    return fabricant.trimmed() + bar + modele.trimmed() + bar + noSerie.trimmed() + bar +
           QString::number(largeur) + bar + QString::number(hauteur) + bar + focale.trimmed() + bar +
           focale35.trimmed() + bar;
}

QString LigneDefinition(const QString& nom, const QString& cle, double coef) {
    // The key brings its own closing bar, so none is added before the coefficient. A bar inside
    // the name would shift every later cell.
    return QStringLiteral(" |") + nom.trimmed() + u'|' + cle + FloatToStrGeneral(coef) + u'|';
}

QStringList DecodeLignes(const QByteArray& octets) { return LignesTexte(DecodeTexte(octets)); }

MesureCoef CalculCoef(double reel, double pixels, double distance) {
    MesureCoef m;
    if (reel == 0.0 || !std::isfinite(reel))
        m.Texte = QStringLiteral("manque Dist sur plan");
    else if (distance == 0.0 || !std::isfinite(distance))
        m.Texte = QStringLiteral("manque Dist depuis appareil");
    else if (pixels == 0.0 || !std::isfinite(pixels))
        m.Texte = QStringLiteral("Dist pixel nulle !!");
    else {
        // 200 pixels for a real length of 2 at distance 4 give 400, so the coefficient is 20.
        const double q = pixels / reel * distance;
        if (!(q > 0.0) || !std::isfinite(q)) {
            // A negative length or distance has no square root: no coefficient rather than NaN.
            m.Texte = QStringLiteral("Distance négative !!");
        } else {
            m.Coef = std::sqrt(q);
            m.Ok = true;
            m.Texte = FloatToStrGeneral(m.Coef);
        }
    }
    return m;
}

double MoyenneCoefs(const QStringList& coefs) {
    if (coefs.isEmpty())
        return 0.0;
    double somme = 0.0;
    // An unreadable text still counts in the divisor: "10", "x", "20" average to 10.
    for (const QString& c : coefs)
        somme += StrToDouble(c.trimmed(), 0.0);
    return somme / static_cast<double>(coefs.size());
}

}  // namespace calibrer

namespace {

// The table is a few hundred lines; anything far beyond is not a camera table.
constexpr qint64 kTailleMax = 64LL * 1024 * 1024;

// Indices once each, valid for the list, from the highest down.
QList<int> Decroissants(QList<int> indices, int count) {
    indices.erase(std::remove_if(indices.begin(), indices.end(), [count](int i) { return i < 0 || i >= count; }),
                  indices.end());
    // Sorting must come before unique, which drops only adjacent duplicates. With count 5, {1, 7,
    // 3, 3} becomes {3, 1}.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

}  // namespace

bool cDefinitions::Charge(const QString& fichier) {
    // The path is kept even when reading fails, so a later Sauve still has a target.
    Fichier = fichier;
    Lignes.clear();
    QByteArray octets;
    if (!LitFichierRegulier(fichier, kTailleMax, octets))
        return false;
    Lignes = calibrer::DecodeLignes(octets);
    return true;
}

bool cDefinitions::Sauve() {
    if (Fichier.isEmpty())
        return false;
    QByteArray octets;
    for (const QString& l : std::as_const(Lignes)) {
        octets += l.toUtf8();
        octets += "\r\n";
    }
    if (!EcritFichierSur(Fichier, octets))
        return false;
    Modifie = 0;
    return true;
}

QString cDefinitions::Cellule(int i, int n) const {
    return Valide(i) ? calibrer::Cellule(Lignes.at(i), n) : QString();
}

bool cDefinitions::ChercheModele(int i, const QString& cle) const {
    // An empty key is contained in any line, so it matches every valid index.
    return Valide(i) && Lignes.at(i).contains(cle);
}

int cDefinitions::ChercheNom(const QString& nom) const {
    const QString cherche = nom.trimmed();
    for (int i = 0; i < Count(); ++i)
        if (Cellule(i, 2).trimmed().compare(cherche, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QList<int> cDefinitions::LignesAffichees(bool tout, const QString& cle) const {
    QList<int> r;
    for (int i = 0; i < Count(); ++i) {
        // The name is not trimmed here, so one made of blanks is still shown.
        if (Cellule(i, 2).isEmpty())
            continue;
        if (!tout && !ChercheModele(i, cle))
            continue;
        r << i;
    }
    return r;
}

QList<int> cDefinitions::Correspondances(const QString& cle) const {
    QList<int> r;
    for (int i = 0; i < Count(); ++i)
        if (ChercheModele(i, cle))
            r << i;
    return r;
}

int cDefinitions::Ajoute(const QString& nom, const QString& cle, double coef) {
    // Modifie is left alone here; of these methods only a merge raises it.
    Lignes << calibrer::LigneDefinition(nom, cle, coef);
    return Count() - 1;
}

int cDefinitions::Supprime(QList<int> indices) {
    const QList<int> d = Decroissants(std::move(indices), Count());
    for (int i : d)
        Lignes.removeAt(i);
    return static_cast<int>(d.size());
}

double cDefinitions::MoyenneCoef(const QList<int>& indices) const {
    QStringList coefs;
    // An index outside the list would add a 0 to the mean, which is why Fusionne filters its
    // indices first.
    for (int i : indices)
        coefs << GetCoef(i);
    return calibrer::MoyenneCoefs(coefs);
}

double cDefinitions::Fusionne(QList<int> indices) {
    // The first line in the order given keeps the merged definition.
    QList<int> uniques;
    for (int i : indices)
        if (Valide(i) && !uniques.contains(i))
            uniques << i;
    if (uniques.size() < 2)
        return 0.0;
    // The mean is read through the indices, so it must come before any line is rewritten or
    // removed.
    const double moyenne = MoyenneCoef(uniques);
    const int garde = uniques.first();
    QString ligne = QStringLiteral(" |");
    for (int n = 2; n <= 9; ++n)
        ligne += Cellule(garde, n) + u'|';
    ligne += FloatToStrGeneral(moyenne) + QStringLiteral("||");
    Lignes[garde] = ligne;
    uniques.removeFirst();
    Supprime(uniques);
    Modifie = 1;
    return moyenne;
}

QString cDefinitions::GetCoef(int n) const {
    return Cellule(n, 10);
}

double cDefinitions::GetCoefDbl(int n) const {
    return StrToDouble(GetCoef(n).trimmed(), 0.0);
}

QString cDefinitions::ItemChoix(int n) const {
    return Cellule(n, 1) + QStringLiteral("  ") + Cellule(n, 2) + QStringLiteral("  ");
}
