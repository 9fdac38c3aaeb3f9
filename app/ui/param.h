#pragma once

// The parameter dialog: on the left the values a user edits (TabSaisie, one row per parameter, with its
// save, default and undo buttons), on the right the prototype editor (Table and its column editors,
// shown by "Expert"). The tables and their files are a cTableParam; the grids show it and write every
// edit back into it.

#include <QDialog>

#include <functional>

#include "ui/param_model.h"

class QComboBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolButton;

class TFParam : public QDialog {
    Q_OBJECT
public:
    explicit TFParam(QWidget* owner = nullptr);
    ~TFParam() override;

    cTableParam Tables;

    QWidget* PanelParam = nullptr;
    QTableWidget* TabSaisie = nullptr;
    QTableWidget* Table = nullptr;
    QComboBox* cbMode = nullptr;
    QComboBox* cbListe = nullptr;
    QComboBox* cbBoite = nullptr;
    QComboBox* cbValeurs = nullptr;
    QPushButton* bBoite = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button6 = nullptr;
    QToolButton *bSauve = nullptr, *Button5 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    QStatusBar* stBar = nullptr;

    // The colour box (tests answer it): starts with Colour (0x00BBGGRR); true and the chosen colour when
    // confirmed. The standard colour dialog while unset.
    std::function<bool(int& Colour)> ChoixCouleur;

    // Binds the dialog to a parameter file: the prototype, then the values; the status bar shows both
    // results.
    void SetFichier(const QString& Fichier);
    QString GetParam(int n) const { return Tables.GetParam(n); }
    QString ChargeProto();
    QString SauveProto();
    QString ChargeParam();
    QString SauveParam();
    void ChargeTableSaisie();
    int GetMode(int row) const { return Tables.GetMode(row); }
    int GetcbType(int row) const { return Tables.GetcbType(row); }
    // The box dialog of a row, for the grid that holds the "..." button; AfficheBoiteSaisie for the values
    // grid.
    void AfficheBoite(int row);
    void AfficheBoiteSaisie(int row);
    QString Statut() const;

    // Handlers.
    void TableSelectCell(int col, int row);
    void TabSaisieSelectCell(int col, int row);
    void cbValeursExit();
    void Button3Click();
    void BitBtn1Click();
    void BitBtn2Click();

    // The grids shown again from the tables.
    void AfficheTables();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void AfficheBoiteDans(QTableWidget* grid, int row);
    void PlaceSur(QWidget* w, QTableWidget* grid, int col, int row, int width);
    // Shows the box button over the right end of a cell of grid.
    void PlaceBoite(QTableWidget* grid, int col, int row);
    void SetStatut(const QString& text);
    void AjusteColonnes();
    QTableWidget* grilleValeurs_ = nullptr;  // the grid that holds cbValeurs
    int ligneValeurs_ = -1;                   // its row
    int ligneCourante_ = 0;                   // current row of Table for the column editors
    bool remplissage_ = false;
};

// The parameter dialog of the running program; null when there is none.
extern TFParam* FParam;

// Shows the parameter dialog and, when it closes confirmed, gives the document its values again; 1 when
// confirmed.
int ZorvParam(cZorv& z, TFParam& dialog);
