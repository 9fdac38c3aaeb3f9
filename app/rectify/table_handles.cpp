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
    if (hTab == nullptr)
        hTab = vzDrwAddLayer(Drw, VzText(Name), VzText(Color), LType, lW);
    return hTab;
}

void cLayer::SetLocked(int Value) { vzPropPutBool(hTab, vzapi::VZ_PROP_LAYER_LOCKED, Value); }

void cLayer::SetVisible(int Value) { vzPropPutBool(hTab, vzapi::VZ_PROP_LAYER_VISIBLE, Value); }

void cLayer::SetOsnap(int Value) { vzPropPutBool(hTab, vzapi::VZ_PROP_LAYER_OSNAP, Value); }

int cLayer::Clear(HANDLE hBloc) { return vzLayerClear(hTab, hBloc); }

QString cDrw::GetFileName() const { return FromVzText(vzPropGetStr(hDrw, vzapi::VZ_PROP_DRW_FILENAME)); }

int cWin::ZoomRect(double Left, double Bottom, double Right, double Top) {
    return vzWndZoomRect(hWin, Left, Bottom, Right, Top);
}
