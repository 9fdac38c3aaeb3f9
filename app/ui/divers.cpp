/*
 * Builds three settings panels once, on the tab pages of a form, and lends one of them to a new
 * TFDiagStandard each time a dialog is asked for. The widgets outlive the dialogs, so switches and
 * slider positions stay in them between two openings. The folder dialog loads its fields first and
 * copies them to Zorv and to the company file only on confirmation, whereas the dimension handlers
 * write to the engine handles of Zorv->CadD while the dialog is still open. The three dialogs go
 * through Run, which has them answered by a hook, refused or executed. Zorv and CadD may be null
 * and are tested before use.
 */
#include "ui/divers.h"

#include <QApplication>
#include <QFile>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValidator>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/engine_text.h"
#include "rectify/zorv.h"
#include "ui/confirm_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/html_report.h"
#include "ui/startup.h"
#include "ui/text_files.h"
#include "base/tools.h"
#include "ui/tree_state.h"
#include "base/regular_files.h"

using namespace vzapi;

TFDivers* FDivers = nullptr;

namespace divers_detail {

constexpr int kRoleData = Qt::UserRole;

// The report's parts: level; caption; index (the first line is a heading).
const char16_t* const kElementsHTM[] = {
    u"1;label; Obj; ",
    u"1;InfoSociété;1",
    u"1;ImageSource;2",
    u"2;Plan; 3",
    u"3;Eléments de calage;4",
    u"3;Objets dessinés;5",
    u"3;Image;6",
    u"2;Info photo;7",
    u"1;Image redressée;8",
    u"2; Plan;9",
    u"3;Elements de calage;10",
    u"3;Objets dessinés;11",
    u"3;Cotations;12",
    u"3;Image;13",
    u"2;Résultats;14",
    u"1;Metre;15",
    u"2; Détail;16",
};

// The folder texts travel in the variable record of every saved drawing, whose fields the separator
// divides: a text holding it is refused as it is typed or pasted.
class SansSeparateur : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit drop the whole change, a paste included, and emit inputRejected.
    // Intermediate is not used: a text without the separator, even an empty one, is acceptable at
    // once.
    State validate(QString& input, int&) const override {
        return input.contains(kSepVariables) ? Invalid : Acceptable;
    }
};

// Said under the fields when a typed "|" has been refused.
const char16_t kRefusFrappe[] =
    u"Le caractère « | » n'est pas admis : il sépare les valeurs que le dessin enregistre.";

// The name a field's label gives it ("Société " gives "Société").
QString NomDuChamp(QLineEdit* edit) {
    // The buddy link set when the field was built is the only tie between a label and its field. A
    // field without one is named by its object name instead.
    for (QLabel* label : edit->parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == edit)
            return label->text().trimmed();
    return edit->objectName();
}

QLineEdit* Champ(QWidget* parent, QGridLayout* grid, int row, const char* name, const QString& label,
                 const QString& vide) {
    auto* l = new QLabel(label, parent);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setPlaceholderText(vide);
    l->setBuddy(e);
    grid->addWidget(l, row, 0);
    grid->addWidget(e, row, 1);
    return e;
}


}  // namespace divers_detail


TFDivers::TFDivers(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("FDivers"));
    setWindowTitle(QStringLiteral("Fenetres diverses"));
    // A widget with a parent would otherwise be drawn inside it; the flag makes the form a
    // separate window that its owner still destroys.
    setWindowFlag(Qt::Window);
    auto* l = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    l->addWidget(PageControl1);
    BuildDossier();
    BuildImprimer();
    BuildCotations();
    // Has to follow BuildImprimer, which creates the tree and fills memoHTM.
    TVHTMCreate();
}

TFDivers::~TFDivers() {
    // Another instance may have been registered since; only the one FDivers points to clears it.
    if (FDivers == this)
        FDivers = nullptr;
}

// ---- folder page ----

void TFDivers::BuildDossier() {
    auto* page = new QWidget(PageControl1);
    PageControl1->addTab(page, QStringLiteral("Dossier"));
    auto* pl = new QVBoxLayout(page);
    panDossier = new QWidget(page);
    panDossier->setObjectName(QStringLiteral("panDossier"));
    // The shell starts from the panel's current size and adds its 35-pixel button strip: while the
    // panel is 330 high, the dialog asks for at least 365.
    panDossier->resize(520, 330);
    pl->addWidget(panDossier);
    auto* grid = new QGridLayout(panDossier);
    edNoDossier = divers_detail::Champ(panDossier, grid, 0, "edNoDossier", QStringLiteral("No Dossier "),
                        QStringLiteral("Indiquez le N° de Dossier"));
    edDossier = divers_detail::Champ(panDossier, grid, 1, "edDossier", QStringLiteral("Dossier "),
                      QStringLiteral("Indiquez le libelle du Dossier"));
    edSociete = divers_detail::Champ(panDossier, grid, 2, "edSociete", QStringLiteral("Société "),
                      QStringLiteral("Indiquez le Nom de la société"));
    edAdresse = divers_detail::Champ(panDossier, grid, 3, "edAdresse", QStringLiteral("Adresse "),
                      QStringLiteral("Indiquez l'adresse de la société"));
    edCPVille = divers_detail::Champ(panDossier, grid, 4, "edCPVille", QStringLiteral("CP - VILLE "),
                      QStringLiteral("Code Postal - Ville"));
    edTel = divers_detail::Champ(panDossier, grid, 5, "edTel", QStringLiteral("Tél  "), QStringLiteral("Numéro de Téléphone"));
    edMail = divers_detail::Champ(panDossier, grid, 6, "edMail", QStringLiteral("E-Mail "), QStringLiteral("Adresse Mail"));
    // The logo: a file name with its open button, and the picture below.
    auto* logoLabel = new QLabel(QStringLiteral("Logo "), panDossier);
    auto* logoRow = new QHBoxLayout();
    edLogo = new QLineEdit(panDossier);
    edLogo->setObjectName(QStringLiteral("edLogo"));
    bLogo = new QToolButton(panDossier);
    bLogo->setObjectName(QStringLiteral("bLogo"));
    bLogo->setText(QStringLiteral("..."));
    bLogo->setToolTip(QStringLiteral("Choisir le logo"));
    logoRow->addWidget(edLogo, 1);
    logoRow->addWidget(bLogo);
    grid->addWidget(logoLabel, 7, 0);
    grid->addLayout(logoRow, 7, 1);
    iLogo = new QLabel(panDossier);
    iLogo->setObjectName(QStringLiteral("iLogo"));
    iLogo->setFixedSize(160, 80);
    iLogo->setAlignment(Qt::AlignCenter);
    iLogo->setFrameShape(QFrame::StyledPanel);
    grid->addWidget(iLogo, 8, 1, Qt::AlignLeft);
    // Lets NomDuChamp find "Logo" for this field too, which is not built by Champ.
    logoLabel->setBuddy(edLogo);
    lbSeparateur = new QLabel(QString::fromUtf16(divers_detail::kRefusFrappe), panDossier);
    lbSeparateur->setObjectName(QStringLiteral("lbSeparateur"));
    lbSeparateur->setWordWrap(true);
    lbSeparateur->setStyleSheet(QStringLiteral("color: #b00000;"));
    // Its line is kept while it is hidden, so that the dialog does not grow when it shows.
    QSizePolicy garde = lbSeparateur->sizePolicy();
    garde.setRetainSizeWhenHidden(true);
    lbSeparateur->setSizePolicy(garde);
    lbSeparateur->hide();
    grid->addWidget(lbSeparateur, 9, 0, 1, 2);
    // The empty row below the last one takes the spare height, so the fields stay together at the
    // top.
    grid->setRowStretch(10, 1);
    // The eight fields share one warning line: a refused entry shows it, and the next change that
    // is accepted in one of them hides it. Each validator belongs to its field and goes with it.
    for (QLineEdit* e : ChampsDossier()) {
        e->setValidator(new divers_detail::SansSeparateur(e));
        connect(e, &QLineEdit::inputRejected, this, [this] { lbSeparateur->show(); });
        connect(e, &QLineEdit::textChanged, this, [this] { lbSeparateur->hide(); });
    }
    connect(edLogo, &QLineEdit::textChanged, this, [this] { edLogoChange(); });
    connect(bLogo, &QToolButton::clicked, this, [this] {
        OpenFileRequest request;
        request.title = QStringLiteral("Logo");
        request.filter = QStringLiteral(
            " Jpeg (*.jpg)|*.jpg|Fichier GIF (*.GIF)|*.GIF|Fichier PNG|*.PNG|Tous|*.jpg;*.png;*.gif");
        const QString chosen = QrnOpenFile(panDossier, request);
        // The validator guards what is typed or pasted, but setText keeps a text it finds invalid,
        // so a chosen name is checked here. An empty name, as after a cancelled choice, leaves the
        // present logo alone.
        if (chosen.contains(kSepVariables))
            Info(QStringLiteral("Le nom du fichier ") + chosen +
                 QStringLiteral(" contient le caractère « | », qui n'est pas admis.\nRenommez le fichier ou choisissez-en un autre."));
        else if (!chosen.isEmpty())
            edLogo->setText(chosen);
    });
}

std::array<QLineEdit*, 8> TFDivers::ChampsDossier() const {
    // ChampAvecSeparateur searches in this order, so when several fields hold the separator the
    // user is sent to the earliest one first.
    return {edNoDossier, edDossier, edSociete, edAdresse, edCPVille, edTel, edMail, edLogo};
}

QLineEdit* TFDivers::ChampAvecSeparateur() const {
    for (QLineEdit* e : ChampsDossier())
        if (e->text().contains(kSepVariables))
            return e;
    return nullptr;
}

QString TFDivers::FichierLibelle() { return MesDoc + QStringLiteral("/ZorvLibelle.Txt"); }

// Fills the fields before the dialog opens. When the company file is missing or cannot be read,
// the six company fields keep what they held; lines after the sixth are ignored.
void TFDivers::DOSLireLibelle() {
    QStringList lines;
    if (QFile::exists(FichierLibelle()) && ChargeLignes(FichierLibelle(), lines)) {
        // A short file leaves the missing lines empty.
        while (lines.size() < 6)
            lines << QString();
        // The same order as in DOSSauveLibelle: a line is known only by its position, so the two
        // lists must change together. Setting a different logo name also reloads the picture,
        // through textChanged.
        QLineEdit* const edits[6] = {edSociete, edAdresse, edCPVille, edTel, edMail, edLogo};
        for (int i = 0; i < 6; ++i)
            edits[i]->setText(lines[i]);
    }
    // The folder number and label belong to the job, not to the company, so they come from the
    // document and are not in the file.
    if (Zorv != nullptr) {
        edNoDossier->setText(Zorv->NoDossier);
        edDossier->setText(Zorv->Dossier);
    }
    panDossier->update();
}

bool TFDivers::DOSSauveLibelle() {
    return SauveLignesAnsi(FichierLibelle(), {edSociete->text(), edAdresse->text(), edCPVille->text(), edTel->text(),
                                              edMail->text(), edLogo->text()});
}

void TFDivers::DOSUpdate() {
    if (Zorv == nullptr)
        return;
    Zorv->NoDossier = edNoDossier->text();
    Zorv->Dossier = edDossier->text();
    Zorv->Societe = edSociete->text();
    Zorv->Adresse = edAdresse->text();
    Zorv->CPVille = edCPVille->text();
    Zorv->Tel = edTel->text();
    Zorv->Mail = edMail->text();
    Zorv->Logo = edLogo->text();
}

void TFDivers::edLogoChange() {
    // A file that is not a picture shows none.
    const QImage image = LitImageFichier(edLogo->text(), nullptr, true);
    if (image.isNull()) {
        iLogo->clear();
        return;
    }
    // Only a picture too large for the 160 by 80 frame is scaled, with its proportions kept: 800
    // by 200 becomes 160 by 40. A smaller one is shown at its own size.
    iLogo->setPixmap(QPixmap::fromImage(image.width() > iLogo->width() || image.height() > iLogo->height()
                                            ? image.scaled(iLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                            : image));
}

int TFDivers::Dossier(QWidget* owner) {
    // Read once, before the loop: reading again at each turn would overwrite what the user has
    // just typed when the dialog comes back.
    DOSLireLibelle();
    // Needed although a changed text hides the line too: setting a field to the text it already
    // holds emits no signal.
    lbSeparateur->hide();
    for (;;) {
        // Each turn needs a new shell, because the previous one gave the panel back when it
        // closed. The texts are kept, since the fields belong to the panel.
        TFDiagStandard dialog(owner, panDossier, QStringLiteral("Informations sur le Dossier"));
        if (Run(dialog) != 1)
            break;
        // A text read from the company block's file (written by hand or by an earlier version) may hold
        // the separator that typing refuses: the dialog comes back until it is gone.
        if (QLineEdit* e = ChampAvecSeparateur()) {
            Info(QStringLiteral("Le caractère « | » n'est pas admis dans « ") + divers_detail::NomDuChamp(e) +
                 QStringLiteral(" » : il sépare les valeurs que le dessin enregistre.\nRetirez-le avant de valider."));
            lbSeparateur->show();
            e->setFocus();
            continue;
        }
        // The document takes the texts before the file is written, so a failed save costs only the
        // company block's copy on disk.
        DOSUpdate();
        if (!DOSSauveLibelle())
            Info(QStringLiteral("Sauvegarde de ") + FichierLibelle() + QStringLiteral(" impossible !"));
        break;
    }
    return 1;
}

// ---- report items page ----

void TFDivers::BuildImprimer() {
    auto* page = new QWidget(PageControl1);
    PageControl1->addTab(page, QStringLiteral("Imprimer"));
    auto* pl = new QVBoxLayout(page);
    panTVHTM = new QWidget(page);
    panTVHTM->setObjectName(QStringLiteral("panTVHTM"));
    panTVHTM->resize(300, 420);
    pl->addWidget(panTVHTM);
    auto* l = new QVBoxLayout(panTVHTM);
    TVHTM = new QTreeWidget(panTVHTM);
    TVHTM->setObjectName(QStringLiteral("TVHTM"));
    TVHTM->setHeaderHidden(true);
    TVHTM->setIndentation(19);
    TVHTM->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(TVHTM, 1);
    Button1 = new QPushButton(QStringLiteral("Info dossier ..."), panTVHTM);
    Button1->setObjectName(QStringLiteral("Button1"));
    l->addWidget(Button1, 0, Qt::AlignLeft);
    TVInstalleEtats(TVHTM);
    // This can open on top of the report-items dialog: that one has borrowed panTVHTM, while
    // Dossier borrows panDossier.
    connect(Button1, &QPushButton::clicked, this, [this] { Dossier(Zorv != nullptr ? Zorv->Parent : nullptr); });
    for (const char16_t* line : divers_detail::kElementsHTM)
        memoHTM << QString::fromUtf16(line);
}

// Starts from an empty tree, so a rebuild loses the user's switches and puts each item back in
// state 1.
void TFDivers::TVHTMCreate() {
    TVHTM->clear();
    QTreeWidgetItem *root = nullptr, *second = nullptr, *parent = nullptr;
    for (qsizetype i = 1; i < memoHTM.size(); ++i) {
        const QStringList cells = memoHTM[i].split(u';');
        const QString level = cells.value(0);
        bool ok = false;
        // Trimmed because some lines have a blank before the number: "2;Plan; 3" gives 3. An index
        // that is not a number is stored as 0.
        const int index = cells.value(2).trimmed().toInt(&ok);
        if (level == u"1")
            parent = nullptr;
        else if (level == u"2")
            parent = root;
        else if (level == u"3")
            parent = second;
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TVHTM);
        node->setText(0, cells.value(1).trimmed());
        node->setData(0, divers_detail::kRoleData, ok ? index : 0);
        TVSetEtat(node, 1);
        // Remembered for the lines that follow. A level 3 node needs no memory, as nothing hangs
        // from it.
        if (level == u"1")
            root = node;
        else if (level == u"2")
            second = node;
    }
    TVHTM->expandAll();
}

int TFDivers::HTMImprime(QWidget* owner) {
    // The tree itself moves into the dialog and back, so HTMOk afterwards reads the very items the
    // user switched.
    TFDiagStandard dialog(owner, panTVHTM, QStringLiteral("Eléments à Imprimer"));
    return Run(dialog);
}

int TFDivers::HTMOk(int n) const { return TVOk(TVHTM, n); }

// ---- dimension style page ----

void TFDivers::BuildCotations() {
    auto* page = new QWidget(PageControl1);
    PageControl1->addTab(page, QStringLiteral("Cotations"));
    auto* pl = new QVBoxLayout(page);
    panCotation = new QWidget(page);
    panCotation->setObjectName(QStringLiteral("panCotation"));
    panCotation->resize(380, 150);
    pl->addWidget(panCotation);
    auto* grid = new QGridLayout(panCotation);
    selFont = new QFontComboBox(panCotation);
    selFont->setObjectName(QStringLiteral("selFont"));
    selFont->setToolTip(QStringLiteral("Sélectionnez une police de caractère dans la liste"));
    selFont->setEditable(false);
    bDimColor = new QPushButton(panCotation);
    bDimColor->setObjectName(QStringLiteral("bDimColor"));
    bDimColor->setToolTip(QStringLiteral("Sélectionnez une couleur pour les textes"));
    bDimColor->setFixedSize(60, 22);
    tBar = new QSlider(Qt::Horizontal, panCotation);
    tBar->setObjectName(QStringLiteral("tBar"));
    // The slider counts tenths of the text height, so 200 stands for 20. Range and value are set
    // before the signal is connected, and so reach no drawing.
    tBar->setRange(1, 200);
    tBar->setValue(10);
    tBar->setToolTip(QStringLiteral("Déplacez le curseur pour augmenter ou diminuer  la taille des textes"));
    grid->addWidget(new QLabel(QStringLiteral("Fonte"), panCotation), 0, 0);
    grid->addWidget(selFont, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Couleur"), panCotation), 1, 0);
    grid->addWidget(bDimColor, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Hauteur texte"), panCotation), 2, 0);
    grid->addWidget(tBar, 2, 1);
    grid->setRowStretch(3, 1);
    connect(selFont, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (!lecture_)
            selFontSelectFontName(f.family());
    });
    connect(tBar, &QSlider::valueChanged, this, [this](int v) {
        if (!lecture_)
            tBarChanged(v);
    });
    connect(bDimColor, &QPushButton::clicked, this, [this] { bDimColorClick(); });
}

void TFDivers::MontreCouleur() {
    // name() gives the "#rrggbb" form that a style sheet reads.
    bDimColor->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #808080;")
                                 .arg(CouleurQt(DimColor).name()));
}

void TFDivers::DimChange(QWidget* owner) {
    cFrameCalage* d = Zorv != nullptr ? Zorv->CadD : nullptr;
    // Setting the controls below emits the same signals as a user's move. Without the flag,
    // opening the dialog on a height of 2.5 would put the slider at 25, and tBarChanged would
    // write 2 back into the style.
    lecture_ = true;
    // With no drawing, or for a handle that is null, the control keeps its former value and the
    // dialog opens all the same.
    if (d != nullptr) {
        if (d->LayerDim.hTab != nullptr)
            DimColor = vzPropGetInt(d->LayerDim.hTab, VZ_PROP_LAYER_COLOR);
        if (d->hDimStyle != nullptr)
            tBar->setValue(static_cast<int>(vzPropGetFloat(d->hDimStyle, VZ_PROP_DIMSTYLE_TH) * 10));
        if (d->hDimText != nullptr)
            selFont->setCurrentFont(QFont(FromVzText(vzPropGetStr(d->hDimText, VZ_PROP_TSTYLE_FONT))));
    }
    MontreCouleur();
    // Must be lowered before the dialog runs, or the user's own font and height changes would be
    // ignored.
    lecture_ = false;
    TFDiagStandard dialog(owner, panCotation, QStringLiteral("Style de cotation"));
    // The modal result is not used: changes are already in the engine when the dialog closes, and
    // cancelling does not undo them.
    Run(dialog);
}

void TFDivers::selFontSelectFontName(const QString& font) {
    cFrameCalage* d = Zorv != nullptr ? Zorv->CadD : nullptr;
    if (d == nullptr || d->hDimText == nullptr)
        return;
    vzPropPutStr(d->hDimText, VZ_PROP_TSTYLE_FONT, VzText(font));
    DimIsChanged();
}

void TFDivers::tBarChanged(int position) {
    cFrameCalage* d = Zorv != nullptr ? Zorv->CadD : nullptr;
    if (d == nullptr || d->hDimStyle == nullptr)
        return;
    // Whole units only: position 25 gives 2.
    vzPropPutFloat(d->hDimStyle, VZ_PROP_DIMSTYLE_TH, static_cast<double>(position / 10));
    DimIsChanged();
}

void TFDivers::bDimColorClick() {
    int chosen = -1;
    // The member hook hides the free function of the same name, hence the leading "::" to reach
    // the default dialog.
    chosen = ChoisitCouleur ? ChoisitCouleur(DimColor) : ::ChoisitCouleur(this, DimColor);
    if (chosen < 0)
        return;
    // The swatch follows the choice even when there is no drawing to write it to.
    DimColor = chosen;
    MontreCouleur();
    cFrameCalage* d = Zorv != nullptr ? Zorv->CadD : nullptr;
    if (d != nullptr && d->LayerDim.hTab != nullptr)
        vzPropPutInt(d->LayerDim.hTab, VZ_PROP_LAYER_COLORT, DimColor);
    DimIsChanged();
}

void TFDivers::DimIsChanged() {
    if (Zorv != nullptr && Zorv->CadD != nullptr)
        Zorv->CadD->Redessine();
    // Handles the waiting events, repaints among them, while the modal dialog is still open.
    // Further slider or font signals may be delivered here, so a handler can be entered again
    // before this call returns.
    QApplication::processEvents();
}

int TFDivers::Run(TFDiagStandard& dialog) {
    // The hook comes before the CannotAsk test, so a caller that supplies answers gets them even
    // where no question can be put to a user.
    if (Execute)
        return Execute(dialog);
    // Answers as a cancel would, so Dossier saves nothing. The shell was never executed; its
    // destructor gives the panel back.
    if (CannotAsk(dialog.windowTitle()))
        return 2;
    return dialog.exec();
}
