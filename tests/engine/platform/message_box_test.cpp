// Message boxes: their buttons and answers, Escape and the close box, and the default button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui_support/screenshots.h"
#include "platform/message_box.h"
#include "platform/test_responder.h"
#include "platform/window.h"
#include "window_test_support.h"

namespace {

// Each test queues a script with the test responder, then opens a message box, and the script runs
// against that open box. The script either presses a button or key in it and returns 0, so that
// the press gives the answer, or returns an id that becomes the answer itself. What VzMessageBox
// returns is then compared with the expected id. Queuing comes first, since the call comes back
// only when the box has been answered.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(EnsureGuiApplication()); }
    // Shows a box of the type whose script acts on it; returns the answer.
    int Show(uint32_t type, std::function<intptr_t(HWND box)> act) {
        // The queued script holds its own copy of act and hands it just the box's handle. Whatever
        // act returns goes back to the responder unchanged, so an act that presses a button
        // returns 0.
        VzTestResponder::Expect(VzModalKind::MessageBox, [act](VzModal& modal) { return act(modal.window); });
        return VzMessageBox(nullptr, u"Le dessin a été modifié. Enregistrer les modifications ?", u"Vizenta", type);
    }
};

TEST_F(MessageBoxTest, EveryButtonOfEveryTypeAnswersItsId) {
    const std::vector<std::pair<uint32_t, std::vector<int>>> types = {
        {MB_OK, {IDOK}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO}},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}},
    };
    // Each answer gets a box of its own, because pressing a button closes the box.
    for (const auto& typeAndAnswers : types) {
        const uint32_t type = typeAndAnswers.first;
        const std::vector<int>& answers = typeAndAnswers.second;
        for (int answer : answers) {
            const int got = Show(type | MB_ICONWARNING, [answer](HWND box) {
                EXPECT_TRUE(IsWindowVisible(box));
                EXPECT_EQ(GetWindowText(box), u"Vizenta");
                EXPECT_TRUE(TestClick(box, answer));
                return 0;
            });
            EXPECT_EQ(got, answer) << "type " << type;
        }
        // A button the type does not have cannot be pressed.
        Show(type, [&](HWND box) {
            // MB_OK has a single answer, so IDCANCEL is the missing button tried there. The other
            // types have two or three, some with Cancel among them, so IDHELP is tried instead.
            // The first real button is pressed afterwards to close the box.
            EXPECT_FALSE(TestClick(box, answers.size() == 1 ? IDCANCEL : IDHELP));
            TestClick(box, answers.front());
            return 0;
        });
    }
}

TEST_F(MessageBoxTest, EscapeAndTheCloseBoxAnswerCancelWhereThereIsOneAndOkAlone) {
    struct Case {
        uint32_t type;
        bool close;  // the close box, else Escape
        int expected;  // 0: the box stays open
    };
    const Case cases[] = {
        {MB_OK, false, IDOK},           {MB_OK, true, IDOK},
        {MB_OKCANCEL, false, IDCANCEL}, {MB_OKCANCEL, true, IDCANCEL},
        {MB_YESNOCANCEL, false, IDCANCEL}, {MB_RETRYCANCEL, true, IDCANCEL},
        {MB_YESNO, false, 0},           {MB_YESNO, true, 0},
        {MB_ABORTRETRYIGNORE, false, 0},
    };
    for (const Case& c : cases) {
        const int got = Show(c.type, [&](HWND box) {
            if (c.close)
                TestClose(box);
            else
                TestKey(box, VK_ESCAPE);
            // A box without a Cancel button ignores both Escape and the close box. It has to be
            // seen still open first and then be closed by a real button, or the script would leave
            // it unanswered.
            if (c.expected == 0) {
                EXPECT_TRUE(IsWindowVisible(box)) << "type " << c.type;
                TestClick(box, c.type == MB_YESNO ? IDNO : IDIGNORE);
            }
            return 0;
        });
        // An expected 0 is replaced by the button the script pressed to get out. For example,
        // {MB_YESNO, true, 0} must return IDNO.
        const int expected = c.expected ? c.expected : (c.type == MB_YESNO ? IDNO : IDIGNORE);
        EXPECT_EQ(got, expected) << "type " << c.type << (c.close ? " close box" : " Escape");
    }
}

TEST_F(MessageBoxTest, EnterPressesTheDefaultButton) {
    // MB_DEFBUTTON2 makes the second of Yes, No and Cancel the default, so Enter answers IDNO.
    // Without such a flag, as in the next box, the first button is the default.
    EXPECT_EQ(Show(MB_YESNOCANCEL | MB_DEFBUTTON2, [](HWND box) {
                  TestKey(box, VK_RETURN);
                  return 0;
              }),
              IDNO);
    EXPECT_EQ(Show(MB_OKCANCEL, [](HWND box) {
                  TestKey(box, VK_RETURN);
                  return 0;
              }),
              IDOK);
}

TEST_F(MessageBoxTest, AScriptMayAnswerWithoutPressingAndSeesTheText) {
    VzTestResponder::Expect(VzModalKind::MessageBox, [](VzModal& modal) {
        EXPECT_EQ(modal.text, u"Line one\nLine two");
        EXPECT_EQ(modal.caption, u"Caption");
        EXPECT_EQ(modal.type, MB_YESNO | MB_ICONQUESTION);
        SaveScreenshot(modal.window, "message_box_question");
        // No button is pressed here: the nonzero return value alone closes the box and becomes its
        // answer.
        return IDNO;
    });
    EXPECT_EQ(VzMessageBox(nullptr, u"Line one\nLine two", u"Caption", MB_YESNO | MB_ICONQUESTION), IDNO);
}

TEST_F(MessageBoxTest, AnOwnerWindowHoldsTheBox) {
    HWND host = TestMakeHostWidget(300, 200);
    VzTestResponder::Expect(VzModalKind::MessageBox, [host](VzModal& modal) {
        EXPECT_EQ(GetParent(modal.window), host);
        return IDOK;
    });
    EXPECT_EQ(VzMessageBox(host, u"Done.", u"Vizenta", MB_OK | MB_ICONINFORMATION), IDOK);
    // The host outlives the box, which is already gone once VzMessageBox has returned.
    TestDestroyHostWidget(host);
}

}  // namespace
