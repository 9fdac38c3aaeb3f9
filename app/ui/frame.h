#pragma once

// One drawing frame of the main window: an engine drawing shown in an engine view window, the photo placed
// in it (one drawing unit per photo pixel, the photo centred on the origin), the calibration elements over
// the photo, a tool strip, a title strip and a status bar. The source frame (id 1001) holds the photo as
// taken; the rectified frame (id 1002) the rectified drawing. The window-free part (the photo record, the
// layers, the calibration elements and their keys) is cFrameCalage.
//
// Placement: the frame (the title strip) goes on top of its owner panel, then the tool strip, the view's
// host panel (when it is a child of the owner panel) and the status bar. The tool strip stays hidden until
// a photo is placed.

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "cadlink/cad.h"
#include "rectify/frame_elements.h"
#include "base/cent_entity.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class cEvent;

// The window command ids the frame's buttons run in its view.
inline constexpr int kWndCmdDist = 111;
inline constexpr int kWndCmdArea = 112;
inline constexpr int kWndCmdPline = 205;
inline constexpr int kWndCmdDimAligned = 223;
inline constexpr int kWndCmdLayers = 501;
inline constexpr int kWndCmdDeplace = 412;
inline constexpr int kWndCmdTourne = 413;
inline constexpr int kWndCmdDeselectionne = 1003;

// The target marker both frames paint over the target point: 32 × 32 pixels, fuchsia (RGB 255, 0, 255)
// where it is transparent. Made by the first frame, freed when the last frame goes; null meanwhile.
extern QImage* MapCible;
inline constexpr QRgb kMapCibleTransparent = 0xFFFF00FF;

class TFrame1 : public QFrame, public cFrameCalage {
public:
    // The frame of kind id (1001 source, 1002 rectified; 0 keeps the source) in the owner panel, its view
    // on the inner panel.
    TFrame1(QWidget* owner, int id, QWidget* inner);
    ~TFrame1() override;

    std::unique_ptr<cCad> Cad;  // the frame's drawing and view
    cRaster Raster;             // the placed photo, key 1
    QPointer<QWidget> Panel;    // the owner panel
    QPointer<QWidget> Inner;    // the view's host panel (it may go before the frame)

    // Controls.
    QWidget* Panel2 = nullptr;     // title strip
    QLabel* Label = nullptr;       // the photo's shortened name, written by the main window
    QWidget* panMenuGen = nullptr; // tool strip
    QToolButton* bDessin = nullptr;
    QToolButton* bDim = nullptr;
    QMenu* popDim = nullptr;
    QComboBox* cbLayer = nullptr;
    QToolButton* bLayer = nullptr;
    QToolButton* bDist = nullptr;
    QToolButton* bSurf = nullptr;
    QToolButton* bVue = nullptr;
    QPushButton* Button1 = nullptr;
    QComboBox* cbFonctions = nullptr;
    QStatusBar* stBar = nullptr;
    QLabel* stPanel[2] = {nullptr, nullptr};  // the status bar's two panels
    // The view's menu over a selection that holds the program's own elements (the photo, the calibration
    // elements, the orthophoto frame): only what leaves them whole. Moving or turning them is offered when
    // the results can follow them (the source frame's calibration elements, the orthophoto frame).
    QMenu* popCalage = nullptr;
    QAction* aDeselectionne = nullptr;  // "Tout désélectionner"
    QAction* aDeplace = nullptr;        // "Déplacer"
    QAction* aTourne = nullptr;         // "Rotation"

    // What the frame asks of the rest of the program; each does nothing (or answers null) until set.
    // The object type chosen on the palette: its layer, null when none is chosen.
    std::function<HANDLE()> ActiveLayer;
    // Selects the object type of a layer in the palette's tree (an item of cbLayer was picked).
    std::function<void(HANDLE layer)> SelectLayer;
    // The report of the document (bVue).
    std::function<void()> Imprime;
    // The dimension text settings for this frame (popDim's item).
    std::function<void(TFrame1* frame)> DimChange;

    // Gives the frame a new, empty drawing with its settings.
    void Init();
    // Loads the photo file Fic and places it with fresh calibration elements: 0, or 1 when nothing was
    // placed (empty name, no such file, a file the engine cannot read; the two last say so).
    int ChargeImage(const QString& Fic);
    // The photo file the user chooses, or empty (cancelled, or no such file). Loads nothing.
    QString OuvreImage();
    // Binds the frame to the objects of a drawing just loaded into its drawing.
    void ChargeDessin();
    // Makes the calibration elements for the photo in the frame with the document's parameters, then
    // regenerates the drawing and shows the document's calibration mode.
    void InitCadre();
    // Shows the elements of a calibration mode and redraws the view.
    void ActiveMode(int mode);
    // Paints the target marker over the target point during the paint event of the frame's view, when the
    // document asks for the camera-to-target distance and the frame is shown.
    void DessinModeAxe(const cEvent& event);

    // What the view's selection holds of the program's own elements.
    enum class Selection { SansElement, ElementsMobiles, ElementsFixes };
    Selection SelectionElements() const;
    // A right press at the view's pixel (x, y): over a selection that holds the program's own elements the
    // frame's menu shows there in place of the view's (true); otherwise false and the view shows its own.
    bool MenuCalage(int x, int y);
    // A key pressed in the view (ctrl: Ctrl held): the keys that erase the selection (Delete, Ctrl+X) are
    // refused, and the refusal said, while the selection holds the program's own elements (true).
    bool RefuseTouche(int key, bool ctrl);
    // The refusal of a key that would erase the program's own elements.
    static QString MessageElementsProteges();
    static QString MessageElementsNonCopiables();

    // The frame's view window.
    HANDLE Win() const { return Cad ? Cad->GethWin() : nullptr; }
    HANDLE Fenetre() const override { return Win(); }
    void Redessine() override;
    void Statut(int panel, const QString& text) override;

    // Set once the visible-area rectification has placed its picture in this (rectified) frame.
    int Raster2Ok = 0;

    // The button handlers.
    void bDessinClick();
    void bDimClick();
    void bLayerClick();
    void bDistClick();
    void bSurfClick();
    void bVueClick();
    void Button1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void PlaceInOwner();
    // Runs a window command in the frame's view.
    void RunCommand(int id, int param = 0);
};

// The marker picture: a red and white target on fuchsia.
QImage MakeMapCible();
