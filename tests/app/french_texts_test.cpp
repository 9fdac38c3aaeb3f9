// The engine's French texts as the program gets them: the language file the build makes beside the program
// loads through the program's own start step, and the engine then answers its keys in French, placeholders,
// line breaks and accented letters intact.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include "api/vizenta_binding.h"
#include "app_engine.h"
#include "cadlink/cad.h"
#include "test_paths.h"

namespace french_texts_test {

std::u16string EngineText(const char16_t* key) {
    const char16_t* text = vzStrGet(key);
    return text ? std::u16string(text) : std::u16string();
}

const char16_t* Utf16(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

class FrenchTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        app_engine::StartEngineOnce();
        ASSERT_TRUE(saved.isValid());
        // The texts the engine has now come back after the test, whatever language they are in.
        before = saved.filePath(QStringLiteral("before.lng"));
        ASSERT_EQ(vzStrFileSave(Utf16(before), u"Before"), 1);
    }
    void TearDown() override { EXPECT_EQ(vzStrFileLoad(Utf16(before)), 1); }

    QTemporaryDir saved;
    QString before;
};

TEST_F(FrenchTextsTest, TheBuiltLanguageFileSitsInTheProgramsDataFolder) {
    const QFileInfo file(QString::fromUtf8(kVzTestFrenchTexts));
    ASSERT_TRUE(file.isFile()) << kVzTestFrenchTexts;
    EXPECT_EQ(file.dir().dirName(), QStringLiteral("data"));
    EXPECT_EQ(file.fileName(), QStringLiteral("vz_francais.lng"));
    EXPECT_GT(file.size(), 50000);  // every key with its text, not a stub
}

TEST_F(FrenchTextsTest, TheProgramsStartLoadsThemAndTheEngineAnswersInFrench) {
    ASSERT_EQ(vzStrSet(u"DG_LAYERS", u"Layers"), 1);
    QDir program = QFileInfo(QString::fromUtf8(kVzTestFrenchTexts)).dir();
    ASSERT_TRUE(program.cdUp());
    ASSERT_EQ(LoadEngineTexts(program.path()), 1);

    struct Case {
        const char16_t* key;
        std::u16string text;
    };
    const Case cases[] = {
        {u"DG_LAYERS", u"Calques"},
        {u"DG_CANCEL", u"Annuler"},
        {u"DG_OK", u"OK"},
        {u"PROP_LINETYPE", u"Type de ligne"},
        {u"PROP_SCALE", u"Échelle"},
        {u"DG_LAY_STATUS", u"%d calques affichés sur %d au total"},
        {u"UNKNOWN_COMMAND", u"Commande inconnue %c%s%c.  Appuyez sur F1 pour l'aide."},
        {u"TIN_ELAPSEDTIME", u"Temps écoulé : %d min  %02.2f s"},
        {u"APP_SAVECHANGES", u"Enregistrer les modifications du fichier ?\n%s"},
        {u"DG_LAY_NODEL3", u"\n\nLes calques suivants ne peuvent pas être supprimés :\n\tLe calque 0\n\tLe calque "
                           u"courant\n\tLes calques contenant des objets"},
        {u"CMD_ECW", u"Image ECW && Jpeg2000..."},
        {u"AREA_CSV_FILTER", u"Fichier de données d'aires  (*.csv)|*.csv|"},
        {u"TT_SNAPGRID ", u"Paramètres de la grille"},
        {u"DG_PRN_MARGINS2", u"G=%.2f  H=%.2f  D=%.2f  B=%.2f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        EXPECT_EQ(EngineText(c.key), c.text);
    }
}

}  // namespace french_texts_test
