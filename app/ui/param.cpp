// The parameter dialog's window: the two grids over the tables, the column editors, the box dialogs.

#include "ui/param.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "rectify/zorv.h"
#include "ui/detache_controles.h"
#include "ui/file_dialogs.h"
#include "ui/startup.h"
#include "base/tools.h"

// Cleared by the destructor when it points to the dialog being destroyed, so that it does not
// dangle.
TFParam* FParam = nullptr;

namespace param_detail {

constexpr int kLargeurSaisie = 290;  // the values panel
// Width of the whole dialog with the prototype editor showing; the editor itself gets 870 - 290 =
// 580.
constexpr int kLargeurExpert = 870;
constexpr int kHauteurLigne = 20;
constexpr int kLargeurLibelle = 142;  // wide enough for the standard captions


// Draws the colour swatch of the colour rows' value cells after the cell itself.
class SwatchDelegate : public QStyledItemDelegate {
public:
    // Holds a reference to the tables, not a copy, so painting follows every change of mode or box
    // type. The tables must exist as long as the grid can paint.
    SwatchDelegate(const cTableParam& t, QObject* parent) : QStyledItemDelegate(parent), t_(t) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        const int row = index.row();
        if (index.column() != 1 || t_.GetMode(row) != kSaisieBoite || t_.GetcbType(row) != kBoiteCouleur)
            return;
        // The swatch is 50 wide with 3 pixels left free above and below, so a cell 20 high gets
        // one of 14. The lower bound keeps very flat rows from giving a negative height.
        const QRect r(option.rect.left(), option.rect.top() + 3, 50, std::max(option.rect.height() - 6, 0));
        p->fillRect(r, CouleurQt(StrToIntDef(index.data().toString(), 0)));
    }

private:
    const cTableParam& t_;
};

QTableWidget* NewGrid(QWidget* parent, const char* name) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->verticalHeader()->hide();
    g->horizontalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(kHauteurLigne);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    return g;
}

// fixed wins over editable: its flags replace those set before, so a fixed cell can be neither
// selected nor edited.
QTableWidgetItem* Item(const QString& text, bool editable, bool fixed) {
    auto* it = new QTableWidgetItem(text);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        f |= Qt::ItemIsEditable;
    it->setFlags(f);
    if (fixed) {
        it->setBackground(QColor(192, 192, 192));
        it->setFlags(Qt::ItemIsEnabled);
    }
    return it;
}

}  // namespace param_detail

using namespace param_detail;

// Sets the folder and a default file name but loads nothing itself; SetFichier or the Charge
// methods do that.
TFParam::TFParam(QWidget* owner) : QDialog(owner) {
    Build();
    Tables.Dossier = MesDoc;
    Tables.Fichier = MesDoc + QStringLiteral("/zorvparam.qrn");
}

// The body runs while Tables still exists, so a lent panel is deleted before the tables its
// delegate refers to. A panel still inside the dialog is left to Qt's deletion of children.
TFParam::~TFParam() {
    // The values panel may be lent to the palette.
    DetacheControles(this, {this, PanelParam});
    if (FParam == this)
        FParam = nullptr;
    // A values panel lent to the palette goes with the dialog (it paints from the dialog's tables).
    if (PanelParam != nullptr && PanelParam->parentWidget() != this)
        delete PanelParam;
}

// Both grids come before the cell editors, because the editors are created as children of the
// grids' viewports. The signals are connected last, once every widget they use exists.
void TFParam::Build() {
    setObjectName(QStringLiteral("FParam"));
    setWindowTitle(QStringLiteral("FZorvParam"));
    PanelParam = new QWidget(this);
    PanelParam->setObjectName(QStringLiteral("PanelParam"));
    auto* lp = new QVBoxLayout(PanelParam);
    lp->setContentsMargins(4, 4, 4, 4);
    TabSaisie = NewGrid(PanelParam, "TabSaisie");
    TabSaisie->setColumnCount(2);
    // A view does not take ownership of its delegate; the grid is passed as parent so that the
    // delegate goes with it.
    TabSaisie->setItemDelegate(new SwatchDelegate(Tables, TabSaisie));
    lp->addWidget(TabSaisie, 1);
    auto* row = new QHBoxLayout();
    auto tool = [this, row](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
        auto* b = new QToolButton(PanelParam);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(hint);
        row->addWidget(b);
        return b;
    };
    bSauve = tool("bSauve", QStyle::SP_DialogSaveButton, QStringLiteral("Sauvegarde des paramètres"));
    Button4 = new QPushButton(QStringLiteral("Defaut"), PanelParam);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setToolTip(QStringLiteral("Valueurs par défaut"));
    row->addWidget(Button4);
    Button5 = tool("Button5", QStyle::SP_BrowserReload, QStringLiteral("Annule les modifs"));
    row->addStretch(1);
    lp->addLayout(row);
    auto* row2 = new QHBoxLayout();
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), PanelParam);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Fermer en sauvegardant les modifications"));
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Annuler"),
                              PanelParam);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setToolTip(QStringLiteral("Abandon des modifications"));
    row2->addWidget(BitBtn1);
    row2->addWidget(BitBtn2);
    lp->addLayout(row2);

    // The prototype editor, right of the values panel (shown by "Expert").
    auto* expert = new QWidget(this);
    // resizeEvent finds this panel by its object name, so both places must use the same text.
    expert->setObjectName(QStringLiteral("PanelExpert"));
    auto* le = new QVBoxLayout(expert);
    le->setContentsMargins(4, 4, 4, 4);
    Table = NewGrid(expert, "Table");
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Table->setItemDelegate(new SwatchDelegate(Tables, Table));
    le->addWidget(Table, 1);
    auto* rowE = new QHBoxLayout();
    auto button = [expert, rowE](const char* name, const QString& text) {
        auto* b = new QPushButton(text, expert);
        b->setObjectName(QString::fromLatin1(name));
        rowE->addWidget(b);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Sauve"));
    Button2 = button("Button2", QStringLiteral("Lire"));
    Button6 = button("Button6", QStringLiteral("Dialogue"));
    rowE->addStretch(1);
    le->addLayout(rowE);
    Button3 = new QPushButton(QStringLiteral("Expert"), PanelParam);
    Button3->setObjectName(QStringLiteral("Button3"));
    // Added after the stretch, which puts this button at the right end of the row.
    row->addWidget(Button3);

    // Cell editors start hidden and are shown over a cell by PlaceSur. The dialog filters their
    // events.
    auto combo = [this](const char* name, const QStringList& items, QWidget* parent) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        c->addItems(items);
        c->hide();
        c->installEventFilter(this);
        return c;
    };
    // The position in this list is the number written to column 2 and read back through GetMode,
    // so the order of the items is part of the data and must not change.
    cbMode = combo("cbMode",
                   {QStringLiteral("1  pas de saisie"), QStringLiteral("2 Liste prédéfinie"),
                    QStringLiteral("3 Saisie texte"), QStringLiteral("4 Boite de saisie")},
                   Table->viewport());
    cbListe = combo("cbListe",
                    {QStringLiteral("Nb décimales"), QStringLiteral("Oui/Non"), QStringLiteral("Vrai/Faux"),
                     QStringLiteral("10 premiers entiers")},
                    Table->viewport());
    // Shares column 3 with cbListe; the mode of the row decides which of the two is offered. Here
    // too the item's position is what gets stored.
    cbBoite = combo("cbBoite",
                    {QStringLiteral("Couleur Selecttin "), QStringLiteral("Fichier Selection"),
                     QStringLiteral("Image Selection ")},
                    Table->viewport());
    // Created without items: each click on a list cell fills it for that row, and PlaceSur moves
    // it to the grid that was clicked.
    cbValeurs = combo("cbValeurs", {}, TabSaisie->viewport());
    // A value is picked, never typed: the field shows the current value even when it is no item.
    cbValeurs->setEditable(true);
    cbValeurs->lineEdit()->setReadOnly(true);
    // The edit field is a widget of its own and receives its own key events, so it needs the
    // filter as well as the combo.
    cbValeurs->lineEdit()->installEventFilter(this);
    bBoite = new QPushButton(QStringLiteral("..."), TabSaisie->viewport());
    bBoite->setObjectName(QStringLiteral("bBoite"));
    bBoite->hide();

    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);

    PanelParam->setGeometry(0, 0, kLargeurSaisie, 380);
    expert->setGeometry(kLargeurSaisie, 0, kLargeurExpert - kLargeurSaisie, 380);
    // The dialog opens only as wide as the values panel; the editor lies beyond the right edge
    // until Button3Click widens the window.
    resize(kLargeurSaisie, 400);

    // Column editors write the current row of the prototype and hide.
    auto colEditor = [this](QComboBox* c, int col) {
        // activated fires for a choice made by the user, not for setCurrentIndex, so preselecting
        // an entry writes nothing. Picking "3 Saisie texte" with row 5 current stores "2" in
        // column 2 of row 5.
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this, c, col](int index) {
            Tables.SetCellule(col, ligneCourante_, QString::number(index));
            c->hide();
            AfficheTables();
        });
    };
    colEditor(cbMode, 2);
    colEditor(cbListe, 3);
    colEditor(cbBoite, 3);
    connect(cbValeurs, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cbValeursExit(); });
    // The signal gives row then column, while the handlers take column then row.
    connect(Table, &QTableWidget::cellClicked, this, [this](int r, int c) { TableSelectCell(c, r); });
    connect(TabSaisie, &QTableWidget::cellClicked, this, [this](int r, int c) { TabSaisieSelectCell(c, r); });
    // Cells filled by AfficheTables raise this signal as well; the flag keeps them from being
    // written back as if the user had typed them.
    connect(Table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (!remplissage_)
            Tables.SetCellule(it->column(), it->row(), it->text());
    });
    connect(TabSaisie, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (remplissage_)
            return;
        // Captions follow the prototype; only values are edited.
        Tables.SetValeur(1, it->row(), it->column() == 1 ? it->text() : Tables.Valeur(1, it->row()));
        // Caption cells are made read-only; should one change all the same, it is shown again from
        // the tables. The refill replaces the grid's items, so the item must not be used after it.
        if (it->column() == 0)
            AfficheTables();
    });
    // The row comes from the property PlaceBoite set. Hiding the button keeps its parent, from
    // which AfficheBoite works out the grid.
    connect(bBoite, &QPushButton::pressed, this, [this] {
        const int row = bBoite->property("Tag").toInt();
        bBoite->hide();
        AfficheBoite(row);
    });
    connect(Button1, &QPushButton::clicked, this, [this] { SetStatut(SauveProto()); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(bSauve, &QToolButton::clicked, this, [this] { SetStatut(SauveParam()); });
    connect(Button4, &QPushButton::clicked, this, [this] { ChargeTableSaisie(); });
    connect(Button5, &QToolButton::clicked, this, [this] { ChargeParam(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

void TFParam::showEvent(QShowEvent* event) {
    // The palette's parameters page may have borrowed the values panel: the dialog takes it back.
    if (PanelParam->parentWidget() != this) {
        // setParent hides a widget, hence the explicit show that follows.
        PanelParam->setParent(this);
        PanelParam->show();
    }
    QDialog::showEvent(event);
    // The panel may come back with the geometry it had elsewhere, and showing the dialog need not
    // bring a resize, so the layout is redone here. The null event means there is nothing to pass
    // to the base class.
    resizeEvent(nullptr);
}

void TFParam::resizeEvent(QResizeEvent* event) {
    if (event != nullptr)
        QDialog::resizeEvent(event);
    // The panels are placed by hand, without a layout, above the status bar: a height of 400 and a
    // bar of 20 leave them 380.
    const int h = height() - stBar->sizeHint().height();
    // While the panel is lent, its size is its borrower's business.
    if (PanelParam->parentWidget() == this)
        PanelParam->setGeometry(0, 0, kLargeurSaisie, h);
    if (QWidget* e = findChild<QWidget*>(QStringLiteral("PanelExpert")))
        e->setGeometry(kLargeurSaisie, 0, kLargeurExpert - kLargeurSaisie, h);
    stBar->setGeometry(0, h, width(), stBar->sizeHint().height());
    AjusteColonnes();
}

void TFParam::AjusteColonnes() {
    // The value column takes the rest of the panel.
    TabSaisie->setColumnWidth(0, kLargeurLibelle);
    // With a grid 282 wide and a frame of 1, the value column gets 282 - 2 - 142 - 5 = 133. A
    // panel narrower than the captions gives 0, not a negative width.
    TabSaisie->setColumnWidth(1, std::max(TabSaisie->width() - 2 * TabSaisie->frameWidth() - kLargeurLibelle - 5, 0));
}

bool TFParam::eventFilter(QObject* watched, QEvent* event) {
    // Typing in the opened pick list changes nothing.
    if ((watched == cbValeurs || watched == cbValeurs->lineEdit()) && event->type() == QEvent::KeyPress) {
        // Escape and Tab go on to their normal handling; other keys stop here.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Escape && key != Qt::Key_Tab)
            return true;
    }
    // Opening the pick list can also take the focus from the combo. Committing at that moment
    // would hide it before the user has chosen, so a visible list is left alone.
    if (event->type() == QEvent::FocusOut && watched == cbValeurs && !cbValeurs->view()->isVisible())
        cbValeursExit();
    return QDialog::eventFilter(watched, event);
}

void TFParam::SetStatut(const QString& text) { stBar->showMessage(text); }
QString TFParam::Statut() const { return stBar->currentMessage(); }

// Rebuilds both grids completely from the tables, which hold the real data. Methods that change
// the tables call it afterwards, and item pointers taken before it are no longer valid.
void TFParam::AfficheTables() {
    remplissage_ = true;
    const int cols = Tables.ColCount();
    Table->setColumnCount(cols);
    Table->setRowCount(Tables.Proto.size());
    static const int kLargeurs[10] = {100, 64, 64, 64, 66, 64, 64, 64, 64, 64};
    // Columns beyond the tenth have no entry in the table of widths and get 64.
    for (int c = 0; c < cols; ++c)
        Table->setColumnWidth(c, c < 10 ? kLargeurs[c] : 64);
    for (int r = 0; r < Tables.Proto.size(); ++r)
        for (int c = 0; c < cols; ++c) {
            // Column 1 is typed in place only when the row's mode is text; lists and boxes have
            // their own editors. Columns 2 and 3 are set through the combos, the others are typed.
            // Row 0 is the heading and stays fixed.
            const bool mode = c == 1 ? Tables.GetMode(r) == kSaisieTexte : c != 2 && c != 3;
            Table->setItem(r, c, Item(Tables.Cellule(c, r), r > 0 && mode, r == 0));
        }
    // Row r here and row r of the prototype are the same parameter, which is why GetMode(r) serves
    // both grids.
    TabSaisie->setRowCount(Tables.Saisie.size());
    for (int r = 0; r < Tables.Saisie.size(); ++r) {
        TabSaisie->setItem(r, 0, Item(Tables.Valeur(0, r), false, r == 0));
        TabSaisie->setItem(r, 1, Item(Tables.Valeur(1, r), r > 0 && Tables.GetMode(r) == kSaisieTexte, r == 0));
    }
    remplissage_ = false;
    AjusteColonnes();
}

QString TFParam::ChargeProto() {
    QString manque;
    // Missing prototype information comes back through manque, apart from the status text
    // returned. The grids are refilled in either case.
    const QString msg = Tables.ChargeProto(&manque);
    if (!manque.isEmpty())
        Info(MessageManqueProto(manque));
    AfficheTables();
    return msg;
}

QString TFParam::SauveProto() {
    const QString msg = Tables.SauveProto();
    // A failed write is recognised only by its text, so this must be built by the same function
    // and for the same path as the message from the tables.
    if (msg == MessageEcritureImpossible(Tables.FichierProto()))
        Info(msg);
    return msg;
}

QString TFParam::ChargeParam() {
    const QString msg = Tables.ChargeParam();
    AfficheTables();
    return msg;
}

QString TFParam::SauveParam() {
    const QString msg = Tables.SauveParam();
    if (msg == MessageEcritureImpossible(Tables.Fichier))
        Info(msg);
    return msg;
}

void TFParam::ChargeTableSaisie() {
    Tables.ChargeTableSaisie();
    AfficheTables();
}

void TFParam::SetFichier(const QString& Fichier) {
    Tables.Fichier = Fichier;
    // The prototype is loaded first because it gives each row its mode. Keeping its message in a
    // variable fixes that order, which two calls inside one expression would not.
    const QString proto = ChargeProto();
    SetStatut(proto + QStringLiteral(" / ") + ChargeParam());
}

void TFParam::PlaceSur(QWidget* w, QTableWidget* grid, int col, int row, int width) {
    // The rectangle is relative to the viewport, so the editor must become the viewport's child
    // before it is placed. setParent also hides it, hence the show below.
    const QRect r = grid->visualRect(grid->model()->index(row, col));
    w->setParent(grid->viewport());
    // Never narrower than the editor's own size hint: a requested 100 with a hint of 120 gives
    // 120, even over a column of 64.
    w->setGeometry(r.left(), r.top(), std::max(width, w->sizeHint().width()), r.height());
    w->show();
    w->raise();
    w->setFocus();
}

void TFParam::PlaceBoite(QTableWidget* grid, int col, int row) {
    // The "..." button at the right end of the cell.
    const QRect r = grid->visualRect(grid->model()->index(row, col));
    bBoite->setParent(grid->viewport());
    // QRect's right edge is left + width - 1, hence the + 1. A cell from 142 to 274 puts the
    // 20-pixel button at 255 to 274.
    bBoite->setGeometry(r.right() + 1 - 20, r.top(), 20, r.height());
    // Remembered for the press handler, which has no other record of the row.
    bBoite->setProperty("Tag", row);
    bBoite->setEnabled(true);
    bBoite->show();
    bBoite->setFocus();
}

void TFParam::TableSelectCell(int col, int row) {
    // A click on the last line asks the tables for another one. This also holds when only the
    // heading exists, since row 0 is then the last. The refill comes before any editor is placed,
    // so positions are read from the new grid.
    if (row == Tables.Proto.size() - 1) {
        Tables.AjouteLigne();
        AfficheTables();
    }
    // The column editors write to this row when an entry is picked, which happens after this
    // method has returned.
    ligneCourante_ = row;
    SetStatut(Tables.Cellule(col, row));
    if (row == 0)
        return;
    switch (col) {
    case 1:
        switch (Tables.GetMode(row)) {
        case kSaisieListe:
            cbValeurs->clear();
            cbValeurs->addItems(cTableParam::Liste(Tables.GetcbType(row)));
            // Set after addItems, which selects the first item in an empty combo; otherwise that
            // item would replace the cell's value when the editor closes.
            cbValeurs->setEditText(Tables.Cellule(1, row));
            grilleValeurs_ = Table;
            ligneValeurs_ = row;
            PlaceSur(cbValeurs, Table, col, row, 100);
            break;
        case kSaisieBoite:
            PlaceBoite(Table, col, row);
            break;
        default:
            break;
        }
        break;
    case 2:
        // Limits the mode to the four entries: 7 would select the last one, and -1 selects none.
        cbMode->setCurrentIndex(std::clamp(Tables.GetMode(row), -1, 3));
        PlaceSur(cbMode, Table, col, row, 100);
        break;
    case 3:
        // The number in column 3 means a list or a kind of box depending on the mode, so the mode
        // picks the editor.
        PlaceSur(Tables.GetMode(row) == kSaisieBoite ? cbBoite : cbListe, Table, col, row, 100);
        break;
    default:
        break;
    }
}

void TFParam::TabSaisieSelectCell(int col, int row) {
    // The heading row and the caption column have no editor.
    if (row <= 0 || col <= 0)
        return;
    SetStatut(Tables.Valeur(0, row) + QStringLiteral(" ==> ") + Tables.Valeur(1, row));
    if (col != 1)
        return;
    const QRect r = TabSaisie->visualRect(TabSaisie->model()->index(row, col));
    switch (Tables.GetMode(row)) {
    case kSaisieListe:
        cbValeurs->clear();
        cbValeurs->addItems(cTableParam::Liste(Tables.GetcbType(row)));
        cbValeurs->setEditText(Tables.Valeur(1, row));
        // Tells cbValeursExit which table and row receive the value, since the same combo serves
        // both grids.
        grilleValeurs_ = TabSaisie;
        ligneValeurs_ = row;
        PlaceSur(cbValeurs, TabSaisie, col, row, r.width());
        break;
    case kSaisieBoite:
        PlaceBoite(TabSaisie, col, row);
        break;
    default:
        break;
    }
}

// Commits the value and closes the editor, after a pick or when the focus leaves. Without a pick
// the combo still holds the cell's own text, so the same value is written back.
void TFParam::cbValeursExit() {
    // Hiding the combo takes its focus away, which can call this method again from the event
    // filter; the second call ends here.
    if (cbValeurs->isHidden())
        return;
    cbValeurs->hide();
    if (grilleValeurs_ == Table)
        Tables.SetCellule(1, ligneValeurs_, cbValeurs->currentText());
    else if (grilleValeurs_ == TabSaisie)
        Tables.SetValeur(1, ligneValeurs_, cbValeurs->currentText());
    grilleValeurs_ = nullptr;
    AfficheTables();
}

void TFParam::AfficheBoite(int row) {
    // The button's parent is the viewport PlaceBoite gave it, so it tells which grid was clicked.
    AfficheBoiteDans(bBoite->parentWidget() == Table->viewport() ? Table : TabSaisie, row);
}

void TFParam::AfficheBoiteSaisie(int row) { AfficheBoiteDans(TabSaisie, row); }

// Reads the cell, runs the box for the row's type and writes the result to the same table.
// Cancelling or an unknown type returns early and leaves the tables as they were.
void TFParam::AfficheBoiteDans(QTableWidget* grid, int row) {
    const bool proto = grid == Table;
    const QString cell = proto ? Tables.Cellule(1, row) : Tables.Valeur(1, row);
    QString result;
    switch (Tables.GetcbType(row)) {
    case kBoiteCouleur: {
        int colour = StrToIntDef(cell, 0);
        bool ok = false;
        // The two sources report cancelling differently: the hook returns false, the standard
        // dialog a negative colour.
        if (ChoixCouleur) {
            ok = ChoixCouleur(colour);
        } else {
            colour = ChoisitCouleur(this, colour);
            ok = colour >= 0;
        }
        if (!ok)
            return;
        // Stored as a decimal number with red in the low byte: pure red is "255", pure blue
        // "16711680". The swatch delegate reads the same form.
        result = QString::number(colour);
        break;
    }
    case kBoiteFichier:
    case kBoiteImage: {
        OpenFileRequest req;
        req.title = Tables.GetcbType(row) == kBoiteImage ? QStringLiteral("Image") : QStringLiteral("Fichier");
        // Filter and filter number come from columns 4 and 5 of the prototype row, even when the
        // value edited is in the other grid.
        req.filter = Tables.Cellule(4, row);
        if (Tables.GetcbType(row) == kBoiteImage && req.filter.isEmpty())
            req.filter = QStringLiteral("Images|*.jpg;*.jpeg;*.png;*.bmp;*.tif;*.tiff");
        // Filter numbers start at 1; an empty, non-numeric or smaller entry becomes 1.
        req.filterIndex = std::max(StrToIntDef(Tables.Cellule(5, row), 0), 1);
        req.folder = QrnFileDir(cell);
        result = QrnOpenFile(this, req);
        // An empty name means that no file was chosen, so the old value stays.
        if (result.isEmpty())
            return;
        break;
    }
    default:
        return;
    }
    if (proto)
        Tables.SetCellule(1, row, result);
    else
        Tables.SetValeur(1, row, result);
    AfficheTables();
}

void TFParam::Button3Click() { resize(kLargeurExpert, height()); }

void TFParam::BitBtn1Click() {
    // Answering no skips only the file: the dialog is still accepted, and the edited values remain
    // in Tables for the caller.
    if (OuiNon(QStringLiteral("On enregistre les modifications ?")) == 1)
        SetStatut(SauveParam());
    accept();
}

void TFParam::BitBtn2Click() {
    // Reads the values back from the file, so edits not yet saved do not stay in the tables for
    // the next opening.
    ChargeParam();
    reject();
}

int ZorvParam(cZorv& z, TFParam& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    // Uses the tables as they stand in memory, including changes the user chose not to save to the
    // file.
    ZorvParametres(z, dialog.Tables);
    return 1;
}
