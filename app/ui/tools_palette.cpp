#include "ui/tools_palette.h"

#include <QVBoxLayout>

TFZorvTools* FZorvTools = nullptr;

TFZorvTools::TFZorvTools(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Pages = new QTabWidget(this);
    Pages->setTabPosition(QTabWidget::West);
    layout->addWidget(Pages);
    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    Pages->addTab(Memo1, QStringLiteral("Informations"));
    Memo2 = new QPlainTextEdit;
    Memo2->setReadOnly(true);
    Pages->addTab(Memo2, QStringLiteral("Résultats"));
    MemoImage = new QPlainTextEdit(this);
    MemoImage->hide();
    Memo3 = new QPlainTextEdit(this);
    Memo3->hide();
}

TFZorvTools::~TFZorvTools() {
    if (FZorvTools == this)
        FZorvTools = nullptr;
}

void TFZorvTools::Active(int tag) { Pages->setCurrentIndex(tag == 2 ? 1 : 0); }
void TFZorvTools::ActiveImage() {}
void TFZorvTools::Init() {
    Memo1->clear();
    Memo2->clear();
}
void TFZorvTools::TVUpdate(cCad*, HANDLE) {}
int TFZorvTools::TVSelectEnt(HANDLE) { return -1; }
void TFZorvTools::ChargeTVDessin() {}
void TFZorvTools::SelectBouton(HANDLE) {}
void TFZorvTools::OrthoUpdate() {}

void TFZorvTools::TraceEfface() { Memo3->clear(); }
void TFZorvTools::TraceAjoute(const QString& line) { Memo3->appendPlainText(line); }
void TFZorvTools::AfficheResultats(const QString&, const QStringList& memoLines) {
    Memo2->setPlainText(memoLines.join(u'\n'));
}
QStringList TFZorvTools::LignesImage() const {
    return MemoImage && !MemoImage->toPlainText().isEmpty() ? MemoImage->toPlainText().split(u'\n') : QStringList();
}
