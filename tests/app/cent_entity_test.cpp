// The entity wrappers against the engine: properties written through one wrapper and read through another,
// every wrapped kind with its type, name, shape class and factory class, measures, pivots, palette colours,
// and null, foreign and erased handles answered with zeros and no harm done.

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "cent_fixture.h"

namespace cent_entity_test {

using cent_test::CentTest;
using cent_test::ForeignHandle;
using cent_test::Q;
using namespace vzapi;

// Two wrappers of different classes hold the same handle, so a value set through one and read
// through the other must live in the engine's entity, not in the wrapper object.
TEST_F(CentTest, CommonPropertiesWrittenThroughOneWrapperAreReadThroughAnother) {
    const HANDLE line = vzBlockAddLine(model, 0, 0, 3, 4);
    ASSERT_NE(line, nullptr);
    const HANDLE layer = vzDrwAddLayer(drawing, u"Murs", u"", nullptr, 0);
    ASSERT_NE(layer, nullptr);
    cEnt writer(line);
    cLine reader(line);
    writer.Temp = 42;
    // Temp is the exception: it is carried by the wrapper itself, so the copy must bring it along
    // with the handle. The copy refers to the same entity, not to a duplicate of it.
    cEnt copy = writer;
    EXPECT_EQ(copy.hEnt, line);
    EXPECT_EQ(copy.Temp, 42);

    writer.SetKey(7);
    EXPECT_EQ(reader.GetKey(), 7);
    writer.SetZ(2.5);
    EXPECT_EQ(reader.GetZ(), 2.5);
    writer.SetLayer(layer);
    EXPECT_EQ(reader.GetLayer(), layer);
    // Visible is read as the opposite of hidden: it is true before SetHidden(1) and false after
    // it, with no separate setter called.
    EXPECT_TRUE(reader.GetVisible());
    writer.SetHidden(1);
    EXPECT_TRUE(reader.GetHidden());
    EXPECT_FALSE(reader.GetVisible());
    writer.SetHidden(0);
    EXPECT_FALSE(reader.GetHidden());
    writer.SetColorT(0x00123456);
    EXPECT_EQ(vzPropGetInt(line, VZ_PROP_ENT_COLOR), 0x00123456);
    // GetBlock and GetBloc are different questions: the first gives the model space that holds the
    // line, the second is null here, as are the two style handles a plain line does not have.
    EXPECT_EQ(reader.GetBlock(), model);
    EXPECT_EQ(reader.GetBloc(), nullptr);
    EXPECT_EQ(reader.GetTStyle(), nullptr);
    EXPECT_EQ(reader.GetDimStyle(), nullptr);
    EXPECT_EQ(reader.Transforme(nullptr), 0);
}

TEST_F(CentTest, FillSettingsReachTheEntity) {
    const HANDLE circle = vzBlockAddCircle(model, 0, 0, 1, 0);
    ASSERT_NE(circle, nullptr);
    cCercle c(circle);
    c.SetFilled(1);
    c.SetFColorT(0x00FF0000);
    c.SetFAlpha(128);
    // Read back through the engine's property calls rather than the wrapper's getters, so a setter
    // and getter that merely agree with each other would not pass.
    EXPECT_EQ(vzPropGetBool(circle, VZ_PROP_ENT_FILLED), 1);
    EXPECT_EQ(vzPropGetInt(circle, VZ_PROP_ENT_FALPHA), 128);
    // A palette colour given as index 1 (red) resolves through the palette.
    c.SetColorRGB(0x000000FF);
    EXPECT_EQ(vzPropGetInt(circle, VZ_PROP_ENT_COLOR), 0x000000FF);
}

// One entity of each wrapped kind, made through the engine; the factory must give the matching class.
struct KindCase {
    const char* what;
    std::function<HANDLE(HANDLE drawing, HANDLE model)> make;
    int type;
    const char16_t* name;
    // The expected GetTypeObjet value. In the table below, closed outlines give 1, open lines and
    // arcs 2, points and block references 3, texts and images 5.
    int shapeClass;
    std::function<bool(cEnt*)> isClass;
};

// Tells whether the factory's object is a T or derives from it; a null pointer gives false.
// Is<cEnt> is therefore met by any wrapper object, which is all the arc and ellipse rows ask for.
template <class T>
bool Is(cEnt* e) {
    return dynamic_cast<T*>(e) != nullptr;
}

// Each row builds its entity in the same model space, then checks it twice: through a plain cEnt
// put on the handle, and through the object that GetEnt chooses from the handle alone.
TEST_F(CentTest, EveryKindHasItsTypeNameShapeClassAndWrapperClass) {
    const std::vector<KindCase> cases = {
        {"point", [](HANDLE, HANDLE m) { return vzBlockAddPoint(m, 1, 2); }, 107, u"Point", 3, Is<cPoint>},
        {"line", [](HANDLE, HANDLE m) { return vzBlockAddLine(m, 0, 0, 1, 1); }, 101, u"Ligne", 2, Is<cLine>},
        {"xline", [](HANDLE, HANDLE m) { return vzBlockAddXline(m, 0, 0, 0.5, 0); }, 108,
         u"Ligne de construction", 2, Is<cXLine>},
        {"open pline",
         [](HANDLE, HANDLE m) {
             // The wrapper is a local that dies when the lambda returns, while its handle is used
             // afterwards. The entity belongs to the drawing, so the handle must outlive the
             // wrapper.
             cPline p;
             p.Add(m, 0, 0, 0);
             p.AddVertex(nullptr, 0, 0, 0);
             p.AddVertex(nullptr, 1, 0, 0);
             p.End();
             return p.hEnt;
         },
         102, u"Polyligne", 2, Is<cPline>},
        {"closed pline",
         [](HANDLE, HANDLE m) {
             cPline p;
             // The 1 in third place closes the polyline. The type stays 102 as in the open case,
             // but the shape class becomes 1 instead of 2, so that class depends on the entity's
             // state and not on its type alone.
             p.Add(m, 0, 1, 0);
             p.AddVertex(nullptr, 0, 0, 0);
             p.AddVertex(nullptr, 1, 0, 0);
             p.AddVertex(nullptr, 1, 1, 0);
             p.End();
             return p.hEnt;
         },
         102, u"Polyligne", 1, Is<cPline>},
        {"rect", [](HANDLE, HANDLE m) { return vzBlockAddRect(m, 0, 0, 4, 2, 0, 0); }, 118, u"Rectangle", 1,
         Is<cRect>},
        {"circle", [](HANDLE, HANDLE m) { return vzBlockAddCircle(m, 0, 0, 1, 0); }, 103, u"Cercle", 1,
         Is<cCercle>},
        {"arc", [](HANDLE, HANDLE m) { return vzBlockAddArc(m, 0, 0, 1, 0, 1); }, 104, u"Arc", 2, Is<cEnt>},
        {"ellipse", [](HANDLE, HANDLE m) { return vzBlockAddEllipse(m, 0, 0, 2, 1, 0, 0, 0); }, 109, u"Ellipse",
         1, Is<cEnt>},
        {"text", [](HANDLE, HANDLE m) { return vzBlockAddText(m, u"Façade", 1, 2); }, 110, u"Texte", 5,
         Is<cText>},
        {"windows text", [](HANDLE, HANDLE m) { return vzBlockAddTextWin(m, u"Fenêtre", 1, 2); }, 111,
         u"Texte Windows", 5, Is<cWText>},
        {"block reference",
         [](HANDLE d, HANDLE m) {
             // The definition has to exist in the drawing before a reference to it can be placed
             // in the model space.
             HANDLE def = vzDrwAddBlock(d, u"Porte", 0, 0);
             return vzBlockAddBlockRef(m, def, 5, 6, 1, 0);
         },
         105, u"Bloc", 3, Is<cBlockRef>},
        {"image reference",
         [](HANDLE d, HANDLE m) {
             cRaster r;
             return r.Add(m, vzDrwAddImage2(d, u"Photo", 4, 3, 24, nullptr, false), 0, 0, 4, 3, 1);
         },
         115, u"Image", 5, Is<cRaster>},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        const HANDLE h = c.make(drawing, model);
        // ASSERT leaves the whole test at the first row that yields no entity, since nothing after
        // it would mean anything; the EXPECT lines let the remaining rows run, with the trace
        // naming the row.
        ASSERT_NE(h, nullptr);
        cEnt e(h);
        EXPECT_EQ(e.GetType(), c.type);
        EXPECT_EQ(TypeNom(e.GetType()), QString::fromUtf16(c.name));
        EXPECT_EQ(e.GetTypeObjet(), c.shapeClass);
        const std::unique_ptr<cEnt> wrapper = cEnt::GetEnt(h);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->hEnt, h);
        EXPECT_TRUE(c.isClass(wrapper.get()));
        // Null is expected for the block reference row too, so GetBloc does not lead from a
        // reference to its definition.
        EXPECT_EQ(wrapper->GetBloc(), nullptr);
        EXPECT_EQ(wrapper->GetBlock(), model);
    }
    // A null handle yields no wrapper at all, not an empty one, so callers must test the result
    // before using it.
    EXPECT_EQ(cEnt::GetEnt(nullptr), nullptr);
}

TEST_F(CentTest, PositionsOfEveryKindAreTheEngines) {
    cPoint point;
    ASSERT_NE(point.Add(model, 1.5, -2.5, 4), nullptr);
    EXPECT_EQ(point.GetX(), 1.5);
    EXPECT_EQ(point.GetY(), -2.5);
    EXPECT_EQ(point.GetZ(), 4.0);
    point.SetX(10);
    point.SetY(20);
    point.SetSize(0.5);
    point.SetText(QString::fromUtf16(u"Repère é"));
    // A new wrapper is put on the handle for each read, which shows that SetX and SetY reached the
    // entity and were not just kept in the first wrapper.
    EXPECT_EQ(cPoint(point.hEnt).GetX(), 10.0);
    EXPECT_EQ(cPoint(point.hEnt).GetY(), 20.0);
    EXPECT_EQ(vzPropGetFloat(point.hEnt, VZ_PROP_POINT_SIZE), 0.5);
    EXPECT_EQ(QString::fromUtf16(vzPropGetStr(point.hEnt, VZ_PROP_POINT_TEXT)), QString::fromUtf16(u"Repère é"));

    cLine line(vzBlockAddLine(model, 1, 2, 4, 6));
    EXPECT_EQ(line.GetX0(), 1.0);
    EXPECT_EQ(line.GetY0(), 2.0);
    EXPECT_EQ(line.GetX1(), 4.0);
    EXPECT_EQ(line.GetY1(), 6.0);
    EXPECT_EQ(line.GetZ0(), 0.0);
    // From (1, 2) to (4, 6) the steps are 3 and 4, so the length is 5.
    EXPECT_DOUBLE_EQ(line.GetLongueur(), 5.0);
    EXPECT_EQ(line.GetSurface(), 0.0);

    cRect rect(vzBlockAddRect(model, 3, 4, 6, 2, 0.25, 0));
    EXPECT_EQ(rect.GetXC(), 3.0);
    EXPECT_EQ(rect.GetYC(), 4.0);
    EXPECT_EQ(rect.GetW(), 6.0);
    EXPECT_EQ(rect.GetH(), 2.0);
    EXPECT_NEAR(rect.GetAngle(), 0.25, 1e-12);
    // Area is 6 * 2 = 12 and the outline 2 * (6 + 2) = 16; the 0.25 rotation must change neither.
    EXPECT_NEAR(rect.GetSurface(), 12.0, 1e-9);
    EXPECT_NEAR(rect.GetLongueur(), 16.0, 1e-9);

    cCercle circle(vzBlockAddCircle(model, -1, 2, 3, 0));
    EXPECT_EQ(circle.GetXC(), -1.0);
    EXPECT_EQ(circle.GetYC(), 2.0);
    EXPECT_EQ(circle.GetRayon(), 3.0);
    EXPECT_NEAR(circle.GetSurface(), M_PI * 9, 1e-9);
    EXPECT_NEAR(circle.GetLongueur(), 2 * M_PI * 3, 1e-9);

    cText text(vzBlockAddText(model, u"A", 7, 8));
    EXPECT_EQ(text.GetX(), 7.0);
    EXPECT_EQ(text.GetY(), 8.0);
    EXPECT_EQ(text.GetSurface(), 0.0);
    cWText wtext(vzBlockAddTextWin(model, u"B", 9, 11));
    EXPECT_EQ(wtext.GetX(), 9.0);
    EXPECT_EQ(wtext.GetY(), 11.0);

    cBlockRef ref(vzBlockAddBlockRef(model, vzDrwAddBlock(drawing, u"Fenetre", 0, 0), 5, 6, 1, 0));
    EXPECT_EQ(ref.GetX(), 5.0);
    EXPECT_EQ(ref.GetY(), 6.0);
    EXPECT_EQ(ref.AttEnCours, nullptr);
}

// Each attempt uses a temporary wrapper and a bad container or a bad source object. The refusal is
// judged by the null result and by the model space holding as many entities as before.
TEST_F(CentTest, CreationsRefusedByTheEngineLeaveTheWrapperEmpty) {
    const HANDLE image = vzDrwAddImage2(drawing, u"Photo", 4, 3, 24, nullptr, false);
    ASSERT_NE(image, nullptr);
    const HANDLE line = vzBlockAddLine(model, 0, 0, 1, 1);
    struct Case {
        const char* what;
        std::function<HANDLE()> add;
    };
    const std::vector<Case> cases = {
        {"point in no block", [] { return cPoint().Add(nullptr, 1, 2, 3); }},
        {"point in a line", [&] { return cPoint().Add(line, 1, 2, 3); }},
        {"polyline in a foreign object", [] { return cPline().Add(ForeignHandle(), 0, 0, 0); }},
        {"image of a line", [&] { return cRaster().Add(model, line, 0, 0, 1, 1, 0); }},
        {"image in no block", [&] { return cRaster().Add(nullptr, image, 0, 0, 1, 1, 0); }},
    };
    const size_t before = ModelEntities().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.add(), nullptr);
    }
    EXPECT_EQ(ModelEntities().size(), before);
    // The counterpart of the refused images: the same image definition in a valid block succeeds,
    // so the nulls above come from the bad arguments and not from the image.
    cRaster raster;
    ASSERT_NE(raster.Add(model, image, 2, 3, 4, 3, 0), nullptr);
    EXPECT_EQ(raster.GetType(), VZ_ENT_IMAGEREF);
}

// GetPivot returns the entity's type code when it has a pivot and 0 otherwise, and hands the
// coordinates back through its three reference arguments.
TEST_F(CentTest, PivotOnlyForPointLikeEntities) {
    cPoint point;
    point.Add(model, 3, 4, 2);
    double x = 0, y = 0, z = 0;
    EXPECT_EQ(point.GetPivot(x, y, z), VZ_ENT_POINT);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);
    EXPECT_EQ(z, 2.0);

    cBlockRef ref(vzBlockAddBlockRef(model, vzDrwAddBlock(drawing, u"B", 0, 0), -5, 6, 1, 0));
    ref.SetZ(1.5);
    EXPECT_EQ(ref.GetPivot(x, y, z), VZ_ENT_BLOCKREF);
    EXPECT_EQ(x, -5.0);
    EXPECT_EQ(y, 6.0);
    EXPECT_EQ(z, 1.5);

    // Other kinds and dead handles: 0, z cleared, x and y left as they were.
    for (HANDLE h : {vzBlockAddCircle(model, 10, 5, 2, 0), vzBlockAddText(model, u"T", 1, 1), HANDLE(nullptr),
                     ForeignHandle()}) {
        // Three distinct nonzero marks, renewed on each pass because the call clears z; without
        // the reset, the later passes could not tell a cleared z from one left over.
        x = 99, y = 98, z = 97;
        EXPECT_EQ(cEnt(h).GetPivot(x, y, z), 0);
        EXPECT_EQ(x, 99.0);
        EXPECT_EQ(y, 98.0);
        EXPECT_EQ(z, 0.0);
    }
}

// A plain TEST without the fixture: the names depend on the number alone, so no drawing is needed.
// Several unknown codes, such as 161 and 1103, sit right beside known ones to catch ranges drawn
// too wide.
TEST(CentTypeNames, KnownTypesHaveTheirFrenchNamesOthersAreUnknown) {
    const std::vector<std::pair<int, const char16_t*>> cases = {
        {101, u"Ligne"},           {111, u"Texte Windows"},      {116, u"Viewport"},
        {117, u"Clip rectangle"},  {121, u"Image ECW"},          {122, u"Texte multiligne"},
        {123, u"Texte en Arc"},    {124, u"Hachure"},            {126, u"Face"},
        {127, u"Multiligne"},      {131, u"Cotation"},           {132, u"Cotation alignée"},
        {133, u"Cotation ordinale"}, {134, u"Cotation radiale"}, {135, u"Cotation diametre"},
        {136, u"Cotation angulaire"}, {137, u"Annotation"},      {141, u"Plan routier"},
        {150, u"Code barre"},      {160, u"Forme"},              {303, u"Camera"},
        {1102, u"Contour"},        {1127, u"Contour"},           {120, u"Attribut"},
        {0, u"Inconnu"},           {106, u"Inconnu"},            {161, u"Inconnu"},
        {-1, u"Inconnu"},          {1103, u"Inconnu"},
    };
    for (const auto& [type, name] : cases)
        EXPECT_EQ(TypeNom(type), QString::fromUtf16(name)) << type;
    // The accented letter is one UTF-16 unit (U+00E9), not a byte sequence.
    EXPECT_EQ(TypeNom(132).at(14).unicode(), 0x00E9);
}

TEST_F(CentTest, PaletteIndexesConvertThroughTheEnginesPalette) {
    for (int index : {1, 2, 5, 8, 100, 255}) {
        int r = 0, g = 0, b = 0;
        ASSERT_EQ(vzColorGetPalette(index, &r, &g, &b), 1) << index;
        // Red sits in the low byte and blue in the third: (255, 0, 0) gives 0x000000FF, while (0,
        // 0, 255) would give 0x00FF0000.
        EXPECT_EQ(ConvertToRGB(index), r + 256 * g + 65536 * b) << index;
    }
    EXPECT_EQ(ConvertToRGB(1), 0x000000FF);  // palette red
    // Index 7 lies inside the palette range yet converts to 0, as do 0, 256 and the negative
    // values.
    for (int none : {0, 7, 256, -1, -100000})
        EXPECT_EQ(ConvertToRGB(none), 0) << none;
    // Larger values are taken as ready colours and come back unchanged. The two meanings share one
    // int, so an input of 255 is read as palette index 255, not as pure red.
    for (int rgb : {257, 0x00123456, 0x00FFFFFF})
        EXPECT_EQ(ConvertToRGB(rgb), rgb);
}

TEST_F(CentTest, RotateAndCopyBaseActOnTheEntity) {
    cLine line(vzBlockAddLine(model, 1, 0, 2, 0));
    // A quarter turn about the origin takes (1, 0) to (0, 1) and (2, 0) to (0, 2). M_PI / 2 is not
    // exact in a double, hence the tolerances below.
    ASSERT_EQ(line.Rotate(0, 0, M_PI / 2), 1);
    EXPECT_NEAR(line.GetX0(), 0.0, 1e-9);
    EXPECT_NEAR(line.GetY0(), 1.0, 1e-9);
    EXPECT_NEAR(line.GetY1(), 2.0, 1e-9);

    const HANDLE layer = vzDrwAddLayer(drawing, u"Cotes", u"", nullptr, 0);
    cCercle source(vzBlockAddCircle(model, 0, 0, 1, 0));
    source.SetLayer(layer);
    source.SetZ(3);
    // The extended string holds a name=value entry closed by U+00FF; GetFlag must later return
    // just "1", without the name or the closing character.
    source.SetXStr(QString::fromUtf16(u"A=1\u00FF"));
    source.SetKey(5);
    // The copy runs from the handle passed in to the wrapper it is called on: the line takes over
    // the circle's layer, height and extended data.
    ASSERT_EQ(line.CopyBase(source.hEnt), 1);
    EXPECT_EQ(line.GetLayer(), layer);
    EXPECT_EQ(line.GetZ(), 3.0);
    EXPECT_EQ(line.GetFlag(Q(u"A")), Q(u"1"));
    EXPECT_EQ(line.GetKey(), 0);  // the key is the source's own role, not copied
    EXPECT_EQ(line.CopyBase(nullptr), 0);
    EXPECT_EQ(line.Update(), 1);
}

// Erasing is a reversible mark: Erase(1) takes the entity out of the block's walk, Erase(0) brings
// it back, and both the handle and the rectangle's width survive.
TEST_F(CentTest, EraseHidesTheEntityAndRestoresItThroughTheSameHandle) {
    cRect rect(vzBlockAddRect(model, 0, 0, 2, 2, 0, 0));
    ASSERT_EQ(rect.Erase(1), 1);
    EXPECT_TRUE(rect.GetDeleted());
    EXPECT_TRUE(ModelEntities().empty());
    ASSERT_EQ(rect.Erase(0), 1);
    EXPECT_FALSE(rect.GetDeleted());
    EXPECT_EQ(ModelEntities().size(), 1u);
    EXPECT_EQ(rect.GetW(), 2.0);
}

// Every wrapper on a null, a foreign or a deleted drawing's handle answers zeros and changes nothing.
TEST_F(CentTest, DeadHandlesAnswerZerosAndNoHarm) {
    // Will hold a handle that was once valid: its line is made in a second drawing, which is then
    // deleted, so the pointer is not null but its object is gone.
    HANDLE stale = nullptr;
    {
        HANDLE other = vzCreateDrawing();
        stale = vzBlockAddLine(vzPropGetHandle(other, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 1, 1);
        ASSERT_NE(stale, nullptr);
        vzDeleteDrawing(other);
    }
    for (HANDLE h : {HANDLE(nullptr), ForeignHandle(), stale}) {
        SCOPED_TRACE(h == nullptr ? "null" : h == stale ? "stale" : "foreign");
        // All setters run before the first getter, so the zeros read afterwards also show that the
        // wrapper does not keep the refused values itself.
        cPline p(h);
        p.SetKey(3);
        p.SetZ(1);
        p.SetHidden(1);
        p.SetClosed(1);
        p.SetX(0, 5);
        p.SetBulge(0, 1);
        p.Fermer();
        EXPECT_EQ(p.GetType(), 0);
        EXPECT_EQ(p.GetKey(), 0);
        EXPECT_EQ(p.GetLayer(), nullptr);
        EXPECT_EQ(p.GetBlock(), nullptr);
        EXPECT_EQ(p.GetNVers(), 0);
        EXPECT_EQ(p.GetX(0), 0.0);
        EXPECT_EQ(p.GetSurface(), 0.0);
        EXPECT_EQ(p.GetLongueur(), 0.0);
        EXPECT_EQ(p.GetVer(0), nullptr);
        // Skipping the call for null also leaves that wrapper with nothing staged, so End can be
        // expected to return 0 on all three passes.
        if (h != nullptr)  // an empty wrapper stages the vertex instead (see the polyline tests)
            EXPECT_EQ(p.AddVertex(nullptr, 1, 2, 3), nullptr);
        EXPECT_EQ(p.DeleteVer(0), 0);
        EXPECT_EQ(p.End(), 0);
        EXPECT_EQ(p.Update(), 0);
        EXPECT_EQ(p.Erase(1), 0);
        EXPECT_EQ(p.Rotate(0, 0, 1), 0);
        // The answer for a dead handle is 5, not 0, the same class that texts and images give; it
        // cannot be used to tell whether an entity exists.
        EXPECT_EQ(p.GetTypeObjet(), 5);
        EXPECT_EQ(cLine(h).TransPoly(), nullptr);
        EXPECT_EQ(cRect(h).TransPoly(), nullptr);
        EXPECT_EQ(cCercle(h).TransPoly(), nullptr);
        EXPECT_TRUE(cEnt(h).GetXStr().isEmpty());
        EXPECT_TRUE(cEnt(h).GetFlag(Q(u"A")).isEmpty());
        EXPECT_EQ(cEnt(h).GetXDataFlagExiste(Q(u"A")), 0);
    }
    // The fixture's own drawing must have gained nothing, neither from the setters nor from the
    // TransPoly conversions.
    EXPECT_TRUE(ModelEntities().empty());
}

}  // namespace cent_entity_test
