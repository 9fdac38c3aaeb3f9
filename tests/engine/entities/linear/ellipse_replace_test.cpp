// Nearly circular ellipses replaced by circles and arcs: by the block on request, and by the reader after
// it has read a drawing.

#include <cmath>
#include <numbers>
#include <vector>

#include "database/drawing.h"
#include "database/layer.h"
#include "ellipse_test_support.h"
#include "entities/linear/arc.h"
#include "entities/linear/circle.h"

namespace undo_test {
namespace {

using std::numbers::pi;

TEST_F(EllipseTest, ReplaceEllipseOnlyForNearlyCircularOnes) {
    struct Case {
        double r1, r2;
        bool replaced;
    };
    // (r1 + r2) / 1000 must exceed |r1 - r2|: 10 and 10.005 (20.005 / 1000 = 0.020005 > 0.005) do, 10
    // and 10.1 do not, nor do radii whose difference is just at the limit.
    const Case cases[] = {{10, 10.005, true}, {10, 10.1, false}, {3, 3, true}, {2.002, 1.998, true},
                          {1, 1.0025, false}};
    for (const Case& c : cases) {
        VzDbEllipse* e = Ellipse(1, 2, c.r1, c.r2);
        int32_t kind = 9;
        VzDbEntity* made = model->ReplaceEllipse(e, &kind);
        EXPECT_EQ(made != nullptr, c.replaced) << c.r1 << " " << c.r2;
        EXPECT_EQ(kind, c.replaced ? 1 : 0) << c.r1 << " " << c.r2;
        EXPECT_FALSE(e->IsErased());
    }
    // Not an ellipse of this block, or erased: nothing.
    VzDrawing other;
    other.ResetToDefaults();
    VzDbEllipse* foreign = other.ModelSpace()->AddEllipse(CGePoint{0, 0}, 2, 2, 0, 0, 0);
    EXPECT_EQ(model->ReplaceEllipse(foreign, nullptr), nullptr);
    EXPECT_EQ(model->ReplaceEllipse(nullptr, nullptr), nullptr);
    VzDbEllipse* gone = Ellipse(0, 0, 2, 2);
    gone->SetErased(true);
    EXPECT_EQ(model->ReplaceEllipse(gone, nullptr), nullptr);
}

TEST_F(EllipseTest, ReplaceEllipseOfAWholeEllipseAddsACircleQuietly) {
    VzDbEllipse* e = Ellipse(1, 2, 10, 10.005, 0.5);
    e->SetColor(0x0000FF);
    e->SetXDataText(u"kept");
    e->SetSelectedFlag(true);
    e->SetKey(44);
    log.events.clear();
    int32_t kind = 0;
    VzDbEntity* made = model->ReplaceEllipse(e, &kind);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->type, kEntTypeCircle);
    EXPECT_EQ(kind, 1);
    auto* circle = static_cast<VzDbCircle*>(made);
    EXPECT_EQ(circle->Radius(), 10);
    EXPECT_EQ(circle->Center().x, 1);
    EXPECT_EQ(circle->Center().y, 2);
    EXPECT_EQ(circle->color, 0x0000FFu);
    EXPECT_TRUE(circle->HasXDataText());
    EXPECT_FALSE(circle->IsSelected());
    EXPECT_EQ(circle->userKey, 0);
    EXPECT_FALSE(circle->IsChanged());
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(e->IsErased());
    EXPECT_EQ(model->LastEntity(), made);
}

TEST_F(EllipseTest, ReplaceEllipseOfAnArcAnnouncesTheArcAndErasesTheEllipse) {
    VzDbEllipse* e = Ellipse(1, 2, 4, 4.001, 0.5, 1, -2);
    e->SetSector(true);
    e->SetColor(0x00FF00);
    log.events.clear();
    drawing.undo.BeginGroup();
    int32_t kind = 0;
    VzDbEntity* made = model->ReplaceEllipse(e, &kind);
    drawing.undo.EndGroup();
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->type, kEntTypeArc);
    EXPECT_EQ(kind, 2);
    auto* arc = static_cast<VzDbArc*>(made);
    EXPECT_EQ(arc->radius, 4);
    EXPECT_NEAR(arc->startAngle, 1.5, 1e-12);
    EXPECT_EQ(arc->sweep, -2);
    EXPECT_EQ(arc->color, 0x00FF00u);
    EXPECT_TRUE(e->IsErased());
    // The arc announced (with its own properties already in place), then the ellipse erased.
    ASSERT_FALSE(log.events.empty());
    EXPECT_EQ(log.events[0].id, VZ_EVENT_ADDENTITY);
    EXPECT_EQ(log.events[0].entity, made);
    ASSERT_TRUE(drawing.undo.Undo(model));
    EXPECT_FALSE(e->IsErased());
    EXPECT_TRUE(arc->IsErased());

    // A caller that announces the arc itself keeps the block's skip flag for it.
    VzDbEllipse* again = Ellipse(0, 0, 4, 4, 0, 1, 2);
    log.events.clear();
    model->EditMark = true;
    ASSERT_NE(model->ReplaceEllipse(again, nullptr), nullptr);
    EXPECT_FALSE(model->EditMark);
    for (const LoggedEvent& ev : log.events)
        EXPECT_NE(ev.id, VZ_EVENT_ADDENTITY);
}

TEST_F(EllipseTest, TheReaderReplacesNearlyCircularEllipses) {
    VzDbLayer* layer = drawing.Layers().Add(u"Walls", kColorByLayer, nullptr, -1);
    ASSERT_NE(layer, nullptr);
    VzDbEllipse* whole = Ellipse(1, 2, 10, 10.005, 0.5);
    whole->SetLayer(layer);
    whole->SetColor(0x0000FF);
    VzDbEllipse* arc = Ellipse(-5, 0, 3, 2.999, 0.25, 1, 2);
    arc->SetSector(true);
    VzDbEllipse* kept = Ellipse(20, 0, 3, 2, 0.25, 1, 2);
    (void)kept;
    const int64_t size = drawing.SaveToMemory(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> image(static_cast<size_t>(size));
    ASSERT_GT(drawing.SaveToMemory(image.data(), image.size()), 0);

    VzDrawing read;
    read.ResetToDefaults();
    ASSERT_TRUE(read.LoadFromMemory(image.data(), image.size()));
    VzDbBlock* m = read.ModelSpace();
    std::vector<const VzDbEntity*> live;
    for (const VzDbEntity* e = m->FirstEntity(); e; e = m->NextEntity(e))
        if (!e->IsErased())
            live.push_back(e);
    ASSERT_EQ(live.size(), 3u);
    // The ellipse that is not nearly circular stays first; the circle and the arc follow in the order
    // of the ellipses they stand for.
    ASSERT_EQ(live[0]->type, kEntTypeEllipse);
    EXPECT_EQ(static_cast<const VzDbEllipse*>(live[0])->cx, 20);
    ASSERT_EQ(live[1]->type, kEntTypeCircle);
    const auto* circle = static_cast<const VzDbCircle*>(live[1]);
    EXPECT_EQ(circle->Radius(), 10);
    EXPECT_EQ(circle->color, 0x0000FFu);
    ASSERT_NE(circle->GetLayer(), nullptr);
    EXPECT_EQ(circle->GetLayer()->GetName(), u"Walls");
    ASSERT_EQ(live[2]->type, kEntTypeArc);
    const auto* a = static_cast<const VzDbArc*>(live[2]);
    EXPECT_EQ(a->radius, 3);
    EXPECT_NEAR(a->startAngle, 1.25, 1e-12);
    EXPECT_EQ(a->sweep, 2);
    EXPECT_TRUE(a->sector);
    // Nothing of it is a change of the drawing, and the replaced ellipses are not written again.
    EXPECT_EQ(read.changed, 0);
    const int64_t again = read.SaveToMemory(nullptr, 0);
    VzDrawing reread;
    reread.ResetToDefaults();
    std::vector<uint8_t> second(static_cast<size_t>(again));
    ASSERT_GT(read.SaveToMemory(second.data(), second.size()), 0);
    ASSERT_TRUE(reread.LoadFromMemory(second.data(), second.size()));
    size_t count = 0;
    for (const VzDbEntity* e = reread.ModelSpace()->FirstEntity(); e; e = reread.ModelSpace()->NextEntity(e))
        ++count;
    EXPECT_EQ(count, 3u);
}

}  // namespace
}  // namespace undo_test
