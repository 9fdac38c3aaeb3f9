#include "rectify/zorv.h"

#include <cmath>

#include "api/vizenta.h"
#include "base/tools.h"

cZorv* Zorv = nullptr;

cZorv::cZorv() { Init(); }

void cZorv::Init() {
    SansSource = 0;
    LastKey = 101;
    etats_.Vide();
    InitEvent();
    CalculOk = false;
    MAJOk = 0;
    Coef = 0;
    Dist = 0;
    iDist = -1;
    DAxe = 0;
    Echelle = 1.0;
    SynchroMode = 0;
    HomoChange = 0;
    ModeAxe = 0;
    SaisieEnCours = 0;
    NoPartiel = 0;
    vzEventsEnable(1);
    Verrou = false;
    Mode = kModeRectangle;
    xminold = yminold = pixold = wold = hold = 0;
    for (int i = 0; i < 5; ++i)
        DistR[i] = 0;
    Sens = 1;
    // The typed points start from the source quadrilateral, which a reset frame does not hold yet.
    for (int i = 0; i < 4; ++i) {
        P4P[i].x = CadS ? CadS->Cadre.GetX(i) : 0.0;
        P4P[i].y = CadS ? CadS->Cadre.GetY(i) : 0.0;
    }
    CoefNul = false;
    // A new photo or drawing starts without a solution: the homographies of the previous one would map its
    // entities, and a calculation that fails on it would keep them as its result.
    Homo.Clear();
    HomoDS.Clear();
}

int cZorv::LigneInfinie() {
    for (cFrameCalage* f : {CadS, CadD}) {
        if (!f)
            continue;
        for (cPline& pl : f->Pl)
            if (pl.hEnt && !pl.GetHidden())
                cFrameCalage::LigneInfinie(pl.hEnt);
    }
    return 0;
}

int cZorv::Lit4Points(const QString cells[4][2]) {
    int errors = 0;
    for (int j = 0; j < 4; ++j) {
        P4P[j].x = StrToDouble(cells[j][0], 9e99);
        P4P[j].y = StrToDouble(cells[j][1], 9e99);
        errors += (P4P[j].x == 9e99) + (P4P[j].y == 9e99);
    }
    return errors;
}
