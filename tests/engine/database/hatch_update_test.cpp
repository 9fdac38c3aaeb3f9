// Keeping associative hatches in step with their boundary entities, and the curve-only selection test.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "db_entity_fixture.h"

namespace {

// Stands in for the hatch class: its boundary references, its associative flag, and a log of its
// recomputes.
class HatchStandIn : public VzDbEntity {
public:
    HatchStandIn(VzDbBlock* owner, std::vector<const VzDbEntity*> refs, bool associative,
                 std::vector<const VzDbEntity*>* log)
        : VzDbEntity(owner, 0, kEntTypeHatch), refs(std::move(refs)), associative(associative), log_(log) {}

    bool RefersToEntity(const VzDbEntity* entity) const override {
        return std::find(refs.begin(), refs.end(), entity) != refs.end();
    }
    void DropAssociation() override {
        if (!associative)
            return;
        associative = false;
        refs.clear();
    }
    void Update() override {
        ++updates;
        if (log_)
            log_->push_back(this);
        VzDbEntity::Update();
    }

    std::vector<const VzDbEntity*> refs;
    bool associative;
    int updates = 0;

private:
    std::vector<const VzDbEntity*>* log_;
};

// Any other entity type.
class PlainStub : public VzDbEntity {
public:
    PlainStub(VzDbBlock* owner, int16_t type) : VzDbEntity(owner, 0, type) {}
    // Answers yes to everything: only hatches are asked.
    bool RefersToEntity(const VzDbEntity*) const override { return true; }
};

}  // namespace

class HatchUpdateTest : public DbEntityTest {
protected:
    HatchStandIn* AddHatch(std::vector<const VzDbEntity*> refs, bool associative) {
        auto* h = new HatchStandIn(ms, std::move(refs), associative, &log);
        EXPECT_EQ(ms->AddEntity(h), h);
        return h;
    }
    VzDbEntity* AddPlain(int16_t type) {
        auto* e = new PlainStub(ms, type);
        EXPECT_EQ(ms->AddEntity(e), e);
        return e;
    }
    std::vector<const VzDbEntity*> log;
};

TEST_F(HatchUpdateTest, EveryReferringHatchRecomputesOnceInListOrder) {
    VzDbLine* edge = AddLine(0, 0, 10, 0);
    VzDbLine* other = AddLine(0, 0, 0, 10);
    HatchStandIn* h1 = AddHatch({other, edge, edge}, true);  // refers twice
    HatchStandIn* h2 = AddHatch({other}, true);
    HatchStandIn* h3 = AddHatch({edge}, false);
    AddPlain(kEntTypeLine);  // not a hatch: never asked

    EXPECT_TRUE(ms->IsHatchBoundary(edge));
    EXPECT_TRUE(log.empty());

    edge->SetEndX(20.0);
    EXPECT_TRUE(ms->UpdateAssocHatches(edge));
    EXPECT_EQ(log, (std::vector<const VzDbEntity*>{h1, h3}));
    EXPECT_EQ(h1->updates, 1);
    EXPECT_EQ(h2->updates, 0);
    // A change that erases nothing keeps the associations.
    EXPECT_TRUE(h1->associative);
    EXPECT_EQ(h1->refs.size(), 3u);
}

TEST_F(HatchUpdateTest, AnEntityBoundingNoHatchChangesNothing) {
    VzDbLine* edge = AddLine(0, 0, 10, 0);
    VzDbLine* loose = AddLine(5, 5, 6, 6);
    AddHatch({edge}, true);
    EXPECT_FALSE(ms->UpdateAssocHatches(loose));
    EXPECT_FALSE(ms->IsHatchBoundary(loose));
    EXPECT_FALSE(ms->UpdateAssocHatches(nullptr));
    EXPECT_FALSE(ms->IsHatchBoundary(nullptr));
    EXPECT_TRUE(log.empty());
}

TEST_F(HatchUpdateTest, ErasingABoundaryEndsTheAssociationThenRecomputes) {
    VzDbLine* edge = AddLine(0, 0, 10, 0);
    VzDbLine* other = AddLine(0, 0, 0, 10);
    HatchStandIn* assoc = AddHatch({edge, other}, true);
    HatchStandIn* plain = AddHatch({edge}, false);

    ASSERT_TRUE(edge->SetErased(true));
    EXPECT_TRUE(ms->UpdateAssocHatches(edge));
    EXPECT_FALSE(assoc->associative);
    EXPECT_TRUE(assoc->refs.empty());
    EXPECT_EQ(assoc->updates, 1);
    // A hatch that is not associative keeps its boundary list and is recomputed from it.
    EXPECT_EQ(plain->refs.size(), 1u);
    EXPECT_EQ(plain->updates, 1);

    // The first hatch no longer refers to the edge or to the other boundary line.
    EXPECT_FALSE(ms->UpdateAssocHatches(other));
    EXPECT_EQ(assoc->updates, 1);
}

TEST_F(HatchUpdateTest, SelectionOfCurvesOnly) {
    EXPECT_FALSE(ms->SelAllCurves());

    struct Case {
        int16_t type;
        bool curve;
    };
    const Case cases[] = {{kEntTypeLine, true},    {kEntTypePolyline, true}, {kEntTypeCircle, true},
                          {kEntTypeArc, true},     {kEntTypeEllipse, true},  {kEntTypeRect, true},
                          {kEntTypeText, false},   {kEntTypeHatch, false},   {kEntTypeBlockRef, false},
                          {kEntTypeMText, false}};
    for (const Case& c : cases) {
        ms->selection.Clear();
        ms->selection.Select(AddLine(0, 0, 1, 1), true);
        ms->selection.Select(AddPlain(c.type), true);
        ms->selection.Select(AddLine(0, 0, 2, 1), true);
        EXPECT_EQ(ms->SelAllCurves(), c.curve) << c.type;
    }
}

// A line that bounds an associative hatch (entity flag kEntHatchBoundary) has its block recompute the hatch
// once per change of its points, through the setters and the transforms alike; other changes, a line without
// the flag and a quiet block leave the hatch alone.
TEST_F(HatchUpdateTest, MovingABoundaryLineRecomputesItsHatchOnce) {
    struct Case {
        const char* name;
        std::function<void(VzDbLine&)> change;
        int updates;
    };
    const Case cases[] = {
        {"start x", [](VzDbLine& l) { l.SetStartX(1.0); }, 1},
        {"end y", [](VzDbLine& l) { l.SetEndY(4.0); }, 1},
        {"start point", [](VzDbLine& l) { l.SetStart(CGePoint{-1.0, 2.0}); }, 1},
        {"end point", [](VzDbLine& l) { l.SetEnd(CGePoint{12.0, 3.0}); }, 1},
        {"angle", [](VzDbLine& l) { l.SetAngle(1.0); }, 1},
        {"length", [](VzDbLine& l) { l.SetLength(25.0); }, 1},
        {"move", [](VzDbLine& l) { l.Move(CGePoint{1.0, 1.0}); }, 1},
        {"scale", [](VzDbLine& l) { l.Scale(CGePoint{0.0, 0.0}, 2.0, 3.0); }, 1},
        {"rotate", [](VzDbLine& l) { l.Rotate(CGePoint{5.0, 0.0}, 0.5); }, 1},
        {"mirror", [](VzDbLine& l) { l.Mirror(0.0, 1.0, 10.0, 1.0); }, 1},
        // Nothing moves in the plane.
        {"same start point", [](VzDbLine& l) { l.SetStart(CGePoint{0.0, 0.0}); }, 0},
        {"same end x", [](VzDbLine& l) { l.SetEndX(10.0); }, 0},
        {"elevation", [](VzDbLine& l) { l.SetStartZ(2.0); }, 0},
        {"width", [](VzDbLine& l) { l.SetEndWidth(0.5); }, 0},
        {"refused length", [](VzDbLine& l) { l.SetLength(-1.0); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool flagged : {true, false}) {
            for (const bool quiet : {false, true}) {
                VzDbLine* edge = AddLine(0, 0, 10, 0);
                edge->SetHatchBoundary(flagged);
                HatchStandIn* hatch = AddHatch({edge}, true);
                ms->NoNotify = quiet;
                c.change(*edge);
                ms->NoNotify = false;
                EXPECT_EQ(hatch->updates, flagged && !quiet ? c.updates : 0)
                    << "flagged " << flagged << ", quiet " << quiet;
            }
        }
    }
}

// Undo puts the old point back through the setters: the hatch follows the line back.
TEST_F(HatchUpdateTest, UndoingAMoveOfABoundaryLineRecomputesTheHatch) {
    VzDbLine* edge = AddLine(0, 0, 10, 0);
    edge->SetHatchBoundary(true);
    HatchStandIn* hatch = AddHatch({edge}, true);
    drawing->undo.BeginGroup();
    edge->SetEnd(CGePoint{10.0, 5.0});
    drawing->undo.EndGroup();
    ASSERT_EQ(hatch->updates, 1);
    ASSERT_TRUE(drawing->undo.Undo(ms));
    EXPECT_EQ(edge->seg.y2, 0.0);
    EXPECT_GE(hatch->updates, 2);
}
