// The hatch pattern file shipped with the program: every pattern reads under the rules of the pattern
// reader (a header "*NAME,description", then one line per line family, ended by the next header or an
// empty line, ';' lines being comments; at most 6 dashes a line).

#include <gtest/gtest.h>

#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "foundation/text_file.h"
#include "foundation/utf_convert.h"
#include "test_paths.h"

namespace {

// Empty fields are kept: "0,,1" gives three fields, and a trailing comma adds an empty last one.
// ReadNumber then refuses them, so a stray comma fails the test.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

// from_chars does not skip leading blanks, so they are removed first. The whole field must then be
// used up: " 1.5" reads, while "1.5x", "1.5 " and an empty field do not.
bool ReadNumber(std::string field, double& value) {
    while (!field.empty() && field.front() == ' ')
        field.erase(0, 1);
    const auto r = std::from_chars(field.data(), field.data() + field.size(), value);
    return r.ec == std::errc() && r.ptr == field.data() + field.size();
}

TEST(HatchPatternFile, EveryPatternReads) {
    std::u16string text;
    ASSERT_TRUE(ReadTextFile(FromUtf8(std::string(kVzTestSourceDir) + "/data/hatches.pat"), text));
    const std::string bytes = ToUtf8(text);

    std::set<std::string> names;
    std::string current;
    int linesOfCurrent = 0;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // Without a final newline, end is the size of the text, so start moves past it and the
        // loop stops.
        start = end + 1;
        ASSERT_TRUE(line.empty() || line.back() != '\r');
        ASSERT_LE(line.size(), 254u) << line;
        // Tested before the empty line and the header, so a comment inside a pattern does not end
        // it.
        if (!line.empty() && line[0] == ';')
            continue;
        if (line.empty()) {
            ASSERT_TRUE(current.empty() || linesOfCurrent > 0) << current;
            current.clear();
            continue;
        }
        if (line[0] == '*') {
            // The count still belongs to the pattern being left, so it is checked before the new
            // name and the reset below.
            ASSERT_TRUE(current.empty() || linesOfCurrent > 0) << current;
            const size_t comma = line.find(',');
            ASSERT_NE(comma, std::string::npos) << line;
            current = line.substr(1, comma - 1);
            ASSERT_FALSE(current.empty());
            EXPECT_TRUE(names.insert(current).second) << "repeated " << current;
            linesOfCurrent = 0;
            continue;
        }
        ASSERT_FALSE(current.empty()) << "a line outside a pattern: " << line;
        const std::vector<std::string> fields = Split(line);
        ASSERT_GE(fields.size(), 5u) << line;
        ASSERT_LE(fields.size(), 11u) << line;  // angle, origin, shift, spacing and at most 6 dashes
        std::vector<double> values;
        for (const std::string& f : fields) {
            double v = 0.0;
            ASSERT_TRUE(ReadNumber(f, v)) << current << ": " << line;
            values.push_back(v);
        }
        // Field 4 is the spacing, after the angle, the two origin coordinates and the shift.
        EXPECT_NE(values[4], 0.0) << current << ": lines of a family need a spacing";
        ++linesOfCurrent;
    }
    // No header follows the last pattern to check it. An empty line clears the name but not the
    // count, so this holds either way.
    EXPECT_GT(linesOfCurrent, 0) << current;
    for (const char* wanted : {"LINE", "NET", "CROSS", "BRICK", "DOTS", "DIAG"})
        EXPECT_EQ(names.count(wanted), 1u) << wanted;
}

}  // namespace
