#pragma once

// The numeric parameters of an HP-GL/2 command.

#include <string_view>
#include <vector>

// The numbers of a parameter text into `out` (emptied first). Numbers are separated by any run of commas,
// blanks and control characters; a number is an optional sign, digits and a decimal point; any other
// character separates too. A sign or a point without digits reads as 0. Never uses the C locale.
void ParseHpglNumbers(std::string_view text, std::vector<double>& out);
