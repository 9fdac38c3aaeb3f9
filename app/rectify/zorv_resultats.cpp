// The results text of a calibration and the information summary of the palette.

#include <cmath>
#include <iterator>
#include <vector>

#include "rectify/geometry.h"
#include "rectify/zorv.h"
#include "base/cent_entity.h"
#include "base/tools.h"

namespace zorv_resultats_detail {

const char16_t* const kTitres[] = {
    u"MODE RECTANGLE\n \n",
    u"MODE PARALLELES\n \n",
    u"MODE PARALLELES / RECTANGLE\n \n",
    u"MODE ANGLE DROIT\n \n",
    u"MODE HORIZONTALE & VERTICALE\n \n",
    u"MODE par 4 POINTS\n \n",
    u"DISTANCES MULTIPLES\n \n",
};

// The number of distance lines a mode-6 calibration uses.
constexpr int kLignesDistance = 5;

// A vertex of a polyline as a plane point.
struct Sommet {
    double x = 0, y = 0;
};

// The vertices of a polyline, none without an entity (a null handle addresses the engine's global
// properties, never an entity).
std::vector<Sommet> Sommets(cPline& pl) {
    std::vector<Sommet> out;
    if (!pl.hEnt)
        return out;
    const int n = pl.GetNVers();
    for (int i = 0; i < n; ++i)
        out.push_back({pl.GetX(i), pl.GetY(i)});
    return out;
}

// One line per vertex: the two coordinates with three decimals, two blanks between them.
QString LignesSommets(const std::vector<Sommet>& sommets) {
    QString s;
    for (const Sommet& v : sommets)
        s += FormatNombre(QStringLiteral("0.000"), v.x) + QStringLiteral("  ") +
             FormatNombre(QStringLiteral("0.000"), v.y) + QStringLiteral(" \n");
    return s;
}

double Longueur(cPline& pl) { return pl.hEnt ? pl.GetLongueur() : 0.0; }

}  // namespace zorv_resultats_detail

QString cZorv::Resultats() {
    using namespace zorv_resultats_detail;
    auto FD = [this](double v) { return FormatNombre(FormatDist, v); };
    auto FA = [this](double v) { return FormatNombre(FormatAngle, v); };

    QString s;
    if (Verrou)
        s += QStringLiteral("CALCUL VERROUILLE\n\n");
    if (Mode >= 0 && Mode < static_cast<int>(std::size(kTitres)))
        s += QString::fromUtf16(kTitres[Mode]);
    s += QStringLiteral("Echelle U/Pixel : ") + FormatNombre(QStringLiteral("0.000000"), Echelle) + u'\n';
    if (!DistOk)
        s += QStringLiteral("Echelle non définie, résultats en pixels \n");
    // The status bar shows the head of the text on one line.
    const QString statut = QrnRemplaceCar(s, QStringLiteral("\n"), QStringLiteral(" "));
    s += QStringLiteral(" \n");

    // The two quadrilaterals the homographies stand on, once solved: after a calculation that failed they
    // are still those of the result in place, whatever calibration elements were moved since. Without a
    // solution (or without the source), the quadrilaterals as drawn. Missing vertices count as the origin.
    std::vector<Sommet> source = CadS ? Sommets(CadS->Cadre) : std::vector<Sommet>{};
    std::vector<Sommet> redresse = CadD ? Sommets(CadD->Cadre) : std::vector<Sommet>{};
    if (Homo.Resolu != 0 && SansSource == 0) {
        source.assign(4, Sommet{});
        redresse.assign(4, Sommet{});
        for (int i = 0; i < 4; ++i) {
            source[i] = {Homo.Mt[i][2], Homo.Mt[i][3]};
            redresse[i] = {Homo.Mt[i][0], Homo.Mt[i][1]};
        }
    }
    Sommet V[4];
    for (size_t i = 0; i < 4 && i < redresse.size(); ++i)
        V[i] = redresse[i];
    auto ecart = [&V](int i, int j) { return Distance(V[j].x - V[i].x, V[j].y - V[i].y); };
    auto distLigne = [&V](int pt, int a, int b) {
        return DistToLine3D(V[pt].x, V[pt].y, 0, V[a].x, V[a].y, 0, V[b].x, V[b].y, 0);
    };

    if (Mode == kModeRectangle || Mode == kModeParallelesRectangle || Mode == kModeQuatrePoints) {
        s += QStringLiteral("Cadre Source\n");
        s += LignesSommets(source);
        s += QStringLiteral(" \n");
        s += QStringLiteral("Cadre résultats\n");
        s += LignesSommets(redresse);
        s += QStringLiteral("Ecarts\n");
        s += QStringLiteral("0-1: ") + FD(ecart(0, 1)) + QStringLiteral(" \n");
        s += QStringLiteral("2-3: ") + FD(ecart(2, 3)) + QStringLiteral(" \n");
        s += QStringLiteral("Ecart à l'Echelle : ") + FD(ecart(2, 3) - ecart(0, 1)) + QStringLiteral("\n \n");
        s += QStringLiteral("1-2: ") + FD(ecart(1, 2)) + QStringLiteral(" \n");
        s += QStringLiteral("0-3: ") + FD(ecart(0, 3)) + QStringLiteral(" \n");
        s += QStringLiteral("Ecart à l'Echelle : ") + FD(ecart(0, 3) - ecart(1, 2)) + QStringLiteral("\n \n");
    }
    if (Mode == kModeParalleles) {
        double d1 = distLigne(0, 2, 3), d2 = distLigne(1, 2, 3);
        s += QStringLiteral("Distances entre parallèles 0-1 et 2-3\n");
        s += QStringLiteral("Pt 1 ") + FD(d1) + u'\n';
        s += QStringLiteral("Pt 2 ") + FD(d2) + u'\n';
        s += QStringLiteral("Ecart à l'Echelle : ") + FD(d2 - d1) + u'\n';
        d1 = distLigne(0, 2, 1);
        d2 = distLigne(3, 2, 1);
        s += QStringLiteral("Distances entre parallèles 0-2 et 1-3\n");
        s += QStringLiteral("Pt 1 ") + FD(d1) + u'\n';
        s += QStringLiteral("Pt 3 ") + FD(d2) + QStringLiteral(" => ") + FD(d2 - d1) + u'\n';
        s += QStringLiteral("Ecart à l'Echelle : ") + FD(d2 - d1) + u'\n';
    }
    if (Mode == kModeAngleDroit || Mode == kModeHorizontaleVerticale) {
        const double g1 = Gisement(V[3].x - V[0].x, V[3].y - V[0].y);
        const double g2 = Gisement(V[1].x - V[0].x, V[1].y - V[0].y);
        s += QStringLiteral("Gisements (grades)\n \n");
        s += QStringLiteral("0-3 ") + FA(g1) + u'\n';
        // The difference of the bearings is written with the distance picture.
        s += QStringLiteral("0-1 ") + FA(g2) + QStringLiteral(" => ") + FD(g2 - g1) + QStringLiteral("\n \n");
        s += QStringLiteral("Angle des 2 droites : ") + FA(std::fmod(std::fabs(g2 - g1) + 400.0, 400.0)) +
             QStringLiteral("\n \n");
    }
    if (Mode != kModeQuatrePoints) {
        s += QStringLiteral("Angles de rotation (grades)\n");
        s += QStringLiteral("AX = ") + FA(AX) + u'\n';
        s += QStringLiteral("AY = ") + FA(AY) + u'\n';
        s += QStringLiteral("AZ = ") + FA(AZ) + u'\n';
    }
    for (int i = 0; i < kLignesDistance; ++i) {
        const bool mesuree = DistR[i] != 0;
        if (CadD && CadD->PlDistR[i].hEnt)
            CadD->PlDistR[i].SetHidden(mesuree ? 0 : 1);
        if (!mesuree)
            continue;
        s += QStringLiteral("\nLigne ") + QString::number(i + 1) + u'\n';
        s += QStringLiteral("Longueur source : ") + FD(CadS ? Longueur(CadS->PlDistR[i]) : 0.0) +
             QStringLiteral(" Pix\n");
        s += QStringLiteral("Dist mesurée : ") + FD(DistR[i]) + QStringLiteral(" U\n");
        s += QStringLiteral("Dist calculée : ") + FD(CadD ? Longueur(CadD->PlDistR[i]) : 0.0) +
             QStringLiteral(" U\n");
    }

    if (Vue) {
        // The memo takes the lines up to the first empty one.
        QStringList lignes;
        for (const QString& ligne : s.split(u'\n')) {
            if (ligne.isEmpty())
                break;
            lignes << ligne;
        }
        Vue->AfficheResultats(statut, lignes);
    }
    return s;
}

QString cZorv::EnteteSansEchelle() const {
    using namespace zorv_resultats_detail;
    QString s;
    if (Mode >= 0 && Mode < static_cast<int>(std::size(kTitres)))
        s = QString::fromUtf16(kTitres[Mode]).trimmed() + QStringLiteral("   ");
    return s + QStringLiteral("Echelle : -");
}

bool cZorv::EchelleEnVigueur() const { return CalculOk || SansSource != 0 || SansPhoto(); }

void cZorv::InfoComplete(QStringList& Sl) {
    Sl.clear();
    if (Vue)
        Sl << Vue->LignesImage();
    Sl << QString();
    Sl << QStringLiteral("Coef : ") + FormatNombre(QStringLiteral("0.00000"), Coef);
    if (CoefNul)
        Sl << QStringLiteral("Coefficient arbitraire !");
    Sl << QString();
    Sl << (ModeAxe != 0 ? QStringLiteral("Distance depuis l'appareil") : QStringLiteral("Distance sur le plan"));
    Sl << FormatNombre(FormatDist, Dist);
    Sl << QString();
    Sl << (EchelleEnVigueur() ? QStringLiteral("Echelle : ") + FormatNombre(QStringLiteral("0.00000"), Echelle) +
                                    QStringLiteral(" U/Pixel")
                              : QStringLiteral("Echelle : -"));
}
