// The clipboard: named formats round trip, text, pictures.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/gui_app.h"

namespace {

// The tests need the GUI application to exist first. A fatal failure in SetUp keeps the test body
// from running without it.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(EnsureGuiApplication()); }
};

TEST_F(ClipboardTest, NamedFormatsHaveOneNumberPerNameRegardlessOfCase) {
    const uint32_t a = RegisterClipboardFormat(u"Vizenta Entities");
    // Registered formats are numbered from 0xC000 upwards, which keeps them apart from predefined
    // ones such as CF_DIB.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(u"VIZENTA entities"), a);
    const uint32_t b = RegisterClipboardFormat(u"Vizenta Block");
    EXPECT_NE(a, b);
    EXPECT_GE(b, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat(u""), 0u);
    // The name comes back in its first spelling, although it was registered again in other
    // capitals.
    EXPECT_EQ(ClipboardFormatName(a), u"Vizenta Entities");
    EXPECT_EQ(ClipboardFormatName(12345), u"");
}

TEST_F(ClipboardTest, ANamedFormatAndTextRoundTripTogether) {
    const uint32_t format = RegisterClipboardFormat(u"Vizenta Entities");
    const uint32_t other = RegisterClipboardFormat(u"Vizenta Other");
    std::vector<uint8_t> bytes = {0, 1, 2, 250, 255, 0, 7};
    const std::u16string text = u"ligne \u00e9t\u00e9";
    // Two bytes for each UTF-16 unit and no closing zero: the nine units here make 18 bytes.
    std::vector<uint8_t> textBytes(text.size() * 2);
    std::memcpy(textBytes.data(), text.data(), textBytes.size());
    // Both formats go in with one call, because a second call would replace what the first one put
    // there.
    ASSERT_TRUE(SetClipboardData({{format, bytes}, {CF_UNICODETEXT, textBytes}}));
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(other));
    // The leftover value shows that a successful read replaces the vector's content; the later
    // failed read has to clear it.
    std::vector<uint8_t> out = {9};
    ASSERT_TRUE(GetClipboardData(format, out));
    EXPECT_EQ(out, bytes);
    EXPECT_FALSE(GetClipboardData(other, out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(GetClipboardText(), text);
    // A new content replaces the old one whole.
    ASSERT_TRUE(SetClipboardText(u"only text"));
    EXPECT_FALSE(IsClipboardFormatAvailable(format));
    EXPECT_EQ(GetClipboardText(), u"only text");
    std::vector<uint8_t> ansi;
    // Only Unicode text was set, yet the narrow form can be read too, and without a closing zero.
    ASSERT_TRUE(GetClipboardData(CF_TEXT, ansi));
    EXPECT_EQ(std::string(ansi.begin(), ansi.end()), "only text");
    // Numbers nobody registered are refused.
    EXPECT_FALSE(SetClipboardData({{0xBEEF, bytes}}));
    // The refused call must leave the previous content in place, not an emptied clipboard.
    EXPECT_EQ(GetClipboardText(), u"only text");
}

TEST_F(ClipboardTest, PicturesRoundTripAndGiveADib) {
    VzBitmap picture(3, 2, 0xFF102030u);
    picture.SetPixelColor(2, 1, RGB(255, 0, 0));
    ASSERT_TRUE(SetClipboardBitmap(picture));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    VzBitmap back;
    ASSERT_TRUE(GetClipboardBitmap(back));
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    EXPECT_EQ(back.PixelColor(2, 1), RGB(255, 0, 0));
    EXPECT_EQ(back.Pixel(0, 0), 0xFF102030u);
    std::vector<uint8_t> dib;
    ASSERT_TRUE(GetClipboardData(CF_DIB, dib));
    // A 40-byte header and six pixels of four bytes make 64 bytes, with no palette between. The
    // red pixel is the third of the first stored row, so it starts at 40 + 8 and its red byte is
    // two further on.
    ASSERT_EQ(dib.size(), 40u + 3 * 2 * 4);
    EXPECT_EQ(dib[0], 40);   // header size
    EXPECT_EQ(dib[4], 3);    // width
    EXPECT_EQ(dib[8], 2);    // height: positive, rows bottom-up
    EXPECT_EQ(dib[14], 32);  // bits a pixel
    // The bottom row comes first: its last pixel is the red one (blue, green, red, alpha bytes).
    EXPECT_EQ(dib[40 + 8 + 2], 255);
    EXPECT_EQ(dib[40 + 8 + 0], 0);
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    // With nothing on the clipboard, asking for a picture fails.
    EXPECT_FALSE(GetClipboardBitmap(back));
}

}  // namespace
