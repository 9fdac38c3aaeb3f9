// The document follows its calibration elements whatever moved them: a grip, a move or a rotation of the
// view's menu, an undo or a redo of the source drawing. The places of the elements the results stand for
// are kept after every calculation; an element found elsewhere afterwards has moved, and the results follow
// it as after a grip move. A calculation refused on the way says why in an information box.

#include <cmath>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "rectify/drawing_changed.h"
#include "rectify/zorv.h"
#include "base/tools.h"

namespace {

bool Meme(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool MemesCoordonnees(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!Meme(a[i], b[i]))
            return false;
    return true;
}

void Sommets(cPline& pl, int premier, int dernier, std::vector<double>& out) {
    for (int i = premier; i <= dernier; ++i)
        out.insert(out.end(), {pl.GetX(i), pl.GetY(i)});
}

}  // namespace

std::vector<cZorv::cPlaceElement> cZorv::PlacesCalage() const {
    std::vector<cPlaceElement> out;
    if (CadS == nullptr)
        return out;
    cFrameCalage& f = *CadS;
    // What places each element: the quadrilateral's corners, the user's segment of a calibration line
    // (vertices 1-2; the ends 0 and 3 only extend it), the target point, the ends of a distance line.
    if (f.Cadre.hEnt != nullptr) {
        out.push_back({kKeyCadre, {}});
        Sommets(f.Cadre, 0, 3, out.back().coordonnees);
    }
    for (int k = 0; k < 4; ++k)
        if (f.Pl[k].hEnt != nullptr) {
            out.push_back({kKeyLigne1 + k, {}});
            Sommets(f.Pl[k], 1, 2, out.back().coordonnees);
        }
    if (f.PCible.hEnt != nullptr)
        out.push_back({kKeyCible, {f.PCible.GetX(), f.PCible.GetY()}});
    for (int i = 0; i < 5; ++i)
        if (f.PlDistR[i].hEnt != nullptr) {
            out.push_back({kKeyDist1 + i, {}});
            Sommets(f.PlDistR[i], 0, 1, out.back().coordonnees);
        }
    return out;
}

void cZorv::NoteCalage() { calageVu_ = PlacesCalage(); }

std::vector<int> cZorv::SuitCalage() {
    std::vector<int> deplaces;
    for (const cPlaceElement& e : PlacesCalage()) {
        const cPlaceElement* vu = nullptr;
        for (const cPlaceElement& v : calageVu_)
            if (v.cle == e.cle)
                vu = &v;
        if (vu == nullptr || !MemesCoordonnees(vu->coordonnees, e.coordonnees))
            deplaces.push_back(e.cle);
    }
    if (!deplaces.empty())
        SuitElements(deplaces);
    return deplaces;
}

void cZorv::SuitElements(const std::vector<int>& cles) {
    if (CadS == nullptr || CadD == nullptr)
        return;
    // What follows is worked out from the elements: none of it is a step of the user's to undo, so that
    // an undo takes back the move itself, and an undo or a redo never loses the steps after it.
    const cSansAnnulation sans(CadS->hDrw);
    bool calcul = false, solution = false;
    for (int cle : cles) {
        if (cle >= kKeyLigne1 && cle < kKeyLigne1 + 4)
            cFrameCalage::LigneInfinie(CadS->Pl[cle - kKeyLigne1].hEnt);
        // The elements the orientation rests on, and the measured distance lines.
        if (cle < 20 || (cle >= kKeyDist1 && cle < kKeyDist1 + 5))
            calcul = true;
        // The elements the scale rests on: the measured line, or the target point when the distance
        // entered is the camera's.
        if (cle == kKeyDist1 || (cle == kKeyCible && ModeAxe != 0))
            solution = true;
    }
    if (calcul && AutoDraw != 0) {
        Calcul();  // the solution and its scale with it
    } else if (solution) {
        if (const QString echec = Solution(); !echec.isEmpty())
            Info(echec);  // a refused scale says why, as a refused calculation does
    }
    CalculCadreDest();
    if (CadD != nullptr)
        CadD->Redessine();
    NoteCalage();
}
