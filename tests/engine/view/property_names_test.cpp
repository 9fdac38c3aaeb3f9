// Every property id the engine answers can be named by a host: the ids that the engine-wide settings, a
// drawing, the records of every table, an entity of every kind with its vertices and attributes, a view and
// an event record answer through the property functions are all values of a VZ_PROP_ name of the public
// header. (The handlers of the small families — fonts, multi-polygons, host commands, surface items, grids,
// the status bar, the command and property windows — switch on the header's own names, so they cannot answer
// an id that has none.)

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "api/prop_dispatch.h"
#include "api/vizenta.h"
#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/symbol_table.h"
#include "database/table_record.h"
#include "foundation/utf_convert.h"
#include "hosted_view_test.h"
#include "test_paths.h"

namespace property_names_test {

// The values of the property names the public header gives a host.
std::set<int> NamedIds() {
    std::ifstream in(std::string(kVzTestSourceDir) + "/engine/api/vizenta_ids.h");
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    const std::regex name(R"(inline constexpr int VZ_PROP_\w+ = (\d+);)");
    std::set<int> ids;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), name); it != std::sregex_iterator(); ++it)
        ids.insert(std::stoi((*it)[1].str()));
    return ids;
}

constexpr int32_t kKinds[] = {kVzPropBool, kVzPropInt, kVzPropDouble, kVzPropHandle, kVzPropText, kVzPropInt64};

// The ids in [from, to] that the object answers a read of, in any kind, each with the object's description.
void Answered(void* handle, int from, int to, const std::string& what, std::map<int, std::string>& out) {
    for (int id = from; id <= to; ++id)
        for (int32_t kind : kKinds)
            if (PropGetDispatch(handle, id, kind)) {
                out.emplace(id, what);
                break;
            }
}

class PropertyNamesTest : public HostedViewTest {};

TEST_F(PropertyNamesTest, EveryIdTheEngineAnswersHasANameInThePublicHeader) {
    const std::set<int> named = NamedIds();
    ASSERT_GT(named.size(), 1000u);

    // A drawing with an entity of every kind, a record of every table kind and two layouts.
    VzDrawing drawing;
    drawing.ResetToDefaults();
    std::u16string error;
    ASSERT_TRUE(drawing.LoadFile(FromUtf8(std::string(kVzTestSourceDir) + "/fuzz/corpus/every_kind.vzd"), &error,
                                 nullptr, false))
        << ToUtf8(error);
    MakeView(300, 200, 0);
    ASSERT_TRUE(vzWndSetBlock(h_, &drawing));

    std::map<int, std::string> answered;
    Answered(nullptr, 1, 12999, "the engine-wide settings", answered);
    Answered(&drawing, 3001, 3299, "a drawing", answered);
    Answered(h_, 301, 499, "a view", answered);
    for (int32_t kind = 1; kind <= 16; ++kind)
        if (const VzDbSymbolTable* table = drawing.TableOfKind(kind))
            for (VzDbTableRecord* r = table->First(); r; r = table->Next(r))
                Answered(r, 4000, 4999, "a record of table kind " + std::to_string(kind), answered);
    size_t entities = 0;
    for (VzDbBlock* b = drawing.Blocks().FirstBlock(); b; b = drawing.Blocks().NextBlock(b)) {
        for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
            ++entities;
            const std::string what = "an entity of type " + std::to_string(e->type);
            Answered(e, 5001, 9999, what, answered);
            for (HANDLE v = vzPlineGetFirstVer(e); v; v = vzPlineGetNextVer(e, v))
                Answered(v, 10001, 10040, "a vertex of " + what, answered);
            for (HANDLE v = vzMlineGetFirstVer(e); v; v = vzMlineGetNextVer(e, v))
                Answered(v, 10001, 10040, "a vertex of " + what, answered);
            for (HANDLE v = vzRPlanGetFirstVer(e); v; v = vzRPlanGetNextVer(e, v))
                Answered(v, 10041, 10070, "a vertex of " + what, answered);
            for (HANDLE a = vzBlkRefGetFirstAtt(e); a; a = vzBlkRefGetNextAtt(e, a))
                Answered(a, 5001, 9999, "an attribute of " + what, answered);
        }
    }
    EXPECT_GT(entities, 30u);
    VzEventRecord event;
    for (int id = 12001; id <= 12999; ++id)
        if (EventPropGet(event, id))
            answered.emplace(id, "an event record");

    std::string unnamed;
    for (const auto& [id, what] : answered)
        if (!named.count(id))
            unnamed += std::to_string(id) + " (" + what + ") ";
    EXPECT_EQ(unnamed, "") << "ids the engine answers without a name in engine/api/vizenta_ids.h";
    vzWndSetBlock(h_, nullptr);
}

}  // namespace property_names_test
