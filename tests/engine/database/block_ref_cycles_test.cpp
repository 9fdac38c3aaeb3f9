// Block references that would make a block draw itself: refused when added, broken after a load, and the
// walk that finds them ends on any data (loops already present, very deep nesting).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity.h"

namespace {

// Stands in for a block reference: an entity that draws another block.
class RefEntity : public VzDbEntity {
public:
    RefEntity(VzDbBlock* owner, VzDbBlock* target) : VzDbEntity(owner, 0, kEntTypeBlockRef), target(target) {}
    VzDbBlock* ReferencedBlock() const override { return target; }
    VzDbBlock* target;
};

class BlockRefCyclesTest : public ::testing::Test {
protected:
    void SetUp() override { drawing.ResetToDefaults(); }

    VzDbBlock* Block(const std::u16string& name) {
        bool found = false;
        VzDbBlock* b = drawing.Blocks().FindOrAdd(name, &found);
        EXPECT_NE(b, nullptr);
        return b;
    }
    // Adds a reference from `from` to `to` through AddEntity; null when refused (the entity is freed).
    RefEntity* Ref(VzDbBlock* from, VzDbBlock* to) {
        auto* e = new RefEntity(from, to);
        if (!from->AddEntity(e)) {
            delete e;
            return nullptr;
        }
        return e;
    }

    VzDrawing drawing;
};

TEST_F(BlockRefCyclesTest, ReferencesThatLeadBackAreRefused) {
    VzDbBlock* a = Block(u"A");
    VzDbBlock* b = Block(u"B");
    VzDbBlock* c = Block(u"C");
    EXPECT_EQ(Ref(a, a), nullptr);  // directly
    ASSERT_NE(Ref(a, b), nullptr);
    ASSERT_NE(Ref(b, c), nullptr);
    EXPECT_EQ(Ref(c, a), nullptr);  // through two others
    EXPECT_EQ(Ref(b, a), nullptr);
    // A diamond is no loop: two ways to the same block.
    VzDbBlock* d = Block(u"D");
    ASSERT_NE(Ref(a, d), nullptr);
    ASSERT_NE(Ref(d, c), nullptr);
    ASSERT_NE(Ref(drawing.ModelSpace(), a), nullptr);
    EXPECT_TRUE(drawing.ModelSpace()->ReachesBlock(c));
    EXPECT_FALSE(c->ReachesBlock(a));
    EXPECT_EQ(a->LiveEntityCount(), 2u);
    EXPECT_EQ(c->LiveEntityCount(), 0u);
}

TEST_F(BlockRefCyclesTest, ErasedReferencesDoNotCount) {
    VzDbBlock* a = Block(u"A");
    VzDbBlock* b = Block(u"B");
    RefEntity* ab = Ref(a, b);
    ASSERT_NE(ab, nullptr);
    ab->flags |= kEntErased;
    EXPECT_NE(Ref(b, a), nullptr);
}

TEST_F(BlockRefCyclesTest, LoopsInTheDataAreBrokenOncePerLoop) {
    VzDbBlock* a = Block(u"A");
    VzDbBlock* b = Block(u"B");
    VzDbBlock* c = Block(u"C");
    RefEntity* ab = Ref(a, b);
    RefEntity* bc = Ref(b, c);
    RefEntity* self = Ref(c, nullptr);
    ASSERT_TRUE(ab && bc && self);
    // As a damaged file could leave them: C draws A (a loop of three) and itself.
    RefEntity* ca = Ref(c, nullptr);
    ASSERT_NE(ca, nullptr);
    ca->target = a;
    self->target = c;
    EXPECT_TRUE(a->ReachesBlock(a));
    EXPECT_EQ(drawing.BreakBlockReferenceLoops(), 2u);
    EXPECT_FALSE(a->ReachesBlock(c) && c->ReachesBlock(a));
    EXPECT_TRUE(self->IsErased());
    EXPECT_EQ(drawing.BreakBlockReferenceLoops(), 0u);
}

TEST_F(BlockRefCyclesTest, DeepNestingEndsWithoutRecursion) {
    // 5,000 blocks each drawing the next: a recursive walk would run out of stack.
    std::vector<VzDbBlock*> chain;
    for (int i = 0; i < 5000; ++i) {
        const std::string digits = std::to_string(i);
        chain.push_back(Block(u"N" + std::u16string(digits.begin(), digits.end())));
    }
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        ASSERT_NE(Ref(chain[i], chain[i + 1]), nullptr);
    EXPECT_TRUE(chain.front()->ReachesBlock(chain.back()));
    EXPECT_EQ(Ref(chain.back(), chain.front()), nullptr);
}

}  // namespace

namespace {

// A nesting built from the innermost block outwards (as files list their blocks) asks each new reference
// about a block nothing draws yet: no walk goes down the blocks already nested. The walks mark the blocks
// they meet, so the innermost block keeps the mark of the first walk.
TEST_F(BlockRefCyclesTest, NestingBuiltInsideOutWalksNoBlockAgain) {
    std::vector<VzDbBlock*> chain;
    for (int i = 0; i < 3000; ++i) {
        const std::string digits = std::to_string(i);
        chain.push_back(Block(u"N" + std::u16string(digits.begin(), digits.end())));
    }
    ASSERT_NE(Ref(chain[1], chain[0]), nullptr);
    const uint64_t innermostMark = chain[0]->reachWalk;
    for (size_t i = 2; i < chain.size(); ++i)
        ASSERT_NE(Ref(chain[i], chain[i - 1]), nullptr);
    EXPECT_EQ(chain[0]->reachWalk, innermostMark);
    // The loops the nesting would close are still refused, from either end and from the middle.
    EXPECT_EQ(Ref(chain[0], chain.back()), nullptr);
    EXPECT_EQ(Ref(chain[1500], chain[2000]), nullptr);
    EXPECT_EQ(Ref(chain.back(), chain.back()), nullptr);
    EXPECT_NE(Ref(drawing.ModelSpace(), chain.back()), nullptr);
    EXPECT_EQ(Ref(chain[0], chain[0]), nullptr);
}

}  // namespace
