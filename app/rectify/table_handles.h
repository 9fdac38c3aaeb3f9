#pragma once

// Plain values around engine handles: a table record (layer, block, image) found by name or walked in
// order, a layer made, locked or cleared by name, a drawing and a view window. Every operation is one
// engine call (two for cLayer::Add); the handles are passed on unchecked and the engine answers a null or
// wrong handle with its failure result. Copying a wrapper copies its handles; destroying one leaves the
// engine object alone. GUI thread only.

#include <QString>

#include "api/vizenta.h"
#include "cadlink/engine_text.h"

class QWidget;

// A record of one of a drawing's tables, of kind eType (1 layers, 10 blocks, 6 images).
class cTable {
public:
    cTable() = default;

    // The record's name (of hTab).
    QString GetName() const;
    // The record called Name in the table of kind eType of drawing Drw, or null; kept in EnCours. hTab is
    // not changed. An empty name names no record.
    HANDLE ByName(HANDLE Drw, const QString& Name);
    // The first record of the table, kept in hTab.
    HANDLE GetFirst(HANDLE Drw);
    // The record after hTab, kept in hTab; null after the last.
    HANDLE GetNext(HANDLE Drw);

    HANDLE hTab = nullptr;
    HANDLE EnCours = nullptr;
    int eType = 0;
};

// The layer table; the layer is hTab.
class cLayer : public cTable {
public:
    cLayer() { eType = 1; }

    // The layer called Name, made with the given colour text (a palette number such as "7"), line type
    // (null: the default) and line weight when the drawing has none of that name (names compare without
    // regard to case). An existing layer keeps its own colour, line type and weight. Kept in hTab; null
    // only when the engine refuses the layer. An empty name lets the engine choose a free name.
    HANDLE Add(HANDLE Drw, const QString& Name, const QString& Color, HANDLE LType, int lW);
    void SetLocked(int Value);   // any non-zero Value locks
    void SetVisible(int Value);  // any non-zero Value turns the layer on
    void SetOsnap(int Value);    // any non-zero Value allows object snap to the layer's entities
    // Deletes the layer's entities from block hBloc, or from every block when hBloc is null. 1, or 0 when
    // hTab is not a layer.
    int Clear(HANDLE hBloc);
};

// Renames a layer of drawing hDrw to nom. A change of letter case only goes through a free name first,
// since the engine finds the layer's own name taken. False, with the old name kept, when refused.
bool RenommeCalque(HANDLE hDrw, HANDLE hLayer, const QString& nom);

// The layer of drawing hDrw that stands for the object type hType (a layer of this drawing or of another
// one, whose integer slot 4 marks it as a type): the layer of the type's name (compared without case),
// made when the drawing has none, named exactly as the type and given its group, mark, colours, fill
// transparency and thickness. Null when hDrw or hType is not valid or the engine refuses the layer.
HANDLE CalqueDuType(HANDLE hDrw, HANDLE hType);

// The block table; hEntx is an entity handle its user keeps beside the block.
class cBlock : public cTable {
public:
    cBlock() { eType = 10; }

    HANDLE hEntx = nullptr;
};

// A drawing.
class cDrw {
public:
    QString GetFileName() const;

    HANDLE hDrw = nullptr;
};

// A drawing's view window and the host widget it sits in.
class cWin {
public:
    // Zooms the view onto the rectangle (drawing units); the engine's 1 or 0.
    int ZoomRect(double Left, double Bottom, double Right, double Top);

    HANDLE hWin = nullptr;
    QWidget* Parent = nullptr;
};
