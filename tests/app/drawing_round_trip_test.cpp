// A drawing saved and opened again through the main window gives back what the user drew: every entity
// kind the program draws (outlines of each group of object types, drawn on either side, a text, a
// dimension and a leader) keeps its layer and type in both drawings, so the drawing page's tree, the
// "Métré" list, the report's quantities and a DXF export (read back with ezdxf) are those of before; and
// saving the opened drawing again, then opening that, gives the same once more.

#include <QAction>
#include <QFile>

#include <map>
#include <optional>
#include <string>

#include "app_python.h"
#include "engine_boxes.h"
#include "ui/metre.h"
#include "ui/metre_window.h"
#include "window_run_fixture.h"

namespace drawing_round_trip_test {

using namespace window_run;

// What the user and the files receive from the drawings.
struct Recu {
    // Both drawings: key → entity type and layer name (the user's entities and their twins).
    std::map<int, std::string> source, redresse;
    // The drawing page's tree: "type: key" for every entity line.
    std::string arbre;
    // The "Métré" window's rows and the report's quantity lines.
    std::string metre, rapport;
    // The entities of a DXF export of the rectified drawing, read by ezdxf: "type layer" sorted (the layer
    // in lower case: DXF layer names are written in capitals, blanks as "_").
    std::string dxf;
};

class DrawingRoundTripTest : public WindowRunTest {
protected:
    std::optional<EngineBoxes> engineBoxes;

    void SetUp() override {
        WindowRunTest::SetUp();
        engineBoxes.emplace();
    }
    void TearDown() override {
        MetreShowHandler() = nullptr;
        WindowRunTest::TearDown();
    }

    // An outline of an object type drawn with a frame's drawing button through photo points.
    int Trace(const QString& type, TFrame1* f, const std::vector<Pt>& photo) {
        ChooseType(type);
        std::vector<Pt> points;
        for (const Pt& p : photo)
            points.push_back(Dans(f, p));
        const HANDLE e = Dessine(f, points);
        EXPECT_NE(e, nullptr) << type.toStdString();
        return e ? vzPropGetInt(e, VZ_PROP_ENT_KEY) : 0;
    }

    static std::map<int, std::string> Entites(TFrame1* f) {
        std::map<int, std::string> out;
        for (HANDLE e = vzBlockGetFirstEnt(f->Model()); e != nullptr; e = vzBlockGetNextEnt(f->Model(), e)) {
            const int key = vzPropGetInt(e, VZ_PROP_ENT_KEY);
            if (key <= 100 || vzPropGetBool(e, VZ_PROP_ENT_DELETED))
                continue;
            const HANDLE l = vzPropGetHandle(e, VZ_PROP_ENT_LAYER);
            out[key] = std::to_string(vzPropGetInt(e, VZ_PROP_ENT_TYPE)) + " " +
                       FromVzText(vzPropGetStr(l, VZ_PROP_TREC_NAME)).toStdString() + " type " +
                       std::to_string(vzPropGetInt(l, VZ_PROP_TREC_INT4)) + "/" +
                       std::to_string(vzPropGetInt(l, VZ_PROP_TREC_INT0));
        }
        return out;
    }

    std::string Dxf() {
        const QString file = dir.filePath(QStringLiteral("export.DXF"));
        QFile::remove(file);
        saveAnswers = {file};
        form->aExportDestination->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(QFile::exists(file));
        const std::string script =
            "import sys, ezdxf\n"
            "doc = ezdxf.readfile(sys.stdin.readline().strip())\n"
            "rows = sorted(e.dxftype() + ' ' + e.dxf.layer.casefold() for e in doc.modelspace())\n"
            "print('\\n'.join(rows))\n";
        return app_python::RunPythonText(script, file.toStdString() + "\n");
    }

    // A row of the measurement list as compared: a text's colour is "by layer", which the engine reads as
    // the colour of whatever layer is current, so it is left out; the outlines carry their type's colour.
    static std::string Ligne(const QString& row) {
        QStringList fields = row.split(u'|');
        if (fields.size() > 5 && fields[0] == QStringLiteral("Texte"))
            fields[5] = QStringLiteral("*");
        return fields.join(u'|').toStdString();
    }

    Recu Releve() {
        Recu r;
        r.source = Entites(Zorv->FrameS);
        r.redresse = Entites(Zorv->FrameD);
        // The drawing page with a type chosen, as the user comes back to draw (a colour "by layer" reads as
        // the current layer's, which the choice sets).
        ChooseType(QStringLiteral("Murs"));
        for (QTreeWidgetItemIterator it(FZorvTools->TV); *it; ++it)
            if ((*it)->parent() != nullptr && (*it)->parent()->parent() != nullptr)
                r.arbre += (*it)->parent()->text(0).toStdString() + ": " +
                           std::to_string((*it)->data(0, Qt::UserRole).toInt()) + " " + (*it)->text(0).toStdString() + "\n";
        MetreShowHandler() = [&r](TFMetre& w) {
            for (int i = 0; i < w.Metre->Count(); ++i)
                r.metre += Ligne(w.Metre->MetreIndex(i)) + "\n";
        };
        form->bMetre->click();
        QApplication::processEvents();
        MetreShowHandler() = nullptr;
        for (const cMetreLigneRapport& l : Zorv->Dialogues.MetreRapport(Zorv->CadD->hDrw))
            r.rapport += Ligne(l.Ligne) + " " + l.Detail.toStdString() + "\n";
        r.dxf = Dxf();
        return r;
    }

    static void Compare(const Recu& a, const Recu& b) {
        EXPECT_EQ(a.source, b.source);
        EXPECT_EQ(a.redresse, b.redresse);
        EXPECT_EQ(a.arbre, b.arbre);
        EXPECT_EQ(a.metre, b.metre);
        EXPECT_EQ(a.rapport, b.rapport);
        EXPECT_EQ(a.dxf, b.dxf);
    }

    // Saves the source drawing from the menu (the photo left out of the file) under name.
    void SauveSource(const QString& name) {
        saveAnswers = {dir.filePath(name)};
        answers = {false};
        form->aSauveSource->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(QFile::exists(dir.filePath(name)));
    }
    void Ouvre(const QString& name) {
        photoAnswer = dir.filePath(name);
        answers = {false, false};  // the changed drawings are not saved first
        form->aOuvrirDessin->trigger();
        QApplication::processEvents();
    }
};

TEST_F(DrawingRoundTripTest, EveryKindOnEveryLayerComesBackFromTheFiles) {
    OpenPhoto(QStringLiteral("facade.png"));
    struct Trait {
        const char* type;
        bool source;  // drawn in the source view, else in the rectified view
        std::vector<Pt> photo;
    };
    const Trait traits[] = {
        {"Murs", true, {{-300, -200}, {-300, 150}, {250, 150}}},
        {"Murs", false, {{-250, -220}, {200, -220}}},
        {"Corniches", false, {{-320, 170}, {280, 170}}},
        {"Fenêtres", true, {{-150, -60}, {-150, 40}, {-60, 40}, {-60, -60}}},
        {"Portes", false, {{20, -200}, {20, -40}, {110, -40}, {110, -200}}},
        {"Enduits", true, {{150, 0}, {150, 100}, {240, 100}, {240, 0}}},
        {"Points de repère", false, {{-280, 120}, {-270, 130}}},
    };
    for (const Trait& t : traits)
        ASSERT_GT(Trace(QString::fromUtf8(t.type), t.source ? Zorv->FrameS : Zorv->FrameD, t.photo), 100) << t.type;
    // A text, a dimension and a leader, on either side.
    ASSERT_NE(vzBlockAddText2(Zorv->FrameS->Model(), u"Façade", -100, 180, 0, 12, 1, 0, 0), nullptr);
    const Pt d0 = Dans(Zorv->FrameD, {-300, -250}), d1 = Dans(Zorv->FrameD, {250, -250});
    ASSERT_NE(vzBlockAddDimAli(Zorv->FrameD->Model(), d0.x, d0.y, d1.x, d1.y, d0.x, d0.y - 0.3, nullptr), nullptr);
    ASSERT_NE(vzBlockAddLeader(Zorv->FrameS->Model(), u"Fissure", -200, 240, 0, -180, 100, 0, 0), nullptr);
    QApplication::processEvents();

    const Recu avant = Releve();
    // Each type holds its outlines in the tree, the list and the export, on both sides.
    for (const char* type : {"Murs", "Corniches", "Fenêtres", "Portes", "Enduits", "Points de repère"}) {
        EXPECT_NE(avant.arbre.find(std::string(type) + ": "), std::string::npos) << type;
        EXPECT_NE(avant.metre.find(std::string("|") + type + "|"), std::string::npos) << type;
        EXPECT_NE(avant.rapport.find(std::string("|") + type + "|"), std::string::npos) << type;
        const std::string dxfLayer = QString::fromUtf8(type).toLower().replace(u' ', u'_').toStdString();
        EXPECT_NE(avant.dxf.find("POLYLINE " + dxfLayer + "\n"), std::string::npos) << type;
    }
    EXPECT_EQ(avant.source.size(), 10u);
    EXPECT_EQ(avant.redresse.size(), 10u);
    cadlink_fixture::SaveScreenshot(*form, QStringLiteral("round_trip_drawn"));

    // Saved, opened; saved again, opened again: the same each time.
    SauveSource(QStringLiteral("un_S.VZD"));
    Ouvre(QStringLiteral("un_S.VZD"));
    {
        SCOPED_TRACE("opened once");
        Compare(avant, Releve());
    }
    cadlink_fixture::SaveScreenshot(*form, QStringLiteral("round_trip_opened"));
    SauveSource(QStringLiteral("deux_S.VZD"));
    Ouvre(QStringLiteral("deux_S.VZD"));
    {
        SCOPED_TRACE("saved and opened again");
        Compare(avant, Releve());
    }

    // The rectified drawing saved by itself and opened alone: its tree, list, report and export stay.
    saveAnswers = {dir.filePath(QStringLiteral("trois_R.VZD"))};
    form->aSauveDestination->trigger();
    QApplication::processEvents();
    Ouvre(QStringLiteral("trois_R.VZD"));
    ASSERT_EQ(Zorv->SansSource, 1);
    const Recu seul = Releve();
    EXPECT_EQ(seul.redresse, avant.redresse);
    EXPECT_EQ(seul.arbre, avant.arbre);
    EXPECT_EQ(seul.metre, avant.metre);
    EXPECT_EQ(seul.rapport, avant.rapport);
    EXPECT_TRUE(engineBoxes->texts.isEmpty()) << engineBoxes->texts.join(u'|').toStdString();
}

}  // namespace drawing_round_trip_test
