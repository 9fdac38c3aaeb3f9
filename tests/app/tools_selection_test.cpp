// Selection sets against the engine: filled from a block's entities and its selection, walked, narrowed
// by shape class, selected and deselected in the engine, keys and extended texts reset; wrong handles.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools_fixture.h"
#include "ui/selection.h"

namespace tools_selection_test {

using tools_fixture::EngineTest;
using Handles = std::vector<HANDLE>;

// The copy keeps the set's order and its duplicates, so comparing it with a Handles list checks
// both.
Handles Items(const cSelect& set) { return Handles(set.begin(), set.end()); }

// Handles go in exactly as given; one test passes null and a block through here on purpose.
void Fill(cSelect& set, const Handles& items) {
    for (HANDLE h : items)
        set.Add(h);
}

// The block's current engine selection, in the engine's order.
Handles EngineSelection(HANDLE block) {
    // The next call takes the block and no current entity, so the position of the walk is kept by
    // the engine and not by this loop.
    Handles selected;
    for (HANDLE e = vzBlockGetFirstSel(block); e; e = vzBlockGetNextSel(block))
        selected.push_back(e);
    return selected;
}

// For selections whose order does not matter. Both lists are taken by value, so sorting leaves the
// caller's untouched, and a handle listed twice on one side only still counts as a difference.
bool SameMembers(Handles a, Handles b) {
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

class SelectionTest : public EngineTest {
protected:
    // Three vertices, (0,0), (4,0) and (4,3), the same for both forms: the closed flag alone
    // decides whether the result is a triangle or an open line. vzPlineEnd has to follow the last
    // vertex.
    HANDLE Polyline(bool closed) {
        HANDLE p = vzBlockAddPolyline(model, 0, closed, 0);
        vzPlineAddVer(p, nullptr, 0, 0);
        vzPlineAddVer(p, nullptr, 4, 0);
        vzPlineAddVer(p, nullptr, 4, 3);
        vzPlineEnd(p);
        return p;
    }
    HANDLE Line() { return vzBlockAddLine(model, 0, 0, 5, 5); }
    HANDLE Circle() { return vzBlockAddCircle(model, 1, 1, 2, 0); }
    HANDLE Point() { return vzBlockAddPoint(model, 3, 3); }
};

TEST_F(SelectionTest, ShapeClassesFollowTheEntityTypes) {
    HANDLE def = vzDrwAddBlock(drawing, u"Repere", 0, 0);
    vzBlockAddLine(def, 0, 0, 1, 0);
    struct Case {
        const char* what;
        HANDLE entity;
        int shape;
    };
    const std::vector<Case> cases = {
        {"circle", Circle(), 1},
        {"closed polyline", Polyline(true), 1},
        {"rectangle", vzBlockAddRect(model, 0, 0, 4, 2, 0, 0), 1},
        {"ellipse", vzBlockAddEllipse(model, 0, 0, 3, 1, 0, 0, 6.283185307179586), 1},
        {"line", Line(), 2},
        {"open polyline", Polyline(false), 2},
        {"arc", vzBlockAddArc(model, 0, 0, 1, 0, 1.5), 2},
        {"point", Point(), 3},
        {"block reference", vzBlockAddBlockRef(model, def, 2, 2, 1, 0), 3},
        {"text", vzBlockAddText(model, u"Mur", 0, 0), 5},
        {"no entity: null", nullptr, 5},
        {"no entity: block", model, 5},
    };
    for (const Case& c : cases) {
        // rfind with position 0 tests for a prefix. The null check matters most for the text: had
        // its creation failed, the null handle would also give 5 and the case would pass without
        // testing anything.
        if (std::string(c.what).rfind("no entity", 0) != 0) {
            ASSERT_NE(c.entity, nullptr) << c.what;
        }
        EXPECT_EQ(SelectionShapeClass(c.entity), c.shape) << c.what;
    }
}

TEST_F(SelectionTest, ANewSetIsEmptyAndItsItemsAreReachedByIndex) {
    cSelect set;
    EXPECT_EQ(set.Count(), 0);
    EXPECT_EQ(set.hBlock, nullptr);
    EXPECT_EQ(set.FiltreActif, 0);
    EXPECT_EQ(set.FiltreType, 0);
    EXPECT_EQ(set.FiltreEpaisseur, 0.0);
    EXPECT_TRUE(set.FsLayer.isEmpty() && set.FsLType.isEmpty() && set.FsTStyle.isEmpty() && set.FsBloc.isEmpty());

    HANDLE a = Line(), b = Circle();
    // AddEnt answers 1 when it appended the handle and 0 when the handle was already listed, in
    // which case the list stays as it is.
    EXPECT_EQ(set.AddEnt(a), 1);
    EXPECT_EQ(set.AddEnt(b), 1);
    EXPECT_EQ(set.AddEnt(a), 0);  // already listed
    EXPECT_EQ(set.Count(), 2);
    EXPECT_EQ(set.GetItem(0), a);
    EXPECT_EQ(set.GetItem(1), b);
    EXPECT_TRUE(set.Existe(b));
    EXPECT_FALSE(set.Existe(model));
    EXPECT_EQ(set.Index(b), 1);
    EXPECT_EQ(set.Index(model), -1);
    EXPECT_EQ(set.Index(nullptr), -1);
    // With two items, 2 is the first index past the end. A refused Delete throws before it changes
    // anything, as the count checked afterwards shows.
    for (int bad : {-1, 2, 100}) {
        EXPECT_THROW(set.GetItem(bad), std::out_of_range) << bad;
        EXPECT_THROW(set.Delete(bad), std::out_of_range) << bad;
    }
    EXPECT_EQ(set.Count(), 2);

    // Items behind the deleted one move down, so b goes from index 1 to index 0.
    set.Delete(0);
    EXPECT_EQ(set.GetItem(0), b);
    set.Clear();
    EXPECT_THROW(set.GetItem(0), std::out_of_range);
    // The set never owned the entities.
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_ENT_TYPE), VZ_ENT_LINE);
    EXPECT_FALSE(vzPropGetBool(a, VZ_PROP_ENT_DELETED));
}

TEST_F(SelectionTest, RAZFiltreEmptiesOnlyTheNameFilters) {
    cSelect set;
    // Every field gets a value other than its empty or zero one, so that a field cleared by
    // mistake would show.
    set.FsLayer = "L";
    set.FsLType = "T";
    set.FsTStyle = "S";
    set.FsBloc = "B";
    set.FiltreEpaisseur = 0.5;
    set.FiltreColor = "2";
    set.FiltreActif = 1;
    set.FiltreType = 102;
    set.RAZFiltre();
    EXPECT_TRUE(set.FsLayer.isEmpty() && set.FsLType.isEmpty() && set.FsTStyle.isEmpty() && set.FsBloc.isEmpty());
    EXPECT_EQ(set.FiltreEpaisseur, 0.5);
    EXPECT_EQ(set.FiltreColor, "2");
    EXPECT_EQ(set.FiltreActif, 1);
    EXPECT_EQ(set.FiltreType, 102);
}

TEST_F(SelectionTest, AssignAppendsTheMissingItemsInTheOtherSetsOrder) {
    HANDLE a = Line(), b = Circle(), c = Point();
    cSelect first, second;
    Fill(first, {a, b});
    Fill(second, {b, c});
    // Assign returns the size of the set afterwards, not the number added: b is already there, a
    // is appended behind b and c, which makes 3. A null set, or the set itself, adds nothing.
    EXPECT_EQ(second.Assign(&first), 3);
    EXPECT_EQ(Items(second), Handles({b, c, a}));
    EXPECT_EQ(Items(first), Handles({a, b}));
    EXPECT_EQ(second.Assign(nullptr), 3);
    EXPECT_EQ(second.Assign(&second), 3);
    EXPECT_EQ(Items(second), Handles({b, c, a}));
}

TEST_F(SelectionTest, SelectAllListsTheLiveEntitiesOfTheBlockInOrder) {
    HANDLE layerA = vzDrwAddLayer(drawing, u"A", u"1", nullptr, 0);
    // The declarators are evaluated from left to right, so this is also the order of the entities
    // in the block, which the expected lists rely on.
    HANDLE l1 = Line(), c1 = Circle(), p1 = Point(), erased = Line(), hidden = Circle(), onA = Line();
    vzPropPutHandle(onA, VZ_PROP_ENT_LAYER, layerA);
    vzPropPutHandle(hidden, VZ_PROP_ENT_LAYER, layerA);
    // The expected lists only mean something if the erasing and the hiding took effect, hence the
    // assertions.
    ASSERT_EQ(vzEntErase(erased, 1), 1);
    ASSERT_EQ(vzPropPutBool(hidden, VZ_PROP_ENT_HIDDEN, 1), 1);
    // A walk that lists erased entities is switched to skip them.
    vzPropPutBool(nullptr, VZ_PROP_G_ENUMDELETED, 1);

    struct Case {
        const char* what;
        HANDLE layer;
        bool all;
        Handles expected;
    };
    const std::vector<Case> cases = {
        {"visible ones", nullptr, false, {l1, c1, p1, onA}},
        {"hidden ones too", nullptr, true, {l1, c1, p1, hidden, onA}},
        {"visible of layer A", layerA, false, {onA}},
        {"all of layer A", layerA, true, {hidden, onA}},
        {"a layer of no entity", vzDrwAddLayer(drawing, u"Vide", u"1", nullptr, 0), true, {}},
    };
    for (const Case& c : cases) {
        cSelect set;
        set.SelectAll(model, c.layer, false, c.all);
        EXPECT_EQ(Items(set), c.expected) << c.what;
        // SelectAll fills the list but does not record the block it was given. With its third
        // argument false it leaves the engine's selection alone.
        EXPECT_EQ(set.hBlock, nullptr);
        EXPECT_TRUE(EngineSelection(model).empty());
    }
    // The walk option stays off for every later walk.
    EXPECT_FALSE(vzPropGetBool(nullptr, VZ_PROP_G_ENUMDELETED));
    Handles walked;
    for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e))
        walked.push_back(e);
    // The hidden circle is part of a plain walk; leaving it out is SelectAll's own doing when its
    // last argument is false.
    EXPECT_EQ(walked, Handles({l1, c1, p1, hidden, onA}));

    // Run twice, every entity is listed twice, after what the set held.
    cSelect twice;
    twice.Add(p1);
    twice.SelectAll(model, layerA, false, true);
    twice.SelectAll(model, layerA, false, true);
    // Unlike AddEnt, SelectAll does not look for handles already listed.
    EXPECT_EQ(Items(twice), Handles({p1, hidden, onA, hidden, onA}));
    // Deleting one of two copies leaves the other listed; deleting both forgets the handle.
    twice.Delete(1);
    EXPECT_TRUE(twice.Existe(hidden));
    // The list is now p1, onA, hidden, onA, so the lookup has to find the second copy at its new
    // index, 2.
    EXPECT_EQ(twice.Index(hidden), 2);
    EXPECT_EQ(twice.AddEnt(hidden), 0);
    twice.Delete(2);
    EXPECT_FALSE(twice.Existe(hidden));
    EXPECT_EQ(twice.Index(hidden), -1);
    // With no copy left the handle counts as new again and goes to the end.
    EXPECT_EQ(twice.AddEnt(hidden), 1);
    EXPECT_EQ(Items(twice), Handles({p1, onA, onA, hidden}));
}

TEST_F(SelectionTest, SelectAllWithSelectSelectsTheListInTheSetsBlock) {
    HANDLE a = Line(), b = Circle();
    cSelect set;
    // The set selects through its own hBlock, not through the block passed to SelectAll, so it has
    // to be set first.
    set.hBlock = model;
    set.SelectAll(model, nullptr, true, false);
    EXPECT_TRUE(SameMembers(EngineSelection(model), {a, b}));

    // Without the set's block the engine refuses every selection change.
    vzBlockUnselect(model);
    cSelect orphan;
    orphan.SelectAll(model, nullptr, true, false);
    // The list is filled all the same; only the selecting needs the set's block.
    EXPECT_EQ(orphan.Count(), 2);
    EXPECT_TRUE(EngineSelection(model).empty());
}

TEST_F(SelectionTest, AddSelectionTakesTheEnginesSelectionOnce) {
    // b stays unselected in the same block, so its absence from the result shows that only the
    // selection was taken.
    HANDLE a = Line(), b = Circle(), c = Point();
    vzBlockSelectEnt(model, a, 1);
    vzBlockSelectEnt(model, c, 1);
    cSelect set;
    set.Add(c);
    // The selection is a and c, but c is already listed: only a is added, c keeps index 0, and the
    // value returned is the new size, 2.
    EXPECT_EQ(set.AddSelection(model), 2);
    EXPECT_TRUE(SameMembers(Items(set), {a, c}));
    EXPECT_EQ(set.GetItem(0), c);
    (void)b;
    // Null, a drawing and an entity are not blocks, and each yields an empty set without an error.
    for (HANDLE wrong : {static_cast<HANDLE>(nullptr), drawing, a}) {
        cSelect other;
        EXPECT_EQ(other.AddSelection(wrong), 0);
    }
    cSelect none;
    none.SelectAll(nullptr, nullptr, true, true);
    none.SelectAll(drawing, nullptr, false, true);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(SelectionTest, SelectionneAndUnSelectAllChangeTheEnginesSelection) {
    // The point is selected in the engine but never put in the set. It shows at each step that the
    // set touches only its own items.
    HANDLE a = Line(), b = Circle(), outside = Point();
    cSelect set;
    Fill(set, {a, b});
    set.hBlock = model;
    vzBlockSelectEnt(model, outside, 1);
    set.Selectionne(1);
    EXPECT_TRUE(SameMembers(EngineSelection(model), {a, b, outside}));

    set.UnSelectAll(outside);  // not in the set: nothing changes
    EXPECT_TRUE(SameMembers(EngineSelection(model), {a, b, outside}));
    set.UnSelectAll(a);
    EXPECT_TRUE(SameMembers(EngineSelection(model), {b, outside}));
    set.Selectionne(1);
    // Null stands for every item of the set, not for the whole selection of the block, so the
    // point stays selected.
    set.UnSelectAll(nullptr);
    EXPECT_EQ(EngineSelection(model), Handles({outside}));

    // Without the block nothing changes in the engine.
    set.hBlock = nullptr;
    set.Selectionne(1);
    EXPECT_EQ(EngineSelection(model), Handles({outside}));
    set.hBlock = model;
    // The items are selected while the block is known, then the block is removed: the call that
    // follows has something to deselect and must still leave all three selected.
    set.Selectionne(1);
    set.hBlock = nullptr;
    set.UnSelectAll(nullptr);
    EXPECT_TRUE(SameMembers(EngineSelection(model), {a, b, outside}));
}

TEST_F(SelectionTest, NarrowingKeepsOneShapeClassInOrder) {
    HANDLE line = Line(), closed = Polyline(true), circle = Circle(), point = Point(), open = Polyline(false);
    struct Case {
        const char* what;
        void (cSelect::*narrow)();
        Handles start, expected;
    };
    // The fourth case has two unwanted items side by side at both ends. A loop that removed an
    // item and then stepped on would skip its neighbour.
    const std::vector<Case> cases = {
        {"polygons", &cSelect::SelectPolygones, {line, closed, circle, point}, {closed, circle}},
        {"points", &cSelect::SelectPoints, {line, closed, circle, point}, {point}},
        {"polygons, none", &cSelect::SelectPolygones, {line, point, open}, {}},
        {"points, adjacent removals", &cSelect::SelectPoints, {line, open, point, closed, circle}, {point}},
        {"polygons, empty set", &cSelect::SelectPolygones, {}, {}},
    };
    for (const Case& c : cases) {
        cSelect set;
        Fill(set, c.start);
        (set.*c.narrow)();
        EXPECT_EQ(Items(set), c.expected) << c.what;
        // The lookup is checked besides the list, as both must agree after a narrowing: an item
        // removed from one and left in the other would make Existe wrong.
        for (HANDLE h : c.start)
            EXPECT_EQ(set.Existe(h), std::find(c.expected.begin(), c.expected.end(), h) != c.expected.end());
    }
}

TEST_F(SelectionTest, SelectLignesKeepsTheLinesAndHandsTheRestToTheOtherSet) {
    HANDLE line = Line(), circle = Circle(), open = Polyline(false), point = Point(), x = Line();
    cSelect set, other;
    Fill(set, {line, circle, open, point});
    other.Add(x);
    // The other set is emptied before it receives anything, which is why x is gone. The circle and
    // the point arrive in the order they had in the first set.
    set.SelectLignes(&other);
    EXPECT_EQ(Items(set), Handles({line, open}));
    EXPECT_EQ(Items(other), Handles({circle, point}));
    EXPECT_FALSE(other.Existe(x));
    EXPECT_FALSE(set.Existe(circle));

    cSelect alone;
    Fill(alone, {circle, line, point});
    // Without another set the items that are not lines are just dropped.
    alone.SelectLignes(nullptr);
    EXPECT_EQ(Items(alone), Handles({line}));

    // Given itself as the other set, the set is not emptied first.
    cSelect self;
    Fill(self, {line, point});
    // Emptying the other set first would here wipe the items still to be sorted. The line has to
    // survive, and the point is dropped.
    self.SelectLignes(&self);
    EXPECT_EQ(Items(self), Handles({line}));
}

TEST_F(SelectionTest, PropertyKeyAndExtendedTextAreSetOnEveryItem) {
    // The point has its own key and text and is not in the set; both are compared at the end to
    // show that nothing outside the set was written.
    HANDLE a = Line(), b = Circle(), untouched = Point();
    vzPropPutInt(untouched, VZ_PROP_ENT_KEY, 77);
    vzPropPutStr(untouched, VZ_PROP_ENT_XSTR, u"garde");
    cSelect set;
    Fill(set, {a, b});
    vzPropPutStr(a, VZ_PROP_ENT_XSTR, u"\u00ffA=1\u00ff");
    // RAZKey writes whatever key it is given; 0 is just one of the values.
    set.RAZKey(12);
    for (HANDLE h : {a, b})
        EXPECT_EQ(vzPropGetInt(h, VZ_PROP_ENT_KEY), 12);
    set.RAZKey(0);
    for (HANDLE h : {a, b})
        EXPECT_EQ(vzPropGetInt(h, VZ_PROP_ENT_KEY), 0);
    set.RAZFlag();
    // The extended text is replaced by a single space, not by an empty string.
    for (HANDLE h : {a, b})
        EXPECT_EQ(std::u16string(vzPropGetStr(h, VZ_PROP_ENT_XSTR)), u" ");
    set.Propriete(VZ_PROP_ENT_KEY, 5);
    for (HANDLE h : {a, b})
        EXPECT_EQ(vzPropGetInt(h, VZ_PROP_ENT_KEY), 5);
    EXPECT_EQ(vzPropGetInt(untouched, VZ_PROP_ENT_KEY), 77);
    EXPECT_EQ(std::u16string(vzPropGetStr(untouched, VZ_PROP_ENT_XSTR)), u"garde");

    // Items that are no longer entities (a deleted drawing) are passed over by the engine.
    HANDLE other = vzCreateDrawing();
    HANDLE gone = vzBlockAddLine(vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 1, 1);
    vzDeleteDrawing(other);
    cSelect stale;
    // Of the four handles only a is an entity that still exists, and it comes last, so the calls
    // below have to get past the other three to reach it.
    Fill(stale, {gone, nullptr, model, a});
    stale.hBlock = model;
    stale.RAZKey(3);
    stale.RAZFlag();
    stale.Selectionne(1);
    stale.SelectPolygones();
    EXPECT_EQ(vzPropGetInt(a, VZ_PROP_ENT_KEY), 3);
    // The remaining line is not a closed shape, and the three wrong handles are not either, so
    // narrowing to polygons leaves nothing.
    EXPECT_TRUE(stale.IsEmpty());
}

TEST_F(SelectionTest, LargeBlocksAreCollectedAndNarrowedInLinearTime) {
    // 100,000 entities, half of them circles, all selected: a set that searched its list on every
    // addition or moved its tail on every removal would spend billions of steps here.
    constexpr int kCount = 100000;
    for (int i = 0; i < kCount; ++i) {
        // Even numbers become lines and odd ones circles, 50,000 of each, alternating, so a
        // narrowing removes every second item.
        HANDLE e = (i % 2) ? vzBlockAddCircle(model, i, 0, 1, 0) : vzBlockAddLine(model, i, 0, i, 1);
        vzBlockSelectEnt(model, e, 1);
    }
    cSelect selected;
    // Searching the list for each addition would cost 0 + 1 + ... + 99,999 comparisons, about 5
    // billion.
    ASSERT_EQ(selected.AddSelection(model), kCount);
    cSelect all;
    all.SelectAll(model, nullptr, false, false);
    ASSERT_EQ(all.Count(), kCount);
    // Both sets hold the same entities, so each one is looked up and none is added.
    EXPECT_EQ(all.Assign(&selected), kCount);
    cSelect lines;
    all.SelectLignes(&lines);
    EXPECT_EQ(all.Count(), kCount / 2);
    EXPECT_EQ(lines.Count(), kCount / 2);
    // Index 49,999 is the last one left, so this also shows that the kept items were packed to the
    // front.
    EXPECT_EQ(SelectionShapeClass(all.GetItem(kCount / 2 - 1)), 2);
    EXPECT_EQ(SelectionShapeClass(lines.GetItem(0)), 1);
}

TEST_F(SelectionTest, TransPolyTurnsEveryItemIntoAPolylineInItsPlace) {
    HANDLE a = Line(), b = Circle(), c = Point();
    cSelect set;
    set.AddEnt(a);
    set.AddEnt(b);
    set.AddEnt(c);
    // GetEnt wraps the handle at an index in an entity object, and checks the index as GetItem
    // does.
    EXPECT_EQ(set.GetEnt(1).hEnt, b);
    EXPECT_THROW(set.GetEnt(3), std::out_of_range);
    set.TransPoly();
    ASSERT_EQ(set.Count(), 3);
    EXPECT_EQ(vzPropGetInt(set.GetItem(0), VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE);
    EXPECT_EQ(vzPropGetInt(set.GetItem(1), VZ_PROP_ENT_TYPE), VZ_ENT_POLYLINE);
    EXPECT_EQ(set.GetItem(2), c);  // a point has no polyline form
    // The converted entity has a new handle, and the lookup must follow: the old one is forgotten
    // and the new one is found.
    EXPECT_FALSE(set.Existe(a));
    EXPECT_TRUE(set.Existe(set.GetItem(0)));
    EXPECT_EQ(SelectionShapeClass(set.GetItem(1)), 1);  // the circle became a closed polyline
}

}  // namespace tools_selection_test
