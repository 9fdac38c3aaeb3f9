#pragma once

// The object types without their window. An object type is a layer of the prototype drawing whose
// integer slot 4 holds 1; its group (1 linear, 2 surface, 3 point) is slot 0, its fill transparency
// slot 1, and its colours, thickness and comment are the layer's own. The prototype drawing carries 3 in
// its user integer 0. The working drawings (source and rectified) get a layer of the same name for each
// type used there; the mirroring between them finds a twin's layer by that name, so renaming or deleting
// a type carries over to the working drawings.
//
// Names: a type's name is unique among the drawing's layers without regard to letter case ("0" is
// taken); it is not empty, not made only of blanks, at most 255 characters, and holds none of the
// characters that the program's record files and file names use as separators (kCarInterditsType) nor
// any control character.

#include <QString>

#include <vector>

#include "api/vizenta_types.h"

inline constexpr int kMarquePrototype = 3;
inline constexpr int kMarqueTypeObjet = 1;
enum : int { kGroupeLineaire = 1, kGroupeSurface = 2, kGroupePonctuel = 3 };
inline constexpr char16_t kCarInterditsType[] = u"<>/\\\":;?*|=`";

// Why a name is refused.
enum class RefusNom { Aucun, Vide, Invalide, Existe };

// The program's text for a refusal (empty for Aucun).
QString MessageRefusNom(RefusNom r);

bool EstTypeObjet(HANDLE hLayer);
int GroupeType(HANDLE hLayer);
QString NomType(HANDLE hLayer);

bool EstPrototype(HANDLE hDrw);
void MarquePrototype(HANDLE hDrw);

// "Nouveau N" for the first N from 1 that no layer of the drawing has.
QString NomNouveauType(HANDLE hDrw);
// Whether hType (null for a new type) may be called Nom in the drawing.
RefusNom VerifieNomType(HANDLE hDrw, HANDLE hType, const QString& Nom);

// Adds a type of a group under a free name (Nom empty: NomNouveauType): the layer with colour text
// "255", no line type and weight 3, then its group and mark. Null when the name is refused.
HANDLE AjouteType(HANDLE hDrw, int Groupe, const QString& Nom = QString());

// Renames a type of the prototype drawing and the layer of its old name in every working drawing
// (compared without case). The refusal; nothing changes when the name is refused.
RefusNom RenommeType(HANDLE hDrw, HANDLE hType, const QString& Nom, const std::vector<HANDLE>& Travail);

// Deletes a type: its layer leaves the prototype drawing; in every working drawing the layer of its
// name is deleted when nothing is drawn on it, else it keeps its entities and loses its type mark (it is
// no longer listed nor mirrored as a type). False when hType is not a type of the drawing.
bool SupprimeType(HANDLE hDrw, HANDLE hType, const std::vector<HANDLE>& Travail);

// Copies a type into a working drawing: its layer of the type's name (made when missing) gets the type's
// name, group, mark, colours, transparency and thickness and becomes the current layer. That layer, or
// null when hDrw or hType is not valid.
HANDLE CopieType(HANDLE hDrw, HANDLE hType);

// A listed type.
struct TypeListe {
    HANDLE hLayer = nullptr;
    int Groupe = 0;
};

// Cleans the prototype drawing as the type tree's loading does: every entity erased, every layer that is
// neither a type nor "0" deleted. The types of groups 1 to 3 in table order (types of other groups stay
// in the drawing, unlisted).
std::vector<TypeListe> NettoiePrototype(HANDLE hDrw);

// Fills an empty drawing with the default object types and marks it as a prototype.
void PrototypeParDefaut(HANDLE hDrw);

// The preview outline in the drawing's model space on layer "0": closed, filled yellow at transparency 50.
HANDLE FaitApercu(HANDLE hDrw);
// Shows a type on the outline (open for linear types, closed and filled for surface types; other groups
// leave it unchanged).
void ApercuType(HANDLE hOutline, HANDLE hType);
