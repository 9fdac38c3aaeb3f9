// Every export that takes an object handle, called with null, freed and foreign handles: each gives its
// failure value and leaves the error code as the function's family requires, and none of them reads the
// object behind a handle the engine does not know as live (run under AddressSanitizer to see that).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "api_fixture.h"
#include "database/layer.h"

namespace {

// Property ids of every family the dispatcher routes, the unbuilt ones included.
const std::vector<int> kIds = {2,    3003, 3031, 3061, 3089, 4002, 4060, 4401, 5002, 5020, 5045, 5200,
                               10001, 10041, 12001, 12021, 12041, 301, 601,  631,  700,  1882, 2001, 501,
                               10901, 11001};

// One call of an export with a handle and an id; `failed` says whether the result is the failure value.
struct ExportCall {
    const char* name;
    std::function<bool(void* handle, int id)> failed;
};

std::vector<ExportCall> HandleExports() {
    return {
        {"vzPropGetBool", [](void* h, int id) { return vzPropGetBool(h, id) == 0; }},
        {"vzPropGetInt", [](void* h, int id) { return vzPropGetInt(h, id) == 0; }},
        {"vzPropGetFloat", [](void* h, int id) { return vzPropGetFloat(h, id) == 0.0; }},
        {"vzPropGetHandle", [](void* h, int id) { return vzPropGetHandle(h, id) == nullptr; }},
        {"vzPropGetStr",
         [](void* h, int id) {
             const char16_t* s = vzPropGetStr(h, id);
             return s && s[0] == 0;
         }},
        {"vzPropGetStr2", [](void* h, int id) { return vzPropGetStr2(h, id) == 0; }},
        {"vzPropPutBool", [](void* h, int id) { return vzPropPutBool(h, id, 1) == 0; }},
        {"vzPropPutInt", [](void* h, int id) { return vzPropPutInt(h, id, 7) == 0; }},
        {"vzPropPutFloat", [](void* h, int id) { return vzPropPutFloat(h, id, 2.5) == 0; }},
        {"vzPropPutHandle", [](void* h, int id) { return vzPropPutHandle(h, id, h) == 0; }},
        {"vzPropPutStr", [](void* h, int id) { return vzPropPutStr(h, id, u"Standard") == 0; }},
    };
}

class HandleCheckTest : public ApiTest {
protected:
    // Calls every export with the handle and every id of `ids`; every call must fail and keep the error
    // code (the property functions never set it).
    void ExpectAllFail(void* handle, const std::vector<int>& ids, const char* what) {
        for (const ExportCall& call : HandleExports()) {
            for (int id : ids) {
                SetErrorCode(77);
                EXPECT_TRUE(call.failed(handle, id)) << call.name << " id " << id << " with " << what;
                EXPECT_EQ(vzGetErrorCode(), 77) << call.name << " id " << id << " with " << what;
            }
        }
    }
};

TEST_F(HandleCheckTest, NullHandleOutsideTheGlobalIdsFails) {
    std::vector<int> ids;
    for (int id : kIds)
        if (id != 2)  // the version text is a global property
            ids.push_back(id);
    ExpectAllFail(nullptr, ids, "null");
}

TEST_F(HandleCheckTest, FreedDrawingFails) {
    auto* doomed = new VzDrawing();
    doomed->ResetToDefaults();
    void* handle = doomed;
    delete doomed;
    ExpectAllFail(handle, kIds, "a deleted drawing");
}

TEST_F(HandleCheckTest, FreedEntityFails) {
    VzDbLine* doomed = ms->AddLine(CGePoint{1.0, 1.0}, CGePoint{2.0, 2.0});
    ASSERT_NE(doomed, nullptr);
    void* handle = doomed;
    ASSERT_TRUE(ms->DestroyEntity(doomed));
    ExpectAllFail(handle, kIds, "a deleted entity");
}

TEST_F(HandleCheckTest, FreedTableRecordFails) {
    VzDbLayer* doomed = drawing->Layers().Add(u"Doomed", 0x80000001u, nullptr, -3);
    ASSERT_NE(doomed, nullptr);
    void* handle = doomed;
    ASSERT_TRUE(drawing->Layers().Remove(doomed));
    ExpectAllFail(handle, kIds, "a deleted layer");
}

TEST_F(HandleCheckTest, ForeignHandlesFail) {
    // A live object of the wrong kind for the id's family: each is refused for the ids of the others.
    VzDbLayer* layer = drawing->Layers().FindLayer(u"0");
    ASSERT_NE(layer, nullptr);
    VzEventRecord* event = EventRecordById(VZ_EVENT_ENTPROP);
    ASSERT_NE(event, nullptr);

    ExpectAllFail(drawing.get(), {4002, 4060, 5002, 5020, 12001, 12021, 12041}, "a drawing");
    ExpectAllFail(line, {3031, 3061, 4002, 4060, 12001, 12021}, "an entity");
    ExpectAllFail(layer, {3031, 3089, 5002, 5020, 12001}, "a layer");
    ExpectAllFail(ms, {3031, 5002, 12001}, "a block");
    ExpectAllFail(event, {3031, 4002, 5002, 5020}, "an event record");
}

TEST_F(HandleCheckTest, PointersToLocalMemoryFail) {
    // Memory that carries the right tags in the right places but is no engine object.
    struct FakeObject {
        void* vtable = nullptr;
        int16_t type = 101;
        uint16_t tag = 15349;
        uint32_t drawingTag = kVzDrawingTag;
        uint64_t key = 1;
        uint32_t words[64];
    } fake;
    for (uint32_t& w : fake.words)
        w = kVzDrawingTag;
    int local = 5;
    ExpectAllFail(&fake, kIds, "a forged object");
    ExpectAllFail(&local, kIds, "a local int");
    // An address inside an event record is no event handle.
    auto* inside = reinterpret_cast<char*>(EventRecordById(VZ_EVENT_PAINT)) + 8;
    ExpectAllFail(inside, kIds, "an address inside an event record");
}

TEST_F(HandleCheckTest, CheckHelpersRefuseWrongKinds) {
    VzDbLayer* layer = drawing->Layers().FindLayer(u"0");
    int local = 0;
    EXPECT_EQ(AsDrawing(drawing.get()), drawing.get());
    EXPECT_EQ(AsDrawing(line), nullptr);
    EXPECT_EQ(AsDrawing(&local), nullptr);
    EXPECT_EQ(AsEntity(line), line);
    EXPECT_EQ(AsEntityOfType(line, 101), line);
    EXPECT_EQ(AsEntityOfType(line, 102), nullptr);
    EXPECT_EQ(AsEntity(layer), nullptr);
    EXPECT_EQ(AsTableRecord(layer), layer);
    // A block passes wherever a table record of any kind is accepted.
    EXPECT_EQ(AsTableRecord(ms), ms);
    EXPECT_EQ(AsTableRecordOfKind(ms, kVzRecBlock), ms);
    EXPECT_EQ(AsTableRecordOfKind(layer, kVzRecBlock), nullptr);
    EXPECT_EQ(AsBlock(ms), ms);
    EXPECT_EQ(AsBlock(layer), nullptr);
    EXPECT_NE(AsEventRecord(EventRecordById(VZ_EVENT_PAINT)), nullptr);
    EXPECT_EQ(AsEventRecord(&local), nullptr);
    EXPECT_EQ(AsTaggedObject(line, VzLiveKind::Vertex, 13852), nullptr);
    EXPECT_EQ(AsDrawing(nullptr), nullptr);
}

TEST_F(HandleCheckTest, MainHandleSetsTheErrorCode) {
    SetErrorCode(5);
    EXPECT_EQ(MainHandle(AsDrawing(line)), nullptr);
    EXPECT_EQ(ErrorCode(), 1u);
    EXPECT_EQ(MainHandle(AsDrawing(drawing.get())), drawing.get());
    EXPECT_EQ(ErrorCode(), 0u);
}

}  // namespace
