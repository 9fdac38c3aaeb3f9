// The drawing page of the tools palette: the object types (the layers marked as such, in their three
// groups) with the user's entities of the rectified drawing under them, measured, and the information
// memo of the selected entity.

#include <QHeaderView>
#include <QSignalBlocker>
#include <QToolButton>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "cadlink/engine_text.h"
#include "api/vizenta.h"
#include "api/vizenta_ids.h"
#include "cadlink/cad.h"
#include "ui/frame.h"
#include "ui/garde_clavier.h"
#include "ui/layer_dlg.h"
#include "base/tools.h"
#include "ui/tools_palette.h"
#include "ui/tools_palette_zorv.h"
#include "ui/tree_state.h"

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

HANDLE HandleDeNoeud(const QTreeWidgetItem* item) {
    return reinterpret_cast<HANDLE>(item->data(0, kRoleData).value<qulonglong>());
}

QString NomCalque(HANDLE hLayer) { return FromVzText(vzPropGetStr(hLayer, VZ_PROP_TREC_NAME)); }

// The object type a node stands for: the node itself for a type, its parent for an entity; null for a
// group or none.
QTreeWidgetItem* NoeudType(QTreeWidgetItem* item) {
    switch (Niveau(item)) {
    case 1:
        return item;
    case 2:
        return item->parent();
    default:
        return nullptr;
    }
}

// The working drawings of the document: the source, then the rectified one (absent ones left out).
std::vector<cFrameCalage*> Cadres() {
    std::vector<cFrameCalage*> out;
    if (Zorv)
        for (cFrameCalage* f : {Zorv->CadS, Zorv->CadD})
            if (f && f->hDrw)
                out.push_back(f);
    return out;
}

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
    bPlusPlus = new QPushButton(QStringLiteral("+"), panel3);
    bPlusPlus->setObjectName(QStringLiteral("bPlusPlus"));
    bPlusPlus->setToolTip(QStringLiteral("Ajoute un type d'objet au groupe du type choisi"));
    bPlusPlus->setFixedWidth(bGestion->sizeHint().height() + 8);
    l3->addWidget(bPlusPlus);
    l3->addStretch(1);
    l->addWidget(panel3);
    connect(bGestion, &QPushButton::clicked, this, [this] {
        if (GestionTypes)
            GestionTypes();
        ChargeTVDessin();
    });
    connect(bPlusPlus, &QPushButton::clicked, this, [this] { bPlusPlusClick(); });
    auto* split = new QSplitter(Qt::Vertical, PageDessin);
    split->setObjectName(QStringLiteral("Panel4"));
    TV = new QTreeWidget(split);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setIndentation(19);
    TV->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A type's name is edited in place (F2) when the object types can be renamed.
    TV->setEditTriggers(QAbstractItemView::EditKeyPressed);
    TV->setRootIsDecorated(true);
    Panel1 = new QWidget(split);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMinimumHeight(80);
    Panel1->hide();
    MemoInfo = new QPlainTextEdit(split);
    MemoInfo->setObjectName(QStringLiteral("MemoInfo"));
    MemoInfo->setReadOnly(true);
    MemoInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    split->setStretchFactor(2, 1);
    l->addWidget(split);
    connect(TV, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { TVChange(item); });
    // The boxes of the groups and types say which object types are shown; a press on an entity shows it.
    TVInstalleEtats(TV, [this](QTreeWidgetItem* item) { TVMouseDown(item); });
    // A type's name edited in place (F2) renames the type.
    connect(TV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (column == 0 && Niveau(item) == 1 && item->text(0) != NomCalque(HandleDeNoeud(item)))
            TVEdited(item);
    });
}

void TFZorvTools::TVMouseDown(QTreeWidgetItem* item) {
    if (item == nullptr)
        return;
    if (Niveau(item) > 1)
        TVClick(item);
    else
        TVUpdateState();
}

void TFZorvTools::ChargeTVDessin() {
    const QSignalBlocker quiet(TV);
    TV->clear();
    if (ListeTypes)
        TypesObjets = ListeTypes();
    const HANDLE redresse = Zorv && Zorv->CadD ? Zorv->CadD->hDrw : nullptr;
    for (int g = 0; g < 3; ++g) {
        auto* groupe = new QTreeWidgetItem(TV, {QString::fromUtf16(kGroupes[g])});
        groupe->setData(0, kRoleData, g + 1);
        TVSetEtat(groupe, 1);
        for (const TypeObjet& t : TypesObjets) {
            // Only the layers marked as object types.
            if (t.Groupe != g + 1 || !t.hLayer || vzPropGetInt(t.hLayer, VZ_PROP_TREC_INT4) != 1)
                continue;
            auto* type = new QTreeWidgetItem(groupe, {NomCalque(t.hLayer)});
            type->setData(0, kRoleData, QVariant::fromValue(reinterpret_cast<qulonglong>(t.hLayer)));
            if (RenommeType)
                type->setFlags(type->flags() | Qt::ItemIsEditable);
            // Shown unless the rectified drawing's layer of the type is hidden.
            const HANDLE travail =
                redresse ? vzDrwGetObjectByName(redresse, VZ_TABLE_LAYER, vzPropGetStr(t.hLayer, VZ_PROP_TREC_NAME))
                         : nullptr;
            const bool visible = travail == nullptr || vzPropGetBool(travail, VZ_PROP_LAYER_VISIBLE);
            TVSetEtat(type, visible ? 1 : 2);
        }
    }
    TV->expandAll();
    TVUpdate(static_cast<HANDLE>(nullptr), nullptr);
}

void TFZorvTools::TVUpdateState() {
    const std::vector<cFrameCalage*> cadres = Cadres();
    for (int g = 0; g < TV->topLevelItemCount(); ++g) {
        QTreeWidgetItem* groupe = TV->topLevelItem(g);
        for (int t = 0; t < groupe->childCount(); ++t) {
            QTreeWidgetItem* type = groupe->child(t);
            const BOOL visible = TVEtat(type) == 1;
            const QString nom = NomCalque(HandleDeNoeud(type));
            for (cFrameCalage* f : cadres)
                if (const HANDLE l = vzDrwGetObjectByName(f->hDrw, VZ_TABLE_LAYER, VzText(nom)))
                    vzPropPutBool(l, VZ_PROP_LAYER_VISIBLE, visible);
        }
    }
    for (cFrameCalage* f : cadres)
        f->Redessine();
}

void TFZorvTools::TVChange(QTreeWidgetItem* item) {
    Panel1->hide();
    const QTreeWidgetItem* type = NoeudType(item);
    if (Zorv)
        for (TFrame1* f : {Zorv->FrameS, Zorv->FrameD})
            if (f && f->bDessin)
                f->bDessin->setEnabled(type != nullptr);
    if (type == nullptr)
        return;
    if (Niveau(item) == 2) {
        TV->repaint();
        ::ZORVSelect(item->data(0, kRoleData).toInt());
    }
    // The preview shows the object-type drawing, when there is one.
    const HANDLE types = DessinTypes ? DessinTypes() : nullptr;
    if (CadApercu && CadApercu->GethWin() && types) {
        Panel1->show();
        vzWndSetBlock(CadApercu->GethWin(), vzPropGetHandle(types, VZ_PROP_DRW_BLOCK_MODEL));
        CadApercu->Resize();
        CadApercu->ZoomAll();
    }
}

void TFZorvTools::TVEdited(QTreeWidgetItem* item) {
    if (Niveau(item) != 1)
        return;
    const HANDLE type = HandleDeNoeud(item);
    const QString nom = item->text(0);
    if (nom == NomCalque(type))
        return;
    // Renamed once the tree is done with the edit (a rename may rebuild the tree); a refused name gives the
    // node its type's name back.
    QTimer::singleShot(0, this, [this, type, nom] {
        if (!RenommeType || !RenommeType(type, nom))
            ChargeTVDessin();
    });
}

void TFZorvTools::TVClick(QTreeWidgetItem* item) {
    if (Niveau(item) != 2 || item->data(0, kRoleData).toInt() < kFirstUserKey)
        return;
    ::ZORVSelect(item->data(0, kRoleData).toInt());
    TVAfficheInfos(item);
}

void TFZorvTools::TVAfficheInfos(QTreeWidgetItem* item) {
    MemoInfo->clear();
    const HANDLE model = Zorv && Zorv->CadD ? Zorv->CadD->Model() : nullptr;
    if (model == nullptr || Niveau(item) != 2)
        return;
    // The rectified drawing is drawn at the scale already (its units are the measured ones): its lengths
    // and areas are shown as they stand, like the tree's "S= " and "L= " texts.
    auto longueur = [&](double v) { return FormatNombre(FormatLongueur, v); };
    auto surface = [&](double v) { return FormatNombre(FormatSurface, v); };
    QStringList lines;
    const HANDLE e = vzBlockGetEntByKey(model, item->data(0, kRoleData).toInt());
    if (e && vzPropGetInt(e, VZ_PROP_ENT_TYPE) == VZ_ENT_POLYLINE) {
        lines << item->parent()->text(0);
        if (vzPropGetBool(e, VZ_PROP_PLINE_CLOSED))
            lines << QStringLiteral("SURFACE")
                  << QStringLiteral("Surf ") + surface(vzPropGetFloat(e, VZ_PROP_PLINE_AREA)) +
                         QStringLiteral(" Perim ") + longueur(vzPropGetFloat(e, VZ_PROP_PLINE_LENGTH));
        else
            lines << QStringLiteral("Perim ") + longueur(vzPropGetFloat(e, VZ_PROP_PLINE_LENGTH));
    }
    // The totals of the entity's object type: every polyline listed under the same type node (areas of the
    // closed ones, lengths of all).
    double aire = 0, total = 0;
    const QTreeWidgetItem* type = item->parent();
    for (int i = 0; i < type->childCount(); ++i) {
        const HANDLE p = vzBlockGetEntByKey(model, type->child(i)->data(0, kRoleData).toInt());
        if (!p || vzPropGetInt(p, VZ_PROP_ENT_TYPE) != VZ_ENT_POLYLINE)
            continue;
        if (vzPropGetBool(p, VZ_PROP_PLINE_CLOSED))
            aire += vzPropGetFloat(p, VZ_PROP_PLINE_AREA);
        total += vzPropGetFloat(p, VZ_PROP_PLINE_LENGTH);
    }
    lines << QStringLiteral(" ") << QStringLiteral("TOTAL :") << QStringLiteral("Surfaces : ") + surface(aire)
          << QStringLiteral("Longueur : ") + longueur(total);
    MemoInfo->setPlainText(lines.join(u'\n'));
}

int TFZorvTools::TVSelectLayer(HANDLE hLayer) {
    QTreeWidgetItem* type = TVGetLayer(hLayer);
    if (type == nullptr)
        return -1;
    type->parent()->setExpanded(true);
    TV->setCurrentItem(type);
    for (cFrameCalage* f : Cadres())
        if (const HANDLE l = TLayerDlg::ActiveLayer(f->hDrw, HandleDeNoeud(type)))
            vzPropPutHandle(f->hDrw, VZ_PROP_DRW_LAYER, l);
    int index = 0;
    for (QTreeWidgetItemIterator it(TV); *it && *it != type; ++it)
        ++index;
    return index;
}

void TFZorvTools::bPlusPlusClick() {
    const QTreeWidgetItem* type = NoeudType(TV->currentItem());
    if (AjouteType)
        AjouteType(type != nullptr ? HandleDeNoeud(type) : nullptr);
    ChargeTVDessin();
}

HANDLE TFZorvTools::ActiveLayer() {
    QTreeWidgetItem* item = TV->currentItem();
    const QTreeWidgetItem* type = NoeudType(item);
    HANDLE layer = nullptr;
    if (type != nullptr) {
        layer = HandleDeNoeud(type);
        for (cFrameCalage* f : Cadres())
            if (const HANDLE l = TLayerDlg::ActiveLayer(f->hDrw, layer))
                vzPropPutHandle(f->hDrw, VZ_PROP_DRW_LAYER, l);
    }
    if (item == nullptr || type != nullptr)
        TVUpdate(static_cast<HANDLE>(nullptr), nullptr);
    return layer;
}

void TFZorvTools::PageDessinShow() {
    if (CadApercu)
        return;
    {
        // The new view takes the keyboard: the preview only shows, the user's keys stay where they were.
        const cGardeClavier clavier;
        CadApercu = std::make_unique<cCad>(Panel1, 8);
    }
    if (const HANDLE drw = CadApercu->GethDrw()) {
        vzPropPutInt(drw, VZ_PROP_DRW_LWDISPLAY, 0);
        vzPropPutFloat(drw, VZ_PROP_DRW_LWSCALE, 1.0);
        vzPropPutInt(drw, VZ_PROP_DRW_COLORCURSORM, 255);
        vzPropPutInt(drw, VZ_PROP_DRW_COLORBACKM, 192 | 192 << 8 | 192 << 16);
    }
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
            if (HandleDeNoeud(type) == hLayer)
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
    const QSignalBlocker quiet(TV);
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

void TFZorvTools::TVAMettreAJour() {
    if (tvEnAttente_)
        return;
    tvEnAttente_ = true;
    QTimer::singleShot(0, this, [this] {
        tvEnAttente_ = false;
        TVUpdate(static_cast<HANDLE>(nullptr), nullptr);
    });
}
