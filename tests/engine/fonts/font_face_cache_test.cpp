// The process-wide cache of system faces: a face is asked of the configuration and opened once, shared by
// every font of the same file and face index, bounded, refreshed when its file changes, and never freed under
// a font that still uses it. Faces come from the fonts installed with the program (fonts-liberation,
// fonts-dejavu-core); copies of their files stand for further installed fonts.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fonts/font_face_cache.h"
#include "fonts/qy_font.h"
#include "font_test_support.h"
#include "foundation/utf_convert.h"

namespace {

using fonttest::fs::path;

constexpr std::u16string_view kSample = u"AIgjQ&@%0189\u00C9\u00DF\u20AC";

// Everything a text takes from a font for a sample of characters: outlines, advances, character tests.
struct FontAnswers {
    std::vector<std::vector<double>> coordinates;
    std::vector<std::vector<uint32_t>> contours;
    std::vector<double> advances;
    std::vector<bool> has;
    double scale = 0.0;
    int32_t ascent = 0;
    int32_t averageWidth = 0;

    bool operator==(const FontAnswers&) const = default;
};

FontAnswers AnswersOf(CQyFont& font) {
    FontAnswers a;
    a.scale = font.scale;
    a.ascent = font.ascent;
    a.averageWidth = font.averageCharWidth;
    for (char16_t c : kSample) {
        const CQyGlyph* g = font.GetGlyph(c, true);
        std::vector<double>& xy = a.coordinates.emplace_back();
        for (const CGePoint& p : g ? g->points : std::vector<CGePoint>{}) {
            xy.push_back(p.x);
            xy.push_back(p.y);
        }
        a.contours.push_back(g ? g->contourSizes : std::vector<uint32_t>{});
        a.advances.push_back(font.AdvanceOf(c));
        a.has.push_back(font.HasChar(c));
    }
    return a;
}

// The file the configuration picks for a family.
std::string FileOf(std::u16string_view family) {
    SystemFontFace face;
    EXPECT_TRUE(MatchSystemFont(family, false, false, face));
    return face.path;
}

class FontFaceCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearFontFaceCache();
        scratch.emplace("vz_fonts_");
        folder = scratch->Path();
    }
    void TearDown() override {
        ClearFontFaceCache();
        scratch.reset();
    }
    std::optional<TempFolder> scratch;
    path folder;
};

TEST_F(FontFaceCacheTest, EachFaceIsLookedUpAndOpenedOnceAndSharedByItsFonts) {
    const FontFaceCacheCounts before = GetFontFaceCacheCounts();
    // Three names and styles, each opened by three fonts: three questions, at most three files ("Arial" is
    // the configuration's Liberation Sans).
    struct Case {
        const char16_t* name;
        bool bold;
    } const cases[] = {{u"Liberation Sans", false}, {u"Arial", false}, {u"DejaVu Sans", true}};
    std::vector<FontAnswers> first;
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            CQyFont font;
            font.bold = cases[i].bold ? 1 : 0;
            ASSERT_TRUE(font.OpenTT(cases[i].name, {}));
            const FontAnswers answers = AnswersOf(font);
            if (round == 0)
                first.push_back(answers);
            else
                EXPECT_EQ(answers, first[i]) << ToUtf8(cases[i].name);
        }
    }
    const FontFaceCacheCounts after = GetFontFaceCacheCounts();
    EXPECT_EQ(after.matchesAsked - before.matchesAsked, 3u);
    EXPECT_EQ(after.facesOpened - before.facesOpened, 2u);  // Arial shares Liberation Sans
    EXPECT_EQ(after.faces, 2u);
    EXPECT_EQ(after.matches, 3u);

    // A font opened with the cache emptied before it reads the same as one served from the cache.
    ClearFontFaceCache();
    CQyFont fresh;
    ASSERT_TRUE(fresh.OpenTT(u"Liberation Sans", {}));
    EXPECT_EQ(AnswersOf(fresh), first[0]);
}

TEST_F(FontFaceCacheTest, TheCacheIsBoundedAndFacesInUseOutliveIt) {
    const std::string source = FileOf(u"DejaVu Sans");
    ASSERT_FALSE(source.empty());
    // More copies of one font file than the cache keeps: each path is a face of its own.
    std::vector<std::u16string> copies;
    for (size_t i = 0; i < kFontFaceCacheLimit + 8; ++i) {
        const path copy = folder / ("face" + std::to_string(i) + ".ttf");
        fonttest::fs::copy_file(source, copy);
        copies.push_back(fonttest::U(copy));
    }
    CQyFont held;
    ASSERT_TRUE(held.OpenTT(u"Held", copies[0]));
    ASSERT_NE(held.GetGlyph(u'A', false), nullptr);
    for (size_t i = 1; i < copies.size(); ++i) {
        CQyFont font;
        ASSERT_TRUE(font.OpenTT(u"Other", copies[i]));
    }
    EXPECT_EQ(GetFontFaceCacheCounts().faces, kFontFaceCacheLimit);

    // The first copy left the cache long ago, and the cache is emptied: its font still reads new glyphs
    // from its face, the same as a font of the same file opened now.
    ClearFontFaceCache();
    EXPECT_EQ(GetFontFaceCacheCounts().faces, 0u);
    CQyFont again;
    ASSERT_TRUE(again.OpenTT(u"Again", copies[0]));
    EXPECT_EQ(AnswersOf(held), AnswersOf(again));

    // The least recently used face goes first: a face asked for again stays while others come in.
    ClearFontFaceCache();
    const uint64_t opened = GetFontFaceCacheCounts().facesOpened;
    for (size_t i = 0; i < copies.size(); ++i) {
        CQyFont font;
        ASSERT_TRUE(font.OpenTT(u"Other", copies[i]));
        CQyFont kept;
        ASSERT_TRUE(kept.OpenTT(u"Kept", copies[0]));  // asked for every round: never opened again
    }
    EXPECT_EQ(GetFontFaceCacheCounts().facesOpened - opened, copies.size());
}

TEST_F(FontFaceCacheTest, AFontFileReplacedOnDiskIsOpenedAfresh) {
    const path file = folder / "replaced.ttf";
    fonttest::fs::copy_file(FileOf(u"DejaVu Sans"), file);
    CQyFont before;
    ASSERT_TRUE(before.OpenTT(u"Replaced", fonttest::U(file)));
    EXPECT_EQ(before.FaceFamily(), u"DejaVu Sans");

    // Another font put in its place (written aside and renamed over it, as installers do).
    const path next = folder / "next.ttf";
    fonttest::fs::copy_file(FileOf(u"Liberation Sans"), next);
    fonttest::fs::rename(next, file);
    CQyFont after;
    ASSERT_TRUE(after.OpenTT(u"Replaced", fonttest::U(file)));
    EXPECT_EQ(after.FaceFamily(), u"Liberation Sans");
    // The font opened before keeps the face it had.
    EXPECT_EQ(before.FaceFamily(), u"DejaVu Sans");
    EXPECT_NE(before.GetGlyph(u'W', false), nullptr);
}

TEST_F(FontFaceCacheTest, FilesWithoutAFaceAreRefusedAndNotRemembered) {
    const path text = folder / "text.ttf";
    fonttest::WriteBytes(text, "not a font at all");
    const path empty = folder / "empty.ttf";
    fonttest::WriteBytes(empty, "");
    const path missing = folder / "missing.ttf";
    for (const path& p : {text, empty, missing, folder}) {
        SCOPED_TRACE(p.string());
        EXPECT_EQ(OpenSharedFontFace(p.string(), 0), nullptr);
    }
    EXPECT_EQ(OpenSharedFontFace(FileOf(u"DejaVu Sans"), 7), nullptr);  // a face index the file lacks
    EXPECT_EQ(GetFontFaceCacheCounts().faces, 0u);

    // A refused file that becomes a font later opens then.
    fonttest::fs::remove(text);
    fonttest::fs::copy_file(FileOf(u"DejaVu Sans"), text);
    EXPECT_NE(OpenSharedFontFace(text.string(), 0), nullptr);
}

TEST_F(FontFaceCacheTest, FontsOfOneFaceCanBeUsedFromSeveralThreads) {
    // Reference answers, each from a face of its own.
    const std::u16string names[] = {u"Liberation Sans", u"DejaVu Sans", u"Liberation Serif"};
    std::vector<FontAnswers> expected;
    for (const std::u16string& name : names) {
        ClearFontFaceCache();
        CQyFont font;
        ASSERT_TRUE(font.OpenTT(name, {}));
        expected.push_back(AnswersOf(font));
    }
    ClearFontFaceCache();
    // Threads open the same faces and read them at the same time; now and then one empties the cache.
    // Each thread reopens a font object of its own (engine objects are made and freed on one thread: the
    // live-object registry is not shared between threads).
    constexpr int kThreads = 4;
    constexpr int kRounds = 100;
    std::vector<int> wrong(kThreads, 0);
    std::vector<CQyFont> fonts(kThreads);
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ready.fetch_add(1);
            while (ready.load() < kThreads)
                std::this_thread::yield();
            CQyFont& font = fonts[static_cast<size_t>(t)];
            for (int round = 0; round < kRounds; ++round) {
                const size_t which = static_cast<size_t>(round / 4) % std::size(names);
                if (!font.OpenTT(names[which], {}) || AnswersOf(font) != expected[which])
                    ++wrong[t];
                if (round % 10 == t)
                    ClearFontFaceCache();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
