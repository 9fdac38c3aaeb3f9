// Damaged drawings: every truncation, wrong counts, lengths and ids, bad magics and versions, random bytes.
// Each is refused (or, where the damage leaves a readable drawing, read), never half-read, never a crash.

#include <algorithm>
#include <cstring>
#include <random>

#include "database/drawing_file.h"
#include "drawing_file_fixture.h"
#include "entity_samples.h"
#include "foundation/lang_table.h"
#include "foundation/vz_stream.h"
#include "support/sanitizer_build.h"

namespace {

// A small drawing with a record of every kind, every entity sample and the header values set.
std::unique_ptr<VzDrawing> SampleDrawing() {
    auto d = std::make_unique<VzDrawing>();
    d->ResetToDefaults();
    AddSampleRecords(*d);
    SetSampleHeader(*d);
    for (const auto& [type, maker] : EntitySampleMakers())
        maker(*d->ModelSpace());
    return d;
}

// Whether the drawing is emptied to its defaults, with the settings the target held before (marked by the
// point display mode 77 and the description "target").
std::string NotAtDefaults(const VzDrawing& d) {
    if (!d.ModelSpace() || d.Blocks().Count() != 1 || d.ModelSpace()->EntityCount() != 0)
        return "blocks";
    if (d.Layers().Count() != 1 || d.Layers().FirstLayer()->GetName() != u"0")
        return "layers";
    if (d.Linetypes().Count() != 3 || !d.TextStyles().FindByName(u"Standard") || d.Fillings().Count() != 2)
        return "tables";
    if (d.XDataSize() != 0 || d.userInts[0] != 0 || !d.GetUserText(0).empty())
        return "user values";
    if (d.units.pointDisplayMode != 77 || d.GetDescription() != u"target")
        return "settings";
    if (d.loading != 0)
        return "loading flag";
    return {};
}

std::unique_ptr<VzDrawing> Target() {
    auto d = std::make_unique<VzDrawing>();
    d->ResetToDefaults();
    d->units.pointDisplayMode = 77;
    d->SetDescription(u"target");
    return d;
}

// After any load the drawing holds a model space and saves and reads back again.
std::string NotUsable(const VzDrawing& d) {
    if (!d.ModelSpace() || d.ModelSpace()->kind != kVzBlockModel)
        return "no model space";
    const int64_t size = d.SaveToMemory(nullptr, 0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    if (d.SaveToMemory(bytes.data(), bytes.size()) != size)
        return "does not save";
    return {};
}

}  // namespace

TEST_F(DrawingFileTest, TruncationAtEveryOffsetIsRefusedAndLeavesTheDefaults) {
    const auto bytes = Image(*SampleDrawing());
    auto target = Target();
    // Under the sanitizers every third length, in the plain build every one.
    const size_t step = kSanitizerBuild ? 3 : 1;
    for (size_t n = 0; n < bytes.size(); n += step) {
        ASSERT_FALSE(target->LoadFromMemory(bytes.data(), n)) << n;
        ASSERT_EQ(NotAtDefaults(*target), "") << "after a cut at " << n;
    }
    EXPECT_TRUE(target->LoadFromMemory(bytes.data(), bytes.size()));
}

TEST_F(DrawingFileTest, TruncatedFilesKeepTheFileNameAndLeaveTheDefaults) {
    const auto bytes = Image(*SampleDrawing());
    const std::u16string path = PathOf("cut.vzd");
    auto target = Target();
    target->SetFileName(u"before.vzd");
    for (size_t n : {size_t{0}, size_t{7}, size_t{8}, size_t{100}, bytes.size() / 2, bytes.size() - 1}) {
        WriteBytes(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(n)));
        std::u16string error = u"stale";
        EXPECT_FALSE(target->LoadFile(path, &error, nullptr, false)) << n;
        EXPECT_EQ(NotAtDefaults(*target), "") << n;
        EXPECT_EQ(target->GetFileName(), u"before.vzd");
        EXPECT_TRUE(error.empty()) << n;  // a plain read error has no message
        EXPECT_EQ(target->changed, 0);
    }
    std::u16string error;
    EXPECT_FALSE(target->LoadFile(PathOf("missing.vzd"), &error, nullptr, false));
    EXPECT_EQ(NotAtDefaults(*target), "");
    EXPECT_EQ(target->GetFileName(), u"before.vzd");
}

TEST_F(DrawingFileTest, MagicAndVersionErrorsGiveTheirCodesAndMessages) {
    // The messages are the language table's texts (the program's are French).
    EngineLangTable().Add(u"FILE_UNSUPPORTED_VERSION", u"Version non prise en charge");
    EngineLangTable().Add(u"FILE_OLD_VERSION", u"Version non reconnue");
    EngineLangTable().Add(u"FILE_NOT_DRAWING", u"Pas un dessin");
    struct Case {
        const char* magic;
        int64_t result;
        const char16_t* message;
    };
    const Case cases[] = {
        {"VZD0065", kVzReadUnsupported, u"Version non prise en charge (65)"},
        {"VZD0099", kVzReadUnsupported, u"Version non prise en charge (99)"},
        {"VZD0030", kVzReadOldVersion, u"Version non reconnue"},
        {"VZD0161", kVzReadOldVersion, u"Version non reconnue"},
        {"VZDabcd", kVzReadOldVersion, u"Version non reconnue"},
        {"ABC0160", kVzReadNotDrawing, u"Pas un dessin"},
        {"vzd0160", kVzReadNotDrawing, u"Pas un dessin"},
    };
    auto bytes = Image(*SampleDrawing());
    const std::u16string path = PathOf("version.vzd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magic);
        std::memcpy(bytes.data(), c.magic, 7);
        VzStream s;
        StreamOpenMemory(s, bytes.data(), bytes.size());
        auto scratch = std::make_unique<VzDrawing>();
        std::u16string error;
        EXPECT_FALSE(scratch->Read(s, &error, false));
        EXPECT_EQ(s.result, c.result);
        EXPECT_EQ(error, c.message);

        WriteBytes(path, bytes);
        auto target = Target();
        target->SetFileName(u"kept.vzd");
        EXPECT_FALSE(target->LoadFile(path, &error, nullptr, false));
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(target->GetFileName(), u"kept.vzd");
        EXPECT_EQ(NotAtDefaults(*target), "");
    }
    // A wrong magic in memory leaves layer "0", "Standard" and an empty model space.
    auto target = Target();
    EXPECT_FALSE(target->LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(NotAtDefaults(*target), "");
}

// Every 32-bit and 16-bit field of the image, in turn, takes values a damaged file may hold (huge and
// negative counts and lengths, ids of nothing): each load either fails and leaves the defaults or reads a
// usable drawing.
TEST_F(DrawingFileTest, WrongCountsLengthsAndIdsAreRefusedOrReadSafely) {
    const auto bytes = Image(*SampleDrawing());
    auto target = Target();
    const uint32_t words[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x00010000u};
    std::vector<uint8_t> damaged;
    size_t refused = 0;
    // Under the sanitizers every other offset gets one of the four words, the next one the next word, and
    // every fourth offset the 16-bit damage: every field of the file is still damaged, in a sixth of the
    // time the whole table takes there (the plain build runs it all, at every offset).
    const size_t wordsPerOffset = kSanitizerBuild ? 1 : 4;
    const size_t offsetStep = kSanitizerBuild ? 2 : 1;
    for (size_t at = 8; at + 4 <= bytes.size(); at += offsetStep) {
        for (size_t k = 0; k < wordsPerOffset; ++k) {
            const uint32_t w = words[(at / offsetStep + k) % 4];
            damaged = bytes;
            std::memcpy(damaged.data() + at, &w, 4);
            if (target->LoadFromMemory(damaged.data(), damaged.size())) {
                ASSERT_EQ(NotUsable(*target), "") << at;
            } else {
                ++refused;
                ASSERT_EQ(NotAtDefaults(*target), "") << at;
            }
            target->units.pointDisplayMode = 77;
            target->SetDescription(u"target");
        }
        if (kSanitizerBuild && at % 4 != 0)
            continue;
        damaged = bytes;
        damaged[at] = 0xFF;
        damaged[at + 1] = 0xFF;
        if (!target->LoadFromMemory(damaged.data(), damaged.size()))
            ASSERT_EQ(NotAtDefaults(*target), "") << at;
        target->units.pointDisplayMode = 77;
        target->SetDescription(u"target");
    }
    EXPECT_GT(refused, bytes.size() * wordsPerOffset / offsetStep / 16);
}

TEST_F(DrawingFileTest, IdsThatNameNothingFallBackToDefaults) {
    auto d = SampleDrawing();
    const VzDbLayer* walls = d->Layers().FindLayer(u"Walls");
    ASSERT_NE(walls, nullptr);
    ASSERT_EQ(d->Layers().GetCurrent(), walls);
    auto bytes = Image(*d);
    // Every mention of the layer's id after its own record names nothing any more.
    uint8_t id[8];
    std::memcpy(id, &walls->key, 8);
    const uint64_t nothing = 0x0BADBADBADull;
    size_t seen = 0;
    for (size_t i = 0; i + 8 <= bytes.size(); ++i)
        if (std::memcmp(bytes.data() + i, id, 8) == 0 && seen++ > 0)
            std::memcpy(bytes.data() + i, &nothing, 8);
    ASSERT_GT(seen, 2u);
    auto back = FromImage(bytes);
    ASSERT_NE(back, nullptr);
    // The current layer stays the first one; entities on no layer take the first.
    EXPECT_EQ(back->Layers().GetCurrent(), back->Layers().FirstLayer());
    for (VzDbEntity* e = back->ModelSpace()->FirstEntity(); e; e = back->ModelSpace()->NextEntity(e))
        EXPECT_EQ(e->GetLayer(), back->Layers().FirstLayer());
}

TEST_F(DrawingFileTest, RandomBytesAndRandomDamageNeverCrash) {
    std::mt19937 random(20240607);
    const auto bytes = Image(*SampleDrawing());
    auto target = Target();
    std::vector<uint8_t> buffer;
    for (int round = 0; round < 400; ++round) {
        if (round % 2 == 0) {
            // Random bytes, half of them behind a valid magic.
            buffer.resize(random() % 4096);
            for (uint8_t& b : buffer)
                b = static_cast<uint8_t>(random());
            if (round % 4 == 0 && buffer.size() >= 8)
                std::memcpy(buffer.data(), "VZD0160", 8);
        } else {
            // A valid image with a few random bytes changed.
            buffer = bytes;
            for (int k = 0; k < 1 + round % 5; ++k)
                buffer[8 + random() % (buffer.size() - 8)] = static_cast<uint8_t>(random());
        }
        if (target->LoadFromMemory(buffer.data(), buffer.size())) {
            ASSERT_EQ(NotUsable(*target), "") << round;
        } else {
            ASSERT_EQ(NotAtDefaults(*target), "") << round;
        }
        target->units.pointDisplayMode = 77;
        target->SetDescription(u"target");
    }
    EXPECT_FALSE(target->LoadFromMemory(nullptr, 100));
    EXPECT_FALSE(target->LoadFromMemory(bytes.data(), 0));
}

// Damage that an image's own structure shows fails a load without the image's length right there: a wrong
// magic or version, an identifier longer than any, extra data beyond its bound, an entity of a type the
// engine does not build. The block holds exactly the image, so reading on past the damage would show
// under the address sanitizer; the drawing is left at its defaults.
TEST_F(DrawingFileTest, DamageTheStructureShowsFailsALoadWithoutLength) {
    auto sample = SampleDrawing();
    const VzDbEntity* first = sample->ModelSpace()->FirstEntity();
    ASSERT_NE(first, nullptr);
    const auto bytes = Image(*sample);
    // Where a byte pattern starts in the image.
    const auto find = [&bytes](const std::vector<uint8_t>& pattern) {
        const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
        EXPECT_NE(at, bytes.end());
        return static_cast<size_t>(at - bytes.begin());
    };
    const auto le = [](auto value) {
        std::vector<uint8_t> out(sizeof value);
        std::memcpy(out.data(), &value, sizeof value);
        return out;
    };
    std::vector<uint8_t> xdataStart = le(int32_t{37});
    xdataStart.insert(xdataStart.end(), {1, 8, 15});
    std::vector<uint8_t> entityStart = le(first->type);
    const std::vector<uint8_t> key = le(first->key);
    entityStart.insert(entityStart.end(), key.begin(), key.end());

    struct Damage {
        const char* name;
        size_t at;
        std::vector<uint8_t> with;
    };
    const Damage damages[] = {
        {"magic", 0, {'A', 'B', 'C'}},
        {"version", 3, {'0', '0', '9', '9'}},
        {"identifier length", 12, le(uint16_t{0xFFFF})},
        {"extra data size", find(xdataStart), le(int32_t{VzDrawing::kMaxXDataSize + 1})},
        {"entity type", find(entityStart), le(int16_t{0x7FF0})},
    };
    auto target = Target();
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> damaged = bytes;
        ASSERT_LE(damage.at + damage.with.size(), damaged.size());
        std::copy(damage.with.begin(), damage.with.end(), damaged.begin() + static_cast<ptrdiff_t>(damage.at));
        EXPECT_FALSE(target->LoadFromMemoryImage(damaged.data()));
        EXPECT_EQ(NotAtDefaults(*target), "");
    }
    // Undamaged, the same image loads.
    std::vector<uint8_t> whole = bytes;
    EXPECT_TRUE(target->LoadFromMemoryImage(whole.data()));
    EXPECT_EQ(NotUsable(*target), "");
}
