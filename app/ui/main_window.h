#pragma once

// The main window: the button strip and the menus on top, the tools column (the palette's pages) on the
// left and the two drawing frames side by side ("IMAGE SOURCE", "IMAGE REDRESSEE"). It starts the engine,
// makes the rectification document (the global Zorv, which makes the palette and the frames), routes the
// menus and buttons to the document, the palette or a dialog, enables the buttons that need a computed
// rectification, and ends the engine when it goes. The actions of later dialogs (drawing files, exports,
// report, measurement list, calibration table, object types, parameters) are QActions the window offers
// and does nothing with; their owners connect to them.

#include <QMainWindow>
#include <QString>

class QAction;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QToolButton;
class TPanneauTitre;

// The development switch: while non-zero when the main window is made, the engine's property windows are
// made; the window clears it.
extern int ModeDev;

class TForm1 : public QMainWindow {
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The layout.
    QWidget* panMenu = nullptr;         // the button strip, 49 pixels high
    QWidget* Panel2 = nullptr;          // its left part, 136 pixels wide
    QWidget* panCalcul = nullptr;       // the rest of the strip
    QSplitter* Splitter = nullptr;      // the tools column and the two frame panels
    TPanneauTitre* panOutils = nullptr; // "OUTILS": receives the palette's pages
    TPanneauTitre* panS = nullptr;      // "IMAGE SOURCE"
    QWidget* panSource = nullptr;       // host of the source frame's view
    TPanneauTitre* panD = nullptr;      // "IMAGE REDRESSEE"
    QWidget* panDest = nullptr;         // host of the rectified frame's view
    QStatusBar* StatusBar1 = nullptr;   // hidden

    // The buttons.
    QPushButton* bNew = nullptr;        // "Charger Image"
    QPushButton* bCalage = nullptr;
    QPushButton* bDessin = nullptr;
    QPushButton* bMetre = nullptr;
    QPushButton* bFichier = nullptr;
    QPushButton* bOrtho = nullptr;
    QToolButton* bCalibrer = nullptr;
    QToolButton* bParamDessin = nullptr;

    // The menus.
    QMenu* mFichier = nullptr;
    QMenu* mAffichage = nullptr;
    QMenu* mMetre = nullptr;
    QMenu* mAide = nullptr;

    // The actions; those of later dialogs are offered and connected by their owners.
    QAction* aNouvelleImage = nullptr;
    QAction* aOuvrirDessin = nullptr;     // LoadPlanS with an empty name, then the source label and buttons
    QAction* aSauveSource = nullptr;      // SauvePlanS with an empty name
    QAction* aSauveDestination = nullptr; // SauvePlanD with an empty name
    QAction* aExportSource = nullptr;     // Export(1001, empty name)
    QAction* aExportDestination = nullptr;// Export(1002, empty name)
    QAction* aOrthoPhoto = nullptr;       // the palette's orthophoto button
    QAction* aImprimer = nullptr;         // the report
    QAction* aQuitter = nullptr;          // "Quitter" (hint "Quitter l'application"), listed once
    QAction* aAfficheSource = nullptr;
    QAction* aAfficheDestination = nullptr;
    QAction* aAfficheOutils = nullptr;
    QAction* aArranger = nullptr;
    QAction* aAide = nullptr;
    QAction* aAPropos = nullptr;
    QAction* aInfoSite = nullptr;
    QAction* ParamDessin = nullptr;       // "Param objets": the object-type dialog
    QAction* aMetre = nullptr;            // the measurement list of the rectified drawing
    QAction* aCalibrer = nullptr;         // the camera calibration table
    QAction* aParametres = nullptr;       // the parameter table

    // Whether the window ends the engine (saving its settings) when it goes; a test that shares the
    // engine with other tests clears it.
    bool ArreteMoteur = true;

    // Lays the palette's pages into the tools column and shares the rest of the width between the frames.
    void Reorganise();
    // Enables the buttons that need a computed rectification.
    void FormPaint();
    // A new rectification: the palette reset, the document's photo, the source label and the calibration page.
    void Init();
    // Opens a saved drawing (the document's choice of file, which shows the page of what it opened), then
    // the source label and the buttons.
    void OuvrirDessin();
    // The tail of a new photo: the source label, the calibration page, the buttons.
    void ApresChargement();
    // The source frame's label names the document's photo; whether there is one.
    bool MontrePhoto();

    // Offers each changed drawing for saving before the program ends (as a new photo does); false when the
    // program must stay with its work (a save the user asked for did not happen).
    bool SauveAvantDeQuitter();
    // The desktop session is ending: the questions of quitting; false when the user keeps the program.
    bool FinDeSession();

    // The button handlers.
    void bCalageClick();
    void bDessinClick();
    void bFichierClick();
    void bOrthoClick();
    void AideClick();
    void AProposClick();

protected:
    // "Quitter" and the close box end the program only once the changed drawings are settled.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The desktop session's end asks the questions of quitting.
    void SuitLaSession();
    void BuildLayout();
    void BuildMenus();
    bool shownOnce_ = false;
    bool toolsPlaced_ = false;
};

// The main window of the running program; null when there is none.
extern TForm1* Form1;
