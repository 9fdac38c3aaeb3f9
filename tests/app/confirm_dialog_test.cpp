// The confirm dialog that borrows a panel: its size from the panel's, its results, and the panel back in
// its own window with its place, size and layout position after OK, after Cancel and when the dialog is
// destroyed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "cadlink_fixture.h"
#include "ui/confirm_dialog.h"

namespace confirm_dialog_test {

using namespace vzapi;

// Each test builds a dialog around the fixture's panel, ends or destroys it through the buttons,
// an event, close() or scope, then checks where the panel is. The dialogs are driven without a
// modal loop: show() and processEvents() lay them out, and the clicks act at once. SetUp gives the
// panel a place and size that ExpectBackHome compares later, so a test that moves the panel or
// puts it into a layout makes its own checks instead.
class ConfirmDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs the application object before the first widget is built.
        cadlink_fixture::EnsureApplication();
        window = std::make_unique<QWidget>();
        window->resize(600, 400);
        panel = new QWidget(window.get());
        panel->setObjectName(QStringLiteral("panel"));
        panel->setGeometry(12, 34, 400, 200);
        auto* field = new QLineEdit(panel);
        field->setGeometry(10, 10, 200, 24);
        window->show();
        QApplication::processEvents();
    }
    void ExpectBackHome(QWidget* parent) {
        EXPECT_EQ(panel->parentWidget(), parent);
        EXPECT_EQ(panel->geometry(), QRect(12, 34, 400, 200));
        // isHidden() reads the panel's own state, whereas isVisible() would also depend on its
        // parents being shown.
        EXPECT_FALSE(panel->isHidden());
    }
    std::unique_ptr<QWidget> window;
    // Owned by window through Qt's parent link, directly or through a host widget, so it is not
    // deleted here.
    QWidget* panel = nullptr;
};

TEST_F(ConfirmDialogTest, TheDialogTakesThePanelsSizeAndCaption) {
    TFDiagStandard d(window.get(), panel, QStringLiteral("Réglages"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Réglages"));
    EXPECT_EQ(panel->parentWidget(), d.Panel2);
    d.show();
    QApplication::processEvents();
    // The panel's 400 × 200 plus the 35 pixel button strip: 200 + 35 = 235.
    EXPECT_EQ(d.size(), QSize(400, 235));
    EXPECT_EQ(d.Panel1->height(), 35);
    EXPECT_EQ(panel->size(), QSize(400, 200));
    EXPECT_EQ(d.bOk->size(), QSize(75, 24));
    EXPECT_TRUE(d.bOk->isDefault());
    // bAnnule on the left, bOk on the right, both inside the strip.
    EXPECT_LT(d.bAnnule->x(), d.bOk->x());
    EXPECT_TRUE(d.Panel1->rect().contains(d.bOk->geometry()));
    cadlink_fixture::SaveScreenshot(d, QStringLiteral("confirm_dialog"));
    d.bAnnule->click();
}

TEST_F(ConfirmDialogTest, ANarrowPanelGivesTheMinimumWidth) {
    panel->setGeometry(5, 5, 100, 50);
    TFDiagStandard d(window.get(), panel, QStringLiteral("x"));
    d.show();
    QApplication::processEvents();
    // The panel's 100 pixels are below the minimum, so the width is 175; the height still follows
    // the panel, 50 + 35 = 85.
    EXPECT_EQ(d.width(), 175);
    EXPECT_EQ(d.height(), 85);
    d.bOk->click();
}

TEST_F(ConfirmDialogTest, ThePanelGoesBackWhicheverWayTheDialogEnds) {
    struct Case {
        const char* name;
        std::function<void(TFDiagStandard&)> end;
        int result;
    };
    const Case cases[] = {
        {"ok", [](TFDiagStandard& d) { d.bOk->click(); }, 1},
        {"cancel", [](TFDiagStandard& d) { d.bAnnule->click(); }, 2},
        {"escape",
         [](TFDiagStandard& d) {
             // sendEvent delivers at once and does not take ownership, so the event can live on
             // the stack.
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&d, &press);
         },
         2},
        {"close box", [](TFDiagStandard& d) { d.close(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->hide();  // a hidden panel is shown in the dialog and stays visible
        TFDiagStandard d(window.get(), panel, QStringLiteral("x"));
        d.show();
        QApplication::processEvents();
        EXPECT_TRUE(panel->isVisible());
        c.end(d);
        EXPECT_EQ(d.result(), c.result);
        EXPECT_FALSE(d.isVisible());
        // Checked while d still exists: ending the dialog gives the panel back, without waiting
        // for its destructor.
        ExpectBackHome(window.get());
    }
}

TEST_F(ConfirmDialogTest, ThePanelGoesBackIntoItsLayoutPosition) {
    auto* host = new QWidget(window.get());
    auto* column = new QVBoxLayout(host);
    auto* top = new QPushButton(QStringLiteral("top"), host);
    auto* bottom = new QPushButton(QStringLiteral("bottom"), host);
    column->addWidget(top);
    // This moves the panel from window to host. The stretch of 3 and the left alignment differ
    // from the defaults, so losing them would show below.
    column->addWidget(panel, 3, Qt::AlignLeft);
    column->addWidget(bottom);
    {
        TFDiagStandard d(window.get(), panel, QStringLiteral("x"));
        EXPECT_EQ(column->indexOf(panel), -1);
        d.bOk->click();
    }
    EXPECT_EQ(panel->parentWidget(), host);
    EXPECT_EQ(column->indexOf(panel), 1);
    EXPECT_EQ(column->stretch(1), 3);
    EXPECT_EQ(column->itemAt(1)->alignment(), Qt::AlignLeft);

    auto* gridHost = new QWidget(window.get());
    auto* grid = new QGridLayout(gridHost);
    grid->addWidget(new QWidget(gridHost), 0, 0);
    grid->addWidget(panel, 1, 2, 1, 2);
    {
        TFDiagStandard d(window.get(), panel, QStringLiteral("x"));
        d.bAnnule->click();
    }
    int row = 0, col = 0, rs = 0, cs = 0;
    // An index of -1 would leave the four values at 0, so the test stops here first.
    ASSERT_GE(grid->indexOf(panel), 0);
    grid->getItemPosition(grid->indexOf(panel), &row, &col, &rs, &cs);
    // The QRect only groups four numbers: column 2, row 1, 2 columns wide, 1 row high.
    EXPECT_EQ(QRect(col, row, cs, rs), QRect(2, 1, 2, 1));
}

TEST_F(ConfirmDialogTest, DestroyingTheDialogNeverDestroysThePanel) {
    // QPointer turns null when its widget is destroyed, so the check never touches a dead panel.
    QPointer<QWidget> watch(panel);
    {
        TFDiagStandard d(window.get(), panel, QStringLiteral("x"));
        d.show();
        QApplication::processEvents();
    }
    ASSERT_FALSE(watch.isNull());
    ExpectBackHome(window.get());
    // A panel whose window went away while it was borrowed survives the dialog without a parent.
    auto other = std::make_unique<QWidget>();
    auto* orphan = new QWidget(other.get());
    QPointer<QWidget> orphanWatch(orphan);
    auto d = std::make_unique<TFDiagStandard>(nullptr, orphan, QStringLiteral("x"));
    // The orphan is the dialog's by now, so deleting its former window does not delete it with the
    // other children.
    other.reset();
    ASSERT_FALSE(orphanWatch.isNull());
    d.reset();
    ASSERT_FALSE(orphanWatch.isNull());
    EXPECT_EQ(orphan->parentWidget(), nullptr);
    // Without a parent nothing else deletes it.
    delete orphan;
}

}  // namespace confirm_dialog_test
