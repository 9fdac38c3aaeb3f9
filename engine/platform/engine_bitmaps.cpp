#include "platform/draw_helpers.h"

#include <cstring>

namespace {

// The corner where a view's two rulers meet: the rulers' grey with a small set-square, its shadowed edges
// on the right and at the bottom. One character a pixel, colours below.
const char* const kRulerCorner[16] = {
    "...............-",
    "...............-",
    "...#...........-",
    "...##..........-",
    "...##+#........-",
    "...#++#........-",
    "...#+++#.......-",
    "...##+++#......-",
    "...#++#++#.....-",
    "...#++##++#....-",
    "...##+###++#...-",
    "...#++++++++#..-",
    "...#+++++++++#.-",
    "...############-",
    "...............-",
    "----------------",
};

uint32_t PixelOf(char c) {
    switch (c) {
    case '#': return VzBitmap::FromColor(RGB(64, 64, 64));
    case '+': return VzBitmap::FromColor(RGB(250, 230, 150));
    case '-': return VzBitmap::FromColor(RGB(128, 128, 128));
    default: return VzBitmap::FromColor(RGB(212, 208, 200));
    }
}

VzBitmap MakePicture(const char* const* rows, int height) {
    const int width = static_cast<int>(std::strlen(rows[0]));
    VzBitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.Row(y)[x] = PixelOf(rows[y][x]);
    return picture;
}

}  // namespace

const VzBitmap* EngineBitmap(int id) {
    if (id == kEngineBitmapRulerCorner) {
        static const VzBitmap rulerCorner = MakePicture(kRulerCorner, 16);
        return &rulerCorner;
    }
    return nullptr;
}
