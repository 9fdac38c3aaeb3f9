// Drawings the reader accepts, from files that no writer of the engine makes (damaged or odd values), save
// into an image that reads back and saves the same bytes again: a drawing that saves into a file that does
// not reopen is lost work. Each case is a small drawing with the odd value patched into its image.

#include <algorithm>
#include <cstring>
#include <string>

#include "database/block.h"
#include "database/block_table.h"
#include "drawing_file_fixture.h"
#include "entities/linear/line.h"

namespace {

// Offset in the image of the flags of the table record whose description is `marker` (the record's common
// part: id, name, description as a 16-bit length and UTF-16 units, then the flags); 0 when it is not there.
size_t FlagsOffsetAfter(const std::vector<uint8_t>& image, std::u16string_view marker) {
    std::vector<uint8_t> pattern;
    pattern.push_back(static_cast<uint8_t>(marker.size()));
    pattern.push_back(static_cast<uint8_t>(marker.size() >> 8));
    for (char16_t c : marker) {
        pattern.push_back(static_cast<uint8_t>(c));
        pattern.push_back(static_cast<uint8_t>(c >> 8));
    }
    const auto at = std::search(image.begin(), image.end(), pattern.begin(), pattern.end());
    return at == image.end() ? 0 : static_cast<size_t>(at - image.begin()) + pattern.size();
}

void OrFlags(std::vector<uint8_t>& image, size_t offset, uint32_t bits) {
    uint32_t flags = 0;
    std::memcpy(&flags, image.data() + offset, sizeof flags);
    flags |= bits;
    std::memcpy(image.data() + offset, &flags, sizeof flags);
}

class DrawingReopenTest : public DrawingFileTest {
protected:
    // Empty when the drawing's image reads back into a drawing that saves the same image, else what failed.
    static std::string ReopenFault(const VzDrawing& d) {
        const std::vector<uint8_t> first = Image(d);
        const auto again = FromImage(first);
        if (!again)
            return "the saved image does not load";
        const std::string difference = Difference(first, Image(*again));
        return difference.empty() ? "" : "saved again, " + difference;
    }
};

}  // namespace

// The writer leaves out blocks marked for deletion; a block record whose flags carry the mark is read as a
// live block, so that the next save keeps it (the model space, a layout, a block definition with its line).
TEST_F(DrawingReopenTest, BlockMarkedDeletedInTheFileIsReadLiveAndSavedAgain) {
    for (const int32_t kind : {kVzBlockModel, kVzBlockLayout, kVzBlockDefinition}) {
        SCOPED_TRACE(kind);
        auto d = NewDrawing();
        VzDbBlock* block = kind == kVzBlockModel    ? d->ModelSpace()
                           : kind == kVzBlockLayout ? d->Blocks().AddLayout(u"Sheet")
                                                    : d->Blocks().FindOrAdd(u"Door", nullptr);
        ASSERT_NE(block, nullptr);
        block->SetDescription(u"marked block");
        ASSERT_NE(block->AddLine(CGePoint{0, 0}, CGePoint{1, 2}), nullptr);
        std::vector<uint8_t> image = Image(*d);
        const size_t flags = FlagsOffsetAfter(image, u"marked block");
        ASSERT_NE(flags, 0u);
        OrFlags(image, flags, kVzRecFlagDeleted);

        const auto loaded = FromImage(image);
        ASSERT_NE(loaded, nullptr);
        const VzDbBlock* read = nullptr;
        for (const VzDbBlock* b = loaded->Blocks().FirstBlock(); b; b = loaded->Blocks().NextBlock(b))
            if (b->GetDescription() == u"marked block")
                read = b;
        ASSERT_NE(read, nullptr);
        EXPECT_FALSE(read->IsDeleted());
        EXPECT_EQ(read->LiveEntityCount(), 1u);
        EXPECT_EQ(ReopenFault(*loaded), "");
    }
}
