// The program's drawing windows: a cCad shows one engine drawing in a view inside a widget of the program,
// follows its host's size or its own rectangle, lists itself for lookups by drawing, and destroys its
// windows and frees its drawing when it goes.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <string>

#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink/events.h"
#include "cadlink_fixture.h"
#include "base/tools.h"

namespace cadlink_cad_test {

// Where the engine's view windows lie in the host: the box around the host's direct children (a view
// with layout tabs is the view and its tab strip). Empty when the host holds none.
QRect ViewsArea(QWidget& host) {
    // A default QRect is null, and uniting a null rectangle with another gives the other one, so
    // the first child sets the box and the later ones widen it.
    QRect area;
    // Deeper descendants are left out because their geometry is relative to their own parent, not
    // to the host.
    for (QWidget* child : host.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        area = area.united(child->geometry());
    return area;
}

// Each test gets a fresh host of 640 by 480, the size behind the full-host rectangles expected
// below. A cCad that is local to a test body is destroyed when the body returns, so it goes before
// TearDown removes the host; the opposite order has a test of its own.
class CadTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        // The base step comes first because Qt aborts when a QWidget is constructed without a
        // QApplication.
        EngineTest::SetUp();
        hostWidget = std::make_unique<QWidget>();
        host = hostWidget.get();
        host->resize(640, 480);
        host->show();
    }
    void TearDown() override { hostWidget.reset(); }
    // Made once the application exists.
    std::unique_ptr<QWidget> hostWidget;
    // Borrowed from hostWidget, which owns the widget; not to be used after TearDown.
    QWidget* host = nullptr;
};

TEST_F(CadTest, ANewDrawingWindowShowsAnEmptyModelSpaceOverItsWholeHost) {
    cCad cad(host, 259);
    ASSERT_NE(cad.GethDrw(), nullptr);
    ASSERT_NE(cad.GethWin(), nullptr);
    EXPECT_NE(cad.GethModele(), nullptr);
    EXPECT_EQ(vzBlockGetFirstEnt(cad.GethModele()), nullptr);
    EXPECT_EQ(vzPropGetHandle(cad.GethWin(), VZ_PROP_WND_DRAWING), cad.GethDrw());
    EXPECT_EQ(ViewsArea(*host), QRect(0, 0, 640, 480));
    EXPECT_EQ(LCad.back(), &cad);
    EXPECT_EQ(cad.ModeRect, 0);
    EXPECT_TRUE(cad.Info.isEmpty());
}

// A drawing read on its own becomes the window's drawing without being read again: the view shows its model
// space, lookups by drawing find the window, and the drawing it replaces is freed.
TEST_F(CadTest, ADrawingReadOnItsOwnIsAdoptedAndTheFormerOneFreed) {
    cCad cad(host, 259);
    // Kept now, because after the adoption the window answers with the new drawing's handle.
    const HANDLE former = cad.GethDrw();
    const HANDLE read = vzCreateDrawing();
    ASSERT_NE(read, nullptr);
    // The line serves as a marker: finding this very handle in the window's model space later
    // shows that the drawing was taken over as it is, not copied or read again.
    const HANDLE line = vzBlockAddLine(vzPropGetHandle(read, VZ_PROP_DRW_BLOCK_MODEL), 0, 0, 10, 5);
    ASSERT_NE(line, nullptr);
    cad.Adopte(nullptr);
    // Adopting frees the drawing it replaces, so the current handle has to be a no-op; otherwise
    // the window would lose the drawing it shows.
    cad.Adopte(former);
    EXPECT_EQ(cad.GethDrw(), former) << "a null or the same drawing changes nothing";
    cad.Adopte(read);
    EXPECT_EQ(cad.GethDrw(), read);
    EXPECT_EQ(vzPropGetHandle(cad.GethWin(), VZ_PROP_WND_DRAWING), read);
    // Holding the new drawing is not enough: the view must also display a block of it, here the
    // model space.
    EXPECT_EQ(vzPropGetHandle(cad.GethWin(), VZ_PROP_WND_BLOCK), cad.GethModele());
    EXPECT_EQ(vzBlockGetFirstEnt(cad.GethModele()), line);
    EXPECT_EQ(QrnCad(read), &cad);
    EXPECT_EQ(QrnCad(former), nullptr);
    // The former drawing is no live object any more: the engine refuses its handle.
    EXPECT_EQ(vzPropGetHandle(former, VZ_PROP_DRW_BLOCK_MODEL), nullptr);
    EXPECT_TRUE(cad.Redraw());
}

// One property to read back. The flag isInt picks the getter, since the engine reads integers and
// booleans through separate calls.
struct Setting {
    const char* label;
    bool global;     // an engine-wide setting rather than the view's
    int id;
    int expected;
    bool isInt;
};

// The test writes none of these properties; it reads back what holds once a window exists.
TEST_F(CadTest, TheViewAndTheEngineGetTheProgramsSettings) {
    cCad cad(host, 8);
    const Setting settings[] = {
        {"own cross-hair", false, VZ_PROP_WND_CROSSHAIR, 1, false},
        {"no system cursor", false, VZ_PROP_WND_CURSOR, 0, false},
        {"measurement text height", false, VZ_PROP_WND_MEASFONTH, 20, true},
        {"coordinates shown", false, VZ_PROP_WND_COORDS, 1, false},
        {"block base point marked", false, VZ_PROP_WND_BLOCKBPT, 1, false},
        {"tab opens typed input", true, VZ_PROP_G_TABINPUT, 1, false},
        {"vertex numbers on grips", true, VZ_PROP_G_SEL_GRIPNUM, 1, false},
        {"snap marker", true, VZ_PROP_G_OSNAP_MARKER, 1, false},
        {"progress while filing", true, VZ_PROP_G_FILEPROGRESS, 1, false},
    };
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.label);
        // A null handle addresses the engine itself: the snap marker is read with null, the
        // measurement text height from the view.
        HANDLE object = s.global ? nullptr : cad.GethWin();
        const int value = s.isInt ? vzPropGetInt(object, s.id) : vzPropGetBool(object, s.id);
        EXPECT_EQ(value, s.expected);
    }
}

TEST_F(CadTest, TheViewFollowsItsRectangleOrItsHost) {
    struct Case {
        int mode;
        bool rectangle;
        QSize hostSize;
        QRect expected;
    };
    // Both modes appear with and without a rectangle, so the outcome hangs on the call to
    // Rectangle, not on the mode. The third row shrinks the host to 300 by 250 and expects the
    // view to fill exactly that.
    const Case cases[] = {
        {259, true, QSize(640, 480), QRect(10, 20, 100, 200)},
        {8, true, QSize(640, 480), QRect(10, 20, 100, 200)},
        {8, false, QSize(300, 250), QRect(0, 0, 300, 250)},
        {259, false, QSize(500, 420), QRect(0, 0, 500, 420)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << (c.rectangle ? " in a rectangle" : " over the host"));
        // A panel for each case keeps other views out of the measured area. It is declared before
        // cad, so the drawing window is destroyed first.
        QWidget panel;
        panel.resize(640, 480);
        panel.show();
        cCad cad(&panel, c.mode);
        if (c.rectangle) {
            // The arguments are left, top, right and bottom, while QRect takes a width and height:
            // 110 - 10 = 100 and 220 - 20 = 200 give the expected QRect(10, 20, 100, 200).
            cad.Rectangle(10, 20, 110, 220);
            EXPECT_EQ(ViewsArea(panel), QRect(0, 0, 640, 480));   // not moved before the next Resize
            EXPECT_EQ(cad.ModeRect, 1);
        }
        panel.resize(c.hostSize);
        cad.Resize();
        EXPECT_EQ(ViewsArea(panel), c.expected);
    }
}

TEST_F(CadTest, LookupsByDrawingFollowTheListThroughCreationAndDeletion) {
    // The list may already hold windows, so positions are counted from here: first stands at
    // before, second at before + 1, and second moves down to before once first is gone.
    const qsizetype before = LCad.size();
    // Held by pointer so that it can go while the window made after it lives on.
    auto first = std::make_unique<cCad>(host, 8);
    cCad second(host, 8);
    EXPECT_EQ(QrnCadIndex(second.GethDrw()), before + 1);
    EXPECT_EQ(QrnCad(first->GethDrw()), first.get());
    // A live drawing made directly through the engine belongs to no cCad, so the lookups answer -1
    // and null for it.
    HANDLE unknown = vzCreateDrawing();
    EXPECT_EQ(QrnCadIndex(unknown), -1);
    EXPECT_EQ(QrnCad(unknown), nullptr);
    vzDeleteDrawing(unknown);

    // Both handles are read while the object still exists, to ask the engine about them
    // afterwards.
    HANDLE firstView = first->GethWin();
    HANDLE firstDrawing = first->GethDrw();
    first.reset();
    EXPECT_EQ(QrnCadIndex(second.GethDrw()), before);
    EXPECT_EQ(QrnCad(firstDrawing), nullptr);
    // The view window and the drawing went with it.
    EXPECT_EQ(vzWndRedraw(firstView), 0);
    EXPECT_EQ(vzPropGetHandle(firstDrawing, VZ_PROP_DRW_BLOCK_MODEL), nullptr);
    // The answer 0 shows that the drawing was already freed with its window, leaving nothing to
    // delete.
    EXPECT_EQ(vzDeleteDrawing(firstDrawing), 0);
    EXPECT_EQ(ViewsArea(*host), QRect(0, 0, 640, 480));   // the second view is still there
}

TEST_F(CadTest, NewEmptiesTheDrawingAndOperationsAnswerTheEngine) {
    cCad cad(host, 259);
    HANDLE line = vzBlockAddLine(cad.GethModele(), 0, 0, 100, 50);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(cad.Regen(line));
    EXPECT_TRUE(cad.Regen(nullptr));
    EXPECT_TRUE(cad.ZoomAll());
    EXPECT_TRUE(cad.Redraw());
    vzBlockSelectEnt(cad.GethModele(), line, 1);
    // Confirms that the selection took; without it the null expected after UnSelect would prove
    // nothing.
    EXPECT_NE(vzBlockGetFirstSel(cad.GethModele()), nullptr);
    EXPECT_TRUE(cad.UnSelect());
    EXPECT_EQ(vzBlockGetFirstSel(cad.GethModele()), nullptr);
    // An empty name means no template: the answer is still 1, and the line added above must be
    // gone.
    EXPECT_EQ(cad.New(QString()), 1);
    EXPECT_EQ(vzBlockGetFirstEnt(cad.GethModele()), nullptr);
}

TEST_F(CadTest, ANewDrawingFromATemplateHoldsItsContentAndShowsItsModelSpace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString templ = dir.filePath(QStringLiteral("modele.vzd"));
    {
        // The source window lives in its own block and is destroyed with its drawing before the
        // template is used, so the content found later can come from the file alone.
        cCad source(host, 8);
        ASSERT_NE(vzBlockAddLine(source.GethModele(), 0, 0, 100, 50), nullptr);
        ASSERT_EQ(vzDrwSave(source.GethDrw(), VzText(templ), 0, nullptr), 1);
    }
    cCad cad(host, 259);
    // This circle must disappear with New. That is why the test checks below that the first entity
    // is a line and that nothing follows it.
    ASSERT_NE(vzBlockAddCircle(cad.GethModele(), 5, 5, 1, 0), nullptr);
    ASSERT_EQ(cad.New(templ), 1);
    const HANDLE line = vzBlockGetFirstEnt(cad.GethModele());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(vzPropGetInt(line, VZ_PROP_ENT_TYPE), VZ_ENT_LINE);
    EXPECT_EQ(vzBlockGetNextEnt(cad.GethModele(), line), nullptr);
    EXPECT_EQ(vzPropGetHandle(cad.GethWin(), VZ_PROP_WND_BLOCK), cad.GethModele());
}

TEST_F(CadTest, APropertyWindowIsShownAndHiddenWithItsHost) {
    cCad cad(host, 259);
    // Declared after cad and so destroyed before it: the drawing window also has to cope with the
    // property window's host going first.
    QWidget props;
    props.resize(200, 400);
    props.show();
    EXPECT_EQ(cad.GetPropVisible(), 0);
    cad.SetPropVisible(1);   // nothing to show yet
    EXPECT_EQ(cad.GetPropVisible(), 0);
    // The host is already shown, so the property window counts as visible at once, without a call
    // to SetPropVisible.
    cad.CreateProp(&props);
    ASSERT_NE(cad.hProp, nullptr);
    EXPECT_EQ(cad.GetPropVisible(), 1);
    cad.SetPropVisible(0);
    EXPECT_EQ(cad.GetPropVisible(), 0);
    // Hiding acts on the widget handed to CreateProp, not just on the window placed in it.
    EXPECT_TRUE(props.isHidden());
    cad.SetPropVisible(1);
    EXPECT_EQ(cad.GetPropVisible(), 1);
    // With a property window attached, Update must run through and New must still answer 1.
    cad.Update();
    EXPECT_EQ(cad.New(QString()), 1);
}

TEST_F(CadTest, AHostWidgetGoneBeforeItsDrawingWindowHarmsNothing) {
    auto panel = std::make_unique<QWidget>(host);
    panel->resize(200, 100);
    auto cad = std::make_unique<cCad>(panel.get(), 8);
    // Deleting a QWidget deletes its child widgets, so the view is gone while the cCad that made
    // it still exists.
    panel.reset();
    cad->Resize();   // no host: only redrawn
    HANDLE drawing = cad->GethDrw();
    cad.reset();
    EXPECT_EQ(QrnCad(drawing), nullptr);
}

TEST_F(CadTest, DrawingWindowsWithoutAnEngineLeaveTheListSound) {
    // With no engine every handle is null: each object must still leave the list itself.
    ResetBinding();
    const qsizetype before = LCad.size();
    // Both windows have the same null drawing, so a removal that searched by handle could take out
    // the wrong entry. Deleting second must leave first in the list.
    auto first = std::make_unique<cCad>(host, 8);
    auto second = std::make_unique<cCad>(host, 8);
    EXPECT_EQ(first->GethDrw(), nullptr);
    EXPECT_EQ(first->New(QString()), 0);
    EXPECT_FALSE(first->Redraw());
    EXPECT_EQ(first->GethModele(), nullptr);
    second.reset();
    // Fatal on failure, because back() on an empty list is undefined.
    ASSERT_EQ(LCad.size(), before + 1);
    EXPECT_EQ(LCad.back(), first.get());
    first.reset();
    EXPECT_EQ(LCad.size(), before);
}

TEST_F(CadTest, PictureOfADrawingWindow) {
    cCad cad(host, 259);
    HANDLE model = cad.GethModele();
    vzBlockAddRect(model, 200, 125, 400, 250, 0, 0);
    vzBlockAddLine(model, 0, 0, 400, 250);
    vzBlockAddCircle(model, 200, 125, 80, 0);
    cad.Regen(nullptr);
    // Fits the view to the three shapes just added, so that they cover the area sampled below.
    cad.ZoomAll();
    cadlink_fixture::SaveScreenshot(*host, QStringLiteral("cadlink_drawing_window"));
    const QImage picture = host->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // The drawing shows: inside the view (away from its edges and scroll bars) more than one colour.
    const QRgb background = picture.pixel(12, 12);
    // Samples one pixel in two each way: 204 rows (12 to 418) by 294 columns (12 to 598), 59976
    // points. Each comparison adds 1 where the colour differs from that of the pixel at (12, 12),
    // and more than 200 such points count as a drawing shown.
    int drawn = 0;
    for (int y = 12; y < 420; y += 2)
        for (int x = 12; x < 600; x += 2)
            drawn += picture.pixel(x, y) != background;
    EXPECT_GT(drawn, 200);
}

TEST(CadDeveloperAidTest, EngineCommandConstantsFromTheHeader) {
    cadlink_fixture::EnsureApplication();
    QComboBox box;
    box.addItem(QStringLiteral("old"));
    // Here 1 means that no header was found and 0 that it was read. On failure the old entry is
    // cleared and the box hidden, so no stale list stays on view.
    EXPECT_EQ(QrnFonctionsVizenta(&box, QStringLiteral("/nonexistent")), 1);
    EXPECT_EQ(box.count(), 0);
    EXPECT_TRUE(box.isHidden());

    QTemporaryDir dir;
    QFile header(dir.filePath(QStringLiteral("vizenta.h")));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    // Five lines for four entries: the comment is passed over, the double space after #define is
    // accepted, and a value that is no number (x1) or is absent still gives an entry, with 0 as
    // its data.
    header.write("// not a command\n#define VZ_CMD_LINE   201\n#define  VZ_CMD_ZOOM 33\n#define VZ_CMD_ODD x1\n"
                 "#define VZ_CMD_LAST\n");
    // Closing flushes the buffered text to the disk before the function reads the file.
    header.close();
    EXPECT_EQ(QrnFonctionsVizenta(&box, dir.path()), 0);
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(0), QStringLiteral("VZ_CMD_LINE"));
    EXPECT_EQ(box.itemData(0).toInt(), 201);
    EXPECT_EQ(box.itemText(1), QStringLiteral("VZ_CMD_ZOOM"));
    EXPECT_EQ(box.itemData(1).toInt(), 33);
    EXPECT_EQ(box.itemData(2).toInt(), 0);
    EXPECT_EQ(box.itemData(3).toInt(), 0);
}

}  // namespace cadlink_cad_test

namespace cadlink_cad_test {

using EngineStartTest = cadlink_fixture::EngineTest;

TEST_F(EngineStartTest, TheStartRunsOnceAndSetsTheEngineUp) {
    // Kept for comparison: a second start must leave the same dispatcher and point buffer in
    // place, since the event registrations carry the Event pointer.
    cEvent* dispatcher = Event;
    HANDLE buffer = hPtBuf;
    ASSERT_NE(dispatcher, nullptr);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(vzPropGetBool(nullptr, VZ_PROP_G_FILEPROGRESS), 1);
    // The program's folder has no "general" folder here: the engine keeps its own folders.
    const char16_t* config = vzPropGetStr(nullptr, VZ_PROP_G_DIRCONFIG);
    ASSERT_NE(config, nullptr);
    EXPECT_NE(QString::fromUtf16(config), RepProg() + QStringLiteral("general"));
    QrnInitCad();
    EXPECT_EQ(Event, dispatcher);
    EXPECT_EQ(hPtBuf, buffer);
    EXPECT_EQ(IsInit, 1);
}

}  // namespace cadlink_cad_test

namespace cadlink_cad_test {

// A missing text becomes a visible marker, because constructing a std::u16string from a null
// pointer is undefined.
std::u16string EngineString(const char16_t* key) {
    const char16_t* text = vzStrGet(key);
    return text != nullptr ? std::u16string(text) : std::u16string(u"<null>");
}

TEST_F(EngineStartTest, TheFrenchTextsAreReadFromTheDataFolderWhenThere) {
    const char16_t* key = u"ZORVIX_TEST_GREETING";
    ASSERT_EQ(vzStrAdd(key, u"Bonjour"), 1);
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath(QStringLiteral("data")));
    // The file lies in the data folder below the program's folder; LoadEngineTexts is given the
    // program's folder and adds that part itself.
    const QString file = program.filePath(QStringLiteral("data/vz_francais.lng"));
    ASSERT_EQ(vzStrFileSave(reinterpret_cast<const char16_t*>(file.utf16()), u"Français"), 1);
    // Changed in memory after saving, so that reading "Bonjour" again can come from nothing but
    // the file.
    ASSERT_EQ(vzStrSet(key, u"changed"), 1);

    struct Case {
        const char* label;
        QString folder;
        int result;
        std::u16string text;
    };
    // The order matters: the three failing rows expect the text untouched, and the row that loads
    // the file comes last because it overwrites "changed". The third row passes the data folder
    // itself, in which there is no further data folder to look in.
    const Case cases[] = {
        {"no such folder", QStringLiteral("/nonexistent/zorvix"), 0, u"changed"},
        {"no folder at all", QString(), 0, u"changed"},
        {"a folder without the file", program.filePath(QStringLiteral("data")), 0, u"changed"},
        {"the program's folder with its data", program.path(), 1, u"Bonjour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(LoadEngineTexts(c.folder), c.result);
        EXPECT_EQ(EngineString(key), c.text);
    }
}

}  // namespace cadlink_cad_test
