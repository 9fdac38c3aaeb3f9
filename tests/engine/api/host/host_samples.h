#pragma once

// Helpers shared by the host tests: walking a chain of handles (entities, vertices, shape members), every
// entity of a block, the error code brought to a known value, a line's ends, a fixture that records
// the entities the entity-added event announces, and running an independent check in python3.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host_fixture.h"

// Runs a python3 script with the system python (Debian's, with shapely) and returns its standard output;
// empty when it could not run. The script goes to a fresh temp file, removed afterwards.
inline std::string RunPython(const std::string& script) {
    std::string path = (std::filesystem::temp_directory_path() / "vz_check_XXXXXX.py").string();
    const int fd = ::mkstemps(path.data(), 3);
    if (fd < 0)
        return {};
    const bool written = ::write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    ::close(fd);
    std::string out;
    if (written) {
        const std::string cmd = std::string(VZ_TEST_SYSTEM_PYTHON) + " \"" + path + "\"";
        if (FILE* p = ::popen(cmd.c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
                out.append(buf, n);
            ::pclose(p);
        }
    }
    std::remove(path.c_str());
    return out;
}

// The handles met from first(owner) on, each next(owner, previous); bounded so that a broken link cannot
// hang the test.
inline std::vector<HANDLE> WalkChain(HANDLE owner, HANDLE (*first)(HANDLE), HANDLE (*next)(HANDLE, HANDLE)) {
    std::vector<HANDLE> out;
    for (HANDLE h = first(owner); h && out.size() < 100000; h = next(owner, h))
        out.push_back(h);
    return out;
}

// Every entity of the block in list order, erased ones included (the walk is told to return them).
inline std::vector<HANDLE> AllEntities(HANDLE block) {
    vzPropPutBool(nullptr, VZ_PROP_G_ENUMDELETED, 1);
    std::vector<HANDLE> out = WalkChain(block, vzBlockGetFirstEnt, vzBlockGetNextEnt);
    vzPropPutBool(nullptr, VZ_PROP_G_ENUMDELETED, 0);
    return out;
}

// Brings the error code to 0 (a line added to the block) or 1 (vzDeleteDrawing of a null handle).
inline void SetErrorCodeTo(uint32_t code, HANDLE block) {
    if (code == 1)
        vzDeleteDrawing(nullptr);
    else
        vzBlockAddLine(block, 0, 0, 2, 2);
}

// The live entities the block counts.
inline int EntityCount(HANDLE block) { return vzPropGetInt(block, VZ_PROP_BLOCK_NENTS); }

inline bool IsErased(HANDLE e) { return vzPropGetBool(e, VZ_PROP_ENT_DELETED) != 0; }

// Whether the line runs from (x1, y1) to (x2, y2).
inline void ExpectLine(HANDLE e, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(vzPropGetFloat(e, VZ_PROP_LINE_XSTA), x1, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(e, VZ_PROP_LINE_YSTA), y1, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(e, VZ_PROP_LINE_XEND), x2, 1e-9);
    EXPECT_NEAR(vzPropGetFloat(e, VZ_PROP_LINE_YEND), y2, 1e-9);
}

// A test of the creators: records in `announced` the entity of every entity-added event, in order.
class AddEventTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        announced.clear();
        vzEventsEnable(1);
        vzEventSetProc(VZ_EVENT_ADDENTITY, RecordAdded, 0, nullptr);
    }
    void TearDown() override {
        vzEventSetProc(VZ_EVENT_ADDENTITY, nullptr, 0, nullptr);
        HostTest::TearDown();
    }
    int Count() { return EntityCount(model); }

    // Filled by the event procedure, which gets no pointer of the test.
    static inline std::vector<HANDLE> announced;

private:
    static void RecordAdded(void* hEvent) { announced.push_back(vzPropGetHandle(hEvent, VZ_PROP_EVENT_ENTITY)); }
};
