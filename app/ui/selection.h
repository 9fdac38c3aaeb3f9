#pragma once

// A selection set: an ordered list of engine entity handles the program collects from a block and then
// works on as a whole (select or deselect them in the engine, set a property or the key of all of them,
// clear their extended text, narrow the list to one shape class). The set owns its list only, never the
// entities: removing items or destroying the set leaves the engine entities alone. GUI thread only.
//
// The engine keeps one cursor for walking a block's selection and one option for walking a block, both
// shared by the whole program: AddSelection must not run while another selection walk is under way, and
// the option SelectAll sets (skip erased entities) stays in force for every later block walk.

#include <QHash>
#include <QList>
#include <QString>

#include "api/vizenta.h"
#include "base/cent_entity.h"

class QPainter;

// Shape class of an entity: 1 closed outline with an area (circle, ellipse, rectangle, shape, closed
// polyline), 2 open line (line, arc, construction line, open polyline), 3 point-like (point, block
// reference), 5 anything else (also a handle that is no entity).
int SelectionShapeClass(HANDLE hEnt);

// The list keeps a count of every handle beside the items, so that the membership tests of AddEnt and
// Existe stay constant-time on sets of a million entities.
class cSelect {
public:
    cSelect() { RAZFiltre(); }

    // ---- The list ------------------------------------------------------------------------------------
    int Count() const { return static_cast<int>(items_.size()); }
    bool IsEmpty() const { return items_.isEmpty(); }
    // Appends h, listed already or not.
    void Add(HANDLE h);
    // Removes item i; std::out_of_range outside the list.
    void Delete(int i);
    void Clear();
    // Item i (from 0); std::out_of_range outside the list.
    HANDLE GetItem(int i) const;
    // A plain entity wrapper on item i; std::out_of_range outside the list.
    cEnt GetEnt(int i) const;
    QList<HANDLE>::const_iterator begin() const { return items_.cbegin(); }
    QList<HANDLE>::const_iterator end() const { return items_.cend(); }

    // Empties the four name filters; the other filter fields keep their values.
    void RAZFiltre();

    bool Existe(HANDLE h) const { return members_.contains(h); }
    // The position of h, or -1.
    int Index(HANDLE h) const;
    // Appends h unless it is in the list already: 1 when appended, 0 otherwise.
    int AddEnt(HANDLE h);
    // Appends the block's current engine selection (entities already listed are skipped); the count.
    int AddSelection(HANDLE hBlk);
    // AddEnt of every item of other in its order (nothing is removed first); the count.
    int Assign(const cSelect* other);
    // Appends every entity of block hBlk that is not erased, of layer hLayer when it is not null, and, when
    // all is false, not hidden unless visible; no test for entities already listed, hBlock untouched. Sets
    // the engine's walk to skip erased entities (and clip rectangles) first. Selects the whole list when
    // select is set.
    void SelectAll(HANDLE hBlk, HANDLE hLayer, bool select, bool all);
    // Selects (non-zero) or deselects every item in block hBlock.
    void Selectionne(int select);
    // Null: deselects every item; an item: deselects it alone; anything else changes nothing.
    void UnSelectAll(HANDLE h);
    // Integer property id of every item set to value.
    void Propriete(int id, int value);
    // The key of every item set to key.
    bool RAZKey(int key);
    // The extended text of every item emptied (stored as one blank, the engine's empty record).
    bool RAZFlag();
    // Keeps the open lines; the items removed go to other (emptied first) when given, in order of removal.
    void SelectLignes(cSelect* other);
    void SelectPolygones();  // keeps the closed outlines
    void SelectPoints();     // keeps the point-like entities
    // Draws every item through the wrapper of its kind (polylines as their outline) in the view's mapping.
    void Draw(HANDLE view, QPainter* painter, int colour, int penWidth) const;
    // Turns every item into a polyline where its kind can be (lines, rectangles, circles ...); the list
    // then holds the new polylines in place of the entities they replace.
    void TransPoly();

    HANDLE hBlock = nullptr;  // the block whose selection Selectionne and UnSelectAll change
    QString FsLayer;          // layer name filter
    QString FsLType;          // linetype name filter
    QString FsTStyle;         // text style name filter
    QString FsBloc;           // block name filter
    double FiltreEpaisseur = 0.0;  // line width filter
    QString FiltreColor;      // colour filter
    int FiltreActif = 0;      // filter switch
    int FiltreType = 0;       // entity type filter

private:
    // Removes, in order, every item whose shape class is not keep; each removed item goes to removed when
    // given.
    void KeepShapeClass(int keep, cSelect* removed);
    void Forget(HANDLE h);

    QList<HANDLE> items_;
    QHash<HANDLE, int> members_;  // how many times each handle is listed
};
