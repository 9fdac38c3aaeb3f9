// The host's binding of the engine library: every export bound by name, in binding order, from the built
// libVizenta64.so; and the rules of the binding (stop at the first missing name, keep what was bound)
// checked on stand-in libraries that lack chosen exports.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "api/vizenta_binding.h"
#include "test_paths.h"

namespace {

struct ReportLog {
    std::vector<std::string> names;
};
ReportLog gReports;

void RecordMissing(const char* name) { gReports.names.emplace_back(name); }

class EngineBinding : public ::testing::Test {
protected:
    void SetUp() override {
        ResetBinding();
        gReports = ReportLog{};
    }
    void TearDown() override {
        vzFreeLib();
        ResetBinding();
    }
};

// The address bound for the export at a position in binding order (1-based), read back by name.
void* BoundAddress(int position);

#define VZ_TEST_ADDRESS(result, name, params, args, failure) reinterpret_cast<void*>(pf##name),
std::vector<void*> AllBoundAddresses() { return {VZ_EXPORTS(VZ_TEST_ADDRESS)}; }
#undef VZ_TEST_ADDRESS

void* BoundAddress(int position) { return AllBoundAddresses().at(static_cast<size_t>(position - 1)); }

int IndexOf(const char* name) {
    for (int i = 0; i < VZ_EXPORT_COUNT; ++i)
        if (std::strcmp(gVzExportNames[i], name) == 0)
            return i;
    return -1;
}

}  // namespace

TEST_F(EngineBinding, ListHoldsDistinctNamesInBindingOrder) {
    std::set<std::string> names(gVzExportNames, gVzExportNames + VZ_EXPORT_COUNT);
    EXPECT_EQ(names.size(), 584u);
    EXPECT_STREQ(gVzExportNames[0], "vzEventSetProc");
    EXPECT_STREQ(gVzExportNames[3], "vzInitialize");
    EXPECT_STREQ(gVzExportNames[24], "vzWndResize");
    EXPECT_STREQ(gVzExportNames[121], "vzCreateDrawing");
    EXPECT_STREQ(gVzExportNames[182], "vzBlockSetViewRect");
    EXPECT_STREQ(gVzExportNames[297], "vzEntType");
    EXPECT_STREQ(gVzExportNames[582], "vzPaint_FontClose");
    EXPECT_STREQ(gVzExportNames[583], "vzPaint_FontSelect");
}

// The real engine library: every one of the 584 names binds. A failure names the first missing export.
TEST_F(EngineBinding, BindsEveryExportOfTheBuiltEngine) {
    BOOL ok = VzLoadLibFrom(kVzTestEngineLibrary, RecordMissing);
    ASSERT_NE(VzBinding().ghLibInst, nullptr) << VzBinding().loadError;
    EXPECT_EQ(ok, 1) << "first export missing from the engine: " << VzBinding().missingName;
    EXPECT_EQ(VzBinding().boundCount, VZ_EXPORT_COUNT);
    EXPECT_TRUE(gReports.names.empty());
    for (void* address : AllBoundAddresses())
        ASSERT_NE(address, nullptr);
}

TEST_F(EngineBinding, NoLibraryLeavesEveryPointerNullAndReportsNothing) {
    EXPECT_EQ(VzLoadLibFrom("/nonexistent/folder/libVizenta64.so", RecordMissing), 0);
    EXPECT_EQ(VzBinding().ghLibInst, nullptr);
    EXPECT_FALSE(VzBinding().loadError.empty());
    EXPECT_TRUE(gReports.names.empty());
    for (void* address : AllBoundAddresses())
        ASSERT_EQ(address, nullptr);
    EXPECT_EQ(SetProcAddr(RecordMissing), 0);
    EXPECT_TRUE(gReports.names.empty());
}

TEST_F(EngineBinding, StandInWithEveryExportAndAnExtraOneBindsCompletely) {
    EXPECT_EQ(VzLoadLibFrom(kVzTestStandInComplete, RecordMissing), 1);
    EXPECT_EQ(VzBinding().boundCount, VZ_EXPORT_COUNT);
    EXPECT_TRUE(VzBinding().missingName.empty());
    EXPECT_TRUE(gReports.names.empty());
}

// Lacking vzWndResize (25th), vzFontAddRes and vzPaint_FontSelect: only the first is reported; 1-24
// are bound, 25 is null and the later pointers are not touched.
TEST_F(EngineBinding, StopsAtTheFirstMissingNameAndReportsItOnce) {
    EXPECT_EQ(VzLoadLibFrom(kVzTestStandInLacks25, RecordMissing), 0);
    ASSERT_NE(VzBinding().ghLibInst, nullptr);
    EXPECT_EQ(VzBinding().missingName, "vzWndResize");
    ASSERT_EQ(gReports.names.size(), 1u);
    EXPECT_EQ(gReports.names[0], "vzWndResize");
    EXPECT_EQ(VzBinding().boundCount, 24);
    for (int position = 1; position <= 24; ++position)
        EXPECT_NE(BoundAddress(position), nullptr) << gVzExportNames[position - 1];
    for (int position = 25; position <= VZ_EXPORT_COUNT; ++position)
        ASSERT_EQ(BoundAddress(position), nullptr) << gVzExportNames[position - 1];
}

TEST_F(EngineBinding, RebindingOverwritesInOrderAndLeavesLaterPointersUntouched) {
    ASSERT_EQ(VzLoadLibFrom(kVzTestStandInComplete), 1);
    void* lastBefore = BoundAddress(VZ_EXPORT_COUNT);
    ASSERT_NE(lastBefore, nullptr);
    EXPECT_EQ(VzLoadLibFrom(kVzTestStandInLacks25, RecordMissing), 0);
    EXPECT_EQ(BoundAddress(25), nullptr);
    EXPECT_EQ(BoundAddress(VZ_EXPORT_COUNT), lastBefore);  // not looked up again
}

TEST_F(EngineBinding, MissingFirstNameBindsNothing) {
    EXPECT_EQ(VzLoadLibFrom(kVzTestStandInLacksFirst, RecordMissing), 0);
    EXPECT_EQ(VzBinding().missingName, "vzEventSetProc");
    EXPECT_EQ(VzBinding().boundCount, 0);
    for (void* address : AllBoundAddresses())
        ASSERT_EQ(address, nullptr);
}

TEST_F(EngineBinding, MissingLastNameBindsAllOthers) {
    EXPECT_EQ(VzLoadLibFrom(kVzTestStandInLacksLast, RecordMissing), 0);
    EXPECT_EQ(VzBinding().missingName, "vzPaint_FontSelect");
    EXPECT_EQ(VzBinding().boundCount, VZ_EXPORT_COUNT - 1);
    EXPECT_EQ(IndexOf("vzPaint_FontSelect"), VZ_EXPORT_COUNT - 1);
    EXPECT_EQ(pfvzPaint_FontSelect, nullptr);
    EXPECT_NE(pfvzPaint_FontClose, nullptr);
}

// Names are matched exactly, case included.
TEST_F(EngineBinding, NamesAreMatchedWithTheirCase) {
    ASSERT_EQ(VzLoadLibFrom(kVzTestStandInComplete), 1);
    EXPECT_NE(dlsym(VzBinding().ghLibInst, "vzWndResize"), nullptr);
    EXPECT_EQ(dlsym(VzBinding().ghLibInst, "vzwndresize"), nullptr);
    EXPECT_EQ(dlsym(VzBinding().ghLibInst, "VzWndResize"), nullptr);
}

TEST_F(EngineBinding, FreeLibClearsTheHandleButKeepsThePointers) {
    ASSERT_EQ(VzLoadLibFrom(kVzTestStandInComplete), 1);
    vzFreeLib();
    EXPECT_EQ(VzBinding().ghLibInst, nullptr);
    EXPECT_NE(pfvzEventSetProc, nullptr);
}
