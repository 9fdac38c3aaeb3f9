/*
 * Remembers, for each pair key, the state the two entities stand in and, for each side, a stack of
 * steps done and one of steps undone. PointsPlaces reads an entity into a flat x, y list, a state
 * joins both lists with a calibration, and PosePoints writes a list back. Note replaces the
 * current state without a step, NoteEdition records one, and Reprend moves a step between the
 * stacks but leaves the current state for Note to set. States are constant and shared, so steps
 * and current state can point to the same one.
 */
#include "rectify/twin_states.h"

#include <algorithm>
#include <iterator>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "rectify/homography.h"

using namespace vzapi;

namespace {

// The pairs of float properties that place an entity of each mirrored type other than the polyline.
std::vector<std::pair<int, int>> ProprietesPoints(int type) {
    // Reading and writing both follow this order, so a list from PointsPlaces fits PosePoints. A
    // type not listed has no points: it reads as an empty list and is left alone when written.
    switch (type) {
    case VZ_ENT_TEXT:
        return {{VZ_PROP_TEXT_POSX, VZ_PROP_TEXT_POSY}};
    case VZ_ENT_DIMALI:
        return {{VZ_PROP_DIMALI_DP1X, VZ_PROP_DIMALI_DP1Y},
                {VZ_PROP_DIMALI_DP2X, VZ_PROP_DIMALI_DP2Y},
                {VZ_PROP_DIMALI_TPX, VZ_PROP_DIMALI_TPY}};
    case VZ_ENT_LEADER:
        return {{VZ_PROP_LDR_TPX, VZ_PROP_LDR_TPY}, {VZ_PROP_LDR_P0X, VZ_PROP_LDR_P0Y}};
    default:
        return {};
    }
}

}  // namespace

cCalagePaire cCalagePaire::De(const gHomographie& homo, const gHomographie& homoDS) {
    cCalagePaire c;
    std::copy(std::begin(homo.Mr), std::end(homo.Mr), c.coef.begin());
    // homo fills coefficients 0 to 7 and homoDS 8 to 15, so swapping the two gives a calibration
    // that compares as different.
    std::copy(std::begin(homoDS.Mr), std::end(homoDS.Mr), c.coef.begin() + 8);
    return c;
}

const cEtatPaire* cEtatsPaires::Actuel(int key) const {
    const auto it = paires_.find(key);
    // The pointer does not keep the state alive: a later Note, NoteEdition or Vide on the pair may
    // free it.
    return it != paires_.end() ? it->second.actuel.get() : nullptr;
}

const cEtatPaire* cEtatsPaires::Trouve(int key, int cote, const std::vector<double>& points,
                                       const cCalagePaire& calage) const {
    const auto it = paires_.find(key);
    if (it == paires_.end())
        return nullptr;
    // The comparison is exact, without tolerance: points recomputed with another rounding do not
    // match.
    const auto tient = [&](const std::shared_ptr<const cEtatPaire>& e) {
        return e != nullptr && e->calage == calage && e->cote[cote] == points;
    };
    const cPaire& p = it->second;
    if (tient(p.actuel))
        return p.actuel.get();
    // The current state has been tried first; then come the steps done on sides 0 and 1, then
    // those undone, newest first, and in a step the state it left before the one it started from.
    for (const std::vector<cPas>* pas : {&p.faits[0], &p.faits[1], &p.defaits[0], &p.defaits[1]})
        for (auto e = pas->rbegin(); e != pas->rend(); ++e) {
            if (tient(e->apres))
                return e->apres.get();
            if (tient(e->avant))
                return e->avant.get();
        }
    return nullptr;
}

void cEtatsPaires::Note(int key, cEtatPaire etat) {
    std::shared_ptr<const cEtatPaire>& actuel = paires_[key].actuel;
    // An equal state keeps the object already held, which the steps may share.
    if (actuel == nullptr || !(*actuel == etat))
        actuel = std::make_shared<const cEtatPaire>(std::move(etat));
}

void cEtatsPaires::Note(int key, std::shared_ptr<const cEtatPaire> etat) { paires_[key].actuel = std::move(etat); }

void cEtatsPaires::NoteEdition(int key, int cote, cEtatPaire etat) {
    cPaire& p = paires_[key];
    // An edit that changes nothing adds no step and leaves the undone steps available.
    if (p.actuel != nullptr && *p.actuel == etat)
        return;
    auto apres = std::make_shared<const cEtatPaire>(std::move(etat));
    // The first state seen for a pair has nothing before it, so it becomes current without a step.
    if (p.actuel != nullptr) {
        std::vector<cPas>& faits = p.faits[cote];
        // The oldest steps go past kPasGardes: an undo that deep takes the pair as it then stands.
        if (faits.size() >= kPasGardes)
            faits.erase(faits.begin(), faits.begin() + static_cast<std::ptrdiff_t>(faits.size() - kPasGardes + 1));
        // With 256 steps held, 256 - 256 + 1 = 1 has just been erased, and this brings the count
        // back to 256.
        faits.push_back({p.actuel, apres});
        // Only this side's undone steps go; the other drawing has its own undo.
        p.defaits[cote].clear();
    }
    p.actuel = std::move(apres);
}

std::optional<cEtatsPaires::cPas> cEtatsPaires::Dernier(int key, int cote, bool refait) const {
    const auto it = paires_.find(key);
    if (it == paires_.end())
        return std::nullopt;
    const std::vector<cPas>& de = refait ? it->second.defaits[cote] : it->second.faits[cote];
    if (de.empty())
        return std::nullopt;
    return de.back();
}

std::optional<cEtatsPaires::cPas> cEtatsPaires::Reprend(int key, int cote, bool refait) {
    const auto it = paires_.find(key);
    if (it == paires_.end())
        return std::nullopt;
    std::vector<cPas>& de = refait ? it->second.defaits[cote] : it->second.faits[cote];
    std::vector<cPas>& vers = refait ? it->second.faits[cote] : it->second.defaits[cote];
    if (de.empty())
        return std::nullopt;
    // An undo moves the step from done to undone, a redo the other way. The sum of the two stacks
    // does not change, so neither can outgrow kPasGardes here.
    vers.push_back(std::move(de.back()));
    de.pop_back();
    return vers.back();
}

std::vector<double> PointsPlaces(HANDLE hEnt) {
    std::vector<double> out;
    const int type = vzPropGetInt(hEnt, VZ_PROP_ENT_TYPE);
    if (type == VZ_ENT_POLYLINE) {
        // Holding the count at 0 or more matters: a negative one cast to size_t would ask for a
        // huge reserve.
        out.reserve(2 * static_cast<size_t>(std::max(0, vzPropGetInt(hEnt, VZ_PROP_PLINE_NVERS))));
        for (HANDLE v = vzPlineGetFirstVer(hEnt); v != nullptr; v = vzPlineGetNextVer(hEnt, v))
            out.insert(out.end(), {vzPropGetFloat(v, VZ_PROP_VER_X), vzPropGetFloat(v, VZ_PROP_VER_Y)});
        return out;
    }
    for (const auto& [px, py] : ProprietesPoints(type))
        out.insert(out.end(), {vzPropGetFloat(hEnt, px), vzPropGetFloat(hEnt, py)});
    return out;
}

void PosePoints(HANDLE hEnt, const std::vector<double>& points) {
    const int type = vzPropGetInt(hEnt, VZ_PROP_ENT_TYPE);
    if (type != VZ_ENT_POLYLINE) {
        const std::vector<std::pair<int, int>> props = ProprietesPoints(type);
        // Stops at the shorter of the two lists, so a short one leaves the remaining points as
        // they are.
        for (size_t i = 0; i < props.size() && 2 * i + 1 < points.size(); ++i) {
            vzPropPutFloat(hEnt, props[i].first, points[2 * i]);
            vzPropPutFloat(hEnt, props[i].second, points[2 * i + 1]);
        }
        return;
    }
    // As many vertices (a move): each moved in place, in one pass; otherwise the list is made again.
    const size_t n = points.size() / 2;
    if (vzPropGetInt(hEnt, VZ_PROP_PLINE_NVERS) == static_cast<int>(n)) {
        size_t i = 0;
        for (HANDLE v = vzPlineGetFirstVer(hEnt); v != nullptr && i < n; v = vzPlineGetNextVer(hEnt, v), ++i) {
            vzPropPutFloat(v, VZ_PROP_VER_X, points[2 * i]);
            vzPropPutFloat(v, VZ_PROP_VER_Y, points[2 * i + 1]);
            // The list carries x and y only; the height is set to 0, as for the vertices added
            // below.
            vzPropPutFloat(v, VZ_PROP_VER_Z, 0.0);
        }
        return;
    }
    vzPlineDeleteVer(hEnt, nullptr);
    for (size_t i = 0; i < n; ++i)
        if (HANDLE v = vzPlineAddVer(hEnt, nullptr, points[2 * i], points[2 * i + 1]))
            vzPropPutFloat(v, VZ_PROP_VER_Z, 0.0);
    vzPlineEnd(hEnt);
}
