// The calibration elements of a frame: built for a photo, found again in a saved and reloaded drawing, and
// the calibration lines drawn long through the user's segment.

#include <QTemporaryDir>

#include "zorv_fixture.h"

namespace zorv_frame_test {

using namespace vzapi;
using namespace zorv_test;

// The body builds nothing itself, so S and D arrive from the fixture with their elements made. The
// expected coordinates follow from the photo size with the origin at its centre: the frame corners
// lie at 4000 / 4 = 1000 and 3000 / 4 = 750.
TEST_F(ZorvTest, ElementsStartWhereTheFrameDrawsThemAndCarryTheirKeys) {
    // A 4000 × 3000 photo: integer quarters, fifths and sixths.
    const double quad[4][2] = {{-1000, -750}, {-1000, 750}, {1000, 750}, {1000, -750}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(S.Cadre.GetX(i), quad[i][0]);
        EXPECT_EQ(S.Cadre.GetY(i), quad[i][1]);
    }
    EXPECT_EQ(S.Cadre.GetKey(), 2);
    EXPECT_TRUE(S.Cadre.GetClosed());
    // Vertices 1 and 2 are the ends of the user's segment, 0 and 3 the far ends of the drawn line.
    // The first two lines stand at x = ±800 (4000 / 5), the last two at y = ±500 (3000 / 6). The
    // 666 is 4000 / 6 cut toward zero, on the negative side too, where rounding down would give
    // -667.
    const double lines[4][4][2] = {{{-800, -100000}, {-800, -600}, {-800, 600}, {-800, 100000}},
                                   {{800, -100000}, {800, -600}, {800, 600}, {800, 100000}},
                                   {{-100000, -500}, {-666, -500}, {666, -500}, {100000, -500}},
                                   {{-100000, 500}, {-666, 500}, {666, 500}, {100000, 500}}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(S.Pl[k].GetKey(), 10 + k);
        ASSERT_EQ(S.Pl[k].GetNVers(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(S.Pl[k].GetX(i), lines[k][i][0]) << "line " << k + 1 << " vertex " << i;
            EXPECT_EQ(S.Pl[k].GetY(i), lines[k][i][1]) << "line " << k + 1 << " vertex " << i;
        }
    }
    // The crossings make the quadrilateral of the parallel modes: V0 = 1×3, V1 = 1×4, V2 = 2×4, V3 = 2×3.
    const int pairs[4][2] = {{0, 2}, {0, 3}, {1, 3}, {1, 2}};
    const double crossing[4][2] = {{-800, -500}, {-800, 500}, {800, 500}, {800, -500}};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        cPline &a = S.Pl[pairs[i][0]], &b = S.Pl[pairs[i][1]];
        // The crossing is computed from the inner vertices, not from the far ends. The assertion
        // stops the test on parallel lines before x and y, which have no initial value, are
        // compared.
        ASSERT_NE(InterDroites(a.GetX(1), a.GetY(1), a.GetX(2), a.GetY(2), b.GetX(1), b.GetY(1), b.GetX(2), b.GetY(2), x, y),
                  kInterParallel);
        EXPECT_NEAR(x, crossing[i][0], 1e-9);
        EXPECT_NEAR(y, crossing[i][1], 1e-9);
    }
    EXPECT_EQ(S.PCible.GetKey(), 21);
    EXPECT_FALSE(S.PCible.GetHidden());
    EXPECT_TRUE(D.PCible.GetHidden());
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(S.PlDistR[k].GetKey(), 30 + k);
        EXPECT_EQ(S.PlDistR[k].GetX(0), -666);
        EXPECT_EQ(S.PlDistR[k].GetX(1), 666);
        EXPECT_FALSE(S.PlDistR[k].GetHidden());
        EXPECT_TRUE(D.PlDistR[k].GetHidden());
    }
    // PlDist is a second wrapper on the entity of the first distance line, so a change made
    // through one shows in the other.
    EXPECT_EQ(S.PlDist.hEnt, S.PlDistR[0].hEnt);
    // The orthophoto frame belongs to the rectified frame only.
    EXPECT_EQ(S.hRect, nullptr);
    ASSERT_NE(D.hRect, nullptr);
    EXPECT_EQ(vzPropGetInt(D.hRect, VZ_PROP_ENT_KEY), 99);
    EXPECT_EQ(vzPropGetHandle(S.Cadre.hEnt, VZ_PROP_ENT_LAYER), S.LayerCadre.hTab);
    EXPECT_NE(S.hTextStyle, nullptr);
    EXPECT_NE(S.hDimStyle, nullptr);
    EXPECT_NE(S.LayerDim.hTab, nullptr);
}

TEST_F(ZorvTest, ModesShowTheirOwnElements) {
    struct Case {
        int mode;
        bool cadre;
        bool lines[4];
        bool dist[5];
    };
    const Case cases[] = {{0, true, {0, 0, 0, 0}, {0, 0, 0, 0, 0}}, {1, false, {1, 1, 1, 1}, {0, 0, 0, 0, 0}},
                          {2, false, {1, 1, 1, 1}, {0, 0, 0, 0, 0}}, {3, false, {1, 0, 1, 0}, {0, 0, 0, 0, 0}},
                          {4, false, {1, 0, 1, 0}, {0, 0, 0, 0, 0}}, {5, true, {0, 0, 0, 0}, {0, 0, 0, 0, 0}},
                          {6, false, {0, 0, 0, 0}, {1, 1, 1, 1, 1}}, {9, true, {0, 0, 0, 0}, {0, 0, 0, 0, 0}}};
    // The cases run one after the other on the same frame, so a mode must also hide what the mode
    // before it showed: 6 has to hide the frame left by 5, and 9 the distance lines left by 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        S.ActiveMode(c.mode);
        EXPECT_EQ(!S.Cadre.GetHidden(), c.cadre);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(!S.Pl[k].GetHidden(), c.lines[k]) << "line " << k + 1;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(!S.PlDistR[k].GetHidden(), c.dist[k]) << "distance line " << k + 1;
    }
}

TEST_F(ZorvTest, ElementsAreFoundAgainInAReloadedDrawing) {
    // 1234.5 replaces the built value 1000, so finding it again later proves that the corner came
    // from the file and was not built anew.
    S.Cadre.SetX(2, 1234.5);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("source.vzd"));
    ASSERT_TRUE(vzDrwSave(S.hDrw, reinterpret_cast<const char16_t*>(file.utf16()), 0, nullptr));
    cFrameCalage R(kFrameSource);
    // The frame is given its drawing by hand, and the test deletes that drawing by hand as well.
    // The wrappers get their entities from RetrouveElements, once the file is loaded.
    R.hDrw = vzCreateDrawing();
    ASSERT_TRUE(vzDrwLoad(R.hDrw, reinterpret_cast<const char16_t*>(file.utf16()), nullptr));
    EXPECT_EQ(R.RetrouveElements(), 1);
    EXPECT_EQ(R.Cadre.GetX(2), 1234.5);
    EXPECT_EQ(R.PlDist.hEnt, R.PlDistR[0].hEnt);
    EXPECT_NE(R.LayerCadre.hTab, nullptr);
    // Making the elements again replaces those of the calibration layer.
    R.InitCadre(4000, 3000, 0, 0, 0, 0);
    int polylines = 0;
    HANDLE model = R.Model();
    // Key 2 is the frame polyline. The loaded drawing already held one, so a count of 2 here would
    // mean that InitCadre added a frame beside the old one.
    for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e))
        polylines += vzPropGetInt(e, VZ_PROP_ENT_KEY) == 2;
    EXPECT_EQ(polylines, 1);
    vzDeleteDrawing(R.hDrw);

    // A drawing without elements: 0, the wrappers null.
    cFrameCalage E(kFrameSource);
    E.hDrw = vzCreateDrawing();
    EXPECT_EQ(E.RetrouveElements(), 0);
    EXPECT_EQ(E.Cadre.hEnt, nullptr);
    vzDeleteDrawing(E.hDrw);
    // This frame has no drawing at all, unlike E, whose drawing is merely empty. Finding and
    // building both answer 0.
    cFrameCalage none(kFrameSource);
    EXPECT_EQ(none.RetrouveElements(), 0);
    EXPECT_EQ(none.InitCadre(10, 10, 0, 0, 0, 0), 0);
}

TEST_F(ZorvTest, CalibrationLinesAreDrawnLongThroughTheirSegment) {
    cPline& pl = S.Pl[1];
    // The segment runs from (10, 20) to (13, 24), a step of (3, 4). The ends are expected 100 such
    // steps further out: (10 - 300, 20 - 400) = (-290, -380) and (313, 424).
    pl.SetX(1, 10);
    pl.SetY(1, 20);
    pl.SetX(2, 13);
    pl.SetY(2, 24);
    EXPECT_EQ(cFrameCalage::LigneInfinie(pl.hEnt), 1);
    EXPECT_EQ(pl.GetX(0), 10 - 300);
    EXPECT_EQ(pl.GetY(0), 20 - 400);
    EXPECT_EQ(pl.GetX(3), 13 + 300);
    EXPECT_EQ(pl.GetY(3), 24 + 400);
    // Not a calibration line: another key, another vertex count, another entity type, no entity.
    const double x0 = S.PlDistR[0].GetX(0);
    EXPECT_EQ(cFrameCalage::LigneInfinie(S.PlDistR[0].hEnt), 0);
    EXPECT_EQ(S.PlDistR[0].GetX(0), x0);
    // The four lines carry the keys 10 to 13, so 14 is the first value past their range.
    pl.SetKey(14);
    EXPECT_EQ(cFrameCalage::LigneInfinie(pl.hEnt), 0);
    // The line's own key is put back first, so that the fifth vertex alone is the reason for the
    // next refusal.
    pl.SetKey(11);
    pl.AddVertex(nullptr, 0, 0, 0);
    EXPECT_EQ(cFrameCalage::LigneInfinie(pl.hEnt), 0);
    EXPECT_EQ(cFrameCalage::LigneInfinie(S.PCible.hEnt), 0);
    EXPECT_EQ(cFrameCalage::LigneInfinie(nullptr), 0);
}

TEST_F(ZorvTest, FourPointGridCellsAreReadWithoutTheLocale) {
    const QString cells[4][2] = {{QStringLiteral("0"), QStringLiteral("")},
                                 {QStringLiteral("12.35"), QStringLiteral("12,5")},
                                 {QStringLiteral("1e3"), QStringLiteral("abc")},
                                 {QStringLiteral(" -8.2"), QStringLiteral("8.2")}};
    // The result counts the faulty cells: "12,5", because the comma is no decimal point here, and
    // "abc". The blank before -8.2 and the exponent in 1e3 are accepted.
    EXPECT_EQ(doc.Lit4Points(cells), 2);
    EXPECT_EQ(doc.P4P[0].y, 0);  // an empty cell is 0 and no error
    EXPECT_EQ(doc.P4P[1].x, 12.35);
    EXPECT_EQ(doc.P4P[1].y, 9e99);  // faulty cells keep the marker
    EXPECT_EQ(doc.P4P[2].x, 1000);
    EXPECT_EQ(doc.P4P[3].x, -8.2);
}

}  // namespace zorv_frame_test
