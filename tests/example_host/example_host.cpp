// An example host program: loads the engine library by its path, binds every export by name and works
// with drawings as a host program does. It prints one line per step and stops with exit code 1 at the
// first step that fails.
//
//     vz_example_host <path of libVizenta64.so>
//
// The engine's settings folder (XDG_CONFIG_HOME) and the files it writes go to a fresh temporary folder,
// removed at the end.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#define VZ_API_CONSTANTS_GLOBAL
#include "api/vizenta_binding.h"
#include "api/vizenta_ids.h"
#include "example_host.h"

// Supplies the vz... functions called below. They are bound to the library at run time, so main
// must get through VzLoadLibFrom before it makes any other engine call.
VZ_DEFINE_EXPORT_WRAPPERS()

namespace {

namespace fs = std::filesystem;

// Empty until main has chosen the folder, which is how Cleanup knows whether there is anything to
// remove.
fs::path g_folder;
int g_step = 0;

// Runs on both ways out: from Step when a step fails and at the end of main. The error code
// overload keeps a failed removal from throwing.
void Cleanup() {
    if (!g_folder.empty()) {
        std::error_code ec;
        fs::remove_all(g_folder, ec);
    }
}

HANDLE ModelOf(HANDLE drawing) { return vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL); }

// Collects the entities in the block's own order, which SameSignatures and the type check in main
// rely on. The cap of 100000 ends the walk even if the chain of entities ran in a circle.
std::vector<HANDLE> Entities(HANDLE block) {
    std::vector<HANDLE> out;
    for (HANDLE e = vzBlockGetFirstEnt(block); e && out.size() < 100000; e = vzBlockGetNextEnt(block, e))
        out.push_back(e);
    return out;
}

// `kind` selects the table to walk; main uses 1 for layers and 2 for linetypes. Each name is
// copied into a string at once, so the list does not depend on how long the engine keeps its text.
std::vector<std::u16string> RecordNames(HANDLE drawing, int kind) {
    std::vector<std::u16string> out;
    for (HANDLE r = vzDrwGetFirstObject(drawing, kind); r && out.size() < 100000; r = vzDrwGetNextObject(drawing, r))
        out.push_back(Str(vzPropGetStr(r, VZ_PROP_TREC_NAME)));
    return out;
}

// What identifies an entity for the comparison of two drawings: its type and the measures of its kind.
std::vector<double> Signature(HANDLE e) {
    const int type = vzPropGetInt(e, VZ_PROP_ENT_TYPE);
    // The type comes first, so entities of different kinds already differ in the first value. A
    // line gives 7 values: type, four coordinates, colour and key; a circle gives 6.
    std::vector<double> s{static_cast<double>(type)};
    auto add = [&](std::initializer_list<int> ids) {
        for (int id : ids)
            s.push_back(vzPropGetFloat(e, id));
    };
    switch (type) {
    case VZ_ENT_LINE: add({VZ_PROP_LINE_XSTA, VZ_PROP_LINE_YSTA, VZ_PROP_LINE_XEND, VZ_PROP_LINE_YEND}); break;
    case VZ_ENT_POLYLINE:
        s.push_back(vzPropGetInt(e, VZ_PROP_PLINE_NVERS));
        s.push_back(vzPropGetBool(e, VZ_PROP_PLINE_CLOSED));
        add({VZ_PROP_PLINE_LENGTH});
        break;
    case VZ_ENT_CIRCLE: add({VZ_PROP_CIRCLE_XCEN, VZ_PROP_CIRCLE_YCEN, VZ_PROP_CIRCLE_RADIUS}); break;
    case VZ_ENT_POINT: add({VZ_PROP_POINT_POSX, VZ_PROP_POINT_POSY}); break;
    case VZ_ENT_RECT: add({VZ_PROP_RECT_XCEN, VZ_PROP_RECT_YCEN, VZ_PROP_RECT_WIDTH, VZ_PROP_RECT_HEIGHT}); break;
    // Other kinds are compared by type, colour and key alone. A kind added to the example needs
    // its own case here, or differences in its measures go unnoticed.
    default: break;
    }
    s.push_back(vzPropGetInt(e, VZ_PROP_ENT_COLOR));
    s.push_back(vzPropGetInt(e, VZ_PROP_ENT_KEY));
    return s;
}

// Compares the entities pair by pair in walking order, so the same entities in another order count
// as different.
bool SameSignatures(HANDLE blockA, HANDLE blockB) {
    const std::vector<HANDLE> a = Entities(blockA), b = Entities(blockB);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const std::vector<double> sa = Signature(a[i]), sb = Signature(b[i]);
        // Keeps the loop below from reading past the end of the shorter list.
        if (sa.size() != sb.size())
            return false;
        for (size_t k = 0; k < sa.size(); ++k)
            if (!Near(sa[k], sb[k]))
                return false;
    }
    return true;
}

// A wrong handle: the call fails and the error code is 1.
template <class R>
void ExpectWrongObject(const char* what, R result) {
    // R{} is null for a handle and 0 for a number. The tested call has already run as the
    // argument, and no other engine call may come between it and vzGetErrorCode, or the code could
    // belong to that one.
    Step(what, result == R{} && vzGetErrorCode() == 1);
}

}  // namespace

// Numbers, prints and judges one step. Its arguments are evaluated first, so the work of a step is
// done before its line appears; if the engine crashes, the last line printed names the step
// before.
void Step(const char* what, bool ok) {
    ++g_step;
    std::printf("%3d %s %s\n", g_step, ok ? "ok  " : "FAIL", what);
    // Flushed each time so that a crash in the next engine call cannot swallow lines still in the
    // buffer.
    std::fflush(stdout);
    if (!ok) {
        // std::exit does not return to main, so the folder has to be removed here.
        Cleanup();
        std::exit(1);
    }
}

// The tolerance grows with `b`: 1e-9 around 0, about 1.1e-8 around 10. A NaN on either side makes
// the comparison false, so the step fails.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * (1.0 + std::fabs(b)); }

// A null text becomes an empty string, since building a string from a null pointer is undefined.
std::u16string Str(const char16_t* p) { return p ? std::u16string(p) : std::u16string(); }

// Widens the path byte by byte without decoding it, which is right only as long as each character
// is one byte.
std::u16string U16(const fs::path& p) {
    std::u16string out;
    for (char8_t c : p.u8string())
        out += static_cast<char16_t>(c);  // the temporary folder's path is ASCII
    return out;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        // Exit code 2 marks a wrong call of the program, apart from 1 for a failed step.
        std::fprintf(stderr, "usage: %s <path of libVizenta64.so>\n", argv[0]);
        return 2;
    }
    {
        std::random_device rd;
        // The random number keeps runs at the same time in separate folders.
        g_folder = fs::temp_directory_path() / ("vz_example_host_" + std::to_string(rd()));
        std::error_code ec;
        fs::create_directories(g_folder / "config", ec);
        // Must come before the library is loaded and started, so that the engine already finds the
        // temporary folder as its settings folder.
        setenv("XDG_CONFIG_HOME", (g_folder / "config").c_str(), 1);
    }

    // ---- the engine ----
    Step("load the engine library and bind every export", VzLoadLibFrom(argv[1]) == 1);
    Step("start the engine", vzInitialize() == 1);

    // ---- a drawing ----
    HANDLE drw = vzCreateDrawing();
    Step("create a drawing", drw != nullptr && vzGetErrorCode() == 0);
    HANDLE model = ModelOf(drw);
    Step("its model space", model != nullptr && vzPropGetBool(model, VZ_PROP_BLOCK_ISMODEL) == 1);

    // ---- entities ----
    HANDLE line1 = vzBlockAddLine(model, 0, 0, 10, 5);
    HANDLE line2 = vzBlockAddLine(model, -2, 1, 3, 1);
    // line2 runs from (-2, 1) to (3, 1), hence the length of 5.
    Step("add two lines", line1 && line2 && vzGetErrorCode() == 0 && vzEntType(line1, VZ_ENT_LINE) == 1 &&
                              Near(vzPropGetFloat(line1, VZ_PROP_LINE_XEND), 10.0) &&
                              Near(vzPropGetFloat(line2, VZ_PROP_LINE_LENGTH), 5.0));

    // A polyline from staged vertices (a null polyline stages them).
    vzPlineAddVer(nullptr, nullptr, 0, 0);
    vzPlineAddVer(nullptr, nullptr, 4, 0);
    vzPlineAddVer(nullptr, nullptr, 4, 3);
    vzPlineAddVer(nullptr, nullptr, 0, 3);
    // Takes the four staged vertices. The 1 closes the polyline, so its length includes the side
    // back to the start: 4 + 3 + 4 + 3 = 14.
    HANDLE staged = vzBlockAddPolyline(model, 0, 1, 0);
    Step("add a closed polyline from staged vertices",
         staged && vzPropGetInt(staged, VZ_PROP_PLINE_NVERS) == 4 && vzPropGetBool(staged, VZ_PROP_PLINE_CLOSED) == 1 &&
             Near(vzPropGetFloat(staged, VZ_PROP_PLINE_LENGTH), 14.0));

    // An empty polyline, then its vertices, then its end.
    HANDLE grown = vzBlockAddPolyline(model, 0, 0, 0);
    // Read before the vertices are added, since the count no longer shows an empty start
    // afterwards.
    const bool empty = grown && vzPropGetInt(grown, VZ_PROP_PLINE_NVERS) == 0;
    vzPlineAddVer(grown, nullptr, 10, 10);
    vzPlineAddVer(grown, nullptr, 13, 14);
    vzPlineAddVer(grown, nullptr, 13, 20);
    // The two open segments measure 5 (3 across, 4 up) and 6, together 11.
    Step("add an empty polyline, its vertices and its end",
         empty && vzPlineEnd(grown) == 1 && vzPropGetInt(grown, VZ_PROP_PLINE_NVERS) == 3 &&
             Near(vzPropGetFloat(grown, VZ_PROP_PLINE_LENGTH), 11.0));

    HANDLE circle = vzBlockAddCircle(model, 5, 5, 2.5, 0);
    Step("add a circle", circle && vzEntType(circle, VZ_ENT_CIRCLE) == 1 &&
                             Near(vzPropGetFloat(circle, VZ_PROP_CIRCLE_RADIUS), 2.5) &&
                             Near(vzPropGetFloat(circle, VZ_PROP_CIRCLE_AREA), 3.141592653589793 * 6.25));
    HANDLE point = vzBlockAddPoint(model, 7, 8);
    Step("add a point", point && Near(vzPropGetFloat(point, VZ_PROP_POINT_POSX), 7.0) &&
                            Near(vzPropGetFloat(point, VZ_PROP_POINT_POSY), 8.0));
    HANDLE rect = vzBlockAddRect(model, 20, 20, 6, 4, 0, 0);
    Step("add a rectangle", rect && Near(vzPropGetFloat(rect, VZ_PROP_RECT_WIDTH), 6.0) &&
                                Near(vzPropGetFloat(rect, VZ_PROP_RECT_AREA), 24.0));

    // ---- properties by id ----
    HANDLE walls = vzDrwAddLayer(drw, u"Walls", u"red", nullptr, 25);
    Step("add a layer", walls != nullptr && Str(vzPropGetStr(walls, VZ_PROP_TREC_NAME)) == u"Walls");
    Step("put the line on the layer",
         vzPropPutHandle(line1, VZ_PROP_ENT_LAYER, walls) == 1 && vzPropGetHandle(line1, VZ_PROP_ENT_LAYER) == walls);
    // Red sits in the lowest byte: 10, 20, 30 are 0x0A, 0x14, 0x1E, which reads 0x1E140A.
    Step("set and read a colour", vzPropPutInt(line2, VZ_PROP_ENT_COLOR, vzColorRGB(10, 20, 30)) == 1 &&
                                      vzPropGetInt(line2, VZ_PROP_ENT_COLOR) == 0x1E140A);
    // The new radius stays, so the comparisons after loading also show that a changed property was
    // saved.
    Step("set and read a radius", vzPropPutFloat(circle, VZ_PROP_CIRCLE_RADIUS, 4.0) == 1 &&
                                      Near(vzPropGetFloat(circle, VZ_PROP_CIRCLE_RADIUS), 4.0));
    Step("set and read a user key",
         vzPropPutInt(point, VZ_PROP_ENT_KEY, 77) == 1 && vzPropGetInt(point, VZ_PROP_ENT_KEY) == 77);
    Step("set and read the drawing's description",
         vzPropPutStr(drw, VZ_PROP_DRW_DESCR, u"Example plan") == 1 &&
             Str(vzPropGetStr(drw, VZ_PROP_DRW_DESCR)) == u"Example plan");

    // ---- walks ----
    const std::vector<HANDLE> ents = Entities(model);
    const std::vector<int> expectedTypes = {VZ_ENT_LINE,   VZ_ENT_LINE,  VZ_ENT_POLYLINE, VZ_ENT_POLYLINE,
                                            VZ_ENT_CIRCLE, VZ_ENT_POINT, VZ_ENT_RECT};
    bool typesOk = ents.size() == expectedTypes.size();
    // typesOk in the condition skips the loop when the counts differ, so the index stays inside
    // both lists.
    for (size_t i = 0; typesOk && i < ents.size(); ++i)
        typesOk = vzPropGetInt(ents[i], VZ_PROP_ENT_TYPE) == expectedTypes[i];
    Step("walk the model space's entities in order",
         typesOk && vzPropGetInt(model, VZ_PROP_BLOCK_NENTS) == static_cast<int>(ents.size()));

    // The line goes into the Door block and not into the model space, whose entity count therefore
    // stays the same.
    HANDLE door = vzDrwAddBlock(drw, u"Door", 0, 0);
    Step("add a block with an entity", door != nullptr && vzBlockAddLine(door, 0, 0, 0, 2) != nullptr);
    std::vector<HANDLE> blocks;
    for (HANDLE b = vzDrwGetFirstObject(drw, 10); b && blocks.size() < 1000; b = vzDrwGetNextObject(drw, b))
        blocks.push_back(b);
    // The model space must come first and the new block last. Only a minimum of 2 is asked for, so
    // further blocks in between are allowed.
    Step("walk the blocks", blocks.size() >= 2 && blocks.front() == model && blocks.back() == door &&
                                vzDrwCountObjects(drw, 10) == static_cast<int>(blocks.size()));
    const std::vector<std::u16string> layers = RecordNames(drw, 1);
    // Layer "0" was not added by this program: a new drawing already has it.
    Step("walk the layers", layers.size() == 2 && layers[0] == u"0" && layers[1] == u"Walls" &&
                                vzDrwCountObjects(drw, 1) == 2);
    const std::vector<std::u16string> linetypes = RecordNames(drw, 2);
    Step("walk the linetypes", !linetypes.empty() && vzDrwCountObjects(drw, 2) == static_cast<int>(linetypes.size()));
    Step("find a layer by name", vzDrwGetObjectByName(drw, 1, u"Walls") == walls);

    // ---- undo and redo of a group ----
    const int before = vzPropGetInt(model, VZ_PROP_BLOCK_NENTS);
    // The second argument 0 opens the group and 1 closes it; everything added in between is undone
    // and redone as one.
    Step("open an undo group", vzDrwUndoRecord(drw, 0) == 1);
    HANDLE u1 = vzBlockAddLine(model, 30, 30, 31, 31);
    HANDLE u2 = vzBlockAddCircle(model, 30, 30, 1, 0);
    Step("close it after two additions", u1 && u2 && vzDrwUndoRecord(drw, 1) == 1 &&
                                             vzPropGetInt(model, VZ_PROP_BLOCK_NENTS) == before + 2);
    // Checks both the stored count and a real walk, so a count that drops while the entities stay
    // linked would fail. In vzDrwUndo, 0 undoes and 1 redoes.
    Step("undo the group", vzDrwUndo(drw, 0) == 1 && vzPropGetInt(model, VZ_PROP_BLOCK_NENTS) == before &&
                               Entities(model).size() == static_cast<size_t>(before));
    // The redone pair stays in the model space, so the files and the memory image below carry
    // before + 2 entities.
    Step("redo the group", vzDrwUndo(drw, 1) == 1 && vzPropGetInt(model, VZ_PROP_BLOCK_NENTS) == before + 2);

    // ---- save and load ----
    const fs::path file = g_folder / "example.vzd";
    Step("save the drawing", vzDrwSave(drw, U16(file).c_str(), 0, nullptr) == 1 && fs::exists(file));
    HANDLE copy = vzCreateDrawing();
    Step("load it into a new drawing", copy && vzDrwLoad(copy, U16(file).c_str(), nullptr) == 1);
    HANDLE copyModel = ModelOf(copy);
    Step("the loaded model space holds the same entities", SameSignatures(model, copyModel));
    Step("the loaded drawing holds the same layers and blocks",
         RecordNames(copy, 1) == layers && vzDrwCountObjects(copy, 10) == vzDrwCountObjects(drw, 10) &&
             Str(vzPropGetStr(copy, VZ_PROP_DRW_DESCR)) == u"Example plan");
    // The first entity of the copy is line1, because loading keeps the order; it is the one put on
    // the Walls layer.
    HANDLE copyLine = vzBlockGetFirstEnt(copyModel);
    HANDLE copyLayer = copyLine ? vzPropGetHandle(copyLine, VZ_PROP_ENT_LAYER) : nullptr;
    Step("the loaded line is on its layer",
         copyLayer && Str(vzPropGetStr(copyLayer, VZ_PROP_TREC_NAME)) == u"Walls");
    HANDLE copyDoor = vzDrwGetObjectByName(copy, 10, u"Door");
    Step("the loaded block holds its line", copyDoor && vzPropGetInt(copyDoor, VZ_PROP_BLOCK_NENTS) == 1);

    // With a null buffer the call only returns the number of bytes needed.
    const int size = vzDrwSaveMem(drw, nullptr, 0);
    // A size of 0 or less gives an empty buffer instead of a huge one from the cast; the step
    // below then fails on size > 0.
    std::vector<char> image(size > 0 ? static_cast<size_t>(size) : 0);
    HANDLE fromMemory = vzCreateDrawing();
    // The && chain fixes the order: the image is written before it is loaded, and loaded before
    // the two are compared.
    Step("carry the drawing through a memory image",
         size > 0 && vzDrwSaveMem(drw, image.data(), size) == size &&
             vzDrwLoadMem(fromMemory, image.data(), nullptr) == 1 && SameSignatures(model, ModelOf(fromMemory)));

    // ---- a view of the drawing ----
    ShowDrawingInAView(drw);

    // ---- wrong handles ----
    HANDLE freed = vzCreateDrawing();
    // The handle is kept after deletion on purpose: two of the steps below pass it to the engine
    // again and expect error 1.
    vzDeleteDrawing(freed);
    ExpectWrongObject("a null block is refused", vzBlockAddLine(nullptr, 0, 0, 1, 1));
    // This and the next steps pass live handles of the wrong kind, so a check for null alone would
    // not be enough to refuse them.
    ExpectWrongObject("a drawing passed as block is refused", vzBlockAddCircle(drw, 0, 0, 1, 0));
    ExpectWrongObject("an entity passed as block is refused", vzBlockGetFirstEnt(line1));
    ExpectWrongObject("a block passed as entity is refused", vzEntMove(model, 1, 1));
    ExpectWrongObject("a block passed as drawing is refused", vzDrwSave(model, U16(file).c_str(), 0, nullptr));
    ExpectWrongObject("a freed drawing is refused", vzDrwCountObjects(freed, 1));
    ExpectWrongObject("a freed drawing cannot be deleted again", vzDeleteDrawing(freed));
    ExpectWrongObject("a layer passed as drawing is refused", vzDrwGetFirstObject(walls, 1));

    // ---- the end ----
    Step("delete the drawings",
         vzDeleteDrawing(fromMemory) == 1 && vzDeleteDrawing(copy) == 1 && vzDeleteDrawing(drw) == 1);
    // Comes after the drawings are deleted, as those calls need the running engine.
    Step("stop the engine", vzUninitialize(0) == 1);
    // Last of all, once the engine that was given its settings folder in here has stopped.
    Cleanup();
    std::printf("all %d steps passed\n", g_step);
    return 0;
}
