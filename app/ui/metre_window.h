#pragma once

// The measurement window "Métré": the measurement list of a drawing's model space in a grid, one line per
// row of the list, saved as plain text, CSV, spreadsheet or word-processor file (by the extension of the
// name chosen) or printed through a print preview. The list is computed and the grid filled when the
// window is made, so the calculation report can make one without showing it and read its list. GUI
// thread only.
//
// The grid: the header line is the table's horizontal header (row 0 of the original grid), column 0 the
// narrow fixed column that carries the row of the list (Qt::UserRole, a cUnMetre pointer); the grid ends
// with one empty line. Controls by object name: "Panel1", "Button1" (save), "Button2" (print preview),
// "Table"; the preview dialog "Preview" with "Precedent", "Suivant", "Imprimer", "Fermer".

#include <QDialog>
#include <QIcon>
#include <QList>

#include <functional>
#include <memory>

#include "api/vizenta_types.h"
#include "ui/metre.h"
#include "ui/metre_export.h"

class QFrame;
class QPainter;
class QPagedPaintDevice;
class QTableWidget;
class QToolButton;
class cCad;
class cZorv;

// The save dialog's title and filter.
inline constexpr const char16_t* kTitreSauveMetre = u"Sauvegarde du Métré";
inline constexpr const char16_t* kFiltreMetre =
    u"Fichier Texte (*.TXT)|*.TXT|Fichier CSV (*.CSV)|*.CSV|Fichier EXCEL (*.XLS)|*.XLS|Document WORD (*.DOC)|"
    u"*.DOC|Fichier ASCII (*.ASC)|*.ASC";

class TFMetre : public QDialog {
public:
    // Computes the list of the drawing's model space and fills the grid; the cCad is not kept.
    TFMetre(QWidget* owner, cCad* Cad1);
    // The same for a model block given by handle.
    TFMetre(QWidget* owner, HANDLE hModele);
    ~TFMetre() override;

    QFrame* Panel1 = nullptr;
    QToolButton* Button1 = nullptr;
    QList<QIcon> ImageList1;  // the button pictures: 2 save, 4 print
    QToolButton* Button2 = nullptr;
    QTableWidget* Table = nullptr;

    int TableRemplie = 0;
    std::unique_ptr<cMetre> Metre;

    // Fills the grid once from the list; an empty list shows "Aucune donnée de métré !" and leaves the
    // header and one empty line.
    void RemplirTable();
    // Asks for a file name and writes the grid in the form its extension asks for; any other extension
    // writes nothing. A file that cannot be written is reported in an information box.
    void Button1Click();
    // Opens the print preview of the grid.
    void Button2Click();

    // The grid as the exports write it: the header and every filled line, columns 1 to 10.
    cTableMetre TableExport() const;
    // Prints the grid on the pages of device: the date at the top right, the header line on every page,
    // "page/pages" at the bottom right; the number of pages.
    int Imprime(QPagedPaintDevice* device) const;

    // Tests look at the preview through this hook in place of its modal run (empty: the dialog runs).
    static std::function<void(QDialog& preview)>& PreviewHandler();

private:
    void Construit();
    void Calcule(HANDLE hModele);
};

// Opens the window modally on the rectified drawing of z with its photo and frame layers switched off, so
// that neither the photo nor the frame outline is measured; they are as they were again once it closes.
void OuvreMetre(cZorv* z, QWidget* parent);

// Tests look at the window opened by OuvreMetre through this hook in place of its modal run.
std::function<void(TFMetre& window)>& MetreShowHandler();
