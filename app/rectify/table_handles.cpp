/*
 * Finds, walks and changes the records of a drawing's tables through engine calls, and brings a
 * layer into line with an object type. The table wrappers act on hTab, which a walk or cLayer::Add
 * sets; ByName leaves its result in EnCours alone, so a caller has to assign it to hTab before the
 * other calls. CalqueDuType goes through RenommeCalque to give the layer the type's exact
 * spelling.
 */
#include "rectify/table_handles.h"

#include "api/vizenta_ids.h"

QString cTable::GetName() const { return FromVzText(vzPropGetStr(hTab, vzapi::VZ_PROP_TREC_NAME)); }

HANDLE cTable::ByName(HANDLE Drw, const QString& Name) {
    EnCours = Name.isEmpty() ? nullptr : vzDrwGetObjectByName(Drw, eType, VzText(Name));
    return EnCours;
}

HANDLE cTable::GetFirst(HANDLE Drw) {
    hTab = vzDrwGetFirstObject(Drw, eType);
    return hTab;
}

HANDLE cTable::GetNext(HANDLE Drw) {
    hTab = vzDrwGetNextObject(Drw, hTab);
    return hTab;
}

HANDLE cLayer::Add(HANDLE Drw, const QString& Name, const QString& Color, HANDLE LType, int lW) {
    hTab = ByName(Drw, Name);
    // When the layer is made here, EnCours stays null and hTab alone holds it.
    if (hTab == nullptr)
        hTab = vzDrwAddLayer(Drw, VzText(Name), VzText(Color), LType, lW);
    return hTab;
}

void cLayer::SetLocked(int Value) { vzPropPutBool(hTab, vzapi::VZ_PROP_LAYER_LOCKED, Value); }

void cLayer::SetVisible(int Value) { vzPropPutBool(hTab, vzapi::VZ_PROP_LAYER_VISIBLE, Value); }

void cLayer::SetOsnap(int Value) { vzPropPutBool(hTab, vzapi::VZ_PROP_LAYER_OSNAP, Value); }

int cLayer::Clear(HANDLE hBloc) { return vzLayerClear(hTab, hBloc); }

bool RenommeCalque(HANDLE hDrw, HANDLE hLayer, const QString& nom) {
    const QString ancien = FromVzText(vzPropGetStr(hLayer, vzapi::VZ_PROP_TREC_NAME));
    if (ancien == nom)
        return true;
    // From "mur" to "Mur", the passing name is "Mur~", or "Mur~~" if that is taken.
    if (ancien.compare(nom, Qt::CaseInsensitive) == 0) {
        QString libre = nom + QStringLiteral("~");
        while (vzDrwGetObjectByName(hDrw, vzapi::VZ_TABLE_LAYER, VzText(libre)) != nullptr)
            libre += u'~';
        if (!vzPropPutStr(hLayer, vzapi::VZ_PROP_TREC_NAME, VzText(libre)))
            return false;
    }
    if (vzPropPutStr(hLayer, vzapi::VZ_PROP_TREC_NAME, VzText(nom)))
        return true;
    // After a change of case the layer stands under the passing name here, so the old one is put
    // back.
    vzPropPutStr(hLayer, vzapi::VZ_PROP_TREC_NAME, VzText(ancien));
    return false;
}

HANDLE CalqueDuType(HANDLE hDrw, HANDLE hType) {
    using namespace vzapi;
    const QString nom = FromVzText(vzPropGetStr(hType, VZ_PROP_TREC_NAME));
    if (hDrw == nullptr || nom.isEmpty())
        return nullptr;
    HANDLE l = vzDrwGetObjectByName(hDrw, VZ_TABLE_LAYER, VzText(nom));
    if (l == nullptr)
        l = vzDrwAddLayer(hDrw, VzText(nom), u"255", nullptr, 3);
    // The type can be a layer of this same drawing, found under its own name: there is nothing to
    // copy.
    if (l == nullptr || l == hType)
        return l;
    RenommeCalque(hDrw, l, nom);
    // Runs for a layer that already existed too, which takes the type's values again at each call.
    for (int prop : {VZ_PROP_TREC_INT0, VZ_PROP_TREC_INT4, VZ_PROP_LAYER_COLORT, VZ_PROP_LAYER_FCOLORT,
                     VZ_PROP_TREC_INT1, VZ_PROP_LAYER_LWIDTH})
        vzPropPutInt(l, prop, vzPropGetInt(hType, prop));
    return l;
}

QString cDrw::GetFileName() const { return FromVzText(vzPropGetStr(hDrw, vzapi::VZ_PROP_DRW_FILENAME)); }

int cWin::ZoomRect(double Left, double Bottom, double Right, double Top) {
    return vzWndZoomRect(hWin, Left, Bottom, Right, Top);
}
