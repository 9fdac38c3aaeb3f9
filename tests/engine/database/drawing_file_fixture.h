#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "database/block.h"
#include "database/drawing.h"
#include "database/entity.h"
#include "database/events.h"
#include "database/prop_exchange.h"
#include "fonts/font_registry.h"
#include "foundation/geometry/geom_state.h"
#include "foundation/lang_table.h"
#include "foundation/utf_convert.h"
#include "support/temp_folder.h"

// Drawings written to and read from memory images and files in a fresh temporary folder.
class DrawingFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        scratch.emplace("vz_drawing_file_");
        folder = scratch->Path();
    }
    void TearDown() override {
        scratch.reset();
        ResetEngine();
    }

    static void ResetEngine() {
        EngineFonts();
        EngineEventState().Reset();
        EnginePropExchange().Reset();
        EngineLangTableState().Reset();
        EntityState().Reset();
        ResetGeometryState();
    }

    static std::unique_ptr<VzDrawing> NewDrawing() {
        auto d = std::make_unique<VzDrawing>();
        d->ResetToDefaults();
        return d;
    }

    // A drawing as it is in use: every block recomputed (extents set, and view rectangles that were not set
    // filled from them).
    static void Settle(VzDrawing& d) { d.UpdateAllBlocks(); }

    // The memory image of a drawing (without the 8 bytes SaveToMemory adds to its result).
    static std::vector<uint8_t> Image(const VzDrawing& d) {
        const int64_t needed = d.SaveToMemory(nullptr, 0);
        EXPECT_GT(needed, 8);
        std::vector<uint8_t> bytes(static_cast<size_t>(needed));
        EXPECT_EQ(d.SaveToMemory(bytes.data(), bytes.size()), needed);
        bytes.resize(static_cast<size_t>(needed - 8));
        return bytes;
    }

    // A new drawing loaded from the bytes; null when the load fails.
    static std::unique_ptr<VzDrawing> FromImage(const std::vector<uint8_t>& bytes) {
        auto d = NewDrawing();
        if (!d->LoadFromMemory(bytes.data(), bytes.size()))
            return nullptr;
        return d;
    }

    std::u16string PathOf(const std::string& name) const { return FromUtf8((folder / name).string()); }

    static std::vector<uint8_t> ReadBytes(const std::u16string& path) {
        std::ifstream in(ToUtf8(path), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteBytes(const std::u16string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(ToUtf8(path), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The drawing saved to a file, that file loaded into a new drawing and saved to a second file: the bytes
    // of the two files (a step that fails is reported, and a file it did not write reads as no bytes).
    std::pair<std::vector<uint8_t>, std::vector<uint8_t>> FileRoundTrip(VzDrawing& d) const {
        const std::u16string a = PathOf("a.vzd");
        const std::u16string b = PathOf("b.vzd");
        EXPECT_TRUE(d.SaveFile(a, nullptr, 0, nullptr, nullptr));
        auto fromFile = NewDrawing();
        std::u16string error;
        EXPECT_TRUE(fromFile->LoadFile(a, &error, nullptr, false)) << ToUtf8(error);
        EXPECT_TRUE(fromFile->SaveFile(b, nullptr, 0, nullptr, nullptr));
        return {ReadBytes(a), ReadBytes(b)};
    }

    // Empty when the byte strings are equal, else where they first differ (a short failure message).
    static std::string Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        if (a == b)
            return {};
        size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", first difference at " +
               std::to_string(i);
    }

    std::optional<TempFolder> scratch;
    std::filesystem::path folder;
};

// What a drawing emptied to its defaults holds: the model space without entities and the default records.
inline void ExpectDefaultDrawing(const VzDrawing& d) {
    ASSERT_NE(d.ModelSpace(), nullptr);
    EXPECT_EQ(d.Blocks().Count(), 1u);
    EXPECT_EQ(d.ModelSpace()->EntityCount(), 0u);
    EXPECT_EQ(d.Layers().Count(), 1u);
    ASSERT_NE(d.Layers().FirstLayer(), nullptr);
    EXPECT_EQ(d.Layers().FirstLayer()->GetName(), u"0");
    EXPECT_NE(d.TextStyles().FindByName(u"Standard"), nullptr);
    EXPECT_EQ(d.Linetypes().Count(), 3u);
    EXPECT_EQ(d.XDataSize(), 0);
    EXPECT_EQ(d.userInts[0], 0);
    EXPECT_TRUE(d.GetUserText(0).empty());
}
