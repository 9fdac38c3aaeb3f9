#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "rectify/zorv.h"
#include "ui/about_box.h"
#include "ui/calibrer.h"
#include "ui/caption_panel.h"
#include "ui/frame.h"
#include "ui/layer_dlg.h"
#include "ui/metre_window.h"
#include "ui/navigateur.h"
#include "ui/param.h"
#include "ui/program_icon.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "ui/tools_palette.h"

int ModeDev = 1;
TForm1* Form1 = nullptr;

namespace main_window_detail {

constexpr int kMenuStripHeight = 49;
constexpr int kNewPanelWidth = 136;
constexpr int kToolsWidth = 191;
constexpr int kSplitterHandle = 3;

// Palette page tags.
constexpr int kPageInformations = 1;
constexpr int kPageOrtho = 4;
constexpr int kPageCalage = 5;
constexpr int kPageDessin = 6;
constexpr int kPageFichier = 7;

QPushButton* StripButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(92, 34);
    // A click on the strip leaves the keyboard with the view the user works in, so that its keys (Ctrl+Z,
    // Ctrl+Y) act on the drawing at once after a page change or the measurement list; Tab reaches the
    // buttons.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QAction* NewAction(QObject* parent, const char* name, const QString& caption, const QString& hint = QString()) {
    auto* a = new QAction(caption, parent);
    a->setObjectName(QLatin1String(name));
    if (!hint.isEmpty()) {
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
    return a;
}

bool Computed() { return Zorv != nullptr && Zorv->CalculOk; }

}  // namespace main_window_detail

using namespace main_window_detail;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("ZORVIX"));
    setWindowIcon(IconeProgramme());
    BuildLayout();
    BuildMenus();

    const QString help = FichierAide();
    QrnInitCad();
    Zorv = new cZorv();
    Zorv->CreeFenetres(this, panS, panD, panSource, panDest);
    // The palette's automatic drawing starts ticked.
    Zorv->AutoDraw = 1;
    vzPropPutStr(nullptr, vzapi::VZ_PROP_G_HELPFILE, VzText(help));
    move(0, 0);
    if (const QScreen* screen = QApplication::primaryScreen())
        resize(screen->availableGeometry().width() - 2, screen->availableGeometry().height() - 2);
    else
        resize(1024, 768);

    SuitLaSession();

    // The creation event: the layout, then (development switch) the engine's property windows, which
    // need a property page of the palette; the switch is cleared either way.
    Reorganise();
    ModeDev = 0;
}

TForm1::~TForm1() {
    delete Zorv;
    Zorv = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
    if (ArreteMoteur)
        vzUninitialize(1);
}

void TForm1::BuildLayout() {
    QFont f = font();
    f.setFamily(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    panMenu = new QFrame(central);
    panMenu->setObjectName(QStringLiteral("panMenu"));
    static_cast<QFrame*>(panMenu)->setFrameShape(QFrame::StyledPanel);
    panMenu->setFixedHeight(kMenuStripHeight);
    auto* strip = new QHBoxLayout(panMenu);
    strip->setContentsMargins(4, 4, 4, 4);
    strip->setSpacing(4);
    Panel2 = new QWidget(panMenu);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(kNewPanelWidth);
    auto* p2 = new QHBoxLayout(Panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    bNew = StripButton(Panel2, "bNew", QStringLiteral("Charger Image"));
    bNew->setMinimumWidth(kNewPanelWidth - 8);
    p2->addWidget(bNew);
    strip->addWidget(Panel2);
    panCalcul = new QWidget(panMenu);
    panCalcul->setObjectName(QStringLiteral("panCalcul"));
    auto* calc = new QHBoxLayout(panCalcul);
    calc->setContentsMargins(0, 0, 0, 0);
    calc->setSpacing(4);
    bCalage = StripButton(panCalcul, "bCalage", QStringLiteral("Calage"));
    bDessin = StripButton(panCalcul, "bDessin", QStringLiteral("Dessin"));
    bMetre = StripButton(panCalcul, "bMetre", QStringLiteral("Métré"));
    bFichier = StripButton(panCalcul, "bFichier", QStringLiteral("Fichier"));
    bOrtho = StripButton(panCalcul, "bOrtho", QStringLiteral("Orthophoto"));
    // The "Orthophoto" button keeps the keyboard on a click: its right-arrow key stops a running
    // orthophoto (eventFilter below).
    bOrtho->setFocusPolicy(Qt::StrongFocus);
    for (QPushButton* b : {bCalage, bDessin, bMetre, bFichier, bOrtho})
        calc->addWidget(b);
    calc->addSpacing(16);
    bCalibrer = new QToolButton(panCalcul);
    bCalibrer->setObjectName(QStringLiteral("bCalibrer"));
    bCalibrer->setMinimumSize(92, 34);
    calc->addWidget(bCalibrer);
    bParamDessin = new QToolButton(panCalcul);
    bParamDessin->setObjectName(QStringLiteral("bParamDessin"));
    bParamDessin->setMinimumSize(92, 34);
    calc->addWidget(bParamDessin);
    calc->addStretch(1);
    strip->addWidget(panCalcul, 1);
    layout->addWidget(panMenu);

    Splitter = new QSplitter(Qt::Horizontal, central);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setHandleWidth(kSplitterHandle);
    Splitter->setChildrenCollapsible(false);
    panOutils = new TPanneauTitre(QStringLiteral("OUTILS"), Splitter);
    panOutils->setObjectName(QStringLiteral("panOutils"));
    panOutils->setMinimumWidth(120);
    panS = new TPanneauTitre(QStringLiteral("IMAGE SOURCE"), Splitter);
    panS->setObjectName(QStringLiteral("panS"));
    panSource = new QWidget(panS->Client());
    panSource->setObjectName(QStringLiteral("panSource"));
    panD = new TPanneauTitre(QStringLiteral("IMAGE REDRESSEE"), Splitter);
    panD->setObjectName(QStringLiteral("panD"));
    panDest = new QWidget(panD->Client());
    panDest->setObjectName(QStringLiteral("panDest"));
    for (int i = 0; i < 3; ++i)
        Splitter->setStretchFactor(i, i == 0 ? 0 : 1);
    layout->addWidget(Splitter, 1);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);
    StatusBar1->hide();

    connect(bNew, &QPushButton::clicked, this, [this] { Init(); });
    connect(bCalage, &QPushButton::clicked, this, [this] { bCalageClick(); });
    connect(bDessin, &QPushButton::clicked, this, [this] { bDessinClick(); });
    connect(bFichier, &QPushButton::clicked, this, [this] { bFichierClick(); });
    connect(bOrtho, &QPushButton::clicked, this, [this] { bOrthoClick(); });
    bOrtho->installEventFilter(this);
}

void TForm1::BuildMenus() {
    aNouvelleImage = NewAction(this, "aNouvelleImage", QStringLiteral("Nouvelle image"));
    aOuvrirDessin = NewAction(this, "aOuvrirDessin", QStringLiteral("Ouvrir dessin "),
                              QStringLiteral("Ouvre un dessin VZD (Source ou Redressé)"));
    aSauveSource = NewAction(this, "aSauveSource", QStringLiteral("Sauve source"));
    aSauveDestination = NewAction(this, "aSauveDestination", QStringLiteral("Sauve Destination"));
    aExportSource = NewAction(this, "aExportSource", QStringLiteral("Export Source"));
    aExportDestination = NewAction(this, "aExportDestination", QStringLiteral("Export Destination"));
    aOrthoPhoto = NewAction(this, "aOrthoPhoto", QStringLiteral("OrthoPhoto"));
    aImprimer = NewAction(this, "aImprimer", QStringLiteral("Imprimer"));
    aQuitter = NewAction(this, "aQuitter", QStringLiteral("Quitter"), QStringLiteral("Quitter l'application"));
    aAfficheSource = NewAction(this, "aAfficheSource", QStringLiteral("Afficher la fenetre Source"));
    aAfficheDestination = NewAction(this, "aAfficheDestination", QStringLiteral("Afficher la fenetre Destination"));
    aAfficheOutils = NewAction(this, "aAfficheOutils", QStringLiteral("Afficher la Boite à Outil"));
    aArranger = NewAction(this, "aArranger", QStringLiteral("Arranger les fenetres"));
    aAide = NewAction(this, "aAide", QStringLiteral("Aide"));
    aAPropos = NewAction(this, "aAPropos", QStringLiteral("A Propos"));
    aInfoSite = NewAction(this, "aInfoSite", QStringLiteral("Info site Internet"));
    ParamDessin = NewAction(this, "ParamDessin", QStringLiteral("Param objets"));
    aMetre = NewAction(this, "aMetre", QStringLiteral("Métré"));
    aCalibrer = NewAction(this, "aCalibrer", QStringLiteral("&Calibrer"), QStringLiteral("Calibre l'appareil  photo"));
    aParametres = NewAction(this, "aParametres", QStringLiteral("Paramètres"));

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    mFichier = bar->addMenu(QStringLiteral("&Fichier"));
    mFichier->setObjectName(QStringLiteral("mFichier"));
    mFichier->setToolTipsVisible(true);
    mFichier->addAction(aNouvelleImage);
    mFichier->addAction(aOuvrirDessin);
    mFichier->addSeparator();
    mFichier->addAction(aSauveSource);
    mFichier->addAction(aSauveDestination);
    mFichier->addSeparator();
    mFichier->addAction(aExportSource);
    mFichier->addAction(aExportDestination);
    mFichier->addAction(aOrthoPhoto);
    mFichier->addSeparator();
    mFichier->addAction(aImprimer);
    mFichier->addSeparator();
    mFichier->addAction(aQuitter);
    mAffichage = bar->addMenu(QStringLiteral("Affichage"));
    mAffichage->setObjectName(QStringLiteral("mAffichage"));
    mAffichage->addAction(aAfficheSource);
    mAffichage->addAction(aAfficheDestination);
    mAffichage->addAction(aAfficheOutils);
    mAffichage->addSeparator();
    mAffichage->addAction(aArranger);
    mMetre = bar->addMenu(QStringLiteral("Métré"));
    mMetre->setObjectName(QStringLiteral("mMetre"));
    mAide = bar->addMenu(QStringLiteral("Aide"));
    mAide->setObjectName(QStringLiteral("mAide"));
    mAide->addAction(aAide);
    mAide->addAction(aAPropos);
    mAide->addAction(aInfoSite);

    bCalibrer->setDefaultAction(aCalibrer);
    bParamDessin->setDefaultAction(ParamDessin);
    connect(bMetre, &QPushButton::clicked, aMetre, &QAction::trigger);

    connect(aNouvelleImage, &QAction::triggered, this, [this] { Init(); });
    connect(aOuvrirDessin, &QAction::triggered, this, [this] { OuvrirDessin(); });
    connect(aOrthoPhoto, &QAction::triggered, this, [this] { bOrthoClick(); });
    connect(aSauveSource, &QAction::triggered, this, [] {
        if (Zorv != nullptr)
            Zorv->SauvePlanS(QString());
    });
    connect(aSauveDestination, &QAction::triggered, this, [] {
        if (Zorv != nullptr)
            Zorv->SauvePlanD(QString());
    });
    connect(aExportSource, &QAction::triggered, this, [] {
        if (Zorv != nullptr)
            Zorv->Export(kFrameSource, QString());
    });
    connect(aExportDestination, &QAction::triggered, this, [] {
        if (Zorv != nullptr)
            Zorv->Export(kFrameRectified, QString());
    });
    connect(aMetre, &QAction::triggered, this, [this] {
        if (Computed())
            OuvreMetre(Zorv, this);
    });
    connect(aImprimer, &QAction::triggered, this, [] {
        if (Zorv != nullptr)
            Zorv->Imprime();
    });
    connect(aCalibrer, &QAction::triggered, this, [this] { MontreCalibrer(this); });
    connect(aQuitter, &QAction::triggered, this, [this] { close(); });
    connect(aArranger, &QAction::triggered, this, [this] { Reorganise(); });
    connect(ParamDessin, &QAction::triggered, this, [] {
        if (LayerDlg != nullptr)
            LayerDlg->exec();
    });
    connect(aParametres, &QAction::triggered, this, [] {
        if (Zorv != nullptr && FParam != nullptr)
            ZorvParam(*Zorv, *FParam);
    });
    connect(aAide, &QAction::triggered, this, [this] { AideClick(); });
    connect(aAPropos, &QAction::triggered, this, [this] { AProposClick(); });
}

void TForm1::Reorganise() {
    if (FZorvTools != nullptr && FZorvTools->Pages != nullptr) {
        QWidget* client = panOutils->Client();
        if (FZorvTools->Pages->parentWidget() != client) {
            FZorvTools->Pages->setParent(client);
            client->layout()->addWidget(FZorvTools->Pages);
            FZorvTools->Pages->show();
        }
        FZorvTools->update();
    }
    if (Zorv == nullptr)
        return;
    // The tools column keeps its width; the frames share the rest, a splitter handle apart: the source
    // frame gets half of it (truncated), the rectified frame the rest (one pixel more for an odd width).
    // The first arrangement of the shown window gives the column its width; later ones keep what the user
    // made of it.
    const int tools = toolsPlaced_ && Splitter->sizes().value(0) > 0 ? Splitter->sizes().value(0) : kToolsWidth;
    const int free = Splitter->width() - tools - 2 * kSplitterHandle;
    if (free <= 0 || !isVisible())
        return;  // not laid out yet
    toolsPlaced_ = true;
    const int h = free / 2;
    Splitter->setSizes({tools, h, free - h});
    update();
}

void TForm1::FormPaint() {
    const bool computed = Computed();
    for (QPushButton* b : {bDessin, bMetre, bFichier, bOrtho})
        if (b->isEnabled() != computed)
            b->setEnabled(computed);
    // The calibration page is where a refused calibration is put right: it stays open to a photo's
    // calibration elements whatever the calculation gave.
    const bool calage = Zorv != nullptr && Zorv->SansSource == 0 && (computed || !Zorv->SansPhoto());
    if (bCalage->isEnabled() != calage)
        bCalage->setEnabled(calage);
}

void TForm1::Init() {
    // The document resets the palette once a photo is chosen and readable.
    if (Zorv != nullptr)
        Zorv->New();
    ApresChargement();
}

void TForm1::OuvrirDessin() {
    if (Zorv != nullptr && Zorv->Dialogues.LoadPlanS)
        Zorv->Dialogues.LoadPlanS(QString());
    // The drawing opened shows its own page (the calibration for a source drawing, the drawing page for a
    // rectified one): asked for a second time, the calibration page would start its editing again (the
    // entry box of the typed points once more). An open cancelled leaves the page as it was.
    MontrePhoto();
    FormPaint();
}

void TForm1::ApresChargement() {
    if (MontrePhoto() && FZorvTools != nullptr)
        FZorvTools->Active(kPageCalage);
    FormPaint();
}

bool TForm1::MontrePhoto() {
    if (Zorv == nullptr || Zorv->FrameS == nullptr || Zorv->FrameS->FileImage.isEmpty())
        return false;
    if (Zorv->FrameS->Label != nullptr)
        Zorv->FrameS->Label->setText(QrnFicReduit(Zorv->FrameS->FileImage));
    return true;
}

void TForm1::bCalageClick() {
    if (Computed()) {
        if (FZorvTools != nullptr)
            FZorvTools->Active(kPageCalage);
    } else {
        Info(QStringLiteral("Aucune image source chargée !"));
    }
}

void TForm1::bDessinClick() {
    if (Computed()) {
        if (FZorvTools != nullptr)
            FZorvTools->Active(kPageDessin);
    } else {
        Info(QStringLiteral("Aucune image source chargée !"));
    }
}

void TForm1::bFichierClick() {
    if (FZorvTools != nullptr)
        FZorvTools->Active(kPageFichier);
}

void TForm1::bOrthoClick() {
    if (Computed()) {
        if (FZorvTools != nullptr)
            FZorvTools->Active(kPageOrtho);
    } else {
        Info(QStringLiteral("Aucune image source à transformer !"));
    }
}

bool TForm1::SauveAvantDeQuitter() { return Zorv == nullptr || Zorv->SauveModif(); }

bool TForm1::FinDeSession() {
    if (!SauveAvantDeQuitter())
        return false;
    // The answers stand until the program ends with the session: the drawings the user chose not to save
    // count as unchanged, so that closing the window after them asks nothing again.
    if (Zorv != nullptr)
        Zorv->PlansEnregistres();
    return true;
}

void TForm1::AideClick() { OuvreAide(); }

void TForm1::AProposClick() {
    TAboutBox1 box(this);
    box.exec();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // "Quitter" and the window's close box: the changed drawings are offered for saving first; a save
    // asked for that did not happen keeps the program with its work.
    if (!SauveAvantDeQuitter()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TForm1::SuitLaSession() {
#ifndef QT_NO_SESSIONMANAGER
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        return;
    connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Nothing can be asked without the user's attention, and nothing is saved behind their back.
        if (!manager.allowsInteraction())
            return;
        const bool fin = FinDeSession();
        manager.release();
        if (!fin)
            manager.cancel();
    });
    // The work lives in the files the user saved: a session opened later does not start the program again
    // on an empty window.
    connect(app, &QGuiApplication::saveStateRequest, this,
            [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); });
#endif
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (FZorvTools != nullptr)
        FZorvTools->Active(kPageInformations);
    FormPaint();
    Reorganise();
}

void TForm1::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    FormPaint();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The right-arrow key on the "Orthophoto" button asks the running orthophoto to stop.
    if (watched == bOrtho && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Right)
        StopProcess = 1;
    return QMainWindow::eventFilter(watched, event);
}
