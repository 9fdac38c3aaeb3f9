// The object types dialog's window: the prototype file, the type tree, the edit panel and its preview.

#include "ui/layer_dlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink/events.h"
#include "rectify/zorv.h"
#include "ui/file_dialogs.h"
#include "ui/startup.h"
#include "base/tools.h"

using namespace vzapi;

TLayerDlg* LayerDlg = nullptr;
// Set to 1 from construction to the end of Init, and again from showEvent to done(). At 0,
// choosing a type in TVChange also enables the delete button and calls ActiveLayer for it.
int TLayerDlg::Actif = 0;

namespace layer_dlg_detail {

// One role, two meanings: a group node holds its number, 1 to 3, and a type node holds its layer
// handle as a qulonglong.
constexpr int kRole = Qt::UserRole;
constexpr int kCommandeCalques = 501;  // the engine's layer dialog
// Colours keep red in the lowest byte, then green, then blue, as CouleurChamp unpacks them;
// 0x0000FFFF is therefore red plus green, yellow.
constexpr int kRouge = 0x000000FF;
constexpr int kJaune = 0x0000FFFF;
// Indexed from 0 while group numbers start at 1: entry g names group g + 1.
const char16_t* const kNomsGroupes[3] = {u"LINEAIRES", u"SURFACES", u"PONCTUELS"};

// Meant for type nodes. On a group node it would turn the group number into a bogus handle, and a
// null node is not checked, so callers test EstNoeudType first or walk the children of a group.
HANDLE HandleDe(const QTreeWidgetItem* n) {
    return reinterpret_cast<HANDLE>(n->data(0, kRole).value<qulonglong>());
}
// The tree has two levels, groups at the top and types below, so having a parent is what marks a
// type.
bool EstNoeudType(const QTreeWidgetItem* n) { return n != nullptr && n->parent() != nullptr; }

QString ProtoDefaut() { return MesDoc + QStringLiteral("/ZorvProto.vzd"); }

QLabel* Label(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    return l;
}

}  // namespace layer_dlg_detail

using namespace layer_dlg_detail;

// The order matters: Build creates Panel1, which hosts the engine view, ApparenceVue needs the
// view's drawing, and Init loads the prototype into it and fills the tree.
TLayerDlg::TLayerDlg(QWidget* owner) : QDialog(owner) {
    Actif = 1;
    Build();
    Cad = std::make_unique<cCad>(Panel1, 8);
    ApparenceVue();
    Init();
}

TLayerDlg::~TLayerDlg() {
    // Clears the global only when it designates this dialog, so destroying another instance leaves
    // it valid.
    if (LayerDlg == this)
        LayerDlg = nullptr;
}

// Creates the widgets first and connects them at the end, so the starting values given to the spin
// box and the slider set off no handler. Cad does not exist yet at this point.
void TLayerDlg::Build() {
    setObjectName(QStringLiteral("LayerDlg"));
    setWindowTitle(QStringLiteral("Paramètres de Dessin"));
    setFixedSize(661, 374);
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);

    // Left: the prototype file and the tree.
    auto* gauche = new QVBoxLayout();
    gauche->addWidget(Label(QStringLiteral("Choix du fichier prototype"), this));
    auto* fichier = new QHBoxLayout();
    OpenTable = new QLineEdit(this);
    OpenTable->setObjectName(QStringLiteral("OpenTable"));
    bParcourir = new QToolButton(this);
    bParcourir->setObjectName(QStringLiteral("bParcourir"));
    bParcourir->setText(QStringLiteral("..."));
    bSave = new QToolButton(this);
    bSave->setObjectName(QStringLiteral("bSave"));
    bSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    bSave->setToolTip(QStringLiteral("Sauvegarde du prototype"));
    fichier->addWidget(OpenTable, 1);
    fichier->addWidget(bParcourir);
    fichier->addWidget(bSave);
    gauche->addLayout(fichier);
    auto* outils = new QHBoxLayout();
    bUnSelect = new QToolButton(this);
    bUnSelect->setObjectName(QStringLiteral("bUnSelect"));
    bUnSelect->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    bUnSelect->setToolTip(QStringLiteral("Désélectionne les objets des dessins"));
    bAjoute = new QPushButton(QStringLiteral("+"), this);
    bAjoute->setObjectName(QStringLiteral("bAjoute"));
    bAjoute->setToolTip(QStringLiteral("Ajoute une nouvelle définition"));
    bAjoute->setFixedWidth(32);
    // Stays disabled until TVChange receives a node, as a new type needs a group to go into.
    bAjoute->setEnabled(false);
    bSupprime = new QToolButton(this);
    bSupprime->setObjectName(QStringLiteral("bSupprime"));
    bSupprime->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    bSupprime->setToolTip(QStringLiteral("Supprime une définition"));
    bSupprime->setEnabled(false);
    outils->addWidget(bUnSelect);
    outils->addStretch(1);
    outils->addWidget(bAjoute);
    outils->addWidget(bSupprime);
    gauche->addLayout(outils);
    TV = new QTreeWidget(this);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV->setContextMenuPolicy(Qt::CustomContextMenu);
    gauche->addWidget(TV, 1);
    top->addLayout(gauche, 5);

    // Right: the type panel and the preview, the closing buttons.
    auto* droite = new QVBoxLayout();
    panAffiche = new QWidget(this);
    panAffiche->setObjectName(QStringLiteral("panAffiche"));
    auto* g = new QGridLayout(panAffiche);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(Label(QStringLiteral("Nom du type d'objet"), panAffiche), 0, 0);
    eNom = new QLineEdit(panAffiche);
    eNom->setObjectName(QStringLiteral("eNom"));
    eNom->setToolTip(QStringLiteral("Nom unique du type d'objet"));
    g->addWidget(eNom, 0, 1, 1, 3);
    // Makes a read-only line edit serve as a colour swatch. It has no clicked signal, so the
    // dialog is installed as its event filter and eventFilter turns a mouse release into the
    // click.
    auto couleur = [this](const char* name, const QString& hint) {
        auto* e = new QLineEdit(panAffiche);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        e->setToolTip(hint);
        e->setFixedWidth(60);
        e->installEventFilter(this);
        return e;
    };
    g->addWidget(Label(QStringLiteral("Couleur Trait"), panAffiche), 1, 0);
    bCoulTrait = couleur("bCoulTrait", QStringLiteral("Couleur du trait"));
    g->addWidget(bCoulTrait, 1, 1);
    g->addWidget(Label(QStringLiteral("Couleur Trame"), panAffiche), 1, 2);
    bCoulTrame = couleur("bCoulTrame", QStringLiteral("Couleur du fond"));
    g->addWidget(bCoulTrame, 1, 3);
    g->addWidget(Label(QStringLiteral("Epaisseur"), panAffiche), 2, 0);
    seTrait = new QSpinBox(panAffiche);
    seTrait->setObjectName(QStringLiteral("seTrait"));
    // The spin box clamps what it is given: a layer width of 0 would show as 1, and UpdateLayer
    // writes what the box shows.
    seTrait->setRange(1, 10);
    seTrait->setValue(3);
    seTrait->setToolTip(QStringLiteral("Epaisseur du trait"));
    g->addWidget(seTrait, 2, 1);
    g->addWidget(Label(QStringLiteral("Transparence"), panAffiche), 2, 2);
    tbTrans = new QSlider(Qt::Horizontal, panAffiche);
    tbTrans->setObjectName(QStringLiteral("tbTrans"));
    tbTrans->setRange(0, 255);
    tbTrans->setValue(100);
    tbTrans->setToolTip(QStringLiteral("Transparence de la trame  0->pas de trame 255->a plat "));
    g->addWidget(tbTrans, 2, 3);
    g->addWidget(Label(QStringLiteral("Observations"), panAffiche), 3, 0, 1, 4);
    Memo1 = new QPlainTextEdit(panAffiche);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setToolTip(QStringLiteral("Observations et commentaires"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setFixedHeight(54);
    g->addWidget(Memo1, 4, 0, 1, 4);
    droite->addWidget(panAffiche);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumHeight(120);
    droite->addWidget(Panel1, 1);
    auto* boutons = new QHBoxLayout();
    boutons->addStretch(1);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // The engine's layer dialog over the dialog's drawing (kept hidden).
    Button3 = new QPushButton(QStringLiteral("Calques"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->hide();
    boutons->addWidget(BitBtn1);
    boutons->addWidget(BitBtn2);
    droite->addLayout(boutons);
    top->addLayout(droite, 6);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Ajouter une définition"));
    QAction* supprimer = PopupMenu1->addAction(QStringLiteral("Supprimer une définition"));
    QAction* modifier = PopupMenu1->addAction(QStringLiteral("Modifier une définition"));
    connect(supprimer, &QAction::triggered, this, [this] { bSupprimeClick(); });
    // Already showing: the panel is written into the selected type.
    connect(modifier, &QAction::triggered, this, [this] {
        if (const HANDLE t = TypeSelectionne()) {
            UpdateLayer(t);
            UpdateDessin(t);
        }
    });
    connect(TV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(TV->viewport()->mapToGlobal(p)); });

    // remplissage_ is true while code rebuilds the tree or moves the current item itself; TVChange
    // must not run then, as nodes may be half made or their handle not yet set.
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* n, QTreeWidgetItem*) {
        if (!remplissage_)
            TVChange(n);
    });
    connect(bAjoute, &QPushButton::clicked, this, [this] { bAjouteClick(); });
    connect(bSupprime, &QToolButton::clicked, this, [this] { bSupprimeClick(); });
    connect(bUnSelect, &QToolButton::clicked, this, [] { ZORVUnSelect(); });
    // Emitted on Enter and also when the field loses focus, so leaving the field is enough to
    // commit a name.
    connect(eNom, &QLineEdit::editingFinished, this, [this] { eNomExit(); });
    // Moving the slider commits the whole panel through eNomExit, name included. The guard matters
    // because setValue emits this signal too: without it, showing a type would write the panel
    // back into the current one.
    connect(tbTrans, &QSlider::valueChanged, this, [this] {
        if (!remplissage_)
            eNomExit();
    });
    connect(bSave, &QToolButton::clicked, this, [this] { bSaveClick(); });
    // Also emitted on a mere loss of focus; OpenTableChange returns at once when the path has not
    // changed.
    connect(OpenTable, &QLineEdit::editingFinished, this, [this] { OpenTableChange(); });
    connect(bParcourir, &QToolButton::clicked, this, [this] {
        OpenFileRequest req;
        req.title = QStringLiteral("Ouverture d'un prototype Dessin");
        req.filter = QStringLiteral("Zorv Proto (*.VZD)|*.vzd");
        req.folder = QrnFileDir(OpenTable->text());
        const QString f = QrnOpenFile(this, req);
        if (!f.isEmpty()) {
            // setText does not emit editingFinished, hence the explicit call that follows.
            OpenTable->setText(f);
            OpenTableChange();
        }
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
    connect(Button3, &QPushButton::clicked, this, [this] {
        // The command goes to the engine window, which has to exist first.
        if (Cad && Cad->GethWin() != nullptr)
            vzWndExeCommand(Cad->GethWin(), kCommandeCalques, 0);
    });
}

// Watches the two swatches made in Build. The event is not consumed here: it goes on to the base
// class, whose answer is returned.
bool TLayerDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == bCoulTrait)
            bCoulTraitClick();
        else if (watched == bCoulTrame)
            bCoulTrameClick();
    }
    return QDialog::eventFilter(watched, event);
}

// Called after construction and again by OuvreProto once a new or loaded drawing is in place, so
// that each prototype is shown with the same colours.
void TLayerDlg::ApparenceVue() {
    // The preview on the same light grey as the palette's, line widths shown.
    if (const HANDLE drw = Dessin()) {
        // The shifts bind tighter than the ors, giving 0xC0C0C0, the same level of 192 in each
        // channel.
        vzPropPutInt(drw, VZ_PROP_DRW_COLORBACKM, 192 | 192 << 8 | 192 << 16);
        vzPropPutInt(drw, VZ_PROP_DRW_COLORCURSORM, 255);
    }
}

// Null until the constructor has created Cad; callers use that to give up early.
HANDLE TLayerDlg::Dessin() const { return Cad ? Cad->GethDrw() : nullptr; }

// Collects the drawings of the two frames, CadS then CadD, leaving out a missing frame or one
// without a drawing. The result has 0 to 2 handles and is what renaming and deleting a type
// receive beside the prototype.
std::vector<HANDLE> TLayerDlg::Travail() const {
    std::vector<HANDLE> out;
    if (Zorv != nullptr)
        for (cFrameCalage* f : {Zorv->CadS, Zorv->CadD})
            if (f != nullptr && f->hDrw != nullptr)
                out.push_back(f->hDrw);
    return out;
}

// Read from the tree rather than from the drawing: types come out group by group in display order,
// with group numbers 1 to 3.
std::vector<TypeListe> TLayerDlg::Types() const {
    std::vector<TypeListe> out;
    for (int g = 0; g < 3; ++g)
        for (int i = 0; Groupes[g] && i < Groupes[g]->childCount(); ++i)
            out.push_back({HandleDe(Groupes[g]->child(i)), g + 1});
    return out;
}

// Clearing deletes the old nodes, so the pointers in Groupes are replaced right after. Callers set
// remplissage_ around this, since clearing may change the current item.
void TLayerDlg::CreeGroupes() {
    TV->clear();
    for (int g = 0; g < 3; ++g) {
        Groupes[g] = new QTreeWidgetItem(TV, {QString::fromUtf16(kNomsGroupes[g])});
        Groupes[g]->setData(0, kRole, g + 1);
    }
}

void TLayerDlg::Init() {
    remplissage_ = true;
    CreeGroupes();
    remplissage_ = false;
    vzPropPutBool(nullptr, VZ_PROP_G_RASFILL, 1);
    FichierProto = ProtoDefaut();
    OpenTable->setText(FichierProto);
    // Tested before the opening: OuvreProto also succeeds on a missing file, so its result could
    // not tell the two cases apart.
    const bool defaut = !QFileInfo(FichierProto).isFile();
    // Engine events stay off while the drawing is loaded and listed. No return lies between here
    // and the matching call below, so they are turned on again whatever the opening gave.
    vzEventsEnable(0);
    OuvreProto(FichierProto);
    // A user without a prototype starts with the program's default object types (written by a save).
    if (defaut && Dessin() != nullptr)
        PrototypeParDefaut(Dessin());
    TVChargeDessin(Cad.get());
    vzEventsEnable(1);
    // Left until last: filling the tree selects a node and runs TVChange, which must still find
    // Actif at 1 so as not to activate a layer during start-up.
    Actif = 0;
}

// Returns 1 when the drawing is ready and 0 otherwise. An empty name means the current
// FichierProto. The tree is not touched: callers run TVChargeDessin afterwards.
int TLayerDlg::OuvreProto(const QString& Nom) {
    const QString nom = Nom.isEmpty() ? FichierProto : Nom;
    const HANDLE drw = Dessin();
    if (drw == nullptr)
        return 0;
    // A path with no file behind it is not an error: it gives an empty drawing marked as a
    // prototype and carrying that name. Nothing is written to disk before SauveProto.
    if (!QFileInfo(nom).isFile()) {
        Cad->New(QString());
        ApparenceVue();
        MarquePrototype(drw);
        vzPropPutStr(drw, VZ_PROP_DRW_FILENAME, VzText(nom));
        FichierProto = nom;
        return 1;
    }
    if (!vzDrwLoad(drw, VzText(nom), Cad->GethWin())) {
        Info(QStringLiteral("Ouverture de ") + nom + QStringLiteral(" impossible"));
        return 0;
    }
    if (!EstPrototype(drw)) {
        Info(QStringLiteral("Ce dessin n'est pas un prototype ZORVIX"));
        return 0;
    }
    // Changed only after the file has loaded and been recognised. A refused path thus stays
    // different from FichierProto, and committing the field again retries it.
    FichierProto = nom;
    ApparenceVue();
    return 1;
}

// Marks the drawing before saving, because OuvreProto refuses a file that EstPrototype does not
// recognise. FichierProto keeps its value even when the save goes to another name.
bool TLayerDlg::SauveProto(const QString& Nom) {
    const HANDLE drw = Dessin();
    if (drw == nullptr)
        return false;
    MarquePrototype(drw);
    vzDrwPurge(drw);
    // The test covers both names: if either is empty, the save goes to the default prototype.
    const QString nom = FichierProto.isEmpty() || Nom.isEmpty() ? ProtoDefaut() : Nom;
    if (!vzDrwSave(drw, VzText(nom), 1, nullptr)) {
        Info(QStringLiteral("Ecriture de ") + nom + QStringLiteral(" impossible"));
        return false;
    }
    return true;
}

// Rebuilds the tree from the types NettoiePrototype returns, and gives back their number. The last
// type listed ends up selected; with no type, the first group does.
int TLayerDlg::TVChargeDessin(cCad* cad) {
    (void)cad;  // the tree always lists the dialog's own drawing
    const HANDLE drw = Dessin();
    remplissage_ = true;
    CreeGroupes();
    int n = 0;
    QTreeWidgetItem* dernier = nullptr;
    if (drw != nullptr) {
        for (const TypeListe& t : NettoiePrototype(drw)) {
            // Group numbers run from 1 to 3 and the array from 0, so a surface type, group 2, goes
            // under Groupes[1].
            dernier = new QTreeWidgetItem(Groupes[t.Groupe - 1], {NomType(t.hLayer)});
            dernier->setData(0, kRole, QVariant::fromValue(reinterpret_cast<qulonglong>(t.hLayer)));
            ++n;
        }
        // The cleaning erased the preview outline: it is made again.
        hApercu = FaitApercu(drw);
        Cad->Regen(nullptr);
        Cad->ZoomAll();
    }
    // Lowered before the selections below, so that they do run TVChange and bring the panel and
    // the buttons in line with the new tree.
    remplissage_ = false;
    TV->setCurrentItem(Groupes[0]);
    if (dernier != nullptr)
        TV->setCurrentItem(dernier);
    TV->expandAll();
    if (TypesChanges)
        TypesChanges();
    return n;
}

// Accepts a group node only and returns the new layer, or null when the node, the drawing or the
// creation fails.
HANDLE TLayerDlg::AjouteNouveau(QTreeWidgetItem* Groupe) {
    if (Groupe == nullptr || Groupe->parent() != nullptr || Dessin() == nullptr)
        return nullptr;
    const int groupe = Groupe->data(0, kRole).toInt();
    const HANDLE l = AjouteType(Dessin(), groupe);
    if (l == nullptr)
        return nullptr;
    auto* n = new QTreeWidgetItem(Groupe, {NomType(l)});
    n->setData(0, kRole, QVariant::fromValue(reinterpret_cast<qulonglong>(l)));
    // The selection is made silently: TVChange would show the layer as it was created, while the
    // panel is to receive the starting values set below.
    remplissage_ = true;
    TV->setCurrentItem(n);
    remplissage_ = false;
    Groupe->setExpanded(true);
    // The panel shows the new type's values, then writes them into it.
    remplissage_ = true;
    eNom->setText(NomType(l));
    CouleurChamp(bCoulTrait, kRouge);
    if (groupe == kGroupeLineaire || groupe == kGroupeSurface) {
        CouleurChamp(bCoulTrame, kJaune);
        tbTrans->setValue(75);
        seTrait->setValue(3);
    } else {
        // Only the name and the line colour come from the panel; the rest stays as the layer was made.
        CouleurChamp(bCoulTrame, vzPropGetInt(l, VZ_PROP_LAYER_FCOLORT));
        tbTrans->setValue(vzPropGetInt(l, VZ_PROP_TREC_INT1));
        seTrait->setValue(vzPropGetInt(l, VZ_PROP_LAYER_LWIDTH));
    }
    Memo1->setPlainText(FromVzText(vzPropGetStr(l, VZ_PROP_TREC_DESCR)));
    remplissage_ = false;
    panAffiche->show();
    // The name just shown is the layer's own, so this writes the values without renaming anything.
    UpdateLayer(l);
    UpdateDessin(l);
    // Done here because the silent selection skipped TVChange, which normally sets this button.
    bSupprime->setEnabled(Actif == 0);
    if (TypesChanges)
        TypesChanges();
    return l;
}

void TLayerDlg::bAjouteClick() {
    QTreeWidgetItem* n = TV->currentItem();
    if (n == nullptr)
        return;
    // With a type selected, the new one joins the same group, as AjouteNouveau refuses a type
    // node.
    if (n->parent() != nullptr)
        n = n->parent();
    else
        n->setExpanded(true);
    AjouteNouveau(n);
}

// The property keeps the exact number for CouleurDe, while the style sheet only displays it. For
// 0x0000FFFF the masks give red 255, green 255, blue 0, hence a background of #ffff00.
void TLayerDlg::CouleurChamp(QLineEdit* champ, int colour) {
    champ->setProperty("Couleur", colour);
    const QColor c(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    champ->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(c.name()));
}

// A field that was never given a colour has no such property and reads as 0, black.
int TLayerDlg::CouleurDe(const QLineEdit* champ) const { return champ->property("Couleur").toInt(); }

// Copies the panel into the layer, including the width and the notes, which have no change handler
// of their own. A name the rules refuse is skipped without a message; eNomExit is where the user
// is told.
void TLayerDlg::UpdateLayer(HANDLE hLayer) {
    if (hLayer == nullptr)
        return;
    // The name goes through the naming rules; the other values are written as the panel shows them.
    if (NomType(hLayer) != eNom->text() && VerifieNomType(Dessin(), hLayer, eNom->text()) == RefusNom::Aucun)
        RenommeType(Dessin(), hLayer, eNom->text(), Travail());
    vzPropPutInt(hLayer, VZ_PROP_LAYER_COLORT, CouleurDe(bCoulTrait));
    vzPropPutInt(hLayer, VZ_PROP_LAYER_FCOLORT, CouleurDe(bCoulTrame));
    vzPropPutInt(hLayer, VZ_PROP_TREC_INT1, tbTrans->value());
    vzPropPutInt(hLayer, VZ_PROP_LAYER_LWIDTH, seTrait->value());
    vzPropPutStr(hLayer, VZ_PROP_TREC_DESCR, VzText(Memo1->toPlainText()));
}

// Shows a type in the panel and the preview, or hides the panel for a group or for no node.
void TLayerDlg::Affiche(QTreeWidgetItem* node) {
    if (!EstNoeudType(node)) {
        panAffiche->hide();
        return;
    }
    panAffiche->show();
    const HANDLE l = HandleDe(node);
    // Raised because setting the slider would otherwise call eNomExit and write back to the layer
    // being displayed.
    remplissage_ = true;
    eNom->setText(NomType(l));
    CouleurChamp(bCoulTrait, vzPropGetInt(l, VZ_PROP_LAYER_COLORT));
    CouleurChamp(bCoulTrame, vzPropGetInt(l, VZ_PROP_LAYER_FCOLORT));
    Memo1->setPlainText(FromVzText(vzPropGetStr(l, VZ_PROP_TREC_DESCR)));
    seTrait->setValue(vzPropGetInt(l, VZ_PROP_LAYER_LWIDTH));
    tbTrans->setValue(vzPropGetInt(l, VZ_PROP_TREC_INT1));
    remplissage_ = false;
    UpdateDessin(l);
}

void TLayerDlg::UpdateDessin(HANDLE hLayer) {
    // Makes the preview outline on demand when TVChargeDessin has not produced one.
    if (hApercu == nullptr && Dessin() != nullptr)
        hApercu = FaitApercu(Dessin());
    ApercuType(hApercu, hLayer);
    if (Cad) {
        Cad->Regen(nullptr);
        Cad->ZoomAll();
    }
}

HANDLE TLayerDlg::ActiveLayer(HANDLE hDrw, HANDLE hType) { return CopieType(hDrw, hType); }

HANDLE TLayerDlg::ActiveLayer(cCad* cad, HANDLE hType) {
    return cad != nullptr ? ActiveLayer(cad->GethDrw(), hType) : nullptr;
}

// Brings the listed types into another drawing, one ActiveLayer call each, then updates its model
// space once after the loop rather than after each type.
void TLayerDlg::MAJLayers(cCad* cad) {
    if (cad == nullptr)
        return;
    for (const TypeListe& t : Types())
        ActiveLayer(cad, t.hLayer);
    vzBlockUpdate(cad->GethModele(), 1, nullptr);
}

// Applies a name typed on a node and tells whether it was accepted. The node's text changes only
// after RenommeType agrees, so after a refusal it still holds the former name, which is put back
// in the panel.
bool TLayerDlg::TVEdited(QTreeWidgetItem* node, const QString& Nom) {
    if (!EstNoeudType(node))
        return false;
    const RefusNom r = RenommeType(Dessin(), HandleDe(node), Nom, Travail());
    if (r != RefusNom::Aucun) {
        Info(MessageRefusNom(r));
        eNom->setText(node->text(0));
        return false;
    }
    node->setText(0, Nom);
    if (TV->currentItem() == node)
        eNom->setText(Nom);
    if (TypesChanges)
        TypesChanges();
    return true;
}

// Starts drawing with the selected type. An invisible layer needs the user's consent first; any
// answer but yes stops before anything is changed.
void TLayerDlg::bDessinerClick() {
    const HANDLE t = TypeSelectionne();
    if (t == nullptr)
        return;
    if (!vzPropGetBool(t, VZ_PROP_LAYER_VISIBLE)) {
        if (OuiNon(QStringLiteral("Impossible de dessiner sur un calque invisible\nOn active le Layer ?")) != 1)
            return;
    }
    vzPropPutBool(t, VZ_PROP_LAYER_VISIBLE, 1);
    ZORVLayerVisible(t);
    if (Zorv != nullptr)
        Zorv->Dessiner(cEvent());
}

void TLayerDlg::bSupprimeClick() {
    QTreeWidgetItem* n = TV->currentItem();
    if (n == nullptr)
        return;
    if (!EstNoeudType(n)) {
        Info(QStringLiteral("Impossible de supprimer ce type d'objet"));
        return;
    }
    // The text comes from the node, so the question must be asked before the node is deleted.
    if (OuiNon(QStringLiteral("On supprime la définition de '") + n->text(0) + QStringLiteral("' ?")) != 1)
        return;
    // Taken out now, since the node that stores the handle is about to go.
    const HANDLE t = HandleDe(n);
    // Deleting the current node makes the tree pick another one and signal it. That is held back
    // until SupprimeType has run, and TVChange is then called by hand for the node now current.
    remplissage_ = true;
    delete n;
    remplissage_ = false;
    SupprimeType(Dessin(), t, Travail());
    TVChange(TV->currentItem());
    // The working drawings are redrawn too, where QrnCad finds a view for them.
    for (HANDLE drw : Travail())
        if (cCad* c = QrnCad(drw))
            c->Regen(nullptr), c->Redraw();
}

// Commits the panel to the selected type; used for the name field and for the slider alike. With a
// group selected it does nothing.
void TLayerDlg::eNomExit() {
    QTreeWidgetItem* n = TV->currentItem();
    if (!EstNoeudType(n))
        return;
    const HANDLE t = HandleDe(n);
    const QString nom = eNom->text();
    // An unchanged name skips the renaming but not the rest, which is how a slider move gets
    // written.
    if (NomType(t) != nom) {
        const RefusNom r = RenommeType(Dessin(), t, nom, Travail());
        // A refusal restores the node's name, returns the focus to the field and leaves before
        // UpdateLayer, so none of the other values are written either.
        if (r != RefusNom::Aucun) {
            Info(MessageRefusNom(r));
            eNom->setText(n->text(0));
            eNom->setFocus();
            return;
        }
    }
    n->setText(0, nom);
    UpdateLayer(t);
    UpdateDessin(t);
    if (TypesChanges)
        TypesChanges();
}

void TLayerDlg::bCoulTraitClick() { ChoisitCouleurChamp(bCoulTrait); }

void TLayerDlg::bCoulTrameClick() { ChoisitCouleurChamp(bCoulTrame); }

// Shared by both swatches. ChoixCouleur, when set, takes the place of the colour dialog; otherwise
// a negative result from ChoisitCouleur means no colour was chosen. With no type selected, only
// the swatch changes.
void TLayerDlg::ChoisitCouleurChamp(QLineEdit* champ) {
    const HANDLE t = TypeSelectionne();
    int c = CouleurDe(champ);
    bool ok = false;
    if (ChoixCouleur) {
        ok = ChoixCouleur(c);
    } else {
        c = ChoisitCouleur(this, c);
        ok = c >= 0;
    }
    if (!ok)
        return;
    CouleurChamp(champ, c);
    if (t != nullptr) {
        UpdateLayer(t);
        UpdateDessin(t);
    }
}

// ChoixSauve, when set, supplies the name instead of the file dialog. An empty name, as after a
// cancel, saves nothing.
void TLayerDlg::bSaveClick() {
    QString nom;
    if (ChoixSauve) {
        nom = ChoixSauve(FichierProto);
    } else {
        QFileDialog d(this, QStringLiteral("Sauvegarde d'un fichier de parametres de Dessin"), QrnFileDir(FichierProto),
                      QStringLiteral("Proto VZD (*.VZD *.vzd)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        // Added by Qt when the typed name has no extension: "plan" becomes "plan.vzd".
        d.setDefaultSuffix(QStringLiteral("vzd"));
        d.selectFile(FichierProto);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
            nom = d.selectedFiles().first();
    }
    if (!nom.isEmpty())
        SauveProto(nom);
    TV->setFocus();
}

// The question is only about saving: whatever the answer, the window closes as accepted.
void TLayerDlg::BitBtn1Click() {
    if (OuiNon(QStringLiteral("Ou sauvegarde la table de définition courante ?")) == 1)
        SauveProto(FichierProto);
    accept();
}

void TLayerDlg::OpenTableChange() {
    // Without this test, each loss of focus would reload the file and drop unsaved changes to the
    // types.
    if (OpenTable->text() == FichierProto)
        return;
    OuvreProto(OpenTable->text());
    TVChargeDessin(Cad.get());
    TV->setFocus();
}

// Follows the current node, which may be a group or null. The delete button is first disabled and
// comes back only for a type while Actif is 0; adding needs just a node.
void TLayerDlg::TVChange(QTreeWidgetItem* node) {
    Affiche(node);
    bSupprime->setEnabled(false);
    bAjoute->setEnabled(node != nullptr);
    if (Actif == 0 && EstNoeudType(node)) {
        bSupprime->setEnabled(true);
        ActiveLayer(Cad.get(), HandleDe(node));
        TV->update();
    }
    if (TypesChanges)
        TypesChanges();
}

// Finds the node by comparing handles through the three groups; null when the layer is not in the
// tree.
QTreeWidgetItem* TLayerDlg::Noeud(HANDLE hLayer) const {
    for (int g = 0; g < 3; ++g)
        for (int i = 0; Groupes[g] && i < Groupes[g]->childCount(); ++i)
            if (HandleDe(Groupes[g]->child(i)) == hLayer)
                return Groupes[g]->child(i);
    return nullptr;
}

// Null for a group as well as for an empty selection, so callers need a single test.
HANDLE TLayerDlg::TypeSelectionne() const {
    const QTreeWidgetItem* n = TV->currentItem();
    return EstNoeudType(n) ? HandleDe(n) : nullptr;
}

void TLayerDlg::showEvent(QShowEvent* event) {
    Actif = 1;
    QDialog::showEvent(event);
    if (Cad) {
        // The engine view is fitted again once the window is shown, as its host may have been laid
        // out since the view was created.
        Cad->Resize();
        Cad->ZoomAll();
    }
}

// accept() and reject() both end here in QDialog, so Actif returns to 0 whichever way the window
// is closed.
void TLayerDlg::done(int r) {
    Actif = 0;
    QDialog::done(r);
}
