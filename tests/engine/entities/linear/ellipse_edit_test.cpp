// The ellipse's transforms, its offset, its property values, rows and texts, and its radial offset.

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "database/drawing.h"
#include "database/layer.h"
#include "database/prop_item.h"
#include "ellipse_test_support.h"

namespace undo_test {
namespace {

using std::numbers::pi;

TEST_F(EllipseTest, ScaleKeepsTheShapeAndTheRotation) {
    struct Case {
        double fx, fy;
        double cx, cy, r1, r2;
    };
    const Case cases[] = {
        {2, -2, 2, -4, 8, 4},   // a mirroring uniform factor doubles both radii, no turn
        {2, 3, 2, 6, 8, 4},     // different factors: the smaller size
        {-0.5, 4, -0.5, 8, 2, 1},
    };
    for (const Case& c : cases) {
        VzDbEllipse* e = Ellipse(1, 2, 4, 2, 0.75, 0.5, 1);
        e->Scale(CGePoint{0, 0}, c.fx, c.fy);
        EXPECT_EQ(EllipseState::Of(*e), (EllipseState{c.cx, c.cy, c.r1, c.r2, 0.75, 0.5, 1, false, false}))
            << c.fx << " " << c.fy;
    }
}

TEST_F(EllipseTest, RotateTurnsTheCentreAndTheAxes) {
    VzDbEllipse* e = Ellipse(3, 0, 4, 2, 1.5 * pi, 0.5, 1);
    e->Rotate(CGePoint{1, 0}, pi);
    EXPECT_NEAR(e->cx, -1, 1e-12);
    EXPECT_NEAR(e->cy, 0, 1e-12);
    EXPECT_NEAR(e->rotation, 0.5 * pi, 1e-12);  // brought back into one turn
    EXPECT_EQ(e->startAngle, 0.5);
    EXPECT_EQ(e->sweep, 1);
}

TEST_F(EllipseTest, MirrorReversesAnArcAndKeepsItsPoints) {
    // Mirrored about the y axis, the arc's end points are the mirror images of the old ones (exchanged:
    // the start of the mirrored arc is the image of the old start, it runs the other way).
    VzDbEllipse* arc = Ellipse(3, 1, 4, 2, 0.4, 0.5, 2);
    const CGePoint s = arc->StartPoint(), t = arc->EndPoint();
    arc->Mirror(0, 0, 0, 1);
    EXPECT_EQ(arc->sweep, -2);
    EXPECT_NEAR(arc->cx, -3, 1e-12);
    EXPECT_NEAR(PointDistance(arc->StartPoint(), CGePoint{-s.x, s.y}), 0, 1e-9);
    EXPECT_NEAR(PointDistance(arc->EndPoint(), CGePoint{-t.x, t.y}), 0, 1e-9);
    EXPECT_FALSE(arc->flags & kEntClosed);

    // A whole ellipse changes only its centre and rotation.
    VzDbEllipse* whole = Ellipse(3, 1, 4, 2, 0.4);
    whole->Mirror(0, 0, 0, 1);
    EXPECT_NEAR(whole->cx, -3, 1e-12);
    EXPECT_NEAR(whole->rotation, pi - 0.4, 1e-12);
    EXPECT_EQ(whole->sweep, 0);
    EXPECT_EQ(whole->startAngle, 0);
    EXPECT_EQ(whole->r1, 4);
    EXPECT_EQ(whole->r2, 2);
}

TEST_F(EllipseTest, OffsetKeepsTheRatioAndAnnouncesOneEllipse) {
    VzDbEllipse* e = Ellipse(1, 2, 4, 2, 0.3, 0.5, 2);
    e->SetSector(true);
    e->SetColor(0x00FF00);
    e->SetXDataText(u"tag");
    e->SetSelectedFlag(true);
    e->Update();
    log.events.clear();
    drawing.undo.BeginGroup();
    int count = 0;
    VzDbEntity* first = nullptr;
    ASSERT_TRUE(e->Offset(2, count, first));
    drawing.undo.EndGroup();
    ASSERT_EQ(count, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->type, kEntTypeEllipse);
    auto* made = static_cast<VzDbEllipse*>(first);
    EXPECT_EQ(EllipseState::Of(*made), (EllipseState{1, 2, 6, 3, 0.3, 0.5, 2, true, true}));
    EXPECT_EQ(made->color, 0x00FF00u);
    EXPECT_TRUE(made->HasXDataText());
    EXPECT_FALSE(made->IsSelected());
    EXPECT_FALSE(made->IsChanged());
    EXPECT_EQ(made->userKey, 0);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].id, VZ_EVENT_ADDENTITY);
    EXPECT_EQ(log.events[0].entity, made);
    EXPECT_EQ(RecordKinds(drawing.undo), (std::vector<int32_t>{1, 12, 2}));
    EXPECT_FALSE(model->EditMark);
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_TRUE(made->IsErased());
    EXPECT_FALSE(e->IsErased());

    // Inwards past the first radius, or on a locked layer or drawing: nothing.
    const size_t before = model->EntityCount();
    EXPECT_FALSE(e->Offset(-5, count, first));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(e->Offset(-4, count, first));
    drawing.locked = 1;
    EXPECT_FALSE(e->Offset(1, count, first));
    drawing.locked = 0;
    e->GetLayer()->SetLocked(true);
    EXPECT_FALSE(e->Offset(1, count, first));
    e->GetLayer()->SetLocked(false);
    EXPECT_EQ(model->EntityCount(), before);
    EXPECT_FALSE(model->EditMark);
    ASSERT_TRUE(e->Offset(-3, count, first));
    EXPECT_EQ(static_cast<VzDbEllipse*>(first)->r1, 1);
    EXPECT_EQ(static_cast<VzDbEllipse*>(first)->r2, 0.5);

    // Never exploded.
    EXPECT_FALSE(e->Explode(count, first));
    EXPECT_EQ(count, 0);
}

TEST_F(EllipseTest, PropertyValues) {
    VzDbEllipse* e = Ellipse(1, 2, 4, 2, 0.5, 1, -2);
    VzPropExchange& x = EnginePropExchange();
    CGePoint s, t;
    e->PointAtAngle(1, &s);
    e->PointAtAngle(2 * pi - 1, &t);
    struct Get {
        int32_t id;
        double value;
    };
    for (const Get& g : {Get{5261, 1}, Get{5262, 2}, Get{5264, 4}, Get{5265, 2}, Get{5266, 0.5}, Get{5267, 0.5},
                         Get{5268, 1}, Get{5269, -2}, Get{5270, 2 * pi - 1}, Get{5271, s.x}, Get{5272, s.y},
                         Get{5273, t.x}, Get{5274, t.y}, Get{5276, e->Length()}, Get{5277, 0}}) {
        ASSERT_TRUE(e->GetProp(g.id)) << g.id;
        EXPECT_DOUBLE_EQ(x.doubleValue, g.value) << g.id;
    }
    ASSERT_TRUE(e->GetProp(5278));
    EXPECT_FALSE(x.boolValue);
    ASSERT_TRUE(e->GetProp(5279));
    EXPECT_FALSE(x.boolValue);
    ASSERT_TRUE(e->GetProp(5282));
    EXPECT_FALSE(x.boolValue);
    for (const int32_t unused : {5263, 5275, 5280, 5281, 5283})
        EXPECT_FALSE(e->GetProp(unused)) << unused;
    EXPECT_FALSE(e->PutProp(kPropEllLength, kVzPropDouble));

    VzDbEllipse* whole = Ellipse(0, 0, 3, 2);
    ASSERT_TRUE(whole->GetProp(kPropEllArea));
    EXPECT_DOUBLE_EQ(x.doubleValue, 6 * pi);
    ASSERT_TRUE(whole->GetProp(kPropEllFull));
    EXPECT_TRUE(x.boolValue);
    ASSERT_TRUE(whole->GetProp(kPropEllCcw));
    EXPECT_TRUE(x.boolValue);
    // The closed-form perimeter against the exact one (scipy: 4 a E(1 - b^2/a^2)), and a circle's 2 pi r.
    EXPECT_NEAR(whole->GetLength(), 15.865439589290588, 1e-5);
    x.doubleValue = 1;
    ASSERT_TRUE(whole->PutProp(kPropEllRatio, kVzPropDouble));
    EXPECT_NEAR(whole->GetLength(), 6 * pi, 1e-12);

    // Ratio 0 and 1 make a circle of the first radius, another ratio scales it; a negative one is refused.
    struct Ratio {
        double put, r2;
    };
    for (const Ratio& r : {Ratio{0.25, 0.75}, Ratio{0, 3}, Ratio{2.5, 7.5}, Ratio{1, 3}, Ratio{-1, 1}}) {
        VzDbEllipse* one = Ellipse(0, 0, 3, 1);
        x.doubleValue = r.put;
        EXPECT_TRUE(one->PutProp(kPropEllRatio, kVzPropDouble));
        EXPECT_EQ(one->r2, r.r2) << r.put;
    }
}

TEST_F(EllipseTest, PropertyRowsAndTexts) {
    VzDbEllipse* e = Ellipse(1.5, -2, 4, 2, 0.5, 1, 2);
    EXPECT_EQ(e->GetOwnPropRowCount(), 17);
    VzPropItem row;
    ASSERT_TRUE(e->GetPropRow(0, row));
    EXPECT_EQ(row.editKind, VZ_EDIT_HEADING);
    const int32_t ids[] = {5261, 5262, 5271, 5272, 5273, 5274, 5264, 5265,
                           5266, 5267, 5268, 5269, 5270, 5276, 5277, 5282};
    const bool readOnly[] = {false, false, true,  true,  true,  true, false, false,
                             false, false, false, false, true,  true, true,  false};
    for (int i = 1; i <= 16; ++i) {
        ASSERT_TRUE(e->GetPropRow(i, row)) << i;
        EXPECT_EQ(row.id, ids[i - 1]) << i;
        EXPECT_EQ(row.readOnly != 0, readOnly[i - 1]) << i;
        EXPECT_EQ(row.editKind, i == 16 ? VZ_EDIT_TOGGLE : VZ_EDIT_VALUE) << i;
    }
    EXPECT_FALSE(e->GetPropRow(17, row));
    EXPECT_FALSE(e->GetPropRow(-1, row));
    // A whole ellipse cannot be made a sector: its sector row is read-only.
    e->SetArcAngle(0);
    ASSERT_TRUE(e->GetPropRow(16, row));
    EXPECT_TRUE(row.readOnly);

    drawing.units.linearPrecision = 3;
    e->SetArcAngle(-2);
    std::u16string text;
    ASSERT_TRUE(e->GetPropText(kPropEllR1, text));
    EXPECT_EQ(text, drawing.FormatLength(4));
    ASSERT_TRUE(e->GetPropText(kPropEllRatio, text));
    EXPECT_EQ(text, drawing.FormatLength(0.5));
    ASSERT_TRUE(e->GetPropText(kPropEllRotation, text));
    EXPECT_EQ(text, drawing.FormatAngle(0.5));
    // The sweep keeps its sign; the end angle is a direction.
    ASSERT_TRUE(e->GetPropText(kPropEllArcAngle, text));
    EXPECT_EQ(text, drawing.FormatAngle(-2, -1, false));
    ASSERT_TRUE(e->GetPropText(kPropEllEndAngle, text));
    EXPECT_EQ(text, drawing.FormatAngle(2 * pi - 2));
    ASSERT_TRUE(e->GetPropText(kPropEllSector, text));
    EXPECT_EQ(text, u"0");
    EXPECT_FALSE(e->GetPropText(kPropEllFull, text));
    EXPECT_FALSE(e->GetPropText(5263, text));

    // Texts of the editable ids are taken whether or not the setter accepts them.
    EXPECT_TRUE(e->SetPropText(kPropEllR2, u"0.5"));
    EXPECT_EQ(e->r2, 0.5);
    EXPECT_TRUE(e->SetPropText(kPropEllR2, u"-1"));
    EXPECT_EQ(e->r2, 0.5);
    EXPECT_TRUE(e->SetPropText(kPropEllRotation, u"90"));
    EXPECT_NEAR(e->rotation, pi / 2, 1e-12);
    EXPECT_TRUE(e->SetPropText(kPropEllSector, u"1"));
    EXPECT_TRUE(e->sector);
    EXPECT_FALSE(e->SetPropText(kPropEllLength, u"1"));
    EXPECT_FALSE(e->SetPropText(kPropEllEndAngle, u"1"));
}

TEST_F(EllipseTest, RadialOffsetMeasuresInUnitsOfTheFirstRadius) {
    VzDbEllipse* e = Ellipse(1, 1, 4, 2, pi / 2);
    struct Case {
        CGePoint p;
        double value;
    };
    // Along the first axis (now vertical) and across it, on, twice and half way out.
    const Case cases[] = {{{1, 5}, 0}, {{1, 9}, 4}, {{-1, 1}, 0}, {{-3, 1}, 4}, {{2, 1}, -2}};
    for (const Case& c : cases) {
        double value = 99;
        EXPECT_EQ(e->RadialOffset(c.p, value), c.value != 0) << c.p.x << " " << c.p.y;
        EXPECT_NEAR(value, c.value, 1e-12) << c.p.x << " " << c.p.y;
    }
}

}  // namespace
}  // namespace undo_test
