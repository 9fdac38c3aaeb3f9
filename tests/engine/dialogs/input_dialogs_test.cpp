// The Input box, the Value box, the multi-line text entry and the four-way question.

#include <string>

#include "dialog_test_support.h"
#include "dialogs/input_dialogs.h"

namespace {

// Runs modal dialogs and plays the user against them. Each run is prepared with ExpectDialog,
// whose handler reads captions, texts and position and then has to end the box with a click, key
// or close, because the Run call that follows returns the answer the handler gave. Handlers
// capture locals by reference, so expected rectangles and the text buffer must outlive the Run
// call. The checks on the returned answer and the caller's text come after it.
constexpr int kInputEdit = 102;
constexpr int kInputPrompt = 101;
// Control ids count per dialog: 101 is the edit here but the prompt in the Input box, so an edit
// id has to go with its own dialog.
constexpr int kValueEdit = 101;
constexpr int kTextEntryEdit = 102;
constexpr int kQuestionText = 101;

// ---- Input box -----------------------------------------------------------------------------------------

enum class Answer { Ok, Enter, Cancel, Escape, Close };

// Enter and Escape are sent to the edit, as when the user is typing, so they need editId. The
// button clicks and the close go to the dialog and ignore it.
void AnswerDialog(HWND dialog, Answer answer, int editId) {
    switch (answer) {
    case Answer::Ok: TestClick(dialog, IDOK); break;
    case Answer::Enter: TestKey(GetDlgItem(dialog, editId), VK_RETURN); break;
    case Answer::Cancel: TestClick(dialog, IDCANCEL); break;
    case Answer::Escape: TestKey(GetDlgItem(dialog, editId), VK_ESCAPE); break;
    case Answer::Close: TestClose(dialog); break;
    }
}

struct InputCase {
    Answer answer;
    // Counted in characters with room for the terminator, so at most size - 1 characters come
    // back.
    int size;
    const char16_t* typed;
    bool confirmed;
    // What the caller's text must hold afterwards: the typed text, cut to size, when confirmed,
    // and the untouched "start" when not.
    const char16_t* result;
};

TEST_F(DialogTest, InputBoxGivesTheTypedTextOnlyWhenConfirmed) {
    const InputCase cases[] = {
        {Answer::Ok, 100, u"radius 12", true, u"radius 12"},
        {Answer::Enter, 100, u"12.5", true, u"12.5"},
        {Answer::Ok, 4, u"abcdef", true, u"abc"},  // a buffer of 4 keeps 3 characters
        {Answer::Ok, 100, u"", true, u""},
        {Answer::Cancel, 100, u"typed", false, u"start"},
        {Answer::Escape, 100, u"typed", false, u"start"},
        {Answer::Close, 100, u"typed", false, u"start"},
    };
    for (const InputCase& c : cases) {
        // Set afresh for each case, as a confirmed run overwrites it. With size 4 the edit opens
        // with "sta", since substr(0, 3) cuts it; with size 100 substr stops at the end and the
        // whole "start" is expected.
        std::u16string text = u"start";
        ExpectDialog(kInputDialogId, [&](HWND dialog) {
            EXPECT_EQ(GetWindowText(dialog), u"Offset");
            EXPECT_EQ(GetDlgItemText(dialog, kInputPrompt), u"Distance:");
            // The edit starts with what the caller's buffer holds.
            EXPECT_EQ(GetDlgItemText(dialog, kInputEdit), std::u16string(u"start").substr(0, c.size - 1));
            EXPECT_EQ(GetDlgItemText(dialog, IDOK), u"OK");
            // Typing replaces the text already in the edit: the result is "radius 12", not
            // "startradius 12". The empty string therefore clears the edit, and OK still counts as
            // a confirmation.
            TestType(dialog, kInputEdit, c.typed);
            AnswerDialog(dialog, c.answer, kInputEdit);
        });
        EXPECT_EQ(RunInputDialog(nullptr, VzPoint{-1, -1}, u"Offset", u"Distance:", text, c.size), c.confirmed);
        EXPECT_EQ(text, c.result);
    }
}

TEST_F(DialogTest, InputBoxOpensAtTheParentsPointOrCentredOnIt) {
    TestParentWindow parent(100, 80, 500, 400);
    ASSERT_TRUE(IsWindow(parent.Handle()));
    const VzRect parentRect = WindowRect(parent.Handle());
    // Holds the same 10, 10 that the second run passes as a client point. ClientToScreen rewrites
    // it in place, because the window rectangles it is compared with are in screen coordinates.
    VzPoint client{10, 10};
    ClientToScreen(parent.Handle(), &client);
    std::u16string text;

    ExpectDialog(kInputDialogId, [&](HWND dialog) {
        ExpectCentredOn(dialog, parentRect);
        SaveDialogPicture(dialog, "input_box");
        TestClick(dialog, IDCANCEL);
    });
    // The pair -1, -1 asks for centring on the parent instead of naming a point.
    RunInputDialog(parent.Handle(), VzPoint{-1, -1}, u"Name", u"Layer name:", text, 100);

    ExpectDialog(kInputDialogId, [&](HWND dialog) {
        EXPECT_EQ(WindowRect(dialog).left, client.x);
        EXPECT_EQ(WindowRect(dialog).top, client.y);
        TestClick(dialog, IDCANCEL);
    });
    RunInputDialog(parent.Handle(), VzPoint{10, 10}, u"Name", u"Layer name:", text, 100);

    // One negative coordinate: the point is taken as it is, on the screen.
    ExpectDialog(kInputDialogId, [&](HWND dialog) {
        // Only both coordinates at -1 mean centring. Here x is -1 and y is 20, so the box must
        // open at exactly that screen point, without the parent's offset; a check on x alone would
        // centre it and fail here.
        EXPECT_EQ(WindowRect(dialog).left, -1);
        EXPECT_EQ(WindowRect(dialog).top, 20);
        TestClick(dialog, IDCANCEL);
    });
    RunInputDialog(parent.Handle(), VzPoint{-1, 20}, u"Name", u"Layer name:", text, 100);
}

TEST_F(DialogTest, InputBoxButtonsSpeakTheLanguage) {
    // The entries must be in the table before the box is run, since the handler already expects
    // the buttons to show them.
    EngineLangTable().Set(u"DG_OK", u"Valider");
    EngineLangTable().Set(u"DG_CANCEL", u"Annuler");
    std::u16string text;
    ExpectDialog(kInputDialogId, [&](HWND dialog) {
        EXPECT_EQ(GetDlgItemText(dialog, IDOK), u"Valider");
        EXPECT_EQ(GetDlgItemText(dialog, IDCANCEL), u"Annuler");
        EXPECT_EQ(GetDlgItemText(dialog, 101), u"Hauteur :");  // the caller's prompt stays
        TestClick(dialog, IDCANCEL);
    });
    RunInputDialog(nullptr, VzPoint{-1, -1}, u"Texte", u"Hauteur :", text, 100);
}

// ---- Value box -----------------------------------------------------------------------------------------

TEST_F(DialogTest, ValueBoxStoresOnEnterAndKeepsOnEscape) {
    TestParentWindow parent(50, 60, 400, 300);
    VzPoint at{30, 40};
    ClientToScreen(parent.Handle(), &at);

    // One string goes through all the runs below: "LINE" becomes "CIRCLE", stays so through Escape
    // and Close although "ARC" was typed, and is replaced at the end by the long text.
    std::u16string text = u"LINE";
    ExpectDialog(kValueDialogId, [&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Enter Command");
        EXPECT_EQ(GetDlgItemText(dialog, kValueEdit), u"LINE");
        // The box is given the client point 30, 40 and must open at its screen position, which at
        // holds after ClientToScreen.
        EXPECT_EQ(WindowRect(dialog).left, at.x);
        EXPECT_EQ(WindowRect(dialog).top, at.y);
        SaveDialogPicture(dialog, "value_box");
        TestType(dialog, kValueEdit, u"CIRCLE");
        TestKey(GetDlgItem(dialog, kValueEdit), VK_RETURN);
    });
    EXPECT_TRUE(RunValueDialog(parent.Handle(), VzPoint{30, 40}, u"Enter Command", text));
    EXPECT_EQ(text, u"CIRCLE");

    for (Answer answer : {Answer::Escape, Answer::Close}) {
        ExpectDialog(kValueDialogId, [&](HWND dialog) {
            TestType(dialog, kValueEdit, u"ARC");
            AnswerDialog(dialog, answer, kValueEdit);
        });
        EXPECT_FALSE(RunValueDialog(parent.Handle(), VzPoint{30, 40}, u"Enter Command", text));
        EXPECT_EQ(text, u"CIRCLE");
    }

    ExpectDialog(kValueDialogId, [&](HWND dialog) {
        // RunValueDialog takes no size, so the limit is the box's own: of 300 characters typed,
        // 255 come back, and the run still counts as confirmed.
        TestType(dialog, kValueEdit, std::u16string(300, u'x'));
        TestKey(GetDlgItem(dialog, kValueEdit), VK_RETURN);
    });
    EXPECT_TRUE(RunValueDialog(parent.Handle(), VzPoint{30, 40}, u"Enter Command", text));
    EXPECT_EQ(text, std::u16string(255, u'x'));
}

// ---- text entry ----------------------------------------------------------------------------------------

TEST_F(DialogTest, TextEntryEnterPressesOkUnlessItStartsLines) {
    std::u16string text = u"first";
    ExpectDialog(kTextEntryDialogId, [&](HWND dialog) {
        EXPECT_EQ(GetWindowText(dialog), u"Multiline text");
        EXPECT_EQ(GetDlgItemText(dialog, kTextEntryEdit), u"first");
        TestType(dialog, kTextEntryEdit, u"second");
        TestKey(GetDlgItem(dialog, kTextEntryEdit), VK_RETURN);
    });
    // The last argument decides what Enter does in the edit: false lets it press OK, true makes it
    // start a new line.
    EXPECT_TRUE(RunTextEntryDialog(nullptr, u"Multiline text", text, 100, false));
    EXPECT_EQ(text, u"second");

    ExpectDialog(kTextEntryDialogId, [&](HWND dialog) {
        // Enter comes before the typing on purpose: the box must survive it, and TestType then
        // replaces the line break it left. After that only a click on OK can confirm, as Enter no
        // longer does.
        TestKey(GetDlgItem(dialog, kTextEntryEdit), VK_RETURN);
        EXPECT_TRUE(IsDialogRunning(dialog)) << "Enter starts a line";
        // The edit turns the single \n into CR LF, so the text is "one\r\ntwo", eight characters.
        // Five fit, which cuts it right after the LF and drops "two".
        TestType(dialog, kTextEntryEdit, u"one\ntwo");
        SaveDialogPicture(dialog, "text_entry");
        TestClick(dialog, IDOK);
    });
    // Lines of a multi-line edit end in CR LF; the buffer of 6 keeps five characters.
    EXPECT_TRUE(RunTextEntryDialog(nullptr, u"Multiline text", text, 6, true));
    EXPECT_EQ(text, u"one\r\n");

    // Both runs start from the "one\r\n" left by the confirmed run. The size of 100 leaves room
    // for "dropped", so an unchanged text shows that the answer was refused, not cut.
    for (Answer answer : {Answer::Cancel, Answer::Close}) {
        ExpectDialog(kTextEntryDialogId, [&](HWND dialog) {
            TestType(dialog, kTextEntryEdit, u"dropped");
            AnswerDialog(dialog, answer, kTextEntryEdit);
        });
        EXPECT_FALSE(RunTextEntryDialog(nullptr, u"Multiline text", text, 100, true));
        EXPECT_EQ(text, u"one\r\n");
    }
}

TEST_F(DialogTest, TextEntryButtonsSpeakTheLanguageAndTheBoxKeepsItsPlace) {
    EngineLangTable().Set(u"DG_OK", u"Valider");
    EngineLangTable().Set(u"DG_CANCEL", u"Annuler");
    std::u16string text;
    // Filled by the first handler and read again by the third, so it lives outside both.
    VzRect first;
    ExpectDialog(kTextEntryDialogId, [&](HWND dialog) {
        EXPECT_EQ(GetDlgItemText(dialog, IDOK), u"Valider");
        EXPECT_EQ(GetDlgItemText(dialog, IDCANCEL), u"Annuler");
        first = WindowRect(dialog);
        ExpectCentredOn(dialog, ScreenRect());
        SaveDialogPicture(dialog, "text_entry_fr");
        // Moves the box but keeps its size. The place must be remembered even though the box is
        // then cancelled, and the next run has to open at 25, 35.
        MoveWindow(dialog, 25, 35, first.Width(), first.Height(), true);
        TestClick(dialog, IDCANCEL);
    });
    RunTextEntryDialog(nullptr, u"Texte", text, 100, true);
    ExpectDialog(kTextEntryDialogId, [&](HWND dialog) {
        EXPECT_EQ(WindowRect(dialog).left, 25);
        EXPECT_EQ(WindowRect(dialog).top, 35);
        TestClick(dialog, IDCANCEL);
    });
    RunTextEntryDialog(nullptr, u"Texte", text, 100, true);
    // A reloaded engine has forgotten the place.
    EngineDialogsState().Reset();
    ExpectDialog(kTextEntryDialogId, [&](HWND dialog) {
        // After the reset the box has to open where the first run did, centred on the screen, and
        // no longer at 25.
        EXPECT_EQ(WindowRect(dialog).left, first.left);
        TestClick(dialog, IDCANCEL);
    });
    RunTextEntryDialog(nullptr, u"Texte", text, 100, true);
}

// ---- question ------------------------------------------------------------------------------------------

TEST_F(DialogTest, QuestionAnswersWithTheButtonPressed) {
    // The kAnswer values serve both as button ids to click and as results of RunQuestionDialog.
    // Enter and Escape go to the dialog itself, as there is no edit: Enter gives Yes, Escape gives
    // IDCANCEL, and closing the window is expected as kAnswerClosed.
    struct Case {
        std::function<void(HWND)> act;
        int expected;
    };
    const Case cases[] = {
        {[](HWND d) { TestClick(d, kAnswerYes); }, kAnswerYes},
        {[](HWND d) { TestClick(d, kAnswerYesToAll); }, kAnswerYesToAll},
        {[](HWND d) { TestClick(d, kAnswerNo); }, kAnswerNo},
        {[](HWND d) { TestClick(d, kAnswerNoToAll); }, kAnswerNoToAll},
        {[](HWND d) { TestKey(d, VK_RETURN); }, kAnswerYes},
        {[](HWND d) { TestKey(d, VK_ESCAPE); }, IDCANCEL},
        {[](HWND d) { TestClose(d); }, kAnswerClosed},
    };
    TestParentWindow parent(200, 100, 600, 400);
    // Taken once for all cases, as the parent stays where it is while the question opens and
    // closes over it.
    const VzRect parentRect = WindowRect(parent.Handle());
    for (const Case& c : cases) {
        ExpectDialog(kQuestionDialogId, [&](HWND dialog) {
            EXPECT_EQ(GetWindowText(dialog), u"Blocks");
            EXPECT_EQ(GetDlgItemText(dialog, kQuestionText), u"Block \"door\" exists. Reload it?");
            EXPECT_EQ(GetDlgItemText(dialog, kAnswerYes), u"Yes");
            EXPECT_EQ(GetDlgItemText(dialog, kAnswerYesToAll), u"Yes to All");
            EXPECT_EQ(GetDlgItemText(dialog, kAnswerNo), u"No");
            EXPECT_EQ(GetDlgItemText(dialog, kAnswerNoToAll), u"No to All");
            ExpectCentredOn(dialog, parentRect);
            // Must come last in the handler: it ends the dialog, and the captions and position
            // above can only be read while the box is open.
            c.act(dialog);
        });
        EXPECT_EQ(RunQuestionDialog(parent.Handle(), u"Blocks", u"Block \"door\" exists. Reload it?"), c.expected);
    }
}

TEST_F(DialogTest, QuestionLooksRightInTwoLanguages) {
    ExpectDialog(kQuestionDialogId, [&](HWND dialog) {
        // The English picture has to be taken before the table is filled below, since the entries
        // change the captions of later boxes.
        SaveDialogPicture(dialog, "question");
        TestClick(dialog, kAnswerNo);
    });
    RunQuestionDialog(nullptr, u"Blocks", u"The block \"door\" exists in the drawing already. Reload it?");
    EngineLangTable().Set(u"DG_YES", u"Oui");
    EngineLangTable().Set(u"DG_YESTOALL", u"Oui pour tous");
    EngineLangTable().Set(u"DG_NO", u"Non");
    EngineLangTable().Set(u"DG_NOTOALL", u"Non pour tous");
    ExpectDialog(kQuestionDialogId, [&](HWND dialog) {
        EXPECT_EQ(GetDlgItemText(dialog, kAnswerYesToAll), u"Oui pour tous");
        SaveDialogPicture(dialog, "question_fr");
        TestClick(dialog, kAnswerNo);
    });
    // The escapes spell the French quotation marks and accented letters, so the text does not
    // depend on the encoding of the source file.
    RunQuestionDialog(nullptr, u"Blocs", u"Le bloc \u00ab porte \u00bb existe d\u00e9j\u00e0 dans le dessin. Le recharger ?");
}

}  // namespace
