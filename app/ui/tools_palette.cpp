// The tools palette: the page control with its tagged pages, the page switch and the information, results,
// search trace and files pages. The calibration, orthophoto and drawing pages have files of their own.

#include "ui/tools_palette.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>
#include <optional>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "rectify/drawing_changed.h"
#include "ui/calibrer.h"
#include "ui/detache_controles.h"
#include "ui/float_edit.h"
#include "ui/frame.h"
#include "base/tools.h"
#include "ui/tools_palette_zorv.h"

using namespace vzapi;

TFZorvTools* FZorvTools = nullptr;

namespace {

// The tag a page carries.
const char* const kTag = "Tag";

QWidget* NouvellePage(QTabWidget* pages, const QString& name, int tag, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    page->setProperty(kTag, tag);
    pages->addTab(page, caption);
    return page;
}

QPlainTextEdit* NouveauMemo(QWidget* parent, const QString& name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);  // both scroll bars
    return memo;
}

QPushButton* NouveauBouton(QWidget* parent, QLayout* layout, const QString& name, const QString& text,
                           const QString& hint = QString()) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    layout->addWidget(b);
    return b;
}

QLabel* NouveauLabel(QWidget* parent, QLayout* layout, const QString& name, const QString& text, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    layout->addWidget(l);
    return l;
}

}  // namespace

TFZorvTools::TFZorvTools(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FZorvTools"));
    setWindowTitle(QStringLiteral("Outils"));
    setMinimumWidth(30);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Pages = new QTabWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setTabPosition(QTabWidget::West);
    Pages->setUsesScrollButtons(false);
    layout->addWidget(Pages);

    PageInfo = NouvellePage(Pages, QStringLiteral("PageInfo"), 1, QStringLiteral("Informations"));
    PageResultat = NouvellePage(Pages, QStringLiteral("PageResultat"), 2, QStringLiteral("Résultats"));
    PageProp = NouvellePage(Pages, QStringLiteral("PageProp"), 3, QStringLiteral("Propriétés"));
    PageOrthophoto = NouvellePage(Pages, QStringLiteral("PageOrthophoto"), 4, QStringLiteral("Orthophoto"));
    PageCalage = NouvellePage(Pages, QStringLiteral("PageCalage"), 5, QStringLiteral("CALAGE"));
    PageDessin = NouvellePage(Pages, QStringLiteral("PageDessin"), 6, QStringLiteral("Dessin"));
    PageSauve = NouvellePage(Pages, QStringLiteral("PageSauve"), 7, QStringLiteral("Sauvegarde /Export"));
    Page3D = NouvellePage(Pages, QStringLiteral("Page3D"), 8, QStringLiteral("3D"));
    PageParametre = NouvellePage(Pages, QStringLiteral("PageParametre"), 9, QStringLiteral("Paramètres"));

    BuildInfoPages();
    BuildCalage();
    BuildOrtho();
    BuildDessin();
    BuildSauve();

    connect(Pages, &QTabWidget::currentChanged, this, [this](int) {
        if (!initialising_)
            PagesChange();
    });

    MemoImage->clear();
    Init();
}

TFZorvTools::~TFZorvTools() {
    // The pages may be shown elsewhere (the main window's tools column) when the palette goes.
    DetacheControles(this, {this, Pages});
    if (FZorvTools == this)
        FZorvTools = nullptr;
    if (Zorv && Zorv->Vue == this)
        Zorv->Vue = nullptr;
}

void TFZorvTools::BuildInfoPages() {
    // Information: the document's lines, the photo's lines (hidden) and the camera coefficient.
    auto* l1 = new QVBoxLayout(PageInfo);
    l1->setContentsMargins(2, 2, 2, 2);
    Memo1 = NouveauMemo(PageInfo, QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    l1->addWidget(Memo1);
    MemoImage = NouveauMemo(PageInfo, QStringLiteral("MemoImage"));
    MemoImage->hide();
    auto* panel2 = new QWidget(PageInfo);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* lc = new QHBoxLayout(panel2);
    lc->setContentsMargins(0, 0, 0, 0);
    auto* labCoef = new QLabel(QStringLiteral("Coef "), panel2);
    labCoef->setObjectName(QStringLiteral("LabCoef"));
    lc->addWidget(labCoef);
    edCoef = new TFloatEdit(5, panel2);
    edCoef->setObjectName(QStringLiteral("edCoef"));
    edCoef->setToolTip(QStringLiteral("Coefficient de l'appareil photo"));
    lc->addWidget(edCoef, 1);
    l1->addWidget(panel2);
    edCoef->OnChange = [this] { edCoefChange(); };
    connect(edCoef, &QLineEdit::editingFinished, this, [this] { edCoefExit(); });

    // Results: shown, not edited.
    auto* l2 = new QVBoxLayout(PageResultat);
    l2->setContentsMargins(2, 2, 2, 2);
    Memo2 = NouveauMemo(PageResultat, QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    l2->addWidget(Memo2);

    // Properties and parameters: hosts of panels made elsewhere.
    auto* l3 = new QVBoxLayout(PageProp);
    l3->setContentsMargins(0, 0, 0, 0);
    panProp = new QWidget(PageProp);
    panProp->setObjectName(QStringLiteral("panProp"));
    l3->addWidget(panProp);
    auto* l9 = new QVBoxLayout(PageParametre);
    l9->setContentsMargins(0, 0, 0, 0);
    panParam = new QWidget(PageParametre);
    panParam->setObjectName(QStringLiteral("panParam"));
    new QVBoxLayout(panParam);
    panParam->layout()->setContentsMargins(0, 0, 0, 0);
    l9->addWidget(panParam);

    // The search trace with its adjustment button.
    auto* l8 = new QVBoxLayout(Page3D);
    l8->setContentsMargins(2, 2, 2, 2);
    Memo3 = NouveauMemo(Page3D, QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    l8->addWidget(Memo3);
    bAjuste = NouveauBouton(Page3D, l8, QStringLiteral("bAjuste"), QStringLiteral("Ajuste"),
                            QStringLiteral("Ajuste le coefficient de l'appareil photo"));
    connect(bAjuste, &QPushButton::clicked, this, [this] { bAjusteClick(); });
}

void TFZorvTools::BuildSauve() {
    auto* l = new QVBoxLayout(PageSauve);
    l->setContentsMargins(4, 4, 4, 4);
    auto* panSauve = new QWidget(PageSauve);
    panSauve->setObjectName(QStringLiteral("panSauve"));
    auto* lp = new QVBoxLayout(panSauve);
    lp->setContentsMargins(0, 0, 0, 0);
    l->addWidget(panSauve);
    l->addStretch(1);
    NouveauLabel(panSauve, lp, QStringLiteral("Label4"), QStringLiteral("GESTION FICHIERS"), true);
    Button7 = NouveauBouton(panSauve, lp, QStringLiteral("Button7"), QStringLiteral("Charge dessin VZD"));
    Button8 = NouveauBouton(panSauve, lp, QStringLiteral("Button8"), QStringLiteral("Sauve Source VZD"));
    Button9 = NouveauBouton(panSauve, lp, QStringLiteral("Button9"), QStringLiteral("Sauve Résultat VZD"));
    NouveauLabel(panSauve, lp, QStringLiteral("Label6"), QStringLiteral("Export DXF, AI, PLT, SVG"), true);
    Button10 = NouveauBouton(panSauve, lp, QStringLiteral("Button10"), QStringLiteral("Export Source"));
    Button11 = NouveauBouton(panSauve, lp, QStringLiteral("Button11"), QStringLiteral("Export Résultat"));
    NouveauLabel(panSauve, lp, QStringLiteral("Label9"), QStringLiteral("Image redressée"), true);
    bOrtho = NouveauBouton(panSauve, lp, QStringLiteral("bOrtho"), QStringLiteral("Orthophoto"),
                           QStringLiteral("Création d'un image redressée à l'échelle"));
    Button3 = NouveauBouton(panSauve, lp, QStringLiteral("Button3"), QStringLiteral("Imprimer"));
    // A click on the page's buttons leaves the keyboard with the view the user works in, as a click on the
    // main window's strip does: its keys (Ctrl+Z, Ctrl+Y) act on the drawing at once after a save or an
    // export. Tab reaches the buttons.
    for (QPushButton* b : panSauve->findChildren<QPushButton*>())
        b->setFocusPolicy(Qt::TabFocus);
    connect(Button7, &QPushButton::clicked, this, [this] {
        if (LoadPlanS)
            LoadPlanS();
    });
    connect(Button8, &QPushButton::clicked, this, [this] {
        if (SauvePlanS)
            SauvePlanS();
    });
    connect(Button9, &QPushButton::clicked, this, [this] {
        if (SauvePlanD)
            SauvePlanD();
    });
    connect(Button10, &QPushButton::clicked, this, [this] {
        if (Export)
            Export(1001);
    });
    connect(Button11, &QPushButton::clicked, this, [this] {
        if (Export)
            Export(1002);
    });
    connect(bOrtho, &QPushButton::clicked, this, [this] {
        OrthoUpdate();
        Active(4);
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        if (Imprime)
            Imprime();
    });
}

// ---- pages ----

QWidget* TFZorvTools::Page(int tag) const {
    for (int i = 0; i < Pages->count(); ++i)
        if (Pages->widget(i)->property(kTag).toInt() == tag)
            return Pages->widget(i);
    return nullptr;
}

bool TFZorvTools::TabVisible(int tag) const {
    QWidget* p = Page(tag);
    return p && Pages->isTabVisible(Pages->indexOf(p));
}

void TFZorvTools::MontreTab(int tag, bool visible) {
    QWidget* p = Page(tag);
    if (!p)
        return;
    Pages->setTabVisible(Pages->indexOf(p), visible);
    // The tab widget hides the page of a tab it hides, and does not show it again when the tab comes back
    // as the current one: the page asked for again (the same button twice) would stay blank.
    if (visible && Pages->currentWidget() == p)
        p->setVisible(true);
}

int TFZorvTools::TagActif() const {
    QWidget* p = Pages->currentWidget();
    return p ? p->property(kTag).toInt() : 0;
}

void TFZorvTools::PagesInvisibles() {
    for (int tag : {4, 5, 6, 7, 9})
        MontreTab(tag, false);
    MontreTab(3, ModeDev != 0);
    MontreTab(8, ModeDev != 0);
}

void TFZorvTools::Active(int tag) {
    // The distances request shows the calibration page without calibration editing.
    const int page = tag == 10 ? 5 : tag;
    QWidget* p = Page(page);
    if (!p)
        p = PageInfo, tag = 1;
    initialising_ = true;
    Pages->setCurrentWidget(p);
    initialising_ = false;
    const int old = requete_;
    requete_ = tag;
    PagesChange();
    requete_ = old;
    if (QWidget* current = Pages->currentWidget())
        current->setVisible(true);
}

void TFZorvTools::PagesChange() {
    if (!Zorv)
        return;
    cFrameCalage* frames[2] = {Zorv->CadS, Zorv->CadD};
    // A page switch shows the drawings another way (layers locked or shown, the orthophoto frame, the
    // current object type) and changes nothing the user would save; the calibration editing it may start
    // is the user's own work.
    std::optional<cGardeModifie> garde(std::in_place, std::initializer_list<HANDLE>{
                                           frames[0] ? frames[0]->hDrw : nullptr, frames[1] ? frames[1]->hDrw : nullptr});
    // Leaving any page locks the calibration layer, hides the orthophoto frame and clears the selections.
    for (cFrameCalage* f : frames) {
        if (!f)
            continue;
        if (f->LayerCadre.hTab)
            f->LayerCadre.SetLocked(1);
        if (HANDLE model = f->Model())
            vzBlockSelectEnt(model, nullptr, 0);
    }
    if (Zorv->CadD && Zorv->CadD->hRect)
        vzPropPutBool(Zorv->CadD->hRect, VZ_PROP_ENT_HIDDEN, 1);
    ChargeTVDessin();

    auto calage = [&](bool edition) {
        // Hiding the tabs moves the current tab: that is no page asked for by the user, and must not start
        // the editing a second time.
        initialising_ = true;
        for (cFrameCalage* f : frames)
            if (f && f->LayerCadre.hTab)
                f->LayerCadre.SetVisible(1);
        PagesInvisibles();
        MontreTab(5, true);
        if (Zorv->CadS && Zorv->CadS->LayerCadre.hTab)
            Zorv->CadS->LayerCadre.SetLocked(0);
        Pages->setCurrentWidget(PageCalage);
        initialising_ = false;
        garde.reset();
        if (edition)
            palette_zorv::ClickMode(Zorv);
    };
    const int tag = requete_ ? requete_ : TagActif();
    initialising_ = true;
    switch (tag) {
    case 1: {
        MontreTab(1, true);
        QStringList sl;
        Zorv->InfoComplete(sl);
        Memo1->setPlainText(sl.join(u'\n'));
        Pages->setCurrentWidget(PageInfo);
        break;
    }
    case 2:
        MontreTab(2, true);
        Pages->setCurrentWidget(PageResultat);
        break;
    case 3:
        PagesInvisibles();
        MontreTab(3, true);
        panProp->show();
        Pages->setCurrentWidget(PageProp);
        break;
    case 4:
        // The orthophoto frame lies on the calibration layer, which the drawing page switches off: the
        // page shows it whichever page the user comes from.
        if (Zorv->CadD && Zorv->CadD->LayerCadre.hTab)
            Zorv->CadD->LayerCadre.SetVisible(1);
        PagesInvisibles();
        MontreTab(4, true);
        Pages->setCurrentWidget(PageOrthophoto);
        initialising_ = false;
        OrthoInit();
        MontreTab(4, true);
        break;
    case 5:
        calage(true);
        break;
    case 6:
        for (cFrameCalage* f : frames)
            if (f && f->LayerCadre.hTab)
                f->LayerCadre.SetVisible(0);
        PagesInvisibles();
        MontreTab(6, true);
        ActiveLayer();
        Pages->setCurrentWidget(PageDessin);
        PageDessinShow();
        break;
    case 7:
        PagesInvisibles();
        MontreTab(7, true);
        Pages->setCurrentWidget(PageSauve);
        break;
    case 8:
        MontreTab(8, true);
        Pages->setCurrentWidget(Page3D);
        break;
    case 9:
        PagesInvisibles();
        MontreTab(9, true);
        if (PanelParam) {
            PanelParam->setParent(panParam);
            panParam->layout()->addWidget(PanelParam);
            PanelParam->show();
        }
        Pages->setCurrentWidget(PageParametre);
        break;
    case 10:
        calage(false);
        break;
    default:
        break;
    }
    initialising_ = false;
    // Each view shows at once what its drawing now holds: no selection, the calibration layer and the
    // orthophoto frame as the page wants them, and whatever was drawn meanwhile in the other view.
    if (Zorv)
        Zorv->Redraw();
    Pages->update();
}

void TFZorvTools::ActiveImage() {
    if (Zorv) {
        QStringList sl;
        Zorv->InfoComplete(sl);
        Memo1->setPlainText(sl.join(u'\n'));
    }
    MontreTab(2, true);
    MontreTab(6, true);
    if (Zorv)
        edCoef->SetValue(Zorv->Coef);
}

void TFZorvTools::Init() {
    Memo1->clear();
    Memo2->clear();
    initialising_ = true;
    PagesInvisibles();
    Pages->setCurrentWidget(PageInfo);
    initialising_ = false;
    Active(1);
    ResetCalage();
    edUPix->SetValue(1.0);
}

void TFZorvTools::Info(const QString& message) {
    DernierMessage = message;
    if (Message)
        Message(message);
}

// ---- information page ----

void TFZorvTools::edCoefExit() {
    if (!Zorv)
        return;
    const double v = edCoef->Value();
    if (v == Zorv->Coef)
        return;  // leaving the edit without a change starts no calculation
    Zorv->Coef = v;
    // The calculation places the camera by Dcc: the coefficient typed is the one it uses.
    Zorv->Dcc = -v * v;
    Zorv->Calcul();
}

void TFZorvTools::edCoefChange() {
    QPalette pal = edCoef->palette();
    pal.setColor(QPalette::Text, Zorv && Zorv->CoefNul ? QColor(255, 0, 0) : QColor(0, 0, 0));
    edCoef->setPalette(pal);
}

void TFZorvTools::bAjusteClick() {
    if (!Zorv)
        return;
    const double v = Zorv->AjusteCoef();
    TraceAjoute(FormatNombre(QStringLiteral("0.000000"), v));
}

// ---- the document's view ----

void TFZorvTools::TraceEfface() { Memo3->clear(); }
void TFZorvTools::TraceAjoute(const QString& line) { Memo3->appendPlainText(line); }

void TFZorvTools::ZoomRedresse(double x1, double y1, double x2, double y2) {
    if (Zorv == nullptr || Zorv->CadD == nullptr)
        return;
    if (HANDLE w = Zorv->CadD->Fenetre(); w != nullptr && x2 > x1 && y2 > y1)
        vzWndZoomRect(w, x1, y1, x2, y2);
}

void TFZorvTools::RedessineRedresse() {
    if (Zorv != nullptr && Zorv->CadD != nullptr)
        Zorv->CadD->Redessine();
}

void TFZorvTools::AfficheResultats(const QString& statusLine, const QStringList& memoLines) {
    Memo2->setPlainText(memoLines.join(u'\n'));
    if (Zorv)
        if (auto* frame = dynamic_cast<TFrame1*>(Zorv->CadS); frame && frame->stPanel[1])
            frame->stPanel[1]->setText(statusLine);
}

void TFZorvTools::SuitCalageApres() {
    if (suiviEnAttente_)
        return;
    suiviEnAttente_ = true;
    QTimer::singleShot(0, this, [this] {
        suiviEnAttente_ = false;
        if (Zorv == nullptr || Zorv->SansSource != 0)
            return;  // a rectified drawing opened alone has nothing to follow
        // The rectified images of the calibration elements are made again from the source's when nothing
        // of the source moved (a command moved the images themselves).
        if (Zorv->SuitCalage().empty()) {
            Zorv->CalculCadreDest();
            if (Zorv->CadD != nullptr)
                Zorv->CadD->Redessine();
        }
    });
}

QStringList TFZorvTools::MemoImage_() const { return LignesImage(); }

QStringList TFZorvTools::LignesImage() const {
    return MemoImage && !MemoImage->toPlainText().isEmpty() ? MemoImage->toPlainText().split(u'\n') : QStringList();
}

void TFZorvTools::CalibrationModifiee(HANDLE hWin) {
    if (FCalibrer != nullptr)
        FCalibrer->CalibrationModifiee(hWin);
}
