#pragma once

// The calibration content of one drawing frame: the frame's drawing, its photo record and the calibration
// elements the user places on the photo, each an engine entity recognised by its key. The source frame
// (kind 1001) holds the photo and the elements as the user drew them; the rectified frame (kind 1002) holds
// their images. The window part of a frame builds on this; the rectification calculation, its tests and
// the command-line rectifier work on it alone, without any window.
//
// Keys of the elements in the frame's model space:
//   1        the placed photo
//   2        Cadre: the calibration quadrilateral, vertices 0-3
//   10-13    Pl[0..3]: calibration lines 1-4 (4 vertices; the user's segment is vertices 1-2, vertices 0 and
//            3 extend it)
//   21       PCible: the target point
//   30-34    PlDistR[0..4]: distance lines 1-5 (2 vertices); PlDist wraps the same entity as PlDistR[0]
//   99       hRect: the orthophoto frame rectangle (rectified frame)
//   >100     the user's own entities

#include <QString>

#include <vector>

#include "api/vizenta_types.h"
#include "rectify/photo.h"
#include "rectify/table_handles.h"
#include "base/cent_entity.h"

inline constexpr int kFrameSource = 1001;
inline constexpr int kFrameRectified = 1002;

inline constexpr int kKeyPhoto = 1;
inline constexpr int kKeyCadre = 2;
inline constexpr int kKeyLigne1 = 10;  // lines 1-4: 10-13
inline constexpr int kKeyCible = 21;
inline constexpr int kKeyDist1 = 30;   // distance lines 1-5: 30-34
inline constexpr int kKeyOrtho = 99;
inline constexpr int kKeyUser = 100;   // user entities carry keys above this

// The dimension and leader texts are this many times smaller than the photo's height.
inline constexpr double kHauteursParPhoto = 80.0;

// The names of the frame layers.
inline constexpr const char16_t* kLayerImage = u"LAYERIMAGE";
inline constexpr const char16_t* kLayerCadre = u"LAYERCADRE";
inline constexpr const char16_t* kImageSource = u"IMGSOURCE";

class cFrameCalage {
public:
    explicit cFrameCalage(int type) : Type(type) {}
    cFrameCalage(const cFrameCalage&) = delete;
    cFrameCalage& operator=(const cFrameCalage&) = delete;
    virtual ~cFrameCalage() = default;

    // What the document asks of the frame's window; a frame without a window answers null and does nothing.
    // The view window of the frame's drawing.
    virtual HANDLE Fenetre() const { return nullptr; }
    // Redraws the view.
    virtual void Redessine() {}
    // Shows text in a panel of the frame's status bar.
    virtual void Statut(int panel, const QString& text) {
        (void)panel;
        (void)text;
    }

    int Type;                // kFrameSource or kFrameRectified
    HANDLE hDrw = nullptr;   // the frame's drawing (not owned here)
    QString FileImage;       // the photo's file name
    cImage Image;            // the photo's image record in hDrw
    int WPhoto = 0;          // photo size in pixels, for frames that hold no image record
    int HPhoto = 0;
    cLayer LayerImage, LayerCadre;

    cPline Cadre;
    cPline Pl[4];
    cPline PlDist;
    cPline PlDistR[10];
    cPoint PCible;
    HANDLE hRect = nullptr;

    // The model space of hDrw.
    HANDLE Model() const;
    // The photo's width and height in pixels: those of the image record, or WPhoto/HPhoto without one.
    int GetWPix() const;
    int GetHPix() const;

    // The frame's layers and styles (the window part keeps the frame's drawing settings).
    cLayer LayerTexte, LayerLeader, LayerDim;
    HANDLE hTextStyle = nullptr;  // "STTexte"
    HANDLE hDimText = nullptr;    // "STDim"
    HANDLE hDimLeader = nullptr;  // "DimLeader", on "STTexte"
    HANDLE hDimStyle = nullptr;   // "DimStyle", on "STDim"

    // Makes the calibration elements for a photo of w × h pixels centred on the origin, on the calibration
    // layer (made when missing), after deleting what that layer held in the model space: the quadrilateral
    // at (±w/4, ±h/4), the distance lines, the target point, lines 1 and 2 upright at x = ∓w/5 and lines 3
    // and 4 level at y = ∓h/6 (integer quotients) reaching 100000 units out, and in the rectified frame the
    // orthophoto frame over the photo. Widths apply in the source frame only; the rectified frame hides
    // its target point and distance lines. Then the text, leader and dimension layers and the styles.
    // Colours are 0x00BBGGRR numbers. Returns 1, or 0 without a drawing.
    int InitCadre(int w, int h, int coulCadre, int coulDist, int epCadre, int epDist);
    // Sizes the dimensions and leaders of the frame's drawing (their texts, arrows and offsets together)
    // for a text of the given height in drawing units: the engine's own sizes are absolute, a few units,
    // lost in a photo of thousands of pixels and huge in a rectified drawing in metres.
    void TailleCotes(double hauteur);
    // Shows the elements a calibration mode uses (the hidden flags; the window redraws).
    void ActiveMode(int mode);
    // Binds the wrappers to the elements of a loaded drawing: layers and the photo record by exact name,
    // model-space entities by key (the last entity of a key wins). 1 when every calibration element was
    // found, else 0 (the missing ones keep a null handle).
    int RetrouveElements();
    // The calibration elements and the orthophoto frame of the frame's drawing (those it holds).
    std::vector<HANDLE> ElementsCalage() const;
    // Marks the calibration elements and the orthophoto frame as not erasable, so that no erasure (the
    // view's, an undo of their making) takes them from the calibration. Not a step of the drawing's undo.
    void ProtegeElements();
    // Makes each calibration line a long line through its segment: V0 = V1 − 100·d and V3 = V2 + 100·d
    // with d = V2 − V1. 1 when pl is a calibration line of 4 vertices and was extended, else 0.
    static int LigneInfinie(HANDLE hEnt);
};
