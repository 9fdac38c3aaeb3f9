#pragma once

// The measurement list: the quantity survey of one block of an engine drawing. The measurable entities
// (polylines, multilines, block references and the four kinds of text) are grouped into rows by a key
// (layer, type, block, line type or text style, colour, width or text height); each row counts its
// entities and sums their lengths and areas. The list is a snapshot of the drawing when it was computed:
// it does not follow later changes. The entities, layers, blocks and styles its handles name belong to
// the drawing, which must outlive the list. GUI thread only.

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

#include "api/vizenta_types.h"
#include "ui/selection.h"

// The key of a row. A new key has null handles and zero numbers.
class cCleMetre {
public:
    HANDLE LayerID = nullptr;  // the entity's layer when the layer criterion is on
    int Type = 0;              // engine entity type; 1102 a closed polyline, 1127 a closed multiline
    HANDLE Bloc = nullptr;     // the block a block reference shows
    HANDLE TLine = nullptr;    // line type, text style or multiline style when the line-type criterion is on
    int Couleur = 0;           // the entity's colour (0x00BBGGRR) when the colour criterion is on
    double Epaisseur = 0.0;    // constant width of a polyline, height of a text

    // Fills the key for hEnt: 1 when the entity is measured, 0 when it is not (the key may then be partly
    // filled). SelBloc is not consulted: block references are keyed by their block whatever its value. A
    // reference to an anonymous block (its name begins with '*') is not measured; one whose block has an
    // empty name is.
    int Calcul(HANDLE hEnt, int SelLayer, int SelTLine, int SelCouleur, int SelBloc, int SelEpaisseur);
    // The type group: 1 closed outlines, 2 open lines, 3 point-like, 4 texts, 5 others.
    int TypeObjet() const;
    // 1 when the key matches the filter "type|layer|block|line type|colour|width": an empty field (or
    // "NR" for the colour) matches anything; names compare exactly; the type field is not compared.
    int Compare(const QString& sCle) const;
    // All six fields equal: handles as identities, Epaisseur exactly.
    bool operator==(const cCleMetre& other) const;
};

size_t qHash(const cCleMetre& key, size_t seed = 0) noexcept;

// One row of the list.
class cUnMetre {
public:
    // An empty row whose entity set belongs to block hBlock.
    explicit cUnMetre(HANDLE hBlock = nullptr);

    cCleMetre Cle;
    int Nb = 0;          // entities counted
    double Long = 0.0;   // sum of their lengths
    double Surf = 0.0;   // sum of their areas
    cSelect ListeEnt;    // the entities, in the order they were counted

    QString GetNomLayer() const;
    QString GetNomType() const;
    QString GetNomBloc() const;   // empty when there is no block
    QString GetNomTLine() const;  // empty when there is no line type or style
    QString GetNomTStyle() const { return GetNomTLine(); }

    // The row as nine fields each followed by '|': type, layer, block, line type, style, colour, width
    // ("0.00"), length and area ("0.000"). A '|' inside a name is written as U+00A6 '¦' so that every
    // reader finds the numbers in their own fields.
    QString Texte() const;
    // Polyline Index of the row as "key|length|area|" (" |" in place of the area for an open polyline),
    // numbers after the two pictures; empty for an index outside the row or an entity that is no polyline.
    QString InfosEnt(int Index, const QString& FormatDist, const QString& FormatSurf) const;
};

// The name of a table record (layer, block, line type, style); empty for a null handle.
QString NomTable(HANDLE hRecord);
// The name of a table record as the engine's lists and property window show it: the line types ByLayer,
// ByBlock and Continuous in the engine's own words ("DuCalque", "DuBloc", "Continu" in French), any other
// record by its name; empty for a null handle.
QString NomAffiche(HANDLE hRecord);
// A colour (0x00BBGGRR) as the engine's lists name it: the colours of palette entries 1 to 6, 8 and 9 (red
// to magenta, the two greys) in the engine's own words ("Rouge", "Gris clair"...), any other as its
// components "r,g,b".
QString NomCouleur(int bgr);
// True for a layer the program keeps for itself in its drawings: the photo's ("LAYERIMAGE") and the
// calibration frame's ("LAYERCADRE"). What they hold is no part of a survey.
bool CalqueInterne(HANDLE hLayer);

// Comparison functions of the sorts: -1, 0 or 1 as the first row's value is smaller, equal or greater.
// Names compare by UTF-16 code units.
int TriType(const cUnMetre* a, const cUnMetre* b);
int TriLayer(const cUnMetre* a, const cUnMetre* b);
int TriBloc(const cUnMetre* a, const cUnMetre* b);
int TriTLine(const cUnMetre* a, const cUnMetre* b);
int TriCouleur(const cUnMetre* a, const cUnMetre* b);
int TriEpaisseur(const cUnMetre* a, const cUnMetre* b);

// The list of rows.
class cMetre {
public:
    cMetre() = default;
    cMetre(const cMetre&) = delete;
    cMetre& operator=(const cMetre&) = delete;

    std::vector<std::unique_ptr<cUnMetre>> LMetre;  // the rows in display order
    int SelLayer = 1;
    int SelTLine = 1;    // also governs text style and text height
    int SelCouleur = 1;
    int SelBloc = 1;
    int SelEpaisseur = 1;

    int Count() const { return static_cast<int>(LMetre.size()); }
    // Row i (from 0), null outside the list.
    cUnMetre* Row(int i) const;

    // Computes the list of the entities of block hBloc (of layer hLayer when it is not null) that are on a
    // layer switched on, not erased and visible; the rows sorted by type name. The layers the program keeps
    // for itself (CalqueInterne) are never measured. The engine's events are off meanwhile and back as they
    // were afterwards. The number of rows; 0 for a null or wrong block.
    int Calcul(HANDLE hBloc, HANDLE hLayer);
    // Counts hEnt into the row of its key (a new row at the end when none has it); an entity that is not
    // measured is left out.
    void Add(HANDLE hEnt);
    cCleMetre CalculCle(HANDLE hEnt) const;
    cUnMetre* Cherche(const cCleMetre& cle) const;
    int ChercheIndex(const cCleMetre& cle) const;
    // Length and area of a measured entity: a polyline's or a multiline's (the area of closed ones only);
    // 0 for the other kinds.
    static double Longueur(HANDLE hEnt);
    static double Surface(HANDLE hEnt);
    // Texte of row Index; empty outside the list.
    QString MetreIndex(int Index) const;
    // Sorts the rows: 1 layer, 2 type, 3 block, 4 line type, 5 colour, 6 width; any other mode leaves the
    // order alone. Rows equal under the mode keep their order.
    void TrierMode(int Mode);
    // TrierMode of each argument in turn, the first first.
    void Trier(int a, int b, int c, int d, int e, int f);
    void Clear();

private:
    QHash<cCleMetre, int> index_;  // key -> row index, so that a drawing of many keys stays linear
};
