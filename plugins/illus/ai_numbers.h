#pragma once

// Numbers of Illustrator operator lines.

#include <string_view>

// Reads an operand word: a PostScript number (sign, digits, point, exponent) as it stands, else the
// digits, sign and decimal point or comma the word holds ("12pt" reads 12, "-" and "." read 0). False when
// the word holds no number at all. Never uses the C locale.
bool ParseAiNumber(std::string_view word, double& value);
