#pragma once

// The rectification document: the one object that holds the calibration mode, the camera values, the
// orientation of the photographed plane, the scale, the homographies between the source drawing and the
// rectified drawing, and the folder details of the report. It works on the calibration elements of two
// frames (the source frame with the photo and the rectified frame) and computes the rectification from
// them.
//
// Calculation space: three-dimensional, in pixels of the source photo. The photo lies in the plane z = 0,
// centred on the origin, one drawing unit per pixel, so a point (x, y) of the source drawing is the image
// point (x, y, 0). The camera is the point (0, 0, Dcc), Dcc = −Coef². The photographed plane passes through
// the origin, turned by the angles AX, AY, AZ (grades, 400 to the turn) with the rotation Rx·Ry·Rz.
//
// The document itself draws no window. What a calculation shows on screen (the search trace, the results
// memo and status line, the zoom of the rectified window, the mirroring of the user's entities) goes
// through the optional view hooks Vue; without them the calculation runs the same and only the drawings
// and the fields change.

#include <QString>
#include <QStringList>

#include <functional>
#include <unordered_map>
#include <vector>

#include "api/vizenta_types.h"
#include "rectify/frame_elements.h"
#include "rectify/geometry.h"
#include "rectify/homography.h"
#include "rectify/twin_states.h"

// What a calculation shows on screen; every hook does nothing by default.
class cEvent;

class cZorvVue {
public:
    virtual ~cZorvVue() = default;
    // The search trace (the palette's 3D page memo): emptied at the start of a calculation, one line per
    // search pass.
    virtual void TraceEfface() {}
    virtual void TraceAjoute(const QString& line) { (void)line; }
    // The results: the one-line summary of the source frame's status bar and the lines of the results memo.
    virtual void AfficheResultats(const QString& statusLine, const QStringList& memoLines) {
        (void)statusLine;
        (void)memoLines;
    }
    // The lines of the photo-information memo, for the information summary.
    virtual QStringList LignesImage() const { return {}; }
    // Zooms the rectified window onto the rectangle (drawing units).
    virtual void ZoomRedresse(double x1, double y1, double x2, double y2) {
        (void)x1; (void)y1; (void)x2; (void)y2;
    }
    // Redraws the rectified window.
    virtual void RedessineRedresse() {}

    // The tools palette. Rebuilds the entity tree of a drawing with hEnt selected (null: none).
    virtual void TVUpdate(HANDLE hDrw, HANDLE hEnt) {
        (void)hDrw;
        (void)hEnt;
    }
    // Selects the node of an entity in the entity tree; the node's index, -1 when none.
    virtual int TVSelectEnt(HANDLE hEnt) {
        (void)hEnt;
        return -1;
    }
    // Pushes the measure button of a distance line.
    virtual void SelectBouton(HANDLE hEnt) { (void)hEnt; }
    // Repaints the entity tree at once.
    virtual void TVRepaint() {}
    // Rebuilds the entity tree of the rectified drawing once the work in hand is done: entities added,
    // brought back or erased one after the other rebuild it once.
    virtual void TVAMettreAJour() {}
    // The orthophoto page follows the orthophoto frame.
    virtual void OrthoUpdate() {}
    // The calibration follows its elements (SuitCalage) once the work in hand is done: a command of the view
    // that moves several of them reports each, and the results follow them all at once.
    virtual void SuitCalageApres() {}
    // Recomputes the orthophoto of the rectified frame's layout.
    virtual void CalculOrtho() {}
    // The calibration dialog: a grip or a property of an entity in window hWin changed (the dialog shows
    // its measured pixel length when hWin is its own drawing window).
    virtual void CalibrationModifiee(HANDLE hWin) { (void)hWin; }
};

// The entity types that get a twin in the other drawing.
inline constexpr int kTypesMiroir[] = {102, 110, 132, 137};

class QWidget;
class TFrame1;
class TPanneauTitre;
class cCad;

// One row of the measurement list as the report shows it: the row's text (nine fields each followed by
// "|": type, layer, block, linetype, text style, key, key "0.00", total length, total area) and the detail
// line of its first entity (key, length, area, each followed by "|"; empty when it is not a polyline).
struct cMetreLigneRapport {
    QString Ligne;
    QString Detail;
};

// What the window operations ask of dialogs and files that other parts of the program provide; each does
// nothing (or answers 0) while it is not set.
struct cZorvDialogues {
    // Saves the source or the rectified drawing (an empty name: the user chooses it).
    std::function<void(const QString& fileName)> SauvePlanS;
    std::function<void(const QString& fileName)> SauvePlanD;
    // Opens a saved drawing as the source or the rectified drawing (an empty name: the user chooses it).
    std::function<void(const QString& fileName)> LoadPlanS;
    // The camera coefficient of the calibration table for a photo's image record; 0 when none applies.
    std::function<double(HANDLE hImage)> Coefficient;
    // The folder information dialog.
    std::function<void()> InfosDossier;
    // The entry of the four real points of the quadrilateral.
    std::function<void()> Mode4Points;
    // A loaded source drawing names its parameter file (name only, or a path): the parameter table is
    // bound to it and the document reads its values again.
    std::function<void(const QString& fileName)> FichierParametres;
    // The report: the report-items dialog (1 when the user confirms; while not set, the report goes on),
    // whether report item n (1-16) is ticked (while not set, every item is), and the measurement list of a
    // drawing (while not set, the report has none).
    std::function<int()> HTMImprime;
    std::function<int(int n)> HTMOk;
    std::function<QList<cMetreLigneRapport>(HANDLE hDrw)> MetreRapport;
};

// Calibration modes.
enum : int {
    kModeRectangle = 0,
    kModeParalleles = 1,
    kModeParallelesRectangle = 2,
    kModeAngleDroit = 3,
    kModeHorizontaleVerticale = 4,
    kModeQuatrePoints = 5,
    kModeDistancesMultiples = 6
};

class cZorv {
public:
    cZorv();
    // Releases the windows made by CreeFenetres (the frames, the palette).
    ~cZorv();
    cZorv(const cZorv&) = delete;
    cZorv& operator=(const cZorv&) = delete;

    // ---- frames and hooks (not owned) ----
    cFrameCalage* CadS = nullptr;  // source frame (kind 1001)
    cFrameCalage* CadD = nullptr;  // rectified frame (kind 1002)
    cZorvVue* Vue = nullptr;

    // ---- data ----
    double xminold = 0, yminold = 0, pixold = 0, wold = 0, hold = 0;  // last partial raster frame
    double Focale = 0;     // focal length from the photo's metadata
    double Focale35 = 0;   // 35 mm equivalent
    QString FormatDist = QStringLiteral("0.000");   // number picture for distances
    QString FormatAngle = QStringLiteral("0.0000"); // for angles
    QString FormatSurf = QStringLiteral("0.00");    // for surfaces
    int CoulCadre = 0;     // colour of the calibration quadrilateral (0x00BBGGRR)
    int CoulDist = 0;      // colour of the distance lines
    int EpCadre = 3;       // line widths in the source frame
    int EpDist = 3;
    int NoPartiel = 0;
    int MAJOk = 0;
    int Mode = kModeRectangle;
    int SynchroMode = 0;
    int AutoDraw = 0;
    int ModeAxe = 0;       // 0: Dist lies on the plane; else Dist is the camera-to-target distance
    int Sens = 1;          // scan order of the search, flipped by each pass
    int iDist = -1;
    int nbDist = 0;        // entered mode-6 distances, counted by Calcul
    int SansSource = 0;    // a rectified drawing opened without its source: no calculation
    bool CoefNul = false;  // the camera coefficient is arbitrary
    bool Verrou = false;   // the calculation is locked (shown in the results)
    bool DistOk = false;   // a distance has been entered
    bool CalculOk = false; // a calculation has completed since the last Init
    QString DernierEchec;  // why the last calculation gave no result; empty after one that gave one
    int EchecsTus = 0;     // above 0, a refused calculation is not said in a box: its caller says it
    double Coef = 0;       // camera coefficient: the camera lies Coef² pixels from the photo plane
    double Dcc = 0;        // z of the camera, −Coef²
    double Dcc1 = 0;       // distance from the camera to the plane's origin, drawing units
    double Echelle = 1.0;  // scale: drawing units per calculation-space unit
    double DAxe = 0;       // entered distance from the camera to the target point
    double Dist = 0;       // entered distance, meaning set by ModeAxe
    double AX = 0, AY = 0, AZ = 0;  // rotation of the photographed plane, grades
    double DistR[10] = {};  // entered lengths of the distance lines, 0-4 used, 0 = not entered
    gPoint p[4];           // source quadrilateral (calculation space)
    gPoint pr[4];          // its vertices in plane coordinates (x, y)
    gPoint P4P[4];         // mode 5: typed real coordinates (x, y)
    gHomographie Homo;     // source drawing → rectified drawing
    gHomographie HomoDS;   // rectified drawing → source drawing
    gHomographie HomoPrec; // copies taken at the end of the last solution
    gHomographie HomoDSPrec;
    int FlagHom = 0;
    int HomoChange = 0;
    int LastKey = 101;
    int SaisieEnCours = 0;
    QString NoDossier, Dossier, Societe, Adresse, CPVille, Tel, Mail, Logo;  // folder and company
    QString FichierParam = QStringLiteral("ZorvParam.par");  // the parameter table in use

    // Resets the calculation state (the frames' drawings are the window part's business).
    void Init();

    // ---- windows (made by CreeFenetres, owned) ----
    QWidget* Parent = nullptr;           // the main window
    TPanneauTitre* CadSource = nullptr;  // panel of the source frame, shows its caption
    TPanneauTitre* CadDest = nullptr;    // panel of the rectified frame
    QWidget* CadPS = nullptr;            // host of the source frame's view
    QWidget* CadPD = nullptr;            // host of the rectified frame's view
    TFrame1* FrameS = nullptr;           // the window frames behind CadS and CadD
    TFrame1* FrameD = nullptr;
    cZorvDialogues Dialogues;

    // Makes the tools palette (the global FZorvTools, the document's view) and the two frames on the
    // panels, captions the panels, then resets everything (InitFenetres).
    void CreeFenetres(QWidget* Owner, TPanneauTitre* CadSo, TPanneauTitre* CadDe, QWidget* CadPS1, QWidget* CadPD1);
    // Makes the parameter table (bound to the general folder's values, read into the document) and the
    // object-type dialog, and gives the palette its object types from that dialog.
    void CreeDialogues(QWidget* Owner);
    // Init, then the window part of the reset: the engine's events on, the progress window of drawing
    // loads and saves, both frames on new empty drawings, the palette on its first page, the typed points
    // from the (now empty) quadrilateral, the photo memo emptied.
    void InitFenetres();
    // Asks for a photo and starts a new rectification with it; the source frame's photo file name (the
    // previous one when the user cancels).
    QString New();
    // Asks, for each frame whose drawing changed, whether to save it (source first: Oui, Non or Annuler),
    // and saves it on Oui. False when the work must stay as it is: a save the user asked for did not happen
    // (the drawing is still changed), or a question was answered Annuler (or Escape, or closed without an
    // answer); the questions after it are not asked.
    bool SauveModif();
    // Whether a frame's drawing holds work not saved: a change of the drawing, or values of its record
    // (mode, coefficient, distances, folder) changed since it was opened or saved (then marked changed).
    bool PlanModifie(cFrameCalage* Frame);
    // Both drawings as they are now count as saved (a new photo, a drawing just opened): their records
    // are written into them and they are marked unchanged.
    void PlansEnregistres();
    // Shows the calibration elements of a mode in both frames and recalculates.
    int ActiveMode(int Mod);
    // Puts the mode's calibration elements into editing (selected in the source window).
    void ClickMode();
    // Selects the target point, recalculates, redraws.
    void SelectAxe();
    // Shows and selects distance line 1, recalculates, redraws.
    void SelectDist();
    // Shows distance line Index (30-34) in both frames and selects it in the source; other indexes: nothing.
    void SelectDistR(int Index);
    // Redraws the source window, then the rectified one.
    void Redraw();
    // Lays the palette and the two frames side by side in the main window.
    void Reorganise();
    // Redraws both windows and colours the captions: the frame with the focus money green, the other silver.
    void Focus();
    // Shows or hides the object-type layers (integer slot 4 set to 1) of a drawing and regenerates it.
    void ObjetsVisible(cCad* Cad1, int Visible);
    // Puts the document's values back into a frame and the palette's memos.
    void InitVariables(TFrame1* Frame);

    // ---- calculation chain ----
    // The whole calculation: the results text, or the reason it could not be made (a calibration message,
    // also shown in an information box; what is still to be entered, the two distances of mode 6 or the
    // four typed points of mode 5, is shown in the status line and the results memo instead). A
    // calculation that fails leaves the previous result as it was.
    QString Calcul();
    // The failure messages of the calculation.
    static QString MessageCoefficient();
    static QString MessageDeuxDistances();
    static QString MessageRecherche();
    static QString MessageHorizon();
    static QString MessageCadre();
    static QString MessagePointsNonSaisis();
    static QString MessagePointsAlignes();
    static QString MessageEchelle();
    static QString MessageCadreCroise();
    // What is still to be entered (a reminder, not a refusal of the elements).
    static bool EstRappel(const QString& echec);
    // The calibration element the user has to put right for a refused calculation, named for the mode in
    // use ("la ligne de distance mesurée", "le cadre de calage" ...).
    QString ElementACorriger(const QString& echec) const;
    // Why the calibration as its elements stand would be refused by the calculation that opens the saved
    // source drawing again; empty when it stands (or when there is nothing to calculate on).
    QString CalageRefuse() const;
    // The box that goes with a refused calibration: at a save (the drawing will open without its rectified
    // view) or at an opening (it opens without it); both name the element to put right.
    QString MessageCalageRefuse(const QString& echec, bool ouverture) const;
    // Builds the source quadrilateral from the mode's calibration elements; the messages of parallel lines.
    QString AppliqueMode();
    // One grid pass of the orientation search; the smallest residual found (best pair left in AX, AY).
    double Ajuste(double AXmin, double AYmin, double Delta, double Pas);
    // Projects p from the camera onto the plane turned by the angles (grades) into pr.
    void Projete(double Xa, double Ya, double Za);
    // The crossing of the camera ray through the image point (x, y) with the turned plane into pt; the
    // distance from the camera to it, 0 when the ray misses the plane (pt unchanged).
    double ProjetePoint(double Xa, double Ya, double Za, double x, double y, gPoint& pt);
    // Scale, rectified quadrilateral, homographies, frame and results of the solution in pr. Empty when
    // done (or nothing done while no calculation is in force); otherwise the reason in French, and the
    // previous solution stays as it was.
    QString Solution();
    // Sets both homographies from the source and rectified quadrilaterals.
    void InitFlag(bool Value);
    // Maps (x, y) through the active homography (made Homo first for Mode 1001) into pt.x, pt.y.
    void CalculPoint(int Mode, double x, double y, gPoint& pt);
    void TransPoint(int mode, double x, double y, double* x0, double* y0);
    // Extends every shown calibration line of both frames; 0.
    int LigneInfinie();

    // ---- following the calibration elements ----
    // Keeps the places of the source frame's calibration elements as the results now stand for them (done
    // by every calculation and every follow-up).
    void NoteCalage();
    // The calibration elements of the source frame found elsewhere than the results stand for (a grip, a
    // move or a rotation, an undo or a redo moved them): the results follow them as after a grip move of
    // each (the calculation again when it is automatic, the scale when the measured line or the target
    // moved, the rectified elements). The keys of the elements that moved; empty when none did.
    std::vector<int> SuitCalage();
    // Stores the four typed real points of mode 5 from the grid texts (x, y per row); the number of cells
    // that are not numbers (those store 9e99).
    int Lit4Points(const QString cells[4][2]);

    // ---- scale, camera distance and rectified frame ----
    double CalculEchelle();
    double CalculEloignement();
    double EloignementPoint(double x, double y, gPoint& pt);
    double AjusteCoef();
    double TesteDistances(double AnX, double AnY, double AnZ);
    double Teste(double Xa, double Ya, double Za);
    void Recadre();
    void CalculCadreDest();

    // ---- mirroring between the two drawings ----
    // Makes or updates the twin of hEnt in the other drawing (source → rectified through Homo, rectified →
    // source through HomoDS); the twin, or null when nothing was mirrored. A pair that comes back to a
    // state it stood in through this calibration takes the twin it had then. An edit of the user's (a grip,
    // a move by the keys) is noted as a step of hEnt's drawing, which its undo and redo take back whole.
    HANDLE MAJEnt(HANDLE hEnt, bool edition = false);
    // The erase event of a user entity. Erased: the erase question, 1 when its twin was erased too, else 0.
    // Brought back (an undone erasure, a redone drawing): its twin comes back too (RetablitEnt), 0.
    int SupprimeEnt(HANDLE hEnt);
    // Brings back the twin of a user entity brought back: the twin erased with it when the other drawing
    // still holds it, else a new one; the twin, or null when nothing was mirrored.
    HANDLE RetablitEnt(HANDLE hEnt);
    // The erased user entity of a key in a model space (the most recent of that key); null when none.
    HANDLE JumeauEfface(HANDLE hModel, int key);
    // Mirrors every entity of the source model space again and puts LastKey above every key in use.
    void RecalculTout();
    // An undo (refait: a redo) step of drawing hDrw (one of the two) is done: the pairs it moved come back
    // as the step found (left) them, the twins of its other user entities follow them.
    void SuitAnnulation(HANDLE hDrw, bool refait);
    // A batch of twins (RecalculTout, SuitAnnulation, the entities a command moves) redraws the views once,
    // at its end; batches nest.
    void DebutLot();
    void FinLot();
    // Registers the document's event procedure for the engine events it follows.
    void InitEvent();
    // Brings the rectified view up to date before it paints (the rectified calibration elements after a
    // new solution, the visible-area picture).
    void Dessiner(const cEvent& Event);
    // Rectifies the photo for the area the rectified view shows, one picture pixel per screen pixel;
    // hBloc is the block shown, null for the rectified model space.
    void TransformePartiel(HANDLE hBloc);

    // ---- calculation report ----
    // Writes the calculation report Temp.HTML from the template ZORVIX_v2.HTML of MesDoc into MesTemp,
    // with the pictures of both views, and opens it.
    void Imprime();

    // ---- results text ----
    QString Resultats();
    // The head of the results while no calculation is in force: the mode and a scale shown as "-".
    QString EnteteSansEchelle() const;
    // Whether the scale stands for a calculation in force (or for the record of a rectified drawing opened
    // alone); before a photo, the default scale.
    bool EchelleEnVigueur() const;
    // The frames hold no calibration elements yet (no photo was opened): nothing to calculate on.
    bool SansPhoto() const;
    void InfoComplete(QStringList& Sl);

    // ---- variable record ----
    // The record of a frame's drawing (also stored as that drawing's description). Empty, and the
    // drawing's description left as it was, when a text of the record holds the separator.
    QString SauveVariables(cFrameCalage* Frame);
    // The name of the first folder or file text that holds the record's separator, as the folder dialog
    // labels it; empty when the record can be written.
    QString ChampAvecSeparateur() const;
    // The message that refuses a save whose record cannot be written; empty when it can.
    QString RefusVariables() const;
    void ChargeVariablesSource(const QString& s);

    // ---- drawing files (an empty name: the proposed one, or for LoadPlanS the open dialog) ----
    // Saves the source drawing (with its variable record; the photo's pixels inside on the user's answer).
    void SauvePlanS(const QString& Fic);
    // Saves the rectified drawing (with its record and the photo's pixels).
    void SauvePlanD(const QString& Fic);
    // Exports the source (Type 1001) or the rectified drawing (1002) in the format chosen in the dialog.
    void Export(int Type, const QString& Fic);
    // Opens a saved drawing: a source drawing rebuilds the document and the rectified drawing, a
    // rectified drawing goes to LoadPlanD. A file that cannot serve leaves the document as it was.
    void LoadPlanS(const QString& Fic);
    // Opens a saved rectified drawing by itself (SansSource, an empty source drawing).
    void LoadPlanD(const QString& Fic);
    // Binds the source frame to the objects of its drawing; sets DistOk from Dist.
    void ChargeDessinSource();
    // Binds the rectified frame to the objects of its drawing (s is not used).
    void ChargeVariablesDest(const QString& s);
    // The lines of what the frame lacks of its calibration elements, empty when nothing is missing.
    QString VerifSource(cFrameCalage* Frame);

private:
    // The place of one calibration element: its key and the coordinates that place it.
    struct cPlaceElement {
        int cle = 0;
        std::vector<double> coordonnees;
    };
    std::vector<cPlaceElement> PlacesCalage() const;
    std::vector<cPlaceElement> calageVu_;
    // The follow-up of the elements of these keys, moved.
    void SuitElements(const std::vector<int>& cles);
    int lot_ = 0;
    bool redessinAttendu_ = false;
    // The states the pairs of twins stand and stood in, and the steps of the user's edits between them.
    cEtatsPaires etats_;
    // An undo (a redo) of its drawing moved hEnt (of key, twin its twin): the pair comes back to the state
    // the step started from (left), exactly when the calibration is the one of then, else its source entity
    // there and the twin its image through the calibration of now. False when the step did not move it or
    // no step of it is known: it is then mirrored as it stands.
    bool ReprendPaire(HANDLE hEnt, HANDLE twin, int key, bool refait);
    // The erased user entities by key of each model space, from the last walk of it (see JumeauEfface).
    std::unordered_map<HANDLE, std::unordered_map<int, HANDLE>> effaces_;
    // What a calculation changes, so that one that fails can put the previous result back. Its copies of
    // the homographies leave no homography active when they go: the calculation makes Homo active again.
    struct cResultatCalcul {
        double AX = 0, AY = 0, AZ = 0, Echelle = 1, Dcc1 = 0;
        gPoint p[4], pr[4];
        gHomographie Homo, HomoDS;
        bool cadre = false;  // the rectified quadrilateral's vertices below were read
        double vx[4] = {}, vy[4] = {}, vz[4] = {};
    };
    void SauveResultat(cResultatCalcul& r) const;
    void RestaureResultat(const cResultatCalcul& r);
    // The calculation and the solution without the putting back: empty, or the reason of the failure.
    QString CalculeSolution();
    QString PoseSolution();
    // The end of the orientation search at the angles (grades): the pair inside the searched window, the
    // calibration points in front of the camera, the mode's residual small against the figure. Leaves pr
    // projected at these angles. Empty when the search found a solution.
    QString ControleRecherche(double Xa, double Ya);
    // The source quadrilateral (and in mode 5 the typed points) can fix a homography.
    QString ControleQuadrilateres() const;
    // The homographies just made keep the four calibration points on one side of the horizon.
    QString ControleHomographies() const;
    // The rectified quadrilateral of the plane coordinates pr at the given scale.
    void PoseCadreRedresse(double echelle);
    // Writes the vertices of a source polyline, mapped through Homo, into its rectified twin (those that
    // have an image).
    void MappePline(cPline& src, cPline& dst);
    // The five distance lines mapped into the rectified drawing.
    void MappeDistances();
};

// The one document of the running program; null when there is none.
extern cZorv* Zorv;

// The document's procedure for the engine events it follows (reaches the document through Zorv).
void ZorvEvent(HANDLE hEvent);
// Copies the visibility of a layer (of the object-type dialog's drawing) to the layer of the same name,
// compared without case, of both frames' drawings, then redraws both windows.
void ZORVLayerVisible(HANDLE hLay);
// Selects the entity of a key in both drawings and redraws both windows.
void ZORVSelect(int Key);
// Clears the selection of both drawings and redraws both windows.
void ZORVUnSelect();

// The separator of the variable record's fields. The record has no escape, so no text it carries may
// hold it.
inline constexpr char16_t kSepVariables = u'|';

// Reads the variable record of a drawing file without loading the drawing; empty when the file holds none.
QString LitVariablesFichier(const QString& fileName);
