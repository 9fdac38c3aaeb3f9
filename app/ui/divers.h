#pragma once

// Three small settings dialogs kept on the pages of one form that is never shown itself: each page's panel
// is lent to the confirm dialog shell, which shows it modally under a caption of its own.
//   "Dossier"   (panDossier)  "Informations sur le Dossier": the company block, kept in ZorvLibelle.Txt of
//                             the user's general folder, and the job's folder number and label;
//   "Imprimer"  (panTVHTM)    "Eléments à Imprimer": the report's parts, each switched on or off;
//   "Cotations" (panCotation) "Style de cotation": font, colour and text height of the rectified drawing's
//                             dimensions, written into the engine at once.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TFDiagStandard;

class TFDivers : public QWidget {
public:
    explicit TFDivers(QWidget* owner);
    ~TFDivers() override;

    QTabWidget* PageControl1 = nullptr;

    // ---- folder page ----
    QWidget* panDossier = nullptr;
    QLineEdit *edNoDossier = nullptr, *edDossier = nullptr, *edSociete = nullptr, *edAdresse = nullptr,
              *edCPVille = nullptr, *edTel = nullptr, *edMail = nullptr, *edLogo = nullptr;
    QToolButton* bLogo = nullptr;  // the logo's open-file button
    QLabel* iLogo = nullptr;
    // Shown under the fields when a typed or pasted "|" has been refused.
    QLabel* lbSeparateur = nullptr;
    // The eight folder texts in the order of the document's fields.
    std::array<QLineEdit*, 8> ChampsDossier() const;
    // The first folder text holding the variable record's separator, or null.
    QLineEdit* ChampAvecSeparateur() const;

    // ---- report items page ----
    QWidget* panTVHTM = nullptr;
    QTreeWidget* TVHTM = nullptr;
    QPushButton* Button1 = nullptr;  // "Info dossier ..."
    // The items, one a line: level (1 to 3); caption; index. The first line is a heading.
    QStringList memoHTM;

    // ---- dimension style page ----
    QWidget* panCotation = nullptr;
    QFontComboBox* selFont = nullptr;
    QPushButton* bDimColor = nullptr;
    QSlider* tBar = nullptr;
    int DimColor = 0;  // the swatch's colour, 0x00BBGGRR

    // How a dialog is run: by default modally; tests answer it themselves. The shell's modal result
    // (1 confirmed, 2 cancelled).
    std::function<int(TFDiagStandard& dialog)> Execute;
    // The colour dialog of the swatch: the colour chosen, -1 when cancelled (by default Qt's dialog).
    std::function<int(int colour)> ChoisitCouleur;

    // Rebuilds the report-items tree from memoHTM.
    void TVHTMCreate();
    // Shows the report-items dialog: the shell's modal result. Switches made stay when the user cancels.
    int HTMImprime(QWidget* owner);
    // 1 when report item n is in the tree and switched on, else 0.
    int HTMOk(int n) const;

    // Shows the folder dialog; on confirmation the folder texts go to the document and the company block to
    // its file. A confirmation while a text holds "|" is refused with a message and the dialog shown again. 1.
    int Dossier(QWidget* owner);
    void DOSLireLibelle();
    // Writes the six lines of the company block; false when the file could not be written.
    bool DOSSauveLibelle();
    void DOSUpdate();
    void edLogoChange();
    // The company block's file.
    static QString FichierLibelle();

    // Shows the dimension style dialog of the rectified drawing; every change takes effect at once.
    void DimChange(QWidget* owner);
    void selFontSelectFontName(const QString& font);
    void tBarChanged(int position);
    void bDimColorClick();
    void DimIsChanged();

private:
    void BuildDossier();
    void BuildImprimer();
    void BuildCotations();
    int Run(TFDiagStandard& dialog);
    void MontreCouleur();
    bool lecture_ = false;  // the dialog's own setting of its controls is not a change
};

// The one instance, made with the document's windows; null before.
extern TFDivers* FDivers;
