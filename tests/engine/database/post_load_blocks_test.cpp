// Block references after a drawing is read: references to blocks that hold nothing live are erased, at any
// depth of nesting and in any order of the block table, and no reference (live or erased) is left naming a
// block that the clean-up removes. Each case builds the drawing as a reader leaves it (references that know
// their block by id only), runs the post-load pass, then uses everything that remains: a save to memory, a
// load of that image (the same pass once more) and a second save.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_table.h"
#include "database/drawing.h"
#include "database/entity_create.h"
#include "entities/blockref/block_ref.h"
#include "entities/linear/line.h"
#include "tables_fixture.h"

namespace {

// One block of a case: its name and what it holds, in order. "-Name" is a reference to block Name, "line"
// a line, "erased" a line the file kept erased. The block named "*" is the model space.
struct BlockSpec {
    std::u16string name;
    std::vector<std::u16string> contents;
};

struct PostLoadCase {
    const char* what;
    std::vector<BlockSpec> blocks;           // in the order of the block table
    std::vector<std::u16string> liveInModel;  // the model space's live references afterwards, by block
    std::vector<std::u16string> remaining;    // the block definitions left in the table, sorted
};

const PostLoadCase kCases[] = {
    {"a block whose only entity is a reference to an empty block",
     {{u"EMPTY", {}}, {u"OUTER", {u"-EMPTY"}}, {u"*", {u"-OUTER", u"line"}}},
     {},
     {}},
    {"the same with the referring block listed first",
     {{u"OUTER", {u"-EMPTY"}}, {u"EMPTY", {}}, {u"*", {u"-OUTER", u"line"}}},
     {},
     {}},
    {"the model space listed before the blocks it references",
     {{u"*", {u"-OUTER", u"line"}}, {u"OUTER", {u"-EMPTY"}}, {u"EMPTY", {}}},
     {},
     {}},
    {"a chain four blocks deep ending in an empty block",
     {{u"D", {u"-C"}}, {u"A", {}}, {u"C", {u"-B"}}, {u"B", {u"-A"}}, {u"*", {u"-D", u"line"}}},
     {},
     {}},
    {"an empty block beside a line keeps the block that holds both",
     {{u"EMPTY", {}}, {u"OUTER", {u"-EMPTY", u"line"}}, {u"*", {u"-OUTER"}}},
     {u"OUTER"},
     {u"OUTER"}},
    {"a block whose only entity the file kept erased",
     {{u"GONE", {u"erased"}}, {u"OUTER", {u"-GONE"}}, {u"*", {u"-OUTER", u"-GONE", u"line"}}},
     {},
     {}},
    {"two ways to one empty block, one of them beside a line",
     {{u"A", {}}, {u"B", {u"-A"}}, {u"C", {u"-A", u"line"}}, {u"*", {u"-B", u"-C"}}},
     {u"C"},
     {u"C"}},
    {"a block whose only entity references itself",
     {{u"SELF", {u"-SELF"}}, {u"*", {u"-SELF", u"line"}}},
     {},
     {u"SELF"}},
    {"two blocks that reference each other and nothing else",
     {{u"X", {u"-Y"}}, {u"Y", {u"-X"}}, {u"*", {u"-X", u"line"}}},
     {},
     {u"X"}},
    {"a loop with a line in it stands, less the reference that closes it",
     {{u"X", {u"-Y", u"line"}}, {u"Y", {u"-X"}}, {u"*", {u"-X"}}},
     {u"X"},
     {u"X"}},
    {"a reference to a block that does not exist",
     {{u"FULL", {u"line"}}, {u"*", {u"-MISSING", u"-FULL"}}},
     {u"FULL"},
     {u"FULL"}},
};

void PrintTo(const PostLoadCase& c, std::ostream* out) { *out << c.what; }

class PostLoadBlocksTest : public TablesTest, public ::testing::WithParamInterface<PostLoadCase> {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        drawing = std::make_unique<VzDrawing>();
        drawing->ResetToDefaults();
    }
    void TearDown() override {
        drawing.reset();
        TablesTest::TearDown();
    }

    // Builds the case's blocks, then their contents (a reference may name a block listed after it).
    void Build(const PostLoadCase& c) {
        VzDbBlockTable& table = drawing->Blocks();
        std::map<std::u16string, VzDbBlock*> blocks;
        for (const BlockSpec& spec : c.blocks) {
            VzDbBlock* b = spec.name == u"*" ? drawing->ModelSpace() : table.FindOrAdd(spec.name, nullptr);
            ASSERT_NE(b, nullptr);
            blocks[spec.name] = b;
        }
        // The table in the case's order.
        for (const BlockSpec& spec : c.blocks)
            table.MoveToTail(blocks[spec.name]);
        uint64_t missingId = 0x7000;
        for (const BlockSpec& spec : c.blocks) {
            VzDbBlock* b = blocks[spec.name];
            for (const std::u16string& item : spec.contents) {
                if (item == u"line" || item == u"erased") {
                    VzDbLine* line = b->AddLine(CGePoint{0, 0}, CGePoint{1, 1});
                    ASSERT_NE(line, nullptr);
                    if (item == u"erased")
                        line->flags |= kEntErased;
                    continue;
                }
                // As the reader leaves a reference: its block known by id only.
                auto* ref = static_cast<VzDbBlockRef*>(NewEntityOfType(b, kEntTypeBlockRef));
                ASSERT_NE(ref, nullptr);
                const auto target = blocks.find(item.substr(1));
                ref->SetBlockId(target == blocks.end() ? missingId++ : target->second->GetId());
            }
        }
    }

    std::vector<std::u16string> LiveReferencesOfModel() const {
        std::vector<std::u16string> names;
        const VzDbBlock* ms = drawing->ModelSpace();
        for (VzDbEntity* e = ms->FirstEntity(); e; e = ms->NextEntity(e))
            if (!e->IsErased() && e->type == kEntTypeBlockRef)
                names.push_back(e->ReferencedBlock() ? e->ReferencedBlock()->GetName() : u"<unbound>");
        return names;
    }

    std::vector<std::u16string> BlockDefinitions() const {
        std::vector<std::u16string> names;
        const VzDbBlockTable& table = drawing->Blocks();
        for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
            if (b->kind == kVzBlockDefinition)
                names.push_back(b->GetName());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Every block any entity names, erased ones included, is still in the table; every live reference's
    // block holds something live.
    void ExpectNoReferenceToARemovedBlock() const {
        const VzDbBlockTable& table = drawing->Blocks();
        for (VzDbBlock* b = table.FirstBlock(); b; b = table.NextBlock(b))
            for (VzDbEntity* e = b->FirstEntity(); e; e = b->NextEntity(e)) {
                const VzDbBlock* named = e->ReferencedBlock();
                if (!named)
                    continue;
                ASSERT_TRUE(table.IsMember(named)) << "an entity of " << std::string(b->GetName().begin(), b->GetName().end())
                                                   << " names a removed block";
                if (!e->IsErased())
                    EXPECT_GT(named->LiveEntityCount(), 0u);
            }
    }

    std::unique_ptr<VzDrawing> drawing;
};

std::string Names(const std::vector<std::u16string>& names) {
    std::string out;
    for (const std::u16string& n : names)
        out += std::string(n.begin(), n.end()) + " ";
    return out;
}

TEST_P(PostLoadBlocksTest, NoReferenceOutlivesItsBlock) {
    const PostLoadCase& c = GetParam();
    SCOPED_TRACE(c.what);
    Build(c);
    ASSERT_TRUE(drawing->PostLoad(nullptr));
    ExpectNoReferenceToARemovedBlock();
    EXPECT_EQ(Names(LiveReferencesOfModel()), Names(c.liveInModel));
    EXPECT_EQ(Names(BlockDefinitions()), Names(c.remaining));

    // Everything left is used: recomputed, saved, read back through the same pass, saved again.
    drawing->UpdateAllBlocks();
    const int64_t size = drawing->SaveToMemory(nullptr, 0);
    ASSERT_GT(size, 0);
    std::vector<uint8_t> image(static_cast<size_t>(size) + 64);
    ASSERT_GT(drawing->SaveToMemory(image.data(), image.size()), 0);
    VzDrawing reread;
    reread.ResetToDefaults();
    ASSERT_TRUE(reread.LoadFromMemory(image.data(), image.size()));
    drawing = std::make_unique<VzDrawing>();
    drawing->ResetToDefaults();
    ASSERT_TRUE(drawing->LoadFromMemory(image.data(), image.size()));
    ExpectNoReferenceToARemovedBlock();
    EXPECT_EQ(Names(LiveReferencesOfModel()), Names(c.liveInModel));
    EXPECT_GT(drawing->SaveToMemory(nullptr, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PostLoadBlocksTest, ::testing::ValuesIn(kCases));

}  // namespace
