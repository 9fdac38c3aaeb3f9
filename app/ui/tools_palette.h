#pragma once

// The tools palette: a page control whose pages (information, results, calibration, orthophoto, drawing
// tree, files, parameters) the main window shows in its tools column. The palette is also the view of the
// rectification document: it shows the search trace, the results and the photo information (cZorvVue).
// One palette exists while the program runs, reached through FZorvTools.
//
// Every page carries its tag (the widget property "Tag"): 1 information, 2 results, 3 properties,
// 4 orthophoto, 5 calibration, 6 drawing, 7 files, 8 search trace ("3D"), 9 parameters; the request for
// tag 10 (distances) shows the calibration page without starting the calibration editing.

#include <QImage>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "api/vizenta_types.h"
#include "cadlink/cad.h"
#include "rectify/ortho_picture.h"
#include "rectify/zorv.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TFloatEdit;

class TFZorvTools : public QWidget, public cZorvVue {
    Q_OBJECT
public:
    explicit TFZorvTools(QWidget* parent = nullptr);
    ~TFZorvTools() override;

    // The page control the main window moves into its tools column.
    QTabWidget* Pages = nullptr;
    // Information page: the document's information lines, the photo's lines (hidden).
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* MemoImage = nullptr;
    // Results page.
    QPlainTextEdit* Memo2 = nullptr;
    // The search trace.
    QPlainTextEdit* Memo3 = nullptr;

    // ---- pages (each with its tag) ----
    QWidget* PageInfo = nullptr;         // 1
    QWidget* PageResultat = nullptr;     // 2
    QWidget* PageProp = nullptr;         // 3
    QWidget* PageOrthophoto = nullptr;   // 4
    QWidget* PageCalage = nullptr;       // 5
    QWidget* PageDessin = nullptr;       // 6
    QWidget* PageSauve = nullptr;        // 7
    QWidget* Page3D = nullptr;           // 8
    QWidget* PageParametre = nullptr;    // 9
    QWidget* panProp = nullptr;          // host of the property panels
    QWidget* panParam = nullptr;         // host of the parameter table's panel
    // The parameter table's panel, moved into panParam when the parameters page is shown (none before).
    QWidget* PanelParam = nullptr;
    // Non-zero while the property panels of the developer's mode exist: the properties tab is shown.
    int ModeDev = 0;

    // ---- information page ----
    TFloatEdit* edCoef = nullptr;

    // ---- 3D page ----
    QPushButton* bAjuste = nullptr;

    // ---- calibration page ----
    QComboBox* cbMode = nullptr;
    QToolButton* bMode = nullptr;
    QCheckBox* ckAutoDraw = nullptr;
    QCheckBox* ckVerrou = nullptr;
    QToolButton* bModeAxe = nullptr;
    QToolButton* bModeDist = nullptr;
    TFloatEdit* edDist = nullptr;
    QWidget* panDistances = nullptr;
    QLabel* LabDist = nullptr;
    QToolButton* bMes[5] = {};
    TFloatEdit* edMes[5] = {};
    QPushButton* bCalcul = nullptr;

    // ---- files page ----
    QPushButton* Button7 = nullptr;   // load a drawing
    QPushButton* Button8 = nullptr;   // save the source drawing
    QPushButton* Button9 = nullptr;   // save the rectified drawing
    QPushButton* Button10 = nullptr;  // export the source drawing
    QPushButton* Button11 = nullptr;  // export the rectified drawing
    QPushButton* bOrtho = nullptr;
    QPushButton* Button3 = nullptr;   // print
    // The document's file operations (each does nothing until set).
    std::function<void()> LoadPlanS, SauvePlanS, SauvePlanD, Imprime;
    std::function<void(int kind)> Export;

    // ---- orthophoto page ----
    QLabel *OlabFichier = nullptr, *OlabDim = nullptr, *OlabTaille = nullptr, *OlabMini = nullptr,
           *OlabMaxi = nullptr, *OLabDimU = nullptr, *OlabDimRes = nullptr, *OlabSizeRes = nullptr;
    QPushButton *ORecadrer = nullptr, *Button1 = nullptr, *Button2 = nullptr, *Button12 = nullptr;
    TFloatEdit* edUPix = nullptr;
    double Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;  // the frame's extents, drawing units
    int Largeur = 0, Hauteur = 0;                   // photo size after OrthoInit, frame extents after OrthoUpdate
    int LargeurRes = 0, HauteurRes = 0;             // the orthophoto's size in pixels
    // What the orthophoto page asks of the program; null members answer as a user who confirms:
    // the file name to save under (given the default one; empty: cancelled), the preview (false: cancelled),
    // a Yes/No question (true: Yes), the question whether to stop the running work (true: Yes; the keys that
    // asked for the stop cannot answer it), an information box.
    std::function<QString(const QString& defaut)> DemandeFichier;
    std::function<bool(const QImage& image)> Apercu;
    std::function<bool(const QString& question)> Question;
    std::function<bool(const QString& question)> QuestionArret;
    std::function<void(const QString& message)> Message;
    // The photo of the source frame as a picture; null when there is none (set by the program; without it
    // the photo file is read).
    std::function<QImage()> PhotoSource;
    // The rows the last orthophoto computation made before it ended (all of them, or those made before a
    // stop took effect).
    int LignesCalculees = 0;
    // The last information box shown (tests read it).
    QString DernierMessage;

    // ---- drawing page ----
    QPushButton* bGestion = nullptr;
    // The object-type dialog ("Gérer"); the tree is rebuilt after it (does nothing until set).
    std::function<void()> GestionTypes;
    QPushButton* bPlusPlus = nullptr;
    // The object-type dialog opened on a new type of the group of the type given (null: the dialog's
    // current group), for the user to name and set it up ("+"); the tree is rebuilt after it (does nothing
    // until set).
    std::function<void(HANDLE hLayer)> AjouteType;
    void bPlusPlusClick();
    QTreeWidget* TV = nullptr;
    QPlainTextEdit* MemoInfo = nullptr;
    // The object types shown in the tree: the layers of the object-type drawing whose record's integer
    // slot 4 is 1, with their group (1 linear, 2 surfaces, 3 points).
    struct TypeObjet {
        HANDLE hLayer = nullptr;
        int Groupe = 1;
    };
    std::vector<TypeObjet> TypesObjets;
    // Where the tree takes its object types from at every rebuild (the object-type dialog's tree);
    // TypesObjets is kept as it is while unset.
    std::function<std::vector<TypeObjet>()> ListeTypes;
    // Renames an object type (its layer) to the name typed in the tree; false when refused. The type
    // nodes are editable only while it is set.
    std::function<bool(HANDLE hLayer, const QString& name)> RenommeType;
    // The object-type dialog's drawing (its layers are the object types), shown in the preview view
    // CadApercu when a type is selected; null until the program sets it.
    std::function<HANDLE()> DessinTypes;
    // The preview view of the drawing page, made at the page's first showing; and its host.
    std::unique_ptr<cCad> CadApercu;
    QWidget* Panel1 = nullptr;
    // Display formats of lengths and areas of the tree and the entity information.
    QString FormatLongueur = QStringLiteral("0.000");
    QString FormatSurface = QStringLiteral("0.00");

    // Makes the page of a tag the active one (1 information, 2 results, 3 properties, 4 orthophoto,
    // 5 calibration, 6 drawing, 7 files, 9 parameters, 10 distances; anything else information).
    void Active(int tag);
    // After a photo was opened: the information lines, the results and drawing tabs, the coefficient.
    void ActiveImage();
    // Back to the state at start.
    void Init();
    // The common steps of a page change, then the page of the active tab's tag.
    void PagesChange();
    // Hides the tabs of the working pages; the properties tab only while ModeDev is set.
    void PagesInvisibles();
    // The tag of the active page (the request 10 counts as 5).
    int TagActif() const;
    // The page of a tag (null for none).
    QWidget* Page(int tag) const;
    bool TabVisible(int tag) const;
    void MontreTab(int tag, bool visible);

    // The entity tree of a drawing's user entities (the entity to select, or null).
    void TVUpdate(cCad* cad, HANDLE hEnt);
    int TVSelectEnt(HANDLE hEnt) override;
    // The same for the drawing hDrw (null: the rectified frame's).
    void TVUpdate(HANDLE hDrw, HANDLE hEnt) override;
    void TVRepaint() override;
    // The entity tree rebuilt once control returns to the event loop (one rebuild for many requests).
    void TVAMettreAJour() override;
    void SuitCalageApres() override;
    void ChargeTVDessin();
    void TVVide();
    QTreeWidgetItem* TVGetLayer(HANDLE hLayer) const;
    // The entity's measure as the tree shows it ("S= area", "L= length"); the entity's type name for
    // entities that are not polylines.
    QString TexteEntite(HANDLE hEnt) const;

    // Shows and hides the object types' layers in both working drawings as their tree check boxes say.
    void TVUpdateState();
    // A press on the tree found item (its box, if pressed, already switched): an entity is shown, a type's
    // or group's switch reaches the drawings.
    void TVMouseDown(QTreeWidgetItem* item);
    // The tree's selection moved to item (null: none).
    void TVChange(QTreeWidgetItem* item);
    // A type node's text was edited: the type is renamed, or the node gets its name back.
    void TVEdited(QTreeWidgetItem* item);
    // A click on an entity node: selects the entity in both drawings and shows its information.
    void TVClick(QTreeWidgetItem* item);
    // The information memo of an entity node: its measure at the document's scale and the totals of its
    // object type in the rectified drawing.
    void TVAfficheInfos(QTreeWidgetItem* item);
    // Selects the type node of a layer: its index among the tree's nodes, -1 when no node has the layer.
    int TVSelectLayer(HANDLE hLayer);
    // The selected object type becomes the current layer of both working drawings: its layer, null when
    // no object type (or a group) is selected.
    HANDLE ActiveLayer();
    // The first showing of the drawing page makes the preview view.
    void PageDessinShow();

    // A distance line selected in the source drawing pushes its measure button (calibration page only).
    void SelectBouton(HANDLE hEnt) override;
    // The distance the scale uses (the camera distance, or the first entered distance line).
    double CalculDist();
    // The distance buttons green when their distance is entered, red when not; then a calculation.
    void ActiveBouton();
    // The distance buttons' colours alone: green for an entered distance, red for one not entered.
    void CouleursBoutons();

    // The orthophoto page follows the orthophoto frame.
    void OrthoUpdate() override;
    void OrthoInit();
    void OrthoAfficheRes();
    // Computes the orthophoto and writes it to the file; the name written, empty when nothing was.
    QString OrthoImage(const QString& fileName);
    // The orthophoto of the current frame and resolution, computed under its progress window (null when it
    // cannot be made or the user stopped it); what OrthoImage previews and saves.
    OrthoPicture CalculeOrtho();
    // The same as a picture of the toolkit (a copy, for what reads its pixels that way).
    QImage ImageOrtho();
    // The orthophoto frame changed in the rectified drawing: the page follows it.
    void CalculOrtho() override;
    // The calibration dialog follows the line of its own view.
    void CalibrationModifiee(HANDLE hWin) override;

    // ---- handlers ----
    void cbModeChange();
    // The page's controls for a mode: the placing button's picture, the controls the mode hides, the
    // title of the distances panel.
    void MontreMode(int mode);
    void bModeClick();
    void bModeDistClick();
    void bModeAxeClick();
    void ckAutoDrawClick();
    void ckVerrouClick();
    void edDistChange();
    void edMesValueValidate(int n);    // n 1-5
    void edMesExtraButtonClick(int n); // n 1-5
    void bMesClick(int tag);           // tag 30-34
    void bCalculClick();
    void edCoefExit();
    void edCoefChange();
    void bAjusteClick();
    void Button1Click();
    void Button12Click();
    void ORecadrerClick();

    // ---- cZorvVue ----
    void TraceEfface() override;
    void TraceAjoute(const QString& line) override;
    void AfficheResultats(const QString& statusLine, const QStringList& memoLines) override;
    QStringList MemoImage_() const;
    QStringList LignesImage() const override;
    // The rectified frame's window: zoomed onto a rectangle of the rectified drawing, redrawn.
    void ZoomRedresse(double x1, double y1, double x2, double y2) override;
    void RedessineRedresse() override;

private:
    void BuildInfoPages();
    void BuildCalage();
    void BuildOrtho();
    void BuildDessin();
    void BuildSauve();
    void ResetCalage();
    void Info(const QString& message);
    // The window the orthophoto page's dialogs open over: the main window that shows the page.
    QWidget* FenetreOrtho();
    bool initialising_ = false;  // the page switch itself changes the active tab
    bool tvEnAttente_ = false;   // a rebuild of the entity tree is on its way
    bool suiviEnAttente_ = false;  // the calibration's follow-up is on its way
    int requete_ = 0;            // the tag Active asked for, while its page change runs
};

// The palette of the running program; null when there is none.
extern TFZorvTools* FZorvTools;

// The item texts and mode numbers of the calibration mode list, in order.
struct ModeCalage {
    const char16_t* texte;
    int mode;
};
extern const ModeCalage kModesCalage[6];
