#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A record of the DIMSTYLE table: the settings of the file's dimension style that the engine's dimension
// styles hold. A setting the record does not give keeps the engine's default.
struct CDxfDimStyle {
    std::u16string m_name;
    uint64_t m_handle = 0;                // 105 (5 in files before release 13); 0 none
    std::optional<double> m_scale;        // 40 DIMSCALE, when above 0
    std::optional<double> m_arrowSize;    // 41 DIMASZ
    std::optional<double> m_extOffset;    // 42 DIMEXO
    std::optional<double> m_extBeyond;    // 44 DIMEXE
    std::optional<double> m_textHeight;   // 140 DIMTXT, when above 0
    std::optional<double> m_measureScale; // 144 DIMLFAC, when not 0
    std::optional<double> m_textGap;      // 147 DIMGAP
    std::optional<int> m_decimals;        // 271 DIMDEC, 0 to 8
    std::optional<int> m_textAbove;       // 77 DIMTAD: 0 centred on the line, 1 above it
    uint64_t m_textStyle = 0;             // 340 DIMTXSTY: the handle of its text style, 0 none
    void* m_converted = nullptr;          // the engine's dimension style made of it
};
