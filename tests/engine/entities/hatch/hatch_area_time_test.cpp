// What the area of a hatch costs: it is worked out when read, never by a load, an update, a move or an undo,
// so that loading and moving a hatch whose loop crosses itself everywhere (a star drawn by one line) costs
// what it costs for a loop of as many points that crosses nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "hatch_fixture.h"
#include "../linear/record_test_bytes.h"
#include "database/block.h"
#include "database/drawing.h"
#include "entities/hatch/hatch.h"
#include "support/cpu_time.h"

namespace undo_test {
namespace {

// The star {n / (n/2 - 1)} of radius 100 (n a multiple of 4): every side crosses nearly all the others.
std::vector<CGePoint> Star(int n) {
    std::vector<CGePoint> points;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * (n / 2 - 1) * k / n;
        points.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    return points;
}

// A circle of n points: a loop of as many points that crosses nothing.
std::vector<CGePoint> Circle(int n) {
    std::vector<CGePoint> points;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        points.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    return points;
}

class HatchAreaTime : public HatchFixture {
protected:
    // The seconds the hatch of that loop takes to be read from its record and brought up to date, as a
    // drawing being opened does.
    double LoadSeconds(const std::vector<uint8_t>& record) {
        VzDbHatch* back = NewHatch();
        const double seconds = cpu_time::SecondsOf([&] {
            EXPECT_TRUE(ReadRecord(*back, record));
            back->Update();
        });
        back->SetErased(true);
        return seconds;
    }
    // The seconds a move of the selected hatch by an arrow key's step takes, with its undo.
    double MoveSeconds(VzDbHatch* h) {
        model->selection.Clear();
        EXPECT_TRUE(model->SelectEntity(h, true));
        drawing.undo.Clear();
        return cpu_time::SecondsOf([&] {
            drawing.undo.BeginGroup();
            EXPECT_EQ(model->SelMove({1, 0}, false, false), 1);
            drawing.undo.EndGroup();
            EXPECT_TRUE(drawing.undo.Undo(model));
        });
    }
};

TEST_F(HatchAreaTime, LoadAndMoveOfACrossingStarInLinearTime) {
    const std::vector<uint8_t> star2k = WriteRecord(*PlainHatch({Star(2000)})).bytes;
    const std::vector<uint8_t> star8k = WriteRecord(*PlainHatch({Star(8000)})).bytes;
    const std::vector<uint8_t> circle8k = WriteRecord(*PlainHatch({Circle(8000)})).bytes;
    const cpu_time::Turns load = cpu_time::InTurns([&] { return LoadSeconds(star2k); }, [&] { return LoadSeconds(star8k); });
    EXPECT_LT(load.Ratio(1e-3), 12.0) << load.small << " s for 2,000 points, " << load.large << " s for 8,000";
    const cpu_time::Turns loadCircle =
        cpu_time::InTurns([&] { return LoadSeconds(circle8k); }, [&] { return LoadSeconds(star8k); });
    EXPECT_LT(loadCircle.Ratio(1e-3), 5.0) << loadCircle.small << " s for a circle, " << loadCircle.large << " s for the star";

    VzDbHatch* small = PlainHatch({Star(2000)});
    VzDbHatch* large = PlainHatch({Star(8000)});
    VzDbHatch* circle = PlainHatch({Circle(8000)});
    // Moved with its area known and not yet known.
    for (bool read : {false, true}) {
        if (read) {
            small->Area();
            large->Area();
        }
        const cpu_time::Turns move = cpu_time::InTurns([&] { return MoveSeconds(small); }, [&] { return MoveSeconds(large); });
        EXPECT_LT(move.Ratio(1e-3), 12.0) << move.small << " s for 2,000 points, " << move.large << " s for 8,000";
        const cpu_time::Turns moveCircle =
            cpu_time::InTurns([&] { return MoveSeconds(circle); }, [&] { return MoveSeconds(large); });
        EXPECT_LT(moveCircle.Ratio(1e-3), 5.0) << moveCircle.small << " s for a circle, " << moveCircle.large << " s for the star";
    }
}

}  // namespace
}  // namespace undo_test
