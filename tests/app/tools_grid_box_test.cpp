// Row deletion in a string grid, and the information and yes/no boxes: answered through the replaceable
// handler, and the standard boxes themselves shown offscreen and answered by pressing their buttons.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <vector>

#include "tools_fixture.h"
#include "base/tools.h"

namespace tools_grid_box_test {

// A cell that holds no item reads as an empty string, so an expectation of "" accepts both a
// missing item and an item with blank text.
QStringList RowTexts(const QTableWidget& grid, int row) {
    QStringList texts;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QTableWidgetItem* item = grid.item(row, c);
        texts << (item ? item->text() : QString());
    }
    return texts;
}

// A grid of rows x 2 cells reading "r<row>c<column>".
void Fill(QTableWidget& grid, int rows) {
    // The size comes before the items, because setItem only places an item in a cell that exists.
    // The table owns the items it is given, so nothing here deletes them.
    grid.setRowCount(rows);
    grid.setColumnCount(2);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 2; ++c)
            grid.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
}

class ToolsGridTest : public ::testing::Test {
protected:
    // Qt needs a QApplication before the first widget is constructed, and every test of this suite
    // builds a QTableWidget.
    static void SetUpTestSuite() { tools_fixture::EnsureOffscreenApplication(); }
};

// A successful deletion returns the index it was given. With five rows and row 2 deleted, the
// texts of rows 3 and 4 are written into rows 2 and 3, then the count falls to 4.
TEST_F(ToolsGridTest, DeletingARowMovesTheRowsBelowUpAndDropsTheLastOneAboveTwoRows) {
    QTableWidget grid;
    Fill(grid, 5);
    // Data attached to a cell stays with the cell; only the texts move.
    grid.item(2, 0)->setData(Qt::UserRole, 42);
    EXPECT_EQ(QrnGridSupprimeRow(&grid, 2), 2);
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(RowTexts(grid, 0), QStringList({"r0c0", "r0c1"}));
    EXPECT_EQ(RowTexts(grid, 1), QStringList({"r1c0", "r1c1"}));
    EXPECT_EQ(RowTexts(grid, 2), QStringList({"r3c0", "r3c1"}));
    EXPECT_EQ(RowTexts(grid, 3), QStringList({"r4c0", "r4c1"}));
    EXPECT_EQ(grid.item(2, 0)->data(Qt::UserRole).toInt(), 42);

    // Four rows are left, so index 3 has nothing below it to move up: the row is simply dropped,
    // and the former r3 texts become the last row.
    EXPECT_EQ(QrnGridSupprimeRow(&grid, 3), 3);  // the last row
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(RowTexts(grid, 2), QStringList({"r3c0", "r3c1"}));
}

// With two rows the count stays at 2 and the last row is blanked instead of removed. The second
// call copies the already blank row 1 over row 0, which leaves both rows empty.
TEST_F(ToolsGridTest, AGridOfTwoRowsKeepsItsRowsAndEmptiesTheLast) {
    QTableWidget grid;
    Fill(grid, 2);
    EXPECT_EQ(QrnGridSupprimeRow(&grid, 1), 1);
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(RowTexts(grid, 0), QStringList({"r0c0", "r0c1"}));
    EXPECT_EQ(RowTexts(grid, 1), QStringList({"", ""}));

    EXPECT_EQ(QrnGridSupprimeRow(&grid, 0), 0);
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(RowTexts(grid, 0), QStringList({"", ""}));
}

// A refusal returns -1. With three rows, 3 is the first index past the end; a null grid and a grid
// without rows are refused in the same way.
TEST_F(ToolsGridTest, ARowOutsideTheGridChangesNothing) {
    QTableWidget grid;
    Fill(grid, 3);
    for (int row : {3, 4, -1, -100}) {
        EXPECT_EQ(QrnGridSupprimeRow(&grid, row), -1) << row;
        EXPECT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(RowTexts(grid, 2), QStringList({"r2c0", "r2c1"}));
    }
    EXPECT_EQ(QrnGridSupprimeRow(nullptr, 0), -1);
    QTableWidget empty;
    EXPECT_EQ(QrnGridSupprimeRow(&empty, 0), -1);
}

// Only "a" at (0,0) and "c" at (2,1) have items. Deleting row 0 must therefore overwrite "a" with
// the nothing of row 1, and create a text where row 1 had no item to receive "c".
TEST_F(ToolsGridTest, CellsWithoutItemsMoveAsEmptyTexts) {
    QTableWidget grid(4, 2);
    grid.setItem(0, 0, new QTableWidgetItem("a"));
    grid.setItem(2, 1, new QTableWidgetItem("c"));
    EXPECT_EQ(QrnGridSupprimeRow(&grid, 0), 0);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(RowTexts(grid, 0), QStringList({"", ""}));
    EXPECT_EQ(RowTexts(grid, 1), QStringList({"", "c"}));
    EXPECT_EQ(RowTexts(grid, 2), QStringList({"", ""}));
}

// Among these cases only mrNone gives -1, the code for no answer. Even a raw -1 gives 0, as do the
// other numbers without a name here, 15 and 1000.
TEST(ToolsBoxTest, ReponseMapsEveryModalResult) {
    const std::vector<std::pair<int, int>> cases = {
        {mrNone, -1}, {mrOk, 1},     {mrCancel, 0},   {mrAbort, 0},    {mrRetry, 3},      {mrIgnore, 4},
        {mrYes, 1},   {mrNo, 2},     {mrClose, 0},    {mrHelp, 0},     {mrTryAgain, 0},   {mrContinue, 0},
        {mrAll, 0},   {mrNoToAll, 20}, {mrYesToAll, 10}, {15, 0},      {-1, 0},           {1000, 0},
    };
    for (const auto& [result, code] : cases)
        EXPECT_EQ(Reponse(result), code) << result;
}

// Installs a handler that records the boxes asked for and answers with the given results in turn.
class ScriptedBoxes {
public:
    explicit ScriptedBoxes(std::vector<int> answers) : answers_(std::move(answers)) {
        // The handler captures this, so the object has to stay alive and in place while the
        // handler is installed. The handler that was there before is kept for the destructor.
        previous_ = SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
            kinds.push_back(kind);
            texts.push_back(text);
            // Once the answers are used up, further boxes get mrNone instead of reading past the
            // end of the list.
            return next_ < answers_.size() ? answers_[next_++] : mrNone;
        });
    }
    // Objects of this class can be nested as long as they are destroyed in reverse order, since
    // each puts back the handler it found.
    ~ScriptedBoxes() { SetMessageBoxHandler(previous_); }

    std::vector<MessageKind> kinds;
    QStringList texts;

private:
    std::vector<int> answers_;
    size_t next_ = 0;
    MessageBoxHandler previous_;
};

// The first three answers come back as 1, 2 and -1 through Reponse's codes. The fourth is consumed
// by Info, and the count of four shows that each call asked exactly once.
TEST(ToolsBoxTest, OuiNonAndInfoGoThroughTheInstalledHandler) {
    ScriptedBoxes boxes({mrYes, mrNo, mrNone, mrOk});
    EXPECT_EQ(OuiNon("Supprimer la mesure ?"), 1);
    EXPECT_EQ(OuiNon("Supprimer la mesure ?"), 2);
    EXPECT_EQ(OuiNon("Fermer ?"), -1);
    Info("Calcul terminé", "Titre");
    ASSERT_EQ(boxes.kinds.size(), 4u);
    EXPECT_EQ(boxes.kinds[0], MessageKind::Confirmation);
    EXPECT_EQ(boxes.kinds[3], MessageKind::Information);
    EXPECT_EQ(boxes.texts[3], "Calcul terminé");  // the title is not shown
}

TEST(ToolsBoxTest, InfoRunsThePendingEventsBeforeItsBox) {
    tools_fixture::EnsureOffscreenApplication();
    bool ran = false;
    bool ranBeforeBox = false;
    // A queued call runs only when events are processed, so ran stays false until something inside
    // Info does so. The lambda refers to locals and has to run before the test returns.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
    const MessageBoxHandler previous = SetMessageBoxHandler([&](MessageKind, const QString&) {
        // The flag is copied at the moment the box is asked for; looking at ran after Info
        // returned would not tell whether the events came before or after the box.
        ranBeforeBox = ran;
        return mrOk;
    });
    Info("Prêt");
    SetMessageBoxHandler(previous);
    EXPECT_TRUE(ranBeforeBox);
}

TEST(ToolsBoxTest, WithoutAnApplicationTheStandardBoxAnswersNothing) {
    // Another test of the same program may already have created the application, and the case can
    // then no longer be set up.
    if (QCoreApplication::instance())
        GTEST_SKIP() << "an application exists in this process";
    EXPECT_EQ(ShowStandardMessageBox(MessageKind::Confirmation, "?"), mrNone);
    EXPECT_EQ(OuiNon("?"), -1);
}

// Presses the button of the given role in the next message box that opens, and records its caption, text
// and buttons.
struct BoxPresser {
    explicit BoxPresser(QMessageBox::StandardButton button) : press(button) {}

    QMessageBox::StandardButton press;
    QString title, text;
    QList<QMessageBox::StandardButton> buttons;
    QStringList buttonTexts;
    bool seen = false;
    QString picture;  // the file the box was saved to, when VZ_SCREENSHOT_DIR is set

    // Call this before the box is opened: a modal box blocks its caller, and the timer fires
    // inside the box's own event loop. The presser has to outlive the box, as the timers capture
    // this.
    void Arm() {
        QTimer::singleShot(0, [this] { Poll(); });
    }
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // No modal box is up yet, so it looks again in 10 ms.
        if (box == nullptr) {
            QTimer::singleShot(10, [this] { Poll(); });
            return;
        }
        seen = true;
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* b : box->buttons()) {
            buttons << box->standardButton(b);
            buttonTexts << b->text();
        }
        const QString dir = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            picture = dir + "/tools_box_" + box->windowTitle() + ".png";
            box->grab().save(picture);
        }
        // The click comes last because it closes the box and lets the blocked call return. The
        // button has to be one the box offers, otherwise button() returns null.
        box->button(press)->click();
    }
};

TEST(ToolsBoxTest, TheStandardBoxesShowTheTextAndAnswerTheButtonPressed) {
    tools_fixture::EnsureOffscreenApplication();
    // An empty handler sends the calls to the real QMessageBox.
    SetMessageBoxHandler({});
    const std::vector<std::pair<QMessageBox::StandardButton, int>> cases = {
        {QMessageBox::Yes, 1}, {QMessageBox::No, 2}};
    for (const auto& [button, code] : cases) {
        // A fresh presser for each case, since Poll appends to its lists of buttons.
        BoxPresser presser(button);
        presser.Arm();
        EXPECT_EQ(OuiNon("Enregistrer les modifications ?"), code);
        ASSERT_TRUE(presser.seen);
        EXPECT_EQ(presser.title, "Confirmation");
        EXPECT_EQ(presser.text, "Enregistrer les modifications ?");
        EXPECT_EQ(presser.buttons.size(), 2);
        EXPECT_TRUE(presser.buttons.contains(QMessageBox::Yes));
        EXPECT_TRUE(presser.buttons.contains(QMessageBox::No));
        EXPECT_TRUE(presser.buttonTexts.contains("&Oui"));
        EXPECT_TRUE(presser.buttonTexts.contains("&Non"));
    }

    BoxPresser ok(QMessageBox::Ok);
    ok.Arm();
    Info("Fichier introuvable", "Erreur");
    ASSERT_TRUE(ok.seen);
    // The caption comes from the kind of box; the "Erreur" passed as title does not appear.
    EXPECT_EQ(ok.title, "Information");
    EXPECT_EQ(ok.text, "Fichier introuvable");
    EXPECT_EQ(ok.buttons, QList<QMessageBox::StandardButton>({QMessageBox::Ok}));
    EXPECT_EQ(ok.buttonTexts, QStringList({"OK"}));
}

}  // namespace tools_grid_box_test
