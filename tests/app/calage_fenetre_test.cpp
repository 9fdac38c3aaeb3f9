// Through the main window: a calibration that cannot stand (corners on one line, a camera coefficient of
// zero) is refused with its reason in a box and the result in place stays on screen (rectified
// quadrilateral, results memo); what is still to be entered is said in the status line without a box.
// Then a road photographed with its horizon across the photo: the rectified view's frame and the
// orthophoto page's frame are the road in front of the camera, the rectified view shows no sky, and the
// orthophoto is the road, not a white picture.
//
// Screenshots of the main window go to VZ_SCREENSHOT_DIR when it is set; under an X server
// (QT_QPA_PLATFORM=xcb) the windows are real ones.

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "main_window_for_test.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink_fixture.h"
#include "road_photo.h"
#include "rectify/orthophoto.h"
#include "rectify/zorv.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/float_edit.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "base/tools.h"
#include "ui/tools_palette.h"

namespace calage_fenetre_test {

using namespace vzapi;

constexpr int kW = 1600, kH = 1200;

using road_photo::Route;
const double kCoins[4][2] = {{-2, 8}, {-2, 14}, {2, 14}, {2, 8}};

class CalageFenetreTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previousMessages_ = SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
            messages.push_back(text);
            if (!showBoxes)
                return int(mrOk);
            // The box as a user meets it: looked at, then closed with its button.
            QTimer::singleShot(100, [this] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box == nullptr)
                    return;
                boxText = box->text();
                for (QAbstractButton* b : box->buttons())
                    boxButtons << b->text();
                boxPicture = box->grab().toImage();
                box->buttons().front()->click();
            });
            return ShowStandardMessageBox(kind, text);
        });
        previousFiles_ = SetOpenFileHandler([this](const OpenFileRequest&) { return photoAnswer; });
        form = main_window_for_test::Open(1380, 860);
    }
    void TearDown() override {
        form.reset();
        SetOpenFileHandler(previousFiles_);
        SetMessageBoxHandler(previousMessages_);
    }
    void OpenPhoto(const QImage& image, const char* name) {
        photoAnswer = dir.filePath(QString::fromLatin1(name));
        ASSERT_TRUE(image.save(photoAnswer));
        form->bNew->click();
        QApplication::processEvents();
        ASSERT_EQ(Zorv->FrameS->FileImage, photoAnswer);
        messages.clear();
    }
    void ChooseMode(int mode) {
        form->bCalage->click();
        QApplication::processEvents();
        auto* list = FZorvTools->Pages->findChild<QComboBox*>(QStringLiteral("cbMode"));
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(list->findData(mode));
        QApplication::processEvents();
        ASSERT_EQ(Zorv->Mode, mode);
    }
    void Calculate() {
        auto* button = FZorvTools->Pages->findChild<QPushButton*>(QStringLiteral("bCalcul"));
        ASSERT_NE(button, nullptr);
        button->click();
        QApplication::processEvents();
    }
    void SetQuad(const double (&pts)[4][2]) {
        cPline& q = Zorv->CadS->Cadre;
        for (int i = 0; i < 4; ++i) {
            q.SetX(i, pts[i][0]);
            q.SetY(i, pts[i][1]);
        }
        q.Update();
    }
    std::array<double, 8> Rectified() const {
        std::array<double, 8> v{};
        for (int i = 0; i < 4; ++i) {
            v[2 * i] = Zorv->CadD->Cadre.GetX(i);
            v[2 * i + 1] = Zorv->CadD->Cadre.GetY(i);
        }
        return v;
    }
    QString StatusLine() const { return Zorv->FrameS->stPanel[1]->text(); }
    void Shot(const char* name) { cadlink_fixture::SaveScreenshot(*form, QString::fromLatin1(name)); }

    std::unique_ptr<TForm1> form;
    std::vector<QString> messages;
    bool showBoxes = false;  // the boxes are shown as the program shows them, then closed
    QString boxText;
    QStringList boxButtons;
    QImage boxPicture;
    QString photoAnswer;
    QTemporaryDir dir;

private:
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousFiles_;
};

TEST_F(CalageFenetreTest, ARefusedCalibrationSaysWhyAndKeepsTheResultOnScreen) {
    OpenPhoto(Route().Photo(), "route.png");
    ChooseMode(kModeRectangle);
    // The quadrilateral the frame starts with: a result.
    Calculate();
    ASSERT_TRUE(Zorv->CalculOk);
    ASSERT_TRUE(messages.empty());
    const std::array<double, 8> before = Rectified();
    const QString memo = FZorvTools->Memo2->toPlainText();
    const QString status = StatusLine();
    ASSERT_TRUE(memo.startsWith(QStringLiteral("MODE RECTANGLE"))) << memo.toStdString();

    double drawn[4][2];
    for (int i = 0; i < 4; ++i) {
        drawn[i][0] = Zorv->CadS->Cadre.GetX(i);
        drawn[i][1] = Zorv->CadS->Cadre.GetY(i);
    }
    // Three corners on one line.
    const double line[4][2] = {{-400, -300}, {0, 0}, {400, 300}, {400, -300}};
    SetQuad(line);
    showBoxes = true;
    Calculate();
    showBoxes = false;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], cZorv::MessageCadre());
    EXPECT_EQ(boxText, cZorv::MessageCadre());
    EXPECT_EQ(boxButtons, QStringList{QStringLiteral("OK")});
    ASSERT_FALSE(boxPicture.isNull());
    if (const char* shots = std::getenv("VZ_SCREENSHOT_DIR"); shots && *shots)
        boxPicture.save(QString::fromLocal8Bit(shots) + QStringLiteral("/calage_refuse_cadre_message.png"));
    EXPECT_EQ(Rectified(), before);
    EXPECT_EQ(FZorvTools->Memo2->toPlainText(), memo);
    EXPECT_EQ(StatusLine(), status);
    Shot("calage_refuse_cadre");

    // The quadrilateral back as it was; four points chosen, none typed yet: said in the status line and
    // the results page, without a box.
    SetQuad(drawn);
    // A camera coefficient of zero typed on the information page: refused, the result stays; the
    // coefficient typed next is the one the calculation uses.
    messages.clear();
    FZorvTools->edCoef->SetValue(0);
    FZorvTools->edCoefExit();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], cZorv::MessageCoefficient());
    EXPECT_EQ(Rectified(), before);
    FZorvTools->edCoef->SetValue(40);
    FZorvTools->edCoefExit();
    EXPECT_EQ(Zorv->Dcc, -1600);
    EXPECT_TRUE(Zorv->DernierEchec.isEmpty());
    messages.clear();
    Zorv->Dialogues.Mode4Points = [] {};  // the entry box closed without typing
    ChooseMode(kModeQuatrePoints);
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    EXPECT_EQ(StatusLine(), cZorv::MessagePointsNonSaisis().trimmed());
    EXPECT_EQ(FZorvTools->Memo2->toPlainText(), cZorv::MessagePointsNonSaisis().trimmed());
    EXPECT_EQ(Rectified(), before);
    Shot("calage_points_non_saisis");

    // Multiple distances with none measured: the same.
    ChooseMode(kModeDistancesMultiples);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(StatusLine(), cZorv::MessageDeuxDistances().trimmed());
    EXPECT_EQ(Rectified(), before);
}

TEST_F(CalageFenetreTest, TheFrameOfARoadPhotoStopsShortOfTheHorizon) {
    const Route route;
    OpenPhoto(route.Photo(), "route.png");
    // Four points: the red rectangle's corners, typed in metres in the entry box.
    Zorv->Dialogues.Mode4Points = [] {
        QString cells[4][2];
        for (int i = 0; i < 4; ++i) {
            cells[i][0] = FloatToStrPoint(kCoins[i][0], 3);
            cells[i][1] = FloatToStrPoint(kCoins[i][1], 3);
        }
        EXPECT_EQ(Zorv->Lit4Points(cells), 0);
    };
    double quad[4][2];
    for (int i = 0; i < 4; ++i) {
        const auto p = route.Dessin(kCoins[i][0], kCoins[i][1]);
        quad[i][0] = p[0];
        quad[i][1] = p[1];
    }
    SetQuad(quad);
    ChooseMode(kModeQuatrePoints);
    Calculate();
    ASSERT_TRUE(Zorv->CalculOk);
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();

    // The ground the photo shows in front of the camera, and nothing of the far side of the horizon.
    double x1, y1, x2, y2;
    ASSERT_TRUE(EtendueImage(Zorv->Homo, kW / 2, kH / 2, x1, y1, x2, y2));
    EXPECT_LT(x2 - x1, 400);
    EXPECT_GT(y1, 0);  // the nearest ground ahead of the camera
    EXPECT_LT(y2, 10 * 14 * 1.2);
    // The rectified view's frame: the photo enlarged by a fifth, clipped the same way.
    HANDLE rect = Zorv->CadD->hRect;
    ASSERT_NE(rect, nullptr);
    double r1, s1, r2, s2;
    ASSERT_TRUE(EtendueImage(Zorv->Homo, kW / 2 * 1.2, kH / 2 * 1.2, r1, s1, r2, s2));
    EXPECT_NEAR(vzPropGetFloat(rect, VZ_PROP_RECT_WIDTH), r2 - r1, 1e-6 * (r2 - r1));
    EXPECT_NEAR(vzPropGetFloat(rect, VZ_PROP_RECT_HEIGHT), s2 - s1, 1e-6 * (s2 - s1));
    // The rectified view shows the road and nothing of the sky (the plane behind the camera has no pixel).
    form->repaint();
    QApplication::processEvents();
    const QImage view = Zorv->FrameD->Inner->grab().toImage();
    ASSERT_FALSE(view.isNull());
    long road = 0, skyInView = 0;
    for (int row = 0; row < view.height(); ++row)
        for (int col = 0; col < view.width(); ++col) {
            const QRgb c = view.pixel(col, row) & 0xFFFFFF;
            skyInView += c == 0x78AAE6;
            road += c == 0x5A5A5A || c == 0x969696;
        }
    EXPECT_EQ(skyInView, 0);
    EXPECT_GT(road, view.width() * view.height() / 10);
    Shot("calage_route_redresse");

    // The orthophoto page frames the photo alone.
    form->bOrtho->click();
    QApplication::processEvents();
    EXPECT_EQ(FZorvTools->Pages->currentWidget(), FZorvTools->PageOrthophoto);
    EXPECT_NEAR(vzPropGetFloat(rect, VZ_PROP_RECT_XCEN), (x1 + x2) / 2, 1e-9 * (x2 - x1));
    EXPECT_NEAR(vzPropGetFloat(rect, VZ_PROP_RECT_YCEN), (y1 + y2) / 2, 1e-9 * (y2 - y1));
    EXPECT_NEAR(vzPropGetFloat(rect, VZ_PROP_RECT_WIDTH), x2 - x1, 1e-9 * (x2 - x1));
    EXPECT_NEAR(vzPropGetFloat(rect, VZ_PROP_RECT_HEIGHT), y2 - y1, 1e-9 * (y2 - y1));
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    Shot("calage_route_orthophoto");

    // The orthophoto: the road, about half of its frame (a wedge), no sky.
    const QImage ortho = FZorvTools->ImageOrtho();
    ASSERT_FALSE(ortho.isNull());
    long white = 0, sky = 0, red = 0;
    for (int row = 0; row < ortho.height(); ++row)
        for (int col = 0; col < ortho.width(); ++col) {
            const QRgb c = ortho.pixel(col, row) & 0xFFFFFF;
            white += c == 0xFFFFFF;
            sky += c == 0x78AAE6;
            red += qRed(c) > 200 && qGreen(c) < 60;
        }
    const double all = double(ortho.width()) * ortho.height();
    EXPECT_LT(white / all, 0.6);
    EXPECT_EQ(sky, 0);
    EXPECT_GT(red, 0);
    if (const char* shots = std::getenv("VZ_SCREENSHOT_DIR"); shots && *shots)
        ortho.scaled(1000, 1000, Qt::KeepAspectRatio).save(QString::fromLocal8Bit(shots) + QStringLiteral("/calage_route_orthophoto_image.png"));
}

}  // namespace calage_fenetre_test
