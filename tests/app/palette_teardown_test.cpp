// The tools palette as it goes: closing its window moves the focus out of the distance being typed, and
// its controls change their current items as they are deleted; none of it reaches the palette's handlers,
// which would work on a palette already half gone (the distances of the document are left as they were).

#include <QApplication>

#include <memory>

#include "ui/float_edit.h"
#include "ui/tools_palette.h"
#include "zorv_fixture.h"

namespace palette_teardown_test {

class PaletteTeardownTest : public zorv_test::ZorvTest {
protected:
    static void SetUpTestSuite() {
        app_engine::EnsureOffscreenApplication();
        zorv_test::ZorvTest::SetUpTestSuite();
    }
    void SetUp() override {
        zorv_test::ZorvTest::SetUp();
        Zorv = &doc;
    }
    void TearDown() override {
        Zorv = nullptr;
        zorv_test::ZorvTest::TearDown();
    }
};

TEST_F(PaletteTeardownTest, AnEditWithTheFocusReachesNoHandlerAsThePaletteGoes) {
    for (int page : {5, 6, 4}) {  // the calibration, drawing and orthophoto pages in front
        SCOPED_TRACE(page);
        auto pal = std::make_unique<TFZorvTools>();
        doc.Vue = pal.get();
        pal->Active(page);
        pal->show();
        QApplication::setActiveWindow(pal.get());
        pal->activateWindow();
        pal->edMes[0]->setFocus();
        QApplication::processEvents();
        // The document's distance as the calibration left it, which the distance handler would reset.
        doc.ModeAxe = 0;
        doc.Dist = 42;
        doc.DistOk = true;
        doc.iDist = 3;
        for (double& d : doc.DistR)
            d = 0;
        pal.reset();
        EXPECT_EQ(doc.Vue, nullptr);
        EXPECT_EQ(doc.Dist, 42);
        EXPECT_TRUE(doc.DistOk);
        EXPECT_EQ(doc.iDist, 3);
    }
}

}  // namespace palette_teardown_test
