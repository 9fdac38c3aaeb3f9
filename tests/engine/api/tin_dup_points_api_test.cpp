// vzTIN_PntDelDup with and without a view: the same points removed either way; with a view the removal
// runs under a progress box over it, a handle that is no view sets error code 1 and the removal still runs.

#include "api_fixture.h"
#include "entities/tin/tin_entity.h"
#include "platform/gui_app.h"
#include "platform/test_responder.h"
#include "service/default_texts.h"

namespace tin_dup_points_api_test {

class TinDupPointsApiTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(EnsureGuiApplication());
        SetDefaultTexts();
        host = TestMakeHostWidget(400, 300);
        view = vzCreateWindow(host, 0);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        vzDeleteWindow(view);
        TestDestroyHostWidget(host);
        ApiTest::TearDown();
    }
    // A 10 x 10 grid of points 1 apart, each of the first 30 doubled 0.01 away.
    HANDLE MakeTin() {
        EXPECT_EQ(vzTIN_AddPoint(nullptr, u"Sol", 0, 0, 0), 1);
        HANDLE tin = vzBlockAddTIN(ms, nullptr, 0);
        for (int i = 1; i < 100; ++i)
            EXPECT_EQ(vzTIN_AddPoint(tin, u"Sol", i % 10, i / 10, 0), 1);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(vzTIN_AddPoint(tin, u"Sol", i % 10 + 0.01, i / 10 - 0.01, 1), 1);
        return tin;
    }
    HWND host = nullptr;
    HANDLE view = nullptr;
};

TEST_F(TinDupPointsApiTest, TheSamePointsGoWithOrWithoutAView) {
    HANDLE plain = MakeTin();
    HANDLE shown = MakeTin();
    ASSERT_TRUE(plain && shown);
    EXPECT_EQ(vzTIN_PntDelDup(plain, 0.05, nullptr), 30);
    EXPECT_EQ(vzGetErrorCode(), 1) << "no view given";
    EXPECT_EQ(vzTIN_PntDelDup(shown, 0.05, view), 30);
    EXPECT_EQ(vzGetErrorCode(), 0);
    EXPECT_EQ(vzPropGetInt(plain, vzapi::VZ_PROP_TIN_NPT), 100);
    EXPECT_EQ(vzPropGetInt(shown, vzapi::VZ_PROP_TIN_NPT), 100);
    // Nothing left to remove; a handle that is no view still runs the removal.
    EXPECT_EQ(vzTIN_PntDelDup(shown, 0.05, line), 0);
    EXPECT_EQ(vzGetErrorCode(), 1);
    EXPECT_EQ(vzTIN_PntDelDup(line, 0.05, view), 0) << "a line is no TIN";
}

}  // namespace tin_dup_points_api_test
