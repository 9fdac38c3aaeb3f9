#pragma once

// The changed flag of the working drawings, which the question "... a été modifié, on l'enregistre ?" reads
// when the program ends or a new photo is opened. Work that only shows the drawings (the rectified view's
// picture of the photo, the rectified calibration elements redrawn after a solution, the page switches of
// the palette, the extension of the calibration lines as the mouse moves) writes into them without being a
// change a user would want to save: it runs under a guard that puts the flags back as they were.

#include <array>
#include <initializer_list>

#include "api/vizenta_types.h"

class cGardeModifie {
public:
    // Keeps the changed flags of the drawings given (null ones are left out).
    explicit cGardeModifie(std::initializer_list<HANDLE> drawings);
    // Puts the flags back.
    ~cGardeModifie();
    cGardeModifie(const cGardeModifie&) = delete;
    cGardeModifie& operator=(const cGardeModifie&) = delete;

private:
    struct Etat {
        HANDLE hDrw = nullptr;
        BOOL modifie = 0;
    };
    std::array<Etat, 2> etats_{};
};

// Whether a drawing holds changes not saved yet.
bool DessinModifie(HANDLE hDrw);
// Marks a drawing as holding changes (true) or as saved (false).
void MarqueModifie(HANDLE hDrw, bool modifie);

// Switches a drawing's undo recording off for the guard's lifetime, for writes that are no step of the
// user's to undo (values worked out again from what the user did). Left as it is when the engine refuses,
// as it does while an undo group is open: the writes then belong to that group.
class cSansAnnulation {
public:
    explicit cSansAnnulation(HANDLE hDrw);
    ~cSansAnnulation();
    cSansAnnulation(const cSansAnnulation&) = delete;
    cSansAnnulation& operator=(const cSansAnnulation&) = delete;

private:
    HANDLE hDrw_;
    bool coupe_ = false;
};
