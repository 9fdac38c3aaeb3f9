// The drawing page of the tools palette: the object types (the layers marked as such, in their three
// groups) with the user's entities of the rectified drawing under them, measured, and the information
// memo of the selected entity.

#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cadlink/engine_text.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/cad.h"
#include "ui/tools.h"
#include "ui/tools_palette.h"
#include "ui/tools_palette_zorv.h"

using namespace vzapi;

namespace {

constexpr int kRoleData = Qt::UserRole;        // group number, layer handle or entity key
constexpr int kFirstUserKey = 101;             // keys up to 100 are the calibration elements'
const char16_t* const kGroupes[3] = {u"LINEAIRES", u"SURFACES", u"PONCTUELS"};

int Niveau(const QTreeWidgetItem* item) {
    int n = 0;
    for (const QTreeWidgetItem* p = item ? item->parent() : nullptr; p; p = p->parent())
        ++n;
    return n;
}

HANDLE HandleDe(const QTreeWidgetItem* item) {
    return reinterpret_cast<HANDLE>(item->data(0, kRoleData).value<qulonglong>());
}

QString NomCalque(HANDLE hLayer) { return FromVzText(vzPropGetStr(hLayer, VZ_PROP_TREC_NAME)); }

}  // namespace

void TFZorvTools::BuildDessin() {
    auto* l = new QVBoxLayout(PageDessin);
    l->setContentsMargins(2, 2, 2, 2);
    auto* panel3 = new QWidget(PageDessin);
    panel3->setObjectName(QStringLiteral("Panel3"));
    auto* l3 = new QHBoxLayout(panel3);
    l3->setContentsMargins(0, 0, 0, 0);
    bGestion = new QPushButton(QStringLiteral("Gérer"), panel3);
    bGestion->setObjectName(QStringLiteral("bGestion"));
    bGestion->setToolTip(QStringLiteral("Gestion des types d'objets"));
    l3->addWidget(bGestion);
    l3->addStretch(1);
    l->addWidget(panel3);
    connect(bGestion, &QPushButton::clicked, this, [this] {
        if (GestionTypes)
            GestionTypes();
        ChargeTVDessin();
    });
    auto* split = new QSplitter(Qt::Vertical, PageDessin);
    split->setObjectName(QStringLiteral("Panel4"));
    TV = new QTreeWidget(split);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setIndentation(19);
    TV->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV->setRootIsDecorated(true);
    MemoInfo = new QPlainTextEdit(split);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    MemoInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    l->addWidget(split);
    connect(TV, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (item && Niveau(item) == 2)
            ::ZORVSelect(item->data(0, kRoleData).toInt());
    });
}

void TFZorvTools::ChargeTVDessin() {
    TV->clear();
    for (int g = 0; g < 3; ++g) {
        auto* groupe = new QTreeWidgetItem(TV, {QString::fromUtf16(kGroupes[g])});
        groupe->setData(0, kRoleData, g + 1);
        for (const TypeObjet& t : TypesObjets) {
            // Only the layers marked as object types.
            if (t.Groupe != g + 1 || !t.hLayer || vzPropGetInt(t.hLayer, VZ_PROP_TREC_INT4) != 1)
                continue;
            auto* type = new QTreeWidgetItem(groupe, {NomCalque(t.hLayer)});
            type->setData(0, kRoleData, QVariant::fromValue(reinterpret_cast<qulonglong>(t.hLayer)));
        }
    }
    TV->expandAll();
    TVUpdate(static_cast<HANDLE>(nullptr), nullptr);
}

void TFZorvTools::TVVide() {
    for (int g = 0; g < TV->topLevelItemCount(); ++g) {
        QTreeWidgetItem* groupe = TV->topLevelItem(g);
        for (int t = 0; t < groupe->childCount(); ++t)
            qDeleteAll(groupe->child(t)->takeChildren());
    }
}

QTreeWidgetItem* TFZorvTools::TVGetLayer(HANDLE hLayer) const {
    if (!hLayer)
        return nullptr;
    // The type's own layer object first; then a working drawing's layer of the same name (entities drawn
    // or mirrored there carry it).
    QTreeWidgetItem* byName = nullptr;
    const QString name = NomCalque(hLayer);
    for (int g = 0; g < TV->topLevelItemCount(); ++g) {
        QTreeWidgetItem* groupe = TV->topLevelItem(g);
        for (int t = 0; t < groupe->childCount(); ++t) {
            QTreeWidgetItem* type = groupe->child(t);
            if (HandleDe(type) == hLayer)
                return type;
            if (!byName && !name.isEmpty() && type->text(0).compare(name, Qt::CaseInsensitive) == 0)
                byName = type;
        }
    }
    return byName;
}

QString TFZorvTools::TexteEntite(HANDLE hEnt) const {
    if (vzPropGetInt(hEnt, VZ_PROP_ENT_TYPE) == VZ_ENT_POLYLINE) {
        if (vzPropGetBool(hEnt, VZ_PROP_PLINE_CLOSED))
            return QStringLiteral("S= ") + FormatNombre(FormatSurface, vzPropGetFloat(hEnt, VZ_PROP_PLINE_AREA));
        return QStringLiteral("L= ") + FormatNombre(FormatLongueur, vzPropGetFloat(hEnt, VZ_PROP_PLINE_LENGTH));
    }
    return QStringLiteral("Objet ") + QString::number(vzPropGetInt(hEnt, VZ_PROP_ENT_KEY));
}

void TFZorvTools::TVUpdate(cCad* cad, HANDLE hEnt) { TVUpdate(cad ? cad->GethDrw() : nullptr, hEnt); }

void TFZorvTools::TVRepaint() { TV->repaint(); }

void TFZorvTools::TVUpdate(HANDLE hDrw, HANDLE hEnt) {
    TVVide();
    HANDLE drw = hDrw ? hDrw : (Zorv && Zorv->CadD ? Zorv->CadD->hDrw : nullptr);
    HANDLE model = drw ? vzPropGetHandle(drw, VZ_PROP_DRW_BLOCK_MODEL) : nullptr;
    if (!model)
        return;
    for (HANDLE e = vzBlockGetFirstEnt(model); e; e = vzBlockGetNextEnt(model, e)) {
        if (vzPropGetBool(e, VZ_PROP_ENT_DELETED))
            continue;
        const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
        HANDLE layer = vzPropGetHandle(e, VZ_PROP_ENT_LAYER);
        if (key < kFirstUserKey || !layer || vzPropGetInt(layer, VZ_PROP_TREC_INT4) != 1)
            continue;
        QTreeWidgetItem* parent = TVGetLayer(layer);
        if (!parent)
            continue;  // a layer with no type node: not listed
        auto* item = new QTreeWidgetItem(parent, {TexteEntite(e)});
        item->setData(0, kRoleData, key);
        if (e == hEnt) {
            parent->setExpanded(true);
            TV->setCurrentItem(item);
        }
    }
    TV->update();
}

int TFZorvTools::TVSelectEnt(HANDLE hEnt) {
    if (!hEnt)
        return -1;
    const int key = vzPropGetInt(hEnt, VZ_PROP_ENT_KEY);
    int index = 0;
    for (QTreeWidgetItemIterator it(TV); *it; ++it, ++index) {
        QTreeWidgetItem* item = *it;
        if (Niveau(item) == 2 && item->data(0, kRoleData).toInt() == key) {
            item->parent()->setExpanded(true);
            TV->setCurrentItem(item);
            return index;
        }
    }
    return -1;
}
