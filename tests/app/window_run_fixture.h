#pragma once

// The main window run as a user meets it: a photo opened with "Charger Image" (the folder box that follows
// is cancelled), the message boxes and the file dialogs answered from a script, the mouse and the drawing
// commands in the frames' views, and the pictures the views show.

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "documents_folder.h"
#include "main_window_for_test.h"
#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink_fixture.h"
#include "rectify/zorv.h"
#include "ui/divers.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "ui/main_window.h"
#include "base/tools.h"
#include "ui/tools_palette.h"

namespace window_run {

// Texts one a line, to compare lists of messages readably.
inline std::string Lignes(const std::vector<QString>& texts) {
    std::string out;
    for (const QString& t : texts)
        out += t.toStdString() + '\n';
    return out;
}

using namespace vzapi;

// The engine's window commands of undo and redo (the views' own "Annuler" and "Refaire").
inline constexpr int kWndCmdUndo = 404;
inline constexpr int kWndCmdRedo = 405;

struct Pt {
    double x = 0, y = 0;
};

class WindowRunTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousMessages_ = SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
            messages.push_back(text);
            if (!EstQuestion(kind))
                return int(mrOk);
            questions.push_back(text);
            if (!replies.empty()) {
                const int reply = replies.front();
                replies.erase(replies.begin());
                return reply;
            }
            const bool yes = !answers.empty() && answers.front();
            if (!answers.empty())
                answers.erase(answers.begin());
            return yes ? int(mrYes) : int(mrNo);
        });
        previousOpen_ = SetOpenFileHandler([this](const OpenFileRequest&) { return photoAnswer; });
        previousSave_ = SetSaveFileHandler([this](const SaveFileRequest& r) {
            saveTitles.push_back(r.title);
            QString name;
            if (!saveAnswers.empty()) {
                name = saveAnswers.front();
                saveAnswers.erase(saveAnswers.begin());
            }
            return SaveFileAnswer{name, r.filterIndex};
        });
        documents_.emplace(dir.filePath(QStringLiteral("Documents")));
        form = main_window_for_test::Open(1300, 820);
    }
    void TearDown() override {
        form.reset();
        documents_.reset();
        SetSaveFileHandler(previousSave_);
        SetOpenFileHandler(previousOpen_);
        SetMessageBoxHandler(previousMessages_);
    }

    // Writes a photo of w × h pixels (a wall with windows on a sky) and opens it with "Charger Image".
    void OpenPhoto(const QString& name, int w = 800, int h = 600) {
        ASSERT_TRUE(dir.isValid());
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(120, 160, 210));
        QPainter p(&image);
        p.fillRect(QRect(w / 8, h / 5, w * 3 / 4, h * 3 / 4), QColor(205, 185, 145));
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRect(w / 8 + w / 20 + i * w / 6, h / 5 + h / 12, w / 12, h / 10), QColor(40, 50, 70));
        p.end();
        photoAnswer = dir.filePath(name);
        ASSERT_TRUE(image.save(photoAnswer));
        form->bNew->click();
        QApplication::processEvents();
        ASSERT_EQ(Zorv->FrameS->FileImage, photoAnswer);
        ASSERT_TRUE(Zorv->CalculOk);
    }

    static bool Changed(TFrame1* f) { return vzPropGetBool(f->hDrw, VZ_PROP_DRW_CHANGED) != 0; }

    // ---- the mouse and the keyboard in a frame's view ----

    static QWidget* View(TFrame1* f) {
        QWidget* inner = f->Inner;
        return inner ? inner->childAt(inner->width() / 2, inner->height() / 2) : nullptr;
    }
    static QPointF Pixel(TFrame1* f, double x, double y) {
        int px = 0, py = 0;
        vzWndCoordFromDrw(f->Win(), x, y, &px, &py);
        return QPointF(px, py);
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
    static void PostClick(QWidget* view, QPointF at) {
        Post(view, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Post(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        Post(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }
    // The time the display takes to give a window the keyboard (a few seconds at most).
    static void Attend(const std::function<bool()>& done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
    }
    // Ctrl+key typed by the user: the display gives it to the window that has the keyboard.
    static void CtrlKey(Qt::Key key) {
        QWindow* w = QGuiApplication::focusWindow();
        ASSERT_NE(w, nullptr) << "no window has the keyboard";
        QTest::keyClick(w, key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    static void PostKey(QWidget* view, int key) {
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
        QCoreApplication::postEvent(view, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier));
    }
    // The mouse run across a view from corner to corner, as a user looks the drawing over.
    static void Survole(TFrame1* f) {
        QWidget* view = View(f);
        ASSERT_NE(view, nullptr);
        cadlink_fixture::FocusView(view);
        for (int i = 1; i < 12; ++i)
            Send(view, QEvent::MouseMove, QPointF(view->width() * i / 12.0, view->height() * i / 12.0), Qt::NoButton,
                 Qt::NoButton);
        QApplication::processEvents();
    }
    // Drags the grip at drawing point `from` of an entity selected in a frame's view onto `to`.
    static void DragGrip(TFrame1* f, Pt from, Pt to) {
        QWidget* view = View(f);
        ASSERT_NE(view, nullptr);
        cadlink_fixture::FocusView(view);
        Click(view, Pixel(f, from.x, from.y));
        Send(view, QEvent::MouseMove, Pixel(f, to.x, to.y), Qt::NoButton, Qt::NoButton);
        Click(view, Pixel(f, to.x, to.y));
    }
    // Drags vertex i of a polyline selected in the source view onto (x, y) by its grip.
    void DragVertex(cPline& pl, int i, Pt to) { DragGrip(Zorv->FrameS, {pl.GetX(i), pl.GetY(i)}, to); }

    // ---- drawing on an object type of the palette's tree ----

    // Chooses the object type in the drawing page's tree, as a user clicks its line.
    void ChooseType(const QString& name) {
        form->bDessin->click();
        QApplication::processEvents();
        QTreeWidget* tv = FZorvTools->TV;
        for (QTreeWidgetItemIterator it(tv); *it; ++it)
            if ((*it)->parent() != nullptr && (*it)->parent()->parent() == nullptr && (*it)->text(0) == name) {
                tv->setCurrentItem(*it);
                QApplication::processEvents();
                return;
            }
        FAIL() << "no object type " << name.toStdString();
    }
    // Draws a polyline through drawing points of a frame with the frame's drawing button (the object type
    // chosen in the tree), ended on its first point; the entity added, or null.
    HANDLE Dessine(TFrame1* f, const std::vector<Pt>& points) {
        QWidget* view = View(f);
        EXPECT_NE(view, nullptr);
        if (view == nullptr)
            return nullptr;
        cadlink_fixture::FocusView(view);
        vzWndSetFocus(f->Win());
        const HANDLE before = vzBlockGetLastEnt(f->Model());
        for (const Pt& p : points)
            PostClick(view, Pixel(f, p.x, p.y));
        PostClick(view, Pixel(f, points.front().x, points.front().y));
        PostKey(view, Qt::Key_Escape);
        EXPECT_TRUE(f->bDessin->isEnabled());
        f->bDessin->click();
        QApplication::processEvents();
        const HANDLE after = vzBlockGetLastEnt(f->Model());
        return after != before ? after : nullptr;
    }
    // A window of the palette's "Fenêtres" type drawn on a frame, its corners given in photo points; the
    // entity's key, or 0 when nothing was drawn.
    int DessineFenetre(TFrame1* f) {
        ChooseType(QStringLiteral("Fenêtres"));
        std::vector<Pt> corners;
        for (const Pt& p : std::vector<Pt>{{-150, -60}, {-150, 40}, {-60, 40}, {-60, -60}})
            corners.push_back(Dans(f, p));
        const HANDLE e = Dessine(f, corners);
        EXPECT_NE(e, nullptr);
        return e != nullptr ? vzPropGetInt(e, VZ_PROP_ENT_KEY) : 0;
    }
    // Runs a window command of a frame's view (undo, redo) as its menu does.
    static void Commande(TFrame1* f, int id) {
        vzWndExeCommand(f->Win(), id, 0);
        QApplication::processEvents();
    }

    // The live entities of a key in a frame's model space.
    static int CountKey(TFrame1* f, int key) {
        int n = 0;
        for (HANDLE e = vzBlockGetFirstEnt(f->Model()); e != nullptr; e = vzBlockGetNextEnt(f->Model(), e))
            n += vzPropGetInt(e, VZ_PROP_ENT_KEY) == key;
        return n;
    }
    // Ctrl+Z then Ctrl+Y typed by the user, acting at once on the drawing worked in: the one entity of `key`
    // goes from both drawings (the question whether its twin goes too answered yes), then comes back to both.
    void ExpectCtrlZAndCtrlYUndoAndRedo(int key) {
        answers = {true};
        CtrlKey(Qt::Key_Z);
        EXPECT_EQ(CountKey(Zorv->FrameD, key), 0) << "Ctrl+Z undid nothing";
        EXPECT_EQ(CountKey(Zorv->FrameS, key), 0);
        CtrlKey(Qt::Key_Y);
        EXPECT_EQ(CountKey(Zorv->FrameD, key), 1) << "Ctrl+Y redid nothing";
        EXPECT_EQ(CountKey(Zorv->FrameS, key), 1);
    }
    // The entity lines of the drawing page's tree (their keys).
    static std::vector<int> TreeKeys() {
        std::vector<int> keys;
        for (QTreeWidgetItemIterator it(FZorvTools->TV); *it; ++it)
            if ((*it)->parent() != nullptr && (*it)->parent()->parent() != nullptr)
                keys.push_back((*it)->data(0, Qt::UserRole).toInt());
        return keys;
    }

    // ---- the two drawings ----

    // A photo point seen in a frame's drawing.
    static Pt Dans(TFrame1* f, Pt photo) {
        if (f == Zorv->FrameS)
            return photo;
        Pt q;
        EXPECT_EQ(Zorv->Homo.CalcPt(photo.x, photo.y, &q.x, &q.y, 0), 1);
        return q;
    }
    // The live polylines of key in the two drawings are twins: the rectified one's vertices are the source
    // one's mapped by the calibration.
    static void ExpectTwinVertices(int key) {
        cPline s(vzBlockGetEntByKey(Zorv->FrameS->Model(), key)), d(vzBlockGetEntByKey(Zorv->FrameD->Model(), key));
        ASSERT_EQ(s.GetNVers(), d.GetNVers());
        for (int i = 0; i < s.GetNVers(); ++i) {
            double x = 0, y = 0;
            ASSERT_EQ(Zorv->Homo.CalcPt(s.GetX(i), s.GetY(i), &x, &y, 0), 1);
            EXPECT_NEAR(d.GetX(i), x, 1e-6 * (1 + std::fabs(x))) << i;
            EXPECT_NEAR(d.GetY(i), y, 1e-6 * (1 + std::fabs(y))) << i;
        }
    }

    // ---- what a view shows ----

    static QImage Picture(TFrame1* f) {
        QApplication::processEvents();
        return f->Inner->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A frame's view as painted, in the view's own pixels (those of Pixel).
    static QImage Painted(TFrame1* f) {
        QApplication::processEvents();
        return View(f)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The pixels of the grip fill colour in the square of a grip (half-size 4) at a drawing point of a
    // frame's view, in a picture of the view as painted.
    static int GripPixels(TFrame1* f, const QImage& shown, Pt p) {
        const COLORREF fill = COLORREF(vzPropGetInt(nullptr, VZ_PROP_G_SEL_GRIPCOLORF));
        const QRgb rgb = qRgb(int(fill & 0xFF), int((fill >> 8) & 0xFF), int((fill >> 16) & 0xFF)) & 0xFFFFFF;
        const QPoint c = Pixel(f, p.x, p.y).toPoint();
        int n = 0;
        for (int y = c.y() - 4; y <= c.y() + 4; ++y)
            for (int x = c.x() - 4; x <= c.x() + 4; ++x)
                n += shown.valid(x, y) && (shown.pixel(x, y) & 0xFFFFFF) == rgb;
        return n;
    }
    // The pixels that differ between two pictures of one view.
    static int Differences(const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return a.width() * a.height();
        int n = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                n += pa[x] != pb[x];
        }
        return n;
    }
    // The view shows what its drawing holds: its picture now is the picture a fresh drawing of it makes.
    static int StalePixels(TFrame1* f) {
        const QImage now = Picture(f);
        vzWndRedraw(f->Win());
        return Differences(now, Picture(f));
    }

    std::unique_ptr<TForm1> form;
    std::vector<QString> messages;   // every box's text, in order
    std::vector<QString> questions;  // the Yes/No questions among them
    std::vector<bool> answers;       // the answers to the questions, in order (No when none is left)
    std::vector<int> replies;        // when not empty, the buttons of the next questions (mrYes, mrNo, mrCancel),
                                     // before answers
    QString photoAnswer;             // the open dialog's answer
    std::vector<QString> saveAnswers;  // the save dialogs' answers, in order (cancelled when none is left)
    std::vector<QString> saveTitles;
    QTemporaryDir dir;

private:
    std::optional<DocumentsFolderScope> documents_;
    MessageBoxHandler previousMessages_;
    OpenFileHandler previousOpen_;
    SaveFileHandler previousSave_;
};

}  // namespace window_run
