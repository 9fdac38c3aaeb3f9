// The drawing frame: its drawing settings, the photo placed one unit per pixel and centred on the origin,
// the messages of a photo that cannot be placed, the re-binding of a saved and reloaded drawing, the
// calibration modes, the tool strip's commands (watched in the engine: the view's running command and the
// id-only command event), the open-file dialog's request, and the target marker painted over the view.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <dlfcn.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink/events.h"
#include "cadlink/program_commands.h"
#include "cadlink_fixture.h"
#include "long_paths.h"
#include "rectify/zorv.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "base/tools.h"

namespace frame_test {

using namespace vzapi;

bool ImageLibraryInstalled() {
    void* probe = ::dlopen("libfreeimage.so.3", RTLD_NOW | RTLD_LOCAL);
    if (probe != nullptr)
        ::dlclose(probe);
    return probe != nullptr;
}

// A photo of w × h pixels: a façade with windows on a sky (a flat blue-grey where nothing is drawn).
QString MakePhoto(const QString& file, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    QPainter p(&image);
    p.fillRect(QRect(w / 8, h / 5, w * 3 / 4, h * 3 / 4), QColor(200, 180, 140));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            p.fillRect(QRect(w / 8 + w / 16 + i * w * 3 / 16, h / 5 + h / 12 + j * h / 4, w / 12, h / 8),
                       QColor(40, 50, 70));
    p.end();
    EXPECT_TRUE(image.save(file, "PNG")) << file.toStdString();
    return file;
}

// The messages the program shows, answered OK.
class Messages {
public:
    Messages()
        : previous_(SetMessageBoxHandler([this](MessageKind, const QString& text) {
              texts.push_back(text);
              return int(mrOk);
          })) {}
    ~Messages() { SetMessageBoxHandler(previous_); }
    std::vector<QString> texts;

private:
    MessageBoxHandler previous_;
};

std::vector<HANDLE> ModelEntities(HANDLE model) {
    std::vector<HANDLE> out;
    for (HANDLE e = vzBlockGetFirstEnt(model); e != nullptr; e = vzBlockGetNextEnt(model, e))
        out.push_back(e);
    return out;
}

HANDLE LayerNamed(HANDLE drw, const QString& name) {
    for (HANDLE l = vzDrwGetFirstObject(drw, VZ_TABLE_LAYER); l != nullptr; l = vzDrwGetNextObject(drw, l))
        if (FromVzText(vzPropGetStr(l, VZ_PROP_TREC_NAME)) == name)
            return l;
    return nullptr;
}

// The document's global, set for one test.
// The document registers its own event procedure; the program's default one takes the types back after.
class Document {
public:
    Document() { Zorv = &zorv; }
    ~Document() {
        Zorv = nullptr;
        for (int type : kEventProcRegistrations)
            vzEventSetProc(type, EventProc, 0, Event);
    }
    cZorv zorv;
};

class FrameTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner = std::make_unique<QWidget>();
        owner->resize(900, 640);
        inner = new QWidget(owner.get());
        inner->setObjectName(QStringLiteral("inner"));
    }
    void TearDown() override {
        QApplication::processEvents();
        frames.clear();
        owner.reset();
    }
    TFrame1& MakeFrame(int id) {
        frames.push_back(std::make_unique<TFrame1>(owner.get(), id, inner));
        owner->show();
        QApplication::processEvents();
        return *frames.back();
    }
    QString Photo(int w, int h) { return MakePhoto(dir.filePath(QStringLiteral("photo_%1x%2.png").arg(w).arg(h)), w, h); }

    QTemporaryDir dir;
    std::unique_ptr<QWidget> owner;
    QWidget* inner = nullptr;
    std::vector<std::unique_ptr<TFrame1>> frames;
};

#define REQUIRE_IMAGE_LIBRARY()                                                 \
    do {                                                                        \
        if (!ImageLibraryInstalled())                                           \
            GTEST_FAIL() << "the image library is not installed";               \
    } while (0)

TEST_F(FrameTest, EachKindOfFrameGetsItsDrawingSettings) {
    struct Case {
        int id;
        int lwDisplay;
        double lwScale;
        bool dimShown;
        int firstPanel;
    };
    const Case cases[] = {{kFrameSource, 2, 3.0, false, 100}, {kFrameRectified, 0, 1.0, true, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        TFrame1& f = MakeFrame(c.id);
        EXPECT_EQ(f.Type, c.id);
        ASSERT_NE(f.Cad, nullptr);
        EXPECT_EQ(f.hDrw, f.Cad->GethDrw());
        EXPECT_EQ(vzPropGetInt(f.hDrw, VZ_PROP_DRW_LWDISPLAY), c.lwDisplay);
        EXPECT_DOUBLE_EQ(vzPropGetFloat(f.hDrw, VZ_PROP_DRW_LWSCALE), c.lwScale);
        EXPECT_EQ(vzPropGetInt(f.hDrw, VZ_PROP_DRW_COLORCURSORM), 255);
        EXPECT_EQ(vzPropGetInt(f.hDrw, VZ_PROP_DRW_COLORBACKM), 0xC0C0C0);
        EXPECT_EQ(vzPropGetBool(nullptr, VZ_PROP_G_RASFILL), 1);
        EXPECT_EQ(vzPropGetBool(f.Win(), VZ_PROP_WND_TRANSLUCENT), 0);
        EXPECT_EQ(vzPropGetBool(f.Win(), VZ_PROP_WND_PAPER), 1);
        EXPECT_EQ(vzPropGetBool(f.Win(), VZ_PROP_WND_CROSSHAIR), 1);
        EXPECT_EQ(vzPropGetHandle(f.Win(), VZ_PROP_WND_DRAWING), f.hDrw);
        // The two layers of a new drawing, locked; the photo's without object snap.
        const HANDLE image = LayerNamed(f.hDrw, QStringLiteral("LAYERIMAGE"));
        const HANDLE cadre = LayerNamed(f.hDrw, QStringLiteral("LAYERCADRE"));
        ASSERT_NE(image, nullptr);
        ASSERT_NE(cadre, nullptr);
        EXPECT_EQ(f.LayerImage.hTab, image);
        EXPECT_EQ(f.LayerCadre.hTab, cadre);
        EXPECT_EQ(vzPropGetBool(image, VZ_PROP_LAYER_LOCKED), 1);
        EXPECT_EQ(vzPropGetBool(image, VZ_PROP_LAYER_OSNAP), 0);
        EXPECT_EQ(vzPropGetBool(cadre, VZ_PROP_LAYER_LOCKED), 1);
        EXPECT_TRUE(ModelEntities(f.Model()).empty());
        EXPECT_EQ(f.Image.hTab, nullptr);
        EXPECT_TRUE(f.FileImage.isEmpty());
        // Controls: no tool strip before a photo; the hidden developer aids; the kind's status panel.
        EXPECT_FALSE(f.panMenuGen->isVisibleTo(owner.get()));
        EXPECT_EQ(f.bDim->isVisibleTo(f.panMenuGen), c.dimShown);
        EXPECT_FALSE(f.Button1->isVisibleTo(f.panMenuGen));
        EXPECT_FALSE(f.cbFonctions->isVisibleTo(f.panMenuGen));
        // At least the kind's width, wider where the coordinates need it (they are shown whole).
        EXPECT_GE(f.stPanel[0]->width(), c.firstPanel);
        EXPECT_EQ(f.cbLayer->count(), 0);
        EXPECT_EQ(f.Panel2->height(), 30);
        frames.clear();
    }
}

TEST_F(FrameTest, ButtonsCarryTheirHints) {
    TFrame1& f = MakeFrame(kFrameRectified);
    const std::pair<QWidget*, const char*> hints[] = {
        {f.bDessin, "Dessiner des lignes ou surfaces"},
        {f.bDim, "Cotation après Calage définitif, flèche pour modifier Fonte, Couleur, Taille"},
        {f.cbLayer, "Type de donnée"},
        {f.bDist, "Mesure de distances"},
        {f.bSurf, "Mesure de surfaces"},
        {f.bVue, "Imprimer le plan"},
    };
    for (const auto& [widget, hint] : hints)
        EXPECT_EQ(widget->toolTip(), QString::fromUtf8(hint)) << widget->objectName().toStdString();
    EXPECT_EQ(f.bLayer->text(), QStringLiteral("Calques"));
    ASSERT_EQ(f.popDim->actions().size(), 1);
    EXPECT_EQ(f.popDim->actions()[0]->text(), QStringLiteral("Hauteur, Couleur, Fonte"));
    EXPECT_EQ(f.bDim->menu(), f.popDim);
    EXPECT_EQ(f.bLayer->menu(), f.popDim);
    // The owner panel holds, top down: the title strip, the tool strip, the view, the status bar.
    auto* layout = qobject_cast<QVBoxLayout*>(owner->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->indexOf(&f), 0);
    EXPECT_EQ(layout->indexOf(f.panMenuGen), 1);
    EXPECT_EQ(layout->indexOf(inner), 2);
    EXPECT_EQ(layout->indexOf(f.stBar), 3);
    // The view follows its host's size.
    for (const QSize size : {QSize(700, 500), QSize(1000, 720)}) {
        owner->resize(size);
        QApplication::processEvents();
        QRect views;
        for (QWidget* child : inner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            views = views.united(child->geometry());
        EXPECT_EQ(views, inner->rect()) << size.width();
        EXPECT_EQ(inner->width(), size.width());
    }
}

TEST_F(FrameTest, TheTargetMarkerIsSharedAndFreedWithTheLastFrame) {
    EXPECT_EQ(MapCible, nullptr);
    MakeFrame(kFrameSource);
    ASSERT_NE(MapCible, nullptr);
    const QImage* first = MapCible;
    EXPECT_EQ(MapCible->size(), QSize(32, 32));
    // Fuchsia around the target, red and white rings inside, no fuchsia blended into an edge.
    EXPECT_EQ(MapCible->pixel(0, 0), kMapCibleTransparent);
    EXPECT_EQ(MapCible->pixel(31, 31), kMapCibleTransparent);
    int red = 0, white = 0, other = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = MapCible->pixel(x, y);
            if (c == kMapCibleTransparent)
                continue;
            if (qRed(c) > 200 && qGreen(c) < 30 && qBlue(c) < 30)
                ++red;
            else if (qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255)
                ++white;
            else if (qRed(c) != 0 || qGreen(c) != 0 || qBlue(c) != 0)
                ++other;
        }
    EXPECT_GT(red, 200);
    EXPECT_GT(white, 100);
    EXPECT_EQ(other, 0);
    MakeFrame(kFrameRectified);
    EXPECT_EQ(MapCible, first);
    // The source frame goes first: the rectified frame keeps its marker.
    frames.erase(frames.begin());
    EXPECT_EQ(MapCible, first);
    frames.clear();
    EXPECT_EQ(MapCible, nullptr);
}

TEST_F(FrameTest, TheOwnerPanelTakesItsFramesWithIt) {
    // The view's host made first, so that Qt deletes it before the frames.
    auto panel = std::make_unique<QWidget>();
    auto* host = new QWidget(panel.get());
    new TFrame1(panel.get(), kFrameSource, host);
    new TFrame1(panel.get(), kFrameRectified, host);
    panel->show();
    QApplication::processEvents();
    const int views = LCad.size();
    ASSERT_NE(MapCible, nullptr);
    panel.reset();
    EXPECT_EQ(MapCible, nullptr);
    EXPECT_EQ(LCad.size(), views - 2);
}

TEST_F(FrameTest, APhotoOfOddWidthIsPlacedOneUnitPerPixelAroundTheOrigin) {
    REQUIRE_IMAGE_LIBRARY();
    Document doc;
    doc.zorv.CoulCadre = 0x00FF00;
    doc.zorv.CoulDist = 0xFF0000;
    doc.zorv.EpCadre = 5;
    doc.zorv.EpDist = 7;
    doc.zorv.Mode = kModeRectangle;
    TFrame1& f = MakeFrame(kFrameSource);
    const QString file = Photo(3001, 2001);
    Messages messages;
    ASSERT_EQ(f.ChargeImage(file), 0);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(f.FileImage, file);
    ASSERT_NE(f.Image.hTab, nullptr);
    EXPECT_EQ(f.Image.GetName(), QStringLiteral("IMGSOURCE"));
    EXPECT_EQ(f.Image.GetWPix(), 3001);
    EXPECT_EQ(f.Image.GetHPix(), 2001);

    // The photo: key 1 on the image layer, from (−1500, −1000) over 3001 × 2001 units.
    ASSERT_NE(f.Raster.hEnt, nullptr);
    EXPECT_EQ(f.Raster.GetType(), VZ_ENT_IMAGEREF);
    EXPECT_EQ(f.Raster.GetKey(), 1);
    EXPECT_EQ(f.Raster.GetLayer(), f.LayerImage.hTab);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(f.Raster.hEnt, VZ_PROP_ENT_XMIN), -1500);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(f.Raster.hEnt, VZ_PROP_ENT_XMAX), 1501);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(f.Raster.hEnt, VZ_PROP_ENT_YMIN), -1000);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(f.Raster.hEnt, VZ_PROP_ENT_YMAX), 1001);
    EXPECT_EQ(vzPropGetBool(f.Raster.hEnt, VZ_PROP_IMGREF_BORDER), 1);

    // The view shows −1500..1500 by −1000..1000, fitted along one axis and centred on the other.
    const double xmin = vzPropGetFloat(f.Win(), VZ_PROP_WND_XMIN), xmax = vzPropGetFloat(f.Win(), VZ_PROP_WND_XMAX);
    const double ymin = vzPropGetFloat(f.Win(), VZ_PROP_WND_YMIN), ymax = vzPropGetFloat(f.Win(), VZ_PROP_WND_YMAX);
    const double pixel = (xmax - xmin) / inner->width();
    EXPECT_LE(xmin, -1500 + pixel);
    EXPECT_GE(xmax, 1500 - pixel);
    EXPECT_LE(ymin, -1000 + pixel);
    EXPECT_GE(ymax, 1000 - pixel);
    EXPECT_TRUE(std::fabs(xmin + 1500) < 2 * pixel || std::fabs(ymin + 1000) < 2 * pixel)
        << xmin << " " << xmax << " " << ymin << " " << ymax;
    EXPECT_NEAR(xmin + xmax, 0, 2 * pixel);
    EXPECT_NEAR(ymin + ymax, 0, 2 * pixel);

    // The calibration elements with the document's parameters: truncated quotients of 3001 × 2001.
    const double quad[4][2] = {{-750, -500}, {-750, 500}, {750, 500}, {750, -500}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.Cadre.GetX(i), quad[i][0]);
        EXPECT_EQ(f.Cadre.GetY(i), quad[i][1]);
    }
    EXPECT_EQ(f.Pl[0].GetX(1), -600);
    EXPECT_EQ(f.Pl[1].GetX(2), 600);
    EXPECT_EQ(f.Pl[0].GetY(2), 400);
    EXPECT_EQ(f.Pl[2].GetY(1), -333);
    EXPECT_EQ(f.Pl[3].GetX(2), 500);
    EXPECT_EQ(f.PlDistR[0].GetX(0), -500);
    EXPECT_EQ(vzPropGetInt(f.Cadre.hEnt, VZ_PROP_ENT_COLOR), 0x00FF00);
    EXPECT_EQ(vzPropGetInt(f.PlDistR[2].hEnt, VZ_PROP_ENT_COLOR), 0xFF0000);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(f.Cadre.hEnt, VZ_PROP_PLINE_W), 5);
    EXPECT_DOUBLE_EQ(vzPropGetFloat(f.PlDistR[1].hEnt, VZ_PROP_PLINE_W), 7);
    // Mode 0 of the document: the quadrilateral alone.
    EXPECT_FALSE(f.Cadre.GetHidden());
    for (cPline& pl : f.Pl)
        EXPECT_TRUE(pl.GetHidden());
    // The layers locked again, the tool strip shown.
    EXPECT_EQ(vzPropGetBool(f.LayerImage.hTab, VZ_PROP_LAYER_LOCKED), 1);
    EXPECT_EQ(vzPropGetBool(f.LayerImage.hTab, VZ_PROP_LAYER_OSNAP), 0);
    EXPECT_EQ(vzPropGetBool(f.LayerCadre.hTab, VZ_PROP_LAYER_LOCKED), 1);
    EXPECT_TRUE(f.panMenuGen->isVisibleTo(owner.get()));

    // A second photo: a new drawing with one fresh set of elements and the styles made again.
    ASSERT_EQ(f.ChargeImage(Photo(400, 300)), 0);
    int quads = 0, photos = 0;
    for (HANDLE e : ModelEntities(f.Model())) {
        quads += vzPropGetInt(e, VZ_PROP_ENT_KEY) == 2;
        photos += vzPropGetInt(e, VZ_PROP_ENT_KEY) == 1;
    }
    EXPECT_EQ(quads, 1);
    EXPECT_EQ(photos, 1);
    EXPECT_EQ(f.Cadre.GetX(0), -100);
    EXPECT_NE(f.hTextStyle, nullptr);
    EXPECT_EQ(vzDrwGetObjectByName(f.hDrw, VZ_TABLE_TEXTSTYLE, u"STTexte"), f.hTextStyle);
}

TEST_F(FrameTest, EveryPhotoSizeCoversItsPixelsAroundTheOrigin) {
    REQUIRE_IMAGE_LIBRARY();
    TFrame1& f = MakeFrame(kFrameSource);
    const QSize sizes[] = {{1, 1}, {2, 3}, {7, 5}, {640, 481}, {4000, 3000}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        ASSERT_EQ(f.ChargeImage(Photo(size.width(), size.height())), 0);
        const double xmin = vzPropGetFloat(f.Raster.hEnt, VZ_PROP_ENT_XMIN);
        const double ymin = vzPropGetFloat(f.Raster.hEnt, VZ_PROP_ENT_YMIN);
        const double xmax = vzPropGetFloat(f.Raster.hEnt, VZ_PROP_ENT_XMAX);
        const double ymax = vzPropGetFloat(f.Raster.hEnt, VZ_PROP_ENT_YMAX);
        // One unit per pixel, whole units, the origin at the centre or half a unit left of and below it.
        EXPECT_DOUBLE_EQ(xmax - xmin, size.width());
        EXPECT_DOUBLE_EQ(ymax - ymin, size.height());
        EXPECT_EQ(xmin, std::floor(xmin));
        EXPECT_EQ(ymin, std::floor(ymin));
        EXPECT_TRUE(xmin + xmax == 0 || xmin + xmax == 1) << xmin << " " << xmax;
        EXPECT_TRUE(ymin + ymax == 0 || ymin + ymax == 1) << ymin << " " << ymax;
        EXPECT_EQ(ModelEntities(f.Model()).size(), 12u);
    }
}

TEST_F(FrameTest, APhotoThatCannotBePlacedSaysSoAndAnswersOne) {
    REQUIRE_IMAGE_LIBRARY();
    TFrame1& f = MakeFrame(kFrameSource);
    const QString good = Photo(64, 48);
    QFile text(dir.filePath(QStringLiteral("not_a_photo.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("this is no picture\n");
    text.close();
    QFile empty(dir.filePath(QStringLiteral("empty.png")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
    // A photo whose path is longer than the engine's image record keeps: refused with the reason.
    const QString tooLong =
        MakePhoto(long_paths::PathOfLength(dir.path(), 256, QStringLiteral("photo.png")), 64, 48);
    ASSERT_EQ(tooLong.size(), 256);

    struct Case {
        const char* label;
        QString name;
        QString message;     // empty: none
        bool drawingKept;    // the previous photo stays in the frame
    };
    const Case cases[] = {
        {"empty name", QString(), QString(), true},
        {"missing file", missing, QStringLiteral("Fichier '") + missing + QStringLiteral("' inconnu !"), true},
        {"a folder", dir.path(), QStringLiteral("Fichier '") + dir.path() + QStringLiteral("' inconnu !"), true},
        {"not a picture", text.fileName(),
         QStringLiteral("Chargement de l'image '") + text.fileName() + QStringLiteral("' impossible"), false},
        {"an empty file", empty.fileName(),
         QStringLiteral("Chargement de l'image '") + empty.fileName() + QStringLiteral("' impossible"), false},
        {"a path too long", tooLong,
         QStringLiteral("Le chemin '") + tooLong + QStringLiteral("' est trop long (256 caractères, 255 au plus)."),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(f.ChargeImage(good), 0);
        const HANDLE photo = f.Raster.hEnt;
        Messages messages;
        EXPECT_EQ(f.ChargeImage(c.name), 1);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts.empty());
        } else {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0], c.message);
        }
        if (c.drawingKept) {
            EXPECT_EQ(f.FileImage, good);
            EXPECT_EQ(f.Raster.hEnt, photo);
            EXPECT_EQ(ModelEntities(f.Model()).size(), 1u + 1 + 4 + 5 + 1);  // photo, quad, lines, dists, target
        } else {
            // The drawing was emptied for the photo: nothing names the file that failed.
            EXPECT_TRUE(f.FileImage.isEmpty());
            EXPECT_EQ(f.Image.hTab, nullptr);
            EXPECT_EQ(vzDrwGetFirstObject(f.hDrw, VZ_TABLE_IMAGE), nullptr);
            EXPECT_EQ(f.Raster.hEnt, nullptr);
            EXPECT_TRUE(ModelEntities(f.Model()).empty());
            EXPECT_FALSE(f.panMenuGen->isVisibleTo(owner.get()));
        }
    }
    // A path as long as the record keeps is taken whole.
    const QString longest =
        MakePhoto(long_paths::PathOfLength(dir.path(), 255, QStringLiteral("photo.png")), 64, 48);
    ASSERT_EQ(longest.size(), 255);
    Messages messages;
    ASSERT_EQ(f.ChargeImage(longest), 0);
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(f.FileImage, longest);
    EXPECT_EQ(f.Image.GetFileName(), longest);
}

TEST_F(FrameTest, AReloadedDrawingIsBoundAgainByKeyAndExactName) {
    REQUIRE_IMAGE_LIBRARY();
    TFrame1& f = MakeFrame(kFrameSource);
    const QString photo = Photo(600, 400);
    ASSERT_EQ(f.ChargeImage(photo), 0);
    f.Cadre.SetX(2, 123.5);
    // A block holding entities with the keys of the elements: never bound.
    const HANDLE block = vzDrwAddBlock(f.hDrw, u"AUTRE", 0, 0);
    ASSERT_NE(block, nullptr);
    for (int key : {1, 2, 10, 21, 30}) {
        cEnt e(vzBlockAddLine(block, 0, 0, 1, 1));
        e.SetKey(key);
    }
    const QString saved = dir.filePath(QStringLiteral("source.vzd"));
    ASSERT_TRUE(vzDrwSave(f.hDrw, VzText(saved), 0, nullptr));

    // Loaded into the frame's drawing after a reset: every element found by its key in the model space.
    f.Init();
    ASSERT_TRUE(vzDrwLoad(f.hDrw, VzText(saved), f.Win()));
    f.FileImage.clear();
    f.ChargeDessin();
    std::map<int, HANDLE> byKey;
    for (HANDLE e : ModelEntities(f.Model()))
        byKey[vzPropGetInt(e, VZ_PROP_ENT_KEY)] = e;
    EXPECT_EQ(f.Raster.hEnt, byKey[1]);
    EXPECT_EQ(f.Raster.GetType(), VZ_ENT_IMAGEREF);
    EXPECT_EQ(f.Cadre.hEnt, byKey[2]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.Pl[i].hEnt, byKey[10 + i]);
    EXPECT_EQ(f.PCible.hEnt, byKey[21]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.PlDistR[i].hEnt, byKey[30 + i]);
    EXPECT_EQ(f.PlDist.hEnt, byKey[30]);
    for (HANDLE h : {f.Raster.hEnt, f.Cadre.hEnt, f.PCible.hEnt, f.Pl[0].hEnt, f.PlDistR[0].hEnt}) {
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(vzPropGetHandle(h, VZ_PROP_ENT_BLOCK), f.Model());
    }
    // The other block came back with its keyed entities.
    const HANDLE loadedBlock = vzDrwGetObjectByName(f.hDrw, VZ_TABLE_BLOCK, u"AUTRE");
    ASSERT_NE(loadedBlock, nullptr);
    EXPECT_EQ(ModelEntities(loadedBlock).size(), 5u);
    EXPECT_EQ(f.Cadre.GetX(2), 123.5);
    EXPECT_EQ(f.LayerImage.hTab, LayerNamed(f.hDrw, QStringLiteral("LAYERIMAGE")));
    EXPECT_EQ(f.LayerCadre.hTab, LayerNamed(f.hDrw, QStringLiteral("LAYERCADRE")));
    ASSERT_NE(f.Image.hTab, nullptr);
    EXPECT_EQ(f.FileImage, f.Image.GetFileName());
    EXPECT_EQ(QFileInfo(f.FileImage).fileName(), QFileInfo(photo).fileName());

    // Names compared whole and with their case: "layerimage" and "LAYERIMAGEX" are not the image layer.
    // (Renamed through another name: the engine compares layer names without regard to case.)
    const HANDLE renamed = LayerNamed(f.hDrw, QStringLiteral("LAYERIMAGE"));
    ASSERT_TRUE(vzPropPutStr(renamed, VZ_PROP_TREC_NAME, u"provisoire"));
    ASSERT_TRUE(vzPropPutStr(renamed, VZ_PROP_TREC_NAME, u"layerimage"));
    ASSERT_NE(vzDrwAddLayer(f.hDrw, u"LAYERIMAGEX", u"3", nullptr, 0), nullptr);
    ASSERT_NE(vzDrwAddLayer(f.hDrw, u"LAYERCADRE2", u"3", nullptr, 0), nullptr);
    ASSERT_TRUE(vzDrwSave(f.hDrw, VzText(saved), 0, nullptr));
    f.Init();
    ASSERT_TRUE(vzDrwLoad(f.hDrw, VzText(saved), f.Win()));
    ASSERT_NE(LayerNamed(f.hDrw, QStringLiteral("layerimage")), nullptr);
    f.ChargeDessin();
    EXPECT_EQ(f.LayerImage.hTab, nullptr);
    EXPECT_EQ(f.LayerCadre.hTab, LayerNamed(f.hDrw, QStringLiteral("LAYERCADRE")));
}

TEST_F(FrameTest, EachModeShowsItsElementsInBothFrames) {
    REQUIRE_IMAGE_LIBRARY();
    TFrame1& s = MakeFrame(kFrameSource);
    TFrame1& d = MakeFrame(kFrameRectified);
    const QString photo = Photo(300, 200);
    ASSERT_EQ(s.ChargeImage(photo), 0);
    ASSERT_EQ(d.ChargeImage(photo), 0);
    ASSERT_NE(d.hRect, nullptr);
    struct Case {
        int mode;
        bool cadre;
        bool lines[4];
        bool dist;  // the five distance lines
    };
    const Case cases[] = {{0, true, {0, 0, 0, 0}, false}, {1, false, {1, 1, 1, 1}, false},
                          {2, false, {1, 1, 1, 1}, false}, {3, false, {1, 0, 1, 0}, false},
                          {4, false, {1, 0, 1, 0}, false}, {5, true, {0, 0, 0, 0}, false},
                          {6, false, {0, 0, 0, 0}, true},  {7, true, {0, 0, 0, 0}, false},
                          {-1, true, {0, 0, 0, 0}, false}, {0, true, {0, 0, 0, 0}, false}};
    for (TFrame1* f : {&s, &d}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(f->Type) + " mode " + std::to_string(c.mode));
            f->LayerCadre.SetLocked(1);
            f->LayerCadre.SetVisible(0);
            f->ActiveMode(c.mode);
            EXPECT_EQ(vzPropGetBool(f->LayerCadre.hTab, VZ_PROP_LAYER_LOCKED), 0);
            EXPECT_EQ(vzPropGetBool(f->LayerCadre.hTab, VZ_PROP_LAYER_VISIBLE), 1);
            EXPECT_EQ(!f->Cadre.GetHidden(), c.cadre);
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(!f->Pl[k].GetHidden(), c.lines[k]) << "line " << k + 1;
            for (int k = 0; k < 5; ++k)
                EXPECT_EQ(!f->PlDistR[k].GetHidden(), c.dist) << "distance line " << k + 1;
            // Neither the target point nor the orthophoto frame follows the mode.
            EXPECT_EQ(bool(f->PCible.GetHidden()), f->Type == kFrameRectified);
            if (f->hRect != nullptr) {
                EXPECT_FALSE(vzPropGetBool(f->hRect, VZ_PROP_ENT_HIDDEN));
            }
        }
    }
}

// ---- the tool strip ----------------------------------------------------------------------------------

// What the engine reports of the commands the buttons start: the view's running command seen from inside
// its loop (a probe posted before the click is delivered there), and the id-only commands' event.
struct Seen {
    std::vector<int> running;
    std::vector<std::pair<int, int>> idOnly;  // id, parameter
};
Seen* gSeen = nullptr;
HANDLE gProbeWin = nullptr;

class Probe : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        if (gSeen != nullptr) {
            const int id = vzPropGetInt(gProbeWin, VZ_PROP_WND_COMMAND);
            if (id != 0)
                gSeen->running.push_back(id);
        }
        return true;
    }
};

void OnExeCmd(HANDLE hEvent) {
    if (gSeen != nullptr)
        gSeen->idOnly.push_back({vzPropGetInt(hEvent, VZ_PROP_EVENT_INT1), vzPropGetInt(hEvent, VZ_PROP_EVENT_INT2)});
}

class Watching {
public:
    Watching(Seen& seen, HANDLE win) {
        gSeen = &seen;
        gProbeWin = win;
        vzEventSetProc(VZ_EVENT_EXECMD, OnExeCmd, 0, nullptr);
    }
    ~Watching() {
        vzEventSetProc(VZ_EVENT_EXECMD, nullptr, 0, nullptr);
        gSeen = nullptr;
    }
    // Clicks the button with a probe waiting in the queue, then lets the view settle.
    void Click(QAbstractButton* button) {
        QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
        button->click();
        QApplication::processEvents();
        // Esc ends a command that is still waiting for a point.
        QApplication::processEvents();
    }
    Probe probe;
};

TEST_F(FrameTest, EachButtonStartsItsCommandInTheFramesView) {
    TFrame1& f = MakeFrame(kFrameRectified);
    struct Case {
        const char* label;
        std::function<QAbstractButton*()> button;
        int running;          // the command object seen running (0: none)
        std::pair<int, int> idOnly;  // the id-only command reported ({0, 0}: none)
    };
    const Case cases[] = {
        {"bDist", [&] { return f.bDist; }, kWndCmdDist, {0, 0}},
        {"bSurf", [&] { return f.bSurf; }, kWndCmdArea, {0, 0}},
        {"bDim", [&] { return f.bDim; }, kWndCmdDimAligned, {0, 0}},
        {"Button1", [&] { return static_cast<QAbstractButton*>(f.Button1); }, kCmdLigne, {0, 0}},
        {"bLayer", [&] { return f.bLayer; }, 0, {kWndCmdLayers, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Seen seen;
        {
            Watching watching(seen, f.Win());
            watching.Click(c.button());
        }
        if (c.running != 0) {
            ASSERT_FALSE(seen.running.empty());
            EXPECT_EQ(seen.running.front(), c.running);
        } else {
            EXPECT_TRUE(seen.running.empty());
        }
        if (c.idOnly.first != 0) {
            ASSERT_EQ(seen.idOnly.size(), 1u);
            EXPECT_EQ(seen.idOnly[0], c.idOnly);
        }
        EXPECT_EQ(vzPropGetInt(f.Win(), VZ_PROP_WND_COMMAND), 0);
    }
}

TEST_F(FrameTest, DrawingNeedsAnObjectTypeLayer) {
    TFrame1& f = MakeFrame(kFrameSource);
    const HANDLE typeLayer = vzDrwAddLayer(f.hDrw, u"Murs", u"5", nullptr, 0);
    const HANDLE plainLayer = vzDrwAddLayer(f.hDrw, u"Divers", u"5", nullptr, 0);
    ASSERT_NE(typeLayer, nullptr);
    ASSERT_NE(plainLayer, nullptr);
    vzPropPutInt(typeLayer, VZ_PROP_TREC_INT4, 1);
    vzPropPutInt(plainLayer, VZ_PROP_TREC_INT4, 2);
    const HANDLE selected = vzBlockAddLine(f.Model(), 0, 0, 10, 10);
    const HANDLE before = vzPropGetHandle(f.hDrw, VZ_PROP_DRW_LAYER);

    struct Case {
        const char* label;
        HANDLE chosen;
        QString message;  // empty: the polyline command starts
    };
    const Case cases[] = {
        {"none chosen", nullptr, QStringLiteral("Sélectionnez un type d'objet à dessiner")},
        {"not an object type", plainLayer,
         QStringLiteral("Le calque 'Divers' n'est pas compatible\remprendre la gestion des objets")},
        {"an object type", typeLayer, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        f.ActiveLayer = [&c] { return c.chosen; };
        ASSERT_TRUE(vzBlockSelectEnt(f.Model(), selected, 1));
        ASSERT_EQ(vzBlockGetFirstSel(f.Model()), selected);
        Messages messages;
        Seen seen;
        {
            Watching watching(seen, f.Win());
            watching.Click(f.bDessin);
        }
        EXPECT_EQ(vzBlockGetFirstSel(f.Model()), nullptr);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.texts.empty());
            ASSERT_FALSE(seen.running.empty());
            EXPECT_EQ(seen.running.front(), kWndCmdPline);
            EXPECT_EQ(vzPropGetHandle(f.hDrw, VZ_PROP_DRW_LAYER), typeLayer);
        } else {
            ASSERT_EQ(messages.texts.size(), 1u);
            EXPECT_EQ(messages.texts[0], c.message);
            EXPECT_TRUE(seen.running.empty());
            EXPECT_EQ(vzPropGetHandle(f.hDrw, VZ_PROP_DRW_LAYER), before);
        }
    }
    // A type of the object-type drawing: the frame draws on its own layer of that name, never on the other
    // drawing's record.
    const HANDLE types = vzCreateDrawing();
    const HANDLE prototype = vzDrwAddLayer(types, u"MURS", u"5", nullptr, 0);
    vzPropPutInt(prototype, VZ_PROP_TREC_INT4, 1);
    f.ActiveLayer = [prototype] { return prototype; };
    {
        Messages messages;
        f.bDessin->click();
        EXPECT_TRUE(messages.texts.empty());
        EXPECT_EQ(vzPropGetHandle(f.hDrw, VZ_PROP_DRW_LAYER), typeLayer);
    }
    vzDeleteDrawing(types);
    // No palette at all: the same message as with nothing chosen.
    f.ActiveLayer = nullptr;
    Messages messages;
    f.bDessin->click();
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0], QStringLiteral("Sélectionnez un type d'objet à dessiner"));
}

TEST_F(FrameTest, TheOtherControlsCallTheirHooks) {
    TFrame1& f = MakeFrame(kFrameRectified);
    int prints = 0;
    TFrame1* dimFrame = nullptr;
    std::vector<HANDLE> selectedLayers;
    // Without hooks nothing happens.
    f.bVue->click();
    f.popDim->actions()[0]->trigger();
    f.Imprime = [&] { ++prints; };
    f.DimChange = [&](TFrame1* frame) { dimFrame = frame; };
    f.SelectLayer = [&](HANDLE layer) { selectedLayers.push_back(layer); };
    f.bVue->click();
    f.popDim->actions()[0]->trigger();
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(dimFrame, &f);
    const HANDLE layer = vzDrwAddLayer(f.hDrw, u"Murs", u"5", nullptr, 0);
    f.cbLayer->addItem(QStringLiteral("Murs"), QVariant::fromValue(reinterpret_cast<quintptr>(layer)));
    f.cbLayer->addItem(QStringLiteral("sans layer"));
    emit f.cbLayer->activated(1);
    emit f.cbLayer->activated(0);
    ASSERT_EQ(selectedLayers.size(), 1u);
    EXPECT_EQ(selectedLayers[0], layer);
}

// ---- the open-file dialog ----------------------------------------------------------------------------

TEST_F(FrameTest, OpeningAPhotoAsksWithTheProgramsFiltersAndLoadsNothing) {
    TFrame1& f = MakeFrame(kFrameSource);
    const QString existing = Photo(16, 16);
    std::vector<OpenFileRequest> requests;
    QString answer;
    const OpenFileHandler previous = SetOpenFileHandler([&](const OpenFileRequest& r) {
        requests.push_back(r);
        return answer;
    });
    struct Case {
        QString answer;
        QString result;
    };
    const Case cases[] = {{existing, existing}, {QString(), QString()},
                          {dir.filePath(QStringLiteral("gone.jpg")), QString()}, {dir.path(), QString()}};
    for (const Case& c : cases) {
        answer = c.answer;
        EXPECT_EQ(f.OuvreImage(), c.result) << c.answer.toStdString();
    }
    SetOpenFileHandler(previous);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[0].title, QStringLiteral("Ouvrir une image"));
    EXPECT_EQ(requests[0].filterIndex, 1);
    EXPECT_TRUE(ModelEntities(f.Model()).empty());
    EXPECT_TRUE(f.FileImage.isEmpty());

    // The dialog Qt shows for that request: the five filters, the first one chosen, the title.
    QFileDialog dialog;
    SetUpOpenFileDialog(dialog, requests[0]);
    const QStringList expected = {
        QStringLiteral("Images supportées (*.jpg *.bmp *.tif *.jpeg *.tiff)"),
        QStringLiteral("Image JPEG (*.JPG) (*.jpg *.jpeg)"),
        QStringLiteral("Image BITMPAP (*.BMP) (*.bmp)"),
        QStringLiteral("Image TIF (*.TIF) (*.tif *.tiff)"),
        QStringLiteral("Tous les fichiers (*.*) (*.*)"),
    };
    EXPECT_EQ(dialog.nameFilters(), expected);
    // (Qt answers the selected filter without its hidden patterns.)
    EXPECT_TRUE(expected[0].startsWith(dialog.selectedNameFilter() + QStringLiteral(" ("))) << dialog.selectedNameFilter().toStdString();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ouvrir une image"));
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    // Without a handler under the offscreen platform the dialog counts as cancelled at once.
    EXPECT_TRUE(f.OuvreImage().isEmpty());
}

TEST(FrameFilterTest, FilterTextsBecomeQtNameFilters) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Dessins|*.vzd", {QStringLiteral("Dessins (*.vzd)")}},
        {"A|*.a;*.b|B|*.c|", {QStringLiteral("A (*.a *.b)"), QStringLiteral("B (*.c)")}},
        {"|*.x", {QStringLiteral("*.x (*.x)")}},
        {"Sans motif||Autre|*.y", {QStringLiteral("Autre (*.y)")}},
        {"", {}},
        {"Seul", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenFileNameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

// ---- the target marker -------------------------------------------------------------------------------

TFrame1* gMarkerFrame = nullptr;
void PaintMarker(const char* handler, const cEvent& event) {
    if (gMarkerFrame != nullptr && std::string(handler) == "OnPaint")
        gMarkerFrame->DessinModeAxe(event);
}

TEST_F(FrameTest, TheTargetMarkerIsPaintedOverTheTargetPointOnlyWhenAsked) {
    REQUIRE_IMAGE_LIBRARY();
    Document doc;
    TFrame1& f = MakeFrame(kFrameSource);
    doc.zorv.CadS = &f;  // the document's paint event paints the source frame's marker
    ASSERT_EQ(f.ChargeImage(Photo(800, 600)), 0);
    // Move the target point away from the quadrilateral's and the distance lines' drawing.
    f.PCible.SetX(-250);
    f.PCible.SetY(150);
    f.PCible.Update();
    QApplication::processEvents();
    int px = 0, py = 0;
    ASSERT_TRUE(vzCoordDrwToWnd(f.Win(), -250, 150, &px, &py));
    QWidget* view = inner->childAt(px, py);
    ASSERT_NE(view, nullptr);
    const QPoint centre = view->mapFrom(inner, QPoint(px, py));

    gMarkerFrame = &f;
    const EventHandlerObserver previous = SetEventHandlerObserver(PaintMarker);
    auto render = [&](int modeAxe) {
        doc.zorv.ModeAxe = modeAxe;
        f.Cad->Redraw();
        QApplication::processEvents();
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage without = render(0);
    const QImage with = render(1);
    doc.zorv.ModeAxe = 1;
    f.hide();
    const QImage hidden = render(1);
    f.show();
    render(1);
    cadlink_fixture::SaveScreenshot(*owner, QStringLiteral("frame_target_marker"));
    SetEventHandlerObserver(previous);
    gMarkerFrame = nullptr;
    if (const char* shots = std::getenv("VZ_SCREENSHOT_DIR")) {
        const QRect around(centre - QPoint(40, 40), QSize(80, 80));
        with.copy(around).scaled(320, 320).save(QString::fromLocal8Bit(shots) + QStringLiteral("/frame_marker_on.png"));
        without.copy(around).scaled(320, 320).save(QString::fromLocal8Bit(shots) + QStringLiteral("/frame_marker_off.png"));
    }

    // The marker's red pixels, found around the target point's pixel (the view's own frame may shift
    // the widget's pixels a little from the engine's): their centre is the marker's centre.
    auto isRed = [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 40 && qBlue(c) < 40; };
    auto isWhite = [](QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; };
    const QRect around(centre - QPoint(40, 40), QSize(81, 81));
    int redWith = 0, redWithout = 0;
    double sx = 0, sy = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            if (isRed(with.pixel(x, y))) {
                ++redWith;
                sx += x;
                sy += y;
            }
            redWithout += isRed(without.pixel(x, y));
        }
    EXPECT_EQ(redWithout, 0);
    // The two red rings of radii 15 to 11.5 and 8 to 4.5, less the cross hair: about 400 pixels.
    ASSERT_GT(redWith, 330);
    EXPECT_LT(redWith, 470);
    const QPoint marker(int(std::lround(sx / redWith)), int(std::lround(sy / redWith)));
    EXPECT_LE((marker - centre).manhattanLength(), 12) << marker.x() << "," << marker.y();
    // The white ring, 10 pixels off the centre away from the cross hair; the photo there without it.
    const QPoint onWhite = marker + QPoint(-4, -10);
    EXPECT_TRUE(isWhite(with.pixel(onWhite))) << std::hex << with.pixel(onWhite);
    EXPECT_FALSE(isWhite(without.pixel(onWhite)));
    // The square's corners are the transparent colour: the photo shows there, never fuchsia.
    for (const QPoint corner : {QPoint(-15, -15), QPoint(14, 14), QPoint(-15, 14), QPoint(14, -15)})
        EXPECT_EQ(with.pixel(marker + corner), without.pixel(marker + corner));
    int fuchsia = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            fuchsia += (with.pixel(x, y) & 0xFFFFFF) == 0xFF00FF;
    EXPECT_EQ(fuchsia, 0);
    // Outside the 32-pixel square nothing changes; a hidden frame paints no marker.
    for (const QPoint off : {QPoint(-20, 0), QPoint(19, 0), QPoint(0, -20), QPoint(0, 19)})
        EXPECT_EQ(with.pixel(marker + off), without.pixel(marker + off));
    int redHidden = 0;
    for (int y = 0; y < hidden.height(); ++y)
        for (int x = 0; x < hidden.width(); ++x)
            redHidden += (hidden.pixel(x, y) & 0xFFFFFF) == 0xDC0000;  // the marker's own red
    EXPECT_EQ(redHidden, 0);
}

// ---- a look at the frame -----------------------------------------------------------------------------

TEST_F(FrameTest, ScreenshotOfTheSourceFrameWithAPhoto) {
    REQUIRE_IMAGE_LIBRARY();
    Document doc;
    doc.zorv.Mode = kModeParalleles;
    TFrame1& s = MakeFrame(kFrameSource);
    s.Label->setText(QStringLiteral("…/Photos/facade_rue_des_lilas.png"));
    QApplication::processEvents();
    cadlink_fixture::SaveScreenshot(*owner, QStringLiteral("frame_source_empty"));
    ASSERT_EQ(s.ChargeImage(Photo(1600, 1200)), 0);
    s.stPanel[0]->setText(QStringLiteral("X: -123.4 Y: 56.7"));
    s.stPanel[1]->setText(QStringLiteral("Mode parallèles"));
    QApplication::processEvents();
    cadlink_fixture::SaveScreenshot(*owner, QStringLiteral("frame_source"));
    // Nothing of the strip is cut off: every visible control lies inside the strip, side by side.
    int right = 0;
    for (QWidget* w : {static_cast<QWidget*>(s.bDessin), static_cast<QWidget*>(s.cbLayer),
                       static_cast<QWidget*>(s.bLayer), static_cast<QWidget*>(s.bDist), static_cast<QWidget*>(s.bSurf),
                       static_cast<QWidget*>(s.bVue)}) {
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_GE(w->x(), right) << w->objectName().toStdString();
        EXPECT_LE(w->geometry().bottom(), s.panMenuGen->height());
        right = w->geometry().right();
    }
    EXPECT_LE(right, s.panMenuGen->width());
    // The strip sits between the title and the view.
    EXPECT_GE(s.panMenuGen->y(), s.geometry().bottom());
    EXPECT_GE(inner->y(), s.panMenuGen->geometry().bottom());
    EXPECT_GE(s.stBar->y(), inner->geometry().bottom());

    // The rectified frame with its dimension button, and the longest hint as the user sees it.
    QWidget other;
    other.resize(900, 640);
    auto* otherInner = new QWidget(&other);
    TFrame1 d(&other, kFrameRectified, otherInner);
    other.show();
    ASSERT_EQ(d.ChargeImage(Photo(1600, 1200)), 0);
    QApplication::processEvents();
    cadlink_fixture::SaveScreenshot(other, QStringLiteral("frame_rectified"));
    if (const char* shots = std::getenv("VZ_SCREENSHOT_DIR")) {
        const QImage strip = d.panMenuGen->grab().toImage();
        strip.copy(0, 0, 420, strip.height()).scaled(1260, 3 * strip.height()).save(
            QString::fromLocal8Bit(shots) + QStringLiteral("/frame_strip_x3.png"));
    }
    QToolTip::showText(d.bDim->mapToGlobal(QPoint(4, 4)), d.bDim->toolTip(), d.bDim);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) {
            cadlink_fixture::SaveScreenshot(*w, QStringLiteral("frame_hint_bDim"));
            EXPECT_GE(w->width(), w->sizeHint().width());
        }
    QToolTip::hideText();
}

}  // namespace frame_test
