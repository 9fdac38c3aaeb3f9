// Around the calculation chain: the scale from the entered distances, the camera distance, the camera
// coefficient adjustment, the residuals the orientation search minimises, the frame of the rectified
// window and the copy of the calibration elements into the rectified drawing.

#include <algorithm>
#include <cmath>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "rectify/orthophoto.h"
#include "rectify/zorv.h"
#include "base/tools.h"

namespace {

double Dist3(const gPoint& a, const gPoint& b) { return Distance3D(b.x - a.x, b.y - a.y, b.z - a.z); }

}  // namespace

// The lengths are measured through Homo, which Solution points at the plane coordinates at scale 1 before
// it asks for the scale: they are in calculation-space units whatever the previous scale was.
double cZorv::CalculEchelle() {
    if (!CadS || !CadD)
        return 1;
    if (Mode == kModeQuatrePoints) {
        gPoint P1, P2;
        CalculPoint(kFrameSource, CadS->Cadre.GetX(1), CadS->Cadre.GetY(1), P1);
        CalculPoint(kFrameSource, CadS->Cadre.GetX(2), CadS->Cadre.GetY(2), P2);
        const double dp = Dist3(P1, P2);
        const double d1 = Distance(CadD->Cadre.GetX(2) - CadD->Cadre.GetX(1), CadD->Cadre.GetY(2) - CadD->Cadre.GetY(1));
        return dp != 0 && std::isfinite(d1 / dp) ? d1 / dp : 1;
    }
    if (Mode == kModeDistancesMultiples) {
        double somme = 0;
        int n = 0, saisies = 0;
        for (int i = 0; i < 5; ++i) {
            if (DistR[i] == 0)
                continue;
            ++saisies;
            gPoint P0, P1;
            CalculPoint(kFrameSource, CadS->PlDistR[i].GetX(0), CadS->PlDistR[i].GetY(0), P0);
            CalculPoint(kFrameSource, CadS->PlDistR[i].GetX(1), CadS->PlDistR[i].GetY(1), P1);
            const double r = std::fabs(DistR[i] / Dist3(P0, P1));
            if (!std::isfinite(r))
                continue;  // a line of no length on the plane measures nothing
            somme += r;
            ++n;
        }
        // Without a distance entered the scale is 1; entered distances whose lines all have no length
        // give none, and the calculation is refused rather than taking 1 in its place.
        return n ? somme / n : saisies ? 0 : 1;
    }
    if (!DistOk || Dist == 0)
        return 1;
    if (ModeAxe == 0) {
        gPoint P0, P1;
        CalculPoint(kFrameSource, CadS->PlDist.GetX(0), CadS->PlDist.GetY(0), P0);
        CalculPoint(kFrameSource, CadS->PlDist.GetX(1), CadS->PlDist.GetY(1), P1);
        // A distance entered on a line of no length (its ends dropped on one another) gives no scale: the
        // calculation is refused rather than taking 1 in its place.
        const double dp = Dist3(P0, P1);
        return dp != 0 ? std::fabs(Dist / dp) : 0;
    }
    if (Coef == 0)
        return 1;
    return CalculEloignement() / Coef / Coef;
}

double cZorv::CalculEloignement() {
    if (Dist == 0 || !CadS) {
        Dcc1 = 0;
        return Dcc1;
    }
    if (ModeAxe != 0) {
        gPoint P;
        if (ProjetePoint(AX, AY, AZ, CadS->PCible.GetX(), CadS->PCible.GetY(), P) != 0) {
            const double dp = Distance3D(P.x, P.y, P.z - Dcc);
            if (dp != 0)
                Dcc1 = std::fabs(Dcc * Dist / dp);
        }
    } else {
        gPoint P0, P1;
        const double r0 = ProjetePoint(AX, AY, AZ, CadS->PlDist.GetX(0), CadS->PlDist.GetY(0), P0);
        const double r1 = ProjetePoint(AX, AY, AZ, CadS->PlDist.GetX(1), CadS->PlDist.GetY(1), P1);
        if (r0 != 0 && r1 != 0) {
            const double dp = Dist3(P0, P1);
            if (dp != 0)
                Dcc1 = std::fabs(Dist / dp * Coef * Coef);
        }
    }
    return Dcc1;
}

double cZorv::EloignementPoint(double x, double y, gPoint& pt) {
    gHomo = &HomoDS;
    gPoint Q;
    CalculPoint(kFrameRectified, x, y, Q);
    if (ProjetePoint(AX, AY, AZ, Q.x, Q.y, pt) == 0)
        return 0;
    return Distance3D(pt.x, pt.y, pt.z - Dcc) * Echelle;
}

double cZorv::AjusteCoef() {
    if (!CadS)
        return Coef;
    for (int n = 0; n < 100; ++n) {
        const double DccOld = Dcc;
        if (Dist == 0) {
            Info(QStringLiteral("Il faut indiquer une distance sur le plan !"), QString());
            return Coef;
        }
        if (DAxe == 0) {
            Info(QStringLiteral("Indiquez la distance de l'appareil à un point du plan !"), QString());
            return Coef;
        }
        gPoint P;
        CalculPoint(kFrameSource, CadS->PCible.GetX(), CadS->PCible.GetY(), P);
        const double Dp = Distance3D(P.x, P.y, 0);
        const double daxe1 = Distance3D(P.x, P.y, -Dcc);
        gPoint onPlane;
        const double dp1 = ProjetePoint(AX, AY, AZ, CadS->PCible.GetX(), CadS->PCible.GetY(), onPlane);
        const double DAxe1 = std::fabs(DAxe * daxe1 / dp1);
        const double daxe = std::sqrt(DAxe1 * DAxe1 - Dp * Dp);
        const double dcc = -daxe / Echelle;
        // No real camera position for these distances: keep the last coefficient (the calculation already
        // stands for it) and stop.
        if (!std::isfinite(dcc) || dcc >= 0)
            break;
        const double CoefOld = Coef;
        Dcc = dcc;
        Coef = std::sqrt(-Dcc);
        Calcul();
        if (!DernierEchec.isEmpty()) {
            // No result for this coefficient (the calculation said why): the last one stands.
            Dcc = DccOld;
            Coef = CoefOld;
            break;
        }
        if (!(std::fabs(DccOld - Dcc) > 0.01))
            break;
    }
    return Coef;
}

double cZorv::TesteDistances(double AnX, double AnY, double AnZ) {
    if (nbDist < 2 || !CadS)
        return 0;
    double R[5] = {};
    for (int i = 0; i < 5; ++i) {
        if (DistR[i] == 0)
            continue;
        gPoint P0, P1;
        ProjetePoint(AnX, AnY, AnZ, CadS->PlDistR[i].GetX(0), CadS->PlDistR[i].GetY(0), P0);
        ProjetePoint(AnX, AnY, AnZ, CadS->PlDistR[i].GetX(1), CadS->PlDistR[i].GetY(1), P1);
        R[i] = std::fabs(Dist3(P0, P1) / DistR[i]);
    }
    double ecart = 0;
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (DistR[i] != 0 && DistR[j] != 0)
                ecart = std::max(ecart, std::fabs(R[i] - R[j]));
    return ecart;
}

double cZorv::Teste(double Xa, double Ya, double Za) {
    Projete(Xa, Ya, Za);
    const double T = TesteDistances(Xa, Ya, Za);
    const gPoint &p0 = pr[0], &p1 = pr[1], &p2 = pr[2], &p3 = pr[3];
    auto DL = [](const gPoint& a, const gPoint& b, const gPoint& c) {
        return DistToLine3D(a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
    };
    switch (Mode) {
    case kModeRectangle:
    case kModeParallelesRectangle: {
        const double d1 = Dist3(p0, p1), d2 = Dist3(p1, p2), d3 = Dist3(p2, p3), d4 = Dist3(p3, p0);
        const double D01 = Dist3(p0, p2), D02 = Dist3(p1, p3);
        const double E1 = std::fabs(D02 - std::sqrt(d1 * d1 + d4 * d4));
        const double E2 = std::fabs(D01 - std::sqrt(d3 * d3 + d4 * d4));
        const double E3 = std::fabs(D01 - std::sqrt(d1 * d1 + d2 * d2));
        const double E4 = std::fabs(D02 - std::sqrt(d2 * d2 + d3 * d3));
        return std::max({T, E1, E2, E3, E4});
    }
    case kModeParalleles: {
        const double d1 = DL(p0, p2, p3), d2 = DL(p1, p2, p3), d3 = DL(p0, p2, p1), d4 = DL(p2, p0, p3);
        return std::max({T, std::fabs(d2 - d1), std::fabs(d3 - d4)});
    }
    case kModeAngleDroit:
    case kModeHorizontaleVerticale: {
        const double d1 = Dist3(p0, p1), d2 = Dist3(p0, p3), d3 = Dist3(p1, p3);
        return std::max(T, std::fabs(d3 * d3 - (d1 * d1 + d2 * d2)));
    }
    default:
        return T;
    }
}

void cZorv::Recadre() {
    if (!CadS || !CadD)
        return;
    const double a = (CadS->GetWPix() / 2) * 1.2, b = (CadS->GetHPix() / 2) * 1.2;
    // Corners beyond the plane's horizon have no image: the frame is made of the others.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const bool any = EtendueImage(Homo, a, b, x1, y1, x2, y2);
    Homo.Active();
    if (!any)
        return;
    if (CadD->hRect) {
        vzPropPutFloat(CadD->hRect, vzapi::VZ_PROP_RECT_XCEN, (x1 + x2) / 2);
        vzPropPutFloat(CadD->hRect, vzapi::VZ_PROP_RECT_YCEN, (y1 + y2) / 2);
        vzPropPutFloat(CadD->hRect, vzapi::VZ_PROP_RECT_WIDTH, x2 - x1);
        vzPropPutFloat(CadD->hRect, vzapi::VZ_PROP_RECT_HEIGHT, y2 - y1);
    }
    if (Vue)
        Vue->ZoomRedresse(x1, y1, x2, y2);
}

void cZorv::CalculCadreDest() {
    if (!CadS || !CadD)
        return;
    if (Mode == kModeQuatrePoints && ControleQuadrilateres().isEmpty()) {
        // The moved quadrilateral onto the typed points, unless they fix no usable homography together:
        // the result in place then stays.
        {
            cResultatCalcul avant;
            SauveResultat(avant);
            for (int i = 0; i < 4; ++i) {
                CadD->Cadre.SetX(i, P4P[i].x);
                CadD->Cadre.SetY(i, P4P[i].y);
            }
            InitFlag(true);
            if (Homo.Resolu == 0 || HomoDS.Resolu == 0 || !ControleHomographies().isEmpty())
                RestaureResultat(avant);
            else
                HomoChange = 1;
        }
        Homo.Active();
    }
    double x, y;
    if (Homo.CalcPt(CadS->PCible.GetX(), CadS->PCible.GetY(), &x, &y, 0)) {
        CadD->PCible.SetX(x);
        CadD->PCible.SetY(y);
        CadD->PCible.Update();
    }
    MappePline(CadS->PlDist, CadD->PlDist);
    MappePline(CadS->Cadre, CadD->Cadre);
    for (int k = 0; k < 4; ++k)
        MappePline(CadS->Pl[k], CadD->Pl[k]);
    MappeDistances();
}

void cZorv::MappePline(cPline& src, cPline& dst) {
    const int n = src.GetNVers();
    for (int i = 0; i < n; ++i) {
        double x, y;
        if (Homo.CalcPt(src.GetX(i), src.GetY(i), &x, &y, 0)) {
            dst.SetX(i, x);
            dst.SetY(i, y);
        }
    }
    dst.Update();
}

// The measured lines in the rectified drawing, where the results text reads their calculated lengths.
void cZorv::MappeDistances() {
    if (!CadS || !CadD)
        return;
    for (int k = 0; k < 5; ++k)
        MappePline(CadS->PlDistR[k], CadD->PlDistR[k]);
}
