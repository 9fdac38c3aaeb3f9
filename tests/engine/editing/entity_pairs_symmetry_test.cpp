// A pair of entities and the reversed pair, with the extension bits exchanged, meet in the same points:
// every ordered pair of kinds, random geometry, every combination of the two bits.

#include "engine/editing/pair_fixture.h"

namespace {

class PairSymmetryTest : public PairTest {};

TEST_F(PairSymmetryTest, EveryOrderedPairOfKindsMeetsAsItsReverse) {
    // Points of the two orders come from the same segment tests with the operands exchanged: they agree to
    // rounding. A construction line stands for a 1e9-long segment and an extended end reaches 1e7 out, so a
    // crossing at a shallow angle carries rounding of some 1e-6 whichever operand it is computed on; far
    // points (extended ends meeting far out) carry it relative to their distance.
    constexpr double kTol = 1e-5;
    constexpr double kRelTol = 1e-10;
    constexpr int kCasesPerPair = 3;
    const std::vector<PairKind> kinds = AllPairKinds();
    size_t meetings = 0, comparisons = 0;
    for (PairKind ka : kinds) {
        for (PairKind kb : kinds) {
            for (int c = 0; c < kCasesPerPair; ++c) {
                VzDbEntity* a = Random(ka);
                VzDbEntity* b = Random(kb);
                ASSERT_NE(a, nullptr) << PairKindName(ka);
                ASSERT_NE(b, nullptr) << PairKindName(kb);
                for (int flags = 0; flags < 4; ++flags) {
                    const std::vector<CGePoint> ab = Meet(*a, *b, flags);
                    const std::vector<CGePoint> ba = Meet(*b, *a, Swapped(flags));
                    ++comparisons;
                    meetings += ab.empty() ? 0 : 1;
                    EXPECT_TRUE(SamePoints(ab, ba, kTol, kRelTol))
                        << PairKindName(ka) << " x " << PairKindName(kb) << ", case " << c << ", flags " << flags
                        << "\n  forward:  " << Text(ab) << "\n  reversed: " << Text(ba);
                }
                a->SetErased(true);
                b->SetErased(true);
            }
        }
    }
    // The random shapes overlap often enough that most comparisons have points to compare.
    EXPECT_GT(meetings, comparisons / 3) << meetings << " of " << comparisons;
}

}  // namespace
