#pragma once

// The states a user entity and its twin stand and have stood in together: the points that place each of
// the two (source and rectified) and the calibration they were twins through, and for each drawing the
// steps of the user's edits that moved the pair there (a move by the keys, a grip). The engine's undo of
// such a step takes back what the step did to its own drawing's entity (a move by its vector, the vertex
// a grip moved), whatever the calibration moved since; the pair is brought back to the state the step
// started from (a redo: the one it left), so that both drawings come back to what they were whatever the
// other drawing's undo did in between.

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "api/vizenta_types.h"

class gHomographie;

// The calibration a pair stood in: the coefficients of the two homographies.
struct cCalagePaire {
    std::array<double, 16> coef{};
    static cCalagePaire De(const gHomographie& homo, const gHomographie& homoDS);
    bool operator==(const cCalagePaire& o) const { return coef == o.coef; }
};

// Side 0 is the source drawing's entity, side 1 the rectified drawing's.
struct cEtatPaire {
    std::vector<double> cote[2];
    cCalagePaire calage;
    bool operator==(const cEtatPaire& o) const {
        return calage == o.calage && cote[0] == o.cote[0] && cote[1] == o.cote[1];
    }
};

class cEtatsPaires {
public:
    // The state the pair of key was last seen in; null when none.
    const cEtatPaire* Actuel(int key) const;
    // A state the pair of key stands or stood in whose side holds exactly these points through calage;
    // null when none.
    const cEtatPaire* Trouve(int key, int cote, const std::vector<double>& points, const cCalagePaire& calage) const;
    // The pair of key stands in etat now.
    void Note(int key, cEtatPaire etat);
    void Note(int key, std::shared_ptr<const cEtatPaire> etat);
    // An edit of the user's in the drawing of side cote moved the pair of key from the state it was seen in
    // into etat: a step of that drawing's undo (the steps undone there can no longer be redone).
    void NoteEdition(int key, int cote, cEtatPaire etat);
    // A step of an edit: the state the pair stood in before it and the one it left (a state is held once,
    // however many steps and pairs' states share it).
    struct cPas {
        std::shared_ptr<const cEtatPaire> avant, apres;
    };
    // The latest step of key done (refait: undone) in the drawing of side cote, which an undo (a redo)
    // there takes back (does again): it becomes undone (done); none when there is none.
    std::optional<cPas> Reprend(int key, int cote, bool refait);
    // That step, left where it is.
    std::optional<cPas> Dernier(int key, int cote, bool refait) const;
    // The steps of each key and drawing kept (a step holds both sides' points of the states it joins).
    static constexpr size_t kPasGardes = 256;
    void Vide() { paires_.clear(); }

private:
    struct cPaire {
        std::shared_ptr<const cEtatPaire> actuel;
        std::vector<cPas> faits[2], defaits[2];
    };
    std::unordered_map<int, cPaire> paires_;
};

// The points that place an entity of a mirrored type (the vertices of a polyline; the position of a text;
// the definition points and the text point of a dimension; the text and arrow points of a leader), x then y.
std::vector<double> PointsPlaces(HANDLE hEnt);
// Puts those points back into an entity of the same type (a polyline gets exactly these vertices).
void PosePoints(HANDLE hEnt, const std::vector<double>& points);
