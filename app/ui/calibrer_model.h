#pragma once

// The camera table of the calibration dialog, without any window: the definitions kept in ZorvModele.txt,
// the camera key of a photo, the matching of definitions with a photo, the merge and the removal of
// definitions, and the coefficient measured on a calibration photo.
//
// A definition is one line of cells, each followed by "|":
//   1 one blank, 2 name, 3 maker, 4 model, 5 serial number, 6 width, 7 height (pixels), 8 focal length,
//   9 35 mm focal length, 10 coefficient [, 11 empty: written by a merge].
// Cells 3 to 9 are the camera key of the photos the definition was saved for; a definition matches a
// photo when its line contains the photo's key (case-sensitive, no other normalisation: a rotated or
// resized photo is another camera). A line whose name is empty stays in the file but is never shown.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace calibrer {

// The file name of the camera table inside the user's general folder.
inline constexpr char16_t kNomFichier[] = u"ZorvModele.txt";

// Cell n (from 1) of a line: the text between the (n-1)-th and the n-th "|"; empty when missing.
QString Cellule(const QString& ligne, int n);

// The camera key: maker, model, serial, width, height, focal and 35 mm focal, each trimmed (the sizes as
// decimal integers) and followed by "|".
QString CleCamera(const QString& fabricant, const QString& modele, const QString& noSerie, int largeur,
                  int hauteur, const QString& focale, const QString& focale35);

// A definition line saved under a name for a camera key: " |" + trimmed name + "|" + key + coefficient
// (general form) + "|".
QString LigneDefinition(const QString& nom, const QString& cle, double coef);

// Lines of an 8-bit text file: UTF-8 (with or without a byte-order mark), or Windows-1252 when the bytes
// are not valid UTF-8; a UTF-16 file announced by its byte-order mark is read as such. Lines end at LF, a
// CR before it is dropped, a lone CR ends a line too; a final line end adds no empty line.
QStringList DecodeLignes(const QByteArray& octets);

// The coefficient of one measurement: the square root of the calibration line's pixel length divided by
// the real length and multiplied by the camera distance. Texte is the coefficient in the general form, or
// the message that explains why there is none (then Coef is 0 and Ok false).
struct MesureCoef {
    double Coef = 0.0;
    bool Ok = false;
    QString Texte;
};
MesureCoef CalculCoef(double reel, double pixels, double distance);

// The mean of coefficient texts (each read as a number, 0 when unreadable); 0 for none.
double MoyenneCoefs(const QStringList& coefs);

}  // namespace calibrer

// The definitions list and its file.
class cDefinitions {
public:
    QStringList Lignes;  // one definition a line, in file order; a definition's identity is its index
    QString Fichier;     // the full path of the file
    int Modifie = 0;     // 1 after a merge, 0 after a save

    // Replaces the list by the lines of the file; a missing or unreadable file leaves the list empty.
    // True when the file was read.
    bool Charge(const QString& fichier);
    // Writes the list (UTF-8, CR LF) through a temporary file in the same folder renamed over the old
    // one, and clears Modifie. False, with the old file whole and Modifie unchanged, when it cannot.
    bool Sauve();

    int Count() const { return static_cast<int>(Lignes.size()); }
    bool Valide(int i) const { return i >= 0 && i < Count(); }
    // Cell n of line i; empty for an index outside the list.
    QString Cellule(int i, int n) const;
    // Whether line i contains the key (false outside the list).
    bool ChercheModele(int i, const QString& cle) const;
    // The first line whose name equals nom, ignoring case and surrounding blanks; -1 when none.
    int ChercheNom(const QString& nom) const;
    // The lines the grid shows, in order: every named line, or with tout false only those containing cle.
    QList<int> LignesAffichees(bool tout, const QString& cle) const;
    // The lines that contain the key, in order (the coefficient choice offers them all, named or not).
    QList<int> Correspondances(const QString& cle) const;

    // Appends a definition; its index.
    int Ajoute(const QString& nom, const QString& cle, double coef);
    // Removes the lines of the indices (each once, from the highest down, unknown ones ignored); the
    // number removed.
    int Supprime(QList<int> indices);
    // The mean coefficient of the lines (cell 10 read as a number, 0 when unreadable).
    double MoyenneCoef(const QList<int>& indices) const;
    // Merges the lines: the first keeps its cells 2 to 9, gets the mean as its coefficient and an empty
    // eleventh cell, the others are removed; sets Modifie. Nothing with fewer than 2 valid distinct lines.
    // The mean written, or 0 when nothing was merged.
    double Fusionne(QList<int> indices);

    // Cell 10 (the coefficient) of line n, and that text read as a number (0 when unreadable); empty and
    // 0 outside the list.
    QString GetCoef(int n) const;
    double GetCoefDbl(int n) const;
    // The item of the coefficient choice for line n: cell 1, two blanks, the name, two blanks.
    QString ItemChoix(int n) const;
};
