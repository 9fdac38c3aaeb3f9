// The calibration calculation chain: from the calibration elements on the photo to the orientation of the
// photographed plane, the quadrilateral as it lies on that plane, the scale, the rectified quadrilateral and
// the two homographies between the source and the rectified drawing.

#include <algorithm>
#include <cmath>

#include "rectify/quaternion.h"
#include "rectify/zorv.h"
#include "base/tools.h"

namespace {

// The plane through the origin turned by the angles (grades).
gPlan PlanTourne(double Xa, double Ya, double Za) {
    const cQuaternion q = cQuaternion().AnglesGrades(Xa, Ya, Za);
    double x1, y1, z1, x2, y2, z2;
    q.Rotation(1000, 0, 0, x1, y1, z1);
    q.Rotation(0, 1000, 0, x2, y2, z2);
    gPlan plan;
    plan.Affecte(0, 0, 0, x1, y1, z1, x2, y2, z2);
    return plan;
}

}  // namespace

// ---- the whole calculation ----

// Nothing to calculate on while the frames hold no calibration elements (no photo was opened yet).
bool cZorv::SansPhoto() const {
    return !CadS || !CadD || !CadS->Cadre.hEnt || !CadD->Cadre.hEnt;
}

QString cZorv::Calcul() {
    if (SansSource || SansPhoto())
        return QString();
    QString echec;
    {
        cResultatCalcul avant;
        SauveResultat(avant);
        echec = CalculeSolution();
        if (!echec.isEmpty())
            RestaureResultat(avant);
    }
    Homo.Active();
    DernierEchec = echec;
    // The results stand for the elements as they are now, or refused them as they are now.
    NoteCalage();
    if (echec.isEmpty()) {
        CalculOk = true;
        return Resultats();
    }
    if (EstRappel(echec)) {
        // What is still to be entered: a reminder in the status line and the results, not a box at each
        // step (the mode is chosen before its points or distances are entered).
        if (Vue)
            Vue->AfficheResultats(echec.trimmed(), {echec.trimmed()});
    } else {
        // With no result in force (a drawing opened with a calibration refused) no scale is shown: the one
        // of the record or of the previous document stands for nothing.
        if (!EchelleEnVigueur() && Vue)
            Vue->AfficheResultats(EnteteSansEchelle(), {EnteteSansEchelle(), echec.trimmed()});
        if (EchecsTus == 0)
            Info(echec);
    }
    return echec;
}

QString cZorv::CalculeSolution() {
    double Ecart = 9e99;
    AX = AY = AZ = 0;
    if (Vue)
        Vue->TraceEfface();

    nbDist = 0;
    for (int i = 0; i < 5; ++i)
        if (DistR[i] != 0)
            ++nbDist;
    if (Mode == kModeDistancesMultiples && nbDist < 2)
        return MessageDeuxDistances();

    if (Mode == kModeQuatrePoints) {
        if (const QString s = ControleQuadrilateres(); !s.isEmpty())
            return s;
        for (int i = 0; i < 4; ++i) {
            pr[i].x = P4P[i].x;
            pr[i].y = P4P[i].y;
        }
    } else {
        if (const QString s = AppliqueMode(); !s.isEmpty())
            return s;
        // The camera must stand in front of the photo.
        if (!(Dcc < 0) || !std::isfinite(Dcc))
            return MessageCoefficient();
        if (const QString s = ControleQuadrilateres(); !s.isEmpty())
            return s;
        for (int i = 0; i < 4; ++i) {
            p[i].x = CadS->Cadre.GetX(i);
            p[i].y = CadS->Cadre.GetY(i);
            p[i].z = CadS->Cadre.GetZ(i);
            pr[i].x = pr[i].y = pr[i].z = 0;
        }

        // Coarse-to-fine grid search over the two angles: a first pass over ±70 grades in steps of 1, then
        // passes of ±2 old steps around the best pair with half the step, down to a step of 2^-24.
        double Pas = 1, Delta = 140;
        AX = AY = -70;
        double AX0 = 0, AY0 = 0;
        bool garde = false;
        double rx = 0, ry = 0;
        for (;;) {
            const double Ecart1 = Ajuste(AX, AY, Delta, Pas);
            if (Ecart1 < 1e-5) {
                rx = AX;
                ry = AY;
                break;
            }
            if (Pas < 1e-7) {
                // The residual of this last pass is not compared: the best pair of the earlier passes
                // stands, or this pass's when no pass ever found a residual.
                rx = garde ? AX0 : AX;
                ry = garde ? AY0 : AY;
                break;
            }
            if (Ecart1 <= Ecart) {
                Ecart = Ecart1;
                AX0 = AX;
                AY0 = AY;
                garde = true;
            }
            AX -= 2 * Pas;
            AY -= 2 * Pas;
            Delta = 4 * Pas;
            Pas /= 2;
            if (Vue)
                Vue->TraceAjoute(FloatToStrPoint(AX, 4) + QStringLiteral("  ") + FloatToStrPoint(AY, 4) +
                                 QStringLiteral(" ") + FloatToStrPoint(Pas, 5));
        }
        if (const QString s = ControleRecherche(rx, ry); !s.isEmpty())
            return s;
        AX = rx;
        AY = ry;
        Projete(AX, AY, AZ);
        // Back into the plane's own coordinates with the exact inverse of the rotation that turned it.
        const cQuaternion q1 = cQuaternion().AnglesGradesInverse(AX, AY, AZ);
        for (gPoint& pt : pr)
            q1.Rotation(pt.x, pt.y, pt.z, pt.x, pt.y, pt.z);
    }
    return PoseSolution();
}

double cZorv::Ajuste(double AXmin, double AYmin, double Delta, double Pas) {
    double Ecart = 9e99;
    AX = AXmin;
    AY = AYmin;
    const int n = static_cast<int>(std::lround(Delta / Pas));
    const bool xDabord = Sens == 1;
    Sens = xDabord ? -1 : 1;
    for (int a = 0; a <= n; ++a) {
        for (int b = 0; b <= n; ++b) {
            const double i = AXmin + (xDabord ? a : b) * Pas;
            const double j = AYmin + (xDabord ? b : a) * Pas;
            const double Test1 = Teste(i, j, AZ);
            if (Test1 < Ecart) {
                Ecart = Test1;
                AX = i;
                AY = j;
            }
        }
    }
    return Ecart;
}

QString cZorv::AppliqueMode() {
    QString s;
    if (!CadS)
        return s;
    cFrameCalage& f = *CadS;
    // Line k (1-4): through vertices 1 and 2 of the source calibration line.
    auto croise = [&](int k1, int k2, double& x, double& y, const QString& message) {
        cPline &a = f.Pl[k1 - 1], &b = f.Pl[k2 - 1];
        double cx = 0, cy = 0;
        const int r = InterDroites(a.GetX(1), a.GetY(1), a.GetX(2), a.GetY(2), b.GetX(1), b.GetY(1), b.GetX(2),
                                   b.GetY(2), cx, cy);
        // Lines that do not cross leave the vertex where it was.
        if (r == kInterParallel || r == kInterNone)
            s += message;
        else {
            x = cx;
            y = cy;
        }
    };
    double vx[4], vy[4];
    for (int i = 0; i < 4; ++i) {
        vx[i] = f.Cadre.GetX(i);
        vy[i] = f.Cadre.GetY(i);
    }
    switch (Mode) {
    case kModeParalleles:
    case kModeParallelesRectangle:
        croise(1, 3, vx[0], vy[0], QStringLiteral(" Les lignes 1 et 3 sont parralleles ou confondues\n"));
        croise(1, 4, vx[1], vy[1], QStringLiteral(" Les lignes 1 et 4 sont parralleles ou confondues\n"));
        croise(2, 4, vx[2], vy[2], QStringLiteral(" Les lignes 2 et 4 sont parralleles ou confondues\n"));
        croise(2, 3, vx[3], vy[3], QStringLiteral(" Les lignes 2 et 3 sont parralleles ou confondues\n"));
        for (int i = 0; i < 4; ++i) {
            f.Cadre.SetX(i, vx[i]);
            f.Cadre.SetY(i, vy[i]);
        }
        f.Cadre.Update();
        return s;
    case kModeAngleDroit:
    case kModeHorizontaleVerticale:
        croise(1, 3, vx[0], vy[0],
               Mode == kModeAngleDroit
                   ? QStringLiteral(" Les lignes 1 et 2 sont parralleles ou confondues\n")
                   : QStringLiteral(" La ligne Verticale est parallele ou confondue à l'horizontale !!\n"));
        vx[1] = f.Pl[0].GetX(2);
        vy[1] = f.Pl[0].GetY(2);
        vx[3] = f.Pl[2].GetX(2);
        vy[3] = f.Pl[2].GetY(2);
        vx[2] = vx[1] + (vx[3] - vx[0]);
        vy[2] = vy[1];
        break;
    case kModeDistancesMultiples: {
        int n = 0;
        for (int i = 0; i < 5 && n < 4; ++i) {
            if (DistR[i] == 0)
                continue;
            for (int v = 0; v < 2 && n < 4; ++v, ++n) {
                vx[n] = f.PlDistR[i].GetX(v);
                vy[n] = f.PlDistR[i].GetY(v);
            }
        }
        // Two measured lines that share an end, or lie on one line, make no quadrilateral a homography
        // can stand on. Any four points of the plane serve once the orientation is found: the square of
        // the photo's inner quarters then does.
        if (n < 4 || !QuatrePointsLibres(vx, vy)) {
            const double x4 = f.GetWPix() / 4, y4 = f.GetHPix() / 4;
            const double qx[4] = {-x4, -x4, x4, x4}, qy[4] = {-y4, y4, y4, -y4};
            for (int i = 0; i < 4; ++i) {
                vx[i] = qx[i];
                vy[i] = qy[i];
            }
        }
        break;
    }
    default:
        return s;  // the quadrilateral as drawn
    }
    // Modes 3, 4 and 6 set the vertices without redrawing the quadrilateral.
    for (int i = 0; i < 4; ++i) {
        f.Cadre.SetX(i, vx[i]);
        f.Cadre.SetY(i, vy[i]);
    }
    return s;
}

void cZorv::Projete(double Xa, double Ya, double Za) {
    const gPlan plan = PlanTourne(Xa, Ya, Za);
    for (int i = 0; i < 4; ++i) {
        const gDroite ray(0, 0, Dcc, p[i].x, p[i].y, p[i].z);
        plan.InterDroite(ray, pr[i]);
    }
}

double cZorv::ProjetePoint(double Xa, double Ya, double Za, double x, double y, gPoint& pt) {
    const gPlan plan = PlanTourne(Xa, Ya, Za);
    const gDroite ray(0, 0, Dcc, x, y, 0);
    if (plan.InterDroite(ray, pt) != kPlanCrossing)
        return 0;
    return Distance3D(pt.x, pt.y, pt.z - Dcc);
}

// ---- the solution ----

void cZorv::PoseCadreRedresse(double echelle) {
    if (!CadD)
        return;
    for (int i = 0; i < 4; ++i) {
        CadD->Cadre.SetX(i, pr[i].x * echelle);
        CadD->Cadre.SetY(i, pr[i].y * echelle);
        CadD->Cadre.SetZ(i, pr[i].z * echelle);
    }
}

QString cZorv::Solution() {
    // The scale is that of the calculation in force: with none (a document whose calibration is refused
    // or not entered yet) there is nothing to scale, and the orientation left by another document must
    // give this one neither a result nor a scale to show.
    if (SansPhoto() || !CalculOk)
        return QString();
    QString echec;
    {
        cResultatCalcul avant;
        SauveResultat(avant);
        echec = PoseSolution();
        if (!echec.isEmpty())
            RestaureResultat(avant);
    }
    Homo.Active();
    // A scale refused is a refusal of the elements as they stand, as a refused calculation is; a scale
    // that stands again lifts it.
    if (!echec.isEmpty())
        DernierEchec = echec;
    else if (DernierEchec == MessageEchelle())
        DernierEchec.clear();
    return echec;
}

QString cZorv::PoseSolution() {
    if (!CadS || !CadD)
        return MessageCadre();
    // The scale is measured through the homography onto the plane coordinates themselves (scale 1), so
    // that it does not depend on the rectified quadrilateral of an earlier solution: one calculation gives
    // the final scale.
    PoseCadreRedresse(1.0);
    InitFlag(true);
    if (Homo.Resolu == 0 || HomoDS.Resolu == 0) {
        const QString s = ControleQuadrilateres();
        return s.isEmpty() ? MessageCadre() : s;
    }
    if (const QString s = ControleHomographies(); !s.isEmpty())
        return s;
    const double echelle = CalculEchelle();
    if (!(echelle > 0) || !std::isfinite(echelle))
        return MessageEchelle();
    Echelle = echelle;
    PoseCadreRedresse(Echelle);
    InitFlag(true);
    // A scale so large or so small that the rectified figure's coordinates overflow or vanish.
    if (Homo.Resolu == 0 || HomoDS.Resolu == 0 || SigneDevant(Homo) == 0)
        return MessageEchelle();
    // The rectified drawing's dimensions follow its scale.
    CadD->TailleCotes(CadS->GetHPix() / kHauteursParPhoto * Echelle);
    CadD->Cadre.Update();
    if (Vue)
        Vue->RedessineRedresse();
    Recadre();
    MappeDistances();
    Resultats();
    HomoChange = 1;
    if (Homo.IsChanged(HomoPrec))
        RecalculTout();
    HomoPrec = Homo;
    HomoDSPrec = HomoDS;
    Homo.Active();
    return QString();
}

void cZorv::InitFlag(bool Value) {
    if (!CadS || !CadD)
        return;
    cPline &s = CadS->Cadre, &d = CadD->Cadre;
    Homo.Source(s.GetX(0), s.GetY(0), s.GetX(1), s.GetY(1), s.GetX(2), s.GetY(2), s.GetX(3), s.GetY(3));
    Homo.Dest(d.GetX(0), d.GetY(0), d.GetX(1), d.GetY(1), d.GetX(2), d.GetY(2), d.GetX(3), d.GetY(3));
    Homo.InitCoef(0);
    FlagHom = Value ? 1 : 0;
    HomoDS.Source(d.GetX(0), d.GetY(0), d.GetX(1), d.GetY(1), d.GetX(2), d.GetY(2), d.GetX(3), d.GetY(3));
    HomoDS.Dest(s.GetX(0), s.GetY(0), s.GetX(1), s.GetY(1), s.GetX(2), s.GetY(2), s.GetX(3), s.GetY(3));
    HomoDS.InitCoef(0);
}

void cZorv::CalculPoint(int mode, double x, double y, gPoint& pt) {
    if (mode == kFrameSource)
        gHomo = &Homo;
    double z = 0;
    HOMOTransCoord(x, y, 0, &pt.x, &pt.y, &z, 0);
}

void cZorv::TransPoint(int mode, double x, double y, double* x0, double* y0) {
    (void)mode;
    *x0 = x;
    *y0 = y;
    (Mode == 1 ? Homo : HomoDS).CalcPt(x, y, x0, y0, 0);
}
