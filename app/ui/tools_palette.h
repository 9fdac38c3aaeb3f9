#pragma once

// The tools palette: a page control whose pages (information, results, calibration, orthophoto, drawing
// tree, files, parameters) the main window shows in its tools column. The palette is also the view of the
// rectification document: it shows the search trace, the results and the photo information (cZorvVue).
// One palette exists while the program runs, reached through FZorvTools.

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWidget>

#include "api/vizenta_types.h"
#include "rectify/zorv.h"

class cCad;

class TFZorvTools : public QWidget, public cZorvVue {
    Q_OBJECT
public:
    explicit TFZorvTools(QWidget* parent = nullptr);
    ~TFZorvTools() override;

    // The page control the main window moves into its tools column.
    QTabWidget* Pages = nullptr;
    // Information page: the document's information lines, the photo's lines (hidden).
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* MemoImage = nullptr;
    // Results page.
    QPlainTextEdit* Memo2 = nullptr;
    // The search trace.
    QPlainTextEdit* Memo3 = nullptr;

    // Makes the page of a tag the active one (1 information, 2 results, 3 properties, 4 orthophoto,
    // 5 calibration, 6 drawing, 7 files, 9 parameters, 10 distances; anything else information).
    void Active(int tag);
    // After a photo was opened: the information lines, the results and drawing tabs, the coefficient.
    void ActiveImage();
    // Back to the state at start.
    void Init();
    // The entity tree of a drawing's user entities (the entity to select, or null).
    void TVUpdate(cCad* cad, HANDLE hEnt);
    int TVSelectEnt(HANDLE hEnt) override;
    void ChargeTVDessin();
    // A distance line selected in the source drawing pushes its measure button (calibration page only).
    void SelectBouton(HANDLE hEnt) override;
    // The orthophoto page follows the orthophoto frame.
    void OrthoUpdate() override;

    // ---- cZorvVue ----
    void TraceEfface() override;
    void TraceAjoute(const QString& line) override;
    void AfficheResultats(const QString& statusLine, const QStringList& memoLines) override;
    QStringList MemoImage_() const;
    QStringList LignesImage() const override;
};

// The palette of the running program; null when there is none.
extern TFZorvTools* FZorvTools;
