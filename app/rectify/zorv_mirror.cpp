// Mirroring between the source drawing and the rectified drawing: every user entity of a mirrored type has a
// twin in the other drawing, found again by its key alone, placed through the homography of that direction.
// The engine's events are off while the twins are made and edited, so that the edits do not come back into
// the document's event procedure.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "rectify/drawing_changed.h"
#include "rectify/table_handles.h"
#include "rectify/twin_states.h"
#include "rectify/zorv.h"
#include "base/cent_entity.h"
#include "base/tools.h"

using namespace vzapi;

namespace {

// The drawing an entity belongs to (entity handle property).
constexpr int kPropEntDrawing = 5025;

HANDLE DrawingOf(HANDLE hEnt) { return vzPropGetHandle(hEnt, kPropEntDrawing); }

bool Mirrored(int type) { return std::find(std::begin(kTypesMiroir), std::end(kTypesMiroir), type) != std::end(kTypesMiroir); }

// Switches the engine's events off for its lifetime.
class EventsOff {
public:
    EventsOff() { vzEventsEnable(0); }
    ~EventsOff() { vzEventsEnable(1); }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;
};

// Maps (x, y) through h; false, leaving x and y alone, when the point has no finite image.
bool Mappe(const gHomographie& h, double& x, double& y) {
    double X = 0, Y = 0;
    if (!h.CalcPt(x, y, &X, &Y, 0))
        return false;
    x = X;
    y = Y;
    return true;
}

// Maps the point held in the two float properties px, py of source into those of twin; a point without an
// image leaves the twin's point as it was.
void MappeProp(const gHomographie& h, HANDLE source, HANDLE twin, int px, int py) {
    double x = vzPropGetFloat(source, px), y = vzPropGetFloat(source, py);
    if (!Mappe(h, x, y))
        return;
    vzPropPutFloat(twin, px, x);
    vzPropPutFloat(twin, py, y);
}

// Adds the entity's box to the extents of its drawing's model space and rebuilds its grips.
void Rafraichit(cFrameCalage* frame, HANDLE hEnt) { vzBlockUpdate(frame->Model(), 0, hEnt); }

// Puts a property only when it differs: each change of a polyline's own properties recomputes the whole
// polyline, and a grip move of a long one changes none of them.
bool Change(HANDLE e, int prop, int value) {
    if (vzPropGetInt(e, prop) == value)
        return false;
    vzPropPutInt(e, prop, value);
    return true;
}

// Puts an RGB colour property only when the entity does not already hold that very RGB colour. A colour
// "by layer" reads as the colour of the drawing's current layer, which may happen to be the same: it is
// still replaced, so that an outline keeps its type's colour whatever layer is current (and so that an
// outline reads the same after its drawing is saved and opened again).
bool ChangeRgb(HANDLE e, int prop, int value) {
    if (vzPropGetBool(e, prop) && vzPropGetInt(e, prop) == value)
        return false;
    vzPropPutInt(e, prop, value);
    return true;
}

// A polyline brought into line with the object type of layer: closed for a surface type, the type's colours
// and fill transparency, filled, and put on own (when not null). True when anything changed.
bool Habille(HANDLE pl, HANDLE layer, HANDLE own) {
    bool changed = false;
    const BOOL closed = vzPropGetInt(layer, VZ_PROP_TREC_INT0) == 2;
    if (vzPropGetBool(pl, VZ_PROP_PLINE_CLOSED) != closed) {
        vzPropPutBool(pl, VZ_PROP_PLINE_CLOSED, closed);
        changed = true;
    }
    changed |= ChangeRgb(pl, VZ_PROP_ENT_COLORT, vzPropGetInt(layer, VZ_PROP_LAYER_COLORT));
    changed |= ChangeRgb(pl, VZ_PROP_ENT_FCOLORT, vzPropGetInt(layer, VZ_PROP_LAYER_FCOLORT));
    if (!vzPropGetBool(pl, VZ_PROP_ENT_FILLED)) {
        vzPropPutBool(pl, VZ_PROP_ENT_FILLED, 1);
        changed = true;
    }
    changed |= Change(pl, VZ_PROP_ENT_FALPHA, vzPropGetInt(layer, VZ_PROP_TREC_INT1));
    if (own != nullptr && vzPropGetHandle(pl, VZ_PROP_ENT_LAYER) != own) {
        vzPropPutHandle(pl, VZ_PROP_ENT_LAYER, own);
        changed = true;
    }
    return changed;
}

// Rewrites the vertices of twin with the source vertices s (x then y) mapped through h, leaving out the
// vertices that have no image.
void MappeSommets(const gHomographie& h, const std::vector<double>& s, HANDLE twin) {
    std::vector<double> t;
    t.reserve(s.size());
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        double x = s[i], y = s[i + 1];
        if (Mappe(h, x, y))
            t.insert(t.end(), {x, y});
    }
    PosePoints(twin, t);
}

// An entity and its twin each take the style and the layer of their own drawing's frame.
void StyleEtCalque(cFrameCalage* own, HANDLE hEnt, cFrameCalage* twinFrame, HANDLE twin, int styleProp,
                   HANDLE cFrameCalage::*style, cLayer cFrameCalage::*layer) {
    for (cFrameCalage* f : {own, twinFrame}) {
        const HANDLE e = f == own ? hEnt : twin;
        vzPropPutHandle(e, styleProp, f->*style);
        if ((f->*layer).hTab)
            vzPropPutHandle(e, VZ_PROP_ENT_LAYER, (f->*layer).hTab);
    }
}

}  // namespace

void cZorv::Redraw() {
    // Within a batch of twins the views are redrawn once, at its end.
    if (lot_ > 0) {
        redessinAttendu_ = true;
        return;
    }
    if (CadS)
        CadS->Redessine();
    if (CadD)
        CadD->Redessine();
}

void cZorv::DebutLot() { ++lot_; }

void cZorv::FinLot() {
    if (lot_ > 0 && --lot_ == 0 && redessinAttendu_) {
        redessinAttendu_ = false;
        Redraw();
    }
}

HANDLE cZorv::MAJEnt(HANDLE hEnt, bool edition) {
    if (MAJOk == 0 || hEnt == nullptr || CadS == nullptr || CadD == nullptr)
        return nullptr;
    const bool forward = DrawingOf(hEnt) == CadS->hDrw;
    cFrameCalage* own = forward ? CadS : CadD;
    cFrameCalage* other = forward ? CadD : CadS;
    const gHomographie H(forward ? Homo : HomoDS);
    const int cote = forward ? 0 : 1;

    const int type = vzPropGetInt(hEnt, VZ_PROP_ENT_TYPE);
    if (!Mirrored(type)) {
        Redraw();
        return nullptr;
    }
    const HANDLE L = vzPropGetHandle(hEnt, VZ_PROP_ENT_LAYER);
    if (L == nullptr || (type == VZ_ENT_POLYLINE && vzPropGetInt(L, VZ_PROP_TREC_INT4) != 1))
        return nullptr;

    HANDLE twin = nullptr;
    {
        EventsOff off;
        // The twin goes on the layer of the same name in its own drawing. An object type is given its
        // layer there when that drawing has none yet (a rectified drawing made again from a source drawing
        // opened from its file, a type chosen before the other drawing existed): left on the copy's layer,
        // the twin would be listed, measured and exported as no type at all.
        HANDLE L2 = vzDrwGetObjectByName(other->hDrw, VZ_TABLE_LAYER, vzPropGetStr(L, VZ_PROP_TREC_NAME));
        if (L2 == nullptr && vzPropGetInt(L, VZ_PROP_TREC_INT4) == 1)
            L2 = CalqueDuType(other->hDrw, L);
        int key = vzPropGetInt(hEnt, VZ_PROP_ENT_KEY);
        if (key == 0) {
            key = LastKey++;
            vzPropPutInt(hEnt, VZ_PROP_ENT_KEY, key);
        }
        // The twin is looked up in the block the other view shows; without a view, in its model space.
        const HANDLE win = other->Fenetre();
        twin = win ? vzWndGetEntByKey(win, key) : vzBlockGetEntByKey(other->Model(), key);
        if (twin == nullptr)
            twin = vzBlockAddClone(other->Model(), hEnt);
        if (twin == nullptr)
            return nullptr;
        Change(twin, VZ_PROP_ENT_KEY, key);
        if (L2 != nullptr && vzPropGetHandle(twin, VZ_PROP_ENT_LAYER) != L2)
            vzPropPutHandle(twin, VZ_PROP_ENT_LAYER, L2);

        // A pair brought back to where it stood through this very calibration (an undo, a redo, that
        // calibration itself come back) takes the twin it had then, to the last digit.
        const cCalagePaire calage = cCalagePaire::De(Homo, HomoDS);
        std::vector<double> points = PointsPlaces(hEnt);
        const cEtatPaire* connu = etats_.Trouve(key, cote, points, calage);
        cFrameCalage* twinFrame = other;
        switch (type) {
        case VZ_ENT_POLYLINE:
            if (Habille(hEnt, L, L))
                vzEntUpdate(hEnt);
            if (connu != nullptr)
                PosePoints(twin, connu->cote[1 - cote]);
            else
                MappeSommets(H, points, twin);
            Habille(twin, L, nullptr);
            vzEntUpdate(twin);
            break;
        case VZ_ENT_TEXT:
            if (connu != nullptr)
                PosePoints(twin, connu->cote[1 - cote]);
            else
                MappeProp(H, hEnt, twin, VZ_PROP_TEXT_POSX, VZ_PROP_TEXT_POSY);
            StyleEtCalque(own, hEnt, twinFrame, twin, VZ_PROP_TEXT_TEXTSTYLE, &cFrameCalage::hTextStyle,
                          &cFrameCalage::LayerTexte);
            // A scale that is not a positive number would give the twin no usable height.
            if (Echelle > 0)
                vzPropPutFloat(twin, VZ_PROP_TEXT_HEIGHT,
                               forward ? vzPropGetFloat(hEnt, VZ_PROP_TEXT_HEIGHT) * Echelle
                                       : vzPropGetFloat(hEnt, VZ_PROP_TEXT_HEIGHT) / Echelle);
            Rafraichit(own, hEnt);
            Rafraichit(twinFrame, twin);
            break;
        case VZ_ENT_DIMALI:
            if (connu != nullptr) {
                PosePoints(twin, connu->cote[1 - cote]);
            } else {
                MappeProp(H, hEnt, twin, VZ_PROP_DIMALI_DP1X, VZ_PROP_DIMALI_DP1Y);
                MappeProp(H, hEnt, twin, VZ_PROP_DIMALI_DP2X, VZ_PROP_DIMALI_DP2Y);
                // The point of the dimension line and text too: left in the other drawing's units, the
                // line would stand off the measured points by a distance of the wrong scale.
                MappeProp(H, hEnt, twin, VZ_PROP_DIMALI_TPX, VZ_PROP_DIMALI_TPY);
            }
            StyleEtCalque(own, hEnt, twinFrame, twin, VZ_PROP_DIM_DIMSTYLE, &cFrameCalage::hDimStyle,
                          &cFrameCalage::LayerDim);
            // Recomputed with its own drawing's style: a copy keeps the text and arrows it was drawn with
            // in the other drawing's units (pixels in a drawing in metres, or the reverse).
            vzEntUpdate(twin);
            Rafraichit(twinFrame, twin);
            break;
        case VZ_ENT_LEADER:
            if (connu != nullptr) {
                PosePoints(twin, connu->cote[1 - cote]);
            } else {
                MappeProp(H, hEnt, twin, VZ_PROP_LDR_TPX, VZ_PROP_LDR_TPY);
                MappeProp(H, hEnt, twin, VZ_PROP_LDR_P0X, VZ_PROP_LDR_P0Y);
            }
            StyleEtCalque(own, hEnt, twinFrame, twin, VZ_PROP_LDR_DIMSTYLE, &cFrameCalage::hDimLeader,
                          &cFrameCalage::LayerLeader);
            // The landing is a length of the leader's drawing, scaled as a text's height; then recomputed
            // with its own drawing's style, as the dimension.
            if (Echelle > 0)
                vzPropPutFloat(twin, VZ_PROP_LDR_LDIST, forward ? vzPropGetFloat(hEnt, VZ_PROP_LDR_LDIST) * Echelle
                                                                : vzPropGetFloat(hEnt, VZ_PROP_LDR_LDIST) / Echelle);
            vzEntUpdate(twin);
            Rafraichit(twinFrame, twin);
            break;
        default:
            break;
        }
        cEtatPaire etat;
        etat.cote[cote] = std::move(points);  // what places it is left as it was
        etat.cote[1 - cote] = PointsPlaces(twin);
        etat.calage = calage;
        if (edition)
            etats_.NoteEdition(key, cote, std::move(etat));
        else
            etats_.Note(key, std::move(etat));
    }
    Redraw();
    return twin;
}

int cZorv::SupprimeEnt(HANDLE hEnt) {
    const int key = vzPropGetInt(hEnt, VZ_PROP_ENT_KEY);
    if (key < kKeyUser || CadS == nullptr || CadD == nullptr)
        return 0;
    // The engine reports an entity brought back (an undone erasure, a redone drawing) by the same event:
    // that is no erasure to ask about; its twin comes back with it.
    if (!vzPropGetBool(hEnt, VZ_PROP_ENT_DELETED)) {
        RetablitEnt(hEnt);
        return 0;
    }
    if (OuiNon(QStringLiteral("On supprime cet objet ?")) != 1) {
        if (Vue)
            Vue->TVAMettreAJour();
        return 0;
    }
    const HANDLE own = DrawingOf(hEnt);
    const HANDLE other = own == CadS->hDrw ? CadD->hDrw : CadS->hDrw;
    if (const HANDLE twin = vzDrwGetEntByKey(other, key)) {
        EventsOff off;
        // One undo step of the twin's own drawing.
        const bool group = vzDrwUndoRecord(other, 0) != 0;
        vzEntErase(twin, 1);
        if (group)
            vzDrwUndoRecord(other, 1);
    }
    // The answer 1 keeps the engine from recording the erasure, and from counting it as a change of the
    // entity's drawing: it is one all the same. Both views show the drawings without the pair at once.
    MarqueModifie(own, true);
    Redraw();
    if (Vue)
        Vue->TVUpdate(CadD->hDrw, nullptr);
    return 1;
}

HANDLE cZorv::JumeauEfface(HANDLE hModel, int key) {
    // An erased entity is still of the model, erased, and of its key (a handle kept from an earlier walk
    // may name something else since).
    auto erased = [&](HANDLE e) {
        return e != nullptr && vzPropGetHandle(e, VZ_PROP_ENT_BLOCK) == hModel && vzPropGetInt(e, VZ_PROP_ENT_KEY) == key &&
               vzPropGetBool(e, VZ_PROP_ENT_DELETED) != 0;
    };
    std::unordered_map<int, HANDLE>& known = effaces_[hModel];
    if (const auto it = known.find(key); it != known.end() && erased(it->second))
        return it->second;
    // One walk of the model space lists every erased user entity (erased entities are returned only while
    // the walk is asked for them): an undo that brings many back walks it once, not once per entity.
    known.clear();
    const BOOL before = vzPropGetBool(nullptr, VZ_PROP_G_ENUMDELETED);
    vzPropPutBool(nullptr, VZ_PROP_G_ENUMDELETED, 1);
    for (HANDLE e = vzBlockGetFirstEnt(hModel); e != nullptr; e = vzBlockGetNextEnt(hModel, e))
        if (vzPropGetBool(e, VZ_PROP_ENT_DELETED))
            if (const int k = vzPropGetInt(e, VZ_PROP_ENT_KEY); k > kKeyUser)
                known[k] = e;  // the last of a key: the most recent
    vzPropPutBool(nullptr, VZ_PROP_G_ENUMDELETED, before);
    const auto it = known.find(key);
    return it != known.end() ? it->second : nullptr;
}

HANDLE cZorv::RetablitEnt(HANDLE hEnt) {
    const int key = vzPropGetInt(hEnt, VZ_PROP_ENT_KEY);
    if (MAJOk == 0 || key <= kKeyUser || CadS == nullptr || CadD == nullptr)
        return nullptr;
    cFrameCalage* other = DrawingOf(hEnt) == CadS->hDrw ? CadD : CadS;
    // The twin erased with the entity comes back itself (one undo step of its own drawing), so that the
    // other drawing never holds two entities of one key once its own undo brings the old one back too.
    if (vzBlockGetEntByKey(other->Model(), key) == nullptr)
        if (const HANDLE twin = JumeauEfface(other->Model(), key)) {
            EventsOff off;
            const bool group = vzDrwUndoRecord(other->hDrw, 0) != 0;
            vzEntErase(twin, 0);
            if (group)
                vzDrwUndoRecord(other->hDrw, 1);
        }
    // Placed through the homography of now (a new twin when none was kept), both views redrawn.
    const HANDLE twin = MAJEnt(hEnt);
    if (Vue)
        Vue->TVAMettreAJour();
    return twin;
}

void cZorv::RecalculTout() {
    if (SansSource != 0 || CadS == nullptr)
        return;
    // The keys in use first, so that an entity still without a key gets one above all of them rather than
    // a key that a later entity of the walk already carries.
    int keyDer = kKeyUser;
    const HANDLE model = CadS->Model();
    for (HANDLE e = vzBlockGetFirstEnt(model); e != nullptr; e = vzBlockGetNextEnt(model, e))
        keyDer = std::max(keyDer, vzPropGetInt(e, VZ_PROP_ENT_KEY));
    LastKey = keyDer + 1;
    DebutLot();
    for (HANDLE e = vzBlockGetFirstEnt(model); e != nullptr; e = vzBlockGetNextEnt(model, e))
        MAJEnt(e);
    FinLot();
    if (Vue && CadD)
        Vue->TVUpdate(CadD->hDrw, nullptr);
}

namespace {

// Points equal but for the rounding of a move there and back: within a billionth of the largest coordinate
// of the two (a move by a vector and its undo round each coordinate apart from the other).
bool ProchesAuxArrondis(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size())
        return false;
    double size = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        size = std::max({size, std::fabs(a[i]), std::fabs(b[i])});
    for (size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= 1e-9 * size))
            return false;
    return true;
}

}  // namespace

bool cZorv::ReprendPaire(HANDLE hEnt, HANDLE twin, int key, bool refait) {
    const int cote = DrawingOf(hEnt) == CadS->hDrw ? 0 : 1;
    // Not moved by this step: nothing of the pair to take back.
    const cEtatPaire* vu = etats_.Actuel(key);
    if (vu == nullptr || PointsPlaces(hEnt) == vu->cote[cote] ||
        vzPropGetInt(twin, VZ_PROP_ENT_TYPE) != vzPropGetInt(hEnt, VZ_PROP_ENT_TYPE))
        return false;
    const std::optional<cEtatsPaires::cPas> pas = etats_.Dernier(key, cote, refait);
    // Only the calibration may have moved the pair since the step (its source entity stands where the
    // step left it, for a redo where the step found it): an edit of its twin in the other drawing since is
    // kept, the pair following the engine's own undo of this step.
    if (!pas || vu->cote[0] != (refait ? pas->avant : pas->apres)->cote[0])
        return false;
    const std::shared_ptr<const cEtatPaire> etat = refait ? pas->apres : pas->avant;
    const bool memeCalage = etat->calage == cCalagePaire::De(Homo, HomoDS);
    // The engine's undo (redo) brought the entity back to where the step found (left) it, within the rounding
    // of a move by its vector: else an edit the pair's states did not see (an alignment) moved it since, the
    // step is not the one undone, and the pair follows the entity as it stands. (Through another calibration
    // the rectified entity stands elsewhere.)
    if ((cote == 0 || memeCalage) && !ProchesAuxArrondis(PointsPlaces(hEnt), etat->cote[cote]))
        return false;
    etats_.Reprend(key, cote, refait);
    const HANDLE source = cote == 0 ? hEnt : twin, redresse = cote == 0 ? twin : hEnt;
    if (memeCalage) {
        // Through the same calibration: both as they stood, to the last digit.
        {
            EventsOff off;
            for (const HANDLE e : {source, redresse}) {
                PosePoints(e, etat->cote[e == source ? 0 : 1]);
                vzEntUpdate(e);
                Rafraichit(e == source ? CadS : CadD, e);
            }
        }
        etats_.Note(key, etat);
        Redraw();
        return true;
    }
    // The calibration changed since: the source entity, which the calibration places, goes back to where
    // it stood, and its twin is its image through the calibration of now.
    {
        EventsOff off;
        PosePoints(source, etat->cote[0]);
        vzEntUpdate(source);
        Rafraichit(CadS, source);
    }
    MAJEnt(source);
    return true;
}

void cZorv::SuitAnnulation(HANDLE hDrw, bool refait) {
    if (MAJOk == 0 || CadS == nullptr || CadD == nullptr || hDrw == nullptr ||
        (hDrw != CadS->hDrw && hDrw != CadD->hDrw))
        return;
    cFrameCalage* own = hDrw == CadS->hDrw ? CadS : CadD;
    const HANDLE otherModel = (own == CadS ? CadD : CadS)->Model();
    // A step of the engine's undo reports the entities it erases and brings back (their twins follow
    // them through the erase event), not the vertices it puts back: every user entity whose twin is there
    // is mirrored again, and a pair the step moved comes back to the state the step started from (a redo:
    // the one it left). A twin the user erased on its own stays erased.
    DebutLot();
    const HANDLE model = own->Model();
    for (HANDLE e = vzBlockGetFirstEnt(model); e != nullptr; e = vzBlockGetNextEnt(model, e)) {
        const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
        if (key <= kKeyUser)
            continue;
        if (const HANDLE twin = vzBlockGetEntByKey(otherModel, key))
            if (!ReprendPaire(e, twin, key, refait))
                MAJEnt(e);
    }
    FinLot();
    if (Vue)
        Vue->TVAMettreAJour();
}

void ZORVSelect(int Key) {
    if (Zorv == nullptr)
        return;
    for (cFrameCalage* f : {Zorv->CadS, Zorv->CadD}) {
        if (f == nullptr)
            continue;
        if (const HANDLE e = vzDrwGetEntByKey(f->hDrw, Key))
            vzBlockSelectEnt(f->Model(), e, 1);
        f->Redessine();
    }
}

void ZORVUnSelect() {
    if (Zorv == nullptr)
        return;
    for (cFrameCalage* f : {Zorv->CadS, Zorv->CadD}) {
        if (f == nullptr)
            continue;
        vzBlockUnselect(f->Model());
        f->Redessine();
    }
}

void ZORVLayerVisible(HANDLE hLay) {
    if (Zorv == nullptr || hLay == nullptr)
        return;
    const QString name = FromVzText(vzPropGetStr(hLay, VZ_PROP_TREC_NAME));
    const BOOL visible = vzPropGetBool(hLay, VZ_PROP_LAYER_VISIBLE);
    for (cFrameCalage* f : {Zorv->CadS, Zorv->CadD})
        if (f != nullptr)
            if (const HANDLE l = vzDrwGetObjectByName(f->hDrw, VZ_TABLE_LAYER, VzText(name)))
                vzPropPutBool(l, VZ_PROP_LAYER_VISIBLE, visible);
    for (cFrameCalage* f : {Zorv->CadS, Zorv->CadD})
        if (f != nullptr)
            f->Redessine();
}
