#pragma once

// The parameter tables without their window: the prototype table (one row per parameter: caption,
// default value, entry mode, pick list or box kind, file filter and filter index; row 0 the column
// titles) and the values table (caption, value; row n belongs to prototype row n), their two files, and
// the values the rectification document takes from them.
//
// Files: the values file (the parameter file name, ".par") holds one line per values row, "caption TAB
// value TAB"; the prototype file beside it (same name, extension ".QRN"; the general folder's
// zorvparam.qrn when there is none) holds one line per prototype row, every cell followed by a TAB. Both
// are read as param_files.h says.

#include <QList>
#include <QString>
#include <QStringList>

class cZorv;

// Entry modes (prototype column 2) and box kinds (column 3 of mode 3).
enum : int { kSaisieAucune = 0, kSaisieListe = 1, kSaisieTexte = 2, kSaisieBoite = 3 };
enum : int { kBoiteCouleur = 0, kBoiteFichier = 1, kBoiteImage = 2 };

class cTableParam {
public:
    // The general folder: the fallback prototype lives there. Empty until set.
    QString Dossier;
    // The parameter (values) file.
    QString Fichier;
    // Prototype rows, each holding the same number of cells (the column count); row 0 the titles.
    QList<QStringList> Proto;
    // Values rows, two cells each (caption, value).
    QList<QStringList> Saisie;

    // The prototype file of the parameter file (".QRN" beside it), and the fallback in the general folder.
    QString FichierProto() const;
    QString FichierProtoGeneral() const;

    // Loads the prototype (beside the parameter file, else the general folder's). Missing or unreadable:
    // the table is kept, Manque (when given) names the path tried and the result is "** ERREUR PARAM ***".
    QString ChargeProto(QString* Manque = nullptr);
    // Writes the prototype beside the parameter file. The message, or a failure message when the file
    // could not be written.
    QString SauveProto() const;
    // Loads the values file, or the prototype's defaults when there is none.
    QString ChargeParam();
    // Writes the values file: for every values row, the prototype's caption of that row and the value.
    QString SauveParam() const;
    // Values := captions and defaults of every prototype row, row 0 included.
    void ChargeTableSaisie();

    int ColCount() const { return Proto.isEmpty() ? 0 : int(Proto.first().size()); }
    // A prototype cell, empty outside the table.
    QString Cellule(int col, int row) const;
    void SetCellule(int col, int row, const QString& text);
    // A value cell (column 0 caption, 1 value), empty outside the table.
    QString Valeur(int col, int row) const;
    void SetValeur(int col, int row, const QString& text);
    // Prototype columns 2 and 3 read as decimal integers, 0 when not.
    int GetMode(int row) const;
    int GetcbType(int row) const;
    // The value of row n; empty for n <= 0 and past the last values row.
    QString GetParam(int n) const;
    // Appends an empty prototype row.
    void AjouteLigne();

    // Items of pick list n (0 to 3); empty for any other number.
    static QStringList Liste(int n);
};

// The messages of the tables.
QString MessageManqueProto(const QString& path);
QString MessageEcritureImpossible(const QString& path);

// The display values of the document from the values rows 1, 2, 3 (number pictures of distances, angles,
// areas), 5, 6 (colours of the frame and of the distance lines, 0 when not an integer) and 7, 8 (their
// line thicknesses, 3 when not an integer).
void ZorvParametres(cZorv& z, const cTableParam& t);

// The general prototype the program falls back on when the user's general folder has none: the title
// row and the standard rows.
QList<QStringList> ProtoStandard();

// Writes the standard prototype as the general folder's zorvparam.qrn when the folder has none; true when
// the file is there afterwards.
bool EcritProtoStandard(const QString& Dossier);
