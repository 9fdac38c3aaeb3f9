#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The page record of the model space and of each layout: the layout's name, its unit and its position
// among the layout tabs. The paper, the print settings and the file record come with the layout pages'
// own addition; this is the part the block table needs now.
class VzLayoutPage {
public:
    static constexpr size_t kMaxName = 63;

    // A layout's page (layout flag set): unit 4 (millimetres), tab order 1, empty name. The model space's
    // page: unit 0, the language text of "BLK_MODEL" as name, tab order 0.
    explicit VzLayoutPage(bool layout);

    const std::u16string& GetName() const { return name; }
    // Keeps at most 63 characters.
    void SetName(std::u16string_view text);

    int32_t unit = 4;        // 1 inches, 4 millimetres, 0 for the model space
    uint8_t layoutFlag = 1;  // 1 for a layout's page
    uint32_t tabOrder = 1;   // position among the layout tabs

private:
    std::u16string name;
};
