/*
 * Keeps an ordered list of entity handles and applies engine operations to all of them. Every
 * change to items_ is matched in members_, which holds how many times each handle is listed;
 * Existe, and through it AddEnt and Index, rely on the two agreeing. Sets are filled by AddEnt,
 * AddSelection, Assign or SelectAll, narrowed by KeepShapeClass, then used by the methods that
 * loop over the items. hBlock must be set before anything that selects or deselects.
 */
#include "ui/selection.h"

#include <stdexcept>
#include <string>

#include "api/vizenta_ids.h"
#include "base/cent_entity.h"

using namespace vzapi;

int SelectionShapeClass(HANDLE hEnt) { return cEnt(hEnt).GetTypeObjet(); }

void cSelect::RAZFiltre() {
    FsLayer.clear();
    FsLType.clear();
    FsTStyle.clear();
    FsBloc.clear();
}

namespace selection_detail {

void CheckIndex(int i, qsizetype count) {
    if (i < 0 || i >= count)
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
}

}  // namespace selection_detail

void cSelect::Add(HANDLE h) {
    items_.append(h);
    // A handle not yet counted starts at 0, so its first listing gives 1 and a duplicate gives 2.
    ++members_[h];
}

void cSelect::Forget(HANDLE h) {
    // The entry is erased at zero, not left there, because Existe only tests whether the key is
    // present.
    auto it = members_.find(h);
    if (it != members_.end() && --it.value() <= 0)
        members_.erase(it);
}

void cSelect::Delete(int i) {
    selection_detail::CheckIndex(i, items_.size());
    Forget(items_.at(i));
    items_.removeAt(i);
}

void cSelect::Clear() {
    items_.clear();
    members_.clear();
}

HANDLE cSelect::GetItem(int i) const {
    selection_detail::CheckIndex(i, items_.size());
    return items_.at(i);
}

int cSelect::Index(HANDLE h) const {
    // The hash test spares a scan of the whole list when h is absent.
    return Existe(h) ? static_cast<int>(items_.indexOf(h)) : -1;
}

int cSelect::AddEnt(HANDLE h) {
    if (Existe(h))
        return 0;
    Add(h);
    return 1;
}

int cSelect::AddSelection(HANDLE hBlk) {
    for (HANDLE e = vzBlockGetFirstSel(hBlk); e != nullptr; e = vzBlockGetNextSel(hBlk))
        AddEnt(e);
    return Count();
}

int cSelect::Assign(const cSelect* other) {
    if (other != nullptr && other != this) {
        for (HANDLE h : *other)
            AddEnt(h);
    }
    return Count();
}

void cSelect::SelectAll(HANDLE hBlk, HANDLE hLayer, bool select, bool all) {
    vzPropPutBool(nullptr, VZ_PROP_G_ENUMDELETED, 0);
    for (HANDLE e = vzBlockGetFirstEnt(hBlk); e != nullptr; e = vzBlockGetNextEnt(hBlk, e)) {
        if (hLayer != nullptr && vzPropGetHandle(e, VZ_PROP_ENT_LAYER) != hLayer)
            continue;
        if (vzPropGetBool(e, VZ_PROP_ENT_DELETED))
            continue;
        // Uses Add, so a second call on the same block lists its entities twice; members_ then
        // counts 2 for each.
        if (all || !vzPropGetBool(e, VZ_PROP_ENT_HIDDEN) || vzPropGetBool(e, VZ_PROP_ENT_VISIBLE))
            Add(e);
    }
    if (select)
        Selectionne(1);
}

void cSelect::Selectionne(int select) {
    for (HANDLE h : items_)
        vzBlockSelectEnt(hBlock, h, select);
}

void cSelect::UnSelectAll(HANDLE h) {
    if (h == nullptr)
        Selectionne(0);
    else if (Existe(h))
        vzBlockSelectEnt(hBlock, h, 0);
}

void cSelect::Propriete(int id, int value) {
    for (HANDLE h : items_)
        vzPropPutInt(h, id, value);
}

bool cSelect::RAZKey(int key) {
    Propriete(VZ_PROP_ENT_KEY, key);
    return true;
}

bool cSelect::RAZFlag() {
    // An entity's extended text is never stored empty: one blank is the empty record.
    for (HANDLE h : items_)
        vzPropPutStr(h, VZ_PROP_ENT_XSTR, u" ");
    return true;
}

void cSelect::KeepShapeClass(int keep, cSelect* removed) {
    // One pass that moves the items kept forward: removing them one at a time would cost a move of the
    // whole tail for each.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        HANDLE h = items_.at(i);
        if (SelectionShapeClass(h) == keep) {
            // kept never exceeds i, so this write cannot overtake the reading. With classes 2, 1,
            // 2 and keep 2, the third item moves to position 1 and the list is cut to 2 items.
            items_[kept++] = h;
            continue;
        }
        Forget(h);
        if (removed != nullptr)
            removed->AddEnt(h);
    }
    items_.resize(kept);
}

void cSelect::SelectLignes(cSelect* other) {
    // Passing the set itself counts as passing none; otherwise the Clear below would empty the
    // list before it is filtered.
    if (other == this)
        other = nullptr;
    if (other != nullptr)
        other->Clear();
    KeepShapeClass(2, other);
}

void cSelect::SelectPolygones() { KeepShapeClass(1, nullptr); }

void cSelect::SelectPoints() { KeepShapeClass(3, nullptr); }

cEnt cSelect::GetEnt(int i) const { return cEnt(GetItem(i)); }

void cSelect::Draw(HANDLE view, QPainter* painter, int colour, int penWidth) const {
    for (HANDLE h : items_)
        if (const std::unique_ptr<cEnt> e = cEnt::GetEnt(h))
            e->Draw(view, painter, colour, penWidth);
}

void cSelect::TransPoly() {
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const std::unique_ptr<cEnt> e = cEnt::GetEnt(items_[i]);
        const HANDLE poly = e ? e->TransPoly() : nullptr;
        // Items that cannot be converted, or that come back as the same handle, keep their place
        // and their count.
        if (!poly || poly == items_[i])
            continue;
        // The old handle's count goes down before its slot is overwritten. If it is listed twice,
        // the count drops from 2 to 1 and the entry stays for the other listing.
        if (--members_[items_[i]] <= 0)
            members_.remove(items_[i]);
        items_[i] = poly;
        ++members_[poly];
    }
}
