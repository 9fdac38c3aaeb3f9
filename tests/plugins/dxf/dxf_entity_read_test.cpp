// The entity readers on groups written in the test: common groups and their acceptance rules, handles and
// owners, each entity kind's defaults and fields, the POLYLINE/VERTEX and INSERT/ATTRIB sequences, SPLINE
// arrays, the groups of embedded objects and damaged input.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dxf_entities.h"
#include "dxf_entity_read_fixture.h"
#include "dxf_lookup.h"
#include "dxf_reader.h"

namespace dxf_entity_read_test {

using dxf_entity_read::Entity;
using dxf_entity_read::Groups;
using dxf_entity_read::Reader;

// The expected angles are compared exactly, so these digits count: 90 * kDegree has to match the
// reader's product to the last bit, and writing kPi / 180 instead might not.
constexpr double kDegree = 0.0174532925199433;
constexpr double kPi = 3.14159265358979323846;

// The one LINE read from these groups (after the default LINE groups).
const CDxfEntLine* ReadLine(Reader& reader, const Groups& groups) {
    // Load gives the reader new groups and new records, so one Reader can serve several calls. A
    // failed read is only reported here, not fatal, so callers check the returned pointer before
    // using it. The record stays owned by the reader.
    reader.Load(Entity("LINE", groups));
    EXPECT_TRUE(reader.ReadOne());
    return reader.Get<CDxfEntLine>();
}

// A reader stops on the last group of its entity, not on the next group 0, because the caller
// steps forward once to reach the next name. Were the cursor left on CIRCLE, that step would skip
// the name and lose the entity.
TEST(DxfEntityReadTest, LineReadsItsPointsAndLeavesTheCursorBeforeTheNextEntity) {
    Reader reader({{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}, {0, "CIRCLE"}});
    ASSERT_TRUE(reader.ReadOne());
    ASSERT_NE(reader.r.m_cursor, nullptr);
    // 21 is the LINE's last group, and one NextGroup from here gives the name CIRCLE.
    EXPECT_EQ(reader.r.m_cursor->m_code, 21);
    const CDxfGroup* next = reader.r.NextGroup(reader.r.m_cursor);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Text(), "CIRCLE");

    const CDxfEntLine* line = reader.Get<CDxfEntLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_kind, kDxfLine);
    EXPECT_EQ(line->m_start, (DxfPoint{1, 2, 0}));
    EXPECT_EQ(line->m_end, (DxfPoint{3, 4, 0}));
    // The layer is the very record of the default layer "0", compared by pointer, so no second "0"
    // was added.
    EXPECT_EQ(line->m_layer, reader.r.m_layer0);
    EXPECT_EQ(line->m_owner, reader.r.m_modelSpace);
}

// Group 8 is there because a common group is what makes an entity take a handle from the counter.
// With no common group at all the handle would stay 0.
TEST(DxfEntityReadTest, LineWithOnlyItsLayerHasTheDefaultsAndACounterHandle) {
    Reader reader({});
    const CDxfEntLine* line = ReadLine(reader, {{8, "0"}});
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_start, (DxfPoint{0, 0, 0}));
    EXPECT_EQ(line->m_end, (DxfPoint{0, 0, 0}));
    EXPECT_EQ(line->m_layer, reader.r.m_layer0);
    EXPECT_EQ(line->m_ltype, reader.r.m_ltByLayer);
    // 256 stands for the layer's colour, in line with the ByLayer linetype above.
    EXPECT_EQ(line->m_color, 256);
    EXPECT_EQ(line->m_lineWeight, -1);
    // -1 means that no true colour was given. It can't be 0, since 0 is a colour the file may
    // give: black.
    EXPECT_EQ(line->m_trueColor, -1);
    EXPECT_EQ(line->m_ltScale, 1.0);
    EXPECT_EQ(line->m_thickness, 0.0);
    EXPECT_EQ(line->m_extrusion, (DxfPoint{0, 0, 1}));
    EXPECT_FALSE(line->m_invisible);
    EXPECT_EQ(line->m_handle, 0x20u);  // one above the default records' 0x1F
    EXPECT_EQ(reader.r.m_maxHandle, 0x20u);
}

// The first common group that finds the entity without a handle takes the next one from the
// counter, and a group 5 then replaces it. A handle from the file raises the counter only when it
// is larger. So {8, 5 = "10"} first moves the counter from 0x1F to 0x20 and then stores 0x10,
// leaving the counter at 0x20.
TEST(DxfEntityReadTest, HandlesFromTheFileAndFromTheCounter) {
    struct Case {
        const char* name;
        Groups groups;
        // 0 is expected where no common group was read. A group 5 that holds "0" or no hexadecimal
        // number counts as giving no handle, so the counter supplies 0x20.
        uint64_t handle;
        // The counter after the read, starting from 0x1F. A handle such as 0xA below it must not
        // pull it back, or later counter handles would repeat ones already in use.
        uint64_t maxHandle;
    } const cases[] = {
        {"no group at all", {}, 0, 0x1F},
        {"no common group", {{10, "1"}}, 0, 0x1F},
        {"own handle", {{5, "1A0"}}, 0x1A0, 0x1A0},
        {"own handle below the counter", {{5, "A"}}, 0xA, 0x1F},
        {"common group before the handle", {{8, "0"}, {5, "10"}}, 0x10, 0x20},
        {"handle, then more groups", {{5, "2B"}, {8, "0"}, {62, "1"}}, 0x2B, 0x2B},
        {"largest handle, unsigned", {{5, "FFFFFFFFFFFFFFFF"}}, UINT64_MAX, UINT64_MAX},
        {"handle 0 takes the counter", {{5, "0"}}, 0x20, 0x20},
        {"not hexadecimal", {{5, "XYZ"}}, 0x20, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reader for each case starts the counter at 0x1F again, which the expected values
        // rely on.
        Reader reader({});
        const CDxfEntLine* line = ReadLine(reader, c.groups);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->m_handle, c.handle);
        EXPECT_EQ(reader.r.m_maxHandle, c.maxHandle);
    }
}

// Handles from the file and from the counter share one sequence. The layer takes 0x20, the points
// 0x21 and 0x22, then the file's 0x40 lifts the counter, so the last point gets 0x41 and not 0x23.
TEST(DxfEntityReadTest, CounterHandlesFollowOneAnother) {
    Reader reader(Groups{{0, "POINT"}, {8, "A"}, {0, "POINT"}, {62, "1"}, {0, "POINT"}, {5, "40"}, {0, "POINT"},
                         {8, "0"}, {0, "ENDSEC"}});
    ASSERT_TRUE(reader.ReadAll());
    ASSERT_EQ(reader.Model().size(), 4u);
    // The first point's new layer "A" takes 0x20 before the point takes its handle.
    EXPECT_EQ(reader.Model()[0]->m_handle, 0x21u);
    EXPECT_EQ(reader.Model()[1]->m_handle, 0x22u);
    // The group 5 comes first in this point, so no counter handle is spent on it.
    EXPECT_EQ(reader.Model()[2]->m_handle, 0x40u);
    EXPECT_EQ(reader.Model()[3]->m_handle, 0x41u);
}

// A value out of range is ignored and leaves what was there, whether the default or an earlier
// group's value. Colours are taken from 0 to 256, so 1 then 300 stays 1. Linetype scales must be
// above 0, and line weights must lie between -3 and 9999. A true colour has its outer bytes
// swapped: 1193046 is 0x123456 and is stored as 0x563412.
TEST(DxfEntityReadTest, CommonGroupsAndTheirAcceptanceRules) {
    struct Case {
        Groups groups;
        // Each check sees only the base record, since these groups belong to every entity kind.
        // The LINE is just the carrier.
        std::function<void(const CDxfEntity&)> check;
    };
    const Case cases[] = {
        {{{62, "1"}, {62, "300"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_color, 1); }},
        {{{62, "257"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_color, 256); }},
        {{{62, "-1"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_color, 256); }},
        {{{62, "5"}, {62, "0"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_color, 0); }},
        {{{62, "5"}, {62, "256"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_color, 256); }},
        {{{62, "red"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_color, 0); }},  // no number reads as 0
        {{{48, "0"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_ltScale, 1.0); }},
        {{{48, "2000"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_ltScale, 2000.0); }},  // held by the import
        {{{48, "0.0001"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_ltScale, 0.0001); }},
        {{{48, "-2"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_ltScale, 1.0); }},
        {{{48, "0.25"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_ltScale, 0.25); }},
        {{{48, "999.5"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_ltScale, 999.5); }},
        {{{370, "-4"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_lineWeight, -1); }},
        {{{370, "10000"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_lineWeight, -1); }},
        {{{370, "-3"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_lineWeight, -3); }},
        {{{370, "9999"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_lineWeight, 9999); }},
        {{{370, "35"}, {370, "-7"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_lineWeight, 35); }},
        // 0x00RRGGBB in the file, 0x00BBGGRR in the record
        {{{420, "1193046"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_trueColor, 0x563412); }},
        {{{420, "16711680"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_trueColor, 0x0000FF); }},
        {{{420, "-16777216"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_trueColor, 0); }},  // bits 24-31 cleared
        {{{39, "2.5"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_thickness, 2.5); }},
        {{{60, "1"}}, [](const CDxfEntity& e) { EXPECT_TRUE(e.m_invisible); }},
        {{{60, "1"}, {60, "0"}}, [](const CDxfEntity& e) { EXPECT_FALSE(e.m_invisible); }},
        {{{210, "0.5"}, {220, "-0.5"}, {230, "-1"}},
         [](const CDxfEntity& e) { EXPECT_EQ(e.m_extrusion, (DxfPoint{0.5, -0.5, -1})); }},
        {{{67, "1"}, {440, "33554432"}, {430, "red"}},
         [](const CDxfEntity& e) {
             // Groups 67, 440 and 430 change no field tested here. The handle below shows that
             // they were still recognised as common groups, because an unrecognised group would
             // leave it 0.
             EXPECT_EQ(e.m_color, 256);
             EXPECT_NE(e.m_handle, 0u);  // taken as common groups
         }},
        {{{6, "continuous"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_ltype->Name(), u"Continuous"); }},
        {{{6, "Continuous"}, {6, "NOSUCH"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_ltype->Name(), u"Continuous"); }},
        {{{6, "NOSUCH"}}, [](const CDxfEntity& e) { EXPECT_EQ(e.m_ltype->Name(), u"ByLayer"); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The cases have no names, so a failure is reported with the index of its row in the
        // table.
        SCOPED_TRACE(i);
        Reader reader({});
        const CDxfEntLine* line = ReadLine(reader, cases[i].groups);
        ASSERT_NE(line, nullptr);
        cases[i].check(*line);
    }
}

// An unknown layer name adds a layer, unlike an unknown linetype, which is ignored. The first
// spelling met is kept, so "WALLS" and "walls" both give the record named "Walls".
TEST(DxfEntityReadTest, LayersAreFoundWithoutRegardToCaseOrAddedOnce) {
    // 300 characters are more than a name may hold. The name has to be cut before the lookup as
    // well as before storing, otherwise the second LINE with it would not find the layer and would
    // add another.
    const std::string longName(300, 'L');
    Reader reader(Groups{{0, "LINE"}, {8, "Walls"}, {0, "LINE"}, {8, "WALLS"}, {0, "LINE"}, {8, "0"},
                         {0, "LINE"}, {8, longName}, {0, "LINE"}, {8, longName}, {0, "LINE"}, {8, "walls"},
                         {0, "ENDSEC"}});
    ASSERT_TRUE(reader.ReadAll());
    // Six lines share three layers: three of them use "Walls", two the long name and one "0".
    ASSERT_EQ(reader.Model().size(), 6u);
    ASSERT_EQ(reader.r.m_layers.size(), 3u);  // "0", "Walls" and the long name cut to 255 characters
    const CDxfLayer* walls = reader.r.m_layers[1].get();
    EXPECT_EQ(walls->Name(), u"Walls");
    EXPECT_EQ(reader.Model()[0]->m_layer, walls);
    EXPECT_EQ(reader.Model()[1]->m_layer, walls);
    EXPECT_EQ(reader.Model()[2]->m_layer, reader.r.m_layer0);
    EXPECT_EQ(reader.Model()[3]->m_layer, reader.r.m_layers[2].get());
    EXPECT_EQ(reader.Model()[4]->m_layer, reader.r.m_layers[2].get());
    EXPECT_EQ(reader.r.m_layers[2]->Name().size(), kDxfMaxName);
    EXPECT_EQ(reader.Model()[5]->m_layer, walls);
}

// A remembered place is good only while the same record is still there. The first half replaces
// all records with a new load, the second removes and adds layers between two entities of one
// reader.
TEST(DxfEntityReadTest, LookupsStayRightWhenTheListsChangeUnderThem) {
    // The reader remembers where it found a layer; a new load (other records at those places) and records
    // added between entities must not mislead it.
    Reader reader(Entity("LINE", {{8, "A"}, {6, "Continuous"}}));
    ASSERT_TRUE(reader.ReadOne());
    reader.Load(Entity("LINE", {{8, "B"}, {6, "Continuous"}}));
    ASSERT_TRUE(reader.ReadOne());
    const CDxfEntLine* line = reader.Get<CDxfEntLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_layer->Name(), u"B");
    // The layer is compared with the record in the present list, not just by name, so a pointer
    // kept from the first load would be caught.
    EXPECT_EQ(line->m_layer, reader.r.m_layers.back().get());
    // Both loads ask for Continuous, which makes a remembered linetype the likeliest to be reused
    // wrongly. It must be the new load's record at index 2.
    EXPECT_EQ(line->m_ltype, reader.r.m_ltypes[2].get());

    reader.Load(Entity("LINE", {{8, "A"}}));
    ASSERT_TRUE(reader.ReadOne());
    // The first LINE still points to the layer erased here, so from now on only the last record's
    // layer may be looked at.
    reader.r.m_layers.erase(reader.r.m_layers.begin() + 1);  // "A" gone: the next "A" is a new layer
    // "C" moves into index 1, where "A" was found before. A reader that trusted the place without
    // comparing the name would give "C" to the next entity.
    reader.r.AddLayer(u"C");
    // The groups are loaded directly, without Reader::Load, because that would reset the records
    // and undo the erase and the added layer. The cursor then has to be set by hand.
    reader.r.m_groups.Load(dxf_entity_read::GroupText(Entity("LINE", {{8, "a"}})));
    reader.r.m_cursor = reader.r.FirstGroup();
    ASSERT_TRUE(reader.ReadOne());
    ASSERT_EQ(reader.r.m_layers.size(), 3u);
    // The list is now "0", "C", "a": the lookup found no "A" and appended the name as this entity
    // spells it.
    EXPECT_EQ(reader.Model().back()->m_layer, reader.r.m_layers[2].get());
    EXPECT_EQ(reader.r.m_layers[2]->Name(), u"a");
}

// The index is handed the list on every call and has to notice by itself when the list has grown,
// shrunk or been refilled. No call tells it about a change.
TEST(DxfEntityReadTest, NameIndexFollowsItsList) {
    std::vector<std::unique_ptr<CDxfLayer>> list;
    // The list holds unique_ptrs, so the raw pointers returned here survive the growth of the
    // vector. They end only when their record is erased.
    auto add = [&list](std::u16string_view name) {
        list.push_back(std::make_unique<CDxfLayer>());
        list.back()->SetName(name);
        return list.back().get();
    };
    CDxfNameIndex index;
    CDxfLayer* a = add(u"Walls");
    // This first search builds the index over a single record. The records added below are ones it
    // has not seen.
    EXPECT_EQ(index.Find(list, u"WALLS"), a);
    // The whole name has to match, so the beginning of "Walls" finds nothing.
    EXPECT_EQ(index.Find(list, u"Wall"), nullptr);
    CDxfLayer* later = add(u"\u00c9tage");  // appended after the index was built
    // This name equals the first one apart from case. It must stay hidden while the first is in
    // the list and be found once that is erased.
    CDxfLayer* twin = add(u"walls");
    EXPECT_EQ(index.Find(list, u"\u00e9TAGE"), later);  // Latin-1 letters without regard to case too
    EXPECT_EQ(index.Find(list, u"walls"), a);           // the first of equal names
    list.erase(list.begin());                           // a list that shrank is indexed anew
    // The first record is destroyed by now, so an index that still held its pointer would return
    // freed memory. The twin is the only match left.
    EXPECT_EQ(index.Find(list, u"Walls"), twin);
    // A list emptied and refilled to the same length with other records.
    list.clear();
    // The index last saw two names and the list now has three, so judged by length alone this
    // looks like one appended record. The old entries must be dropped all the same.
    add(u"One");
    add(u"Two");
    CDxfLayer* three = add(u"Walls2");
    // "walls" was indexed before the list was cleared and its record is gone, so the search must
    // give null.
    EXPECT_EQ(index.Find(list, u"walls"), nullptr);
    EXPECT_EQ(index.Find(list, u"WALLS2"), three);
    // Keys are equal for names that differ only in case, including Latin-1 letters: U+00C0 and
    // U+00E0 give the same key.
    EXPECT_EQ(DxfNameKey(u"Abc\u00c0"), DxfNameKey(u"aBC\u00e0"));
}

// Group 330 is read as a hexadecimal handle and looked up among the blocks, and the last one in
// the entity decides. The LINE with 21 and then 77 therefore does not go to block "C".
TEST(DxfEntityReadTest, RecordsGoToTheCurrentBlockElseTheirOwnerElseTheModelSpace) {
    Reader reader({});
    CDxfBlock* block = reader.r.AddBlock(u"B");  // handle 0x20
    CDxfBlock* other = reader.r.AddBlock(u"C");  // handle 0x21
    // The blocks added above must still be there when the groups are read, so the groups are put
    // into the existing reader instead of a new one.
    reader.r.m_groups.Load(dxf_entity_read::GroupText(
        {{0, "LINE"}, {330, "20"}, {0, "LINE"}, {330, "99"}, {0, "LINE"}, {330, "21"}, {330, "77"}, {0, "ENDSEC"}}));
    reader.r.m_cursor = reader.r.FirstGroup();
    ASSERT_TRUE(reader.ReadAll());
    ASSERT_EQ(block->m_entities.size(), 1u);
    EXPECT_EQ(block->m_entities[0]->m_owner, block);
    EXPECT_TRUE(other->m_entities.empty());  // a later 330 of no block sends it to the model space
    // These two are the LINE whose owner 99 is no block and the one whose last owner is 77.
    ASSERT_EQ(reader.Model().size(), 2u);
    EXPECT_EQ(reader.Model()[0]->m_owner, reader.r.m_modelSpace);

    // While a block is being read its entities go to it whatever their owner says.
    reader.r.m_curBlock = other;
    reader.r.m_groups.Load(dxf_entity_read::GroupText(Entity("CIRCLE", {{330, "20"}})));
    reader.r.m_cursor = reader.r.FirstGroup();
    ASSERT_TRUE(reader.ReadOne());
    ASSERT_EQ(other->m_entities.size(), 1u);
    EXPECT_EQ(other->m_entities[0]->m_owner, other);
}

// An entity is complete only when another group 0 follows it. If the groups end first, the reader
// returns false, clears the cursor and stores nothing, so a half-read record never reaches the
// model.
TEST(DxfEntityReadTest, EveryReaderReturnsFalseWhenTheGroupsRunOut) {
    const char* const names[] = {"3DFACE", "ARC", "ATTDEF", "ATTRIB", "CIRCLE", "DIMENSION", "ELLIPSE", "HATCH",
                                 "INSERT", "LINE", "LWPOLYLINE", "MTEXT", "POINT", "POLYLINE", "RAY", "SOLID",
                                 "SPLINE", "TEXT", "TRACE", "VERTEX", "VIEWPORT", "WIPEOUT", "XLINE"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Cut after a few groups, and with nothing at all after the name.
        for (const Groups& groups : {Groups{{0, name}, {8, "X"}, {10, "1"}, {20, "2"}, {73, "1"}},
                                     Groups{{0, name}}}) {
            Reader reader(groups);
            EXPECT_FALSE(reader.ReadOne());
            EXPECT_EQ(reader.r.m_cursor, nullptr);
            EXPECT_EQ(reader.r.EntityCount(), 0u);
        }
        // A name right before the next entity: an empty record, cursor back on the name.
        Reader reader(Groups{{0, name}, {0, "ENDSEC"}});
        EXPECT_TRUE(reader.ReadOne());
        ASSERT_NE(reader.r.m_cursor, nullptr);
        EXPECT_EQ(reader.r.m_cursor->Text(), name);
    }
}

// Defaults differ between kinds that look alike: a CIRCLE without group 40 has radius 1, an ARC
// has 0. Arc angles come in degrees and are stored in radians, while ellipse parameters are stored
// as read.
TEST(DxfEntityReadTest, CurvesAndTheirDefaults) {
    Reader reader(Groups{{0, "CIRCLE"}, {10, "1"}, {20, "2"}, {30, "3"},
                         {0, "CIRCLE"}, {40, "2.5"},
                         {0, "ARC"}, {10, "5"},
                         {0, "ARC"}, {40, "3"}, {50, "90"}, {51, "-45"},
                         {0, "ELLIPSE"},
                         {0, "ELLIPSE"}, {11, "2"}, {40, "0.5"},
                         {0, "ELLIPSE"}, {10, "1"}, {20, "1"}, {11, "0"}, {21, "3"}, {41, "0.5"}, {42, "1.5"},
                         {0, "ENDSEC"}});
    ASSERT_TRUE(reader.ReadAll());
    const auto* c0 = reader.Get<CDxfEntCircle>(0);
    const auto* c1 = reader.Get<CDxfEntCircle>(1);
    const auto* a0 = reader.Get<CDxfEntArc>(2);
    const auto* a1 = reader.Get<CDxfEntArc>(3);
    const auto* e0 = reader.Get<CDxfEntEllipse>(4);
    const auto* e1 = reader.Get<CDxfEntEllipse>(5);
    const auto* e2 = reader.Get<CDxfEntEllipse>(6);
    ASSERT_TRUE(c0 && c1 && a0 && a1 && e0 && e1 && e2);
    EXPECT_EQ(c0->m_center, (DxfPoint{1, 2, 3}));
    EXPECT_EQ(c0->m_radius, 1.0);
    EXPECT_EQ(c1->m_radius, 2.5);
    EXPECT_EQ(a0->m_center, (DxfPoint{5, 0, 0}));
    EXPECT_EQ(a0->m_radius, 0.0);
    EXPECT_EQ(a0->m_startAngle, 0.0);
    EXPECT_EQ(a0->m_endAngle, 0.0);
    EXPECT_EQ(a1->m_radius, 3.0);
    EXPECT_EQ(a1->m_startAngle, 90 * kDegree);
    // A negative angle is converted but not brought into 0 to 360 degrees, so it is below the
    // start angle here.
    EXPECT_EQ(a1->m_endAngle, -45 * kDegree);
    EXPECT_EQ(e0->m_ratio, 1.0);
    EXPECT_EQ(e0->m_startParam, 0.0);
    // Without groups 41 and 42 the ellipse is a full one, from 0 to 2 pi.
    EXPECT_EQ(e0->m_endParam, 2 * kPi);
    EXPECT_EQ(e1->m_majorAxis, (DxfPoint{2, 0, 0}));
    EXPECT_EQ(e1->m_ratio, 0.5);
    EXPECT_EQ(e1->m_endParam, 2 * kPi);
    EXPECT_EQ(e2->m_center, (DxfPoint{1, 1, 0}));
    EXPECT_EQ(e2->m_majorAxis, (DxfPoint{0, 3, 0}));
    // 0.5 and 1.5 are already radians, so no kDegree is applied.
    EXPECT_EQ(e2->m_startParam, 0.5);
    EXPECT_EQ(e2->m_endParam, 1.5);
}

// Coordinates that are not given stay 0: the XLINE has no group 20 and its base is (-1, 0, 0). RAY
// and XLINE read the same codes, and the kind tells them apart.
TEST(DxfEntityReadTest, PointRayXlineAndViewport) {
    Reader reader(Groups{{0, "POINT"}, {10, "1"}, {20, "2"}, {30, "3"},
                         {0, "RAY"}, {10, "1"}, {20, "1"}, {11, "1"}, {21, "0"},
                         {0, "XLINE"}, {10, "-1"}, {11, "0"}, {21, "1"}, {31, "0"},
                         {0, "VIEWPORT"}, {10, "5"}, {20, "6"}, {40, "10"}, {41, "8"},
                         {0, "ENDSEC"}});
    ASSERT_TRUE(reader.ReadAll());
    const auto* point = reader.Get<CDxfEntPoint>(0);
    const auto* ray = reader.Get<CDxfEntRay>(1);
    const auto* xline = reader.Get<CDxfEntXline>(2);
    const auto* viewport = reader.Get<CDxfEntViewport>(3);
    ASSERT_TRUE(point && ray && xline && viewport);
    EXPECT_EQ(point->m_pos, (DxfPoint{1, 2, 3}));
    EXPECT_EQ(ray->m_kind, kDxfRay);
    EXPECT_EQ(ray->m_base, (DxfPoint{1, 1, 0}));
    EXPECT_EQ(ray->m_dir, (DxfPoint{1, 0, 0}));
    EXPECT_EQ(xline->m_kind, kDxfXline);
    EXPECT_EQ(xline->m_base, (DxfPoint{-1, 0, 0}));
    EXPECT_EQ(xline->m_dir, (DxfPoint{0, 1, 0}));
    EXPECT_EQ(viewport->m_center, (DxfPoint{5, 6, 0}));
    EXPECT_EQ(viewport->m_width, 10.0);
    EXPECT_EQ(viewport->m_height, 8.0);
}

// SOLID and 3DFACE take the third corner as the fourth when the file gives none of its
// coordinates. TRACE does not and leaves it at the origin.
TEST(DxfEntityReadTest, FourthCornerOfSolidTraceAnd3dFace) {
    const Groups three = {{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {12, "1"}, {22, "1"}, {32, "2"}};
    Groups threeAndX = three;
    // One coordinate is enough to count as a given corner. With x = 5 alone the result is (5, 0,
    // 0), not the third corner with its x replaced.
    threeAndX.push_back({13, "5"});
    Groups four = three;
    four.insert(four.end(), {{13, "0"}, {23, "1"}, {33, "3"}});
    struct Case {
        const char* name;
        Groups groups;
        DxfPoint fourth;
    } const cases[] = {
        {"SOLID", three, {1, 1, 2}},       {"3DFACE", three, {1, 1, 2}},     {"TRACE", three, {0, 0, 0}},
        {"SOLID", threeAndX, {5, 0, 0}},   {"3DFACE", threeAndX, {5, 0, 0}}, {"TRACE", threeAndX, {5, 0, 0}},
        {"SOLID", four, {0, 1, 3}},        {"TRACE", four, {0, 1, 3}},       {"3DFACE", four, {0, 1, 3}},
    };
    for (const Case& c : cases) {
        // Each name comes up three times, so the number of groups (7, 8 or 10) is added to show
        // which set failed.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.groups.size()));
        Reader reader(Entity(c.name, c.groups));
        ASSERT_TRUE(reader.ReadOne());
        // The three kinds can all be read as CDxfEntSolid, so one check serves them. The 3DFACE
        // test below asks for its own type to reach the edge flags.
        const auto* solid = reader.Get<CDxfEntSolid>();
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->m_corners[2], (DxfPoint{1, 1, 2}));
        EXPECT_EQ(solid->m_corners[3], c.fourth);
    }
    Reader face(Entity("3DFACE", {{70, "5"}}));
    ASSERT_TRUE(face.ReadOne());
    ASSERT_NE(face.Get<CDxfEnt3dFace>(), nullptr);
    EXPECT_EQ(face.Get<CDxfEnt3dFace>()->m_edgeFlags, 5);
    EXPECT_EQ(face.Get<CDxfEnt3dFace>()->m_kind, kDxf3dFace);
}

// A style name is matched without regard to case. An unknown or missing name gives the first
// style, and the last group 7 decides, so a known name followed by an unknown one also ends at the
// first style.
TEST(DxfEntityReadTest, TextFieldsAndItsStyle) {
    Reader reader({});
    auto style = std::make_unique<CDxfStyle>();
    style->SetName(u"Notes");
    // The plain pointer is taken before the move below, which leaves the unique_ptr empty.
    CDxfStyle* notes = style.get();
    reader.r.m_styles.push_back(std::move(style));
    const CDxfStyle* standard = reader.r.m_styles.front().get();
    // The groups go straight into the reader that already holds "Notes". They could not be given
    // to the constructor, as the style has to be in the list before the entities are read.
    reader.r.m_groups.Load(dxf_entity_read::GroupText(
        {{0, "TEXT"}, {1, "Hello"}, {7, "NOTES"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "4"}, {21, "5"},
         {40, "2.5"}, {41, "0.8"}, {50, "90"}, {51, "15"}, {71, "6"}, {72, "2"}, {73, "3"}, {74, "9"},
         {0, "TEXT"}, {7, "NoSuchStyle"},
         {0, "TEXT"}, {7, "Notes"}, {7, "Unknown"}, {71, "2"},
         {0, "ENDSEC"}}));
    reader.r.m_cursor = reader.r.FirstGroup();
    ASSERT_TRUE(reader.ReadAll());
    const auto* t = reader.Get<CDxfEntText>(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_text, u"Hello");
    EXPECT_EQ(t->m_style, notes);
    EXPECT_EQ(t->m_pos, (DxfPoint{1, 2, 3}));
    EXPECT_EQ(t->m_alignPos, (DxfPoint{4, 5, 0}));
    EXPECT_EQ(t->m_height, 2.5);
    EXPECT_EQ(t->m_widthFactor, 0.8);
    EXPECT_EQ(t->m_rotation, 90 * kDegree);
    EXPECT_EQ(t->m_oblique, 15 * kDegree);
    // Group 71 is a set of bits: 2 for backward and 4 for upside down. 6 turns both on, and the
    // third TEXT's 2 only the first.
    EXPECT_TRUE(t->m_backward);
    EXPECT_TRUE(t->m_upsideDown);
    EXPECT_EQ(t->m_hAlign, 2);
    EXPECT_EQ(t->m_vAlign, 3);  // 73 for TEXT; 74 is not its group

    const auto* unknown = reader.Get<CDxfEntText>(1);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->m_style, standard);
    EXPECT_TRUE(unknown->m_text.empty());
    EXPECT_EQ(unknown->m_height, 1.0);
    EXPECT_EQ(unknown->m_widthFactor, 1.0);
    const auto* later = reader.Get<CDxfEntText>(2);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->m_style, standard);  // the later unknown name wins
    EXPECT_TRUE(later->m_backward);
    EXPECT_FALSE(later->m_upsideDown);
}

// ATTDEF shares many of its codes with TEXT but takes its vertical alignment from group 74. Group
// 73 holds a different number here, so reading the wrong one would show as 3 instead of 2.
TEST(DxfEntityReadTest, AttdefIsStoredWithTagPromptAndValue) {
    Reader reader(Entity("ATTDEF", {{1, "default"}, {2, "TAG"}, {3, "Your name?"}, {70, "8"}, {73, "3"},
                                    {74, "2"}, {72, "1"}, {10, "1"}, {20, "1"}}));
    ASSERT_TRUE(reader.ReadOne());
    const auto* a = reader.Get<CDxfEntAttdef>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->m_kind, kDxfAttdef);
    EXPECT_EQ(a->m_value, u"default");
    EXPECT_EQ(a->m_tag, u"TAG");
    EXPECT_EQ(a->m_prompt, u"Your name?");
    EXPECT_EQ(a->m_flags, 8);
    EXPECT_EQ(a->m_vAlign, 2);  // 74 for attributes
    EXPECT_EQ(a->m_hAlign, 1);
    // No group 7 is given, so this is the first style, as with a TEXT.
    EXPECT_EQ(a->m_style, reader.r.m_styles.front().get());
}

// Pieces of text in groups 3 and 1 are appended as they come, even with other groups between them:
// "abc", "def" and "ghi" are split by a group 7. Group 48 has two meanings, chosen by whether the
// AcDbMText marker has been read. The AcDbEntity marker does not switch it.
TEST(DxfEntityReadTest, MTextJoinsItsPiecesInFileOrder) {
    Reader reader(Entity("MTEXT", {{100, "AcDbEntity"}, {48, "0.5"}, {100, "AcDbMText"},
                                   {3, "abc"}, {7, "Standard"}, {3, "def"}, {1, "ghi"}, {40, "2.5"}, {41, "30"},
                                   {71, "5"}, {72, "3"}, {44, "1.5"}, {90, "1"}, {63, "3"}, {45, "1.2"},
                                   {75, "2"}, {76, "3"}, {78, "1"}, {79, "1"}, {48, "10"}, {49, "2"}}));
    ASSERT_TRUE(reader.ReadOne());
    const auto* m = reader.Get<CDxfEntMText>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_text, u"abcdefghi");
    EXPECT_EQ(m->m_style, reader.r.m_styles.front().get());
    EXPECT_EQ(m->m_height, 2.5);
    EXPECT_EQ(m->m_refWidth, 30.0);
    EXPECT_EQ(m->m_attach, 5);
    EXPECT_EQ(m->m_direction, 3);
    EXPECT_EQ(m->m_spacing, 1.5);
    EXPECT_EQ(m->m_spacingStyle, 1);
    EXPECT_EQ(m->m_bgFill, 1);
    EXPECT_EQ(m->m_bgColor, 3);
    EXPECT_EQ(m->m_fillScale, 1.2);
    EXPECT_EQ(m->m_columnType, 2);
    EXPECT_EQ(m->m_columnCount, 3);
    EXPECT_EQ(m->m_columnFlowReversed, 1);
    EXPECT_EQ(m->m_columnAutoHeight, 1);
    EXPECT_EQ(m->m_columnWidth, 10.0);  // 48 after the subclass marker
    EXPECT_EQ(m->m_ltScale, 0.5);       // 48 before it
    EXPECT_EQ(m->m_columnGutter, 2.0);

    Reader unknown(Entity("MTEXT", {{7, "NoSuchStyle"}}));
    ASSERT_TRUE(unknown.ReadOne());
    ASSERT_NE(unknown.Get<CDxfEntMText>(), nullptr);
    // Unlike a TEXT, an MTEXT with an unknown style name keeps a null style, so users of the
    // record must allow for that.
    EXPECT_EQ(unknown.Get<CDxfEntMText>()->m_style, nullptr);
}

// Four pieces of 8000 characters fill positions 0 to 31999, the fifth adds a single 'e' at 32000
// and "tail" adds nothing. The text is cut inside a piece, not at the last whole one.
TEST(DxfEntityReadTest, MTextLongerThanItsLimitIsCut) {
    Groups groups;
    for (int i = 0; i < 5; ++i)
        groups.push_back({3, std::string(8000, static_cast<char>('a' + i))});
    groups.push_back({1, "tail"});
    Reader reader(Entity("MTEXT", groups));
    ASSERT_TRUE(reader.ReadOne());
    const auto* m = reader.Get<CDxfEntMText>();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->m_text.size(), 32001u);
    EXPECT_EQ(m->m_text[31999], u'd');
    EXPECT_EQ(m->m_text[32000], u'e');
}

// The angle comes from the x and y of the direction and lies from 0 up to 2 pi, so (-1, -1) gives
// 5 pi / 4 and not a negative angle. A direction other than zero wins over group 50.
TEST(DxfEntityReadTest, MTextDirectionGivesTheRotation) {
    struct Case {
        Groups direction;
        double rotation;
    } const cases[] = {
        {{{11, "0"}, {21, "1"}}, kPi / 2},
        {{{11, "-1"}, {21, "0"}}, kPi},
        {{{11, "1"}, {21, "0"}}, 0.0},
        {{{11, "1"}, {21, "1"}}, kPi / 4},
        {{{11, "-1"}, {21, "1"}}, 3 * kPi / 4},
        {{{11, "-1"}, {21, "-1"}}, 5 * kPi / 4},
        {{{11, "1"}, {21, "-1"}}, 7 * kPi / 4},
        {{{21, "-2"}}, 3 * kPi / 2},
        {{{31, "1"}}, 0.0},       // only z given: 0 whatever 50 says
        {{{11, "0"}}, 1.25},      // all zero: group 50 stands
        {{}, 1.25},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Group 50 is in every case, so the result shows whether the direction replaced it. For
        // MTEXT it is stored as read, with no change from degrees.
        Groups groups = {{50, "1.25"}};
        groups.insert(groups.end(), cases[i].direction.begin(), cases[i].direction.end());
        Reader reader(Entity("MTEXT", groups));
        ASSERT_TRUE(reader.ReadOne());
        ASSERT_NE(reader.Get<CDxfEntMText>(), nullptr);
        // Above 4, neighbouring doubles are about 9e-16 apart, so this tolerance lets the largest
        // angles be off by one step at most.
        EXPECT_NEAR(reader.Get<CDxfEntMText>()->m_rotation, cases[i].rotation, 1e-15);
    }
}

// A group 101 starts the data of an object embedded in the entity (a multi-line text's columns, say), which
// repeats codes the entity uses itself: none of its groups changes the entity, whatever its kind, and the
// entity after it is read as usual.
TEST(DxfEntityReadTest, GroupsOfAnEmbeddedObjectLeaveTheEntityAsItIs) {
    // Each code here would show if it were read. The MTEXT would move to (1, 0), turn along (7,
    // 8), take the height 90 and the text "abcx", and the LINE would run from (1, 0) to (7, 8).
    const Groups embedded = {{101, "Embedded Object"}, {70, "1"}, {10, "1"}, {20, "0"}, {11, "7"}, {21, "8"},
                             {40, "90"}, {50, "45"}, {1, "x"}, {62, "3"}};
    Groups groups = {{0, "MTEXT"}, {100, "AcDbMText"}, {10, "2"}, {20, "3"}, {40, "0.5"}, {1, "abc"}};
    groups.insert(groups.end(), embedded.begin(), embedded.end());
    const Groups line = {{0, "LINE"}, {10, "4"}, {20, "5"}, {11, "6"}, {21, "7"}};
    groups.insert(groups.end(), line.begin(), line.end());
    // The same groups follow the LINE, because the rule holds for every kind and not only for
    // MTEXT.
    groups.insert(groups.end(), embedded.begin(), embedded.end());
    // The POINT shows that skipping ends at the next group 0, and that its own group 10 is read
    // again.
    groups.push_back({0, "POINT"});
    groups.push_back({10, "9"});
    groups.push_back({0, "ENDSEC"});
    Reader reader(groups);
    ASSERT_TRUE(reader.ReadAll());
    ASSERT_EQ(reader.Model().size(), 3u);

    const auto* m = reader.Get<CDxfEntMText>(0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_pos, (DxfPoint{2, 3, 0}));
    EXPECT_EQ(m->m_height, 0.5);
    EXPECT_EQ(m->m_rotation, 0.0);
    EXPECT_EQ(m->m_text, u"abc");
    EXPECT_EQ(m->m_color, 256);
    const auto* l = reader.Get<CDxfEntLine>(1);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->m_start, (DxfPoint{4, 5, 0}));
    EXPECT_EQ(l->m_end, (DxfPoint{6, 7, 0}));
    EXPECT_EQ(l->m_color, 256);
    const auto* p = reader.Get<CDxfEntPoint>(2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_pos, (DxfPoint{9, 0, 0}));
}

// Only group 66 opens an INSERT for attributes. SEQEND closes it, and so does the next INSERT. An
// ATTRIB that finds no open INSERT is dropped, which is what happens to the three with the tag
// LOST.
TEST(DxfEntityReadTest, InsertCollectsTheAttributesThatFollowItUntilSeqend) {
    Reader reader(Groups{{0, "INSERT"}, {2, "Door"}, {66, "1"}, {10, "1"}, {20, "2"}, {41, "2"}, {42, "3"},
                         {43, "4"}, {50, "30"}, {70, "2"}, {71, "3"}, {44, "5"}, {45, "6"},
                         {0, "ATTRIB"}, {2, "WIDTH"}, {1, "90"}, {74, "1"}, {5, "1F0"},
                         {0, "ATTRIB"}, {2, "MAKER"}, {1, "ACME"},
                         {0, "SEQEND"},
                         {0, "ATTRIB"}, {2, "LOST"}, {1, "x"},
                         {0, "INSERT"}, {2, "Window"},
                         {0, "ATTRIB"}, {2, "LOST"},
                         {0, "INSERT"}, {2, "Chair"}, {66, "1"},
                         {0, "INSERT"}, {2, "Table"},
                         {0, "ATTRIB"}, {2, "LOST"},
                         {0, "ENDSEC"}});
    ASSERT_TRUE(reader.ReadAll());
    // Only the INSERTs are records of the model. Their attributes are held inside them, and SEQEND
    // leaves nothing.
    ASSERT_EQ(reader.Model().size(), 4u);
    const auto* door = reader.Get<CDxfEntInsert>(0);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->m_blockName, u"Door");
    EXPECT_EQ(door->m_pos, (DxfPoint{1, 2, 0}));
    EXPECT_EQ(door->m_scale, (DxfPoint{2, 3, 4}));
    EXPECT_EQ(door->m_rotation, 30 * kDegree);
    EXPECT_EQ(door->m_columns, 2);
    EXPECT_EQ(door->m_rows, 3);
    EXPECT_EQ(door->m_colSpacing, 5.0);
    EXPECT_EQ(door->m_rowSpacing, 6.0);
    EXPECT_EQ(door->m_block, nullptr);  // linked after the parse
    ASSERT_EQ(door->m_attribs.size(), 2u);
    EXPECT_EQ(door->m_attribs[0].m_kind, kDxfAttrib);
    EXPECT_EQ(door->m_attribs[0].m_tag, u"WIDTH");
    EXPECT_EQ(door->m_attribs[0].m_value, u"90");
    // The vertical alignment of an ATTRIB comes from group 74, as for ATTDEF.
    EXPECT_EQ(door->m_attribs[0].m_vAlign, 1);
    EXPECT_EQ(door->m_attribs[0].m_handle, 0x1F0u);
    EXPECT_EQ(door->m_attribs[0].m_style, reader.r.m_styles.front().get());
    EXPECT_EQ(door->m_attribs[1].m_value, u"ACME");
    const auto* window = reader.Get<CDxfEntInsert>(1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->m_attribs.empty());  // no 66
    EXPECT_EQ(window->m_scale, (DxfPoint{1, 1, 1}));
    EXPECT_EQ(window->m_columns, 1);
    EXPECT_EQ(window->m_rows, 1);
    // "Chair" has group 66 but no ATTRIB before "Table" begins. "Table" has no 66, so the ATTRIB
    // after it goes to neither.
    EXPECT_TRUE(reader.Get<CDxfEntInsert>(2)->m_attribs.empty());  // the next INSERT ends its attributes
    EXPECT_TRUE(reader.Get<CDxfEntInsert>(3)->m_attribs.empty());
    EXPECT_EQ(reader.r.m_curInsert, nullptr);
}

// The polyline stays open until SEQEND, so the VERTEX after that is dropped and three of the four
// are kept. Group 30 of the polyline is stored as its elevation.
TEST(DxfEntityReadTest, PolylineTakesTheVerticesUpToSeqend) {
    Reader reader(Groups{{0, "POLYLINE"}, {8, "P"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "2.5"}, {70, "1"},
                         {70, "8"}, {40, "0.5"}, {41, "0.25"}, {71, "3"}, {72, "4"}, {73, "5"}, {74, "6"}, {75, "8"},
                         {0, "VERTEX"}, {8, "P"}, {5, "99"}, {62, "1"}, {10, "1"}, {20, "2"}, {30, "3"}, {42, "0.5"},
                         {0, "VERTEX"}, {10, "4"}, {20, "5"}, {40, "1"}, {41, "2"}, {50, "45"}, {70, "1"},
                         {70, "192"}, {71, "1"}, {72, "-2"}, {73, "3"}, {74, "4"}, {91, "7"},
                         {0, "VERTEX"}, {10, "6"}, {20, "7"},
                         {0, "SEQEND"},
                         {0, "VERTEX"}, {10, "9"}, {20, "9"},
                         {0, "ENDSEC"}});
    // Taken before the read to show how many handles it uses. Had the first VERTEX's handle 99
    // been read, the counter would jump to 0x99.
    const uint64_t handleBefore = reader.r.m_maxHandle;
    ASSERT_TRUE(reader.ReadAll());
    ASSERT_EQ(reader.Model().size(), 1u);
    const auto* p = reader.Get<CDxfEntPolyline>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_elevation, 2.5);
    EXPECT_EQ(p->m_startWidth, 0.5);
    EXPECT_EQ(p->m_endWidth, 0.25);
    EXPECT_EQ(p->m_meshM, 3);
    EXPECT_EQ(p->m_meshN, 4);
    EXPECT_EQ(p->m_smoothM, 5);
    EXPECT_EQ(p->m_smoothN, 6);
    EXPECT_EQ(p->m_smoothType, 8);
    // Flag bits add up over several groups 70 and a later group does not clear earlier ones. Entry
    // i stands for bit i, so 8 turns on entry 3.
    const bool flags[8] = {true, false, false, true, false, false, false, false};  // 1, then 8: both stay on
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p->m_flagBits[i], flags[i]) << i;
    ASSERT_EQ(p->m_vertices.size(), 3u);
    EXPECT_EQ(p->m_vertices[0].m_pos, (DxfPoint{1, 2, 3}));
    EXPECT_EQ(p->m_vertices[0].m_bulge, 0.5);
    const CVertex& v = p->m_vertices[1];
    EXPECT_EQ(v.m_pos, (DxfPoint{4, 5, 0}));
    EXPECT_EQ(v.m_startWidth, 1.0);
    EXPECT_EQ(v.m_endWidth, 2.0);
    // The tangent stays in degrees, unlike the angles of an ARC or TEXT.
    EXPECT_EQ(v.m_tangent, 45.0);  // as read
    // Seven entries cover an eight-bit value, so a lower bit has no entry, and 64 and 128 are
    // found at 5 and 6, one place below their bit numbers.
    const bool vertexFlags[7] = {true, false, false, false, false, true, true};  // 1, then 64 + 128
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(v.m_flagBits[i], vertexFlags[i]) << i;
    EXPECT_EQ(v.m_faceIndex[0], 1);
    EXPECT_EQ(v.m_faceIndex[1], -2);
    EXPECT_EQ(v.m_faceIndex[2], 3);
    EXPECT_EQ(v.m_faceIndex[3], 4);
    EXPECT_EQ(v.m_id, 7);
    EXPECT_EQ(p->m_vertices[2].m_pos, (DxfPoint{6, 7, 0}));
    // The vertices' handles and layers are not read: only the polyline and its layer took handles.
    EXPECT_EQ(reader.r.m_maxHandle, handleBefore + 2);
    EXPECT_EQ(reader.r.m_curPolyline, nullptr);
}

// Dropping an entity still counts as a successful read. False is kept for groups that run out and
// would end the whole section here.
TEST(DxfEntityReadTest, VertexWithoutPolylineIsDropped) {
    Reader reader(Entity("VERTEX", {{10, "1"}, {20, "1"}}));
    EXPECT_TRUE(reader.ReadOne());
    EXPECT_EQ(reader.r.EntityCount(), 0u);
}

TEST(DxfEntityReadTest, VertexOrAttribAfterItsRecordWasFreedIsDropped) {
    // A damaged file can have a block's entity list emptied (a later merge of its record) between a
    // POLYLINE or INSERT and its SEQEND: the vertices and attributes after it must not reach the freed record.
    for (const char* head : {"POLYLINE", "INSERT"}) {
        SCOPED_TRACE(head);
        // Both heads are followed by a VERTEX and an ATTRIB, so each is tried with the child it
        // takes and with the one it doesn't.
        Reader reader(Groups{{0, head}, {66, "1"}, {0, "VERTEX"}, {10, "1"}, {0, "ATTRIB"}, {2, "T"},
                             {0, "ENDSEC"}});
        ASSERT_TRUE(reader.ReadOne());
        ASSERT_EQ(reader.Model().size(), 1u);
        // Clearing the list destroys the record that the reader has just opened for its vertices
        // or attributes. The reader gets no word of it and must find out before adding to it.
        reader.r.m_modelSpace->m_entities.clear();
        // ReadOne leaves the cursor on the last group read, so a step is needed to stand on the
        // next name.
        reader.r.StepNext();
        ASSERT_TRUE(reader.ReadOne());  // VERTEX
        reader.r.StepNext();
        ASSERT_TRUE(reader.ReadOne());  // ATTRIB
        EXPECT_TRUE(reader.Model().empty());
        // Another entity stored since then also ends them.
        reader.Load(Groups{{0, head}, {66, "1"}, {0, "LINE"}, {0, "VERTEX"}, {0, "ATTRIB"}, {0, "ENDSEC"}});
        ASSERT_TRUE(reader.ReadAll());
        ASSERT_EQ(reader.Model().size(), 2u);
        // The head is a POLYLINE in one round and an INSERT in the other, so one of these two
        // pointers is null each time.
        if (const auto* p = reader.Get<CDxfEntPolyline>(0)) {
            EXPECT_TRUE(p->m_vertices.empty());
        }
        if (const auto* i = reader.Get<CDxfEntInsert>(0)) {
            EXPECT_TRUE(i->m_attribs.empty());
        }
    }
}

// Group 10 starts a vertex, and 20, 40, 41 and 42 fill the latest one. Before the first group 10
// there is nothing to fill, so 20 = 99 and 42 = 9 are ignored.
TEST(DxfEntityReadTest, LWPolylineKeepsOneVertexPerGroup10) {
    Reader reader(Entity("LWPOLYLINE", {{90, "5"}, {70, "129"}, {38, "1.5"}, {43, "0.2"}, {20, "99"}, {42, "9"},
                                        {10, "0"}, {20, "0"}, {42, "0.5"}, {10, "1"}, {20, "0"}, {40, "0.1"},
                                        {41, "0.3"}, {42, "0"}, {10, "1"}, {20, "1"}, {42, "-1"}}));
    ASSERT_TRUE(reader.ReadOne());
    const auto* p = reader.Get<CDxfEntLWPolyline>();
    ASSERT_NE(p, nullptr);
    // The count is kept as the file gives it. The list holds the vertices that really came, so
    // loops must use its size.
    EXPECT_EQ(p->m_count, 5u);
    ASSERT_EQ(p->m_vertices.size(), 3u);
    // Only bit 1 closes the polyline: 129 is 128 + 1 and has it, the 2 in the second case does
    // not.
    EXPECT_TRUE(p->m_closed);
    EXPECT_EQ(p->m_elevation, 1.5);
    EXPECT_EQ(p->m_width, 0.2);
    // The 42 = 0 of the second vertex is not counted either, which leaves 0.5 and -1.
    EXPECT_EQ(p->m_bulgeCount, 2u);  // the 42 before the first vertex is not counted
    EXPECT_EQ(p->m_vertices[0].m_pos, (DxfPoint{0, 0, 0}));
    EXPECT_EQ(p->m_vertices[0].m_bulge, 0.5);
    EXPECT_EQ(p->m_vertices[1].m_startWidth, 0.1);
    EXPECT_EQ(p->m_vertices[1].m_endWidth, 0.3);
    EXPECT_EQ(p->m_vertices[2].m_pos, (DxfPoint{1, 1, 0}));
    EXPECT_EQ(p->m_vertices[2].m_bulge, -1.0);

    Reader negative(Entity("LWPOLYLINE", {{90, "-1"}, {70, "2"}}));
    ASSERT_TRUE(negative.ReadOne());
    // The count is unsigned, so -1 wraps to the largest 32-bit value.
    EXPECT_EQ(negative.Get<CDxfEntLWPolyline>()->m_count, 0xFFFFFFFFu);
    EXPECT_FALSE(negative.Get<CDxfEntLWPolyline>()->m_closed);
}

// Each count sizes its array, and values beyond it are dropped. There is one weight for the whole
// spline, so the later 41 replaces the first: 0.75, not 0.5.
TEST(DxfEntityReadTest, SplineArraysFollowTheirCounts) {
    Reader reader(Entity("SPLINE", {{70, "8"}, {70, "1"}, {71, "3"}, {72, "4"}, {73, "2"}, {42, "1e-9"},
                                    {43, "2e-9"}, {44, "3e-9"}, {12, "1"}, {22, "0"}, {32, "0"}, {13, "0"},
                                    {23, "-1"}, {33, "0"}, {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "7"},
                                    {10, "1"}, {20, "2"}, {30, "3"}, {41, "0.5"}, {10, "4"}, {20, "5"}, {30, "6"},
                                    {41, "0.75"}}));
    ASSERT_TRUE(reader.ReadOne());
    const auto* s = reader.Get<CDxfEntSpline>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_degree, 3);
    EXPECT_EQ(s->m_knotCount, 4u);
    EXPECT_EQ(s->m_knots, (std::vector<double>{0, 0, 1, 1}));  // the fifth 40 is dropped
    EXPECT_EQ(s->m_ctrlCount, 2u);
    EXPECT_EQ(s->m_ctrlPoints, (std::vector<DxfPoint>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(s->m_fitCount, 0u);
    EXPECT_TRUE(s->m_fitPoints.empty());
    EXPECT_EQ(s->m_weight, 0.75);
    EXPECT_EQ(s->m_knotTol, 1e-9);
    EXPECT_EQ(s->m_ctrlTol, 2e-9);
    EXPECT_EQ(s->m_fitTol, 3e-9);
    EXPECT_EQ(s->m_startTangent, (DxfPoint{1, 0, 0}));
    EXPECT_EQ(s->m_endTangent, (DxfPoint{0, -1, 0}));
    // 8 and then 1 add up to bits 3 and 0, as with the flags of a POLYLINE.
    const bool flags[5] = {true, false, false, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s->m_flagBits[i], flags[i]) << i;

    Reader defaults(Entity("SPLINE", {}));
    ASSERT_TRUE(defaults.ReadOne());
    // The fit tolerance has a smaller default than the other two, so the three can't share one.
    EXPECT_EQ(defaults.Get<CDxfEntSpline>()->m_knotTol, 1e-7);
    EXPECT_EQ(defaults.Get<CDxfEntSpline>()->m_ctrlTol, 1e-7);
    EXPECT_EQ(defaults.Get<CDxfEntSpline>()->m_fitTol, 1e-10);
    EXPECT_EQ(defaults.Get<CDxfEntSpline>()->m_weight, 0.0);
}

// The running position moves on even while there is no array to store in. The point (9, 9, 9) uses
// up position 0, so the next ones go to 1 and 2, (3, 3) falls outside the array of three and
// position 0 stays zero.
TEST(DxfEntityReadTest, SplinePointBeforeItsCountIsLostAndShiftsTheOthers) {
    Reader reader(Entity("SPLINE", {{10, "9"}, {20, "9"}, {30, "9"}, {73, "3"}, {10, "1"}, {20, "1"}, {10, "2"},
                                    {20, "2"}, {10, "3"}, {20, "3"}, {74, "2"}, {11, "5"}, {21, "6"}, {31, "7"}}));
    ASSERT_TRUE(reader.ReadOne());
    const auto* s = reader.Get<CDxfEntSpline>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_ctrlPoints, (std::vector<DxfPoint>{{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}));  // (3, 3) dropped
    // The count promises two fit points and one came, so the second stays at zero.
    EXPECT_EQ(s->m_fitPoints, (std::vector<DxfPoint>{{5, 6, 7}, {0, 0, 0}}));
}

// A count from the file is a claim, and allocating by it would let one short line ask for
// gigabytes. It is cut to the number of groups left in the entity, since each value needs at least
// one.
TEST(DxfEntityReadTest, SplineCountsAreBoundByWhatTheFileStillHolds) {
    struct Case {
        const char* count;
        uint32_t kept;
    } const cases[] = {
        {"-1", 0},            // a negative count allocates nothing
        {"-2147483648", 0},
        {"0", 0},
        {"2147483647", 6},    // no more than the 6 groups of the entity after it
        {"99999999999999", 6},
        {"abc", 0},
        {"3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The same counts are tried for knots (72), control points (73) and fit points (74),
        // because each has its own array.
        for (int code : {72, 73, 74}) {
            Reader reader(Entity("SPLINE", {{code, c.count}, {40, "1"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"},
                                            {41, "1"}}));
            ASSERT_TRUE(reader.ReadOne());
            const auto* s = reader.Get<CDxfEntSpline>();
            ASSERT_NE(s, nullptr);
            const uint32_t count = code == 72 ? s->m_knotCount : code == 73 ? s->m_ctrlCount : s->m_fitCount;
            const size_t size = code == 72 ? s->m_knots.size()
                                           : code == 73 ? s->m_ctrlPoints.size() : s->m_fitPoints.size();
            // The stored count is cut as well as the array, so code that loops by the count stays
            // inside it.
            EXPECT_EQ(count, c.kept) << code;
            EXPECT_EQ(size, c.kept) << code;
        }
    }
    // Counts bound by the entity, not by the whole store: many damaged splines allocate no more than the
    // file holds.
    Groups many;
    for (int i = 0; i < 50; ++i)
        many.insert(many.end(), {{0, "SPLINE"}, {72, "2147483647"}, {73, "2147483647"}, {40, "1"}});
    many.push_back({0, "ENDSEC"});
    Reader bound(many);
    ASSERT_TRUE(bound.ReadAll());
    ASSERT_EQ(bound.Model().size(), 50u);
    for (const auto& e : bound.Model()) {
        const auto* s = dynamic_cast<const CDxfEntSpline*>(e.get());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->m_knotCount, 2u);  // 73 and 40 follow it
        EXPECT_EQ(s->m_ctrlCount, 1u);
        // 72 is followed by two groups and gets two knots. The only group 40 fills the first and
        // the second stays 0.
        EXPECT_EQ(s->m_knots, (std::vector<double>{1, 0}));
    }
    // A later count replaces the array; the running position goes on.
    Reader again(Entity("SPLINE", {{72, "2"}, {40, "1"}, {72, "3"}, {40, "2"}, {40, "3"}, {40, "4"}}));
    ASSERT_TRUE(again.ReadOne());
    // 1 goes to position 0 of the first array and is lost when the second 72 replaces it. 2 and 3
    // go to positions 1 and 2 of the new array, and 4 falls beyond its end.
    EXPECT_EQ(again.Get<CDxfEntSpline>()->m_knots, (std::vector<double>{0, 2, 3}));
}

// Group 14 starts a clip vertex and 24 gives its y, so the 24 = 5 before the first 14 is ignored.
// The last vertex has no 24 and keeps y = 0.
TEST(DxfEntityReadTest, WipeoutClipList) {
    Reader reader(Entity("WIPEOUT", {{24, "5"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "0.1"}, {21, "0"},
                                     {12, "0"}, {22, "0.1"}, {13, "100"}, {23, "50"}, {70, "7"}, {70, "8"},
                                     {71, "2"}, {91, "5"}, {14, "-0.5"}, {24, "-0.5"}, {14, "0.5"}, {24, "-0.5"},
                                     {14, "0.5"}, {280, "1"}, {281, "60"}, {282, "40"}, {283, "10"}}));
    ASSERT_TRUE(reader.ReadOne());
    const auto* w = reader.Get<CDxfEntWipeout>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_insPoint, (DxfPoint{1, 2, 3}));
    EXPECT_EQ(w->m_uVector, (DxfPoint{0.1, 0, 0}));
    EXPECT_EQ(w->m_vVector, (DxfPoint{0, 0.1, 0}));
    EXPECT_EQ(w->m_imageSize[0], 100.0);
    EXPECT_EQ(w->m_imageSize[1], 50.0);
    // 7 sets bits 0 to 2 and the second group 70 adds bit 3, so all four are on.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(w->m_displayBits[i]) << i;
    EXPECT_EQ(w->m_clipType, 2);
    EXPECT_EQ(w->m_clipCount, 5);  // as written; the list holds what came
    ASSERT_EQ(w->m_clipVertices.size(), 3u);
    EXPECT_EQ(w->m_clipVertices[0].m_pos, (DxfPoint{-0.5, -0.5, 0}));
    EXPECT_EQ(w->m_clipVertices[2].m_pos, (DxfPoint{0.5, 0, 0}));
    EXPECT_EQ(w->m_clipping, 1);
    EXPECT_EQ(w->m_brightness, 60);
    EXPECT_EQ(w->m_contrast, 40);
    EXPECT_EQ(w->m_fade, 10);

    Reader defaults(Entity("WIPEOUT", {}));
    ASSERT_TRUE(defaults.ReadOne());
    EXPECT_EQ(defaults.Get<CDxfEntWipeout>()->m_brightness, 50);
    EXPECT_EQ(defaults.Get<CDxfEntWipeout>()->m_contrast, 50);
}

// The last group 2 gives the block name. A separate flag records whether there was one, so that a
// dimension without a picture block can be told apart.
TEST(DxfEntityReadTest, DimensionKeepsItsPictureBlockName) {
    Reader reader(Groups{{0, "DIMENSION"}, {2, "*D1"}, {2, "*D2"}, {10, "1"}, {70, "33"}, {71, "5"}, {72, "2"},
                         {280, "1"}, {0, "DIMENSION"}, {0, "ENDSEC"}});
    ASSERT_TRUE(reader.ReadAll());
    const auto* named = reader.Get<CDxfEntDim>(0);
    const auto* unnamed = reader.Get<CDxfEntDim>(1);
    ASSERT_TRUE(named && unnamed);
    EXPECT_TRUE(named->m_hasBlockName);
    EXPECT_EQ(named->m_blockName, u"*D2");
    // The type is kept whole: 33 is 32 + 1, and the added bit is not taken off here.
    EXPECT_EQ(named->m_dimType, 33);
    EXPECT_EQ(named->m_attach, 5);
    EXPECT_EQ(named->m_spacingStyle, 2);
    EXPECT_FALSE(unnamed->m_hasBlockName);
    EXPECT_EQ(unnamed->m_attach, 1);
    EXPECT_EQ(unnamed->m_spacingStyle, 1);
}

// The list mixes values that can't be read as numbers, numbers too large for their field, a handle
// of 17 hexadecimal digits for 64 bits, and counts in 93 and 97 that promise more than follows
// them. Only a group 0 may end an entity, whatever the values are.
TEST(DxfEntityReadTest, DamagedValuesNeverStopTheReaders) {
    // Non-numbers, empty values, huge numbers and odd codes inside every kind: each reader ends on the
    // next group 0 and keeps its record.
    const Groups junk = {{10, ""},   {20, "1e999"}, {40, "nan"},   {70, "99999999999"}, {72, "-5"},
                         {73, "x"},  {93, "-1"},    {42, "--1"},   {-5, "?"},           {1, std::string(9000, 'z')},
                         {8, ""},    {330, ""},     {5, "12345678901234567"}, {92, "2"}, {93, "3"},
                         {10, "1"},  {20, "1"},     {14, "1"},     {97, "2"},           {330, "1"}};
    // VERTEX is left out, because it stores no record on its own.
    const char* const names[] = {"3DFACE", "ARC", "ATTDEF", "ATTRIB", "CIRCLE", "DIMENSION", "ELLIPSE", "HATCH",
                                 "INSERT", "LINE", "LWPOLYLINE", "MTEXT", "POINT", "POLYLINE", "RAY", "SOLID",
                                 "SPLINE", "TEXT", "TRACE", "VIEWPORT", "WIPEOUT", "XLINE"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Reader reader(Entity(name, junk));
        ASSERT_TRUE(reader.ReadOne());
        ASSERT_NE(reader.r.m_cursor, nullptr);
        // 330 is the last group of the list, so the reader went through all of it and did not stop
        // at a bad value.
        EXPECT_EQ(reader.r.m_cursor->m_code, 330);
        EXPECT_EQ(reader.Model().size(), std::string(name) == "ATTRIB" ? 0u : 1u);  // no INSERT for it
    }
}

}  // namespace dxf_entity_read_test
