#pragma once

// The camera calibration dialog: the table of camera definitions (ZorvModele.txt in the user's general
// folder) in a grid, a calibration photo in an engine view of its own with a movable calibration line, the
// measuring panel that turns the line's pixel length, the real length and the camera distance into the
// camera coefficient, and the choice of a coefficient for a new photo among the matching definitions.
// One instance, FCalibrer, made with the document's windows.

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

#include "api/vizenta_types.h"
#include "rectify/photo.h"
#include "rectify/table_handles.h"
#include "ui/calibrer_model.h"
#include "base/cent_entity.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolButton;
class TFloatEdit;
class cCad;
class cZorv;

class TFCalibrer : public QDialog {
public:
    explicit TFCalibrer(QWidget* owner = nullptr);
    ~TFCalibrer() override;

    // Runs a modal dialog of the calibration (the name of a definition, the coefficient choice); tests
    // replace it to answer them. The dialog's result.
    using ExecHandler = std::function<int(QDialog& dialog)>;
    static ExecHandler SetExecHandler(ExecHandler handler);

    // ---- top bar and definitions ----
    QPushButton* Ouvrir = nullptr;
    QComboBox* InfoImage = nullptr;
    QWidget* Panel4 = nullptr;  // the definitions grid, collapsed (150) or expanded (350)
    QLabel* Label1 = nullptr;
    QToolButton* Button4 = nullptr;
    QCheckBox* ckTout = nullptr;
    QPushButton* Button5 = nullptr;
    QTableWidget* Table = nullptr;  // row 0 titles, then one row a shown definition, one empty row at the end
    QMenu* pmTable = nullptr;
    QAction* Supprimeladfinition1 = nullptr;
    QAction* Enregistrelesdfinitions1 = nullptr;
    QAction* popFusion = nullptr;
    QWidget* Panel3 = nullptr;  // host of the engine view
    QPushButton* BitBtn2 = nullptr;  // saves the table and closes
    QPushButton* BitBtn1 = nullptr;  // closes, asking about unsaved merges
    QStatusBar* stBar = nullptr;

    // ---- measuring panel ----
    TFloatEdit* eDReel = nullptr;
    TFloatEdit* eDDist = nullptr;
    QLineEdit* eDPixel = nullptr;
    QLineEdit* eCoef = nullptr;
    QPushButton* bAjoute = nullptr;
    QTableWidget* TableRes = nullptr;  // row 0 titles, one row a measurement, one empty row at the end
    QLabel* lMoyenne = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* bSauve = nullptr;

    // ---- hosted elsewhere ----
    QWidget* panCoef = nullptr;  // the coefficient choice, shown in the "Saisie" dialog
    QComboBox* cbCoef = nullptr;
    QWidget* pan4Points = nullptr;  // the four real points of the four-point mode
    QTableWidget* Table4P = nullptr;

    // ---- state ----
    cImage Image;  // the calibration photo; hTab null until one is opened
    std::unique_ptr<cCad> Cad;
    cRaster Raster;
    cPline Ligne;  // the calibration line
    cLayer LayerImage, LayerLigne;
    cDefinitions Definitions;
    QString NomDefinition;  // the name entered last
    int IndexNom = -1;      // the line found by the last name search

    // ---- the table ----
    // Loads the file and fills the grid (each showing of the dialog).
    void FormActivate();
    void RemplirTable();
    // The line text of grid row Row: " |" and the texts of columns 1 to 10, each followed by "|".
    QString RemplirLigne(int Row) const;
    // Whether line i contains the key; an empty key stands for the calibration photo's key.
    bool ChercheModele(int i, const QString& Cle) const;
    // The camera key of the engine image hImage, or of the calibration photo when null.
    QString ModeleEnCours(HANDLE hImage);
    int ChercheNom(const QString& Nom);
    // Writes the table, refills the grid; false (after telling the user) when the file cannot be written.
    bool Sauve();
    // The definition line index of each selected data row, in row order.
    QList<int> LignesSelectionnees() const;
    // The line index a grid row shows; -1 for the title row, the empty row or no row.
    int LigneDeRangee(int Row) const;

    // Asks for a photo and opens it.
    void OuvrirClick();
    // Opens the photo file Fic as the calibration photo: 1, or 0 when the engine cannot place it.
    int OuvrirImage(const QString& Fic);
    // Gives the view the focus and selects the calibration line, so that its grips can be dragged.
    void SelectLigne();
    void bSauveClick();
    void BitBtn2Click();
    void BitBtn1Click();
    void popFusionClick();
    void Supprimeladfinition1Click();
    void Enregistrelesdfinitions1Click();
    void TableAutoDeleteRow(int Row);

    // ---- measuring ----
    // The calibration line's length in pixels (0 without one).
    double LongueurLigne();
    double CalculCoef();
    void bAjouteClick();
    double Moyenne();
    void Button2Click();
    // A grip or a property changed in the engine window hWin: when it is this dialog's view, the pixel
    // length and the coefficient follow the line.
    void CalibrationModifiee(HANDLE hWin);

    // ---- four-point input of the rectification's mode 5 ----
    // Shows the quadrilateral's vertices of the source frame with the real coordinates of Zorv->P4P in
    // Table4P, asks for the real coordinates in the "Saisie des 4 points de calage" dialog until they read
    // as numbers or the user cancels, then recalculates.
    void Mode4Points(cZorv& z);

    // ---- coefficient choice ----
    double Coefficient(HANDLE hImage);
    QString GetCoef(int n) const { return Definitions.GetCoef(n); }
    double GetCoefDbl(int n) const { return Definitions.GetCoefDbl(n); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void ConstruitMesure(QWidget* panel);
    void ConstruitDefinitions(QWidget* panel);
    void ConstruitCaches();
    void VideMesures();
    void Bascule();  // Button4: expands or collapses the definitions grid
    int Exec(QDialog& dialog);
};

// The one calibration dialog of the running program; null before the document's windows exist.
extern TFCalibrer* FCalibrer;

// Makes FCalibrer (owned by owner) when it does not exist; FCalibrer.
TFCalibrer* CreeCalibrer(QWidget* owner);
// Shows the calibration dialog modally (made when needed); its result.
int MontreCalibrer(QWidget* owner);
