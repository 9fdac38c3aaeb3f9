#pragma once

// Drawings exported through the engine (the plug-in host finds Plugin_Xchg.so beside the engine library)
// and read back with ezdxf, an independent DXF library (dxf_dump.py prints what it reads, one item a line).

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dxf_script_rows.h"
#include "engine/api/host/file_test_util.h"
#include "engine/api/host/host_fixture.h"
#include "foundation/utf_convert.h"
#include "plugins/plugin_library.h"
#include "test_paths.h"

namespace dxf_test {

namespace fs = std::filesystem;

using file_test::ReadBytes;
using file_test::U16;
using file_test::WriteBytes;

inline double Num(const std::string& text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << "not a number: " << text;
    return value;
}

// The lines of the file as the writer wrote them (without their CR LF).
inline std::vector<std::string> FileLines(const fs::path& p) {
    const std::string bytes = ReadBytes(p);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// What ezdxf reads of a DXF file: rows of tab-separated fields; empty when ezdxf failed.
inline std::vector<Row> ReadWithEzdxf(const fs::path& file) {
    return RunScriptRows("dxf_dump.py", "'" + file.string() + "'");
}

// The rows of one kind (first field), and of one owner (second field) when given.
inline std::vector<Row> RowsOf(const std::vector<Row>& rows, const std::string& kind, const std::string& owner = {}) {
    std::vector<Row> out;
    for (const Row& r : rows)
        if (!r.empty() && r[0] == kind && (owner.empty() || (r.size() > 1 && r[1] == owner)))
            out.push_back(r);
    return out;
}

// The one row of a kind whose field `at` is `key`; an empty row when there is none.
inline Row Find(const std::vector<Row>& rows, const std::string& kind, size_t at, const std::string& key) {
    for (const Row& r : rows)
        if (!r.empty() && r[0] == kind && r.size() > at && r[at] == key)
            return r;
    return {};
}

// Every live entity of the drawing (all blocks) by its id (the file's handle).
inline std::map<std::string, HANDLE> EntitiesById(HANDLE drawing) {
    std::map<std::string, HANDLE> byId;
    for (HANDLE b = vzDrwGetFirstObject(drawing, VZ_TABLE_BLOCK); b; b = vzDrwGetNextObject(drawing, b))
        for (HANDLE e = vzBlockGetFirstEnt(b); e; e = vzBlockGetNextEnt(b, e)) {
            const char16_t* id = vzPropGetStr(e, VZ_PROP_ENT_ID);
            byId.emplace(id ? ToUtf8(id) : std::string(), e);
        }
    return byId;
}

// The points the engine draws of an entity of one chain, as its export gives them (a closed chain ends on its
// start); none for another entity.
inline std::vector<std::array<double, 2>> DrawnPoints(HANDLE e) {
    std::vector<std::array<double, 2>> points;
    if (vzExpEntity(e, -1, 1, 0) != 1 || vzExpGetPline(0.0) <= 0)
        return points;
    double x = 0.0, y = 0.0;
    while (vzExpGetVertex(&x, &y))
        points.push_back({x, y});
    return points;
}

// Fields of an entity row: ENT, owner, type, handle, layer, linetype, colour, then the type's own.
enum EntField { kOwner = 1, kType = 2, kHandle = 3, kLayer = 4, kLinetype = 5, kColor = 6, kOwn = 7 };

using SetOptionFn = int (*)(const char16_t*, const char16_t*, int);
using LoadOptionsFn = void (*)(const char16_t*);
using ExportFn = int (*)(int, void*, const char16_t*, const void*, int, void (*)(int, int, void*), void*);
using ImportFn = int (*)(int, void*, const char16_t*, void (*)(int, int, void*), char16_t*);

class DxfTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(plugin.Loaded()) << kVzTestDxfPlugin;
        // Every test starts from the default precision, whatever an earlier test of the process set.
        ASSERT_EQ(SetPrecision(10), 1);
    }
    void TearDown() override {
        SetPrecision(10);
        HostTest::TearDown();
    }
    int SetPrecision(int decimals) {
        const std::string text = std::to_string(decimals);
        const std::u16string value(text.begin(), text.end());
        return plugin.Entry<SetOptionFn>("VzPlug_SetOption")(u"EXP_DXFPREC", value.c_str(), 1);
    }
    // Opens a file through the engine as a user opens it, `model` then being its model space; false when the
    // engine refused it.
    bool Open(const fs::path& file) {
        if (vzDrwLoad(drawing, U16(file).c_str(), nullptr) != 1)
            return false;
        model = vzPropGetHandle(drawing, VZ_PROP_DRW_BLOCK_MODEL);
        return true;
    }
    // Saves the drawing through the engine under `name` in the test's folder; the path.
    fs::path Save(const char* name = "out.dxf") {
        const fs::path path = TempDir() / name;
        saved = vzDrwSave(drawing, U16(path).c_str(), 0, nullptr);
        return path;
    }
    // Saves and reads the file back with ezdxf, checking that ezdxf read it and its audit found no error.
    std::vector<Row> SaveAndRead(const char* name = "out.dxf") {
        const fs::path path = Save(name);
        EXPECT_EQ(saved, 1);
        std::vector<Row> rows = ReadWithEzdxf(path);
        EXPECT_FALSE(rows.empty()) << "ezdxf could not read " << path;
        const Row audit = Find(rows, "AUDIT", 0, "AUDIT");
        EXPECT_EQ(audit.size() > 1 ? audit[1] : "?", "0");
        for (const Row& m : RowsOf(rows, "AUDITMSG"))
            ADD_FAILURE() << "audit: " << (m.size() > 1 ? m[1] : "");
        return rows;
    }

    // The areas of the model's hatches, added up, as the engine gives them to a host.
    double ModelHatchArea() const {
        double area = 0.0;
        for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e))
            if (vzPropGetInt(e, VZ_PROP_ENT_TYPE) == VZ_ENT_HATCH)
                area += vzPropGetFloat(e, VZ_PROP_HATCH_AREA);
        return area;
    }

    // What the last export told the host it could not write, read as the host reads it (256 units).
    std::u16string ExportReport() {
        char16_t value[256] = {};
        plugin.Entry<int (*)(const char16_t*, char16_t*)>("VzPlug_GetOption")(u"EXP_REPORT", value);
        return value;
    }

    plugin_test::PluginLibrary plugin{kVzTestDxfPlugin};
    int saved = -1;
};

}  // namespace dxf_test
