// The source through which hatches learn the engine folder and the engine-wide pattern file: nothing is
// known until a source is registered, and each question asks the source anew.

#include <gtest/gtest.h>

#include <string>

#include "entities/hatch/hatch_pattern_places.h"

namespace {

std::u16string g_file;

VzHatchPatternPlaces TestPlaces() { return {u"/engine", g_file}; }

TEST(HatchPatternPlacesTest, KnownOnlyThroughARegisteredSourceAskedEachTime) {
    SetHatchPatternPlacesSource(nullptr);
    EXPECT_EQ(HatchPatternPlaces().supportFolder, u"");
    EXPECT_EQ(HatchPatternPlaces().patternFile, u"");

    SetHatchPatternPlacesSource(&TestPlaces);
    g_file = u"/engine/hatches.pat";
    EXPECT_EQ(HatchPatternPlaces().supportFolder, u"/engine");
    EXPECT_EQ(HatchPatternPlaces().patternFile, u"/engine/hatches.pat");
    g_file.clear();  // the file went away: the next question hears it
    EXPECT_EQ(HatchPatternPlaces().patternFile, u"");

    SetHatchPatternPlacesSource(nullptr);
    EXPECT_EQ(HatchPatternPlaces().supportFolder, u"");
}

}  // namespace
