#pragma once

#include <string>
#include <string_view>
#include <vector>

// Coordinate text files: one point per line, as surveyors and spreadsheets write them ("12.5 7.25 3",
// "P1;1000.00;2000.00", ...). A number is a run of the characters '-', '.' and digits; every other character
// separates numbers; a line ends at a line feed or a carriage return and is read in pieces of at most 254
// characters. The first three numbers of a line are x, y and z (z 0 when there are only two); a line with
// fewer than 2 numbers is skipped; a number of more than 15 characters ends the reading (the points read
// before it count).

struct VzCoordPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The points of the text (the bytes of a coordinate file).
std::vector<VzCoordPoint> ParseCoordText(std::string_view text);

// Reads the coordinate file at the engine path into `out` (emptied first); the number of points read. A
// file that cannot be read, or one larger than the text-file limit (kMaxTextFileBytes), gives 0. Files
// with a UTF-16 byte order mark are read as 16-bit text.
size_t ReadCoordFile(std::u16string_view path, std::vector<VzCoordPoint>& out);
