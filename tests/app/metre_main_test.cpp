// The main window's "Métré" button: disabled before a calculation, then the measurement window on the
// rectified drawing, without its photo and frame while it is shown, with the user's polylines.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "cadlink_fixture.h"
#include "rectify/drawing_changed.h"
#include "rectify/zorv.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "ui/metre_window.h"
#include "base/tools.h"

namespace metre_main_test {

using namespace vzapi;

class MetreMainTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousMessages_ = SetMessageBoxHandler([this](MessageKind, const QString& text) {
            messages.push_back(text);
            return int(mrNo);
        });
        previousFiles_ = SetOpenFileHandler([this](const OpenFileRequest&) { return photo; });
        form = std::make_unique<TForm1>();
        form->ArreteMoteur = false;
        // The folder box a new photo opens is cancelled, under an X server as offscreen.
        if (FDivers != nullptr)
            FDivers->Execute = [](TFDiagStandard&) { return 2; };
        form->resize(1200, 800);
        form->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        MetreShowHandler() = nullptr;
        form.reset();
        SetOpenFileHandler(previousFiles_);
        SetMessageBoxHandler(previousMessages_);
    }

    // A photo (a wall with a dark window) opened with "Charger Image" and calculated.
    void OuvrePhoto() {
        ASSERT_TRUE(dir.isValid());
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(QColor(200, 180, 140));
        QPainter p(&image);
        p.fillRect(QRect(100, 80, 200, 140), QColor(40, 50, 70));
        p.end();
        photo = dir.filePath(QStringLiteral("facade.png"));
        ASSERT_TRUE(image.save(photo));
        form->bNew->click();
        QApplication::processEvents();
        ASSERT_TRUE(Zorv->CalculOk);
    }
    // A closed wall of 5 by 2 drawn on the rectified drawing.
    static void Mur() {
        HANDLE wall = vzBlockAddPolyline(Zorv->FrameD->Model(), 0, 1, 0);
        for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 0.0}, {5.0, 2.0}, {0.0, 2.0}})
            vzPlineAddVer(wall, nullptr, x, y);
        vzPlineEnd(wall);
    }

    std::unique_ptr<TForm1> form;
    std::vector<QString> messages;
    QString photo;
    QTemporaryDir dir;

private:
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousFiles_;
};

TEST_F(MetreMainTest, ButtonOpensTheListOfTheRectifiedDrawing) {
    int shown = 0;
    QStringList rows;
    bool photoShown = true, frameShown = true;
    MetreShowHandler() = [&](TFMetre& w) {
        ++shown;
        for (int i = 0; i < w.Metre->Count(); ++i)
            rows << w.Metre->MetreIndex(i);
        photoShown = vzPropGetBool(Zorv->FrameD->LayerImage.hTab, VZ_PROP_LAYER_VISIBLE);
        frameShown = vzPropGetBool(Zorv->FrameD->LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE);
    };
    // Before a photo: nothing to measure, the button is off and the action does nothing.
    EXPECT_FALSE(form->bMetre->isEnabled());
    form->aMetre->trigger();
    EXPECT_EQ(shown, 0);

    ASSERT_NO_FATAL_FAILURE(OuvrePhoto());
    TFrame1* D = Zorv->FrameD;
    ASSERT_NE(D, nullptr);
    Mur();
    form->FormPaint();
    ASSERT_TRUE(form->bMetre->isEnabled());
    messages.clear();

    form->bMetre->click();
    ASSERT_EQ(shown, 1);
    EXPECT_TRUE(messages.empty());
    // Only the wall: the photo and the frame outline are on layers switched off while the list is shown.
    ASSERT_EQ(rows.size(), 1) << rows.join(u'\n').toStdString();
    EXPECT_EQ(STR(rows[0], 1, QStringLiteral("|")), QStringLiteral("Contour"));
    EXPECT_EQ(STR(rows[0], 8, QStringLiteral("|")), QStringLiteral("14.000"));
    EXPECT_EQ(STR(rows[0], 9, QStringLiteral("|")), QStringLiteral("10.000"));
    EXPECT_FALSE(photoShown);
    EXPECT_FALSE(frameShown);
    // The source drawing keeps its layers.
    EXPECT_TRUE(vzPropGetBool(Zorv->FrameS->LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE));
}

// Opening "Métré", on an empty rectified drawing as on one with work, switches the photo and the frame
// outline off only while the list is shown: closed, the rectified view shows them as it did before, each
// layer as it was, and looking at the list leaves nothing to save.
TEST_F(MetreMainTest, TheRectifiedViewIsAsItWasWhenTheListCloses) {
    ASSERT_NO_FATAL_FAILURE(OuvrePhoto());
    TFrame1* D = Zorv->FrameD;
    form->FormPaint();
    ASSERT_TRUE(form->bMetre->isEnabled());
    auto vue = [D] {
        QApplication::processEvents();
        return D->Inner->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    struct Cas {
        const char* what;
        bool photo, frame;  // shown before
        bool wall;          // a wall drawn: the list is not empty
    };
    const Cas cases[] = {
        {"empty list, both shown", true, true, false},
        {"a wall, both shown", true, true, true},
        {"a wall, frame off", true, false, true},
        {"a wall, photo off", false, true, true},
    };
    bool mur = false;
    for (const Cas& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wall && !mur) {
            mur = true;
            Mur();
        }
        D->LayerImage.SetVisible(c.photo);
        D->LayerCadre.SetVisible(c.frame);
        D->Redessine();
        MarqueModifie(D->hDrw, false);
        const QImage avant = vue();
        int shown = 0;
        bool photoShown = true, frameShown = true;
        MetreShowHandler() = [&](TFMetre&) {
            ++shown;
            photoShown = vzPropGetBool(D->LayerImage.hTab, VZ_PROP_LAYER_VISIBLE);
            frameShown = vzPropGetBool(D->LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE);
        };
        messages.clear();
        form->bMetre->click();
        ASSERT_EQ(shown, 1);
        EXPECT_EQ(messages.size(), c.wall ? 0u : 1u);  // an empty list says so
        EXPECT_FALSE(photoShown);
        EXPECT_FALSE(frameShown);
        EXPECT_EQ(bool(vzPropGetBool(D->LayerImage.hTab, VZ_PROP_LAYER_VISIBLE)), c.photo);
        EXPECT_EQ(bool(vzPropGetBool(D->LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE)), c.frame);
        EXPECT_FALSE(DessinModifie(D->hDrw));
        EXPECT_TRUE(vue() == avant) << "the rectified view changed";
        // Drawn again from the drawing, the view is the same.
        D->Redessine();
        EXPECT_TRUE(vue() == avant) << "the drawing changed";
    }
}

}  // namespace metre_main_test
