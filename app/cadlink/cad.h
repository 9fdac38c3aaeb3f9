#pragma once

// The engine start for the whole process and the program's drawing windows. QrnInitCad loads and starts
// the engine once; a cCad is one engine drawing shown in one engine view window on a widget of the
// program. Every live cCad is listed in LCad, so that code holding only a drawing handle (an engine event)
// finds the cCad that shows it.

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "api/vizenta.h"

class cEvent;
class QComboBox;

// The place of a view inside its host widget, in pixels (right and bottom exclusive: the view is
// Right - Left wide).
struct CadRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

class cCad {
public:
    // Creates a drawing and a view window of style Mode (engine view style bits: 259 scroll bars and layout
    // tabs, 8 a sunken edge) on hPanel, sets the view up, lists the object in LCad and fits the view to its
    // host. With no engine the handles stay null and every call does nothing.
    cCad(QWidget* hPanel, int Mode);
    // Destroys the property window and the view window, frees the drawing it made and leaves LCad.
    ~cCad();
    cCad(const cCad&) = delete;
    cCad& operator=(const cCad&) = delete;

    HANDLE GethWin() const { return hWin; }
    HANDLE GethDrw() const { return hDrw; }
    // The drawing's model space; null when the drawing is not valid.
    HANDLE GethModele() const;

    // Empties the drawing, loads the template Fic into it when Fic is not empty and shows its model space
    // in the view: 1, or 0 when the drawing is not valid.
    int New(const QString& Fic);
    // Makes hNew, a drawing read on its own, the drawing of this object in place of the one it had: the view
    // shows its active layout (its model space when none) and the former drawing is deleted. Nothing for a null or the same handle.
    void Adopte(HANDLE hNew);
    // Fits the property window and the view to their hosts, then redraws the view.
    void Resize();
    // Binds the property window to the view again, then fits them.
    void Update();
    // Creates the engine's property window inside PanProp and binds it to the view.
    void CreateProp(QWidget* PanProp);
    // 1 when a property window host is set and not hidden.
    int GetPropVisible() const;
    // Shows (Value non-zero) or hides the property window host; nothing without one.
    void SetPropVisible(int Value);
    // Places the view at Left, Top with Right - Left by Bottom - Top pixels from the next Resize on.
    void Rectangle(int Left, int Top, int Right, int Bottom);
    bool Redraw();
    // Zooms the view to the drawing's extents.
    bool ZoomAll();
    // Clears the model space's selection.
    bool UnSelect();
    // With null recomputes every changed entity of the model space and its extents; with an entity widens
    // the model space's extents by that entity.
    bool Regen(HANDLE hEnt);

    HANDLE hDrw = nullptr;
    HANDLE hWin = nullptr;
    HANDLE hJauge = nullptr;
    QString Info;
    int ModeRect = 0;
    HANDLE hProp = nullptr;
    QPointer<QWidget> wProp;   // the property window's host; not owned
    CadRect Rect;
    QPointer<QWidget> Panel;   // the view's host; not owned
};

// 1 once the engine start has run.
extern int IsInit;
// The program's event dispatcher object, made by the engine start; never deleted.
extern cEvent* Event;
// Every live cCad, in order of construction; the list does not own them.
extern QList<cCad*> LCad;

// Starts the engine once for the process: loads and binds the engine library beside the program, starts
// the engine, registers the program's event dispatcher, loads the engine's French texts
// (data/vz_francais.lng in the program's folder, when present) and points the engine's configuration and
// language folders at the program's "general" folder. A second call does nothing. Goes on whatever fails:
// every engine call then answers zero.
void QrnInitCad();
// The other form of the start: the French texts are read from the "general" folder, the engine counts as
// started only once they are read, and only the configuration folder is set. With a panel, the property
// window's panel is prepared for it (QrnCreateProp; the program keeps no property panel of its own yet, so
// it and QrnDeleteProp do nothing).
void QrnInitCad(QWidget* panProp);
void QrnCreateProp(QWidget* panProp);
void QrnDeleteProp();

// The position in LCad of the first cCad showing the drawing hDrw; -1 when none does.
int QrnCadIndex(HANDLE hDrw);
// The first cCad showing the drawing hDrw, or null.
cCad* QrnCad(HANDLE hDrw);

// Loads the engine's French texts from data/vz_francais.lng in programFolder: the engine's result, or 0
// when the file is not there (the engine keeps the texts it has).
int LoadEngineTexts(const QString& programFolder);
// Loads an engine language file: the engine's result, or 0 when there is no such file.
int LoadEngineTextsFile(const QString& file);


// Developer aid: fills Ts with the engine's command constants read from the engine's API header
// (vizenta.h) in folder: each line holding "VZ_CMD" gives its second blank-separated field as an item,
// carrying its third field as a number (0 when it is none). Hides Ts and returns 1 when the header is not
// there; 0 after filling.
int QrnFonctionsVizenta(QComboBox* Ts, const QString& folder);
