// A view's save command, and vzDrwSave given a view, store a 300 x 225 preview of what the view shows in
// the drawing file; the snapshot leaves the displayed block's saved view as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "api/api_window_file.h"
#include "database/block.h"
#include "database/drawing.h"
#include "entities/linear/line.h"
#include "foundation/compression.h"
#include "foundation/utf_convert.h"
#include "support/scratch_path.h"
#include "view/view_window.h"
#include "window_api_fixture.h"

namespace view_save_preview_test {

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The preview stored in a drawing file: after the 8-byte magic, a 32-bit packed length and the packed
// bytes. Empty when the file stores none.
std::vector<uint8_t> StoredPreview(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < 12)
        return {};
    const int32_t packed = int32_t(U32(bytes, 8));
    if (packed <= 0 || size_t(packed) > bytes.size() - 12)
        return {};
    std::vector<uint8_t> preview(1 << 20);
    const int64_t n = InflateBuffer(preview.data(), preview.size(), bytes.data() + 12, uint64_t(packed));
    if (n < 0)
        return {};
    preview.resize(size_t(n));
    return preview;
}

class SavePreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        drawing_.ResetToDefaults();
        model_ = drawing_.ModelSpace();
        // A red line across the middle of what the view shows.
        VzDbLine* line = model_->AddLine({10, 50}, {190, 50});
        ASSERT_NE(line, nullptr);
        line->color = 0x0000FF;
        line->lineWeight = 0;
        ASSERT_TRUE(view_.SetClientSize(200, 100, false));
        ASSERT_TRUE(view_.SetBlock(model_, false));
        view_.ZoomCenterScale(100, 50, 1.0);
        view_.SetBackgroundColor(0xFFFFFF);
        file_ = ScratchPath("save_preview.vzd");
        std::filesystem::remove(file_);
        drawing_.SetFileName(FromUtf8(file_.string()));
    }
    void TearDown() override { std::filesystem::remove(file_); }

    VzDrawing drawing_;
    VzDbBlock* model_ = nullptr;
    VzWindow view_;
    std::filesystem::path file_;
};

TEST_F(SavePreviewTest, SaveCommandStoresAPreviewOfTheView) {
    ASSERT_EQ(RunViewFileCommand(view_, 1), 1);
    const std::vector<uint8_t> bmp = StoredPreview(file_);
    ASSERT_FALSE(bmp.empty()) << "the file holds no preview";
    if (const char* folder = std::getenv("VZ_SCREENSHOT_DIR"); folder && *folder) {
        std::ofstream out(std::filesystem::path(folder) / "save_preview.bmp", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bmp.data()), std::streamsize(bmp.size()));
    }
    // "BM", 54 + image size, pixels at 54, 300 x 225 at 24 bits.
    const uint32_t stride = (300 * 3 + 3) / 4 * 4;
    ASSERT_EQ(bmp.size(), 54u + stride * 225);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32(bmp, 2), 54u + stride * 225);
    EXPECT_EQ(U32(bmp, 10), 54u);
    EXPECT_EQ(U32(bmp, 18), 300u);
    EXPECT_EQ(U32(bmp, 22), 225u);
    EXPECT_EQ(bmp[28], 24);
    // The line shows as a reddish band across the middle rows; the top and bottom rows are background.
    auto reddish = [&](uint32_t row, uint32_t x) {
        const uint8_t* p = bmp.data() + 54 + size_t(row) * stride + 3 * x;
        return p[2] > 150 && p[1] < 200 && p[0] < 200;
    };
    size_t redInMiddle = 0, redElsewhere = 0;
    for (uint32_t row = 0; row < 225; ++row)
        for (uint32_t x = 0; x < 300; ++x)
            if (reddish(row, x))
                (row > 100 && row < 125 ? redInMiddle : redElsewhere) += 1;
    EXPECT_GT(redInMiddle, 200u);
    EXPECT_EQ(redElsewhere, 0u);
    // The view is as before.
    EXPECT_NEAR(view_.UnitsPerPixel(), 1.0, 1e-12);
    EXPECT_NEAR(view_.Visible().CenterX(), 100, 1e-9);
}

TEST_F(SavePreviewTest, SnapshotKeepsTheBlocksSavedView) {
    const CGeLine saved{-5, -6, 70, 80};
    model_->SetViewRect(saved);
    const std::vector<uint8_t> bmp =
        view_.RenderSnapshotBmpKeepView(VzWindow::kFilePreviewWidth, VzWindow::kFilePreviewHeight);
    ASSERT_FALSE(bmp.empty());
    EXPECT_EQ(U32(bmp, 18), 300u);
    EXPECT_EQ(model_->viewRect.x1, saved.x1);
    EXPECT_EQ(model_->viewRect.y1, saved.y1);
    EXPECT_EQ(model_->viewRect.x2, saved.x2);
    EXPECT_EQ(model_->viewRect.y2, saved.y2);
    // A view without a block has no block view to keep: it shows its background.
    VzWindow empty;
    EXPECT_EQ(empty.RenderSnapshotBmpKeepView(300, 225).size(), bmp.size());
}

// vzDrwSave with a view as its window: the file stores the view's preview; with no view, none.
class DrwSavePreviewTest : public WindowApiTest {
protected:
    void TearDown() override {
        for (const auto& f : files_)
            std::filesystem::remove(f);
        WindowApiTest::TearDown();
    }
    std::filesystem::path File(const std::string& name) {
        files_.push_back(ScratchPath(name));
        std::filesystem::remove(files_.back());
        return files_.back();
    }
    std::vector<std::filesystem::path> files_;
};

TEST_F(DrwSavePreviewTest, SavingThroughAViewStoresItsPreview) {
    Line(10, 50, 190, 50)->color = 0x0000FF;
    const auto withView = File("drw_save_view.vzd");
    ASSERT_TRUE(vzDrwSave(drawing_.get(), FromUtf8(withView.string()).c_str(), 0, h_));
    const std::vector<uint8_t> bmp = StoredPreview(withView);
    ASSERT_EQ(bmp.size(), 54u + (300 * 3 + 3) / 4 * 4 * 225);
    EXPECT_EQ(U32(bmp, 18), 300u);
    EXPECT_EQ(U32(bmp, 22), 225u);
    size_t red = 0;
    for (size_t i = 54; i + 2 < bmp.size(); i += 3)
        red += bmp[i + 2] > 150 && bmp[i] < 100 ? 1 : 0;
    EXPECT_GT(red, 100u);
    // Without a view the file holds no preview; a view of another drawing gives none either.
    const auto withoutView = File("drw_save_plain.vzd");
    ASSERT_TRUE(vzDrwSave(drawing_.get(), FromUtf8(withoutView.string()).c_str(), 0, nullptr));
    EXPECT_TRUE(StoredPreview(withoutView).empty());
    VzDrawing other;
    other.ResetToDefaults();
    const auto otherFile = File("drw_save_other.vzd");
    ASSERT_TRUE(vzDrwSave(&other, FromUtf8(otherFile.string()).c_str(), 0, h_));
    EXPECT_TRUE(StoredPreview(otherFile).empty());
}

}  // namespace view_save_preview_test
