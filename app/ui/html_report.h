#pragma once

// The HTML report builder: a template of HTML lines holding named sections and field markers, from which an
// output document is built by appending sections and filling fields, then written into an output folder and
// handed to the system to be shown or printed.
//
// Template syntax (exact, case-sensitive substring searches):
//   section NAME  the lines from the first line holding "<NAME>" through the first line, from there on,
//                 holding "</NAME>"; both marker lines are copied with the section;
//   field NAME    the text "{NAME}" anywhere in the document, replaced wherever it occurs.
// Every text that comes from the user or a file is escaped for HTML (& < > " ') before it reaches the page,
// so a value can never open a tag. GUI thread only.

#include <QString>
#include <QStringList>

#include <functional>

#include "api/vizenta_types.h"
#include "ui/text_files.h"

// What the report asks of the system: "open" shows the file in the program registered for it, "print"
// prints it. Tests install a recorder; the program's default opens the file's URL with the desktop.
using HtmlShellHandler = std::function<void(const QString& verb, const QString& file)>;
// Installs handler (the desktop's when empty) and returns the one it replaces.
HtmlShellHandler SetHtmlShellHandler(HtmlShellHandler handler);


// The file-name part of a path written with '/' or '\' (a name from a drawing made on Windows loses its
// folders too).
QString NomFichierSeul(const QString& path);
// The text with & < > " and ' replaced by their character references.
QString HtmlEchappe(const QString& s);
// Accented letters (à â ä è é ê ë î ï ô ö ù û ü ç and °) turned into numeric character references.
QString HtmlAccent(const QString& s);

class cHTML {
public:
    // No template: the output folder is MesTemp (neither tested nor made).
    cHTML();
    // Template file FicProto (kept only when it exists), output folder Repert (one trailing delimiter
    // dropped; made when missing, one level). A folder that cannot be made is reported with an information
    // box and the object holds no template. FicOut is not used.
    cHTML(const QString& FicProto, const QString& Repert, const QString& FicOut);
    ~cHTML() = default;
    cHTML(const cHTML&) = delete;
    cHTML& operator=(const cHTML&) = delete;

    QString HProto;       // the template file, empty without one
    QString Rep;          // the output folder, no trailing '/'
    QString Fichier;      // the document last read by Lire
    QStringList Sl;       // the document being built
    QStringList SlProto;  // the template's lines
    QStringList SlStyle;  // the stylesheet's lines (Style)

    // ---- building the document ----
    // The document becomes a copy of the whole template.
    void CopieTout();
    // Appends section Section; 1 when its opening marker was met, else 0 (nothing appended).
    int CopieSection(const QString& Section);
    // Appends the template lines before the first line holding "<Fin>"; 1 when there is one (else the whole
    // template is appended and the result is 0).
    int CopieDebut(const QString& Fin);
    // Appends the template lines after the first line holding "</Debut>" (none without one); 0.
    int CopieFin(const QString& Debut);
    // Replaces every "{Flag}" by Texte, escaped, its line breaks turned into "<BR>" and its accents into
    // references; the position (from 1) of the first marker before the replacement, 0 when absent.
    int RemplaceTexte(const QString& Flag, const QString& Texte);
    // Replaces every "{Flag}" by the escaped file-name part of Fic; result as RemplaceTexte.
    int RemplaceImage(const QString& Flag, const QString& Fic);
    // Replaces every occurrence of Flag itself by Texte, accents turned into references (Texte is markup
    // the program makes, not escaped); the position of the first occurrence, 0 when absent.
    int RemplaceAtt(const QString& Flag, const QString& Texte);
    // The lines of s joined with "<BR>" (no line break left); empty for an empty s.
    static QString ReplaceRC(const QString& s);

    // ---- files ----
    // Appends the field names of file Fic to the caller's list; the list's size afterwards, or 0 (with a
    // message) when the file does not exist.
    int ListeChamps(const QString& Fic, QStringList& Liste);
    // The document becomes the lines of file Fic; 1 when read, 0 when the file does not exist.
    int Lire(const QString& Fic);
    // The report file of a name: the output folder, then the file-name part of Fic with the extension
    // ".HTML" (the folder part of Fic is never used).
    QString FichierRapport(const QString& Fic) const;
    // Writes the document (UTF-8) to the report file of Fic, through a temporary file renamed over it. An
    // existing file is replaced at once when Remplace is not 0, else only after the user agrees. 0 when
    // written; 1 when not (refused, or the folder cannot be written: then with a message).
    int Sauve(const QString& Fic, int Remplace);
    // Shows the report file of Fic in the program registered for HTML files.
    void Apercu(const QString& Fic);
    // Hands the report file of Fic to the system to be printed.
    void Imprime(const QString& Fic);

    // ---- stylesheet inlining ----
    // Reads document Fic (Lire), loads the stylesheet its <link rel="stylesheet" href="..."> names from the
    // document's own folder and replaces the class attributes by inline styles; the number of rules applied.
    int Style(const QString& Fic);
    // The first tag text (between < and >) holding Balise whose attribute Mot has the value BaliseVal.
    QString ChercheBalise(const QString& Balise, const QString& Mot, const QString& BaliseVal) const;
    // The double-quoted value of attribute Att in tag text s; empty when absent or not double-quoted.
    static QString Attribut(const QString& s, const QString& Att);
    // Applies every class rule of the stylesheet; the number of rules whose class occurred.
    int RemplaceStyles();
    // Applies the rule of class Nom; the position of its class attribute before the replacement, or 0.
    int RemplaceStyle(const QString& Nom);
    // The inline style attribute for the declarations of one rule: style="a: b; c: d".
    static QString MiseEnFormeStyle(const QString& s);

    // ---- pictures ----
    // Renders the area that view window hWin shows (grown by Larg drawing units, or by −Larg screen pixels
    // when Larg < 0, and made square about its middle when taller than wide) from the view's block into a
    // JPEG 1024 pixels wide in the output folder, named after the file-name part of Fic with the extension
    // ".jpg"; the picture's path. TaillePix and Ratio are not used.
    QString CreerJPG(HANDLE hWin, double Larg, const QString& Fic, int TaillePix, double Ratio);
};

// Turns the BMP picture Img into a JPEG beside it (extension ".JPG"), keeping an existing one unless Efface
// is not 0; the JPEG's path, or Img when it is not a BMP (a JPEG source is never touched).
QString Convert2JPG(const QString& Img, int Taux, int Efface);
// Writes the BMP picture fBitmap as JPEG file fJpeg at quality Quality (limited to 10..100); fJpeg when
// written, fBitmap when it is not a BMP, an empty text when it does not exist or cannot be read or written.
QString ConvertBMP2JPG(const QString& fBitmap, const QString& fJpeg, int Quality);
