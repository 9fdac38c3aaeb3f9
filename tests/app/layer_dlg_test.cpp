// The object types: naming and renaming rules, the prototype drawing's cleaning and copies into the
// working drawings, types created, renamed and deleted in the prototype and both working drawings with the
// mirroring still finding its twins, and the dialog driven offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <memory>
#include <vector>

#include "cadlink/cad.h"
#include "cadlink/engine_text.h"
#include "cadlink/events.h"
#include "cadlink_fixture.h"
#include "engine_boxes.h"
#include "rectify/table_handles.h"
#include "rectify/zorv.h"
#include "ui/file_dialogs.h"
#include "ui/frame.h"
#include "ui/layer_dlg.h"
#include "ui/layer_dlg_model.h"
#include "ui/param.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "ui/tools_palette.h"

namespace layer_dlg_test {

using namespace vzapi;

HANDLE Layer(HANDLE drw, const char16_t* name) { return vzDrwGetObjectByName(drw, VZ_TABLE_LAYER, name); }

std::vector<QString> LayerNames(HANDLE drw) {
    std::vector<QString> out;
    for (HANDLE l = vzDrwGetFirstObject(drw, VZ_TABLE_LAYER); l != nullptr; l = vzDrwGetNextObject(drw, l))
        out.push_back(FromVzText(vzPropGetStr(l, VZ_PROP_TREC_NAME)));
    return out;
}

int LiveEntities(HANDLE drw) {
    const HANDLE model = vzPropGetHandle(drw, VZ_PROP_DRW_BLOCK_MODEL);
    int n = 0;
    for (HANDLE e = vzBlockGetFirstEnt(model); e != nullptr; e = vzBlockGetNextEnt(model, e))
        n += !vzPropGetBool(e, VZ_PROP_ENT_DELETED);
    return n;
}

// The message boxes, answered from a script (Yes unless told).
class Boxes {
public:
    Boxes()
        : previous_(SetMessageBoxHandler([this](MessageKind kind, const QString& text) {
              asked.push_back(text);
              return EstQuestion(kind) ? int(yes ? mrYes : mrNo) : int(mrOk);
          })) {}
    ~Boxes() { SetMessageBoxHandler(previous_); }
    std::vector<QString> asked;
    bool yes = true;

private:
    MessageBoxHandler previous_;
};

class ObjectTypesTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        proto = vzCreateDrawing();
        ASSERT_NE(proto, nullptr);
    }
    void TearDown() override { vzDeleteDrawing(proto); }
    HANDLE proto = nullptr;
};

TEST_F(ObjectTypesTest, NewTypesTakeTheFirstFreeNumber) {
    cLayer a, b;
    a.Add(proto, QStringLiteral("Nouveau 1"), QStringLiteral("7"), nullptr, 0);
    b.Add(proto, QStringLiteral("NOUVEAU 3"), QStringLiteral("7"), nullptr, 0);
    std::vector<QString> made;
    for (int g : {kGroupeLineaire, kGroupeSurface, kGroupePonctuel}) {
        const HANDLE l = AjouteType(proto, g);
        ASSERT_NE(l, nullptr);
        made.push_back(NomType(l));
        EXPECT_TRUE(EstTypeObjet(l));
        EXPECT_EQ(GroupeType(l), g);
        EXPECT_EQ(vzPropGetInt(l, VZ_PROP_LAYER_LWIDTH), 3);
    }
    EXPECT_EQ(made, (std::vector<QString>{"Nouveau 2", "Nouveau 4", "Nouveau 5"}));
    EXPECT_FALSE(EstTypeObjet(a.hTab));
    // A name given is checked like a rename.
    EXPECT_EQ(AjouteType(proto, kGroupeLineaire, QStringLiteral("nouveau 2")), nullptr);
    EXPECT_EQ(AjouteType(proto, kGroupeLineaire, QStringLiteral("a|b")), nullptr);
}

TEST_F(ObjectTypesTest, NamesAreUniqueWithoutRegardToCaseNotEmptyAndFreeOfSeparators) {
    const HANDLE murs = AjouteType(proto, kGroupeLineaire, QStringLiteral("Murs"));
    const HANDLE portes = AjouteType(proto, kGroupeSurface, QStringLiteral("Portes"));
    cLayer plain;
    plain.Add(proto, QStringLiteral("Cotes"), QStringLiteral("7"), nullptr, 0);
    ASSERT_TRUE(murs && portes && plain.hTab);
    struct Case {
        QString name;
        RefusNom expected;
    } cases[] = {
        {QStringLiteral("Murs"), RefusNom::Aucun},        // its own name
        {QStringLiteral("MURS"), RefusNom::Aucun},        // its own name in another case
        {QStringLiteral("Murs porteurs"), RefusNom::Aucun},
        {QStringLiteral("Fenêtres œil-de-bœuf"), RefusNom::Aucun},
        {QStringLiteral("portes"), RefusNom::Existe},     // another type, whatever the case
        {QStringLiteral("COTES"), RefusNom::Existe},      // a layer that is no type
        {QStringLiteral("0"), RefusNom::Existe},          // the default layer
        {QString(), RefusNom::Vide},
        {QStringLiteral("   "), RefusNom::Vide},
        {QStringLiteral(" Murs2"), RefusNom::Invalide},   // blanks around the name
        {QStringLiteral("Murs2 "), RefusNom::Invalide},
        {QStringLiteral("a|b"), RefusNom::Invalide},
        {QStringLiteral("a\tb"), RefusNom::Invalide},
        {QStringLiteral("a\nb"), RefusNom::Invalide},
        {QStringLiteral("a/b"), RefusNom::Invalide},
        {QStringLiteral("a\\b"), RefusNom::Invalide},
        {QStringLiteral("a:b"), RefusNom::Invalide},
        {QStringLiteral("a\"b"), RefusNom::Invalide},
        {QString(256, u'x'), RefusNom::Invalide},
        {QString(255, u'x'), RefusNom::Aucun},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VerifieNomType(proto, murs, c.name), c.expected) << c.name.toStdString();
    // A refused rename changes nothing; an accepted one in another case keeps the record.
    EXPECT_EQ(RenommeType(proto, murs, QStringLiteral("PORTES"), {}), RefusNom::Existe);
    EXPECT_EQ(NomType(murs), QStringLiteral("Murs"));
    EXPECT_EQ(RenommeType(proto, murs, QStringLiteral("MURS"), {}), RefusNom::Aucun);
    EXPECT_EQ(NomType(murs), QStringLiteral("MURS"));
    EXPECT_EQ(Layer(proto, u"murs"), murs);
    EXPECT_EQ(MessageRefusNom(RefusNom::Existe), QStringLiteral("Ce nom existe déjà"));
}

TEST_F(ObjectTypesTest, LoadingTheTreeCleansThePrototypeAndListsGroupsOneToThree) {
    const HANDLE lin = AjouteType(proto, kGroupeLineaire, QStringLiteral("Lin"));
    const HANDLE surf = AjouteType(proto, kGroupeSurface, QStringLiteral("Surf"));
    const HANDLE g4 = AjouteType(proto, 4, QStringLiteral("Quatre"));
    const HANDLE pt = AjouteType(proto, kGroupePonctuel, QStringLiteral("Pt"));
    cLayer plain;
    plain.Add(proto, QStringLiteral("Divers"), QStringLiteral("7"), nullptr, 0);
    const HANDLE model = vzPropGetHandle(proto, VZ_PROP_DRW_BLOCK_MODEL);
    for (HANDLE l : {lin, plain.hTab, vzPropGetHandle(proto, VZ_PROP_DRW_LAYER0)}) {
        const HANDLE pl = vzBlockAddPolyline(model, 0, 0, 0);
        vzPropPutHandle(pl, VZ_PROP_ENT_LAYER, l);
        vzPlineAddVer(pl, nullptr, 0, 0);
        vzPlineAddVer(pl, nullptr, 10, 5);
        vzPlineEnd(pl);
    }
    ASSERT_EQ(LiveEntities(proto), 3);
    const std::vector<TypeListe> listed = NettoiePrototype(proto);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].hLayer, lin);
    EXPECT_EQ(listed[1].hLayer, surf);
    EXPECT_EQ(listed[2].hLayer, pt);
    EXPECT_EQ(listed[2].Groupe, kGroupePonctuel);
    EXPECT_EQ(LiveEntities(proto), 0);
    EXPECT_EQ(LayerNames(proto), (std::vector<QString>{"0", "Lin", "Surf", "Quatre", "Pt"}));
    EXPECT_EQ(Layer(proto, u"Quatre"), g4);
}

TEST_F(ObjectTypesTest, ACopiedTypeBecomesTheCurrentLayerWithTheTypesValues) {
    const HANDLE t = AjouteType(proto, kGroupeSurface, QStringLiteral("Fenêtres"));
    vzPropPutInt(t, VZ_PROP_LAYER_COLORT, 0x123456);
    vzPropPutInt(t, VZ_PROP_LAYER_FCOLORT, 0x00FFFF);
    vzPropPutInt(t, VZ_PROP_TREC_INT1, 75);
    vzPropPutInt(t, VZ_PROP_LAYER_LWIDTH, 6);
    const HANDLE work = vzCreateDrawing();
    // Once into a drawing without the layer, once into one with it in another case.
    const HANDLE made = CopieType(work, t);
    ASSERT_NE(made, nullptr);
    vzPropPutStr(made, VZ_PROP_TREC_NAME, u"FENÊTRES");
    vzPropPutInt(made, VZ_PROP_LAYER_COLORT, 1);
    EXPECT_EQ(CopieType(work, t), made);
    EXPECT_EQ(NomType(made), QStringLiteral("Fenêtres"));
    for (int prop : {VZ_PROP_TREC_INT0, VZ_PROP_TREC_INT4, VZ_PROP_LAYER_COLORT, VZ_PROP_LAYER_FCOLORT,
                     VZ_PROP_TREC_INT1, VZ_PROP_LAYER_LWIDTH})
        EXPECT_EQ(vzPropGetInt(made, prop), vzPropGetInt(t, prop)) << prop;
    EXPECT_EQ(vzPropGetHandle(work, VZ_PROP_DRW_LAYER), made);
    EXPECT_EQ(TLayerDlg::ActiveLayer(work, nullptr), nullptr);
    EXPECT_EQ(TLayerDlg::ActiveLayer(static_cast<HANDLE>(nullptr), t), nullptr);
    vzDeleteDrawing(work);
}

// Both frames and the document, as the mirroring runs them.
class ObjectTypesWorkTest : public ObjectTypesTest {
protected:
    void SetUp() override {
        ObjectTypesTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(800, 300);
        auto* row = new QHBoxLayout(window.get());
        for (int i = 0; i < 2; ++i) {
            panel[i] = new QWidget(window.get());
            row->addWidget(panel[i]);
            inner[i] = new QWidget(panel[i]);
        }
        S = std::make_unique<TFrame1>(panel[0], kFrameSource, inner[0]);
        D = std::make_unique<TFrame1>(panel[1], kFrameRectified, inner[1]);
        window->show();
        QApplication::processEvents();
        Zorv = &doc;
        doc.CadS = S.get();
        doc.CadD = D.get();
        doc.Init();
        ASSERT_EQ(S->cFrameCalage::InitCadre(800, 600, 255, 0xFF0000, 3, 3), 1);
        ASSERT_EQ(D->cFrameCalage::InitCadre(800, 600, 255, 0xFF0000, 3, 3), 1);
        const double sx[4] = {-300, 300, 220, -220}, sy[4] = {-200, -200, 180, 180};
        const double dx[4] = {-150, 150, 150, -150}, dy[4] = {-100, -100, 100, 100};
        doc.Homo.Source(sx[0], sy[0], sx[1], sy[1], sx[2], sy[2], sx[3], sy[3]);
        doc.Homo.Dest(dx[0], dy[0], dx[1], dy[1], dx[2], dy[2], dx[3], dy[3]);
        ASSERT_EQ(doc.Homo.InitCoef(0), 1);
        doc.HomoDS.Source(dx[0], dy[0], dx[1], dy[1], dx[2], dy[2], dx[3], dy[3]);
        doc.HomoDS.Dest(sx[0], sy[0], sx[1], sy[1], sx[2], sy[2], sx[3], sy[3]);
        ASSERT_EQ(doc.HomoDS.InitCoef(0), 1);
        doc.NoPartiel = 1;
        doc.MAJOk = 1;
    }
    void TearDown() override {
        Zorv = nullptr;
        for (int type : kEventProcRegistrations)
            vzEventSetProc(type, EventProc, 0, Event);
        D.reset();
        S.reset();
        window.reset();
        QApplication::processEvents();
        ObjectTypesTest::TearDown();
    }
    HANDLE Pline(TFrame1& f, HANDLE layer, double x) {
        HANDLE pl = vzBlockAddPolyline(f.Model(), 0, 0, 0);
        vzPropPutHandle(pl, VZ_PROP_ENT_LAYER, layer);
        vzPlineAddVer(pl, nullptr, x, 0);
        vzPlineAddVer(pl, nullptr, x + 50, 10);
        vzPlineAddVer(pl, nullptr, x + 20, 60);
        vzPlineEnd(pl);
        return pl;
    }
    HANDLE Twin(TFrame1& other, HANDLE e) { return vzBlockGetEntByKey(other.Model(), vzPropGetInt(e, VZ_PROP_ENT_KEY)); }
    std::vector<HANDLE> Work() const { return {S->hDrw, D->hDrw}; }

    std::unique_ptr<QWidget> window;
    QWidget* panel[2] = {};
    QWidget* inner[2] = {};
    std::unique_ptr<TFrame1> S, D;
    cZorv doc;
};

TEST_F(ObjectTypesWorkTest, ATypeCreatedRenamedAndDeletedCarriesOverToBothDrawingsAndTheirTwins) {
    const HANDLE t = AjouteType(proto, kGroupeSurface, QStringLiteral("Enduits"));
    const HANDLE vide = AjouteType(proto, kGroupeLineaire, QStringLiteral("Fissures"));
    ASSERT_TRUE(t && vide);
    const HANDLE ls = CopieType(S->hDrw, t), ld = CopieType(D->hDrw, t);
    ASSERT_TRUE(ls && ld);
    CopieType(S->hDrw, vide);
    CopieType(D->hDrw, vide);
    EXPECT_TRUE(EstTypeObjet(ls));
    EXPECT_TRUE(EstTypeObjet(ld));
    // Drawn in the source: the twin lies on the rectified drawing's layer of the type.
    const HANDLE pl = Pline(*S, ls, 0);
    const HANDLE twin = Twin(*D, pl);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(vzPropGetHandle(twin, VZ_PROP_ENT_LAYER), ld);

    // Renamed: the same layer records in both drawings carry the new name.
    EXPECT_EQ(RenommeType(proto, t, QStringLiteral("Enduits à reprendre"), Work()), RefusNom::Aucun);
    EXPECT_EQ(NomType(ls), QStringLiteral("Enduits à reprendre"));
    EXPECT_EQ(NomType(ld), QStringLiteral("Enduits à reprendre"));
    EXPECT_EQ(Layer(S->hDrw, u"Enduits"), nullptr);
    // The mirroring still finds its twins: an update keeps the twin on its layer, a new drawing goes to it.
    vzPlineAddVer(pl, nullptr, 5, 70);
    vzPlineEnd(pl);
    EXPECT_EQ(doc.MAJEnt(pl), twin);
    EXPECT_EQ(vzPropGetHandle(twin, VZ_PROP_ENT_LAYER), ld);
    EXPECT_EQ(vzPropGetInt(twin, VZ_PROP_PLINE_NVERS), 4);
    const HANDLE pl2 = Pline(*D, ld, 100);
    ASSERT_NE(Twin(*S, pl2), nullptr);
    EXPECT_EQ(vzPropGetHandle(Twin(*S, pl2), VZ_PROP_ENT_LAYER), ls);
    // A refused rename touches no drawing.
    EXPECT_EQ(RenommeType(proto, t, QStringLiteral("fissures"), Work()), RefusNom::Existe);
    EXPECT_EQ(NomType(ls), QStringLiteral("Enduits à reprendre"));

    // Deleted: the prototype loses the layer; the working layers that hold drawings keep them and lose
    // the type mark, the empty ones go.
    const int before[2] = {LiveEntities(S->hDrw), LiveEntities(D->hDrw)};
    EXPECT_TRUE(SupprimeType(proto, t, Work()));
    EXPECT_TRUE(SupprimeType(proto, vide, Work()));
    EXPECT_FALSE(SupprimeType(proto, vide, Work()));  // gone already
    EXPECT_EQ(Layer(proto, u"Enduits à reprendre"), nullptr);
    EXPECT_EQ(Layer(proto, u"Fissures"), nullptr);
    EXPECT_EQ(Layer(S->hDrw, u"Enduits à reprendre"), ls);
    EXPECT_EQ(Layer(D->hDrw, u"Enduits à reprendre"), ld);
    EXPECT_FALSE(EstTypeObjet(ls));
    EXPECT_FALSE(EstTypeObjet(ld));
    EXPECT_EQ(Layer(S->hDrw, u"Fissures"), nullptr);
    EXPECT_EQ(Layer(D->hDrw, u"Fissures"), nullptr);
    EXPECT_EQ(LiveEntities(S->hDrw), before[0]);
    EXPECT_EQ(LiveEntities(D->hDrw), before[1]);
    EXPECT_EQ(vzPropGetHandle(pl, VZ_PROP_ENT_LAYER), ls);
    // A polyline on a layer that is no longer a type gets no twin.
    const HANDLE pl3 = Pline(*S, ls, 200);
    EXPECT_EQ(Twin(*D, pl3), nullptr);
}

// The dialog over a general folder of its own.
class LayerDlgTest : public ObjectTypesWorkTest {
protected:
    void SetUp() override {
        ObjectTypesWorkTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        previousMesDoc_ = MesDoc;
        MesDoc = dir.path();
        TLayerDlg::Actif = 0;
    }
    void TearDown() override {
        dlg.reset();
        MesDoc = previousMesDoc_;
        ObjectTypesWorkTest::TearDown();
    }
    void Make() {
        dlg = std::make_unique<TLayerDlg>();
        dlg->TypesChanges = [this] { ++changes; };
    }
    QStringList Listed(int g) const {
        QStringList out;
        for (int i = 0; i < dlg->Groupes[g]->childCount(); ++i)
            out << dlg->Groupes[g]->child(i)->text(0);
        return out;
    }
    QString Proto() const { return dir.filePath(QStringLiteral("ZorvProto.vzd")); }
    // Runs an operation that the engine reports in a box of its own before the dialog's message: under an
    // X server the box is a real window, answered here and checked; offscreen the engine answers it itself.
    template <class Operation>
    auto WithEngineBox(const QString& said, Operation&& operation) {
        EngineBoxes engineBoxes;
        const auto result = operation();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            EXPECT_EQ(engineBoxes.texts.size(), 1) << engineBoxes.texts.join(u'|').toStdString();
            if (!engineBoxes.texts.isEmpty())
                EXPECT_TRUE(engineBoxes.texts[0].contains(said)) << engineBoxes.texts[0].toStdString();
        }
        return result;
    }

    QTemporaryDir dir;
    std::unique_ptr<TLayerDlg> dlg;
    Boxes boxes;
    int changes = 0;

private:
    QString previousMesDoc_;
};

TEST_F(LayerDlgTest, AUserWithoutPrototypeGetsTheDefaultTypesAndASaveWritesThem) {
    Make();
    EXPECT_TRUE(boxes.asked.empty());
    ASSERT_EQ(dlg->TV->topLevelItemCount(), 3);
    EXPECT_EQ(dlg->Groupes[0]->text(0), QStringLiteral("LINEAIRES"));
    EXPECT_EQ(dlg->Groupes[1]->text(0), QStringLiteral("SURFACES"));
    EXPECT_EQ(dlg->Groupes[2]->text(0), QStringLiteral("PONCTUELS"));
    EXPECT_EQ(Listed(0), QStringList({"Murs", "Fissures", "Corniches"}));
    EXPECT_EQ(Listed(1), QStringList({"Fenêtres", "Portes", "Enduits"}));
    EXPECT_EQ(Listed(2), QStringList({"Points de repère"}));
    EXPECT_EQ(dlg->TV->currentItem(), dlg->Groupes[2]->child(0));  // the last type listed
    EXPECT_EQ(dlg->FichierProto, Proto());
    EXPECT_FALSE(QFile::exists(Proto()));  // nothing written until a save
    EXPECT_TRUE(EstPrototype(dlg->Dessin()));
    // The preview outline is the drawing's one entity.
    EXPECT_EQ(LiveEntities(dlg->Dessin()), 1);
    ASSERT_TRUE(dlg->SauveProto(dlg->FichierProto));
    ASSERT_TRUE(QFile::exists(Proto()));
    // A second dialog opens it as a prototype with the same types.
    auto other = std::make_unique<TLayerDlg>();
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(other->Types().size(), 7u);
    EXPECT_EQ(NomType(other->Types()[3].hLayer), QStringLiteral("Fenêtres"));
    EXPECT_EQ(vzPropGetInt(other->Types()[3].hLayer, VZ_PROP_TREC_INT1), 75);
}

TEST_F(LayerDlgTest, OpeningRefusesDrawingsThatAreNoPrototypeAndStartsMissingOnes) {
    Make();
    // A drawing without the mark.
    const QString plain = dir.filePath(QStringLiteral("plan.vzd"));
    const HANDLE d = vzCreateDrawing();
    vzDrwAddLayer(d, u"Etage", u"7", nullptr, 0);
    ASSERT_TRUE(vzDrwSave(d, VzText(plain), 0, nullptr));
    vzDeleteDrawing(d);
    EXPECT_EQ(dlg->OuvreProto(plain), 0);
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("Ce dessin n'est pas un prototype ZORVIX"));
    EXPECT_EQ(dlg->FichierProto, Proto());
    // The tree rebuild cleans what it loaded; a save writes it under the current name with the mark.
    EXPECT_EQ(dlg->TVChargeDessin(dlg->Cad.get()), 0);
    EXPECT_EQ(Layer(dlg->Dessin(), u"Etage"), nullptr);
    // A damaged file.
    const QString bad = dir.filePath(QStringLiteral("abime.vzd"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("VZD\x01 not a drawing at all");
    f.close();
    EXPECT_EQ(WithEngineBox(QStringLiteral("Impossible de charger le fichier"), [&] { return dlg->OuvreProto(bad); }), 0);
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("Ouverture de ") + bad + QStringLiteral(" impossible"));
    // A missing file: an empty prototype under that name, nothing written.
    const QString fresh = dir.filePath(QStringLiteral("neuf.vzd"));
    EXPECT_EQ(dlg->OuvreProto(fresh), 1);
    EXPECT_EQ(dlg->FichierProto, fresh);
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_TRUE(EstPrototype(dlg->Dessin()));
    // A save into a folder that cannot be written: reported, nothing made.
    const size_t before = boxes.asked.size();
    EXPECT_FALSE(WithEngineBox(QStringLiteral("Impossible d'enregistrer le fichier"),
                               [&] { return dlg->SauveProto(dir.filePath(QStringLiteral("absent/p.vzd"))); }));
    EXPECT_EQ(boxes.asked.size(), before + 1);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("absent"))).exists());
}

TEST_F(LayerDlgTest, AddingRenamingAndDeletingThroughTheDialog) {
    Make();
    // A point type gets only its name and the red line colour from the panel.
    dlg->TV->setCurrentItem(dlg->Groupes[2]);
    dlg->bAjouteClick();
    const HANDLE p = dlg->TypeSelectionne();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(NomType(p), QStringLiteral("Nouveau 1"));
    EXPECT_EQ(GroupeType(p), kGroupePonctuel);
    EXPECT_EQ(vzPropGetInt(p, VZ_PROP_LAYER_COLORT), 0x0000FF);
    EXPECT_EQ(vzPropGetInt(p, VZ_PROP_LAYER_LWIDTH), 3);
    // A surface type: yellow fill at 75, thickness 3; added beside a selected type of its group.
    dlg->TV->setCurrentItem(dlg->Groupes[1]->child(0));
    dlg->bAjouteClick();
    const HANDLE s = dlg->TypeSelectionne();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(NomType(s), QStringLiteral("Nouveau 2"));
    EXPECT_EQ(dlg->Noeud(s)->parent(), dlg->Groupes[1]);
    EXPECT_EQ(vzPropGetInt(s, VZ_PROP_LAYER_FCOLORT), 0x00FFFF);
    EXPECT_EQ(vzPropGetInt(s, VZ_PROP_TREC_INT1), 75);
    EXPECT_GT(changes, 0);
    // The outline shows the selected type: closed and filled for a surface, open for a line.
    EXPECT_TRUE(vzPropGetBool(dlg->hApercu, VZ_PROP_PLINE_CLOSED));
    EXPECT_EQ(vzPropGetInt(dlg->hApercu, VZ_PROP_ENT_FCOLORT), 0x00FFFF);
    dlg->TV->setCurrentItem(dlg->Groupes[0]->child(0));
    EXPECT_FALSE(vzPropGetBool(dlg->hApercu, VZ_PROP_PLINE_CLOSED));
    EXPECT_EQ(vzPropGetInt(dlg->hApercu, VZ_PROP_ENT_COLORT), vzPropGetInt(dlg->TypeSelectionne(), VZ_PROP_LAYER_COLORT));

    // The type is in use in both working drawings.
    const HANDLE murs = dlg->TypeSelectionne();
    const HANDLE ls = TLayerDlg::ActiveLayer(S->hDrw, murs), ld = TLayerDlg::ActiveLayer(D->hDrw, murs);
    const HANDLE pl = Pline(*S, ls, 0);
    // Rename through the panel to a taken name: refused with the message, the field restored.
    dlg->eNom->setText(QStringLiteral("PORTES"));
    dlg->eNomExit();
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("Ce nom existe déjà"));
    EXPECT_EQ(dlg->eNom->text(), QStringLiteral("Murs"));
    EXPECT_EQ(NomType(murs), QStringLiteral("Murs"));
    // Accepted: the type, its node and both working layers.
    dlg->eNom->setText(QStringLiteral("Murs porteurs"));
    dlg->eNomExit();
    EXPECT_EQ(dlg->Noeud(murs)->text(0), QStringLiteral("Murs porteurs"));
    EXPECT_EQ(NomType(ls), QStringLiteral("Murs porteurs"));
    EXPECT_EQ(NomType(ld), QStringLiteral("Murs porteurs"));
    // Rename from the palette: the same rules.
    EXPECT_FALSE(dlg->TVEdited(dlg->Noeud(murs), QStringLiteral("0")));
    EXPECT_FALSE(dlg->TVEdited(dlg->Groupes[0], QStringLiteral("X")));
    EXPECT_TRUE(dlg->TVEdited(dlg->Noeud(murs), QStringLiteral("Maçonnerie")));
    EXPECT_EQ(NomType(ld), QStringLiteral("Maçonnerie"));
    EXPECT_EQ(vzPropGetHandle(Twin(*D, pl), VZ_PROP_ENT_LAYER), ld);

    // Delete: a group is refused; a type asks, and "No" keeps it.
    dlg->TV->setCurrentItem(dlg->Groupes[0]);
    dlg->bSupprimeClick();
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("Impossible de supprimer ce type d'objet"));
    dlg->TV->setCurrentItem(dlg->Noeud(murs));
    boxes.yes = false;
    dlg->bSupprimeClick();
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("On supprime la définition de 'Maçonnerie' ?"));
    EXPECT_NE(dlg->Noeud(murs), nullptr);
    boxes.yes = true;
    dlg->bSupprimeClick();
    EXPECT_EQ(dlg->Noeud(murs), nullptr);
    EXPECT_EQ(Layer(dlg->Dessin(), u"Maçonnerie"), nullptr);
    EXPECT_FALSE(EstTypeObjet(ls));  // still holds the user's drawing
    // Gone for good: a reload does not list it again.
    dlg->TVChargeDessin(dlg->Cad.get());
    EXPECT_EQ(Listed(0), QStringList({"Fissures", "Corniches"}));
}

TEST_F(LayerDlgTest, ThePaletteListsTheDialogsTypesAndDrawsOnThemInBothDrawings) {
    Make();
    TFZorvTools pal;
    pal.ListeTypes = [this] {
        std::vector<TFZorvTools::TypeObjet> out;
        for (const TypeListe& t : dlg->Types())
            out.push_back({t.hLayer, t.Groupe});
        return out;
    };
    pal.ChargeTVDessin();
    ASSERT_EQ(pal.TV->topLevelItem(1)->childCount(), 3);
    EXPECT_EQ(pal.TV->topLevelItem(1)->child(1)->text(0), QStringLiteral("Portes"));
    pal.TV->setCurrentItem(pal.TV->topLevelItem(1)->child(1));
    const HANDLE portes = pal.ActiveLayer();
    EXPECT_EQ(NomType(portes), QStringLiteral("Portes"));
    for (TFrame1* f : {S.get(), D.get()}) {
        const HANDLE l = vzPropGetHandle(f->hDrw, VZ_PROP_DRW_LAYER);
        EXPECT_EQ(NomType(l), QStringLiteral("Portes"));
        EXPECT_TRUE(EstTypeObjet(l));
        EXPECT_EQ(GroupeType(l), kGroupeSurface);
    }
    // A type added in the dialog shows in the palette's next rebuild.
    dlg->TV->setCurrentItem(dlg->Groupes[0]);
    dlg->bAjouteClick();
    pal.ChargeTVDessin();
    EXPECT_EQ(pal.TV->topLevelItem(0)->childCount(), 4);
}

TEST_F(LayerDlgTest, Screenshot) {
    Make();
    dlg->TV->setCurrentItem(dlg->Groupes[1]->child(0));
    dlg->show();
    QApplication::processEvents();
    dlg->Cad->Resize();
    dlg->Cad->ZoomAll();
    dlg->Cad->Redraw();
    QApplication::processEvents();
    cadlink_fixture::SaveScreenshot(*dlg, QStringLiteral("layer_dialog"));
    // While the dialog shows, a selected type leaves the delete button off; the menu item deletes all the same.
    EXPECT_EQ(TLayerDlg::Actif, 1);
    dlg->TV->setCurrentItem(dlg->Groupes[1]->child(1));
    EXPECT_FALSE(dlg->bSupprime->isEnabled());
    EXPECT_TRUE(dlg->bAjoute->isEnabled());
    dlg->bSupprimeClick();
    EXPECT_EQ(Listed(1), QStringList({"Fenêtres", "Enduits"}));
    dlg->reject();
    EXPECT_EQ(TLayerDlg::Actif, 0);
}

}  // namespace layer_dlg_test

namespace layer_dlg_test {

// The document makes the one dialog and gives the palette its types, its drawing and its manage button.
TEST_F(LayerDlgTest, TheDocumentMakesTheDialogAndThePaletteUsesIt) {
    TFZorvTools pal;
    FZorvTools = &pal;
    doc.CreeDialogues(window.get());
    ASSERT_NE(LayerDlg, nullptr);
    ASSERT_TRUE(pal.DessinTypes && pal.ListeTypes && pal.GestionTypes);
    EXPECT_EQ(pal.DessinTypes(), LayerDlg->Dessin());
    pal.ChargeTVDessin();
    EXPECT_EQ(pal.TV->topLevelItem(0)->childCount(), 3);
    // Managing shows the dialog modally; a type added there reaches the palette's tree.
    bool shown = false;
    QTimer::singleShot(0, LayerDlg, [&] {
        shown = LayerDlg->isVisible() && TLayerDlg::Actif == 1;
        LayerDlg->TV->setCurrentItem(LayerDlg->Groupes[2]);
        LayerDlg->bAjouteClick();
        LayerDlg->BitBtn2->click();
    });
    pal.bGestion->click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(TLayerDlg::Actif, 0);
    EXPECT_EQ(pal.TV->topLevelItem(2)->childCount(), 2);
    EXPECT_EQ(pal.TV->topLevelItem(2)->child(1)->text(0), QStringLiteral("Nouveau 1"));

    // "+" on a type of the second group opens the dialog on a new type of that group, named by the user.
    pal.TV->setCurrentItem(pal.TV->topLevelItem(1)->child(0));
    QString shownName;
    QTimer::singleShot(0, LayerDlg, [&] {
        shownName = LayerDlg->eNom->text();
        LayerDlg->eNom->setText(QStringLiteral("Volets"));
        LayerDlg->eNomExit();
        LayerDlg->BitBtn2->click();
    });
    pal.bPlusPlus->click();
    EXPECT_EQ(shownName, QStringLiteral("Nouveau 2"));
    EXPECT_EQ(TLayerDlg::Actif, 0);
    ASSERT_EQ(pal.TV->topLevelItem(1)->childCount(), 4);
    EXPECT_EQ(pal.TV->topLevelItem(1)->child(3)->text(0), QStringLiteral("Volets"));
    FZorvTools = nullptr;
    delete LayerDlg;
    delete FParam;
}

}  // namespace layer_dlg_test

namespace layer_dlg_test {

TEST_F(LayerDlgTest, DrawingOnAHiddenTypeAsksAndShowsItInBothDrawings) {
    Make();
    dlg->TV->setCurrentItem(dlg->Groupes[1]->child(1));  // Portes
    const HANDLE t = dlg->TypeSelectionne();
    dlg->MAJLayers(S->Cad.get());
    dlg->MAJLayers(D->Cad.get());
    // Every type copied; the last one stays current.
    for (TFrame1* f : {S.get(), D.get()}) {
        for (const TypeListe& type : dlg->Types())
            EXPECT_TRUE(EstTypeObjet(Layer(f->hDrw, VzText(NomType(type.hLayer))))) << NomType(type.hLayer).toStdString();
        EXPECT_EQ(NomType(vzPropGetHandle(f->hDrw, VZ_PROP_DRW_LAYER)), QStringLiteral("Points de repère"));
    }
    vzPropPutBool(t, VZ_PROP_LAYER_VISIBLE, 0);
    for (TFrame1* f : {S.get(), D.get()})
        vzPropPutBool(Layer(f->hDrw, u"Portes"), VZ_PROP_LAYER_VISIBLE, 0);
    boxes.yes = false;
    dlg->bDessinerClick();
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("Impossible de dessiner sur un calque invisible\nOn active le Layer ?"));
    EXPECT_FALSE(vzPropGetBool(t, VZ_PROP_LAYER_VISIBLE));
    EXPECT_FALSE(vzPropGetBool(Layer(S->hDrw, u"Portes"), VZ_PROP_LAYER_VISIBLE));
    boxes.yes = true;
    dlg->bDessinerClick();
    EXPECT_TRUE(vzPropGetBool(t, VZ_PROP_LAYER_VISIBLE));
    EXPECT_TRUE(vzPropGetBool(Layer(S->hDrw, u"Portes"), VZ_PROP_LAYER_VISIBLE));
    EXPECT_TRUE(vzPropGetBool(Layer(D->hDrw, u"Portes"), VZ_PROP_LAYER_VISIBLE));
    // A visible type asks nothing.
    const size_t asked = boxes.asked.size();
    dlg->bDessinerClick();
    EXPECT_EQ(boxes.asked.size(), asked);
}

}  // namespace layer_dlg_test

namespace layer_dlg_test {

TEST_F(LayerDlgTest, ATypeRenamedInThePalettesTreeFollowsTheNamingRules) {
    TFZorvTools pal;
    FZorvTools = &pal;
    doc.CreeDialogues(window.get());
    ASSERT_NE(LayerDlg, nullptr);
    pal.ChargeTVDessin();
    const HANDLE fissures = LayerDlg->Types()[1].hLayer;
    TLayerDlg::ActiveLayer(D->hDrw, fissures);
    auto node = [&] { return pal.TV->topLevelItem(0)->child(1); };
    ASSERT_TRUE(node()->flags() & Qt::ItemIsEditable);
    // A taken name: the message, the type and the node keep their name.
    node()->setText(0, QStringLiteral("MURS"));
    QApplication::processEvents();
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("Ce nom existe déjà"));
    EXPECT_EQ(NomType(fissures), QStringLiteral("Fissures"));
    EXPECT_EQ(node()->text(0), QStringLiteral("Fissures"));
    // A free name: the type, the rectified drawing's layer and the tree.
    node()->setText(0, QStringLiteral("Lézardes"));
    QApplication::processEvents();
    EXPECT_EQ(NomType(fissures), QStringLiteral("Lézardes"));
    EXPECT_NE(Layer(D->hDrw, u"Lézardes"), nullptr);
    EXPECT_EQ(node()->text(0), QStringLiteral("Lézardes"));
    FZorvTools = nullptr;
    delete LayerDlg;
    delete FParam;
}

}  // namespace layer_dlg_test

namespace layer_dlg_test {

TEST_F(LayerDlgTest, AFailedSaveIsReportedAndLeavesNothingHalfWritten) {
    Make();
    ASSERT_TRUE(dlg->SauveProto(Proto()));
    const QByteArray first = [&] {
        QFile f(Proto());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(first.isEmpty());
    // A target that cannot be replaced (a folder of that name).
    const QString blocked = dir.filePath(QStringLiteral("bloque.vzd"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("bloque.vzd")));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const size_t asked = boxes.asked.size();
    EXPECT_FALSE(WithEngineBox(QStringLiteral("Impossible d'enregistrer le fichier"), [&] { return dlg->SauveProto(blocked); }));
    EXPECT_EQ(boxes.asked.size(), asked + 1);
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("Ecriture de ") + blocked + QStringLiteral(" impossible"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    // The earlier prototype reads as it was written.
    QFile f(Proto());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
}

}  // namespace layer_dlg_test

namespace layer_dlg_test {

TEST_F(LayerDlgTest, TheFileButtonsOpenSaveAndConfirm) {
    Make();
    // "Save as": written under the chosen name, the current name stays.
    const QString copie = dir.filePath(QStringLiteral("copie.vzd"));
    QString offered;
    dlg->ChoixSauve = [&](const QString& defaut) {
        offered = defaut;
        return copie;
    };
    AjouteType(dlg->Dessin(), kGroupePonctuel, QStringLiteral("Repères GPS"));
    dlg->bSave->click();
    EXPECT_EQ(offered, Proto());
    EXPECT_TRUE(QFile::exists(copie));
    EXPECT_EQ(dlg->FichierProto, Proto());
    // The confirm button asks before saving under the current name.
    boxes.yes = false;
    dlg->BitBtn1->click();
    EXPECT_EQ(boxes.asked.back(), QStringLiteral("Ou sauvegarde la table de définition courante ?"));
    EXPECT_FALSE(QFile::exists(Proto()));
    boxes.yes = true;
    dlg->BitBtn1->click();
    EXPECT_TRUE(QFile::exists(Proto()));
    // Browsing opens another prototype and lists its types.
    OpenFileRequest asked;
    const OpenFileHandler previous = SetOpenFileHandler([&](const OpenFileRequest& r) {
        asked = r;
        return copie;
    });
    dlg->bParcourir->click();
    SetOpenFileHandler(previous);
    EXPECT_EQ(asked.title, QStringLiteral("Ouverture d'un prototype Dessin"));
    EXPECT_EQ(asked.filter, QStringLiteral("Zorv Proto (*.VZD)|*.vzd"));
    EXPECT_EQ(dlg->FichierProto, copie);
    EXPECT_EQ(dlg->OpenTable->text(), copie);
    EXPECT_EQ(Listed(2), QStringList({"Points de repère", "Repères GPS"}));
}

}  // namespace layer_dlg_test

namespace layer_dlg_test {

TEST_F(LayerDlgTest, ThePanelWritesColoursTransparencyAndThicknessIntoTheType) {
    Make();
    dlg->TV->setCurrentItem(dlg->Groupes[1]->child(2));  // Enduits
    const HANDLE t = dlg->TypeSelectionne();
    int offered = -1;
    dlg->ChoixCouleur = [&](int& c) {
        offered = c;
        c = 0x00AA5500;
        return true;
    };
    dlg->bCoulTraitClick();
    EXPECT_EQ(offered, 0x00008000);
    EXPECT_EQ(vzPropGetInt(t, VZ_PROP_LAYER_COLORT), 0x00AA5500);
    EXPECT_EQ(vzPropGetInt(dlg->hApercu, VZ_PROP_ENT_COLORT), 0x00AA5500);
    dlg->ChoixCouleur = [&](int& c) {
        c = 0x0000FF00;
        return false;  // cancelled
    };
    dlg->bCoulTrameClick();
    EXPECT_EQ(vzPropGetInt(t, VZ_PROP_LAYER_FCOLORT), 0x0080FF80);
    // Moving the transparency writes the panel into the type at once.
    dlg->seTrait->setValue(7);
    dlg->Memo1->setPlainText(QStringLiteral("À reprendre"));
    dlg->tbTrans->setValue(200);
    EXPECT_EQ(vzPropGetInt(t, VZ_PROP_TREC_INT1), 200);
    EXPECT_EQ(vzPropGetInt(t, VZ_PROP_LAYER_LWIDTH), 7);
    EXPECT_EQ(FromVzText(vzPropGetStr(t, VZ_PROP_TREC_DESCR)), QStringLiteral("À reprendre"));
    EXPECT_EQ(vzPropGetInt(dlg->hApercu, VZ_PROP_ENT_FALPHA), 200);
    // A group node hides the panel and writes nothing.
    dlg->TV->setCurrentItem(dlg->Groupes[0]);
    EXPECT_TRUE(dlg->panAffiche->isHidden());
    dlg->tbTrans->setValue(10);
    EXPECT_EQ(vzPropGetInt(t, VZ_PROP_TREC_INT1), 200);
}

}  // namespace layer_dlg_test
