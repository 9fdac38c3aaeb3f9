// The toolkit's printer setup dialog that "Change..." of the Print dialog opens speaks French, also in a
// host that did not install the toolkit's French catalogue itself: no English title, button or label.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/utf_convert.h"
#include "platform/gui_app.h"
#include "platform/printer.h"

namespace {

TEST(PrinterSetupFrenchTest, TheSetupDialogHasNoEnglishText) {
    ASSERT_TRUE(EnsureGuiApplication());
    std::string picture;
    if (const char* dir = std::getenv("VZ_SCREENSHOT_DIR"))
        picture = std::string(dir) + "/french_printer_setup.png";
    const std::vector<std::u16string> texts = TestPrinterSetupDialogTexts(picture);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), u"Imprimer");
    // Words of the dialog's English texts; none may be left ("Options" is French too).
    const std::vector<std::u16string> english = {u"Printer", u"Print", u"Properties", u"Cancel",
                                                 u"Copies", u"Pages", u"Duplex", u"Long side", u"Short side",
                                                 u"Location", u"Type:", u"Output file", u"Page"};
    for (const std::u16string& text : texts)
        for (const std::u16string& word : english)
            EXPECT_EQ(text.find(word), std::u16string::npos) << ToUtf8(text);
}

}  // namespace
