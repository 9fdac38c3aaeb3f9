// The measurement window: the grid of the list, its exports and its print preview.

#include "ui/metre_window.h"

#include <QDate>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/cad.h"
#include "rectify/drawing_changed.h"
#include "rectify/zorv.h"
#include "ui/file_dialogs.h"
#include "ui/garde_clavier.h"
#include "ui/qt_translations.h"
#include "base/tools.h"

namespace metre_window_detail {

// Shows the measurements of a drawing model in a grid, from which the user can save or print them.
// OuvreMetre hides two layers, opens a TFMetre and puts the layers back afterwards. The window's
// constructor builds the controls, lets cMetre calculate and fills the grid. From there on the
// grid is the source: TableExport copies its texts, and both saving and Imprime work from that
// copy, so files and pages hold the texts on screen. TPreview draws its pages through Imprime. Two
// replaceable handlers can take the place of the modal loops.
constexpr int kColonnes = 11;
constexpr int kLargeurDefaut = 64;
constexpr int kHauteurLigne = 20;

// Column 0 has no title: its items carry the link to the measured row. From column 1 on, the order
// must match textes in RemplirTable, and ColonneNombre and kColonneCouleur count in the same
// indices.
const char16_t* const kEntetes[kColonnes] = {u"",        u"Calque",    u"Type", u"Bloc",     u"Ligne",  u"Couleur",
                                             u"Epaisseur", u"Nbre",    u"Longueur", u"Surface", u"ID"};

constexpr int kColonneCouleur = 5;

// Thickness, count, length and area. The answer sets the alignment on screen and, through
// TableExport, the number columns of the files and the printed pages.
bool ColonneNombre(int c) { return c >= 6 && c <= 9; }

// The swatch of a colour (0x00BBGGRR) before its name, as the engine's lists show it: a square of the
// colour with a black border.
QIcon Echantillon(int bgr) {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::black);
    // Red is the low byte: 0x0000FF gives a red square, 0xFF0000 a blue one.
    p.setBrush(QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
    // The one-pixel outline makes the figure 11 by 11 pixels, which still fits the pixmap.
    p.drawRect(0, 1, 10, 10);
    return QIcon(pm);
}

// The size is in points, so the same font can be measured again for a printer in Imprime.
QFont Police(bool gras = false) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    f.setBold(gras);
    return f;
}

// The two button pictures, drawn: a floppy disc for saving, a printer for printing.
QIcon ImageSauve() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(30, 60, 120));
    p.setBrush(QColor(70, 110, 180));
    p.drawRect(1, 1, 13, 13);
    p.setBrush(Qt::white);
    p.drawRect(4, 2, 7, 5);
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(4, 9, 7, 5);
    return QIcon(pm);
}

QIcon ImageImprime() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(4, 1, 7, 5);
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(1, 6, 13, 6);
    p.setBrush(Qt::white);
    p.drawRect(4, 10, 7, 5);
    p.setPen(QColor(0, 160, 0));
    p.drawPoint(12, 8);
    return QIcon(pm);
}

// Holds the places of ImageList1 that no button uses, so that the two real pictures keep their
// indices.
QIcon ImageVide() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    return QIcon(pm);
}

// The print preview: page through the grid, print it after the printer set-up, close.
class TPreview : public QDialog {
public:
    // The view has no content of its own: whenever it needs its pages it emits paintRequested, and
    // Imprime draws all of them on the printer it passes. metre is a bare pointer, so the window
    // must outlive this dialog.
    TPreview(QWidget* owner, const TFMetre* metre) : QDialog(owner), printer_(QPrinter::HighResolution) {
        setObjectName(QStringLiteral("Preview"));
        setWindowTitle(QStringLiteral("Pré-Visualisation"));
        setGeometry(200, 150, 500, 400);
        printer_.setPageOrientation(QPageLayout::Portrait);
        Vue = new QPrintPreviewWidget(&printer_, this);
        Vue->setObjectName(QStringLiteral("Vue"));
        QObject::connect(Vue, &QPrintPreviewWidget::paintRequested, this,
                         [metre](QPrinter* printer) { metre->Imprime(printer); });
        auto* boutons = new QHBoxLayout;
        auto bouton = [this, boutons](const char* name, const QString& text) {
            auto* b = new QPushButton(text, this);
            b->setObjectName(QString::fromLatin1(name));
            boutons->addWidget(b);
            return b;
        };
        Precedent = bouton("Precedent", QStringLiteral("Précédent"));
        Suivant = bouton("Suivant", QStringLiteral("Suivant"));
        Imprimer = bouton("Imprimer", QStringLiteral("Imprimer"));
        // The stretch takes up the free width and pushes Fermer to the right edge.
        boutons->addStretch(1);
        Fermer = bouton("Fermer", QStringLiteral("Fermer"));
        // Both page buttons keep the number between 1 and pageCount, so a click on the first or
        // last page has no effect.
        QObject::connect(Precedent, &QPushButton::clicked, this,
                         [this] { Vue->setCurrentPage(std::max(1, Vue->currentPage() - 1)); });
        QObject::connect(Suivant, &QPushButton::clicked, this,
                         [this] { Vue->setCurrentPage(std::min(Vue->pageCount(), Vue->currentPage() + 1)); });
        QObject::connect(Imprimer, &QPushButton::clicked, this, [this] {
            // The set-up dialog changes the very printer the view uses, so its choices hold for
            // the print that follows. Cancelling it leaves the preview open.
            QPrintDialog setup(&printer_, this);
            FranciseDialogueImpression(setup);
            if (setup.exec() != QDialog::Accepted)
                return;
            // Printing goes through paintRequested again, so paper and preview come from the same
            // drawing code.
            Vue->print();
            accept();  // closes itself after printing
        });
        QObject::connect(Fermer, &QPushButton::clicked, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(4, 4, 4, 4);
        layout->addLayout(boutons);
        layout->addWidget(Vue, 1);
        Vue->setZoomMode(QPrintPreviewWidget::FitInView);
    }

    QPrintPreviewWidget* Vue = nullptr;
    QPushButton* Precedent = nullptr;
    QPushButton* Suivant = nullptr;
    QPushButton* Imprimer = nullptr;
    QPushButton* Fermer = nullptr;

private:
    QPrinter printer_;
};

}  // namespace metre_window_detail

// The order matters: Calcule ends in RemplirTable, which writes to the Table that Construit
// creates. Without a cCad the model handle is null.
TFMetre::TFMetre(QWidget* owner, cCad* Cad1) : QDialog(owner) {
    Construit();
    Calcule(Cad1 != nullptr ? Cad1->GethModele() : nullptr);
}

TFMetre::TFMetre(QWidget* owner, HANDLE hModele) : QDialog(owner) {
    Construit();
    Calcule(hModele);
}

TFMetre::~TFMetre() = default;

void TFMetre::Construit() {
    using namespace metre_window_detail;
    setObjectName(QStringLiteral("FMetre"));
    setWindowTitle(QStringLiteral("Métré"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QFont f(QStringLiteral("Tahoma"));
    // In pixels, like the fixed button positions and heights below.
    f.setPixelSize(11);
    setFont(f);
    resize(643, 503);

    // The buttons below take entries 2 and 4.
    ImageList1 = {ImageVide(), ImageVide(), ImageSauve(), ImageVide(), ImageImprime()};

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(41);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Raised);
    Button1 = new QToolButton(Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(24, 8, 25, 25);
    Button1->setIcon(ImageList1[2]);
    Button1->setToolTip(QString::fromUtf16(kTitreSauveMetre));
    Button2 = new QToolButton(Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(55, 8, 25, 25);
    Button2->setIcon(ImageList1[4]);
    Button2->setToolTip(QStringLiteral("Pré-Visualisation"));
    connect(Button1, &QToolButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QToolButton::clicked, this, [this] { Button2Click(); });

    Table = new QTableWidget(2 - 1, 10, this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->verticalHeader()->hide();
    Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Table->verticalHeader()->setDefaultSectionSize(kHauteurLigne);
    Table->verticalHeader()->setMinimumSectionSize(kHauteurLigne);
    Table->horizontalHeader()->setFixedHeight(kHauteurLigne);
    Table->horizontalHeader()->setDefaultSectionSize(kLargeurDefaut);
    // Column 0 is only 20 pixels wide; a minimum above that would widen it.
    Table->horizontalHeader()->setMinimumSectionSize(10);
    Table->horizontalHeader()->setHighlightSections(false);
    Table->horizontalHeader()->setFont(Police(true));
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setShowGrid(true);
    // Rows have a fixed height, so a wrapped second line would not be visible.
    Table->setWordWrap(false);
    Table->setStyleSheet(QStringLiteral(
        "QTableWidget { gridline-color: rgb(212,212,212); border: 1px solid rgb(171,171,171);"
        " selection-background-color: rgb(165,185,209); selection-color: rgb(0,0,0); background: white; }"
        "QHeaderView::section { background: white; color: rgb(59,59,59); font-weight: bold;"
        " border: none; border-right: 1px solid rgb(171,171,171); border-bottom: 1px solid rgb(171,171,171);"
        " padding: 0px 3px; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Table, 1);
}

void TFMetre::Calcule(HANDLE hModele) {
    // The grid's items keep bare pointers to rows owned by this object, so it has to live as long
    // as they are used.
    Metre = std::make_unique<cMetre>();
    Metre->Calcul(hModele, nullptr);
    RemplirTable();
}

void TFMetre::RemplirTable() {
    using namespace metre_window_detail;
    // The grid is filled once. TableRemplie is set at the very end, so an empty survey leaves it
    // at 0 and a later call can still fill the grid.
    if (TableRemplie != 0)
        return;
    Table->clearContents();
    Table->setColumnCount(kColonnes);
    // The loop below expects one empty row to begin with.
    Table->setRowCount(1);
    QStringList entetes;
    for (const char16_t* e : kEntetes)
        entetes << QString::fromUtf16(e);
    Table->setHorizontalHeaderLabels(entetes);
    Table->setColumnWidth(0, 20);
    for (int c = 1; c < kColonnes; ++c)
        Table->setColumnWidth(c, kLargeurDefaut);
    for (int c = 0; c < kColonnes; ++c)
        if (QTableWidgetItem* h = Table->horizontalHeaderItem(c))
            h->setTextAlignment(ColonneNombre(c) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);

    // The headers are already set here, so an empty survey leaves a titled grid with one blank
    // line.
    if (Metre == nullptr || Metre->Count() == 0) {
        Info(QStringLiteral("Aucune donnée de métré !"), QString());
        return;
    }
    // Painting is off while rows are added, to spare a repaint for each change. A return added
    // before it is switched on again would leave the grid frozen.
    Table->setUpdatesEnabled(false);
    for (const auto& row : Metre->LMetre) {
        // Each entry goes into the last row, then a new empty row is added below it: three entries
        // end as four rows, the last one blank.
        const int l = Table->rowCount() - 1;
        auto* attache = new QTableWidgetItem;
        // This pointer also marks the row as filled; TableExport uses it to tell such rows from
        // the blank one.
        attache->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(row.get())));
        Table->setItem(l, 0, attache);
        // Line types and colours in the engine's own words, as its property window shows them.
        const QString textes[] = {row->GetNomLayer(),
                                  row->GetNomType(),
                                  row->GetNomBloc(),
                                  NomAffiche(row->Cle.TLine),
                                  NomCouleur(row->Cle.Couleur),
                                  FormatNombre(QStringLiteral("0.000"), row->Cle.Epaisseur),
                                  QString::number(row->Nb),
                                  FormatNombre(QStringLiteral("0.000"), row->Long),
                                  FormatNombre(QStringLiteral("0.000"), row->Surf)};
        // textes starts at grid column 1, hence c - 1.
        for (int c = 1; c <= 9; ++c) {
            auto* item = new QTableWidgetItem(textes[c - 1]);
            item->setTextAlignment(ColonneNombre(c) ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
            if (c == kColonneCouleur)
                item->setIcon(Echantillon(row->Cle.Couleur));
            Table->setItem(l, c, item);
        }
        Table->insertRow(Table->rowCount());
    }
    // A column keeps the grid's width unless its texts need more (long layer names, a colour's swatch and
    // name), with a little room after the longest.
    for (int c = 1; c < kColonnes; ++c) {
        // The width needed is measured first, then raised to the default if smaller: 60 pixels
        // give 64, 100 give 104.
        Table->resizeColumnToContents(c);
        Table->setColumnWidth(c, std::max(kLargeurDefaut, Table->columnWidth(c) + 4));
    }
    Table->setUpdatesEnabled(true);
    TableRemplie = 1;
}

cTableMetre TFMetre::TableExport() const {
    cTableMetre t;
    t.Titre = QStringLiteral("Métré");
    // Column 0 is left out, so grid column c becomes export column c - 1, in headers, number flags
    // and cells alike. Code that goes back to the grid, as Imprime does for widths, has to add 1.
    for (int c = 1; c < Table->columnCount(); ++c) {
        const QTableWidgetItem* h = Table->horizontalHeaderItem(c);
        t.Entetes << (h ? h->text() : QString());
        t.Nombres << metre_window_detail::ColonneNombre(c);
    }
    for (int l = 0; l < Table->rowCount(); ++l) {
        const QTableWidgetItem* attache = Table->item(l, 0);
        if (attache == nullptr || attache->data(Qt::UserRole).value<void*>() == nullptr)
            continue;  // the empty line at the end
        QStringList cells;
        for (int c = 1; c < Table->columnCount(); ++c) {
            // A cell without an item gives an empty text, which keeps the cells after it in their
            // columns.
            const QTableWidgetItem* item = Table->item(l, c);
            cells << (item ? item->text() : QString());
        }
        t.Lignes << cells;
    }
    return t;
}

void TFMetre::Button1Click() {
    SaveFileRequest request;
    request.title = QString::fromUtf16(kTitreSauveMetre);
    request.filter = QString::fromUtf16(kFiltreMetre);
    request.confirmOverwrite = true;
    const SaveFileAnswer answer = QrnSaveFile(this, request);
    // An empty name means that no file was chosen, and nothing is written.
    if (answer.fileName.isEmpty())
        return;
    const QString name = NomFichierMetre(answer.fileName, request.filter, answer.filterIndex);
    // The dialog asked about the name it gave; a name that got its extension here is asked about now.
    const bool remplace = name != answer.fileName && QFileInfo::exists(name);
    if (remplace && OuiNon(QStringLiteral("Le fichier ") + name +
                           QStringLiteral(" existe déjà. Voulez-vous le remplacer ?")) != 1)
        return;
    // The format follows the final name, not the selected type, so content and extension agree.
    // Any failure, an extension without a format included, ends in the message.
    if (!EcritMetre(TableExport(), name, FormatMetreExt(QrnFileExt(name))))
        Info(QStringLiteral("Impossible d'écrire le fichier ") + name +
                 QStringLiteral(".\nVérifiez que le dossier existe et que vous pouvez y écrire."),
             QString());
}

// Returns a reference to one function shared by all windows, so that a caller can assign to it.
// While it is empty, Button2Click runs the preview as a modal dialog.
std::function<void(QDialog& preview)>& TFMetre::PreviewHandler() {
    static std::function<void(QDialog&)> handler;
    return handler;
}

void TFMetre::Button2Click() {
    // A local object, so the preview is gone before the window it points to. The handler receives
    // it fully built but not yet shown.
    metre_window_detail::TPreview preview(this, this);
    if (PreviewHandler())
        PreviewHandler()(preview);
    else
        preview.exec();
}

// Returns the number of pages drawn, or 0 when there is no device or painting cannot start on it.
int TFMetre::Imprime(QPagedPaintDevice* device) const {
    using namespace metre_window_detail;
    QPainter p;
    if (device == nullptr || !p.begin(device))
        return 0;
    const cTableMetre t = TableExport();
    const QRect page = p.viewport();
    const double dpi = device->logicalDpiY();
    // Fonts and metrics are bound to the device, so that 8 points are measured at its resolution.
    // Screen metrics would make the rows far too low on a printer.
    const QFont normal(Police(false), device);
    const QFont gras(Police(true), device);
    p.setFont(normal);
    const QFontMetrics fm(normal, device);
    const int hLigne = fm.height() * 3 / 2;
    // At 600 dpi this is 600 * 10 / 25.4, cut to 236 dots.
    const int marge = int(dpi * 10 / 25.4);  // 1 cm
    const QRect zone = page.adjusted(marge, marge, -marge, -marge);
    const int haut = zone.top() + hLigne * 2;         // the date line above the grid
    const int bas = zone.bottom() - hLigne * 2;       // the page number below it
    // The - 1 leaves room for the header, which is repeated on each page: if 40 line heights fit
    // between haut and bas, 39 rows remain. At least 1 is kept, since the next line divides by it.
    const int lignesParPage = std::max(1, (bas - haut) / hLigne - 1);
    // Rounded up: 100 rows at 39 a page give (100 + 38) / 39 = 3. No rows give 0, raised to 1, so
    // the header is still printed.
    const int pages = std::max(1, int((t.Lignes.size() + lignesParPage - 1) / lignesParPage));

    // Column widths after the grid's, scaled to the page when wider.
    const int n = int(t.Entetes.size());
    std::vector<double> largeurs(static_cast<size_t>(n));
    double total = 0;
    // Turns screen pixels into device dots: 600 dpi against a 96 dpi screen gives 6.25, and a
    // column of 64 pixels takes 400 dots.
    const double echelle = dpi / std::max(1, logicalDpiX());
    for (int c = 0; c < n; ++c) {
        largeurs[size_t(c)] = Table->columnWidth(c + 1) * echelle;
        total += largeurs[size_t(c)];
    }
    // All columns shrink by one factor, so their proportions stay: 6000 dots on a zone of 4500 are
    // multiplied by 0.75. A narrower grid is not stretched.
    if (total > zone.width())
        for (double& w : largeurs)
            w *= zone.width() / total;

    const QString date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (int page_i = 0; page_i < pages; ++page_i) {
        // The painter already stands on the first page; asking for a new one there would put a
        // blank sheet in front.
        if (page_i > 0)
            device->newPage();
        p.setPen(Qt::black);
        p.setFont(normal);
        p.drawText(QRect(zone.left(), zone.top(), zone.width(), hLigne), Qt::AlignRight | Qt::AlignVCenter, date);
        // Draws one line of boxes at height y. Header and rows use the same widths, so their
        // borders meet.
        auto ligne = [&](int y, auto cell, bool entete) {
            double x = zone.left();
            p.setFont(entete ? gras : normal);
            for (int c = 0; c < n; ++c) {
                const QRectF r(x, y, largeurs[size_t(c)], hLigne);
                if (entete)
                    p.fillRect(r, Qt::white);
                p.setPen(QColor(171, 171, 171));
                p.drawRect(r);
                p.setPen(entete ? QColor(59, 59, 59) : QColor(0, 0, 0));
                // Half a character on either side keeps the text off the border.
                const int pad = fm.averageCharWidth() / 2;
                // Text is clipped to this rectangle, so one too long for a shrunken column is cut
                // instead of running into the next.
                p.drawText(r.adjusted(pad, 0, -pad, 0),
                           (t.EstNombre(c) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, cell(c));
                x += largeurs[size_t(c)];
            }
        };
        ligne(haut, [&](int c) { return t.Entetes.value(c); }, true);
        const int premiere = page_i * lignesParPage;
        for (int l = premiere; l < std::min(int(t.Lignes.size()), premiere + lignesParPage); ++l)
            ligne(haut + hLigne * (1 + l - premiere), [&](int c) { return t.Cellule(l, c); }, false);
        p.setPen(Qt::black);
        p.setFont(normal);
        p.drawText(QRect(zone.left(), zone.bottom() - hLigne, zone.width(), hLigne), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(page_i + 1) + u'/' + QString::number(pages));
    }
    p.end();
    return pages;
}

// Works like PreviewHandler: one shared function which, once set, gets the window from OuvreMetre
// in place of exec.
std::function<void(TFMetre& window)>& MetreShowHandler() {
    static std::function<void(TFMetre&)> handler;
    return handler;
}

void OuvreMetre(cZorv* z, QWidget* parent) {
    if (z == nullptr || z->CadD == nullptr)
        return;
    // Kept aside, because z->CadD may have changed by the time the window closes.
    cFrameCalage* f = z->CadD;
    // Neither the photo nor the frame outline is part of the survey: they are off while the list is shown,
    // and come back as they were when it closes. Looking at the survey changes nothing to save.
    cLayer* calques[] = {&f->LayerImage, &f->LayerCadre};
    bool visibles[2] = {false, false};
    {
        // The guard lasts for the visibility changes alone; its block ends before the redraw and
        // the window.
        const cGardeModifie garde({f->hDrw});
        for (int i = 0; i < 2; ++i) {
            // A layer without a handle is skipped here and again when the layers are restored.
            if (calques[i]->hTab == nullptr)
                continue;
            // Read before the layer is hidden, since afterwards the earlier state could no longer
            // be told.
            visibles[i] = vzPropGetBool(calques[i]->hTab, vzapi::VZ_PROP_LAYER_VISIBLE) != 0;
            calques[i]->SetVisible(0);
        }
    }
    f->Redessine();
    {
        const cGardeClavier clavier;
        // The constructor already calculates, so this happens with both layers off. The block
        // makes the window, then the keyboard guard, end before the layers are restored.
        TFMetre window(parent, f->Model());
        if (MetreShowHandler())
            MetreShowHandler()(window);
        else
            window.exec();
    }
    // If the frame was replaced or closed meanwhile, calques may point into an object that no
    // longer exists, so nothing is restored. z is read again here and must still be valid.
    if (z->CadD != f)
        return;
    {
        const cGardeModifie garde({f->hDrw});
        // Each layer gets its saved state back, so one that was off before stays off.
        for (int i = 0; i < 2; ++i)
            if (calques[i]->hTab != nullptr)
                calques[i]->SetVisible(visibles[i] ? 1 : 0);
    }
    f->Redessine();
}
