#pragma once

#include <cstdint>

class CQyDib;

// How a view draws a picture this time. A picture's owner sets these before each drawing (a placed image
// its selection, rotation and transparency), so one picture shared by several owners is never changed by
// drawing it.
struct VzPictureLook {
    bool outline = false;                // placeholder lines and the outline over the pixels (selected look)
    double rotation = 0.0;               // radians: the picture turned about the centre of its rectangle
    uint32_t mode = 0;                   // kDibDrawOpaque, kDibDrawTransparent or kDibDrawAlpha
    uint32_t transparentColor = 0xFFFFFF;  // 0x00BBGGRR left out in the transparent mode
    uint8_t alpha = 128;                 // opacity in the alpha mode

    // The drawing attributes the picture carries itself.
    static VzPictureLook Of(const CQyDib& picture);
};
