// vzDrwAddFilling initialises the current line family of the new fill style (its fields are not
// properties, so they are read here inside the engine).

#include "api_fixture.h"
#include "database/filling.h"

// The family selection is engine-wide and does not belong to a drawing, so it is reset on both
// sides of each test. Without that, the family 1 left selected by the first test would decide
// which fields a later test's new style gets.
class DrawingAddFillingTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        EngineFillingFamily().Reset();
    }
    void TearDown() override {
        EngineFillingFamily().Reset();
        ApiTest::TearDown();
    }
};

TEST_F(DrawingAddFillingTest, NewStyleGetsTheCurrentFamilyInitialised) {
    for (int family : {0, 1}) {
        ASSERT_TRUE(VzDbFilling::SelectFamily(family));
        // Both rounds add to the same drawing, so each needs its own name: a taken name returns
        // null.
        const char16_t* name = family == 0 ? u"F0" : u"F1";
        auto* f = static_cast<VzDbFilling*>(vzDrwAddFilling(drawing.get(), name));
        ASSERT_NE(f, nullptr);
        const int other = 1 - family;
        EXPECT_EQ(f->spacing[family], 0.5);
        EXPECT_EQ(f->angle[family], 0.0);
        EXPECT_EQ(f->offset[family], 0.0);
        EXPECT_EQ(f->spacing[other], 0.1);   // the other family keeps its defaults
        EXPECT_EQ(f->familyOn[0], 1);        // on switches are not changed
        EXPECT_EQ(f->familyOn[1], 0);
    }
}

TEST_F(DrawingAddFillingTest, FamilySelectionAndSetterRefuseBadValues) {
    EXPECT_FALSE(VzDbFilling::SelectFamily(2));
    EXPECT_FALSE(VzDbFilling::SelectFamily(-1));
    EXPECT_EQ(EngineFillingFamily().current, 0);
    // Adding straight to the table skips the export's initialisation, so the spacing starts at the
    // default 0.1 and not at 0.5.
    VzDbFilling* f = drawing->Fillings().Add(u"S", 0);
    ASSERT_NE(f, nullptr);
    // The arguments are spacing, angle and offset. A zero spacing and a negative offset are each
    // refused, and the accepted call writes to index 0 because family 0 is still current.
    EXPECT_FALSE(f->SetFamily(0.0, 1.0, 0.0));
    EXPECT_FALSE(f->SetFamily(1.0, 1.0, -0.1));
    EXPECT_EQ(f->spacing[0], 0.1);
    EXPECT_TRUE(f->SetFamily(2.0, 0.25, 0.5));
    EXPECT_EQ(f->spacing[0], 2.0);
    EXPECT_EQ(f->angle[0], 0.25);
    EXPECT_EQ(f->offset[0], 0.5);
}

TEST_F(DrawingAddFillingTest, TakenNameChangesNothing) {
    ASSERT_NE(vzDrwAddFilling(drawing.get(), u"Same"), nullptr);
    const size_t count = drawing->Fillings().Count();
    EXPECT_EQ(vzDrwAddFilling(drawing.get(), u"SAME"), nullptr);
    EXPECT_EQ(drawing->Fillings().Count(), count);
    // A taken name, compared without regard to letter case, shows only in the null result and not
    // in the error code.
    EXPECT_EQ(vzGetErrorCode(), 0);
}
