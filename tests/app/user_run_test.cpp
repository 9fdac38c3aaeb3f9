// A user's run through the main window: a photo of a known wall taken by a known camera is opened through
// the "Charger Image" button; for each calibration mode the palette offers, the mode is chosen in its
// list, the mode's elements are dragged by their grips with the mouse in the source view, the measured
// distances are typed into the palette's edits and the calculation is run from its button; the rectified
// wall must then be the true rectangle at the true size. Then the engine's drawing commands are run in
// either view with mouse clicks (a polyline on an object type, an aligned dimension; a leader too where the
// engine's text box can be answered, that is under an X server) and the leader and the text are added
// otherwise with the engine's calls; their twins are looked for in the other drawing, mapped through the
// homography; the engine's undo takes entities back and the erase question decides their twins. Last,
// photos that are missing, damaged, not pictures at all or very large are opened over the work in progress.
//
// Screenshots of the main window at each step go to VZ_SCREENSHOT_DIR when it is set; under an X server
// (QT_QPA_PLATFORM=xcb) the windows are real ones.

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main_window_for_test.h"
#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink_fixture.h"
#include "engine_boxes.h"
#include "ortho_responder.h"
#include "save_dialog_user.h"
#include "rectify/zorv.h"
#include "support/cpu_time.h"
#include "base/cent_entity.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/float_edit.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "base/tools.h"
#include "ui/startup.h"
#include "ui/tools_palette.h"
#include "zorv_fixture.h"

namespace user_run_test {

using namespace vzapi;
using ortho_responder::Arret;
using ortho_responder::OrthoResponder;

// The photo: 1600 × 1200 pixels; the camera lies 40² = 1600 pixels behind it, the coefficient the program
// takes for a photo of that width when no calibration is known. The wall is turned by 18 and −12 grades.
constexpr int kW = 1600, kH = 1200;
const zorv_test::Camera kCam{18, -12, 40};
// The wall's corners in plane coordinates (calculation units): bottom left, then up, right and down, as
// the calibration quadrilateral runs; and its true size at 5 mm per unit.
const std::array<std::array<double, 2>, 4> kMur = {{{-500, -350}, {-500, 400}, {550, 400}, {550, -350}}};
constexpr double kEch = 0.005;
constexpr double kLargeur = 1050 * kEch, kHauteur = 750 * kEch;  // 5.25 m × 3.75 m

struct Pt {
    double x = 0, y = 0;
};

// The photo point (drawing units of the source frame) of the plane point (u, v).
Pt Photo(double u, double v) {
    const auto p = kCam.Photo(u, v);
    return {p[0], p[1]};
}

// The photo file: sky, ground, the wall with four windows, drawn through the camera. A drawing point
// (x, y) is the pixel (x + W/2, H/2 − y).
QString MakeWallPhoto(const QString& file, bool grey = false) {
    QImage image(kW, kH, QImage::Format_RGB32);
    image.fill(QColor(150, 185, 225));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, kH * 2 / 3, kW, kH / 3), QColor(110, 125, 95));
    auto poly = [](const std::vector<std::array<double, 2>>& pts) {
        QPolygonF q;
        for (const auto& uv : pts) {
            const Pt ph = Photo(uv[0], uv[1]);
            q << QPointF(ph.x + kW / 2, kH / 2 - ph.y);
        }
        return q;
    };
    p.setPen(QPen(QColor(90, 70, 50), 3));
    p.setBrush(QColor(215, 190, 150));
    p.drawPolygon(poly({kMur[0], kMur[1], kMur[2], kMur[3]}));
    p.setPen(QPen(QColor(240, 240, 240), 2));
    p.setBrush(QColor(45, 60, 80));
    for (double u0 : {-420.0, -170.0, 130.0, 380.0})
        p.drawPolygon(poly({{u0, 80}, {u0, 300}, {u0 + 110, 300}, {u0 + 110, 80}}));
    p.setBrush(QColor(120, 70, 40));
    p.drawPolygon(poly({{-60, -350}, {-60, -20}, {80, -20}, {80, -350}}));
    p.end();
    EXPECT_TRUE((grey ? image.convertToFormat(QImage::Format_Grayscale8) : image).save(file, "JPG", 92));
    return file;
}

// What the engine's modal boxes are answered with while a command runs: each step waits for a modal
// window and does its work on it. A box nobody expects is closed, so that a run never hangs.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget* modal)>;
    ModalScript() {
        timer_.setInterval(15);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
        timer_.start();
    }
    void Expect(Step s) { steps_.push_back(std::move(s)); }
    int answered = 0, unexpected = 0;
    std::vector<QString> titles;

private:
    void Tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last_)
            return;
        last_ = modal;
        titles.push_back(modal->windowTitle());
        if (steps_.empty()) {
            ++unexpected;
            if (auto* d = qobject_cast<QDialog*>(modal))
                d->reject();
            else
                modal->close();
            return;
        }
        Step s = std::move(steps_.front());
        steps_.pop_front();
        ++answered;
        s(modal);
    }
    QTimer timer_;
    std::deque<Step> steps_;
    QPointer<QWidget> last_;
};

// Types text into the first text field of a box and confirms it with its default button (or Return).
void TypeAndConfirm(QWidget* modal, const QString& text) {
    if (auto* e = modal->findChild<QLineEdit*>()) {
        e->setFocus();
        e->selectAll();
        e->insert(text);
    } else if (auto* t = modal->findChild<QPlainTextEdit*>()) {
        t->setPlainText(text);
    } else if (auto* t2 = modal->findChild<QTextEdit*>()) {
        t2->setPlainText(text);
    }
    for (QPushButton* b : modal->findChildren<QPushButton*>())
        if (b->isDefault() || b->text().remove(u'&').compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0) {
            b->click();
            return;
        }
    if (auto* d = qobject_cast<QDialog*>(modal))
        d->accept();
}

class UserRunTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousMessages_ = SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
            messages.push_back(text);
            if (EstQuestion(kind)) {
                const bool yes = answers.empty() || answers.front();
                if (!answers.empty())
                    answers.erase(answers.begin());
                return yes ? int(mrYes) : int(mrNo);
            }
            return int(mrOk);
        });
        previousFiles_ = SetOpenFileHandler([this](const OpenFileRequest&) { return photoAnswer; });
        form = main_window_for_test::Open(1380, 860);
    }
    void TearDown() override {
        form.reset();
        SetOpenFileHandler(previousFiles_);
        SetMessageBoxHandler(previousMessages_);
    }

    void OpenWallPhoto() {
        ASSERT_TRUE(dir.isValid());
        photoAnswer = MakeWallPhoto(dir.filePath(QStringLiteral("facade.jpg")));
        form->bNew->click();
        QApplication::processEvents();
        ASSERT_EQ(Zorv->FrameS->FileImage, photoAnswer);
        ASSERT_EQ(Zorv->FrameS->GetWPix(), kW);
        ASSERT_EQ(Zorv->FrameS->GetHPix(), kH);
        messages.clear();
    }

    // ---- the mouse in a frame's view ----

    static QWidget* View(TFrame1* f) {
        QWidget* inner = f->Inner;
        return inner ? inner->childAt(inner->width() / 2, inner->height() / 2) : nullptr;
    }
    static QPointF Pixel(TFrame1* f, double x, double y) {
        int px = 0, py = 0;
        vzWndCoordFromDrw(f->Win(), x, y, &px, &py);
        return QPointF(px, py);
    }
    static double PixelSize(TFrame1* f) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        vzWndCoordToDrw(f->Win(), 0, 0, &x0, &y0);
        vzWndCoordToDrw(f->Win(), 1, 0, &x1, &y1);
        return std::fabs(x1 - x0);
    }
    static void Zoom(TFrame1* f, double cx, double cy, double half) {
        vzWndZoomRect(f->Win(), cx - half, cy - half, cx + half, cy + half);
        QApplication::processEvents();
    }
    static void Send(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent ev(type, at, view->mapToGlobal(at), b, bs, Qt::NoModifier);
        QApplication::sendEvent(view, &ev);
    }
    static void Post(QWidget* view, QEvent::Type type, QPointF at, Qt::MouseButton b, Qt::MouseButtons bs) {
        QCoreApplication::postEvent(view, new QMouseEvent(type, at, view->mapToGlobal(at), b, bs, Qt::NoModifier));
    }
    static void Click(QWidget* view, QPointF at) {
        Send(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Send(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
    }
    static void PostClick(QWidget* view, QPointF at, Qt::MouseButton b = Qt::LeftButton) {
        Post(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Post(view, QEvent::MouseButtonPress, at, b, b);
        Post(view, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
    }
    // Esc, as a user leaves a drawing command that starts over after each entity.
    static void PostEscape(QWidget* view) {
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    }

    // Drags vertex i of a selected polyline of the source view onto (x, y) by its grip: once with the
    // view zoomed onto both places, once more zoomed close around the target, as a careful user does.
    // Returns how far the vertex ended from the target.
    double DragVertex(cPline& pl, int i, Pt to) {
        TFrame1* f = Zorv->FrameS;
        QWidget* view = View(f);
        EXPECT_NE(view, nullptr);
        if (view == nullptr)
            return 1e9;
        cadlink_fixture::FocusView(view);
        for (int pass = 0; pass < 2; ++pass) {
            const Pt from{pl.GetX(i), pl.GetY(i)};
            if (pass == 0)
                Zoom(f, (from.x + to.x) / 2, (from.y + to.y) / 2,
                     std::max(std::fabs(to.x - from.x), std::fabs(to.y - from.y)) / 2 + 40);
            else
                Zoom(f, to.x, to.y, 12);
            Click(view, Pixel(f, from.x, from.y));
            Send(view, QEvent::MouseMove, Pixel(f, to.x, to.y), Qt::NoButton, Qt::NoButton);
            Click(view, Pixel(f, to.x, to.y));
        }
        return std::hypot(pl.GetX(i) - to.x, pl.GetY(i) - to.y);
    }
    // Drags the segment of a calibration line (vertices 1 and 2) onto two plane points.
    void PlaceLine(cPline& pl, std::array<double, 2> a, std::array<double, 2> b) {
        EXPECT_LT(DragVertex(pl, 1, Photo(a[0], a[1])), 0.1);
        EXPECT_LT(DragVertex(pl, 2, Photo(b[0], b[1])), 0.1);
    }
    // Distance line n (1-5): its button shows and selects it; its ends are dragged onto two plane points.
    void PlaceDistance(int n, std::array<double, 2> a, std::array<double, 2> b) {
        FZorvTools->bMes[n - 1]->click();
        QApplication::processEvents();
        cPline& pl = Zorv->CadS->PlDistR[n - 1];
        EXPECT_FALSE(pl.GetHidden());
        EXPECT_LT(DragVertex(pl, 0, Photo(a[0], a[1])), 0.1);
        EXPECT_LT(DragVertex(pl, 1, Photo(b[0], b[1])), 0.1);
    }

    // ---- the keyboard in the palette ----

    // Types a number into an edit as keys and confirms it with Return.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
        QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &ret);
        QApplication::processEvents();
    }
    // Chooses a mode in the calibration page's list, as a user picks its line.
    void ChooseMode(int mode) {
        form->bCalage->click();
        QApplication::processEvents();
        auto* list = FZorvTools->Pages->findChild<QComboBox*>(QStringLiteral("cbMode"));
        ASSERT_NE(list, nullptr);
        const int index = list->findData(mode);
        ASSERT_GE(index, 0) << "mode " << mode << " is not offered";
        list->setCurrentIndex(index);
        QApplication::processEvents();
        ASSERT_EQ(Zorv->Mode, mode);
        // The mode button puts the mode's elements into editing again (the list runs it only on a change).
        if (!FZorvTools->bMode->isHidden()) {
            FZorvTools->bMode->click();
            QApplication::processEvents();
        }
    }
    void Calculate() {
        auto* button = FZorvTools->Pages->findChild<QPushButton*>(QStringLiteral("bCalcul"));
        ASSERT_NE(button, nullptr);
        button->click();
        QApplication::processEvents();
        ASSERT_TRUE(Zorv->CalculOk);
    }

    // ---- the truth ----

    // The wall's corners through the solved homography of the source drawing.
    std::array<Pt, 4> RectifiedWall() {
        std::array<Pt, 4> out;
        for (int i = 0; i < 4; ++i) {
            const Pt ph = Photo(kMur[i][0], kMur[i][1]);
            gPoint q;
            Zorv->CalculPoint(kFrameSource, ph.x, ph.y, q);
            out[i] = {q.x, q.y};
        }
        return out;
    }
    // The rectified wall is a rectangle of the wall's true size: sides within tol (relative), corners
    // square within tol (cosine).
    void ExpectTrueWall(double tol) {
        const std::array<Pt, 4> c = RectifiedWall();
        auto side = [&](int i, int j) { return std::hypot(c[j].x - c[i].x, c[j].y - c[i].y); };
        EXPECT_NEAR(side(0, 1), kHauteur, kHauteur * tol);
        EXPECT_NEAR(side(2, 3), kHauteur, kHauteur * tol);
        EXPECT_NEAR(side(1, 2), kLargeur, kLargeur * tol);
        EXPECT_NEAR(side(3, 0), kLargeur, kLargeur * tol);
        for (int i = 0; i < 4; ++i) {
            const Pt &a = c[(i + 3) % 4], &o = c[i], &b = c[(i + 1) % 4];
            const double ux = a.x - o.x, uy = a.y - o.y, vx = b.x - o.x, vy = b.y - o.y;
            EXPECT_LT(std::fabs(ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy)), tol) << "corner " << i;
        }
        // The rectified frame's quadrilateral is the image of the source one.
        for (int i = 0; i < 4; ++i) {
            gPoint q;
            Zorv->CalculPoint(kFrameSource, Zorv->CadS->Cadre.GetX(i), Zorv->CadS->Cadre.GetY(i), q);
            EXPECT_NEAR(Zorv->CadD->Cadre.GetX(i), q.x, 1e-6 * (1 + std::fabs(q.x))) << i;
            EXPECT_NEAR(Zorv->CadD->Cadre.GetY(i), q.y, 1e-6 * (1 + std::fabs(q.y))) << i;
        }
    }
    // The rectified view shows the rectified photo: its picture is made and not black.
    void ExpectRectifiedPicture() {
        form->repaint();
        QApplication::processEvents();
        const QImage shot = Zorv->FrameD->Inner->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        int coloured = 0;
        for (int y = 0; y < shot.height(); y += 7)
            for (int x = 0; x < shot.width(); x += 7) {
                const QColor c = shot.pixelColor(x, y);
                coloured += std::abs(c.red() - 215) < 30 && std::abs(c.green() - 190) < 30 && std::abs(c.blue() - 150) < 30;
            }
        EXPECT_GT(coloured, 20) << "no wall in the rectified view";
    }
    // A quick calibration on the wall's corners, its foot measured (the mode runs are tested on their
    // own): the elements set where the grips would put them, the distance typed, the calculation run.
    void CalibrateOnTheWall() {
        ChooseMode(kModeRectangle);
        cFrameCalage& S = *Zorv->CadS;
        for (int i = 0; i < 4; ++i) {
            const Pt ph = Photo(kMur[i][0], kMur[i][1]);
            S.Cadre.SetX(i, ph.x);
            S.Cadre.SetY(i, ph.y);
        }
        S.Cadre.Update();
        FZorvTools->bMes[0]->click();
        for (int v = 0; v < 2; ++v) {
            const Pt ph = Photo(v == 0 ? -500 : 550, -350);
            S.PlDistR[0].SetX(v, ph.x);
            S.PlDistR[0].SetY(v, ph.y);
        }
        S.PlDistR[0].Update();
        Type(FZorvTools->edDist, FloatToStrPoint(kLargeur, 3));
        Calculate();
        ExpectTrueWall(1e-4);
    }
    void Shot(const char* name) { cadlink_fixture::SaveScreenshot(*form, QString::fromLatin1(name)); }
    // The wall photographed and calibrated, the orthophoto page shown: its palette.
    TFZorvTools& OrthophotoOfTheWall() {
        OpenWallPhoto();
        CalibrateOnTheWall();
        form->bOrtho->click();
        QApplication::processEvents();
        return *FZorvTools;
    }

    std::unique_ptr<TForm1> form;
    std::vector<QString> messages;
    std::vector<bool> answers;  // the answers to the Yes/No questions, in order (Yes when none is left)
    QString photoAnswer;
    QTemporaryDir dir;

private:
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousFiles_;
};

// The distance line used for the scale in modes 0-3: along the wall's foot, its true length typed in.
constexpr std::array<double, 2> kPied0 = {-500, -350}, kPied1 = {550, -350};

TEST_F(UserRunTest, EachCalibrationModeGivesTheTrueWall) {
    OpenWallPhoto();
    Shot("user_run_photo");
    struct Case {
        int mode;
        const char* name;
    };
    const Case cases[] = {{kModeRectangle, "rectangle"},     {kModeParalleles, "paralleles"},
                          {kModeParallelesRectangle, "paralleles_rectangle"},
                          {kModeAngleDroit, "angle_droit"},  {kModeQuatrePoints, "quatre_points"},
                          {kModeDistancesMultiples, "distances"}};
    cFrameCalage& S = *Zorv->CadS;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The typed points of the four-points mode come from its entry box.
        Zorv->Dialogues.Mode4Points = [] {
            QString cells[4][2];
            for (int i = 0; i < 4; ++i) {
                cells[i][0] = FloatToStrPoint(kMur[i][0] * kEch, 4);
                cells[i][1] = FloatToStrPoint(kMur[i][1] * kEch, 4);
            }
            EXPECT_EQ(Zorv->Lit4Points(cells), 0);
        };
        ChooseMode(c.mode);
        switch (c.mode) {
        case kModeRectangle:
        case kModeQuatrePoints:
            for (int i = 0; i < 4; ++i)
                EXPECT_LT(DragVertex(S.Cadre, i, Photo(kMur[i][0], kMur[i][1])), 0.1) << "vertex " << i;
            break;
        case kModeParalleles:
        case kModeParallelesRectangle:
            // Left, right, foot and top of the wall, each through two inner points of its side.
            PlaceLine(S.Pl[0], {-500, -150}, {-500, 250});
            PlaceLine(S.Pl[1], {550, -250}, {550, 300});
            PlaceLine(S.Pl[2], {-250, -350}, {400, -350});
            PlaceLine(S.Pl[3], {-350, 400}, {200, 400});
            break;
        case kModeAngleDroit:
            // Up the left side and along the foot; they cross at the corner.
            PlaceLine(S.Pl[0], {-500, -250}, {-500, 400});
            PlaceLine(S.Pl[2], {-400, -350}, {550, -350});
            break;
        case kModeDistancesMultiples:
            break;
        }
        if (c.mode == kModeDistancesMultiples) {
            const std::array<std::array<double, 4>, 4> lines = {
                {{-500, -350, 550, -350}, {-500, -250, -500, 400}, {-300, 200, 450, -250}, {100, -300, 300, 350}}};
            for (int k = 0; k < 4; ++k) {
                PlaceDistance(k + 1, {lines[k][0], lines[k][1]}, {lines[k][2], lines[k][3]});
                const double real = kEch * std::hypot(lines[k][2] - lines[k][0], lines[k][3] - lines[k][1]);
                Type(FZorvTools->edMes[k], FloatToStrPoint(real, 3));
                EXPECT_NEAR(Zorv->DistR[k], real, 5e-4);
            }
            // Entered distances show green at once, the one left red; the single distance's edit and
            // its label are not offered in this mode.
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(FZorvTools->bMes[k]->palette().color(QPalette::ButtonText),
                          k < 4 ? QColor(0, 128, 0) : QColor(255, 0, 0)) << k;
            EXPECT_TRUE(FZorvTools->edDist->isHidden());
            auto* label = FZorvTools->Pages->findChild<QLabel*>(QStringLiteral("LabDistMesuree"));
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(label->isHidden());
        } else if (c.mode != kModeQuatrePoints) {
            PlaceDistance(1, kPied0, kPied1);
            Type(FZorvTools->edDist, FloatToStrPoint(kLargeur, 3));
            EXPECT_DOUBLE_EQ(Zorv->DistR[0], kLargeur);
            EXPECT_EQ(FZorvTools->edMes[0]->text(), QStringLiteral("5.250"));
            EXPECT_EQ(FZorvTools->bMes[0]->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
        }
        messages.clear();
        Calculate();
        if (c.mode == kModeAngleDroit) {
            // One condition for two angles: the two lines come out square, the foot at its length.
            const cPline& R = Zorv->CadD->Cadre;
            cPline& Rc = const_cast<cPline&>(R);
            const double ux = Rc.GetX(1) - Rc.GetX(0), uy = Rc.GetY(1) - Rc.GetY(0);
            const double vx = Rc.GetX(3) - Rc.GetX(0), vy = Rc.GetY(3) - Rc.GetY(0);
            EXPECT_LT(std::fabs(ux * vx + uy * vy) / (std::hypot(ux, uy) * std::hypot(vx, vy)), 1e-3);
            gPoint a, b;
            Zorv->CalculPoint(kFrameSource, S.PlDistR[0].GetX(0), S.PlDistR[0].GetY(0), a);
            Zorv->CalculPoint(kFrameSource, S.PlDistR[0].GetX(1), S.PlDistR[0].GetY(1), b);
            EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), kLargeur, kLargeur * 2e-3);
        } else {
            ExpectTrueWall(c.mode == kModeQuatrePoints ? 1e-4 : 3e-3);
        }
        if (c.mode == kModeQuatrePoints)
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(Zorv->CadD->Cadre.GetX(i), kMur[i][0] * kEch, 1e-6);
                EXPECT_NEAR(Zorv->CadD->Cadre.GetY(i), kMur[i][1] * kEch, 1e-6);
            }
        EXPECT_TRUE(form->bDessin->isEnabled());
        ExpectRectifiedPicture();
        Shot((std::string("user_run_mode_") + c.name).c_str());
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : messages[0].toStdString());
        messages.clear();
    }
}


// A button of the main window pressed again while its page is showing keeps the page showing (the tools
// column went blank).
TEST_F(UserRunTest, AButtonPressedTwiceKeepsItsPageShowing) {
    OpenWallPhoto();
    struct Case {
        QPushButton* button;
        const char* page;
    };
    const Case cases[] = {{form->bCalage, "PageCalage"},
                          {form->bDessin, "PageDessin"},
                          {form->bFichier, "PageSauve"},
                          {form->bOrtho, "PageOrthophoto"},
                          {form->bCalage, "PageCalage"}};
    for (const Case& c : cases)
        for (int press = 1; press <= 3; ++press) {
            SCOPED_TRACE(testing::Message() << c.page << " press " << press);
            c.button->click();
            QApplication::processEvents();
            QWidget* page = FZorvTools->Pages->currentWidget();
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->objectName(), QString::fromLatin1(c.page));
            EXPECT_TRUE(page->isVisible());
            EXPECT_TRUE(FZorvTools->Pages->isTabVisible(FZorvTools->Pages->indexOf(page)));
        }
    Shot("user_run_calage_twice");
}

// A black and white photo (held at 8 bits with a palette) shows in the rectified view as a colour one does.
TEST_F(UserRunTest, AGreyPhotoShowsInTheRectifiedView) {
    ASSERT_TRUE(dir.isValid());
    photoAnswer = MakeWallPhoto(dir.filePath(QStringLiteral("gris.jpg")), true);
    form->bNew->click();
    QApplication::processEvents();
    ASSERT_EQ(Zorv->FrameS->FileImage, photoAnswer);
    form->repaint();
    QApplication::processEvents();
    const QImage shot = Zorv->FrameD->Inner->grab().toImage();
    int lit = 0, all = 0;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7, ++all)
            lit += qGray(shot.pixel(x, y)) > 40;
    EXPECT_GT(lit, all / 3) << "the rectified view is black";
}

// ---- the orthophoto ----

// The orthophoto is saved from the orthophoto page's "Enregistrer": a progress window with a stop button
// shows while it is computed; stopped, it writes nothing (a file of that name stays as it was) and leaves
// the drawings as they were; the stop answered No goes on to the end. It is made from the photo the
// program holds, although the photo's file is gone.
TEST_F(UserRunTest, TheOrthophotoShowsItsProgressAndAStopLeavesNoFileAndTheWorkAsItWas) {
    TFZorvTools& pal = OrthophotoOfTheWall();
    ASSERT_GT(pal.LargeurRes, 100);
    ASSERT_GT(pal.HauteurRes, 100);
    QImage previewed;
    pal.Apercu = [&](const QImage& image) {
        previewed = image;
        return true;
    };
    const QString target = dir.filePath(QStringLiteral("facade_R.jpg"));
    pal.DemandeFichier = [&](const QString&) { return target; };
    ASSERT_TRUE(QFile::remove(photoAnswer));
    auto frameState = [&] {
        const HANDLE r = Zorv->CadD->hRect;
        return std::vector<double>{vzPropGetFloat(r, VZ_PROP_RECT_XCEN),  vzPropGetFloat(r, VZ_PROP_RECT_YCEN),
                                   vzPropGetFloat(r, VZ_PROP_RECT_WIDTH), vzPropGetFloat(r, VZ_PROP_RECT_HEIGHT),
                                   vzPropGetFloat(r, VZ_PROP_RECT_ANGLE), pal.edUPix->Value(),
                                   double(pal.LargeurRes),                double(pal.HauteurRes),
                                   double(vzPropGetBool(Zorv->FrameS->hDrw, VZ_PROP_DRW_CHANGED)),
                                   double(vzPropGetBool(Zorv->FrameD->hDrw, VZ_PROP_DRW_CHANGED))};
    };
    struct Case {
        Arret arret;
        bool stopYes;
        bool written;
    } cases[] = {{Arret::Bouton, true, false},
                 {Arret::Echap, true, false},
                 {Arret::Fermeture, true, false},
                 {Arret::Bouton, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopYes ? "stop: Yes" : "stop: No");
        SCOPED_TRACE(static_cast<int>(c.arret));
        QFile::remove(target);
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("ancienne orthophoto");
        }
        OrthoResponder responder;
        responder.arret = c.arret;
        responder.stopYes = c.stopYes;
        const std::vector<double> before = frameState();
        previewed = QImage();
        pal.Button12->click();
        QApplication::processEvents();
        // One progress window while it is computed, another while it is written.
        EXPECT_EQ(responder.progressShown, c.written ? 2 : 1);
        // The bar follows the work from its start; the windows open over the main window.
        EXPECT_EQ(responder.firstPosition, 0);
        for (QWidget* w : responder.over)
            EXPECT_EQ(w, form.get());
        EXPECT_EQ(responder.progressTitles.value(0).toStdString(), "Calcul de l'image redressée");
        if (c.written)
            EXPECT_EQ(responder.progressTitles.value(1).toStdString(), "Enregistrement de l'image redressée");
        EXPECT_TRUE(responder.progressTexts.contains(QStringLiteral("Arrêter"))) << responder.progressTexts.join(u'|').toStdString();
        EXPECT_EQ(responder.boxes.count(QStringLiteral("On arrete le Calcul ?")), 1) << responder.boxes.join(u'|').toStdString();
        EXPECT_EQ(StopProcess, 0);
        EXPECT_EQ(frameState(), before);
        // Nothing but the target in the folder: no temporary file is left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("facade_R.jpg")});
        if (!c.written) {
            EXPECT_TRUE(previewed.isNull());
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("ancienne orthophoto"));
            cadlink_fixture::SaveScreenshot(*form, QStringLiteral("user_run_ortho_stopped"));
            const QString shots = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
            if (!shots.isEmpty())
                responder.progressPicture.save(shots + QStringLiteral("/user_run_ortho_progress.png"));
        } else {
            const QImage saved(target);
            ASSERT_EQ(saved.size(), QSize(pal.LargeurRes, pal.HauteurRes));
            EXPECT_EQ(previewed.size(), saved.size());
            // The user is told where the picture went.
            EXPECT_TRUE(responder.boxes.contains(QStringLiteral("L'orthophoto de %1 x %2 pixels est enregistrée dans "
                                                                "le fichier\n")
                                                     .arg(pal.LargeurRes)
                                                     .arg(pal.HauteurRes) +
                                                 target))
                << responder.boxes.join(u'|').toStdString();
            // The wall, taken from the photo the program holds.
            int wall = 0, all = 0;
            for (int y = 0; y < saved.height(); y += 9)
                for (int x = 0; x < saved.width(); x += 9, ++all) {
                    const QColor p = saved.pixelColor(x, y);
                    wall += std::abs(p.red() - 215) < 30 && std::abs(p.green() - 190) < 30 && std::abs(p.blue() - 150) < 30;
                }
            EXPECT_GT(wall, all / 6);
        }
    }
}

// The orthophoto's windows of progress, computing and writing, open wide enough for their whole title in
// the title bar (its font, the window's own in bold, with room for the frame's icon and buttons).
TEST_F(UserRunTest, TheOrthophotosProgressWindowsShowTheirWholeTitle) {
    TFZorvTools& pal = OrthophotoOfTheWall();
    pal.edUPix->SetValue(pal.edUPix->Value() * 4);
    pal.OrthoUpdate();
    pal.Apercu = [](const QImage&) { return true; };
    const QString target = dir.filePath(QStringLiteral("titre_R.bmp"));
    pal.DemandeFichier = [&](const QString&) { return target; };
    OrthoResponder responder;
    pal.Button12->click();
    QApplication::processEvents();
    ASSERT_TRUE(QFileInfo::exists(target));
    ASSERT_EQ(responder.progressTitles,
              QStringList({QStringLiteral("Calcul de l'image redressée"), QStringLiteral("Enregistrement de l'image redressée")}));
    for (int i = 0; i < responder.progressTitles.size(); ++i) {
        SCOPED_TRACE(responder.progressTitles[i].toStdString());
        QFont bold = responder.progressFonts[i];
        bold.setBold(true);
        const int buttons = 5 * std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 24);
        EXPECT_GE(responder.progressWidths[i], QFontMetrics(bold).horizontalAdvance(responder.progressTitles[i]) + buttons);
    }
    const QString shots = qEnvironmentVariable("VZ_SCREENSHOT_DIR");
    for (int i = 0; !shots.isEmpty() && i < responder.progressScreens.size(); ++i)
        responder.progressScreens[i].save(shots + QStringLiteral("/user_run_ortho_progress_screen_%1.png").arg(i));
}

// The orthophoto's progress window is painted before any work and hears a stop in every step it shows:
// preparing the photo and the picture, computing, writing. Stopped in any of them (the question answered
// Yes), nothing is written: a file of that name stays as it was, and no temporary file is left.
TEST_F(UserRunTest, TheOrthophotoWindowIsPaintedAndHearsAStopInEveryStep) {
    TFZorvTools& pal = OrthophotoOfTheWall();
    ASSERT_GT(pal.LargeurRes, 100);
    QImage previewed;
    pal.Apercu = [&](const QImage& image) {
        previewed = image;
        return true;
    };
    // As BMP: the library's JPEG writer, stopped, keeps a row's buffer (its own) that the leak check counts.
    const QString target = dir.filePath(QStringLiteral("facade_R.bmp"));
    pal.DemandeFichier = [&](const QString&) { return target; };
    ASSERT_TRUE(QFile::remove(photoAnswer));
    const struct {
        const char* etape;
        const char* question;
        bool computed;
    } cases[] = {{"Préparation", "On arrete le Calcul ?", false},
                 {"Calcul", "On arrete le Calcul ?", false},
                 {"Enregistrement", "On arrête l'enregistrement ?", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.etape);
        QFile::remove(target);
        {
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("ancienne orthophoto");
        }
        OrthoResponder responder;
        responder.arret = Arret::Bouton;
        responder.arretEtape = QString::fromUtf8(c.etape);
        previewed = QImage();
        pal.Button12->click();
        QApplication::processEvents();
        // Stopped once the window was painted, and asked about it in that same step.
        EXPECT_EQ(responder.etapesArret, QStringList{QString::fromUtf8(c.etape)});
        EXPECT_GE(responder.peintAvantArret, 1);
        EXPECT_EQ(responder.boxes, QStringList{QString::fromUtf8(c.question)});
        EXPECT_EQ(responder.etapesQuestion, QStringList{QString::fromUtf8(c.etape)});
        EXPECT_EQ(StopProcess, 0);
        EXPECT_EQ(previewed.isNull(), !c.computed);
        if (!c.computed)
            EXPECT_EQ(pal.LignesCalculees, 0);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("ancienne orthophoto"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("facade_R.bmp")});
    }
}

// A key pressed and released, queued for a window as the user's typing waits for the program to take it.
void QueueKey(QWidget* to, int key, const QString& text = QString()) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(to, new QKeyEvent(type, key, Qt::NoModifier, text));
}

// The size question and the save dialog of the orthophoto wait for the user's own answer. A file name typed
// ahead for the dialog (here "ortho.jpg") while the question shows answers nothing: the question takes no
// letter for an answer (the name's "o" was taken for "Oui") and waits until it is answered ("Non": nothing
// is asked nor written). Answered "Oui", the dialog that follows gets none of the keys typed before it
// showed (a name and Return typed as the question closed): they are thrown away, not left waiting.
TEST_F(UserRunTest, TheOrthophotoQuestionAndSaveDialogWaitForTheUsersOwnAnswer) {
    TFZorvTools& pal = OrthophotoOfTheWall();
    // Twice the resolution: an output larger than the photo, which the page asks about first.
    pal.edUPix->SetValue(pal.edUPix->Value() / 2);
    pal.OrthoUpdate();
    int asked = 0, typedInto = 0, typedBeforeTheDialog = 0;
    QObject::connect(pal.edUPix, &QLineEdit::textEdited, [&] { ++typedInto; });
    const QString target = dir.filePath(QStringLiteral("ortho.jpg"));
    // The dialog: whatever input still waits would reach the program as it shows.
    const SaveFileHandler previous = SetSaveFileHandler([&](const SaveFileRequest&) {
        ++asked;
        QCoreApplication::sendPostedEvents();
        typedBeforeTheDialog = typedInto;
        return SaveFileAnswer{QString(), 1};
    });
    struct Typist : QObject {
        QLineEdit* edit = nullptr;
        bool answerNo = true;
        int questions = 0;
        QWidget* over = nullptr;
        QStringList others;  // any other box, closed by its default button
        bool eventFilter(QObject* o, QEvent* e) override {
            auto* box = qobject_cast<QMessageBox*>(o);
            if (box == nullptr || e->type() != QEvent::Show)
                return false;
            if (!box->text().startsWith(QStringLiteral("ATTENTION"))) {
                others << box->text();
                QPointer<QMessageBox> shown(box);
                QTimer::singleShot(0, [shown] {
                    if (!shown.isNull())
                        shown->defaultButton()->click();
                });
                return false;
            }
            ++questions;
            over = box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr;
            const QString name = QStringLiteral("ortho.jpg");
            auto keyOf = [](QChar c) { return c == u'.' ? int(Qt::Key_Period) : Qt::Key_A + (c.toUpper().unicode() - u'A'); };
            if (answerNo)
                for (QChar c : name)
                    QueueKey(box, keyOf(c), c);
            QPointer<QMessageBox> shown(box);
            // Answered once the keys have long been handled (a letter answering it acts within 100 ms).
            QTimer::singleShot(400, [this, shown, name, keyOf] {
                if (shown.isNull())
                    return;
                if (!answerNo) {
                    for (QChar c : name)
                        QueueKey(edit, keyOf(c), c);
                    QueueKey(edit, Qt::Key_Return);
                }
                shown->button(answerNo ? QMessageBox::No : QMessageBox::Yes)->click();
            });
            return false;
        }
    } typist;
    typist.edit = pal.edUPix;
    qApp->installEventFilter(&typist);
    pal.Button12->click();
    QApplication::processEvents();
    EXPECT_EQ(typist.questions, 1);
    EXPECT_EQ(typist.over, form.get());
    EXPECT_EQ(asked, 0);

    typist.answerNo = false;
    const QString value = pal.edUPix->text();
    pal.Button12->click();
    QApplication::processEvents();
    qApp->removeEventFilter(&typist);
    EXPECT_EQ(typist.questions, 2);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(typedBeforeTheDialog, 0);
    EXPECT_EQ(typedInto, 0);
    EXPECT_EQ(pal.edUPix->text(), value);
    EXPECT_TRUE(typist.others.isEmpty()) << typist.others.join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(target));
    SetSaveFileHandler(previous);
}

// ---- drawing on either side ----

// A name typed without an extension into the orthophoto's save dialog (the toolkit's own, as the page opens
// it) gets the extension of the type the dialog shows when the user accepts, and the picture is written in
// that type: a TIFF as "mur.tif", a bitmap as "mur.bmp", a JPEG as "mur.jpg".
TEST_F(UserRunTest, AnOrthophotoNamedWithoutExtensionIsWrittenInTheTypeShownInTheDialog) {
    TFZorvTools& pal = OrthophotoOfTheWall();
    // A small orthophoto: four drawing units a pixel of it.
    pal.edUPix->SetValue(pal.edUPix->Value() * 4);
    pal.OrthoUpdate();
    ASSERT_GT(pal.LargeurRes, 50);
    const SaveFileHandler previous =
        SetSaveFileHandler([this](const SaveFileRequest& r) { return QrnSaveFileDialog(form.get(), r); });
    const struct {
        int type;
        const char* shown;
        const char* file;
        QByteArray magic;
    } cases[] = {{2, "Fichier TIF", "mur.tif", QByteArray("II*\0", 4)},
                 {1, "Fichier Bitmap", "mur.bmp", QByteArray("BM")},
                 {0, "Fichier Image JPEG", "mur.jpg", QByteArray("\xFF\xD8\xFF")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // The dialog opens in the photo's folder on the name it proposes.
        for (const QString& f : QDir(dir.path()).entryList({QStringLiteral("mur*")}, QDir::Files))
            QFile::remove(dir.filePath(f));
        save_dialog_user::SaveDialogUser user(c.type, QStringLiteral("mur"));
        OrthoResponder responder;
        pal.Button12->click();
        QApplication::processEvents();
        EXPECT_EQ(user.dialogs, 1);
        EXPECT_EQ(user.typesShown, QStringList({QStringLiteral("Fichier Image JPEG"), QStringLiteral("Fichier Bitmap"),
                                                QStringLiteral("Fichier TIF")}));
        EXPECT_EQ(user.typeChosen, QString::fromUtf8(c.shown));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("mur*")}, QDir::Files),
                  QStringList{QString::fromLatin1(c.file)});
        QFile written(dir.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.read(c.magic.size()).toHex(), c.magic.toHex());
    }
    SetSaveFileHandler(previous);
}

class DrawingRunTest : public UserRunTest {
protected:
    void SetUp() override {
        UserRunTest::SetUp();
        script = std::make_unique<ModalScript>();
        OpenWallPhoto();
        CalibrateOnTheWall();
        // The drawing page, and an object type of kind line in both drawings, as the object-type dialog
        // makes them.
        form->bDessin->click();
        for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD}) {
            cLayer l;
            ASSERT_NE(l.Add(f->hDrw, QStringLiteral("Plinthe"), QStringLiteral("1"), nullptr, 0), nullptr);
            vzPropPutInt(l.hTab, VZ_PROP_TREC_INT4, 1);
            vzPropPutInt(l.hTab, VZ_PROP_TREC_INT0, 1);
            vzPropPutInt(l.hTab, VZ_PROP_LAYER_COLORT, 0x0000FF);
            (f == Zorv->FrameS ? typeS : typeD) = l.hTab;
        }
        messages.clear();
    }

    // The frame of the other side and the homography from a frame's drawing into it.
    static TFrame1* Other(TFrame1* f) { return f == Zorv->FrameS ? Zorv->FrameD : Zorv->FrameS; }
    static Pt Map(TFrame1* from, double x, double y) {
        const gHomographie& h = from == Zorv->FrameS ? Zorv->Homo : Zorv->HomoDS;
        Pt q;
        EXPECT_EQ(h.CalcPt(x, y, &q.x, &q.y, 0), 1);
        return q;
    }
    static HANDLE Twin(TFrame1* other, HANDLE e) {
        return vzBlockGetEntByKey(other->Model(), vzPropGetInt(e, VZ_PROP_ENT_KEY));
    }
    static int CountKey(TFrame1* f, int key) {
        int n = 0;
        for (HANDLE e = vzBlockGetFirstEnt(f->Model()); e != nullptr; e = vzBlockGetNextEnt(f->Model(), e))
            n += !vzPropGetBool(e, VZ_PROP_ENT_DELETED) && vzPropGetInt(e, VZ_PROP_ENT_KEY) == key;
        return n;
    }
    // Runs an engine command in a frame's view with clicks at drawing points, posted before it starts (the
    // command takes them from its own loop); the entity it added, or null.
    HANDLE Run(TFrame1* f, int command, const std::vector<Pt>& clicks, bool escape = true) {
        QWidget* view = View(f);
        EXPECT_NE(view, nullptr);
        if (view == nullptr)
            return nullptr;
        cadlink_fixture::FocusView(view);
        vzWndSetFocus(f->Win());
        const HANDLE before = vzBlockGetLastEnt(f->Model());
        for (const Pt& p : clicks)
            PostClick(view, Pixel(f, p.x, p.y));
        if (escape)
            PostEscape(view);
        vzWndExeCommand(f->Win(), command, 0);
        QApplication::processEvents();
        const HANDLE after = vzBlockGetLastEnt(f->Model());
        return after != before ? after : nullptr;
    }
    // Runs a command whose box asks for a text: the clicks, then the text typed into the box, then the
    // clicks that follow the box.
    HANDLE RunWithText(TFrame1* f, int command, const std::vector<Pt>& before, const QString& text,
                       const std::vector<Pt>& after) {
        QWidget* view = View(f);
        std::vector<QPointF> later;
        for (const Pt& p : after)
            later.push_back(Pixel(f, p.x, p.y));
        script->Expect([text, view, later](QWidget* modal) {
            TypeAndConfirm(modal, text);
            for (const QPointF& at : later)
                PostClick(view, at);
            if (!later.empty())
                PostEscape(view);
        });
        // The box's own step posts the Esc after the clicks that follow it.
        return Run(f, command, before, later.empty());
    }
    // Checks every vertex of a twin polyline against its entity's vertices, mapped.
    static void ExpectMappedPline(TFrame1* from, HANDLE e, HANDLE twin) {
        cPline a(e), b(twin);
        ASSERT_EQ(b.GetNVers(), a.GetNVers());
        for (int i = 0; i < a.GetNVers(); ++i) {
            const Pt m = Map(from, a.GetX(i), a.GetY(i));
            EXPECT_NEAR(b.GetX(i), m.x, 1e-6 * (1 + std::fabs(m.x))) << i;
            EXPECT_NEAR(b.GetY(i), m.y, 1e-6 * (1 + std::fabs(m.y))) << i;
        }
    }
    static void ExpectMappedPoint(TFrame1* from, HANDLE e, HANDLE twin, int px, int py) {
        const Pt m = Map(from, vzPropGetFloat(e, px), vzPropGetFloat(e, py));
        EXPECT_NEAR(vzPropGetFloat(twin, px), m.x, 1e-6 * (1 + std::fabs(m.x))) << px;
        EXPECT_NEAR(vzPropGetFloat(twin, py), m.y, 1e-6 * (1 + std::fabs(m.y))) << py;
    }

    HANDLE typeS = nullptr, typeD = nullptr;
    std::unique_ptr<ModalScript> script;  // made once the application runs
};

constexpr int kCmdLeader = 228;

TEST_F(DrawingRunTest, EntitiesDrawnWithTheEnginesCommandsGetTheirTwinsBothWays) {
    struct Side {
        const char* name;
        bool fromSource;
    };
    for (const Side side : {Side{"source to rectified", true}, Side{"rectified to source", false}}) {
        SCOPED_TRACE(side.name);
        TFrame1* f = side.fromSource ? Zorv->FrameS : Zorv->FrameD;
        TFrame1* o = Other(f);
        // The points of the wall where the user draws: plane points, seen in this frame's drawing.
        auto at = [&](double u, double v) {
            return side.fromSource ? Photo(u, v) : Pt{u * kEch, v * kEch};
        };
        // The whole wall in view.
        const Pt lo = at(-560, -420), hi = at(610, 470);
        vzWndZoomRect(f->Win(), std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y));
        QApplication::processEvents();
        const double pix = PixelSize(f);

        // A polyline on the object type along the foot of the wall, ended by a click on its first point.
        vzPropPutHandle(f->hDrw, VZ_PROP_DRW_LAYER, side.fromSource ? typeS : typeD);
        const HANDLE pl = Run(f, kWndCmdPline, {at(-450, -300), at(-100, -300), at(300, -300), at(-450, -300)});
        ASSERT_NE(pl, nullptr) << "the polyline command added nothing";
        EXPECT_NE(vzEntType(pl, VZ_ENT_POLYLINE), 0);
        EXPECT_EQ(vzPropGetHandle(pl, VZ_PROP_ENT_LAYER), side.fromSource ? typeS : typeD);
        EXPECT_GT(vzPropGetInt(pl, VZ_PROP_ENT_KEY), 100);
        const HANDLE plTwin = Twin(o, pl);
        ASSERT_NE(plTwin, nullptr) << "no twin of the polyline";
        EXPECT_EQ(vzPropGetHandle(plTwin, VZ_PROP_ENT_LAYER), side.fromSource ? typeD : typeS);
        ExpectMappedPline(f, pl, plTwin);
        // Against the truth: the twin of a point on the foot of the wall lies on the foot.
        cPline t(plTwin);
        ASSERT_GE(t.GetNVers(), 3);
        for (int i = 0; i < 3; ++i) {
            const double u = i == 0 ? -450 : i == 1 ? -100 : 300;
            const Pt truth = side.fromSource ? Pt{u * kEch, -300 * kEch} : Photo(u, -300);
            const double tol = side.fromSource ? 3 * pix * kEch * 2 : 3 * pix / kEch;
            EXPECT_NEAR(t.GetX(i), truth.x, tol) << i;
            EXPECT_NEAR(t.GetY(i), truth.y, tol) << i;
        }

        // An aligned dimension across the wall.
        vzPropPutHandle(f->hDrw, VZ_PROP_DRW_LAYER, vzDrwGetObjectByName(f->hDrw, VZ_TABLE_LAYER, u"0"));
        const HANDLE dim = Run(f, kWndCmdDimAligned, {at(-400, 0), at(450, 0), at(0, 60)});
        ASSERT_NE(dim, nullptr) << "the aligned dimension command added nothing";
        EXPECT_NE(vzEntType(dim, VZ_ENT_DIMALI), 0);
        const HANDLE dimTwin = Twin(o, dim);
        ASSERT_NE(dimTwin, nullptr) << "no twin of the dimension";
        ExpectMappedPoint(f, dim, dimTwin, VZ_PROP_DIMALI_DP1X, VZ_PROP_DIMALI_DP1Y);
        ExpectMappedPoint(f, dim, dimTwin, VZ_PROP_DIMALI_DP2X, VZ_PROP_DIMALI_DP2Y);
        ExpectMappedPoint(f, dim, dimTwin, VZ_PROP_DIMALI_TPX, VZ_PROP_DIMALI_TPY);
        EXPECT_EQ(vzPropGetHandle(dimTwin, VZ_PROP_ENT_LAYER), o->LayerDim.hTab);
        // Dimension and leader texts readable on the wall in both drawings: between a hundredth and a
        // twentieth of the wall's height in each drawing's units (pixels; metres).
        for (TFrame1* fr : {f, o})
            for (HANDLE style : {fr->hDimStyle, fr->hDimLeader}) {
                const double th = vzPropGetFloat(style, VZ_PROP_DIMSTYLE_TH);
                const double wall = fr == Zorv->FrameS ? 750.0 : kHauteur;
                EXPECT_GT(th, wall / 100) << fr->Type;
                EXPECT_LT(th, wall / 20) << fr->Type;
            }

        // A leader to a window and a text on the door. The engine's commands for them ask for their text
        // in a box of the engine, which nobody can answer on the offscreen platform: there they are added
        // with the engine's calls for them, which announce the new entity the same way.
        const bool boxes = QGuiApplication::platformName() != QStringLiteral("offscreen");
        const Pt arrow = at(-380, 200), textPoint = at(-250, 330), door = at(-40, -150);
        const HANDLE ldr = boxes ? RunWithText(f, kCmdLeader, {arrow, textPoint}, QStringLiteral("Fenêtre"), {})
                                 : vzBlockAddLeader(f->Model(), u"Fenêtre", textPoint.x, textPoint.y, 0, arrow.x,
                                                    arrow.y, 0, 0);
        ASSERT_NE(ldr, nullptr) << "no leader";
        EXPECT_NE(vzEntType(ldr, VZ_ENT_LEADER), 0);
        const HANDLE ldrTwin = Twin(o, ldr);
        ASSERT_NE(ldrTwin, nullptr) << "no twin of the leader";
        ExpectMappedPoint(f, ldr, ldrTwin, VZ_PROP_LDR_TPX, VZ_PROP_LDR_TPY);
        ExpectMappedPoint(f, ldr, ldrTwin, VZ_PROP_LDR_P0X, VZ_PROP_LDR_P0Y);
        EXPECT_EQ(vzPropGetHandle(ldrTwin, VZ_PROP_ENT_LAYER), o->LayerLeader.hTab);
        // Both leaders' texts readable on the wall of their drawing (a copy kept the other drawing's sizes).
        for (HANDLE e : {ldr, ldrTwin}) {
            const bool inSource = e == ldr ? side.fromSource : !side.fromSource;
            const double wall = inSource ? 750.0 : kHauteur;
            EXPECT_GT(vzPropGetFloat(e, VZ_PROP_LDR_TH), wall / 100);
            EXPECT_LT(vzPropGetFloat(e, VZ_PROP_LDR_TH), wall / 20);
        }
        const double landing = vzPropGetFloat(ldr, VZ_PROP_LDR_LDIST);
        EXPECT_NEAR(vzPropGetFloat(ldrTwin, VZ_PROP_LDR_LDIST),
                    side.fromSource ? landing * Zorv->Echelle : landing / Zorv->Echelle, 1e-9 * (1 + landing));

        const double height = side.fromSource ? 12 : 12 * kEch;
        // The text with the engine's call (its command, box answered, did not take the placing click).
        const HANDLE text = vzBlockAddText2(f->Model(), u"Porte", door.x, door.y, 0, height, 1, 0, 0);
        ASSERT_NE(text, nullptr) << "no text";
        EXPECT_NE(vzEntType(text, VZ_ENT_TEXT), 0);
        const HANDLE textTwin = Twin(o, text);
        ASSERT_NE(textTwin, nullptr) << "no twin of the text";
        ExpectMappedPoint(f, text, textTwin, VZ_PROP_TEXT_POSX, VZ_PROP_TEXT_POSY);
        EXPECT_EQ(FromVzText(vzPropGetStr(textTwin, VZ_PROP_TEXT_TEXT)), QStringLiteral("Porte"));
        const double h = vzPropGetFloat(text, VZ_PROP_TEXT_HEIGHT);
        EXPECT_NEAR(vzPropGetFloat(textTwin, VZ_PROP_TEXT_HEIGHT), side.fromSource ? h * Zorv->Echelle : h / Zorv->Echelle,
                    1e-9 * h);
        EXPECT_EQ(script->unexpected, 0);
        Shot(side.fromSource ? "user_run_drawn_source" : "user_run_drawn_rectified");

        // The engine's undo steps back to the dimension (a leader drawn with its command goes first); each
        // erase question is answered No: the twins stay.
        const int dimKey = vzPropGetInt(dim, VZ_PROP_ENT_KEY);
        const int plKey = vzPropGetInt(pl, VZ_PROP_ENT_KEY);
        const int ldrKey = vzPropGetInt(ldr, VZ_PROP_ENT_KEY);
        messages.clear();
        size_t steps = 0;
        while (CountKey(f, dimKey) != 0 && steps < 4) {
            answers = {false};
            ASSERT_EQ(vzDrwUndo(f->hDrw, 0), 1);
            QApplication::processEvents();
            ++steps;
        }
        EXPECT_EQ(CountKey(f, dimKey), 0);
        EXPECT_EQ(CountKey(o, dimKey), 1);
        EXPECT_EQ(CountKey(o, ldrKey), 1);
        EXPECT_EQ(messages.size(), steps);
        // Then the polyline, Yes: its twin goes too.
        answers = {true};
        ASSERT_EQ(vzDrwUndo(f->hDrw, 0), 1);
        QApplication::processEvents();
        EXPECT_EQ(CountKey(f, plKey), 0);
        EXPECT_EQ(CountKey(o, plKey), 0);
        EXPECT_EQ(messages.size(), steps + 1);
        for (const QString& m : messages)
            EXPECT_EQ(m, QStringLiteral("On supprime cet objet ?"));
        // The text stays with its twin.
        EXPECT_EQ(CountKey(o, vzPropGetInt(text, VZ_PROP_ENT_KEY)), 1);
        answers.clear();
    }
    Shot("user_run_undone");
}


// ---- photos that cannot be opened, and a very large one ----

TEST_F(UserRunTest, APhotoThatCannotBeOpenedKeepsTheWorkAndAFiftyMegapixelPhotoOpens) {
    // A photo the engine cannot read is reported by the program; a box of the engine's own (under an X
    // server a real window) is answered, and fails the test.
    EngineBoxes engineBoxes;
    OpenWallPhoto();
    CalibrateOnTheWall();
    // The work in progress: the photo, the calibration, a user's polyline on an object type and its twin.
    cLayer typeS, typeD;
    ASSERT_NE(typeS.Add(Zorv->FrameS->hDrw, QStringLiteral("Mur"), QStringLiteral("1"), nullptr, 0), nullptr);
    ASSERT_NE(typeD.Add(Zorv->FrameD->hDrw, QStringLiteral("Mur"), QStringLiteral("1"), nullptr, 0), nullptr);
    for (HANDLE l : {typeS.hTab, typeD.hTab})
        vzPropPutInt(l, VZ_PROP_TREC_INT4, 1);
    const HANDLE pl = vzBlockAddPolyline(Zorv->FrameS->Model(), 0, 0, 0);
    vzPropPutHandle(pl, VZ_PROP_ENT_LAYER, typeS.hTab);
    for (const Pt& p : {Photo(-400, -300), Photo(400, -300), Photo(400, 300)})
        vzPlineAddVer(pl, nullptr, p.x, p.y);
    vzPlineEnd(pl);
    const int key = vzPropGetInt(pl, VZ_PROP_ENT_KEY);
    ASSERT_NE(vzBlockGetEntByKey(Zorv->FrameD->Model(), key), nullptr);
    Zorv->PlansEnregistres();  // the work as it was saved

    struct State {
        QString photo;
        std::vector<double> cadreS, cadreD;
        double echelle;
        bool calcul;
        HANDLE hDrwS, hDrwD;
        double dist;
        QString edDist;
        int mode;
    };
    auto state = [&] {
        State st{Zorv->FrameS->FileImage, {}, {}, Zorv->Echelle, Zorv->CalculOk, Zorv->CadS->hDrw, Zorv->CadD->hDrw,
                 Zorv->DistR[0], FZorvTools->edDist->text(), FZorvTools->cbMode->currentData().toInt()};
        for (int i = 0; i < 4; ++i) {
            st.cadreS.insert(st.cadreS.end(), {Zorv->CadS->Cadre.GetX(i), Zorv->CadS->Cadre.GetY(i)});
            st.cadreD.insert(st.cadreD.end(), {Zorv->CadD->Cadre.GetX(i), Zorv->CadD->Cadre.GetY(i)});
        }
        return st;
    };
    const State before = state();

    // The damaged files: a header broken in its first bytes, text with a picture's name, nothing at all;
    // and a file that is not there.
    QFile good(photoAnswer);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray jpeg = good.readAll();
    ASSERT_GT(jpeg.size(), 4000);
    QByteArray broken = jpeg;
    for (int i = 2; i < 60; ++i)
        broken[i] = char(0x5A);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool exists;
    };
    const Case cases[] = {
        {"absente.jpg", {}, false},
        {"entete_cassee.jpg", broken, true},
        {"texte.jpg", QByteArray("Ceci n'est pas une photo.\n"), true},
        {"vide.jpg", QByteArray(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        photoAnswer = dir.filePath(QString::fromLatin1(c.name));
        if (c.exists) {
            QFile f(photoAnswer);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        messages.clear();
        form->bNew->click();
        QApplication::processEvents();
        if (!c.exists) {
            // The open dialog gives no file that is not there: nothing happens.
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], QStringLiteral("Chargement de l'image '") + photoAnswer + QStringLiteral("' impossible"));
        }
        const State now = state();
        EXPECT_EQ(now.photo, before.photo);
        EXPECT_EQ(now.cadreS, before.cadreS);
        EXPECT_EQ(now.cadreD, before.cadreD);
        EXPECT_EQ(now.echelle, before.echelle);
        EXPECT_EQ(now.calcul, before.calcul);
        EXPECT_EQ(now.hDrwS, before.hDrwS);
        EXPECT_EQ(now.hDrwD, before.hDrwD);
        // The palette keeps the distance and the mode of the work in progress.
        EXPECT_EQ(now.dist, before.dist);
        EXPECT_EQ(now.edDist, before.edDist);
        EXPECT_EQ(now.mode, before.mode);
        EXPECT_EQ(vzBlockGetEntByKey(Zorv->FrameS->Model(), key), pl);
        EXPECT_NE(vzBlockGetEntByKey(Zorv->FrameD->Model(), key), nullptr);
        EXPECT_TRUE(form->bCalage->isEnabled());
    }
    Shot("user_run_refused_photos");

    // A photo cut short: the decoder makes the most of it (what is missing comes grey), so it opens like
    // any photo, after the question that offers to save the changed drawing first.
    vzPropPutBool(Zorv->CadS->hDrw, VZ_PROP_DRW_CHANGED, 1);
    photoAnswer = dir.filePath(QStringLiteral("coupee.jpg"));
    {
        QFile f(photoAnswer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg.left(jpeg.size() / 3));
    }
    messages.clear();
    answers = {false};
    form->bNew->click();
    QApplication::processEvents();
    ASSERT_FALSE(messages.empty());
    if (Zorv->FrameS->FileImage == photoAnswer) {
        EXPECT_EQ(messages[0], QStringLiteral("Le plan SOURCE a été modifié, on l'enregistre ?"));
        EXPECT_EQ(Zorv->FrameS->GetWPix(), kW);
        EXPECT_EQ(Zorv->FrameS->GetHPix(), kH);
        EXPECT_TRUE(Zorv->CalculOk);
    } else {
        EXPECT_EQ(messages, std::vector<QString>{QStringLiteral("Chargement de l'image '") + photoAnswer +
                                                  QStringLiteral("' impossible")});
    }

    // A 50-megapixel photo (8660 × 5774, grey to keep the test's memory down) opens and calculates.
    Zorv->PlansEnregistres();
    const int bw = 8660, bh = 5774;
    photoAnswer = dir.filePath(QStringLiteral("grande.jpg"));
    {
        QImage big(bw, bh, QImage::Format_Grayscale8);
        big.fill(170);
        QPainter p(&big);
        p.fillRect(QRect(bw / 8, bh / 6, bw * 3 / 4, bh * 2 / 3), QColor(90, 90, 90));
        p.fillRect(QRect(bw / 4, bh / 3, bw / 8, bh / 6), QColor(30, 30, 30));
        p.end();
        ASSERT_TRUE(big.save(photoAnswer, "JPG", 60));
    }
    // The yardstick, side by side: the toolkit decoding the same photo alone, in processor time.
    double decode = cpu_time::ProcessSeconds();
    {
        QImageReader reader(photoAnswer);
        reader.setAllocationLimit(0);
        ASSERT_EQ(reader.read().width(), bw);
    }
    decode = cpu_time::ProcessSeconds() - decode;
    messages.clear();
    double seconds = cpu_time::ProcessSeconds();
    form->bNew->click();
    QApplication::processEvents();
    seconds = cpu_time::ProcessSeconds() - seconds;
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : messages[0].toStdString());
    EXPECT_EQ(Zorv->FrameS->FileImage, photoAnswer);
    EXPECT_EQ(Zorv->FrameS->GetWPix(), bw);
    EXPECT_EQ(Zorv->FrameS->GetHPix(), bh);
    EXPECT_TRUE(Zorv->CalculOk);
    // The calibration elements lie on the photo.
    for (int i = 0; i < 4; ++i) {
        EXPECT_LE(std::fabs(Zorv->CadS->Cadre.GetX(i)), bw / 2.0);
        EXPECT_LE(std::fabs(Zorv->CadS->Cadre.GetY(i)), bh / 2.0);
    }
    // A gross bound: opening the photo, calculation and both views included, costs a few decodes of it
    // (a copy of the photo per view or per step would cost far more). The figure itself is
    // BM_OpenPhotoAgainstDecode's.
    EXPECT_LT(seconds, 25 * decode + 1.0) << "decoded in " << decode << " s";
    std::printf("50 MP photo opened in %.2f s of processor time (decoded alone in %.2f s)\n", seconds, decode);
    Shot("user_run_50mp");
    EXPECT_TRUE(engineBoxes.texts.isEmpty()) << engineBoxes.texts.join(u'|').toStdString();
}

}  // namespace user_run_test
