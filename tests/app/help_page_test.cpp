// The help: "Aide" shows the program's French help page in the user's browser; where no browser can be
// started, a box says where the help page and the report are. The page itself: French, well formed, its
// pictures and links present, and it names the buttons, pages and modes the window really has.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <memory>
#include <vector>

#include "cadlink_fixture.h"
#include "french_check.h"
#include "rectify/zorv.h"
#include "ui/frame.h"
#include "ui/html_report.h"
#include "ui/main_window.h"
#include "ui/navigateur.h"
#include "ui/startup.h"
#include "base/tools.h"
#include "ui/tools_palette.h"

namespace help_page_test {

QString ReadPage(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class HelpTest : public cadlink_fixture::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousMessages_ = SetMessageBoxHandler([this](MessageKind, const QString& text) {
            messages << text;
            return int(mrOk);
        });
        previousBrowser_ = SetNavigateurHandler([this](const QString& file) {
            opened << file;
            return browser;
        });
        form = std::make_unique<TForm1>();
        form->ArreteMoteur = false;  // the engine serves the next tests of the process
        form->resize(1380, 860);
        form->show();
        QApplication::processEvents();
        messages.clear();  // what the start said is not the help's business
    }
    void TearDown() override {
        form.reset();
        SetNavigateurHandler(previousBrowser_);
        SetMessageBoxHandler(previousMessages_);
    }

    std::unique_ptr<TForm1> form;
    QStringList messages;
    QStringList opened;  // the files handed to the browser
    bool browser = true; // whether a browser starts

private:
    MessageBoxHandler previousMessages_;
    NavigateurHandler previousBrowser_;
};

TEST_F(HelpTest, AideShowsTheHelpPageShippedWithTheProgramInTheBrowser) {
    form->aAide->trigger();
    ASSERT_EQ(opened.size(), 1);
    const QFileInfo page(opened.front());
    EXPECT_TRUE(page.isFile()) << opened.front().toStdString();
    EXPECT_EQ(page.absoluteFilePath(), QFileInfo(RepProg() + QStringLiteral("data/aide/index.html")).absoluteFilePath());
    EXPECT_EQ(page.absoluteFilePath(), QFileInfo(FichierAide()).absoluteFilePath());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(HelpTest, WithoutABrowserABoxSaysWhereTheHelpPageAndTheReportAre) {
    browser = false;
    form->aAide->trigger();
    ASSERT_EQ(opened.size(), 1);
    ASSERT_EQ(messages.size(), 1);
    const QString text = messages.front();
    EXPECT_TRUE(text.contains(QDir::fromNativeSeparators(FichierAide()))) << text.toStdString();
    EXPECT_TRUE(text.contains(MesTemp + QStringLiteral("/Temp.HTML"))) << text.toStdString();
    EXPECT_TRUE(french_check::Verificateur::Instance().Fautes(text).isEmpty()) << text.toStdString();
}

TEST_F(HelpTest, AReportThatNoBrowserCanShowIsSaidWithWhereItWasWritten) {
    const HtmlShellHandler previous = SetHtmlShellHandler({});  // the desktop's way
    browser = false;
    cHTML html;
    html.Apercu(MesTemp + QStringLiteral("/Temp.HTM"));
    SetHtmlShellHandler(previous);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), MesTemp + QStringLiteral("/Temp.HTML"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(MesTemp + QStringLiteral("/Temp.HTML"))) << messages.front().toStdString();
    EXPECT_TRUE(messages.front().contains(QDir::fromNativeSeparators(FichierAide())));
}

TEST_F(HelpTest, AMissingHelpPageIsSaidNotHandedToTheBrowser) {
    const QString saved = FicAide;
    FicAide = QStringLiteral("data/aide/absente.html");
    form->aAide->trigger();
    FicAide = saved;
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains(QStringLiteral("absente.html"))) << messages.front().toStdString();
}

// The page: UTF-8 French HTML, well formed (tidy), every picture beside it, every link to a section of it
// leading somewhere; it names what the window shows (buttons, pages, modes, the views' tools) and reads in
// French throughout.
TEST_F(HelpTest, ThePageIsFrenchWellFormedAndNamesWhatTheWindowShows) {
    const QString file = FichierAide();
    const QString html = ReadPage(file);
    ASSERT_FALSE(html.isEmpty()) << file.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"fr\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));

    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    EXPECT_FALSE(tidy.isEmpty()) << "tidy is not installed (tools/install-deps.sh installs it)";
    if (!tidy.isEmpty()) {
        QProcess p;
        p.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), file});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    const QDir folder = QFileInfo(file).dir();
    int pictures = 0;
    for (auto it = QRegularExpression(QStringLiteral("src=\"([^\"]+)\"")).globalMatch(html); it.hasNext();) {
        const QString src = it.next().captured(1);
        EXPECT_TRUE(QFileInfo(folder.filePath(src)).isFile()) << src.toStdString();
        ++pictures;
    }
    EXPECT_GE(pictures, 5);
    for (auto it = QRegularExpression(QStringLiteral("href=\"#([^\"]+)\"")).globalMatch(html); it.hasNext();) {
        const QString id = it.next().captured(1);
        EXPECT_TRUE(html.contains(QStringLiteral("id=\"") + id + u'"')) << id.toStdString();
    }

    const QString text = QTextDocumentFragment::fromHtml(html).toPlainText();
    // The sections a user looks for.
    for (const char* section : {"Charger une photo", "Le calage", "Les modes de calage", "Les distances",
                             "Dessiner", "Le métré", "L'orthophoto", "Le rapport", "Les fichiers"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(section))) << section;
    // What the window shows, with its own words.
    QStringList names;
    for (QPushButton* b : {form->bNew, form->bCalage, form->bDessin, form->bMetre, form->bFichier, form->bOrtho})
        names << b->text();
    names << form->aCalibrer->text().remove(u'&') << form->ParamDessin->text();
    auto* modes = FZorvTools->Pages->findChild<QComboBox*>(QStringLiteral("cbMode"));
    ASSERT_NE(modes, nullptr);
    for (int i = 0; i < modes->count(); ++i)
        names << modes->itemText(i);
    for (QToolButton* b : {Zorv->FrameS->bDessin, Zorv->FrameS->bDist, Zorv->FrameS->bSurf, Zorv->FrameS->bVue})
        names << b->toolTip();
    names << Zorv->FrameS->bLayer->text();
    for (const char* caption : {"Calcul Auto", "Verrouiller calcul", "Distance mesurée", "AFFINER", "Placer",
                                "Recadrer", "Unités par Pixel", "RAZ", "Enregistrer", "Sauve Source VZD",
                                "Sauve Résultat VZD", "Charge dessin VZD", "Export Source", "Export Résultat",
                                "IMAGE SOURCE", "IMAGE REDRESSEE", "OUTILS", "Gérer"})
        names << QString::fromUtf8(caption);
    for (const QString& name : names)
        EXPECT_TRUE(text.contains(name, Qt::CaseInsensitive)) << name.toStdString();

    const QStringList faults = french_check::Verificateur::Instance().Fautes(text);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral(", ")).toStdString();
}

}  // namespace help_page_test
