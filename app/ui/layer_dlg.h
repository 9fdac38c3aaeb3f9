#pragma once

// The object types dialog ("Paramètres de Dessin"): the object types of the prototype drawing in a tree
// by group, the edit panel of the selected type with its live preview, adding, renaming, deleting and
// saving. It is also the program's store of object types: the tools palette lists its types, shows its
// drawing and calls ActiveLayer to draw on a type in a working drawing. The window-free rules live in
// layer_dlg_model.h.

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "api/vizenta_types.h"
#include "ui/layer_dlg_model.h"

class cCad;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TLayerDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLayerDlg(QWidget* owner = nullptr);
    ~TLayerDlg() override;

    // ---- controls ----
    QLineEdit* OpenTable = nullptr;
    QToolButton* bParcourir = nullptr;  // the browse button of OpenTable
    QToolButton* bSave = nullptr;
    QToolButton* bUnSelect = nullptr;
    QTreeWidget* TV = nullptr;
    QPushButton* bAjoute = nullptr;
    QToolButton* bSupprime = nullptr;
    QWidget* panAffiche = nullptr;
    QLineEdit* eNom = nullptr;
    QLineEdit* bCoulTrait = nullptr;
    QLineEdit* bCoulTrame = nullptr;
    QSpinBox* seTrait = nullptr;
    QSlider* tbTrans = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* Button3 = nullptr;  // hidden: the engine's layer dialog
    QMenu* PopupMenu1 = nullptr;

    // ---- state ----
    QString FichierProto;              // the current prototype file
    std::unique_ptr<cCad> Cad;         // the dialog's drawing and view
    QTreeWidgetItem* Groupes[3] = {};  // LINEAIRES, SURFACES, PONCTUELS
    HANDLE hApercu = nullptr;          // the preview outline

    // What the dialog asks of the user; tests answer them. Unset: the standard dialogs.
    std::function<bool(int& Colour)> ChoixCouleur;           // true when confirmed
    std::function<QString(const QString& Defaut)> ChoixSauve; // empty when cancelled

    // The drawing of the object types.
    HANDLE Dessin() const;
    // The working drawings the types are copied into (the document's source and rectified drawings).
    std::vector<HANDLE> Travail() const;
    // The listed types in tree order with their groups (what the palette lists).
    std::vector<TypeListe> Types() const;

    void Init();
    int OuvreProto(const QString& Nom);
    // Marks and saves the prototype; false when the file could not be written (the old file is intact).
    bool SauveProto(const QString& Nom);
    int TVChargeDessin(cCad* cad);
    HANDLE AjouteNouveau(QTreeWidgetItem* Groupe);
    void bAjouteClick();
    void UpdateLayer(HANDLE hLayer);
    void Affiche(QTreeWidgetItem* node);
    void UpdateDessin(HANDLE hLayer);
    // Copies a type into a drawing and makes it the current layer there (the one home of that copy).
    static HANDLE ActiveLayer(HANDLE hDrw, HANDLE hType);
    HANDLE ActiveLayer(cCad* cad, HANDLE hType);
    void MAJLayers(cCad* cad);
    // Renames the type of a node (also in the working drawings); false, with the message, when refused.
    bool TVEdited(QTreeWidgetItem* node, const QString& Nom);
    void bDessinerClick();
    void bSupprimeClick();
    void eNomExit();
    void bCoulTraitClick();
    void bCoulTrameClick();
    void bSaveClick();
    void BitBtn1Click();
    void OpenTableChange();
    void TVChange(QTreeWidgetItem* node);

    // The node of a type, or null.
    QTreeWidgetItem* Noeud(HANDLE hLayer) const;
    // The type of the selected node, or null.
    HANDLE TypeSelectionne() const;

    // Something the palette follows changed (the tree's types or the current type).
    std::function<void()> TypesChanges;

    // 1 while the dialog is showing.
    static int Actif;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void CreeGroupes();
    void ApparenceVue();
    void CouleurChamp(QLineEdit* champ, int colour);
    // The colour dialog for a swatch; the chosen colour goes to the swatch and the selected type.
    void ChoisitCouleurChamp(QLineEdit* champ);
    int CouleurDe(const QLineEdit* champ) const;
    bool remplissage_ = false;
};

// The object types dialog of the running program; null when there is none.
extern TLayerDlg* LayerDlg;
