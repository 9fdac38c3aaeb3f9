// An ECW library that lacks its entry points is reported in an error box when the engine starts, and only
// then; a missing library is no error.

#include <dlfcn.h>
#include <zlib.h>

#include "api/vizenta.h"
#include "platform/test_responder.h"
#include "service_fixture.h"

namespace vz_service_test {
namespace {

using EcwStartMessageTest = ServiceTest;

TEST_F(EcwStartMessageTest, BrokenLibraryIsReportedAtTheFirstStartOnly) {
    // Any library will do as a stand-in that lacks the ECW entry points: zlib, which the engine links.
    Dl_info info{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&zlibVersion), &info), 0);
    fs::copy_file(info.dli_fname, engine / "libNCSEcw.so");
    EngineAttachAt(U(engine));
    EngineLangTable().Add(u"ECW_NOTSUPP", u"ECW & JP2 is not supported");

    VzModal seen;
    VzTestResponder::Expect(VzModalKind::MessageBox, [&](VzModal& m) -> intptr_t {
        seen = m;
        return IDOK;
    });
    EXPECT_EQ(vzInitialize(), 1);
    EXPECT_EQ(VzTestResponder::Pending(), 0u);
    EXPECT_EQ(seen.text, u"ECW & JP2 is not supported\nCan't find function 'NCSOpenFileViewW'");
    EXPECT_EQ(seen.caption, EngineGlobals().appName);
    EXPECT_EQ(seen.type & MB_ICONMASK, MB_ICONERROR);
    // A second start (counted) shows nothing: an unscripted box would fail the test.
    EXPECT_EQ(vzInitialize(), 0);
    vzUninitialize(0);
    vzUninitialize(0);
}

TEST_F(EcwStartMessageTest, MissingLibraryStartsWithoutAMessage) {
    EXPECT_EQ(vzInitialize(), 1);  // an unscripted box would fail the test
    vzUninitialize(0);
}

}  // namespace
}  // namespace vz_service_test
