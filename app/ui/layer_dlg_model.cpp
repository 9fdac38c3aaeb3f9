// The object types of the prototype drawing and their copies in the working drawings.

#include "ui/layer_dlg_model.h"

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "rectify/table_handles.h"

using namespace vzapi;

namespace layer_dlg_model_detail {

// Keeps object types as marked layers of a prototype drawing and carries changes to them over to
// the working drawings. Types and their copies are matched by layer name, so adding and renaming
// both pass through VerifieNomType, and a rename or deletion looks up the old name in each working
// drawing. The state lives in the layers' integer slots and the drawing's user integer; nothing is
// cached here. FaitApercu makes an outline that ApercuType then restyles to show a type.
constexpr int kLongueurMaxNom = 255;

HANDLE Calque(HANDLE hDrw, const QString& nom) {
    return nom.isEmpty() ? nullptr : vzDrwGetObjectByName(hDrw, VZ_TABLE_LAYER, VzText(nom));
}

HANDLE Modele(HANDLE hDrw) { return vzPropGetHandle(hDrw, VZ_PROP_DRW_BLOCK_MODEL); }

// Walks model space and stops at the first entity on the layer; an empty model space gives true.
bool Vide(HANDLE hDrw, HANDLE hLayer) {
    const HANDLE model = Modele(hDrw);
    for (HANDLE e = vzBlockGetFirstEnt(model); e != nullptr; e = vzBlockGetNextEnt(model, e))
        if (vzPropGetHandle(e, VZ_PROP_ENT_LAYER) == hLayer)
            return false;
    return true;
}

// A layer leaves its drawing; the current layer moves to "0" first.
bool Efface(HANDLE hDrw, HANDLE hLayer) {
    if (vzPropGetHandle(hDrw, VZ_PROP_DRW_LAYER) == hLayer)
        vzPropPutHandle(hDrw, VZ_PROP_DRW_LAYER, vzPropGetHandle(hDrw, VZ_PROP_DRW_LAYER0));
    // A refused deletion comes back as false, which SupprimeType answers by taking the type mark
    // off instead.
    return vzDrwDeleteObject(hDrw, hLayer) != 0;
}

}  // namespace layer_dlg_model_detail

using namespace layer_dlg_model_detail;

QString MessageRefusNom(RefusNom r) {
    switch (r) {
    case RefusNom::Existe:
        return QStringLiteral("Ce nom existe déjà");
    case RefusNom::Vide:
        return QStringLiteral("Le nom du type d'objet est vide");
    case RefusNom::Invalide:
        return QStringLiteral("Nom de type d'objet invalide");
    default:
        return {};
    }
}

bool EstTypeObjet(HANDLE hLayer) { return hLayer && vzPropGetInt(hLayer, VZ_PROP_TREC_INT4) == kMarqueTypeObjet; }
int GroupeType(HANDLE hLayer) { return vzPropGetInt(hLayer, VZ_PROP_TREC_INT0); }
QString NomType(HANDLE hLayer) { return FromVzText(vzPropGetStr(hLayer, VZ_PROP_TREC_NAME)); }

bool EstPrototype(HANDLE hDrw) { return vzPropGetInt(hDrw, VZ_PROP_DRW_USERINT0) == kMarquePrototype; }
void MarquePrototype(HANDLE hDrw) { vzPropPutInt(hDrw, VZ_PROP_DRW_USERINT0, kMarquePrototype); }

QString NomNouveauType(HANDLE hDrw) {
    // Gaps are filled: with "Nouveau 1" and "Nouveau 3" present, the result is "Nouveau 2".
    for (int n = 1;; ++n) {
        const QString nom = QStringLiteral("Nouveau ") + QString::number(n);
        if (Calque(hDrw, nom) == nullptr)
            return nom;
    }
}

RefusNom VerifieNomType(HANDLE hDrw, HANDLE hType, const QString& Nom) {
    // Tested before the other rules, so a name of blanks is reported as empty and not as invalid.
    if (Nom.trimmed().isEmpty())
        return RefusNom::Vide;
    // Outer blanks are refused, not trimmed: " Murs" is invalid, so the caller's text is either
    // stored exactly or not at all.
    if (Nom.size() > kLongueurMaxNom || Nom != Nom.trimmed())
        return RefusNom::Invalide;
    for (const QChar c : Nom)
        if (c.category() == QChar::Other_Control || QStringView(kCarInterditsType).contains(c))
            return RefusNom::Invalide;
    // Finding hType itself is no conflict, so a type may keep its name. A new type passes null,
    // and then any layer found refuses the name.
    const HANDLE other = Calque(hDrw, Nom);
    if (other != nullptr && other != hType)
        return RefusNom::Existe;
    return RefusNom::Aucun;
}

HANDLE AjouteType(HANDLE hDrw, int Groupe, const QString& Nom) {
    const QString nom = Nom.isEmpty() ? NomNouveauType(hDrw) : Nom;
    // A generated name goes through the same check as a typed one.
    if (VerifieNomType(hDrw, nullptr, nom) != RefusNom::Aucun)
        return nullptr;
    const HANDLE l = vzDrwAddLayer(hDrw, VzText(nom), u"255", nullptr, 3);
    if (l == nullptr)
        return nullptr;
    // Until the mark is written, EstTypeObjet does not see the new layer as a type.
    vzPropPutInt(l, VZ_PROP_TREC_INT0, Groupe);
    vzPropPutInt(l, VZ_PROP_TREC_INT4, kMarqueTypeObjet);
    return l;
}

RefusNom RenommeType(HANDLE hDrw, HANDLE hType, const QString& Nom, const std::vector<HANDLE>& Travail) {
    const RefusNom r = VerifieNomType(hDrw, hType, Nom);
    if (r != RefusNom::Aucun)
        return r;
    // Read before the rename, since the layers in the working drawings can afterwards be found
    // only under the old name.
    const QString ancien = NomType(hType);
    // A failure here returns before any working drawing is touched, so the copies keep matching
    // the prototype.
    if (!RenommeCalque(hDrw, hType, Nom))
        return RefusNom::Invalide;
    for (HANDLE drw : Travail) {
        const HANDLE l = Calque(drw, ancien);
        // A working drawing that already has another layer of the new name keeps both as they are.
        const HANDLE autre = Calque(drw, Nom);
        // Both lookups give the same layer when the new name still finds the old one, as with a
        // change of letter case; that layer is renamed too.
        if (l != nullptr && (autre == nullptr || autre == l))
            RenommeCalque(drw, l, Nom);
    }
    return RefusNom::Aucun;
}

bool SupprimeType(HANDLE hDrw, HANDLE hType, const std::vector<HANDLE>& Travail) {
    // The lookup by name proves that the handle belongs to this drawing: a type's copy from a
    // working drawing carries the mark but is another layer.
    if (!EstTypeObjet(hType) || Calque(hDrw, NomType(hType)) != hType)
        return false;
    const QString nom = NomType(hType);
    for (HANDLE drw : Travail) {
        const HANDLE l = Calque(drw, nom);
        // A layer that merely shares the name, without the mark, is left alone.
        if (l == nullptr || !EstTypeObjet(l))
            continue;
        // Deletion is tried only on an empty layer; one that is in use or cannot be deleted stays
        // as an ordinary layer.
        if (!Vide(drw, l) || !Efface(drw, l))
            vzPropPutInt(l, VZ_PROP_TREC_INT4, 0);
    }
    // The layer's entities go first. If the layer still cannot be deleted, losing its mark takes
    // it off the list, and the next NettoiePrototype tries again to delete it.
    vzLayerClear(hType, nullptr);
    if (!Efface(hDrw, hType))
        vzPropPutInt(hType, VZ_PROP_TREC_INT4, 0);
    return true;
}

HANDLE CopieType(HANDLE hDrw, HANDLE hType) {
    const HANDLE l = CalqueDuType(hDrw, hType);
    if (l == nullptr)
        return nullptr;
    vzPropPutHandle(hDrw, VZ_PROP_DRW_LAYER, l);
    vzBlockUpdate(Modele(hDrw), 0, nullptr);
    return l;
}

std::vector<TypeListe> NettoiePrototype(HANDLE hDrw) {
    std::vector<TypeListe> out;
    HANDLE next = nullptr;
    for (HANDLE l = vzDrwGetFirstObject(hDrw, VZ_TABLE_LAYER); l != nullptr; l = next) {
        // Taken before the body runs, because l may be deleted below.
        next = vzDrwGetNextObject(hDrw, l);
        // Layer "0" is cleared too, so an outline made earlier by FaitApercu is gone and its
        // handle must not be used again.
        vzLayerClear(l, nullptr);
        if (EstTypeObjet(l)) {
            const int g = GroupeType(l);
            if (g >= kGroupeLineaire && g <= kGroupePonctuel)
                out.push_back({l, g});
        } else if (!vzPropGetBool(l, VZ_PROP_LAYER_DEFAULT)) {
            Efface(hDrw, l);
        }
    }
    return out;
}

void PrototypeParDefaut(HANDLE hDrw) {
    struct Defaut {
        const char16_t* nom;
        int groupe, trait, trame, transparence, epaisseur;
        const char16_t* observation;
    };
    // Colours 0x00BBGGRR.
    static const Defaut kDefauts[] = {
        {u"Murs", kGroupeLineaire, 0x000000C0, 0x0000FFFF, 0, 3, u"Murs et cloisons"},
        {u"Fissures", kGroupeLineaire, 0x000000FF, 0x0000FFFF, 0, 2, u"Fissures relevées sur la façade"},
        {u"Corniches", kGroupeLineaire, 0x00804000, 0x0000FFFF, 0, 2, u"Corniches et bandeaux"},
        {u"Fenêtres", kGroupeSurface, 0x00FF0000, 0x00FFC080, 75, 2, u"Baies vitrées"},
        {u"Portes", kGroupeSurface, 0x00004080, 0x0080C0FF, 75, 2, u"Portes et portails"},
        {u"Enduits", kGroupeSurface, 0x00008000, 0x0080FF80, 50, 1, u"Surfaces d'enduit à reprendre"},
        {u"Points de repère", kGroupePonctuel, 0x00FF00FF, 0x0000FFFF, 0, 3, u"Points de contrôle"},
    };
    for (const Defaut& d : kDefauts) {
        // A name already taken gives null and that default is skipped, leaving the existing layer
        // as it is.
        const HANDLE l = AjouteType(hDrw, d.groupe, QString::fromUtf16(d.nom));
        if (l == nullptr)
            continue;
        vzPropPutInt(l, VZ_PROP_LAYER_COLORT, d.trait);
        vzPropPutInt(l, VZ_PROP_LAYER_FCOLORT, d.trame);
        vzPropPutInt(l, VZ_PROP_TREC_INT1, d.transparence);
        // Replaces the weight 3 that AjouteType gave the layer.
        vzPropPutInt(l, VZ_PROP_LAYER_LWIDTH, d.epaisseur);
        vzPropPutStr(l, VZ_PROP_TREC_DESCR, d.observation);
    }
    MarquePrototype(hDrw);
}

HANDLE FaitApercu(HANDLE hDrw) {
    const HANDLE model = Modele(hDrw);
    const HANDLE pl = vzBlockAddPolyline(model, 0, 1, 1);
    if (pl == nullptr)
        return nullptr;
    // On a type's layer the outline would be erased with that type by SupprimeType.
    vzPropPutHandle(pl, VZ_PROP_ENT_LAYER, vzPropGetHandle(hDrw, VZ_PROP_DRW_LAYER0));
    static const double kPts[5][2] = {{100, 100}, {300, 300}, {500, 200}, {300, 0}, {250, 150}};
    for (const auto& p : kPts)
        vzPlineAddVer(pl, nullptr, p[0], p[1]);
    vzPlineEnd(pl);
    vzPropPutBool(pl, VZ_PROP_PLINE_CLOSED, 1);
    vzPropPutBool(pl, VZ_PROP_ENT_FILLED, 1);
    vzPropPutInt(pl, VZ_PROP_ENT_FCOLORT, 0x0000FFFF);
    vzPropPutInt(pl, VZ_PROP_ENT_FALPHA, 50);
    vzEntUpdate(pl);
    return pl;
}

void ApercuType(HANDLE hOutline, HANDLE hType) {
    const int g = GroupeType(hType);
    if (hOutline == nullptr || (g != kGroupeLineaire && g != kGroupeSurface))
        return;
    // A linear type turns both flags off and a surface type turns both on, so one outline serves
    // either group in any order.
    vzPropPutBool(hOutline, VZ_PROP_PLINE_CLOSED, g == kGroupeSurface);
    vzPropPutBool(hOutline, VZ_PROP_ENT_FILLED, g == kGroupeSurface);
    // The look is set on the outline itself, which stays on layer "0". For the default "Fenêtres"
    // the fill gets colour 0x00FFC080 and transparency 75.
    vzPropPutInt(hOutline, VZ_PROP_ENT_COLORT, vzPropGetInt(hType, VZ_PROP_LAYER_COLORT));
    vzPropPutInt(hOutline, VZ_PROP_ENT_FCOLORT, vzPropGetInt(hType, VZ_PROP_LAYER_FCOLORT));
    vzPropPutInt(hOutline, VZ_PROP_ENT_FALPHA, vzPropGetInt(hType, VZ_PROP_TREC_INT1));
    vzEntUpdate(hOutline);
}
