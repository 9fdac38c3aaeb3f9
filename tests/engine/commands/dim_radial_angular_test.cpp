// The radial, diametric and angular dimension commands run as a user runs them: each form of each command
// checked against geometry computed here, one undo step per dimension, a run ended half-way leaving the
// drawing as it was, the popups and the readouts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "commands/cmd_base.h"
#include "commands/cmd_dim_rad_ang.h"
#include "edit_commands_fixture.h"
#include "entities/annotation/dim_ang.h"
#include "entities/annotation/dim_radial.h"
#include "entities/linear/ellipse.h"

namespace dim_radial_angular_test {

using draw_commands_fixture::Narrow;
using edit_commands_fixture::EditCommandTest;

constexpr int32_t kDimRad = 225, kDimDia = 226, kDimAng = 227;
constexpr double kPi = std::numbers::pi;

struct Pt {
    double x, y;
};

double Dist(Pt a, Pt b) { return std::hypot(b.x - a.x, b.y - a.y); }
// The counter-clockwise turn from direction a to direction b, in [0, 2pi).
double Ccw(double a, double b) {
    double d = std::fmod(b - a, 2 * kPi);
    return d < 0 ? d + 2 * kPi : d;
}

class DimRadialAngularTest : public EditCommandTest {
protected:
    VzDbEntity* Pending(int32_t id) {
        auto* command = dynamic_cast<CTempEntityCmd*>(view_->FindCommandById(id));
        return command ? command->PendingEntity() : nullptr;
    }
    int32_t StepOf(int32_t id) { return view_->FindCommandById(id)->Step; }
    template <class T>
    T* Last(int16_t type) {
        const std::vector<T*> all = Entities<T>(type);
        return all.empty() ? nullptr : all.back();
    }
    static void ExpectAt(const CGePoint& p, Pt e, double tol = 1e-9) {
        EXPECT_NEAR(p.x, e.x, tol);
        EXPECT_NEAR(p.y, e.y, tol);
    }
    // The state a run ended half-way must leave.
    struct Mark {
        std::vector<uint8_t> bytes;
        uint64_t nextId;
        size_t records;
    };
    Mark Take() { return Mark{Bytes(), drawing_->nextId, drawing_->undo.Records().Count()}; }
    void ExpectUnchanged(const Mark& m) {
        EXPECT_EQ(view_->CurrentCommand(), nullptr);
        EXPECT_EQ(HiddenCount(), 0u);
        EXPECT_EQ(drawing_->nextId, m.nextId);
        EXPECT_EQ(drawing_->undo.Records().Count(), m.records);
        EXPECT_FALSE(ms_->NoNotify);
        EXPECT_TRUE(Bytes() == m.bytes);
    }
};

// ---- radial and diametric ----

struct RadialCase {
    const char* name;
    int32_t id;
    bool arc;        // an arc of 0..90 degrees, else a circle
    Pt centre;
    double radius;
    Pt pick;         // the click that picks the curve
    Pt text;         // the text position
    double measured;
};

TEST_F(DimRadialAngularTest, RadialAndDiametricDimensionsOfAPickedCircleOrArc) {
    const RadialCase cases[] = {
        {"radius of a circle", kDimRad, false, {100, 50}, 30, {130, 50}, {160, 80}, 30},
        {"diameter of a circle of radius 5", kDimDia, false, {60, 50}, 5, {65, 50}, {90, 60}, 10},
        {"radius of an arc, text inside", kDimRad, true, {100, 40}, 40, {100, 80}, {110, 55}, 40},
        {"diameter of an arc picked off its sweep", kDimDia, true, {100, 40}, 40, {140, 38}, {60, 20}, 80},
    };
    for (const RadialCase& c : cases) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        VzDbEntity* curve = c.arc ? static_cast<VzDbEntity*>(ms_->AddArc({c.centre.x, c.centre.y}, c.radius, 0, kPi / 2))
                                  : static_cast<VzDbEntity*>(ms_->AddCircle({c.centre.x, c.centre.y}, c.radius));
        ASSERT_NE(curve, nullptr);
        ms_->UpdateExtents(nullptr);
        ForgetSetUp();
        const std::vector<uint8_t> before = Bytes();
        CGePoint pickedRadiusPoint{};
        std::u16string pickReadout, textReadout;
        EXPECT_TRUE(RunCommand(c.id, [&] {
            MoveTo(c.pick.x, c.pick.y);
            pickReadout = view_->CursorText();
            Click(c.pick.x, c.pick.y);
            ASSERT_EQ(StepOf(c.id), 2);
            auto* pending = dynamic_cast<VzDbDimRadial*>(Pending(c.id));
            ASSERT_NE(pending, nullptr);
            pickedRadiusPoint = pending->RadiusPoint();
            MoveTo(c.text.x, c.text.y);
            textReadout = view_->CursorText();
            Click(c.text.x, c.text.y);
        }));
        EXPECT_EQ(pickReadout, u"Select arc or circle");
        EXPECT_EQ(textReadout, u"Text position");
        // After the pick the radius point lies on the circle in the direction of the click, whether the
        // click lies on the arc's sweep or not.
        const double pickAngle = std::atan2(c.pick.y - c.centre.y, c.pick.x - c.centre.x);
        ExpectAt(pickedRadiusPoint, {c.centre.x + c.radius * std::cos(pickAngle), c.centre.y + c.radius * std::sin(pickAngle)});
        auto* dim = Last<VzDbDimRadial>(c.id == kDimRad ? kEntTypeDimRad : kEntTypeDimDia);
        ASSERT_NE(dim, nullptr);
        EXPECT_FALSE(dim->flags & kEntHidden);
        EXPECT_NEAR(dim->MeasuredValue(), c.measured, 1e-9);
        ExpectAt(dim->Center(), c.centre);
        // The text stands where it was put; the radius point lies on the circle towards it.
        ExpectAt(dim->TextPoint(), c.text);
        const double textAngle = std::atan2(c.text.y - c.centre.y, c.text.x - c.centre.x);
        ExpectAt(dim->RadiusPoint(), {c.centre.x + c.radius * std::cos(textAngle), c.centre.y + c.radius * std::sin(textAngle)});
        EXPECT_EQ(dim->IsTextInside(), Dist(c.centre, c.text) < c.radius);
        EXPECT_FALSE(ms_->NoNotify);
        const std::vector<uint8_t> after = Bytes();
        ExpectOneExactUndoStep(before, after);
    }
}

TEST_F(DimRadialAngularTest, RadialPickIgnoresWhatIsNoCircleOrArc) {
    ms_->AddLine({10, 10}, {60, 10});
    ms_->AddEllipse({150, 50}, 30, 15, 0, 0, 0);
    ms_->AddCircle({60, 60}, 20);
    ms_->UpdateExtents(nullptr);
    ForgetSetUp();
    EXPECT_TRUE(RunCommand(kDimRad, [&] {
        for (Pt p : {Pt{35, 10}, Pt{180, 50}, Pt{100, 90}}) {  // a line, an ellipse, nothing
            Click(p.x, p.y);
            EXPECT_EQ(StepOf(kDimRad), 1) << p.x << "," << p.y;
            EXPECT_FALSE(view_->CrossHairShown());
        }
        Click(80, 60);
        EXPECT_EQ(StepOf(kDimRad), 2);
        // The text on the pick click is ignored.
        Click(83, 57);
        EXPECT_EQ(StepOf(kDimRad), 2);
        Type(u"95,75");
    }));
    auto* dim = Last<VzDbDimRad>(kEntTypeDimRad);
    ASSERT_NE(dim, nullptr);
    EXPECT_NEAR(dim->MeasuredValue(), 20, 1e-9);
    ExpectAt(dim->TextPoint(), {95, 75});
    EXPECT_EQ(UndoAll().size(), 1u);
}

TEST_F(DimRadialAngularTest, CrossHairGivesWayToThePickBoxUntilThePick) {
    ms_->AddCircle({100, 50}, 30);
    ms_->UpdateExtents(nullptr);
    ASSERT_TRUE(view_->CrossHairShown());
    for (int32_t id : {kDimRad, kDimDia}) {
        SCOPED_TRACE(id);
        // Cancelled before the pick: the cross-hair comes back.
        bool during = true;
        EXPECT_FALSE(RunCommand(id, [&] {
            during = view_->CrossHairShown();
            Escape();
        }));
        EXPECT_FALSE(during);
        EXPECT_TRUE(view_->CrossHairShown());
        // Back right after the pick.
        bool afterPick = false;
        EXPECT_TRUE(RunCommand(id, [&] {
            Click(130, 50);
            afterPick = view_->CrossHairShown();
            Click(170, 80);
        }));
        EXPECT_TRUE(afterPick);
        EXPECT_TRUE(view_->CrossHairShown());
    }
    // A view without the cross-hair keeps it off.
    ASSERT_TRUE(view_->SetCrossHairShown(false));
    EXPECT_TRUE(RunCommand(kDimRad, [&] {
        Click(130, 50);
        EXPECT_FALSE(view_->CrossHairShown());
        Click(170, 80);
    }));
    EXPECT_FALSE(view_->CrossHairShown());
}

TEST_F(DimRadialAngularTest, RadialEndedHalfWayLeavesTheDrawingAsItWas) {
    ms_->AddCircle({100, 50}, 30);
    ms_->UpdateExtents(nullptr);
    ForgetSetUp();
    struct Case {
        int32_t id;
        bool picked;
        bool byPopup;
    };
    for (const Case& c : {Case{kDimRad, false, false}, Case{kDimRad, true, false}, Case{kDimDia, true, true},
                          Case{kDimDia, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.id << (c.picked ? " picked" : "") << (c.byPopup ? " by Exit" : " by Esc"));
        const Mark mark = Take();
        std::vector<VzMenuItem> items;
        RunCommand(c.id, [&] {
            if (c.picked)
                Click(130, 50);
            MoveTo(160, 80);
            if (c.byPopup) {
                AnswerPopup(1, &items);
                RightClick(160, 80);
            } else {
                Escape();
            }
        });
        ExpectUnchanged(mark);
        EXPECT_TRUE(view_->CrossHairShown());
        if (c.byPopup)
            EXPECT_EQ(Ids(items), (std::vector<int>{2, 1}));
    }
}

// ---- angular ----

// The angle the arc point picks between the rays from the vertex at angles a1 and a2 (centre form: the
// sweep from ray 1 to ray 2 counter-clockwise when the arc point lies in it, else the rest of the turn).
double CentreFormAngle(Pt c, Pt p1, Pt p2, Pt arc) {
    const double a1 = std::atan2(p1.y - c.y, p1.x - c.x), a2 = std::atan2(p2.y - c.y, p2.x - c.x);
    const double aa = std::atan2(arc.y - c.y, arc.x - c.x);
    const double sweep = Ccw(a1, a2);
    return Ccw(a1, aa) <= sweep ? sweep : 2 * kPi - sweep;
}

// Two lines: their crossing, and the width of the one of the four sectors between the two lines' rays that
// holds the arc point.
Pt Crossing(Pt a1, Pt a2, Pt b1, Pt b2) {
    const double dax = a2.x - a1.x, day = a2.y - a1.y, dbx = b2.x - b1.x, dby = b2.y - b1.y;
    const double t = ((b1.x - a1.x) * dby - (b1.y - a1.y) * dbx) / (dax * dby - day * dbx);
    return {a1.x + t * dax, a1.y + t * day};
}
double TwoLinesAngle(Pt a1, Pt a2, Pt b1, Pt b2, Pt arc) {
    const Pt v = Crossing(a1, a2, b1, b2);
    std::vector<double> rays;
    for (double a : {std::atan2(a2.y - a1.y, a2.x - a1.x), std::atan2(b2.y - b1.y, b2.x - b1.x)}) {
        rays.push_back(Ccw(0, a));
        rays.push_back(Ccw(0, a + kPi));
    }
    std::sort(rays.begin(), rays.end());
    const double aa = Ccw(0, std::atan2(arc.y - v.y, arc.x - v.x));
    for (size_t i = 0; i < 4; ++i) {
        const double from = rays[i], width = Ccw(rays[i], rays[(i + 1) % 4]);
        if (Ccw(from, aa) <= width)
            return width;
    }
    return -1;
}

struct AngCase {
    const char* name;
    bool centreForm;
    std::vector<Pt> points;  // in the order asked, the arc position last
};

TEST_F(DimRadialAngularTest, AngularDimensionOfEachFormMeasuresTheAngleTheArcPointPicks) {
    const AngCase cases[] = {
        {"centre, the angle between", true, {{40, 20}, {140, 20}, {70, 72}, {80, 45}}},
        {"centre, the rest of the turn", true, {{40, 20}, {140, 20}, {70, 72}, {20, 10}}},
        {"centre, clockwise legs", true, {{100, 50}, {100, 90}, {160, 50}, {130, 80}}},
        {"two lines, acute", false, {{20, 20}, {120, 20}, {100, 30}, {140, 70}, {125, 30}}},
        {"two lines, obtuse", false, {{20, 20}, {120, 20}, {100, 30}, {140, 70}, {60, 30}}},
        {"two lines, the opposite angle", false, {{20, 20}, {120, 20}, {100, 30}, {140, 70}, {70, 5}}},
    };
    for (const AngCase& c : cases) {
        SCOPED_TRACE(c.name);
        ms_->Clear(nullptr);
        ForgetSetUp();
        const std::vector<uint8_t> before = Bytes();
        auto* command = dynamic_cast<CCmd_DIMANG*>(view_->FindCommandById(kDimAng));
        ASSERT_NE(command, nullptr);
        command->CenterForm = c.centreForm;
        std::vector<int32_t> steps;
        std::vector<std::string> readouts;
        std::u16string prompt;
        EXPECT_TRUE(RunCommand(kDimAng, [&] {
            prompt = view_->CommandPrompt();
            for (const Pt& p : c.points) {
                steps.push_back(StepOf(kDimAng));
                MoveTo(p.x, p.y);
                readouts.push_back(Narrow(view_->CursorText()));
                Click(p.x, p.y);
            }
        }));
        EXPECT_NE(prompt.find(c.centreForm ? u"Dimension Angular (Center)" : u"Dimension Angular (2 Lines)"),
                  std::u16string::npos);
        auto* dim = Last<VzDbDimAng>(kEntTypeDimAng);
        ASSERT_NE(dim, nullptr);
        EXPECT_FALSE(dim->flags & kEntHidden);
        EXPECT_EQ(dim->IsTwoLines(), !c.centreForm);
        const Pt arc = c.points.back();
        Pt vertex{};
        double expected = 0;
        if (c.centreForm) {
            EXPECT_EQ(steps, (std::vector<int32_t>{1, 4, 5, 6}));
            EXPECT_EQ(readouts[0].substr(0, 3), "C: ");
            EXPECT_EQ(readouts[1].substr(0, 3), "1: ");
            EXPECT_EQ(readouts[2].substr(0, 3), "2: ");
            vertex = c.points[0];
            expected = CentreFormAngle(c.points[0], c.points[1], c.points[2], arc);
        } else {
            // First line first point, its second point, second line first point, its second point, arc.
            EXPECT_EQ(steps, (std::vector<int32_t>{2, 4, 3, 5, 6}));
            EXPECT_EQ(readouts[0], "1 line 1pt: 20.0, 20.0");
            EXPECT_EQ(readouts[1], "1 line 2pt: 120.0, 20.0");
            EXPECT_EQ(readouts[2], "2 line 1pt: 100.0, 30.0");
            EXPECT_EQ(readouts[3], "2 line 2pt: 140.0, 70.0");
            vertex = Crossing(c.points[0], c.points[1], c.points[2], c.points[3]);
            expected = TwoLinesAngle(c.points[0], c.points[1], c.points[2], c.points[3], arc);
        }
        EXPECT_EQ(readouts.back(), "Arc position");
        EXPECT_NEAR(dim->MeasuredValue(), expected, 1e-9);
        ExpectAt(dim->Center(), vertex);
        // The arc passes through the arc position; the text stands at the middle of the arc.
        const double radius = Dist(vertex, arc);
        EXPECT_NEAR(dim->Radius(), radius, 1e-9);
        const double start = std::atan2(dim->ArcStart().y - vertex.y, dim->ArcStart().x - vertex.x);
        const double end = std::atan2(dim->ArcEnd().y - vertex.y, dim->ArcEnd().x - vertex.x);
        EXPECT_NEAR(Ccw(start, end), expected, 1e-9);
        const double middle = start + expected / 2;
        ExpectAt(dim->TextPoint(), {vertex.x + radius * std::cos(middle), vertex.y + radius * std::sin(middle)}, 1e-9);
        // The arc position lies within the measured sweep.
        EXPECT_LE(Ccw(start, std::atan2(arc.y - vertex.y, arc.x - vertex.x)), expected + 1e-12);
        const std::vector<uint8_t> after = Bytes();
        ExpectOneExactUndoStep(before, after);
    }
}

TEST_F(DimRadialAngularTest, AngularClicksOnTheEarlierPointAreIgnored) {
    auto* command = dynamic_cast<CCmd_DIMANG*>(view_->FindCommandById(kDimAng));
    ASSERT_NE(command, nullptr);
    command->CenterForm = true;
    EXPECT_TRUE(RunCommand(kDimAng, [&] {
        Click(40, 20);
        Click(45, 26);  // on the centre
        EXPECT_EQ(StepOf(kDimAng), 4);
        Click(140, 20);
        Click(135, 15);  // on the first point
        EXPECT_EQ(StepOf(kDimAng), 5);
        Click(70, 72);
        MoveTo(72, 70);  // on the second point: nothing drawn, nothing set
        Click(72, 70);
        EXPECT_EQ(StepOf(kDimAng), 6);
        Type(u"80,45");
    }));
    EXPECT_EQ(Entities<VzDbDimAng>(kEntTypeDimAng).size(), 1u);
    command->CenterForm = false;
    EXPECT_TRUE(RunCommand(kDimAng, [&] {
        Click(20, 20);
        Click(25, 25);  // on the first line's first point
        EXPECT_EQ(StepOf(kDimAng), 4);
        Click(120, 20);
        Click(128, 12);  // on the first line's second point
        EXPECT_EQ(StepOf(kDimAng), 3);
        Click(100, 30);
        Click(100, 30);  // on the second line's first point
        EXPECT_EQ(StepOf(kDimAng), 5);
        Click(140, 70);
        Click(140, 70);  // on the second line's second point
        EXPECT_EQ(StepOf(kDimAng), 6);
        Click(125, 30);
    }));
    EXPECT_EQ(Entities<VzDbDimAng>(kEntTypeDimAng).size(), 2u);
    EXPECT_EQ(UndoAll().size(), 2u);
}

// Parallel lines, legs on one ray or an arc position on the vertex measure no angle: the arc click is not
// taken, nothing is added, and a good arc position is taken afterwards when there is one.
TEST_F(DimRadialAngularTest, AngularWithoutAnAngleAddsNothing) {
    auto* command = dynamic_cast<CCmd_DIMANG*>(view_->FindCommandById(kDimAng));
    ASSERT_NE(command, nullptr);
    struct Case {
        const char* name;
        bool centreForm;
        std::vector<Pt> points;  // in the order asked
        Pt arc;
        bool goodArcAfter;       // a click at (90, 60) gives an angle afterwards
    };
    const Case cases[] = {
        {"parallel lines", false, {{20, 20}, {120, 20}, {20, 50}, {120, 50}}, {70, 35}, false},
        {"both legs on one ray", true, {{40, 20}, {100, 20}, {160, 20}}, {120, 60}, false},
        {"arc position on the vertex", true, {{40, 20}, {140, 20}, {40, 90}}, {40, 20}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        command->CenterForm = c.centreForm;
        const Mark mark = Take();
        int32_t stepAfter = 0;
        RunCommand(kDimAng, [&] {
            for (const Pt& p : c.points)
                Click(p.x, p.y);
            ASSERT_EQ(StepOf(kDimAng), 6);
            Click(c.arc.x, c.arc.y);
            stepAfter = StepOf(kDimAng);
            if (c.goodArcAfter)
                Click(90, 60);
            else
                Escape();
        });
        EXPECT_EQ(stepAfter, 6);
        if (c.goodArcAfter) {
            ASSERT_EQ(Entities<VzDbDimAng>(kEntTypeDimAng).size(), 1u);
            EXPECT_NEAR(Entities<VzDbDimAng>(kEntTypeDimAng)[0]->MeasuredValue(), kPi / 2, 1e-9);
            EXPECT_EQ(UndoAll().size(), 1u);
            ForgetSetUp();
        } else {
            ExpectUnchanged(mark);
        }
    }
}

TEST_F(DimRadialAngularTest, AngularFormIsChosenInThePopupBeforeTheFirstPointAndKept) {
    auto* command = dynamic_cast<CCmd_DIMANG*>(view_->FindCommandById(kDimAng));
    ASSERT_NE(command, nullptr);
    command->CenterForm = true;
    std::vector<VzMenuItem> first, same, later;
    std::u16string switched;
    VzDbEntity* pendingBefore = nullptr;
    VzDbEntity* pendingAfter = nullptr;
    EXPECT_TRUE(RunCommand(kDimAng, [&] {
        pendingBefore = Pending(kDimAng);
        AnswerPopup(6, &first);
        RightClick(100, 50);
        Refocus();
        switched = view_->CommandPrompt();
        pendingAfter = Pending(kDimAng);
        EXPECT_EQ(StepOf(kDimAng), 2);
        // Choosing the present form changes nothing.
        AnswerPopup(6, &same);
        RightClick(100, 50);
        EXPECT_EQ(StepOf(kDimAng), 2);
        Click(20, 20);
        AnswerPopup(2, &later);  // past the first point: Resume and Exit only
        RightClick(100, 50);
        Click(120, 20);
        Click(100, 30);
        Click(140, 70);
        Click(125, 30);
    }));
    EXPECT_EQ(Ids(first), (std::vector<int>{2, 1, -1, 5, 6}));
    EXPECT_EQ(Ticked(first), (std::vector<int>{5}));
    EXPECT_EQ(Ticked(same), (std::vector<int>{6}));
    EXPECT_EQ(Ids(later), (std::vector<int>{2, 1}));
    EXPECT_NE(switched.find(u"Dimension Angular (2 Lines)"), std::u16string::npos);
    // The same pending dimension switched its form.
    EXPECT_EQ(pendingBefore, pendingAfter);
    EXPECT_EQ(HiddenCount(), 0u);
    ASSERT_EQ(Entities<VzDbDimAng>(kEntTypeDimAng).size(), 1u);
    EXPECT_TRUE(Entities<VzDbDimAng>(kEntTypeDimAng)[0]->IsTwoLines());
    // The next run starts in the two-lines form.
    int32_t firstStep = 0;
    EXPECT_FALSE(RunCommand(kDimAng, [&] {
        firstStep = StepOf(kDimAng);
        Escape();
    }));
    EXPECT_EQ(firstStep, 2);
    EXPECT_FALSE(command->CenterForm);
}

TEST_F(DimRadialAngularTest, AngularEndedHalfWayLeavesTheDrawingAsItWas) {
    auto* command = dynamic_cast<CCmd_DIMANG*>(view_->FindCommandById(kDimAng));
    ASSERT_NE(command, nullptr);
    const std::vector<Pt> centre = {{40, 20}, {140, 20}, {70, 72}};
    const std::vector<Pt> lines = {{20, 20}, {120, 20}, {100, 30}, {140, 70}};
    for (bool centreForm : {true, false}) {
        const std::vector<Pt>& points = centreForm ? centre : lines;
        for (size_t given = 0; given <= points.size(); ++given) {
            for (bool byPopup : {false, true}) {
                SCOPED_TRACE(testing::Message() << centreForm << " after " << given << (byPopup ? " by Exit" : " by Esc"));
                command->CenterForm = centreForm;
                const Mark mark = Take();
                RunCommand(kDimAng, [&] {
                    for (size_t i = 0; i < given; ++i)
                        Click(points[i].x, points[i].y);
                    MoveTo(90, 60);
                    if (byPopup) {
                        AnswerPopup(1);
                        RightClick(90, 60);
                    } else {
                        Escape();
                    }
                });
                ExpectUnchanged(mark);
            }
        }
    }
}

TEST_F(DimRadialAngularTest, DimensionsRefuseToStartOnAnOffLayerWhenTheUserSaysNo) {
    ms_->AddCircle({100, 50}, 30);
    drawing_->Layers().CurrentLayer()->SetVisible(false);
    ForgetSetUp();
    for (int32_t id : {kDimRad, kDimDia, kDimAng}) {
        SCOPED_TRACE(id);
        const Mark mark = Take();
        AnswerMessage(IDNO);
        vzWndExeCommand(h_, id, 0);
        ExpectUnchanged(mark);
        EXPECT_TRUE(view_->CrossHairShown());
    }
}

}  // namespace dim_radial_angular_test
