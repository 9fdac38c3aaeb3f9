// Pictures of popup menus drawn without showing them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/utf_convert.h"
#include "platform/bitmap.h"
#include "platform/gui_app.h"
#include "platform/menu.h"

namespace menu_picture_test {

VzMenuItem Item(int id, std::u16string text, bool checked = false, bool disabled = false) {
    // Fields not set here or in the separator keep the defaults of the item type.
    VzMenuItem item;
    item.id = id;
    item.text = std::move(text);
    item.checked = checked;
    item.disabled = disabled;
    return item;
}

VzMenuItem Separator() {
    VzMenuItem item;
    item.separator = true;
    return item;
}

TEST(MenuPicture, GrowsWithItsItemsAndRefusesAnEmptyMenu) {
    ASSERT_TRUE(EnsureGuiApplication());
    // The odd little size serves as a mark: it must survive the refusal and be replaced by the
    // first successful grab.
    VzBitmap picture(3, 3);
    EXPECT_FALSE(GrabPopupMenu({}, picture));
    EXPECT_EQ(picture.Width(), 3);  // left as it was

    std::vector<VzMenuItem> items{Item(1, u"Zoom Extents"), Item(2, u"Zoom Previous", false, true), Separator(),
                                  Item(3, u"Zoom x10", true)};
    ASSERT_TRUE(GrabPopupMenu(items, picture));
    // The size is saved now because the second grab writes into the same picture.
    const int shortHeight = picture.Height(), shortWidth = picture.Width();
    // A loose lower bound that does not depend on the font: ten pixels for each of the three
    // texts, with the separator left out.
    EXPECT_GT(shortHeight, 3 * 10);
    EXPECT_GT(shortWidth, 60);
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        picture.SavePng(FromUtf8(std::string(dir) + "/popup_menu.png"));

    // One added item tests both directions, as it brings another row and the longest text.
    items.push_back(Item(4, u"A much longer item that needs a wider menu than the others"));
    ASSERT_TRUE(GrabPopupMenu(items, picture));
    EXPECT_GT(picture.Height(), shortHeight);
    EXPECT_GT(picture.Width(), shortWidth);
    // Not all one colour: the texts are drawn.
    const COLORREF first = picture.PixelColor(picture.Width() / 2, 0);
    int differing = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            differing += picture.PixelColor(x, y) != first;
    // The reference colour comes from the middle of the top edge, and each pixel unlike it adds
    // one.
    EXPECT_GT(differing, 100);
}

}  // namespace menu_picture_test
