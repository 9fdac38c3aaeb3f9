#pragma once

// The files the measurement window saves its grid to: plain text, CSV, a spreadsheet and a word-processor
// document. Each writer takes the grid as texts (a header line and the rows, the cells as the grid shows
// them) and writes the whole file through a temporary file renamed over the target, so that a failed
// write leaves an existing file as it was. All files are UTF-8 (the document is 7-bit RTF).
//
//   plain text   columns padded with blanks to their widest cell (numbers to the right), two blanks
//                between columns, LF line ends;
//   CSV          fields separated by ';', a field holding ';', '"', a line break or a leading or trailing
//                blank quoted with '"' (inner quotes doubled), CR LF record ends (RFC 4180 with ';');
//   spreadsheet  Excel 2003 XML ("SpreadsheetML"): numbers as number cells with their display format, the
//                header in bold; Excel and LibreOffice Calc open it whatever the file's extension;
//   document     RTF with one table, the header in bold, numbers right-aligned; Word and LibreOffice
//                Writer open it whatever the file's extension.

#include <QList>
#include <QString>
#include <QStringList>

struct cTableMetre {
    QStringList Entetes;       // one per column
    QList<QStringList> Lignes;  // the rows; a short row reads as empty cells
    QList<bool> Nombres;       // per column: a column of numbers (right-aligned, number cells)
    QString Titre;             // the sheet's or the document's title

    QString Cellule(int ligne, int colonne) const { return Lignes.value(ligne).value(colonne); }
    bool EstNombre(int colonne) const { return Nombres.value(colonne, false); }
};

// The kind of file an extension (".TXT", as QrnFileExt gives it) asks for; None for any other.
enum class FormatMetre { None, Texte, CSV, Tableur, Document };
FormatMetre FormatMetreExt(const QString& ext);

// The file's text in each form.
QString TexteMetre(const cTableMetre& table);
QString CSVMetre(const cTableMetre& table);
QString TableurMetre(const cTableMetre& table);
QString DocumentMetre(const cTableMetre& table);

// The name the grid is written to when the user chose name with the filterIndex-th type (from 1) of the
// save dialog's filter ("Description|*.EXT|..."): name itself when its extension is one of the list's,
// otherwise name followed by the chosen type's extension in lower case (so that a name typed without one
// is written in the type the user chose, never dropped).
QString NomFichierMetre(const QString& name, const QString& filter, int filterIndex);

// Writes table to path in the form format asks for: true when the whole file was written.
bool EcritMetre(const cTableMetre& table, const QString& path, FormatMetre format);
