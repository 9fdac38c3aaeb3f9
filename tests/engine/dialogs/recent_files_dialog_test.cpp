// The Recent Files List dialog: choosing a file, the details of the selected one, purging missing files
// and files of types not accepted, the empty list.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <regex>

#include "dialog_test_support.h"
#include "dialogs/recent_files_dialog.h"
#include "service/recent_files.h"

namespace {

namespace fs = std::filesystem;

// Item ids inside the dialog, used to read its controls from outside; they have to match the ids
// the dialog gives its controls.
constexpr int kFileList = 101;
constexpr int kFullName = 104;
constexpr int kSizeValue = 106;
constexpr int kModifiedValue = 108;
constexpr int kOpenedValue = 110;

// A 24-bit BMP file image of the preview's size: a blue frame around a white field.
std::string FramedPicture() {
    // BMP rows are padded to a multiple of four bytes: 246 * 3 = 738, so each row takes 740 and
    // the whole image 54 + 740 * 190 = 140654 bytes.
    const uint32_t w = 246, h = 190, stride = (w * 3 + 3) / 4 * 4;
    std::string bmp(54 + stride * h, '\0');
    // Copies the value byte by byte because offsets such as 2 and 10 aren't aligned for a
    // uint32_t. The format is little-endian, so this relies on a little-endian host.
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bmp[at], &v, 4); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    // The pixels start right after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    // Planes and bits per pixel are 16-bit fields; setting the low byte is enough because the
    // string starts out zero-filled.
    bmp[26] = 1;
    bmp[28] = 24;
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            // Four pixels on each side: columns 0 to 3 and 242 to 245, rows 0 to 3 and 186 to 189.
            // The picture is symmetric, so BMP's bottom-up row order makes no difference.
            const bool frame = x < 4 || y < 4 || x >= w - 4 || y >= h - 4;
            char* px = &bmp[54 + y * stride + x * 3];
            // Bytes run blue, green, red. Blue is full in both colours, so green and red alone
            // decide between blue and white.
            px[0] = '\xff';  // blue
            px[1] = px[2] = frame ? '\0' : '\xff';
        }
    }
    return bmp;
}

// Gives each test an empty folder of its own and a list that accepts only the vzd extension. Tests
// fill the list with Add, queue what should happen in the dialog, and only then call MruDialog.
class RecentFilesDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder;
        // a leftover folder with the same id is cleared before use.
        dir = fs::temp_directory_path() / ("vz_mru_dialog_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        MruEnableFileExt(list, u"vzd");
    }
    void TearDown() override {
        list.Reset();
        fs::remove_all(dir);
        DialogTest::TearDown();
    }
    // Adds a file to the list (the last added comes first), made on disk with `bytes` bytes unless missing.
    std::u16string Add(const std::string& name, int bytes = -1) {
        const fs::path p = dir / name;
        // With the default of -1 no file is written, while 0 would make an empty file that does
        // exist.
        if (bytes >= 0)
            std::ofstream(p, std::ios::binary) << std::string(static_cast<size_t>(bytes), 'x');
        const std::u16string path = FromUtf8(p.string());
        // The flag is set by hand to agree with what was just done on disk. The returned path is
        // the one to compare with the dialog's choice.
        MruAddFileItem(list, path, 0)->exists = bytes >= 0;
        return path;
    }
    static int Entries(HWND dialog) {
        return static_cast<int>(SendDlgItemMessage(dialog, kFileList, LB_GETCOUNT, 0, 0));
    }
    static std::u16string Entry(HWND dialog, int index) {
        // LB_GETTEXT is given no buffer size, so entry names must stay below 300 characters
        // including the terminator.
        char16_t text[300] = {};
        SendDlgItemMessage(dialog, kFileList, LB_GETTEXT, index, reinterpret_cast<intptr_t>(text));
        return text;
    }

    fs::path dir;
    VzMruList list;
    // Starts non-empty so that a test expecting an empty string proves that MruDialog cleared it.
    std::u16string chosen = u"old";
};

TEST_F(RecentFilesDialogTest, AnEmptyListShowsAMessageAndOpensNothing) {
    VzModal seen;
    // Queued beforehand because MruDialog returns only after the box has been answered; `seen` is
    // read afterwards.
    ExpectMessageBox(IDOK, &seen);
    EXPECT_EQ(MruDialog(list, nullptr, chosen), 0);
    EXPECT_EQ(chosen, u"");
    EXPECT_EQ(seen.text, u"MRU files list is empty");
    EXPECT_EQ(seen.caption, u"MRU Files");
    EXPECT_EQ(seen.type & MB_ICONMASK, MB_ICONERROR);
}

TEST_F(RecentFilesDialogTest, AcceptingAtOnceGivesTheNewestFileWithItsDetailsShown) {
    Add("older plan.vzd", 100);
    // Added last, so it is entry 0. 2048 / 1024 gives the "2.0 Kb" expected below, and the older
    // file's 100 / 1024 = 0.098 rounds to "0.1 Kb".
    const std::u16string newest = Add("Grundriß neu.vzd", 2048);
    const std::string picture = FramedPicture();
    ASSERT_EQ(MruSetImage(list, newest, picture.data(), picture.size()), 1);
    // The lambda runs while MruDialog is showing the dialog, and IDOK then ends it. It captures by
    // reference, so the locals it uses must live until that call returns. A failing ASSERT leaves
    // only the lambda, not the test.
    ExpectDialogEnded(kRecentFilesDialogId, [&](HWND dialog) {
        SaveDialogPicture(dialog, "recent_files_dialog");
        ExpectCentredOn(dialog, ScreenRect());
        EXPECT_EQ(GetWindowText(dialog), u"Recent Files List");
        ASSERT_EQ(Entries(dialog), 2);
        EXPECT_EQ(Entry(dialog, 0), u"Grundriß neu.vzd");
        EXPECT_EQ(Entry(dialog, 1), u"older plan.vzd");
        EXPECT_EQ(GetDlgItemText(dialog, kFullName), newest);
        EXPECT_EQ(GetDlgItemText(dialog, kSizeValue), u"2.0 Kb");
        // Only the shape is checked, since the times differ from run to run.
        const std::regex stamp("\\d\\d/\\d\\d/\\d{4}  \\d\\d:\\d\\d");
        EXPECT_TRUE(std::regex_match(ToUtf8(GetDlgItemText(dialog, kModifiedValue)), stamp));
        EXPECT_TRUE(std::regex_match(ToUtf8(GetDlgItemText(dialog, kOpenedValue)), stamp));
        ASSERT_TRUE(TestSelect(dialog, kFileList, 1));
        EXPECT_EQ(GetDlgItemText(dialog, kSizeValue), u"0.1 Kb");
        // Back to the newest entry, as the closing IDOK returns whichever is selected.
        ASSERT_TRUE(TestSelect(dialog, kFileList, 0));
    }, IDOK);
    EXPECT_EQ(MruDialog(list, nullptr, chosen), 1);
    EXPECT_EQ(chosen, newest);
}

TEST_F(RecentFilesDialogTest, CancelAndTheCloseBoxChooseNothing) {
    Add("a.vzd", 10);
    MruAddFile(list, u"plain.vzd", 0);  // a name without a folder is shown whole
    for (const int end : {IDCANCEL, 0}) {
        ExpectDialogEnded(kRecentFilesDialogId, [](HWND dialog) { EXPECT_EQ(Entry(dialog, 0), u"plain.vzd"); }, end);
        EXPECT_EQ(MruDialog(list, nullptr, chosen), 0);
        EXPECT_EQ(chosen, u"");
    }
}

TEST_F(RecentFilesDialogTest, ChoosingAMissingFileOffersToPurgeEveryMissingOne) {
    // The newest comes first, so the entries are unsupported.txt, gone 2, gone 1 and here.vzd, at
    // 0 to 3.
    const std::u16string here = Add("here.vzd", 10);
    Add("gone 1.vzd");
    Add("gone 2.vzd");
    Add("unsupported.txt", 10);
    ExpectDialogEnded(kRecentFilesDialogId, [&](HWND dialog) {
        ASSERT_EQ(Entries(dialog), 4);
        EXPECT_EQ(Entry(dialog, 1), u"gone 2.vzd");
        EXPECT_EQ(GetDlgItemText(dialog, kSizeValue), u"0.0 Kb");  // unsupported.txt, which exists
        ASSERT_TRUE(TestSelect(dialog, kFileList, 1));
        EXPECT_EQ(GetDlgItemText(dialog, kSizeValue), u" ");
        EXPECT_EQ(GetDlgItemText(dialog, kModifiedValue), u" ");

        // No keeps everything; Yes removes both missing files and says how many.
        VzModal question, report;
        ExpectMessageBox(IDNO, &question);
        ASSERT_TRUE(TestDoubleClick(dialog, kFileList, 1));
        EXPECT_EQ(question.text, u"File do not exist.\nDo you want to remove all non-existent files\nfrom the list?");
        EXPECT_EQ(question.type & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(Entries(dialog), 4);
        // Answers are used in the order they are queued: first the question, then the report. Both
        // must be queued before the double click that brings them up.
        ExpectMessageBox(IDYES);
        ExpectMessageBox(IDOK, &report);
        ASSERT_TRUE(TestDoubleClick(dialog, kFileList, 1));
        EXPECT_EQ(report.text, u"2 records have been removed");
        EXPECT_EQ(report.type & MB_ICONMASK, MB_ICONINFORMATION);
        EXPECT_TRUE(IsDialogRunning(dialog));
        ASSERT_EQ(Entries(dialog), 2);
        EXPECT_EQ(Entry(dialog, 0), u"unsupported.txt");

        // The first entry is selected again: a type that is not accepted.
        ExpectMessageBox(IDYES, &question);
        ExpectMessageBox(IDOK, &report);
        ASSERT_TRUE(TestClick(dialog, IDOK));
        // Compares just the first sentence, which is 21 characters long.
        EXPECT_EQ(question.text.substr(0, 21), u"Unsupported filetype.");
        EXPECT_EQ(report.text, u"1 records have been removed");
        ASSERT_EQ(Entries(dialog), 1);
        EXPECT_EQ(GetDlgItemText(dialog, kFullName), here);
    }, IDOK);
    EXPECT_EQ(MruDialog(list, nullptr, chosen), 1);
    EXPECT_EQ(chosen, here);
    // The purge has to change the list itself, not only the rows in the dialog.
    EXPECT_EQ(list.items.Count(), 1u);
}

// Each entry's colours tell whether its file can be opened from the list: one entry of each kind, each
// selected in turn, read back from a picture of the list.
TEST_F(RecentFilesDialogTest, EntriesShowInTheirColoursWhetherTheirFileCanBeOpened) {
    // Added in reverse, so that the list shows plan, notes, gone: the order of `kinds`, which is
    // indexed by entry below.
    Add("gone.vzd");
    Add("notes.txt", 10);
    const std::u16string plan = Add("plan.vzd", 10);
    const std::string picture = FramedPicture();
    ASSERT_EQ(MruSetImage(list, plan, picture.data(), picture.size()), 1);
    struct Kind {
        const char16_t* name;
        COLORREF text;                                 // not selected, on white
        COLORREF selectedBackground, selectedText;
    };
    const Kind kinds[] = {
        {u"plan.vzd", RGB(0, 0, 0), RGB(51, 153, 255), RGB(255, 255, 255)},
        {u"notes.txt", RGB(255, 200, 200), RGB(255, 100, 100), RGB(200, 200, 200)},
        {u"gone.vzd", RGB(180, 180, 180), RGB(255, 100, 100), RGB(200, 200, 200)},
    };
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    ExpectDialogEnded(kRecentFilesDialogId, [&](HWND dialog) {
        HWND fileList = GetDlgItem(dialog, kFileList);
        // The dotted frame checked below belongs to the focused entry, so the list needs the focus
        // before its picture is taken.
        SetFocus(fileList);
        ProcessPendingEvents();
        SaveDialogPicture(dialog, "recent_files_dialog_kinds");
        ASSERT_EQ(Entries(dialog), 3);
        for (int selected = 0; selected < 3; ++selected) {
            ASSERT_TRUE(TestSelect(dialog, kFileList, selected));
            // Lets the repaint caused by the new selection happen before the window is grabbed.
            ProcessPendingEvents();
            VzBitmap shown;
            ASSERT_TRUE(GrabWindow(fileList, shown));
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(testing::Message() << "entry " << i << ", entry " << selected << " selected");
                EXPECT_EQ(Entry(dialog, i), kinds[i].name);
                VzRect r{};
                ASSERT_EQ(SendDlgItemMessage(dialog, kFileList, LB_GETITEMRECT, i, reinterpret_cast<intptr_t>(&r)), 1);
                const bool isSelected = i == selected;
                const COLORREF background = isSelected ? kinds[i].selectedBackground : kWhite;
                const COLORREF text = isSelected ? kinds[i].selectedText : kinds[i].text;
                // Sampled near the right edge at mid-height, clear of these short names.
                EXPECT_EQ(shown.PixelColor(r.right - 4, r.top + r.Height() / 2), background);
                // The name in its colour, five pixels in from the entry's left and inside the entry.
                int textPixels = 0, leftOfText = 0;
                // Counts exact matches of the text colour, leaving out the outermost columns,
                // where the focus frame runs. Matches in the first five columns are counted apart
                // and must be zero.
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left + 1; x < r.right - 1; ++x)
                        if (shown.PixelColor(x, y) == text)
                            (x < r.left + 5 ? leftOfText : textPixels) += 1;
                EXPECT_GT(textPixels, 20);
                EXPECT_EQ(leftOfText, 0);
                // The focused (selected) entry is framed by inverted dots.
                const COLORREF corner = shown.PixelColor(r.left, r.top);
                // Inverting flips the three colour bytes and the mask keeps the top byte zero:
                // RGB(51, 153, 255) becomes RGB(204, 102, 0).
                EXPECT_EQ(corner, isSelected ? (~background & 0xFFFFFFu) : background);
            }
        }
    }, IDCANCEL);
    EXPECT_EQ(MruDialog(list, nullptr, chosen), 0);
}

TEST_F(RecentFilesDialogTest, WhenEveryEntryIsRemovedAcceptDoesNothing) {
    Add("gone.vzd");
    ExpectDialogEnded(kRecentFilesDialogId, [&](HWND dialog) {
        // Accepting the missing file leads to the purge question and its report instead of closing
        // the dialog.
        ExpectMessageBox(IDYES);
        ExpectMessageBox(IDOK);
        ASSERT_TRUE(TestClick(dialog, IDOK));
        EXPECT_EQ(Entries(dialog), 0);
        EXPECT_EQ(GetDlgItemText(dialog, kFullName), u"***");
        // No message box is queued for this click, as there is no entry left to open or to ask
        // about. Cancel then ends the dialog.
        ASSERT_TRUE(TestClick(dialog, IDOK));  // no message, the dialog stays
        EXPECT_TRUE(IsDialogRunning(dialog));
    }, IDCANCEL);
    EXPECT_EQ(MruDialog(list, nullptr, chosen), 0);
    EXPECT_TRUE(list.items.IsEmpty());
}

}  // namespace
