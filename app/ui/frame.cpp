#include "ui/frame.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "cadlink/events.h"
#include "cadlink/program_commands.h"
#include "rectify/photo_load.h"
#include "rectify/zorv.h"
#include "ui/file_dialogs.h"
#include "base/tools.h"

QImage* MapCible = nullptr;

namespace {

using namespace vzapi;

// The marker as an engine paint picture (drawn by the engine into the view during its paint event), and
// the number of frames sharing it.
HANDLE gMapCibleImage = nullptr;
int gMapCibleUsers = 0;
constexpr int kMapCibleImageId = 0x5A43;  // the program's id in the engine's paint picture list
constexpr int kMarkerSize = 32;

constexpr int kStripHeight = 30;
constexpr int kIconSize = 20;

// The value of a layer's integer slot 4 that marks it as an object type of the object-type dialog.
constexpr int kObjectTypeSlot = 1;

// The widest coordinates the status bar's first panel is made for at first: the cursor's x and y in the
// source frame; x, y, the height above the plane and the distance in the rectified frame (photos of up
// to 100000 pixels a side, drawings of up to 100 km).
constexpr const char16_t* kStatutSource = u"-00000.000  -00000.000";
constexpr const char16_t* kStatutRedresse = u"-000000.000  -000000.000   -000000.000   E: 000000.000";

// The width a status panel needs to show text whole.
int LargeurStatut(const QLabel& panel, const QString& text) {
    constexpr int kMarge = 6;  // a few pixels between the text and the panel's edge
    return panel.fontMetrics().horizontalAdvance(text) + panel.width() - panel.contentsRect().width() + kMarge;
}

void MakeMapCibleShared() {
    if (gMapCibleUsers++ > 0 && MapCible != nullptr)
        return;
    delete MapCible;
    MapCible = new QImage(MakeMapCible());
    gMapCibleImage = vzPaint_ImageAdd(kMapCibleImageId);
    if (gMapCibleImage == nullptr || vzPaint_ImageCreate(gMapCibleImage, kMarkerSize, kMarkerSize) == 0)
        return;
    for (int y = 0; y < kMarkerSize; ++y)
        for (int x = 0; x < kMarkerSize; ++x) {
            const QRgb c = MapCible->pixel(x, y);
            vzPaint_ImageSetPixel(gMapCibleImage, x, y, qRed(c), qGreen(c), qBlue(c));
        }
}

void FreeMapCibleShared() {
    if (--gMapCibleUsers > 0)
        return;
    gMapCibleUsers = 0;
    delete MapCible;
    MapCible = nullptr;
    vzPaint_ImageDelete(gMapCibleImage);
    gMapCibleImage = nullptr;
}

// The small pictures of the tool strip's buttons, drawn on a transparent square.
enum class Icon { Dessin, Dim, Dist, Surf, Vue };

QIcon MakeIcon(Icon kind) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen ink(QColor(30, 30, 30), 1.6);
    p.setPen(ink);
    switch (kind) {
    case Icon::Dessin: {  // a polyline with its vertices
        const QPointF pts[] = {{3, 16}, {8, 6}, {13, 13}, {17, 4}};
        p.setPen(QPen(QColor(0, 90, 200), 2));
        p.drawPolyline(pts, 4);
        p.setPen(ink);
        p.setBrush(Qt::white);
        for (const QPointF& q : pts)
            p.drawRect(QRectF(q.x() - 1.5, q.y() - 1.5, 3, 3));
        break;
    }
    case Icon::Dim: {  // a dimension line with its arrows and witness lines
        p.drawLine(QPointF(3, 5), QPointF(3, 17));
        p.drawLine(QPointF(17, 5), QPointF(17, 17));
        p.drawLine(QPointF(3, 11), QPointF(17, 11));
        p.setBrush(QColor(30, 30, 30));
        p.drawPolygon(QPolygonF({{3, 11}, {7, 9}, {7, 13}}));
        p.drawPolygon(QPolygonF({{17, 11}, {13, 9}, {13, 13}}));
        break;
    }
    case Icon::Dist: {  // a ruler
        p.setBrush(QColor(250, 210, 90));
        p.drawRect(QRectF(2, 7, 16, 7));
        for (int x = 4; x <= 16; x += 3)
            p.drawLine(QPointF(x, 7), QPointF(x, x % 2 ? 10 : 11));
        break;
    }
    case Icon::Surf: {  // a hatched outline
        p.setBrush(QColor(120, 200, 150));
        p.drawPolygon(QPolygonF({{3, 16}, {5, 4}, {16, 3}, {17, 15}, {10, 12}}));
        break;
    }
    case Icon::Vue: {  // a printer
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 2, 8, 6));
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(2, 8, 16, 7));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 12, 8, 6));
        break;
    }
    }
    return QIcon(pixmap);
}

QToolButton* NewButton(QWidget* parent, const char* name, const QString& hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setIconSize(QSize(kIconSize, kIconSize));
    b->setFixedHeight(kStripHeight - 2);
    return b;
}

// The document's parameters of the calibration elements (its defaults without a document).
struct CadreParameters {
    int coulCadre = 0, coulDist = 0, epCadre = 3, epDist = 3, mode = 0;
};

CadreParameters DocumentParameters() {
    CadreParameters p;
    if (Zorv != nullptr) {
        p.coulCadre = Zorv->CoulCadre;
        p.coulDist = Zorv->CoulDist;
        p.epCadre = Zorv->EpCadre;
        p.epDist = Zorv->EpDist;
        p.mode = Zorv->Mode;
    }
    return p;
}

}  // namespace

QImage MakeMapCible() {
    QImage image(kMarkerSize, kMarkerSize, QImage::Format_RGB32);
    image.fill(kMapCibleTransparent);
    QPainter p(&image);
    // No antialiasing: an edge pixel blended with fuchsia would be painted as a pink fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const QColor red(220, 0, 0);
    const QPointF centre(15.5, 15.5);
    const double radii[] = {15, 11.5, 8, 4.5};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 == 0 ? red : QColor(Qt::white));
        p.drawEllipse(centre, radii[i], radii[i]);
    }
    // The cross hair through the centre, white over the red rings and red over the white ones.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(15.5, 0), QPointF(15.5, 10));
    p.drawLine(QPointF(15.5, 21), QPointF(15.5, 31));
    p.drawLine(QPointF(0, 15.5), QPointF(10, 15.5));
    p.drawLine(QPointF(21, 15.5), QPointF(31, 15.5));
    return image;
}

TFrame1::TFrame1(QWidget* owner, int id, QWidget* inner)
    : QFrame(owner), cFrameCalage(id != 0 ? id : kFrameSource), Panel(owner), Inner(inner) {
    setObjectName(Type == kFrameSource ? QStringLiteral("FrameSource") : QStringLiteral("FrameRedresse"));
    BuildControls();
    QrnFonctionsVizenta(cbFonctions, RepProg());
    cbFonctions->hide();
    MakeMapCibleShared();
    Cad = std::make_unique<cCad>(inner, 259);
    vzPropPutBool(Cad->GethWin(), VZ_PROP_WND_CROSSHAIR, 1);
    if (inner != nullptr)
        inner->installEventFilter(this);
    Init();
    PlaceInOwner();
    panMenuGen->hide();
}

TFrame1::~TFrame1() {
    if (Inner != nullptr)
        Inner->removeEventFilter(this);
    Cad.reset();
    FreeMapCibleShared();
    Image.hTab = nullptr;
    FileImage.clear();
}

void TFrame1::BuildControls() {
    // Title strip.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(kStripHeight);
    Panel2->setAutoFillBackground(true);
    QPalette caption = Panel2->palette();
    caption.setColor(QPalette::Window, palette().color(QPalette::Highlight));
    caption.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    Panel2->setPalette(caption);
    Label = new QLabel(Panel2);
    Label->setObjectName(QStringLiteral("Label"));
    auto* title = new QHBoxLayout(Panel2);
    title->setContentsMargins(8, 0, 8, 0);
    title->addWidget(Label, 1);
    auto* own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->setSpacing(0);
    own->addWidget(Panel2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Tool strip.
    panMenuGen = new QWidget(this);
    panMenuGen->setObjectName(QStringLiteral("panMenuGen"));
    panMenuGen->setFixedHeight(kStripHeight);
    auto* strip = new QHBoxLayout(panMenuGen);
    strip->setContentsMargins(4, 1, 4, 1);
    strip->setSpacing(2);

    bDessin = NewButton(panMenuGen, "bDessin", QStringLiteral("Dessiner des lignes ou surfaces"));
    bDessin->setIcon(MakeIcon(Icon::Dessin));
    bDim = NewButton(panMenuGen, "bDim",
                     QStringLiteral("Cotation après Calage définitif, flèche pour modifier Fonte, Couleur, Taille"));
    bDim->setIcon(MakeIcon(Icon::Dim));
    popDim = new QMenu(this);
    popDim->setObjectName(QStringLiteral("popDim"));
    QAction* dimChange = popDim->addAction(QStringLiteral("Hauteur, Couleur, Fonte"));
    bDim->setMenu(popDim);
    bDim->setPopupMode(QToolButton::MenuButtonPopup);
    cbLayer = new QComboBox(panMenuGen);
    cbLayer->setObjectName(QStringLiteral("cbLayer"));
    cbLayer->setToolTip(QStringLiteral("Type de donnée"));
    cbLayer->setMinimumWidth(140);
    cbLayer->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    bLayer = NewButton(panMenuGen, "bLayer", QString());
    bLayer->setText(QStringLiteral("Calques"));
    bLayer->setMenu(popDim);
    bLayer->setPopupMode(QToolButton::MenuButtonPopup);
    bDist = NewButton(panMenuGen, "bDist", QStringLiteral("Mesure de distances"));
    bDist->setIcon(MakeIcon(Icon::Dist));
    bSurf = NewButton(panMenuGen, "bSurf", QStringLiteral("Mesure de surfaces"));
    bSurf->setIcon(MakeIcon(Icon::Surf));
    bVue = NewButton(panMenuGen, "bVue", QStringLiteral("Imprimer le plan"));
    bVue->setIcon(MakeIcon(Icon::Vue));
    Button1 = new QPushButton(QStringLiteral("Ligne"), panMenuGen);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->hide();
    cbFonctions = new QComboBox(panMenuGen);
    cbFonctions->setObjectName(QStringLiteral("cbFonctions"));
    cbFonctions->hide();
    for (QWidget* w : {static_cast<QWidget*>(bDessin), static_cast<QWidget*>(bDim), static_cast<QWidget*>(cbLayer),
                       static_cast<QWidget*>(bLayer), static_cast<QWidget*>(bDist), static_cast<QWidget*>(bSurf),
                       static_cast<QWidget*>(bVue), static_cast<QWidget*>(Button1),
                       static_cast<QWidget*>(cbFonctions)})
        strip->addWidget(w);
    strip->addStretch(1);

    connect(bDessin, &QToolButton::clicked, this, [this] { bDessinClick(); });
    connect(bDim, &QToolButton::clicked, this, [this] { bDimClick(); });
    connect(bLayer, &QToolButton::clicked, this, [this] { bLayerClick(); });
    connect(bDist, &QToolButton::clicked, this, [this] { bDistClick(); });
    connect(bSurf, &QToolButton::clicked, this, [this] { bSurfClick(); });
    connect(bVue, &QToolButton::clicked, this, [this] { bVueClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(dimChange, &QAction::triggered, this, [this] {
        if (DimChange)
            DimChange(this);
    });
    connect(cbLayer, &QComboBox::activated, this, [this](int index) {
        const auto layer = reinterpret_cast<HANDLE>(cbLayer->itemData(index).value<quintptr>());
        if (index >= 0 && layer != nullptr && SelectLayer)
            SelectLayer(layer);
    });

    // The menu over the program's own elements: the view's commands that keep them whole.
    popCalage = new QMenu(this);
    popCalage->setObjectName(QStringLiteral("popCalage"));
    aDeselectionne = popCalage->addAction(QStringLiteral("Tout désélectionner"));
    aDeselectionne->setObjectName(QStringLiteral("aDeselectionne"));
    popCalage->addSeparator();
    aDeplace = popCalage->addAction(QStringLiteral("Déplacer"));
    aDeplace->setObjectName(QStringLiteral("aDeplace"));
    aTourne = popCalage->addAction(QStringLiteral("Rotation"));
    aTourne->setObjectName(QStringLiteral("aTourne"));
    connect(aDeselectionne, &QAction::triggered, this, [this] { RunCommand(kWndCmdDeselectionne); });
    connect(aDeplace, &QAction::triggered, this, [this] { RunCommand(kWndCmdDeplace); });
    connect(aTourne, &QAction::triggered, this, [this] { RunCommand(kWndCmdTourne); });

    // Status bar: coordinates, then the one-line results summary.
    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i) {
        stPanel[i] = new QLabel(stBar);
        stPanel[i]->setObjectName(QStringLiteral("stPanel%1").arg(i));
        stBar->addWidget(stPanel[i], i == 1 ? 1 : 0);
    }
    stPanel[0]->setFixedWidth(300);
    stPanel[1]->setMinimumWidth(50);
}

void TFrame1::PlaceInOwner() {
    if (Panel == nullptr)
        return;
    auto* layout = qobject_cast<QVBoxLayout*>(Panel->layout());
    if (layout == nullptr && Panel->layout() == nullptr) {
        layout = new QVBoxLayout(Panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    panMenuGen->setParent(Panel);
    stBar->setParent(Panel);
    if (layout == nullptr)
        return;  // the owner arranges its children itself
    layout->insertWidget(0, this);
    layout->insertWidget(1, panMenuGen);
    if (Inner != nullptr && Inner->parentWidget() == Panel && layout->indexOf(Inner) < 0)
        layout->addWidget(Inner, 1);
    layout->addWidget(stBar);
}

bool TFrame1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Inner && event->type() == QEvent::Resize && Cad)
        Cad->Resize();
    return QFrame::eventFilter(watched, event);
}

void TFrame1::Init() {
    // Every handle names an object of the drawing about to be emptied.
    Image.hTab = nullptr;
    Raster.hEnt = nullptr;
    Raster2Ok = 0;
    LayerImage.hTab = LayerCadre.hTab = LayerTexte.hTab = LayerLeader.hTab = LayerDim.hTab = nullptr;
    Cadre.hEnt = PCible.hEnt = PlDist.hEnt = nullptr;
    for (cPline& pl : Pl)
        pl.hEnt = nullptr;
    for (cPline& pl : PlDistR)
        pl.hEnt = nullptr;
    hRect = hTextStyle = hDimText = hDimLeader = hDimStyle = nullptr;
    WPhoto = HPhoto = 0;

    hDrw = Cad->GethDrw();
    const HANDLE win = Cad->GethWin();
    panMenuGen->hide();
    const bool source = Type == kFrameSource;
    vzPropPutInt(hDrw, VZ_PROP_DRW_LWDISPLAY, source ? 2 : 0);
    vzPropPutFloat(hDrw, VZ_PROP_DRW_LWSCALE, source ? 3.0 : 1.0);
    bDim->setVisible(!source);
    // At least the width the coordinates usually take, so that the panel does not grow at the first moves.
    stPanel[0]->setFixedWidth(std::max(source ? 100 : 300,
                                       LargeurStatut(*stPanel[0], QString::fromUtf16(source ? kStatutSource
                                                                                           : kStatutRedresse))));

    Cad->New(QString());
    vzPropPutBool(nullptr, VZ_PROP_G_RASFILL, 1);
    vzPropPutBool(win, VZ_PROP_WND_TRANSLUCENT, 0);
    LayerImage.Add(hDrw, QString::fromUtf16(kLayerImage), QStringLiteral("7"), nullptr, 0);
    LayerImage.SetLocked(1);
    LayerImage.SetOsnap(0);
    LayerCadre.Add(hDrw, QString::fromUtf16(kLayerCadre), QStringLiteral("2"), nullptr, 0);
    LayerCadre.SetLocked(1);
    vzPropPutBool(win, VZ_PROP_WND_PAPER, 1);
    vzPropPutInt(hDrw, VZ_PROP_DRW_COLORCURSORM, 255);
    vzPropPutInt(hDrw, VZ_PROP_DRW_COLORBACKM, 192 | (192 << 8) | (192 << 16));
}

int TFrame1::ChargeImage(const QString& Fic) {
    // The frame's file name changes only with its photo: a name that places nothing leaves it as it was,
    // or empty once the drawing has been emptied.
    if (Fic.isEmpty())
        return 1;
    if (!QFileInfo(Fic).isFile()) {
        Info(QStringLiteral("Fichier '") + Fic + QStringLiteral("' inconnu !"));
        return 1;
    }
    if (const QString refus = CheminTropLong(Fic); !refus.isEmpty()) {
        Info(refus);
        return 1;
    }
    Init();
    FileImage.clear();
    Image.Add(hDrw, QString::fromUtf16(kImageSource), Fic);
    const int w = Image.hTab != nullptr ? Image.GetWPix() : 0;
    const int h = Image.hTab != nullptr ? Image.GetHPix() : 0;
    if (Image.hTab == nullptr || w <= 0 || h <= 0) {
        // The engine keeps a record without pixels for a file it cannot read: it goes, so that nothing
        // names the photo that failed.
        if (Image.hTab != nullptr)
            vzDrwDeleteObject(hDrw, Image.hTab);
        Image.hTab = nullptr;
        Info(QStringLiteral("Chargement de l'image '") + Fic + QStringLiteral("' impossible"));
        return 1;
    }
    FileImage = Fic;
    // One drawing unit per pixel, the photo centred on the origin (integer halves: an odd width reaches
    // one unit further right than left).
    Raster.Add(Model(), Image.hTab, -(w / 2), -(h / 2), w, h, 1);
    Raster.SetLayer(LayerImage.hTab);
    Raster.SetKey(kKeyPhoto);
    InitCadre();
    Cad->Regen(nullptr);
    vzWndZoomRect(Cad->GethWin(), -(w / 2), -(h / 2), w / 2, h / 2);
    panMenuGen->show();
    LayerImage.SetLocked(1);
    LayerImage.SetOsnap(0);
    LayerCadre.SetLocked(1);
    return 0;
}

QString TFrame1::OuvreImage() {
    OpenFileRequest request;
    request.title = QStringLiteral("Ouvrir une image");
    request.filter = QStringLiteral("Images supportées |*.jpg;*.bmp;*.tif;*.jpeg;*.tiff") +
                     QStringLiteral("|Image JPEG (*.JPG)|*.jpg;*.jpeg") +
                     QStringLiteral("|Image BITMPAP (*.BMP)|*.bmp") +
                     QStringLiteral("|Image TIF (*.TIF)|*.tif;*.tiff") +
                     QStringLiteral("|Tous les fichiers (*.*)|*.*");
    request.filterIndex = 1;
    const QString chosen = QrnOpenFile(this, request);
    return !chosen.isEmpty() && QFileInfo(chosen).isFile() ? chosen : QString();
}

void TFrame1::ChargeDessin() {
    hDrw = Cad->GethDrw();
    RetrouveElements();
    Raster.hEnt = nullptr;
    const HANDLE model = Model();
    for (HANDLE e = vzBlockGetFirstEnt(model); e != nullptr; e = vzBlockGetNextEnt(model, e))
        if (vzPropGetInt(e, VZ_PROP_ENT_KEY) == kKeyPhoto)
            Raster.hEnt = e;
}

void TFrame1::InitCadre() {
    const CadreParameters p = DocumentParameters();
    cFrameCalage::InitCadre(GetWPix(), GetHPix(), p.coulCadre, p.coulDist, p.epCadre, p.epDist);
    Cad->Regen(nullptr);
    ActiveMode(p.mode);
}

void TFrame1::ActiveMode(int mode) {
    cFrameCalage::ActiveMode(mode);
    Cad->Redraw();
}

void TFrame1::DessinModeAxe(const cEvent& event) {
    if (MapCible == nullptr || gMapCibleImage == nullptr || Zorv == nullptr || Zorv->ModeAxe == 0 || !isVisible())
        return;
    const HANDLE win = Cad->GethWin();
    if (event.GetWin() != win || PCible.hEnt == nullptr)
        return;
    int px = 0, py = 0;
    if (!vzCoordDrwToWnd(win, PCible.GetX(), PCible.GetY(), &px, &py))
        return;
    // The marker's pixel square (x − 16, y − 16)–(x + 16, y + 16), in drawing units: its lower-left corner
    // is the pixel (x − 16, y + 16), the window's y running down.
    const int half = kMarkerSize / 2;
    double left = 0, bottom = 0, right = 0, top = 0;
    if (!vzWndCoordToDrw(win, px - half, py + half, &left, &bottom) ||
        !vzWndCoordToDrw(win, px + half, py - half, &right, &top))
        return;
    vzPaint_DrawImage2(win, gMapCibleImage, left, bottom, right - left, 0, 1, 0xFF00FF, nullptr);
}

void TFrame1::Redessine() {
    if (Cad)
        Cad->Redraw();
}

void TFrame1::Statut(int panel, const QString& text) {
    if (panel < 0 || panel >= 2 || stPanel[panel] == nullptr)
        return;
    QLabel& label = *stPanel[panel];
    label.setText(text);
    // The coordinates are shown whole: the panel grows for a longer text (it never shrinks back, so that
    // it does not jump while the mouse moves).
    if (panel == 0 && LargeurStatut(label, text) > label.width())
        label.setFixedWidth(LargeurStatut(label, text));
}

void TFrame1::RunCommand(int id, int param) { vzWndExeCommand(Cad->GethWin(), id, param); }

TFrame1::Selection TFrame1::SelectionElements() const {
    constexpr int kPropSelected = 5033;  // entity property: selected
    // The frame's own elements are asked whether they are selected, whatever else the selection holds.
    std::vector<HANDLE> elements = ElementsCalage();
    elements.push_back(Raster.hEnt);
    Selection out = Selection::SansElement;
    for (HANDLE e : elements) {
        if (e == nullptr || !vzPropGetBool(e, kPropSelected))
            continue;
        // The results follow the source frame's calibration elements and the orthophoto frame wherever
        // they go; the photo and the rectified images of the calibration elements cannot move on their own.
        const bool mobile = Type == kFrameSource ? e != Raster.hEnt : e == hRect;
        if (!mobile)
            return Selection::ElementsFixes;
        out = Selection::ElementsMobiles;
    }
    return out;
}

bool TFrame1::MenuCalage(int x, int y) {
    const Selection selection = SelectionElements();
    if (selection == Selection::SansElement)
        return false;
    aDeplace->setVisible(selection == Selection::ElementsMobiles);
    aTourne->setVisible(selection == Selection::ElementsMobiles);
    const QWidget* host = Inner ? Inner.data() : static_cast<QWidget*>(this);
    popCalage->popup(host->mapToGlobal(QPoint(x, y)));
    return true;
}

QString TFrame1::MessageElementsProteges() {
    return QStringLiteral("Les éléments de calage ne peuvent pas être effacés : déplacez-les avec leurs poignées.");
}

QString TFrame1::MessageElementsNonCopiables() {
    return QStringLiteral("Les éléments de calage ne peuvent pas être copiés : un seul calage suit la photo.");
}

bool TFrame1::RefuseTouche(int key, bool ctrl) {
    constexpr int kToucheSuppr = 0x2E;  // the virtual-key codes the engine reports
    constexpr int kToucheInser = 0x2D;
    constexpr int kToucheC = 0x43;
    constexpr int kToucheX = 0x58;
    const bool efface = key == kToucheSuppr || (key == kToucheX && ctrl);
    // A copy pasted back would be a second calibration element of the same role.
    const bool copie = ctrl && (key == kToucheC || key == kToucheInser);
    if (!(efface || copie) || SelectionElements() == Selection::SansElement)
        return false;
    Info(efface ? MessageElementsProteges() : MessageElementsNonCopiables());
    return true;
}

void TFrame1::bDessinClick() {
    Cad->UnSelect();
    const HANDLE layer = ActiveLayer ? ActiveLayer() : nullptr;
    if (layer == nullptr) {
        Info(QStringLiteral("Sélectionnez un type d'objet à dessiner"));
        return;
    }
    if (vzPropGetInt(layer, VZ_PROP_TREC_INT4) != kObjectTypeSlot) {
        Info(QStringLiteral("Le calque '") + FromVzText(vzPropGetStr(layer, VZ_PROP_TREC_NAME)) +
             QStringLiteral("' n'est pas compatible\remprendre la gestion des objets"));
        return;
    }
    // The frame's own layer of the type's name: an entity never refers to another drawing's layer record.
    const HANDLE own = vzDrwGetObjectByName(hDrw, VZ_TABLE_LAYER, vzPropGetStr(layer, VZ_PROP_TREC_NAME));
    vzPropPutHandle(hDrw, VZ_PROP_DRW_LAYER, own != nullptr ? own : layer);
    RunCommand(kWndCmdPline);
}

void TFrame1::bDimClick() {
    Cad->UnSelect();
    RunCommand(kWndCmdDimAligned);
}

void TFrame1::bLayerClick() { RunCommand(kWndCmdLayers); }
void TFrame1::bDistClick() { RunCommand(kWndCmdDist); }
void TFrame1::bSurfClick() { RunCommand(kWndCmdArea); }

void TFrame1::bVueClick() {
    if (Imprime)
        Imprime();
}

void TFrame1::Button1Click() { RunCommand(kCmdLigne, 1); }
