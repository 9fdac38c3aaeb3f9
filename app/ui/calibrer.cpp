/*
 * Runs the dialog that measures a camera's calibration coefficient on a photo and keeps a table of
 * such coefficients. Opening a photo lays it in an engine drawing with a measuring line; the
 * line's length, a typed real length and a typed distance give one coefficient, and the mean of
 * the kept measurements is saved as a named definition. Definitions holds the table, while the
 * grid is a filtered view whose rows carry indices into it, so edits are followed by RemplirTable.
 * The form also lends two hidden panels to Coefficient and Mode4Points, which put questions for
 * the rest of the program.
 */
#include "ui/calibrer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "rectify/photo_load.h"
#include "rectify/zorv.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/float_edit.h"
#include "ui/program_icon.h"
#include "ui/startup.h"
#include "ui/title_width.h"
#include "base/tools.h"

// The one instance of the dialog: CreeCalibrer sets it, and the destructor clears it, so that a
// new form can be made after an owner has destroyed the old one.
TFCalibrer* FCalibrer = nullptr;

namespace calibrer_detail {

// Kept as a static inside the function, so it is constructed at the first call and can be used
// even while other global objects are still being initialised.
TFCalibrer::ExecHandler& Handler() {
    static TFCalibrer::ExecHandler handler;
    return handler;
}

// One width and one title for each of the 11 columns of Table. ConstruitDefinitions reads both
// arrays with a fixed count of 11, so a column added or removed must be changed in all three
// places.
constexpr int kLargeursTable[] = {20, 200, 100, 120, 80, 65, 65, 75, 80, 110, 24};
const char16_t* const kTitresTable[] = {u"",        u"Nom",     u"Fabricant", u"Modèle", u"No Série", u"Largeur",
                                        u"Hauteur", u"Focale",  u"Foc 35mm",  u"Coefficient", u"D"};
const char16_t* const kTitresRes[] = {u"Réel", u"Dist", u"Coef", u"Ecart/Moy"};

// The text of a grid cell, empty when the cell has no item.
QString Texte(const QTableWidget* t, int r, int c) {
    const QTableWidgetItem* it = t->item(r, c);
    return it ? it->text() : QString();
}

// Writes a cell, making its item on first use. An item that exists keeps its flags, font and
// attached data; only the text changes. New items can be selected but not edited.
void PoseTexte(QTableWidget* t, int r, int c, const QString& s) {
    QTableWidgetItem* it = t->item(r, c);
    if (it == nullptr) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        t->setItem(r, c, it);
    }
    it->setText(s);
}

// Row 0 of a grid as its title row: grey, bold, not selectable.
void PoseTitres(QTableWidget* t, const char16_t* const* titres, int n) {
    QFont gras = t->font();
    gras.setBold(true);
    for (int c = 0; c < n; ++c) {
        auto* it = new QTableWidgetItem(QString::fromUtf16(titres[c]));
        it->setFlags(Qt::ItemIsEnabled);
        it->setFont(gras);
        it->setBackground(t->palette().button());
        // setItem deletes the item it replaces, so the titles can be set again on the same grid,
        // as Mode4Points does.
        t->setItem(0, c, it);
    }
}

QTableWidget* NouvelleGrille(QWidget* parent, const char* nom, int colonnes) {
    // Two rows from the start: the title row 0 and one blank row. The code below counts on both,
    // the data beginning at row 1 and a blank row closing the grid.
    auto* t = new QTableWidget(2, colonnes, parent);
    t->setObjectName(QString::fromLatin1(nom));
    t->horizontalHeader()->hide();
    // A style's own minimum may be larger than the narrow columns of 20 and 24 pixels, which would
    // then be widened.
    t->horizontalHeader()->setMinimumSectionSize(16);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(22);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return t;
}

// The camera table of the user's general folder; empty while that folder is not known.
QString FichierModeles() {
    return MesDoc.isEmpty() ? QString() : MesDoc + u'/' + QString::fromUtf16(calibrer::kNomFichier);
}

// The floating-point editor of the four-point grid: a number with '.' as the point.
class EditeurReel : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Every part of the pattern is optional, so unfinished texts such as "-" or "1e" can leave the
    // editor, while a comma cannot be typed. Whether the text is a number is decided later, by
    // Lit4Points.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QLineEdit(parent);
        e->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*([eE][-+]?[0-9]*)?")), e));
        return e;
    }
};

QLabel* Etiquette(QWidget* parent, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    return l;
}

}  // namespace calibrer_detail

using namespace calibrer_detail;

// Installs a replacement for showing the boxes and returns the one before it, so that the caller
// can put it back. An empty handler brings back the normal display.
TFCalibrer::ExecHandler TFCalibrer::SetExecHandler(ExecHandler handler) {
    ExecHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

// Shows a box and gives its modal result. The handler is asked first, so it can answer even where
// CannotAsk would count the box as cancelled.
int TFCalibrer::Exec(QDialog& dialog) {
    if (Handler())
        return Handler()(dialog);
    // Where nobody can answer (offscreen), the dialog counts as cancelled.
    if (CannotAsk(dialog.windowTitle()))
        return QDialog::Rejected;
    return dialog.exec();
}

// Builds the controls from top to bottom and the drawing view last, because the view needs Panel3
// as its host. Events may reach the filter before that, which is why it tests Cad.
TFCalibrer::TFCalibrer(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FCalibrer"));
    setWindowTitle(QStringLiteral("Calibration de l'appareil Photo"));
    setWindowIcon(IconeProgramme());
    setSizeGripEnabled(true);
    resize(1200, 800);

    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(4, 4, 4, 0);
    racine->setSpacing(4);

    // Top bar: the photo and its metadata.
    auto* barre = new QHBoxLayout;
    Ouvrir = new QPushButton(QStringLiteral("Ouvrir"), this);
    Ouvrir->setObjectName(QStringLiteral("Ouvrir"));
    Ouvrir->setToolTip(QStringLiteral("Charger une image de calibration"));
    Ouvrir->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    InfoImage = new QComboBox(this);
    InfoImage->setObjectName(QStringLiteral("InfoImage"));
    InfoImage->setEditable(true);
    // Editable but with a read-only line: setEditText can then show a text that is not in the
    // list, and the user still cannot type in it.
    InfoImage->lineEdit()->setReadOnly(true);
    InfoImage->setEditText(QStringLiteral("Infos sur l'Image"));
    InfoImage->setToolTip(QStringLiteral("Information sur la prise de vue"));
    InfoImage->setMinimumWidth(320);
    InfoImage->installEventFilter(this);
    barre->addWidget(Ouvrir);
    barre->addWidget(InfoImage);
    barre->addStretch(1);
    racine->addLayout(barre);

    auto* corps = new QHBoxLayout;
    corps->setSpacing(6);
    auto* gauche = new QWidget(this);
    gauche->setObjectName(QStringLiteral("Panel1"));
    gauche->setFixedWidth(350);
    ConstruitMesure(gauche);
    corps->addWidget(gauche);

    auto* droite = new QVBoxLayout;
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    ConstruitDefinitions(Panel4);
    droite->addWidget(Panel4);
    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setMinimumSize(200, 150);
    Panel3->installEventFilter(this);
    droite->addWidget(Panel3, 1);
    corps->addLayout(droite, 1);
    racine->addLayout(corps, 1);

    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);
    racine->addWidget(stBar);

    ConstruitCaches();

    Cad = std::make_unique<cCad>(Panel3, 259);
    // The form starts with the grid collapsed.
    Panel4->setFixedHeight(350);
    // The height of 350 just set is above 150, so this call folds the panel to 150 and gives the
    // button its arrow and hint.
    Bascule();
}

TFCalibrer::~TFCalibrer() {
    if (FCalibrer == this)
        FCalibrer = nullptr;
    // The handle is taken while Cad still exists, since it cannot be asked after reset(). The
    // drawing itself is deleted last, once the view on it is gone.
    const HANDLE drawing = Cad ? Cad->GethDrw() : nullptr;
    Cad.reset();
    if (drawing != nullptr)
        vzDeleteDrawing(drawing);
}

void TFCalibrer::ConstruitMesure(QWidget* panel) {
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(3);

    auto ligne = [&](const QString& titre, QWidget* w) {
        l->addWidget(Etiquette(panel, titre));
        l->addWidget(w);
    };

    eDReel = new TFloatEdit(4, panel);
    eDReel->setObjectName(QStringLiteral("eDReel"));
    QFont grand = eDReel->font();
    grand.setBold(true);
    grand.setPointSize(14);
    eDReel->setFont(grand);
    eDReel->installEventFilter(this);
    ligne(QStringLiteral("Distance réelle sur le plan"), eDReel);

    eDDist = new TFloatEdit(4, panel);
    eDDist->setObjectName(QStringLiteral("eDDist"));
    ligne(QStringLiteral("Distance à l'image"), eDDist);

    eDPixel = new QLineEdit(QStringLiteral("0.0000"), panel);
    eDPixel->setObjectName(QStringLiteral("eDPixel"));
    eDPixel->setReadOnly(true);
    eDPixel->setToolTip(QStringLiteral("Distance en pixel de la ligne "));
    ligne(QStringLiteral("Distance en pixel"), eDPixel);

    eCoef = new QLineEdit(panel);
    eCoef->setObjectName(QStringLiteral("eCoef"));
    eCoef->setReadOnly(true);
    eCoef->setToolTip(QStringLiteral("Coefficient calculé avec les données saisies"));
    ligne(QStringLiteral("Coefficient"), eCoef);

    bAjoute = new QPushButton(QStringLiteral("Ajoute"), panel);
    bAjoute->setObjectName(QStringLiteral("bAjoute"));
    bAjoute->setToolTip(QStringLiteral("Ajoute la mesure à la table"));
    // Enabled by CalculCoef alone at first, when the two typed distances and the line give a
    // usable measurement.
    bAjoute->setEnabled(false);
    l->addWidget(bAjoute);

    TableRes = NouvelleGrille(panel, "TableRes", 4);
    TableRes->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < 4; ++c)
        TableRes->setColumnWidth(c, c == 2 ? 135 : (c == 3 ? 85 : 50));
    PoseTitres(TableRes, kTitresRes, 4);
    l->addWidget(TableRes, 1);

    lMoyenne = new QLabel(QStringLiteral("Moyenne"), panel);
    lMoyenne->setObjectName(QStringLiteral("lMoyenne"));
    lMoyenne->setToolTip(QStringLiteral("Moyenne des coefficients calculés"));
    l->addWidget(lMoyenne);

    Button2 = new QPushButton(QStringLiteral("Supprime"), panel);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setToolTip(QStringLiteral("Supprime la ligne sélectionnée de la table"));
    bSauve = new QPushButton(QStringLiteral("Enregistre la définition"), panel);
    bSauve->setObjectName(QStringLiteral("bSauve"));
    bSauve->setToolTip(QStringLiteral("Ajoute la définition en cours à la liste"));
    // Stays off until bAjouteClick has put a measurement in TableRes, because a definition stores
    // the mean of that grid.
    bSauve->setEnabled(false);
    l->addWidget(Button2);
    l->addWidget(bSauve);
    l->addSpacing(12);

    auto* boutons = new QHBoxLayout;
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), panel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Valide et enregistre la table des définitions"));
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), panel);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Annule les modifications après vérification"));
    boutons->addWidget(BitBtn2);
    boutons->addWidget(BitBtn1);
    l->addLayout(boutons);

    // CalculCoef reads both edits and writes eCoef and bAjoute, so the callbacks are set only
    // after all four controls have been made.
    eDReel->OnChange = [this] { CalculCoef(); };
    eDDist->OnChange = [this] { CalculCoef(); };
    eDDist->OnValide = [this] { focusNextChild(); };
    connect(bAjoute, &QPushButton::clicked, this, [this] { bAjouteClick(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(bSauve, &QPushButton::clicked, this, [this] { bSauveClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(Ouvrir, &QPushButton::clicked, this, [this] { OuvrirClick(); });
}

void TFCalibrer::ConstruitDefinitions(QWidget* panel) {
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto* haut = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Liste des définitions existantes"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont gras = Label1->font();
    gras.setBold(true);
    Label1->setFont(gras);
    Button4 = new QToolButton(panel);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setAutoRaise(true);
    ckTout = new QCheckBox(QStringLiteral("Toutes les définitions"), panel);
    ckTout->setObjectName(QStringLiteral("ckTout"));
    Button5 = new QPushButton(QStringLiteral("Scan"), panel);
    Button5->setObjectName(QStringLiteral("Button5"));
    haut->addWidget(Label1);
    haut->addWidget(Button4);
    haut->addSpacing(20);
    haut->addWidget(ckTout);
    haut->addStretch(1);
    haut->addWidget(Button5);
    l->addLayout(haut);

    Table = NouvelleGrille(panel, "Table", 11);
    // In this mode each click switches one row on or off, which is how several rows are gathered
    // for merging or deleting.
    Table->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int c = 0; c < 11; ++c)
        Table->setColumnWidth(c, kLargeursTable[c]);
    PoseTitres(Table, kTitresTable, 11);
    Table->installEventFilter(this);
    Table->setContextMenuPolicy(Qt::CustomContextMenu);
    l->addWidget(Table, 1);

    pmTable = new QMenu(Table);
    pmTable->setObjectName(QStringLiteral("pmTable"));
    Supprimeladfinition1 = pmTable->addAction(QStringLiteral("Supprime la définition"));
    Supprimeladfinition1->setObjectName(QStringLiteral("Supprimeladfinition1"));
    Enregistrelesdfinitions1 = pmTable->addAction(QStringLiteral("Enregistre les définitions"));
    Enregistrelesdfinitions1->setObjectName(QStringLiteral("Enregistrelesdfinitions1"));
    popFusion = pmTable->addAction(QStringLiteral("Fusionner les définitions"));
    popFusion->setObjectName(QStringLiteral("popFusion"));

    connect(Button4, &QToolButton::clicked, this, [this] { Bascule(); });
    // clicked is sent for the user's action and not for setChecked. FormActivate and OuvrirImage,
    // which set the box from code, therefore call RemplirTable themselves.
    connect(ckTout, &QCheckBox::clicked, this, [this] { RemplirTable(); });
    connect(Supprimeladfinition1, &QAction::triggered, this, [this] { Supprimeladfinition1Click(); });
    connect(Enregistrelesdfinitions1, &QAction::triggered, this, [this] { Enregistrelesdfinitions1Click(); });
    connect(popFusion, &QAction::triggered, this, [this] { popFusionClick(); });
    // The menu belongs to the data rows only.
    connect(Table, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The position is relative to the viewport. rowAt gives 0 on the title row and -1 below
        // the last row, and the test for 1 or more leaves out both.
        const int row = Table->rowAt(pos.y());
        if (row >= 1)
            pmTable->popup(Table->viewport()->mapToGlobal(pos));
    });
}

// Makes the two panels that are normally hidden. Coefficient and Mode4Points each hand theirs to a
// TFDiagStandard for the time of a question and hide it again afterwards.
void TFCalibrer::ConstruitCaches() {
    panCoef = new QWidget(this);
    panCoef->setObjectName(QStringLiteral("panCoef"));
    auto* l = new QVBoxLayout(panCoef);
    for (const char16_t* t : {u"Plusieurs définitions de calibration correspondent ", u"aux données de la photo.",
                              u"Sélectionnez l'appareil photo utilisé ou",
                              u"<Aucun> pour utiliser le coefficient par défaut"})
        l->addWidget(new QLabel(QString::fromUtf16(t), panCoef));
    cbCoef = new QComboBox(panCoef);
    cbCoef->setObjectName(QStringLiteral("cbCoef"));
    // The user may type here as well as choose, so Coefficient has to check the text against the
    // items.
    cbCoef->setEditable(true);
    cbCoef->setMinimumWidth(300);
    l->addWidget(cbCoef);
    panCoef->hide();

    pan4Points = new QWidget(this);
    pan4Points->setObjectName(QStringLiteral("pan4Points"));
    auto* l4 = new QVBoxLayout(pan4Points);
    l4->addWidget(new QLabel(QStringLiteral("Indiquez les coordonnées résultat des 4 points de l'image redressée"),
                             pan4Points));
    // The title row and four points; the columns are the number, the two image coordinates and the
    // two real ones.
    Table4P = new QTableWidget(5, 5, pan4Points);
    Table4P->setObjectName(QStringLiteral("Table4P"));
    Table4P->horizontalHeader()->hide();
    Table4P->horizontalHeader()->setMinimumSectionSize(16);
    Table4P->verticalHeader()->hide();
    const int largeurs[] = {32, 80, 80, 94, 94};  // the first wide enough for its title "No"
    const char16_t* titres[] = {u"", u"x Image", u"y Image", u"X Reel", u"Y Reel"};
    for (int c = 0; c < 5; ++c)
        Table4P->setColumnWidth(c, largeurs[c]);
    PoseTitres(Table4P, titres, 5);
    // The grid does not take ownership of a delegate: it is freed because the grid is also its
    // parent.
    Table4P->setItemDelegate(new EditeurReel(Table4P));
    // Opens an editor at the least action on a cell, but only where the item is flagged editable,
    // which Mode4Points does for the last two columns.
    Table4P->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Table4P->setFixedSize(32 + 80 + 80 + 94 + 94 + 4, 5 * 30 + 4);
    l4->addWidget(Table4P);
    pan4Points->hide();
}

// The panel's maximum height is the only record of its state, as setFixedHeight sets both limits.
// From 350 it folds to 150 with a down arrow; 150 is not above 150, so the next call unfolds it to
// 350.
void TFCalibrer::Bascule() {
    const bool replie = Panel4->maximumHeight() > 150;
    Panel4->setFixedHeight(replie ? 150 : 350);
    Button4->setArrowType(replie ? Qt::DownArrow : Qt::UpArrow);
    Button4->setToolTip(replie ? QStringLiteral("Agrandir la liste") : QStringLiteral("Réduire la liste"));
}

// Prepares the form at each showing by the program. A spontaneous event comes from the window
// system, for example when a minimised window is restored, and must not throw away the work in
// progress.
void TFCalibrer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Each showing: a new empty drawing and the table read again. The table is read here rather than on
    // every activation, so that the answers to the dialog's own questions never find it reloaded.
    if (Cad) {
        Cad->New(QString());
        Cad->Resize();
    }
    // These handles belonged to the drawing just replaced. They are cleared before FormActivate,
    // because filling the table already asks ModeleEnCours about Image, and a null hTab there
    // means no photo.
    Image.hTab = nullptr;
    Raster.hEnt = nullptr;
    Ligne.hEnt = nullptr;
    setWindowTitle(QStringLiteral("Calibration"));
    FormActivate();
}

// Watches Panel3, eDReel, InfoImage and Table for the form. Only the Delete key is swallowed; the
// other events go on to their control after the extra work.
bool TFCalibrer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel3 && event->type() == QEvent::Resize && Cad)
        Cad->Resize();
    else if (watched == eDReel && event->type() == QEvent::Enter)
        SelectLigne();
    else if (watched == InfoImage && event->type() == QEvent::Enter) {
        if (Image.hTab != nullptr) {
            QStringList lignes;
            Image.InfoReduite(lignes);
            // Emptied first, or each pass of the mouse would add the same lines again.
            InfoImage->clear();
            InfoImage->addItems(lignes);
        } else {
            InfoImage->setEditText(QStringLiteral("Pas d'image chargée"));
        }
    } else if (watched == InfoImage && event->type() == QEvent::Leave) {
        InfoImage->setEditText(QStringLiteral("Info sur l'image"));
    } else if (watched == Table && event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // The key acts on the current row, not on the selection. The title row, the blank row and
        // -1 for no current row are turned away by LigneDeRangee, without a question.
        TableAutoDeleteRow(Table->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- the table ------------------------------------------------------------------------------------------

void TFCalibrer::FormActivate() {
    // Shows the whole table at first. With no photo there is no camera to filter by, so merging is
    // off until OuvrirImage enables it.
    ckTout->setChecked(true);
    popFusion->setEnabled(false);
    TableRes->setRowCount(2);  // the title row and the row below it, whose texts stay
    Definitions.Charge(FichierModeles());
    // Reset after loading, so that BitBtn1Click asks about changes made since this showing only.
    Definitions.Modifie = 0;
    RemplirTable();
}

// Rebuilds the grid from Definitions, filtered by the current photo's key unless ckTout is ticked.
// The rows and the selection are thrown away, so row numbers or selected rows read before the call
// are no longer valid.
void TFCalibrer::RemplirTable() {
    Table->clearSelection();
    Table->setRowCount(1);
    const QList<int> lignes = Definitions.LignesAffichees(ckTout->isChecked(), ModeleEnCours(nullptr));
    // One row for the title and one blank row at the end: three definitions give five rows, with
    // the data in rows 1 to 3.
    Table->setRowCount(static_cast<int>(lignes.size()) + 2);
    int r = 1;
    for (int i : lignes) {
        PoseTexte(Table, r, 0, QString());
        // The index in Definitions travels with the row, since a filtered grid shows, say,
        // definition 7 in row 1. LigneDeRangee reads it back.
        Table->item(r, 0)->setData(Qt::UserRole, i);
        // Grid column c shows cell c + 1 of the definition, so columns 1 to 9 take cells 2 to 10.
        // Column 10 gets no item here.
        for (int c = 1; c <= 9; ++c)
            PoseTexte(Table, r, c, Definitions.Cellule(i, c + 1));
        ++r;
    }
}

// Joins a grid row into one text: a first field holding a space, then columns 1 to 10, each closed
// by "|". A cell without an item gives an empty field, so there are 11 separators before any that
// the cells contain.
QString TFCalibrer::RemplirLigne(int Row) const {
    QString s = QStringLiteral(" |");
    for (int c = 1; c <= 10; ++c)
        s += Texte(Table, Row, c) + u'|';
    return s;
}

// Turns a grid row into an index in Definitions, or -1 for the title row, a row outside the grid
// and the blank last row, which has no item in column 0.
int TFCalibrer::LigneDeRangee(int Row) const {
    if (Row < 1 || Row >= Table->rowCount())
        return -1;
    const QTableWidgetItem* it = Table->item(Row, 0);
    if (it == nullptr || !it->data(Qt::UserRole).isValid())
        return -1;
    return it->data(Qt::UserRole).toInt();
}

// Returns indices in Definitions, not grid rows. The selection model promises no row order, so the
// rows are sorted first, and rows without a definition are dropped.
QList<int> TFCalibrer::LignesSelectionnees() const {
    QList<int> rows;
    for (const QModelIndex& ix : Table->selectionModel()->selectedRows())
        rows << ix.row();
    std::sort(rows.begin(), rows.end());
    QList<int> lignes;
    for (int r : rows) {
        const int i = LigneDeRangee(r);
        if (i >= 0)
            lignes << i;
    }
    return lignes;
}

bool TFCalibrer::ChercheModele(int i, const QString& Cle) const {
    // An empty key stands for the photo now open. The cast only gets past the missing const: with
    // a null handle ModeleEnCours changes nothing in the form.
    const QString cle = Cle.isEmpty() ? const_cast<TFCalibrer*>(this)->ModeleEnCours(nullptr) : Cle;
    return Definitions.ChercheModele(i, cle);
}

// Builds the key by which a photo is matched to definitions, from its maker, model, serial number,
// size and focal lengths. A null handle means the form's own photo; another handle also adds its
// information lines to InfoImage. Saving, filtering and searching all use this key, so it must be
// formed in this one place.
QString TFCalibrer::ModeleEnCours(HANDLE hImage) {
    cImage photo = hImage == nullptr ? Image : cImage(hImage);
    if (hImage != nullptr) {
        QStringList lignes;
        photo.InfoReduite(lignes);
        InfoImage->addItems(lignes);
    }
    // Without an image record the size is given as 0 and the record is not asked for it.
    const bool avecImage = photo.hTab != nullptr;
    return calibrer::CleCamera(photo.Fabricant, photo.Modele, photo.NoSerie, avecImage ? photo.GetWPix() : 0,
                               avecImage ? photo.GetHPix() : 0, photo.Focale, photo.Focale35);
}

// Leaves the index found in IndexNom, which bSauveClick uses to remove the definition of the same
// name; a negative value means the name is free.
int TFCalibrer::ChercheNom(const QString& Nom) {
    IndexNom = Definitions.ChercheNom(Nom);
    return IndexNom;
}

// Writes the table and reports a failure by a message and by the result. The grid is filled again
// in either case, which also clears its selection.
bool TFCalibrer::Sauve() {
    const bool ok = Definitions.Sauve();
    if (!ok)
        Info(QStringLiteral("Enregistrement impossible du fichier ") + Definitions.Fichier);
    RemplirTable();
    return ok;
}

void TFCalibrer::OuvrirClick() {
    OpenFileRequest request;
    request.title = QStringLiteral("Chargement d'une Image");
    request.filter = QStringLiteral(
        "Tous (*.jpg;*.jpeg;;*.bmp;*.tif;*.tiff;)|*.jpg;*.jpeg;;*.bmp;*.tif;*.tiff;|Fichier image JPEG "
        "(*.jpg)|*.jpg|Fichier image JPEG (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|Images TIFF (*.tif)|*.tif|"
        "Images TIFF (*.tiff)|*.tiff");
    request.filterIndex = 2;
    const QString fic = QrnOpenFile(this, request);
    if (!fic.isEmpty())
        OuvrirImage(fic);
    if (Cad)
        Cad->Regen(nullptr);
}

// Replaces the photo shown and returns 1, or 0 when there is none to work on. The order matters:
// the path is checked before anything is lost, then the measurements go, then the drawing is
// renewed, and only then are layers, image and line added to it.
int TFCalibrer::OuvrirImage(const QString& Fic) {
    // A path the engine's image record cannot keep is refused with its reason, and the photo shown stays.
    if (const QString refus = CheminTropLong(Fic); !refus.isEmpty()) {
        Info(refus);
        return 0;
    }
    eDReel->setText(QStringLiteral("0.000"));
    eDDist->setText(QStringLiteral("0.000"));
    VideMesures();
    // The measurements went with the previous photo: a definition saved now would get a mean of 0.
    bSauve->setEnabled(false);
    if (!Cad || Cad->GethDrw() == nullptr)
        return 0;
    Cad->New(QString());
    Image.hTab = nullptr;
    Raster.hEnt = nullptr;
    Ligne.hEnt = nullptr;
    // Read after New, so that the layers and the image go into the drawing now in use.
    const HANDLE drw = Cad->GethDrw();
    LayerImage.Add(drw, QStringLiteral("IMAGE"), QStringLiteral("7"), nullptr, 0);
    LayerImage.SetLocked(1);
    LayerImage.SetOsnap(0);
    LayerLigne.Add(drw, QStringLiteral("Ligne"), QStringLiteral("2"), nullptr, 0);

    Image.Add(drw, QStringLiteral("IMAGE"), Fic);
    const int w = Image.hTab != nullptr ? Image.GetWPix() : 0;
    const int h = Image.hTab != nullptr ? Image.GetHPix() : 0;
    // Both a missing record and a record with no size count as unreadable. In the second case the
    // record is in the drawing and has to be removed from it.
    if (Image.hTab == nullptr || w <= 0 || h <= 0) {
        // A file the engine cannot read leaves no record behind, and the dialog without a photo.
        if (Image.hTab != nullptr)
            vzDrwDeleteObject(drw, Image.hTab);
        Image.hTab = nullptr;
        Info(QStringLiteral("Chargement de l'image '") + Fic + QStringLiteral("' impossible"));
        RemplirTable();
        return 0;
    }
    const HANDLE model = Cad->GethModele();
    // Centres the photo on the origin at one drawing unit per pixel: 4000 x 3000 is placed at
    // (-2000, -1500). The length of the line is therefore directly a distance in pixels.
    Raster.Add(model, Image.hTab, -(w / 2), -(h / 2), w, h, 1);
    Raster.SetLayer(LayerImage.hTab);
    Cad->Regen(nullptr);
    Cad->ZoomAll();

    Ligne.Add(model, 0, 0, 1);
    // The line starts as the middle half of the width: on a photo 4000 pixels wide it runs from
    // -1000 to 1000 and measures 2000.
    Ligne.AddVertex(nullptr, -(w / 4), 0, 0);
    Ligne.AddVertex(nullptr, w / 4, 0, 0);
    Ligne.End();
    Ligne.SetLayer(LayerLigne.hTab);
    Ligne.SetColorRGB(0x00FFFF);  // yellow: red 255, green 255, blue 0
    Ligne.SetFColor(0x00FFFF);
    Ligne.SetWidth(3.0);

    setWindowTitle(QStringLiteral("Calibration : ") + QrnFicReduit(Fic));
    QStringList lignes;
    Image.InfoReduite(lignes);
    InfoImage->addItems(lignes);
    // From here the table is limited to the definitions that suit this photo, which is also the
    // condition popFusionClick sets for merging.
    ckTout->setChecked(false);
    popFusion->setEnabled(true);
    RemplirTable();
    eDPixel->setText(FormatNombre(QStringLiteral("0.0000"), LongueurLigne()));
    SelectLigne();
    return 1;
}

// Does nothing without a window or a line, so the event filter can call it each time the mouse
// enters eDReel, even when no photo is open.
void TFCalibrer::SelectLigne() {
    if (!Cad || Cad->GethWin() == nullptr || Ligne.hEnt == nullptr)
        return;
    vzWndSetFocus(Cad->GethWin());
    const HANDLE model = Cad->GethModele();
    vzBlockSelectEnt(model, nullptr, 0);
    vzBlockSelectEnt(model, Ligne.hEnt, 1);
}

// Asks for a name and stores the mean of the measurements under it, with the key of the current
// photo. The loop ends with a free name, an agreed replacement or a cancel. The name proposed is
// made of maker and model: "Maker " and "x1" give "MAKER_X1".
void TFCalibrer::bSauveClick() {
    const QString proposition = Image.Fabricant.trimmed().toUpper() + u'_' + Image.Modele.trimmed().toUpper();
    vzPropPutStr(nullptr, vzapi::VZ_PROP_G_INPUTTEXT, VzText(proposition));
    for (;;) {
        QInputDialog inpNom(this);
        inpNom.setObjectName(QStringLiteral("inpNom"));
        inpNom.setWindowTitle(QStringLiteral("Nom de la définition"));
        inpNom.setLabelText(QStringLiteral("Nom de la définition"));
        inpNom.setOkButtonText(QStringLiteral("OK"));
        inpNom.setCancelButtonText(QStringLiteral("Annuler"));
        // The box is made anew on every round, so after a refused name it opens on the proposal
        // again and not on what was typed.
        inpNom.setTextValue(proposition);
        // Wide enough for its whole title: the toolkit's box lets its layout set its least size, which
        // then leaves one of the box's own in place.
        if (QLayout* cadre = inpNom.layout())
            cadre->setSizeConstraint(QLayout::SetDefaultConstraint);
        inpNom.setMinimumWidth(LargeurTitre(inpNom, inpNom.windowTitle()));
        if (Exec(inpNom) != QDialog::Accepted) {
            RemplirTable();
            return;
        }
        NomDefinition = inpNom.textValue();
        // A definition without a name would never be shown in the grid: the name is asked again.
        if (NomDefinition.trimmed().isEmpty())
            continue;
        if (ChercheNom(NomDefinition) < 0)
            break;
        if (OuiNon(QStringLiteral("Cette définition est déjà dans la liste\nOn remplace ?")) == 1) {
            // IndexNom was set by the ChercheNom call just above. The old entry is removed before
            // the new one is added, so the name does not appear twice.
            Definitions.Supprime({IndexNom});
            break;
        }
    }
    Definitions.Ajoute(NomDefinition, ModeleEnCours(nullptr), Moyenne());
    RemplirTable();
}

void TFCalibrer::Enregistrelesdfinitions1Click() { Sauve(); }

void TFCalibrer::BitBtn2Click() {
    // The dialog stays open when the table could not be written, so that nothing is lost unseen.
    if (Sauve())
        accept();
}

// Refusing to abandon the changes saves them. The dialog then closes as rejected either way, so
// its result does not tell whether the table was written.
void TFCalibrer::BitBtn1Click() {
    if (Definitions.Modifie != 0 && OuiNon(QStringLiteral("On abandonne les modifications ?")) != 1)
        Sauve();
    done(QDialog::Rejected);
}

// The Escape key and the window's close button arrive here in Qt, and so get the same question as
// the Annuler button. BitBtn1Click must finish with done(): a call to reject() there would come
// back here without end.
void TFCalibrer::reject() { BitBtn1Click(); }

// Merges the selected definitions after showing the mean coefficient. The state of ckTout is
// tested again because the user can tick it after a photo has enabled the menu entry.
void TFCalibrer::popFusionClick() {
    if (ckTout->isChecked())
        return;
    const QList<int> lignes = LignesSelectionnees();
    if (lignes.size() < 2) {
        Info(QStringLiteral("Il faut au moins sélectionner 2 lignes\ncliquez sur la ligne pour Sélect/Désélect"));
        return;
    }
    const double moyenne = Definitions.MoyenneCoef(lignes);
    if (OuiNon(QStringLiteral("Le coefficient moyen est de ") + FloatToStrGeneral(moyenne) +
               QStringLiteral("\nOn fusionne les ") + QString::number(lignes.size()) +
               QStringLiteral(" définitions")) != 1)
        return;
    Definitions.Fusionne(lignes);
    RemplirTable();
}

void TFCalibrer::Supprimeladfinition1Click() {
    const QList<int> lignes = LignesSelectionnees();
    if (lignes.isEmpty()) {
        Info(QStringLiteral("Aucune ligne sélectionnée !"));
        return;
    }
    const QString question = lignes.size() == 1
                                 ? QStringLiteral("On supprime Cette définition ?")
                                 : QStringLiteral("On supprime les ") + QString::number(lignes.size()) +
                                       QStringLiteral(" définitions sélectionnées ?");
    if (OuiNon(question) != 1)
        return;
    // The whole list goes in one call: the indices were read from the grid as it stood before the
    // removal, and RemplirTable renews them afterwards.
    Definitions.Supprime(lignes);
    RemplirTable();
}

void TFCalibrer::TableAutoDeleteRow(int Row) {
    const int i = LigneDeRangee(Row);
    if (i < 0)
        return;
    if (OuiNon(QStringLiteral("On supprime cette définition ?")) != 1)
        return;
    Definitions.Supprime({i});
    RemplirTable();
}

// ---- measuring ------------------------------------------------------------------------------------------

void TFCalibrer::VideMesures() {
    // setRowCount keeps the first two rows with their items, so the texts of row 1 must be emptied
    // separately; the later rows vanish with their measurements.
    for (int c = 0; c < 4; ++c)
        PoseTexte(TableRes, 1, c, QString());
    TableRes->setRowCount(2);
}

// In pixels, because the photo is inserted at one unit per pixel; 0 while there is no line.
double TFCalibrer::LongueurLigne() {
    return Ligne.hEnt != nullptr ? Ligne.GetLongueur() : 0.0;
}

// Recalculates from the typed texts and the line, both when a distance is edited and when the line
// changes. A text that is not a number counts as 0. The result sets the Ajoute button and the text
// that bAjouteClick later copies, so the grid receives what was displayed.
double TFCalibrer::CalculCoef() {
    const calibrer::MesureCoef m =
        calibrer::CalculCoef(StrToDouble(eDReel->text().trimmed(), 0.0), LongueurLigne(),
                             StrToDouble(eDDist->text().trimmed(), 0.0));
    bAjoute->setEnabled(m.Ok);
    eCoef->setText(m.Texte);
    return m.Coef;
}

void TFCalibrer::bAjouteClick() {
    if (StrToDouble(eCoef->text().trimmed(), 0.0) == 0.0) {
        Info(QStringLiteral("Coefficient NUL, Ajout impossible"));
        return;
    }
    // The last row is the blank one. With two rows the measurement goes into row 1 and the grid
    // grows to three, leaving row 2 blank for the next.
    const int r = TableRes->rowCount() - 1;
    PoseTexte(TableRes, r, 0, eDReel->text());
    PoseTexte(TableRes, r, 1, eDDist->text());
    PoseTexte(TableRes, r, 2, eCoef->text());
    TableRes->setRowCount(r + 2);
    // Called once the row is filled, since Moyenne reads the grid; it also renews the deviation of
    // each earlier row.
    lMoyenne->setText(QStringLiteral("Moyenne : ") + FormatNombre(QStringLiteral("0.00000"), Moyenne()));
    bAjoute->setEnabled(true);
    bSauve->setEnabled(true);
}

// Averages the coefficients in the grid and, as a side effect, writes each row's deviation into
// column 3. Rows with an empty first cell are skipped; rows and coefs are filled together, so that
// the same position in both means the same measurement.
double TFCalibrer::Moyenne() {
    QList<int> rows;
    QStringList coefs;
    for (int r = 1; r < TableRes->rowCount(); ++r) {
        if (Texte(TableRes, r, 0).isEmpty())
            continue;
        rows << r;
        coefs << Texte(TableRes, r, 2);
    }
    const double moyenne = calibrer::MoyenneCoefs(coefs);
    // The deviation is the mean minus the coefficient: with 1.2 and 1.4 and a mean of 1.3, the
    // cells show 0.100 and -0.100.
    for (int k = 0; k < rows.size(); ++k)
        PoseTexte(TableRes, rows[k], 3,
                  FormatNombre(QStringLiteral("0.000"), moyenne - StrToDouble(coefs[k].trimmed(), 0.0)));
    return moyenne;
}

void TFCalibrer::Button2Click() {
    const int r = TableRes->currentRow();
    // Being 1 or more leaves out the title row and the -1 given when no row is current.
    if (r >= 1 && OuiNon(QStringLiteral("On Supprime la ligne en cours ?")) == 1)
        QrnGridSupprimeRow(TableRes, r);
    // Measurements fill the grid from row 1 down, so an empty first cell there means that none is
    // left to save.
    bSauve->setEnabled(!Texte(TableRes, 1, 0).isEmpty());
}

// To be called when something changed in an engine window. Other windows are ignored, and a null
// handle is turned away first, so it cannot match a view that has no window.
void TFCalibrer::CalibrationModifiee(HANDLE hWin) {
    if (!Cad || hWin == nullptr || hWin != Cad->GethWin())
        return;
    eDPixel->setText(FormatNombre(QStringLiteral("0.0000"), LongueurLigne()));
    CalculCoef();
}

// ---- four-point input ------------------------------------------------------------------------------------

void TFCalibrer::Mode4Points(cZorv& z) {
    const char16_t* titres[] = {u"No", u"X pix", u"Y pix", u"X reel", u"Y reel"};
    PoseTitres(Table4P, titres, 5);
    for (int j = 0; j < 4; ++j) {
        const double x = z.CadS != nullptr ? z.CadS->Cadre.GetX(j) : 0.0;
        const double y = z.CadS != nullptr ? z.CadS->Cadre.GetY(j) : 0.0;
        const QString textes[5] = {QString::number(j), FormatNombre(z.FormatDist, x), FormatNombre(z.FormatDist, y),
                                   FormatNombre(z.FormatDist, z.P4P[j].x), FormatNombre(z.FormatDist, z.P4P[j].y)};
        for (int c = 0; c < 5; ++c) {
            auto* it = new QTableWidgetItem(textes[c]);
            // The first three columns are fixed; the real coordinates are typed.
            it->setFlags(c < 3 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            if (c < 3)
                it->setBackground(Table4P->palette().button());
            Table4P->setItem(j + 1, c, it);
        }
    }
    // The points the box opens on: cancelled, the box leaves them; accepted as they are, the calibration
    // they give stands already and nothing is calculated (the rectified drawing is left unchanged).
    gPoint avant[4];
    std::copy(std::begin(z.P4P), std::end(z.P4P), std::begin(avant));
    for (;;) {
        int resultat = 0;
        {
            // The inner braces destroy the box before its panel is hidden and before an error
            // message or another round follows.
            TFDiagStandard saisie(z.Parent, pan4Points, QStringLiteral("Saisie des 4 points de calage"));
            resultat = Exec(saisie);
            Table4P->setCurrentItem(nullptr);  // an editor still open gives its text to the grid
        }
        pan4Points->hide();
        if (resultat != QDialog::Accepted) {
            // Needed after a refused round as well, when Lit4Points may already have changed some
            // of the points.
            std::copy(std::begin(avant), std::end(avant), std::begin(z.P4P));
            break;
        }
        // A cell left as it was shown keeps its point's own value, not the value rounded for showing:
        // the box accepted as it stands changes nothing.
        QString cellules[4][2];
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 2; ++k) {
                const QString texte = Texte(Table4P, j + 1, 3 + k).trimmed();
                const double valeur = k == 0 ? z.P4P[j].x : z.P4P[j].y;
                // With three decimals, a point at 12.34567 is shown as 12.346. If the cell still
                // reads 12.346, the full 12.34567 is passed on; if 12.5 was typed, that text is.
                cellules[j][k] = texte == FormatNombre(z.FormatDist, valeur) ? FloatToStrPoint(valeur) : texte;
            }
        if (z.Lit4Points(cellules) == 0)
            break;
        Info(QStringLiteral("Erreur de saisie des valeurs numériques"));
    }
    // An exact comparison is enough, as untouched points keep their own value. After a cancel the
    // points have just been restored, so nothing is calculated.
    const bool memes = std::equal(std::begin(avant), std::end(avant), std::begin(z.P4P),
                                  [](const gPoint& a, const gPoint& b) { return a.x == b.x && a.y == b.y; });
    if (!memes)
        z.Calcul();
}

// ---- coefficient choice ---------------------------------------------------------------------------------

double TFCalibrer::Coefficient(HANDLE hImage) {
    // Saved definitions apply from the start of the program, not only once the dialog has been shown.
    if (Definitions.Fichier.isEmpty())
        Definitions.Charge(FichierModeles());
    // Finds the coefficient for a photo: none when no definition matches, the definition's own
    // when exactly one does, and the user's choice when there are several. The result 0 stands for
    // no coefficient.
    const QString cle = ModeleEnCours(hImage);
    cbCoef->clear();
    // This entry takes position 0 and carries no index, so every test for a real definition below
    // is a position of 1 or more.
    cbCoef->addItem(QStringLiteral("<Aucun> Coef par défaut"));
    for (int i : Definitions.Correspondances(cle))
        cbCoef->addItem(Definitions.ItemChoix(i), i);
    double resultat = 0.0;
    // Two entries are the default and a single match, which is used without a question.
    if (cbCoef->count() == 2) {
        resultat = GetCoefDbl(cbCoef->itemData(1).toInt());
    } else if (cbCoef->count() > 2) {
        cbCoef->setCurrentIndex(1);
        TFDiagStandard saisie(this, panCoef, QStringLiteral("Saisie"));
        if (Exec(saisie) == QDialog::Accepted) {
            // Typed text that is none of the items, or the default item: no coefficient.
            int k = cbCoef->currentIndex();
            // After typing, the current index may still point to an entry whose text is no longer
            // the one shown. The text decides: it is looked up exactly, and findText gives -1 when
            // no entry has it.
            if (k < 0 || cbCoef->itemText(k) != cbCoef->currentText())
                k = cbCoef->findText(cbCoef->currentText(), Qt::MatchExactly);
            if (k >= 1)
                resultat = GetCoefDbl(cbCoef->itemData(k).toInt());
        }
    }
    panCoef->hide();
    return resultat;
}

// ---- the one dialog ---------------------------------------------------------------------------------------

TFCalibrer* CreeCalibrer(QWidget* owner) {
    // The owner counts only when the form is made; later calls return the existing form whatever
    // owner they pass.
    if (FCalibrer == nullptr)
        FCalibrer = new TFCalibrer(owner);
    return FCalibrer;
}

int MontreCalibrer(QWidget* owner) {
    TFCalibrer* f = CreeCalibrer(owner);
    if (const QScreen* s = f->screen()) {
        // Nearly the whole free screen area, so the window has a sensible size to return to when
        // it is no longer maximised.
        const QRect g = s->availableGeometry();
        f->resize(g.width() - 2, g.height() - 2);
    }
    f->setWindowState(f->windowState() | Qt::WindowMaximized);
    // Runs the form directly and not through TFCalibrer::Exec, so an installed handler answers the
    // boxes opened from the form but does not replace the form itself.
    return f->exec();
}
