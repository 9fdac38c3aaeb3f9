#pragma once

// The numeric parameters of an HP-GL/2 command.

#include <string_view>
#include <vector>

// The numbers of a parameter text one at a time, so that a coordinate list of any length is read without
// being held. Numbers are separated by any run of commas, blanks and control characters; a number is an
// optional sign, digits and a decimal point; any other character separates too. A sign or a point without
// digits reads as 0. Never uses the C locale.
class HpglNumberReader {
public:
    explicit HpglNumberReader(std::string_view text) : text_(text) {}
    // The next number; false once there is none.
    bool Next(double& value);

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Every number of a parameter text into `out` (emptied first).
void ParseHpglNumbers(std::string_view text, std::vector<double>& out);
