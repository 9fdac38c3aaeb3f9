// The checks that keep a calculation that cannot stand from being shown as a result: the coefficient of the
// camera, the end of the orientation search, the calibration points in front of the camera, the homography
// the solution rests on and the scale. A calculation that fails one of them puts back the previous result
// and says why.

#include <algorithm>
#include <cmath>

#include "rectify/zorv.h"

namespace zorv_controle {

// The search's first pass scans this many grades each side of the unturned plane.
constexpr double kFenetre = 70.0;
// The largest residual, as a fraction of the calibration figure's size, that still counts as a solution.
// The search gives the best compromise when the figure fits no orientation exactly (points placed by hand,
// a camera coefficient that is not the camera's: up to about a tenth, and the results show the deviations);
// a figure that no orientation can give at all (crossed sides, points on one line) ends far above it.
constexpr double kEcartRelatifMax = 0.2;

}  // namespace zorv_controle

// ---- messages ----

QString cZorv::MessageCoefficient() {
    return QStringLiteral("Le coefficient de l'appareil doit être un nombre positif !\n");
}
QString cZorv::MessageDeuxDistances() {
    return QStringLiteral("Il faut au moins deux distances mesurées pour le mode Distances multiples.\n");
}
QString cZorv::MessageRecherche() {
    return QStringLiteral(
        "Aucune orientation du plan ne répond au mode de calage : vérifiez les éléments de calage et le "
        "coefficient de l'appareil !\n");
}
QString cZorv::MessageHorizon() {
    return QStringLiteral(
        "Les points de calage ne sont pas tous devant l'appareil, du même côté de l'horizon du plan : le calage "
        "est impossible !\n");
}
QString cZorv::MessageCadre() {
    return QStringLiteral(
        "Trois sommets du cadre de calage sont alignés ou confondus : le calage est impossible !\n");
}
QString cZorv::MessageCadreCroise() {
    return QStringLiteral("Les côtés du cadre de calage se croisent : le calage est impossible !\n");
}
QString cZorv::MessagePointsNonSaisis() {
    return QStringLiteral("Les coordonnées réelles des 4 points de calage ne sont pas saisies !\n");
}
QString cZorv::MessagePointsAlignes() {
    return QStringLiteral(
        "Trois des 4 points XY saisis sont alignés ou confondus : le calage est impossible !\n");
}
QString cZorv::MessageEchelle() {
    return QStringLiteral(
        "L'échelle tirée des distances saisies est inutilisable : vérifiez les distances mesurées !\n");
}

bool cZorv::EstRappel(const QString& echec) {
    return echec == MessageDeuxDistances() || echec == MessagePointsNonSaisis();
}

QString cZorv::ElementACorriger(const QString& echec) const {
    // The elements the mode builds its quadrilateral from.
    auto figure = [this] {
        switch (Mode) {
        case kModeParalleles:
        case kModeParallelesRectangle:
        case kModeAngleDroit:
        case kModeHorizontaleVerticale: return QStringLiteral("les lignes de calage");
        case kModeQuatrePoints: return QStringLiteral("le cadre de calage ou les 4 points XY saisis");
        case kModeDistancesMultiples: return QStringLiteral("les lignes de distance mesurée");
        default: return QStringLiteral("le cadre de calage");
        }
    };
    if (echec == MessageEchelle()) {
        if (Mode == kModeDistancesMultiples)
            return QStringLiteral("les lignes de distance mesurée");
        if (Mode == kModeQuatrePoints)
            return QStringLiteral("le cadre de calage ou les 4 points XY saisis");
        if (ModeAxe != 0)
            return QStringLiteral("la distance de l'appareil au point visé");
        return QStringLiteral("la ligne de distance mesurée");
    }
    if (echec == MessageCoefficient())
        return QStringLiteral("le coefficient de l'appareil");
    if (echec == MessagePointsNonSaisis() || echec == MessagePointsAlignes())
        return QStringLiteral("les 4 points XY saisis");
    if (echec == MessageDeuxDistances())
        return QStringLiteral("les distances mesurées");
    return figure();
}

QString cZorv::CalageRefuse() const {
    if (SansSource != 0 || SansPhoto())
        return QString();
    // The last calculation refused the elements as they stood (a scale refused alone counts too).
    if (!DernierEchec.isEmpty())
        return EstRappel(DernierEchec) ? QString() : DernierEchec;
    // Elements moved since without a calculation (automatic calculation off): what can be told without
    // calculating, the quadrilateral and the measured lines.
    if (const QString s = ControleQuadrilateres(); !s.isEmpty())
        return EstRappel(s) ? QString() : s;
    auto nulle = [](cPline& pl) {
        return pl.hEnt != nullptr && pl.GetX(0) == pl.GetX(1) && pl.GetY(0) == pl.GetY(1);
    };
    if (Mode == kModeDistancesMultiples) {
        bool mesuree = false, utile = false;
        for (int i = 0; i < 5; ++i)
            if (DistR[i] != 0) {
                mesuree = true;
                utile = utile || !nulle(CadS->PlDistR[i]);
            }
        return mesuree && !utile ? MessageEchelle() : QString();
    }
    if (Mode != kModeQuatrePoints && ModeAxe == 0 && DistOk && Dist != 0 && nulle(CadS->PlDist))
        return MessageEchelle();
    return QString();
}

QString cZorv::MessageCalageRefuse(const QString& echec, bool ouverture) const {
    const QString raison = echec.trimmed();
    const QString element = ElementACorriger(echec);
    if (ouverture)
        return raison + QStringLiteral("\n\nLe dessin s'ouvre sans son image redressée. Corrigez ") + element +
               QStringLiteral(" sur la page CALAGE : l'image redressée sera recalculée.");
    return QStringLiteral("Le calage de ce dessin est refusé :\n") + raison +
           QStringLiteral("\n\nLe dessin sera enregistré tel quel, mais il se rouvrira sans son image redressée tant "
                          "que ce calage n'aura pas été corrigé.\nÉlément à corriger : ") +
           element + u'.';
}

// ---- the previous result ----

void cZorv::SauveResultat(cResultatCalcul& r) const {
    r.AX = AX;
    r.AY = AY;
    r.AZ = AZ;
    r.Echelle = Echelle;
    r.Dcc1 = Dcc1;
    for (int i = 0; i < 4; ++i) {
        r.p[i] = p[i];
        r.pr[i] = pr[i];
    }
    r.Homo = Homo;
    r.HomoDS = HomoDS;
    r.cadre = CadD != nullptr && CadD->Cadre.hEnt != nullptr;
    for (int i = 0; i < 4 && r.cadre; ++i) {
        r.vx[i] = CadD->Cadre.GetX(i);
        r.vy[i] = CadD->Cadre.GetY(i);
        r.vz[i] = CadD->Cadre.GetZ(i);
    }
}

void cZorv::RestaureResultat(const cResultatCalcul& r) {
    AX = r.AX;
    AY = r.AY;
    AZ = r.AZ;
    Echelle = r.Echelle;
    Dcc1 = r.Dcc1;
    for (int i = 0; i < 4; ++i) {
        p[i] = r.p[i];
        pr[i] = r.pr[i];
    }
    Homo = r.Homo;
    HomoDS = r.HomoDS;
    for (int i = 0; i < 4 && r.cadre && CadD; ++i) {
        CadD->Cadre.SetX(i, r.vx[i]);
        CadD->Cadre.SetY(i, r.vy[i]);
        CadD->Cadre.SetZ(i, r.vz[i]);
    }
    Homo.Active();
}

// ---- the checks ----

QString cZorv::ControleRecherche(double Xa, double Ya) {
    using namespace zorv_controle;
    // The pair can leave the first pass's window only by the refining passes, which follow a residual that
    // still falls at the window's edge: the solution, if any, lies outside what was searched.
    const double marge = 1e-9;
    if (!(std::fabs(Xa) <= kFenetre + marge) || !(std::fabs(Ya) <= kFenetre + marge))
        return MessageRecherche();
    // Every calibration point must lie in front of the camera at the angles found: its ray meets the plane
    // beyond the camera, not behind it.
    for (const gPoint& q : p) {
        gPoint surPlan;
        if (ProjetePoint(Xa, Ya, AZ, q.x, q.y, surPlan) == 0 || !(surPlan.z > Dcc))
            return MessageHorizon();
    }
    const double ecart = Teste(Xa, Ya, AZ);  // also projects the figure at these angles into pr
    // The residual of the mode against the size of the figure on the plane: the residual is a length in
    // modes 0-2, a squared length in modes 3 and 4 and a spread of ratios of lengths in mode 6.
    double taille = 0;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            taille = std::max(taille, Distance3D(pr[b].x - pr[a].x, pr[b].y - pr[a].y, pr[b].z - pr[a].z));
    double reference = taille;
    if (Mode == kModeAngleDroit || Mode == kModeHorizontaleVerticale) {
        reference = taille * taille;
    } else if (Mode == kModeDistancesMultiples) {
        reference = 0;
        for (int i = 0; i < 5 && CadS; ++i) {
            if (DistR[i] == 0)
                continue;
            gPoint P0, P1;
            ProjetePoint(Xa, Ya, AZ, CadS->PlDistR[i].GetX(0), CadS->PlDistR[i].GetY(0), P0);
            ProjetePoint(Xa, Ya, AZ, CadS->PlDistR[i].GetX(1), CadS->PlDistR[i].GetY(1), P1);
            reference = std::max(reference, std::fabs(Distance3D(P1.x - P0.x, P1.y - P0.y, P1.z - P0.z) / DistR[i]));
        }
    }
    if (!(ecart <= kEcartRelatifMax * reference))
        return MessageRecherche();
    return QString();
}

QString cZorv::ControleHomographies() const {
    if (Homo.Resolu == 0 || HomoDS.Resolu == 0)
        return QString();  // the caller names the points that fix none
    if (SigneDevant(Homo) == 0)
        return MessageHorizon();
    return QString();
}

QString cZorv::ControleQuadrilateres() const {
    if (!CadS || !CadD)
        return MessageCadre();
    double sx[4], sy[4];
    for (int i = 0; i < 4; ++i) {
        sx[i] = CadS->Cadre.GetX(i);
        sy[i] = CadS->Cadre.GetY(i);
    }
    if (!QuatrePointsLibres(sx, sy))
        return MessageCadre();
    // In the modes of a rectangle or of parallels the quadrilateral is the picture of a parallelogram of
    // the plane, which has no crossing sides: a calibration point dragged across a side gives a figure
    // that the search would only force into a crossed result.
    if ((Mode == kModeRectangle || Mode == kModeParalleles || Mode == kModeParallelesRectangle) &&
        QuadrilatereCroise(sx, sy))
        return MessageCadreCroise();
    if (Mode == kModeQuatrePoints) {
        double dx[4], dy[4];
        bool saisis = false;
        for (int i = 0; i < 4; ++i) {
            dx[i] = P4P[i].x;
            dy[i] = P4P[i].y;
            // Four points still at the origin were never typed; a cell that was not a number holds 9e99.
            if (!std::isfinite(dx[i]) || !std::isfinite(dy[i]) || std::fabs(dx[i]) >= 9e99 || std::fabs(dy[i]) >= 9e99)
                return MessagePointsNonSaisis();
            saisis = saisis || dx[i] != 0 || dy[i] != 0;
        }
        if (!saisis)
            return MessagePointsNonSaisis();
        if (!QuatrePointsLibres(dx, dy))
            return MessagePointsAlignes();
    }
    return QString();
}
