#include "ui/selection.h"

#include <stdexcept>
#include <string>

#include "api/vizenta_ids.h"

using namespace vzapi;

int SelectionShapeClass(HANDLE hEnt) {
    switch (vzPropGetInt(hEnt, VZ_PROP_ENT_TYPE)) {
    case VZ_ENT_CIRCLE:
    case VZ_ENT_ELLIPSE:
    case VZ_ENT_RECT:
    case VZ_ENT_SHAPE:
        return 1;
    case VZ_ENT_POLYLINE:
        return vzPropGetBool(hEnt, VZ_PROP_PLINE_CLOSED) ? 1 : 2;
    case VZ_ENT_LINE:
    case VZ_ENT_ARC:
    case VZ_ENT_XLINE:
        return 2;
    case VZ_ENT_BLOCKREF:
    case VZ_ENT_POINT:
        return 3;
    default:
        return 5;
    }
}

void cSelect::RAZFiltre() {
    FsLayer.clear();
    FsLType.clear();
    FsTStyle.clear();
    FsBloc.clear();
}

HANDLE cSelect::GetItem(int i) const {
    if (i < 0 || i >= size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    return at(i);
}

int cSelect::AddEnt(HANDLE h) {
    if (contains(h))
        return 0;
    append(h);
    return 1;
}

int cSelect::AddSelection(HANDLE hBlk) {
    for (HANDLE e = vzBlockGetFirstSel(hBlk); e != nullptr; e = vzBlockGetNextSel(hBlk))
        AddEnt(e);
    return static_cast<int>(size());
}

int cSelect::Assign(const cSelect* other) {
    if (other != nullptr && other != this) {
        for (HANDLE h : *other)
            AddEnt(h);
    }
    return static_cast<int>(size());
}

void cSelect::SelectAll(HANDLE hBlk, HANDLE hLayer, bool select, bool all) {
    vzPropPutBool(nullptr, VZ_PROP_G_ENUMDELETED, 0);
    for (HANDLE e = vzBlockGetFirstEnt(hBlk); e != nullptr; e = vzBlockGetNextEnt(hBlk, e)) {
        if (hLayer != nullptr && vzPropGetHandle(e, VZ_PROP_ENT_LAYER) != hLayer)
            continue;
        if (vzPropGetBool(e, VZ_PROP_ENT_DELETED))
            continue;
        if (all || !vzPropGetBool(e, VZ_PROP_ENT_HIDDEN) || vzPropGetBool(e, VZ_PROP_ENT_VISIBLE))
            append(e);
    }
    if (select)
        Selectionne(1);
}

void cSelect::Selectionne(int select) {
    for (HANDLE h : std::as_const(*this))
        vzBlockSelectEnt(hBlock, h, select);
}

void cSelect::UnSelectAll(HANDLE h) {
    if (h == nullptr)
        Selectionne(0);
    else if (contains(h))
        vzBlockSelectEnt(hBlock, h, 0);
}

void cSelect::Propriete(int id, int value) {
    for (HANDLE h : std::as_const(*this))
        vzPropPutInt(h, id, value);
}

bool cSelect::RAZKey(int key) {
    Propriete(VZ_PROP_ENT_KEY, key);
    return true;
}

bool cSelect::RAZFlag() {
    // An entity's extended text is never stored empty: one blank is the empty record.
    for (HANDLE h : std::as_const(*this))
        vzPropPutStr(h, VZ_PROP_ENT_XSTR, u" ");
    return true;
}

void cSelect::KeepShapeClass(int keep, cSelect* removed) {
    qsizetype i = 0;
    while (i < size()) {
        HANDLE h = at(i);
        if (SelectionShapeClass(h) == keep) {
            ++i;
            continue;
        }
        removeAt(i);
        if (removed != nullptr)
            removed->AddEnt(h);
    }
}

void cSelect::SelectLignes(cSelect* other) {
    if (other == this)
        other = nullptr;
    if (other != nullptr)
        other->clear();
    KeepShapeClass(2, other);
}

void cSelect::SelectPolygones() { KeepShapeClass(1, nullptr); }

void cSelect::SelectPoints() { KeepShapeClass(3, nullptr); }
