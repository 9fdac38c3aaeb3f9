#pragma once

// Small stateless helpers shared by every unit of the program: delimited texts, file names, numbers read
// and written with '.' whatever the locale, text substitution, colours, the information and yes/no boxes
// and string-grid editing. GUI thread only.
//
// Delimited texts pack several values into one string (measurement rows as fields separated by "|",
// parameter lines with tab-separated fields); fields and text positions count from 1.

#include <QString>

#include <functional>

class QTableWidget;

// Field Index (from 1) of s1, fields separated by the first character of S. With the blank as separator a
// run of blanks between fields counts as one separator (a leading or trailing run still leaves an empty
// first or last field). Empty text for an Index outside the fields. An empty S makes s1 one field.
QString STR(const QString& s1, int Index, const QString& S);

// s1 from field Indice to its end. With S exactly one blank, s1 is first trimmed of blanks and control
// characters. Empty text when there is no such field.
QString STRReste(const QString& s1, int Indice, const QString& S);

// The folder of the running program, with a trailing '/'.
QString RepProg();

// A decimal number written with '.' whatever the locale: the shortest text that reads back as the same
// double when Decimals is negative, otherwise exactly Decimals digits after the point. Infinities and NaN
// give "0" (the program never shows them).
QString FloatToStrPoint(double Value, int Decimals = -1);

// A number written after a picture of the kind the settings hold ("0.000", "0.0000", "#,##0.00"):
//   '0'   a digit always written: before the point, the least number of integer digits; after it, a
//         decimal always written;
//   '#'   a digit written only when it carries value: no leading integer zeros, no trailing decimal zeros;
//   '.'   the decimal point (the first one; always '.', whatever the locale); the number of '0' and '#'
//         after it is the number of decimals the value is rounded to;
//   ','   anywhere before the point: the integer digits in groups of three, separated by a blank;
//   text in single or double quotes, and any other character: written as it stands, before the number when
//         it precedes the first digit placeholder, after it when it follows the last one (text between
//         placeholders is dropped).
// The value is taken at 15 significant digits, as it is shown elsewhere, and rounded half away from zero
// (1.005 with "0.00" gives "1.01"). A negative value gets '-' in front; one that rounds to zero is written
// without it. A number with no digit to show ("#.##" for 0) is written "0". A picture without any digit
// placeholder (the empty picture of a missing setting) writes the number in its general form: up to 15
// significant digits. NaN and infinities give "0".
QString FormatNombre(const QString& Picture, double Value);

// Reads a decimal number written with '.' whatever the locale (leading white space, sign, digits, point,
// exponent). An empty Val gives 0.0; a text with anything after the number, no number at all, a value
// out of the double range, or an infinity or NaN gives ValDefaut.
double StrToDouble(const QString& Val, double ValDefaut);

// A real in the general form of saved records: rounded to at most 15 significant digits, '.' as the point,
// no trailing zeros, a point only before a fraction, no grouping (0, 1, 12.35, 0.0625); magnitudes below
// 0.0001 or with more than 15 digits before the point (after the rounding) in exponent form: mantissa, 'E',
// a minus sign only for a negative exponent, the exponent without leading zeros (1.5E-7, 1E20). A negative
// zero, an infinity or NaN give "0".
QString FloatToStrGeneral(double Value);

// Reads a whole decimal integer: an optional sign and at least one digit '0'-'9', nothing before or after
// them. Any other text (blank, empty, decimal point, hexadecimal, a value outside int) gives ValDefaut.
int StrToIntDef(const QString& Val, int ValDefaut);

// File names: the folder delimiter is '/'; the extension is the part of the last name component from its
// last point on.
QString QrnFileDir(const QString& path);                        // folder, no trailing '/' (the root keeps it)
QString QrnFileExt(const QString& path);                        // ".JPG" for "photo.jpg"; empty when none
QString QrnFileName(const QString& path);                       // name with extension
QString QrnChangeExt(const QString& path, const QString& ext);  // ext carries its own point
// The name a user chose, with the extension ext (with its point) a file of that kind takes: a name that
// already ends in it keeps the case the user typed; any other extension is replaced, and a name without one
// completed, by ext in lower case.
QString ExtensionSaisie(const QString& path, const QString& ext);
QString QrnFicReduit(const QString& Fic);                       // short display form of a long path
int QrnFileSize(const QString& Fic);                            // bytes, 0 when no readable file
QString FichierFic(const QString& Fichier);                     // name cut before its first point

// Every occurrence of the first character of Car1 replaced by the first character of Car2 (a character
// outside the basic plane counts as one). s unchanged when either text is empty.
QString QrnRemplaceCar(const QString& s, const QString& Car1, const QString& Car2);

// Every occurrence of Chaine replaced by Dest, left to right, never searching the inserted text again;
// an empty Chaine leaves Source unchanged. Case-sensitive.
QString QrnRemplace(const QString& Source, const QString& Chaine, const QString& Dest);

// Every double quote becomes a blank; the length stays.
QString EnleveGuillemets(const QString& Chaine);

// The bytes of a colour number 0x00BBGGRR, red from the lowest.
void ConvertToRGB(int Color, int& Red, int& Green, int& Blue);

// Deletes row Row of the grid by moving the texts of the rows below it up one row; the last row is
// emptied, and removed when the grid keeps more than two rows. Row, or -1 when there is no such row.
int QrnGridSupprimeRow(QTableWidget* Table, int Row);

// ---- Message boxes ------------------------------------------------------------------------------------

// The modal results a box can end with, numbered as the program's answer codes expect them.
enum ModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};

// An information box (OK), a question (Oui, Non) or a question that offers a way back (Oui, Non, Annuler;
// Escape answers Annuler).
enum class MessageKind { Information, Confirmation, ConfirmationAnnulable };

// Whether a box of that kind asks a question.
inline bool EstQuestion(MessageKind kind) { return kind != MessageKind::Information; }

// Shows a box of the given kind with text and returns its modal result. Tests replace the program's
// default to answer the boxes themselves.
using MessageBoxHandler = std::function<int(MessageKind kind, const QString& text)>;

// Installs handler (the default box when empty) and returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The default handler: a QMessageBox captioned "Information" with "OK", or "Confirmation" with "Oui" and
// "Non" (and "Annuler", Escape's button, for a question with a way back); mrNone when the program has no
// QApplication or the box is closed without a button.
int ShowStandardMessageBox(MessageKind kind, const QString& text);

// Processes pending window events, then shows s in an information box and returns when it is closed. The
// box carries the standard caption "Information"; Titre is not shown.
void Info(const QString& s, const QString& Titre = QString());

// Asks s in a Yes/No box: 1 for Yes, 2 for No (Reponse of the box's result).
int OuiNon(const QString& s);

// Asks s in a box with Oui, Non and Annuler: 1 for Yes, 2 for No, 0 for Annuler (also Escape and a box closed
// without an answer).
int OuiNonAnnuler(const QString& s);

// The program's answer code for a modal result: -1 none, 1 OK or Yes, 2 No, 3 Retry, 4 Ignore, 10 Yes to
// all, 20 No to all, 0 for everything else.
int Reponse(int ModalResult);
