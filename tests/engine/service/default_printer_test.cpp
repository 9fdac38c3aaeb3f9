// The default-printer query of the engine start: answered by the hook the printing layer registers, and
// "no printer" without one.

#include <gtest/gtest.h>

#include "service/default_printer.h"

namespace default_printer_test {

bool g_answer = false;
bool Answer() { return g_answer; }

TEST(DefaultPrinterQuery, AnswersThroughTheRegisteredHookAndNoPrinterWithout) {
    SetDefaultPrinterQuery(nullptr);
    EXPECT_FALSE(QueryDefaultPrinter());
    SetDefaultPrinterQuery(Answer);
    for (const bool answer : {true, false}) {
        g_answer = answer;
        EXPECT_EQ(QueryDefaultPrinter(), answer);
    }
    SetDefaultPrinterQuery(nullptr);
}

}  // namespace default_printer_test
