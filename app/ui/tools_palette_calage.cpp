// The calibration page of the tools palette: the mode list, the placing button, the automatic calculation
// and lock boxes, the choice between a distance on the plane and the camera-to-point distance, and the five
// measured distances that give the rectified drawing its scale. Every control writes into the document and
// asks it to calculate; the page itself only chooses which measured distance the scale uses.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "ui/float_edit.h"
#include "ui/tools_palette.h"
#include "ui/tools_palette_zorv.h"

using namespace vzapi;

// Builds the calibration page and keeps its widgets in step with the document's distance fields.
// BuildCalage creates and connects the controls, and must run before ResetCalage, which fills the
// mode list from this table and puts the page in its starting state. A confirmed measure goes into
// DistR, CalculDist picks from there the distance held in Dist, and Calcul works on the document;
// typing in edDist takes a shorter path through edDistChange, which also overwrites the first
// measure. In the other direction, SelectBouton lets a line picked in the drawing choose its row
// here. While initialising_ is set, changes of the mode list and of edDist do not reach the
// document.
const ModeCalage kModesCalage[6] = {
    {u"Rectangle", kModeRectangle},
    {u"Paralleles", kModeParalleles},
    {u"Paralleles / Rectangle", kModeParallelesRectangle},
    {u"Angle Droit", kModeAngleDroit},
    {u"4 Points XY", kModeQuatrePoints},
    {u"Distances multiples", kModeDistancesMultiples},
};

namespace {

// The picture of the placing button for a mode (index of the large image list).
int ImageMode(int mode) {
    // The values index the large image list, so they must change with it. An unlisted mode gets
    // the rectangle's picture.
    switch (mode) {
    case kModeRectangle: return 10;
    case kModeParalleles: return 13;
    case kModeParallelesRectangle: return 14;
    case kModeAngleDroit: return 11;
    case kModeQuatrePoints: return 9;
    case kModeDistancesMultiples: return 3;
    default: return 10;
    }
}

// Works on a copy of the widget's current font, so family and size stay as they were.
void Gras(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
}

// Both roles are set because a button draws its text with ButtonText and a label with WindowText.
void CouleurTexte(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::WindowText, c);
    w->setPalette(pal);
}

}  // namespace

void TFZorvTools::BuildCalage() {
    auto* l = new QVBoxLayout(PageCalage);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(4);
    auto* label3 = new QLabel(QStringLiteral("CALAGE"), PageCalage);
    label3->setObjectName(QStringLiteral("Label3"));
    Gras(label3);
    l->addWidget(label3);
    auto* label2 = new QLabel(QStringLiteral("Mode de calage"), PageCalage);
    label2->setObjectName(QStringLiteral("Label2"));
    l->addWidget(label2);

    auto* rowMode = new QHBoxLayout;
    cbMode = new QComboBox(PageCalage);
    cbMode->setObjectName(QStringLiteral("cbMode"));
    cbMode->setToolTip(QStringLiteral("Sélectionnez le mode de calcul"));
    Gras(cbMode);
    // The width follows the minimum length of 8 characters instead of the longest entry, so
    // "Paralleles / Rectangle" does not force the page wider.
    cbMode->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbMode->setMinimumContentsLength(8);
    rowMode->addWidget(cbMode, 1);
    bMode = new QToolButton(PageCalage);
    bMode->setObjectName(QStringLiteral("bMode"));
    bMode->setText(QStringLiteral("Placer"));
    bMode->setToolTip(QStringLiteral("Clickez pour placer les éléments de calage sur l'Image"));
    rowMode->addWidget(bMode);
    l->addLayout(rowMode);

    ckAutoDraw = new QCheckBox(QStringLiteral("Calcul Auto"), PageCalage);
    ckAutoDraw->setObjectName(QStringLiteral("ckAutoDraw"));
    ckAutoDraw->setToolTip(QStringLiteral("Caclul en temps réel"));
    l->addWidget(ckAutoDraw);
    ckVerrou = new QCheckBox(QStringLiteral("Verrouiller calcul"), PageCalage);
    ckVerrou->setObjectName(QStringLiteral("ckVerrou"));
    ckVerrou->setToolTip(QStringLiteral("Verrouille les éléments de calcul"));
    l->addWidget(ckVerrou);

    auto* rowAxe = new QHBoxLayout;
    bModeDist = new QToolButton(PageCalage);
    bModeDist->setObjectName(QStringLiteral("bModeDist"));
    bModeDist->setText(QStringLiteral("Plan"));
    bModeDist->setToolTip(QStringLiteral("Distance réelle entre deux points de l'image"));
    bModeAxe = new QToolButton(PageCalage);
    bModeAxe->setObjectName(QStringLiteral("bModeAxe"));
    bModeAxe->setText(QStringLiteral("Appareil"));
    bModeAxe->setToolTip(QStringLiteral("Distance réelle entre l'appareil photo et un point de l'image"));
    // A QButtonGroup is exclusive by default: of the two checkable buttons, pressing one releases
    // the other. The same holds for the five measure buttons below.
    auto* groupe1 = new QButtonGroup(PageCalage);
    for (QToolButton* b : {bModeDist, bModeAxe}) {
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        groupe1->addButton(b);
        rowAxe->addWidget(b);
    }
    l->addLayout(rowAxe);
    auto* labDistMes = new QLabel(QStringLiteral("Distance mesurée"), PageCalage);
    // MontreMode finds this label by its object name, as no member keeps it. With another name
    // here it would stay visible beside a hidden edit.
    labDistMes->setObjectName(QStringLiteral("LabDistMesuree"));
    l->addWidget(labDistMes);
    edDist = new TFloatEdit(3, PageCalage);
    edDist->setObjectName(QStringLiteral("edDist"));
    edDist->setToolTip(QStringLiteral("Saisissez la distance réelle mesurée"));
    l->addWidget(edDist);

    panDistances = new QWidget(PageCalage);
    panDistances->setObjectName(QStringLiteral("panDistances"));
    auto* g = new QGridLayout(panDistances);
    g->setContentsMargins(0, 4, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    LabDist = new QLabel(QStringLiteral("AFFINER"), panDistances);
    LabDist->setObjectName(QStringLiteral("LabDist"));
    Gras(LabDist);
    g->addWidget(LabDist, 0, 0, 1, 2);
    auto* label1 = new QLabel(QStringLiteral("Distances mesurées"), panDistances);
    label1->setObjectName(QStringLiteral("Label1"));
    g->addWidget(label1, 1, 0, 1, 2);
    auto* groupe2 = new QButtonGroup(panDistances);
    for (int n = 1; n <= 5; ++n) {
        auto* b = new QToolButton(panDistances);
        b->setObjectName(QStringLiteral("bMes%1").arg(n));
        b->setText(QString::number(n));
        b->setCheckable(true);
        // Row n carries tag 29 + n, so rows 1 to 5 have tags 30 to 34. SelectBouton relies on the
        // same numbering when it turns an entity key back into a row.
        b->setProperty("Tag", 29 + n);
        b->setToolTip(QStringLiteral("Cliquez pour localiser la distance sur l'image"));
        b->setFixedWidth(24);
        groupe2->addButton(b);
        bMes[n - 1] = b;
        auto* e = new TFloatEdit(3, panDistances);
        e->setObjectName(QStringLiteral("edMes%1").arg(n));
        e->setProperty("Tag", 29 + n);
        e->setToolTip(QStringLiteral("Saisissez la distance réelle mesurée"));
        e->setPlaceholderText(QStringLiteral("Distance  mesurée"));
        e->AjouteBouton(QStringLiteral("Valider la distance"));
        edMes[n - 1] = e;
        // Grid rows 0 and 1 hold the two titles, so measure 1 starts at row 2.
        g->addWidget(b, n + 1, 0);
        g->addWidget(e, n + 1, 1);
        // n is captured by value: a reference to the loop variable would dangle once the loop has
        // ended.
        connect(b, &QToolButton::clicked, this, [this, n] { bMesClick(29 + n); });
        e->OnValide = [this, n] { edMesValueValidate(n); };
        e->OnBouton = [this, n] { edMesExtraButtonClick(n); };
        // Ending the edit only chooses the scale's distance again from DistR; it does not store
        // the typed text. The text reaches DistR through OnValide or the field's button.
        connect(e, &QLineEdit::editingFinished, this, [this] { CalculDist(); });
    }
    // QLineEdit clears its modified flag when the program sets the text; this handler marks the
    // first measure as modified whenever its change callback runs.
    edMes[0]->OnChange = [this] { edMes[0]->setModified(true); };
    l->addWidget(panDistances);

    bCalcul = new QPushButton(QStringLiteral("Calcul"), PageCalage);
    bCalcul->setObjectName(QStringLiteral("bCalcul"));
    bCalcul->setToolTip(QStringLiteral("Calcul de l'homographie"));
    l->addWidget(bCalcul);
    l->addStretch(1);

    // Clearing and refilling the list also changes the current index. The guard keeps ResetCalage
    // from starting a mode change in the document.
    connect(cbMode, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!initialising_)
            cbModeChange();
    });
    connect(bMode, &QToolButton::clicked, this, [this] { bModeClick(); });
    connect(bModeDist, &QToolButton::clicked, this, [this] { bModeDistClick(); });
    connect(bModeAxe, &QToolButton::clicked, this, [this] { bModeAxeClick(); });
    connect(ckAutoDraw, &QCheckBox::clicked, this, [this] { ckAutoDrawClick(); });
    connect(ckVerrou, &QCheckBox::clicked, this, [this] { ckVerrouClick(); });
    edDist->OnChange = [this] { edDistChange(); };
    connect(bCalcul, &QPushButton::clicked, this, [this] { bCalculClick(); });
}

void TFZorvTools::ResetCalage() {
    // The former value is restored rather than false, so a caller that had already set the flag
    // keeps it set.
    const bool was = initialising_;
    initialising_ = true;
    bMode->setProperty("Image", ImageMode(kModeRectangle));
    // setChecked does not emit clicked, so ckAutoDrawClick does not run and the document's flag
    // has to be written separately.
    ckAutoDraw->setChecked(true);
    if (Zorv)
        Zorv->AutoDraw = 1;
    ckVerrou->setChecked(false);
    bModeDist->setChecked(true);
    bMes[0]->setChecked(true);
    cbMode->clear();
    for (const ModeCalage& m : kModesCalage)
        cbMode->addItem(QString::fromUtf16(m.texte), m.mode);
    cbMode->setCurrentIndex(0);
    initialising_ = was;
    // The page shows the layout of the mode it names, whatever mode was shown before.
    MontreMode(cbMode->currentData().toInt());
    // Resetting the distance runs its change handler only when the text changes.
    edDist->SetValue(0.0);
    for (TFloatEdit* e : edMes)
        e->setText(QStringLiteral("0.000"));
    // No distance is entered any more: every button says so, whatever the document still holds until
    // it starts afresh too.
    for (QToolButton* b : bMes)
        CouleurTexte(b, QColor(255, 0, 0));
}

// The page's layout follows the list even without a document. The document takes the mode only
// when its source frame has a photo; it then goes straight on to the step that the placing button
// runs.
void TFZorvTools::cbModeChange() {
    const int mode = cbMode->currentData().toInt();
    MontreMode(mode);
    if (Zorv && Zorv->CadS && !Zorv->CadS->FileImage.isEmpty()) {
        palette_zorv::ActiveMode(Zorv, mode);
        palette_zorv::ClickMode(Zorv);
    }
}

void TFZorvTools::MontreMode(int mode) {
    // The label of the measured distance goes and comes with its edit.
    QWidget* labDistMes = PageCalage->findChild<QLabel*>(QStringLiteral("LabDistMesuree"));
    // Null entries are skipped, which covers a label that the search by name did not find.
    auto montre = [](std::initializer_list<QWidget*> widgets, bool visible) {
        for (QWidget* w : widgets)
            if (w)
                w->setVisible(visible);
    };
    // Everything is shown first and each mode then hides what it does not use, so the result never
    // depends on the mode shown before.
    montre({bModeDist, bModeAxe, edDist, labDistMes, bMode, panDistances}, true);
    LabDist->setText(QStringLiteral("AFFINER"));
    bMode->setProperty("Image", ImageMode(mode));
    if (mode == kModeQuatrePoints) {
        // The placing button stays: this mode hides every distance control but still has elements
        // to place.
        montre({bModeDist, bModeAxe, edDist, labDistMes, panDistances}, false);
    } else if (mode == kModeDistancesMultiples) {
        // The reverse case: the five measures stay under their own title, while the single
        // distance and the placing button go.
        montre({bModeDist, bModeAxe, edDist, labDistMes, bMode}, false);
        LabDist->setText(QStringLiteral("DISTANCES"));
    }
}

void TFZorvTools::bModeClick() { palette_zorv::ClickMode(Zorv); }

void TFZorvTools::bModeDistClick() {
    if (!Zorv)
        return;
    Zorv->ModeAxe = 0;
    palette_zorv::SelectDist(Zorv);
}

void TFZorvTools::bModeAxeClick() {
    if (!Zorv)
        return;
    Zorv->ModeAxe = 1;
    palette_zorv::SelectAxe(Zorv);
}

void TFZorvTools::ckAutoDrawClick() {
    if (Zorv)
        Zorv->AutoDraw = ckAutoDraw->isChecked() ? 1 : 0;
}

void TFZorvTools::ckVerrouClick() {
    if (!Zorv)
        return;
    // Either frame may be missing or have no model yet, so each is tested separately.
    for (cFrameCalage* f : {Zorv->CadS, Zorv->CadD})
        if (f && f->Model())
            vzBlockSelectEnt(f->Model(), nullptr, 0);
    Zorv->Verrou = ckVerrou->isChecked();
    // The layer's visibility is the inverse of the lock: box ticked gives 0, box cleared gives 1.
    // One redraw after the loop serves both frames.
    for (cFrameCalage* f : {Zorv->CadS, Zorv->CadD})
        if (f && f->LayerCadre.hTab)
            f->LayerCadre.SetVisible(Zorv->Verrou ? 0 : 1);
    Zorv->Redraw();
}

void TFZorvTools::edDistChange() {
    if (!Zorv || initialising_)
        return;
    Zorv->DistOk = false;
    Zorv->Dist = edDist->Value();
    Zorv->DistOk = true;
    // A distance that gives no usable scale leaves the result in place, and says so.
    if (const QString echec = Zorv->Solution(); !echec.isEmpty())
        ::Info(echec);
    Zorv->Recadre();
    // The single distance and measure 1 are the same value seen twice. Validating measure 1 writes
    // edDist, which leads here and writes edMes1 back; the exchange ends there because that write
    // validates nothing.
    Zorv->DistR[0] = Zorv->Dist;
    // Writing edMes1 runs no handler of its own: only a confirmed value does.
    edMes[0]->SetValue(edDist->Value());
    CouleursBoutons();
}

// n counts from 1 while the arrays count from 0. The measure must be in DistR before CalculDist
// runs, since that is where it looks. In camera mode CalculDist returns edDist's value instead of
// the measure just validated.
void TFZorvTools::edMesValueValidate(int n) {
    if (!Zorv || n < 1 || n > 5)
        return;
    Zorv->DistR[n - 1] = edMes[n - 1]->Value();
    Zorv->Dist = CalculDist();
    if (n == 1)
        edDist->SetValue(edMes[0]->Value());  // runs edDistChange when the text changes
    // The buttons show at once which distances are entered (green) and which are not (red).
    CouleursBoutons();
    if (Zorv->AutoDraw)
        Zorv->Calcul();
}

// Unlike a plain validation, the field's button calculates whether or not automatic calculation is
// on.
void TFZorvTools::edMesExtraButtonClick(int n) {
    if (n < 1 || n > 5)
        return;
    if (Zorv)
        Zorv->DistR[n - 1] = edMes[n - 1]->Value();
    ActiveBouton();
    // n is already the index of the following row: after measure 2 the focus goes to index 2, the
    // third field, and after measure 5 it wraps to index 0.
    edMes[n % 5]->setFocus();
}

void TFZorvTools::bMesClick(int tag) { palette_zorv::SelectDistR(Zorv, tag); }

void TFZorvTools::bCalculClick() {
    if (Zorv)
        Zorv->Calcul();
}

// More than a getter: it resets and rewrites Dist, DistOk, iDist and nbDist in the document. In
// camera mode iDist stays -1 and nbDist stays 0, since no measured line is used.
double TFZorvTools::CalculDist() {
    if (!Zorv)
        return 0;
    Zorv->DistOk = false;
    Zorv->Dist = 0;
    Zorv->iDist = -1;
    Zorv->nbDist = 0;
    if (Zorv->ModeAxe != 0) {
        Zorv->Dist = edDist->Value();
        // The camera distance is the scale's distance: defined as soon as it is not zero (left undefined,
        // the scale would ignore it).
        Zorv->DistOk = Zorv->Dist != 0;
        return Zorv->Dist;
    }
    for (int i = 0; i < 5; ++i)
        if (Zorv->DistR[i] != 0)
            ++Zorv->nbDist;
    // The first non-zero measure wins, in row order. With 0, 2.5, 0, 4, 0 the count is 2, iDist
    // becomes 1 and Dist 2.5; zero means not entered.
    for (int i = 0; i < 5; ++i)
        if (Zorv->DistR[i] != 0) {
            Zorv->Dist = Zorv->DistR[i];
            Zorv->iDist = i;
            Zorv->DistOk = true;
            return Zorv->Dist;
        }
    // Nothing is entered: the buttons turn red and a calculation runs with DistOk false, even when
    // automatic calculation is off.
    ActiveBouton();
    return 0;
}

void TFZorvTools::CouleursBoutons() {
    for (int n = 0; n < 5; ++n) {
        // Without a document no distance counts as entered, so all the buttons turn red.
        const bool entered = Zorv && Zorv->DistR[n] != 0;
        CouleurTexte(bMes[n], entered ? QColor(0, 128, 0) : QColor(255, 0, 0));
    }
}

void TFZorvTools::ActiveBouton() {
    CouleursBoutons();
    if (Zorv)
        Zorv->Calcul();
}

void TFZorvTools::SelectBouton(HANDLE hEnt) {
    if (TagActif() != 5 || !hEnt)
        return;
    const int key = vzPropGetInt(hEnt, VZ_PROP_ENT_KEY);
    // Keys 30 to 34 give rows 0 to 4; for example key 32 is the third measure. An entity with a
    // key outside that range is ignored.
    const int i = key - 30;
    if (i < 0 || i > 4)
        return;
    // setChecked does not emit clicked, so bMesClick does not run and the selection is not sent
    // back to the drawing it came from.
    bMes[i]->setChecked(true);
    edMes[i]->setFocus();
}
